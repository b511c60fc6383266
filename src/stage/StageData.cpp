// The stage list's operations and their fixed log lines.
#include "stage/StageData.h"

#include "base/Log.h"

#include <string>
#include <utility>

void StageData::AddStageInfo(StagePtr _stageInfo) {
    // A negative number has no position to take; it is refused like a missing record.
    if (!_stageInfo || _stageInfo->stageNumber < 0) {
        Log::Error("Stage Save Fail !!");
        return;
    }
    int32_t n = _stageInfo->stageNumber;
    if (n < GetTotalStageCount())
        stages[static_cast<size_t>(n)] = std::move(_stageInfo);
    else
        stages.push_back(std::move(_stageInfo));
    Log::Info("Stage" + std::to_string(n) + " Save Success !!");
}

void StageData::ChangeStageInfo(StagePtr _stageInfo) {
    // A missing record or a negative number would write outside the list: refused as a failure.
    if (!_stageInfo || _stageInfo->stageNumber <= 0 ||
        _stageInfo->stageNumber >= GetTotalStageCount()) {
        Log::Error("Stage Info Change Fail !!");
        return;
    }
    int32_t n = _stageInfo->stageNumber;
    for (const StagePtr& s : stages) {
        if (s && s->stageNumber == n) {
            // The record goes to position n, wherever the matching one stood.
            stages[static_cast<size_t>(n)] = std::move(_stageInfo);
            Log::Info("Stage " + std::to_string(n) + " Info Change Success !!");
            return;
        }
    }
}

void StageData::SwapStageInfo(int stageNum1, int stageNum2) {
    int last = GetLastStageNum();
    if (stageNum1 > last || stageNum2 > last || stageNum1 < 0 || stageNum2 < 0) {
        Log::Error("Stage Num Wrong !!");
        return;
    }
    StagePtr kept = stages[static_cast<size_t>(stageNum1)];
    stages[static_cast<size_t>(stageNum1)] = stages[static_cast<size_t>(stageNum2)];
    if (stages[static_cast<size_t>(stageNum1)])
        stages[static_cast<size_t>(stageNum1)]->stageNumber = stageNum1;
    stages[static_cast<size_t>(stageNum2)] = kept;
    if (kept) kept->stageNumber = stageNum2;
    Log::Info("Stage" + std::to_string(stageNum1) + " & Stage" + std::to_string(stageNum2) +
              " Swap Success !!");
}

int32_t StageData::GetTotalStageCount() const {
    return static_cast<int32_t>(stages.size());
}

int32_t StageData::GetLastStageNum() const {
    return GetTotalStageCount() - 1;
}

StagePtr StageData::GetStageInfo(int _stageNum) const {
    for (const StagePtr& s : stages) {
        if (s && s->stageNumber == _stageNum) {
            Log::Info("Stage Data -> stageNum : " + std::to_string(_stageNum));
            return s;
        }
    }
    Log::Error("#### Can't find Stage" + std::to_string(_stageNum) + " ####");
    return nullptr;
}

void StageData::RemoveStage(int _stageNum) {
    // A position outside the list removes nothing.
    if (_stageNum < 0 || _stageNum >= GetTotalStageCount()) return;
    stages.erase(stages.begin() + _stageNum);
}

StageData StageData::FromRecords(std::vector<StagePtr> records) {
    StageData d;
    for (StagePtr& s : records)
        if (s) d.stages.push_back(std::move(s));
    return d;
}
