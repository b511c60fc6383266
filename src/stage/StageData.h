// The stage list: every stage record in list order, with the authoring operations add, change,
// swap and remove. No operation raises an error; each writes a fixed log line and returns.
#pragma once

#include "stage/Stage.h"

#include <cstdint>
#include <vector>

class StageData {
  public:
    // Stores a record at the position of its number (replacing the record there), or appends it
    // when the number is not below the count.
    void AddStageInfo(StagePtr _stageInfo);
    // Replaces the record with the same number; number 0 can never be changed.
    void ChangeStageInfo(StagePtr _stageInfo);
    // Exchanges the records at two positions and renumbers them to their new positions.
    void SwapStageInfo(int stageNum1, int stageNum2);
    int32_t GetTotalStageCount() const;
    // The count minus one: -1 for an empty list.
    int32_t GetLastStageNum() const;
    // The first record whose number is _stageNum, or none.
    StagePtr GetStageInfo(int _stageNum) const;
    // Removes the record at position _stageNum; later records keep their numbers.
    void RemoveStage(int _stageNum);

    // Read access in list order, for the file writer, the load check and the tools.
    const std::vector<StagePtr>& Stages() const { return stages; }
    // A list holding these records exactly in this order, as a file lists them (missing
    // records are left out).
    static StageData FromRecords(std::vector<StagePtr> records);

  private:
    std::vector<StagePtr> stages;
};
