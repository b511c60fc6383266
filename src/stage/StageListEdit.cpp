// The numbering rule of a designer's save.
#include "stage/StageListEdit.h"

int32_t SaveStageAsNext(StageData& list, StagePtr record) {
    if (!record) {
        list.AddStageInfo(nullptr); // logs the list's own refusal
        return list.GetTotalStageCount();
    }
    const int32_t number = record->stageNumber;
    list.AddStageInfo(std::move(record));
    const int32_t n = list.GetTotalStageCount();
    return n < number ? n : number + 1;
}
