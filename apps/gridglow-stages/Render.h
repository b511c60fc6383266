// Text pictures of a stage record and of swipe sequences, for the stage tool.
#pragma once

#include "stage/Stage.h"

#include <string>
#include <vector>

// The map with row 0 at the bottom, numbered along both edges, followed by a legend.
std::string RenderStage(const Stage& stage);
// "UP RIGHT DOWN", or "-" for none.
std::string SwipesText(const std::vector<SwapDirection>& swipes);
