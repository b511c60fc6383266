// The stage list as the designers' tools change it: the numbering rule of a save, shared by the
// editor and the stage tool so that both number stages alike.
#pragma once

#include <cstdint>

#include "stage/StageData.h"

// Adds the record (numbered with the tool's next stage number) and answers the number the save
// after it gets: one more, or the list's count when the list is shorter than that number.
int32_t SaveStageAsNext(StageData& list, StagePtr record);
