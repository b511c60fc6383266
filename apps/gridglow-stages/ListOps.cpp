// add, change, swap and remove on a stage list file.
#include "ListOps.h"

#include <cstdio>

#include "base/Log.h"
#include "stage/StageFile.h"
#include "stage/StageListEdit.h"

namespace {
int Fail(const std::string& message) {
    std::fprintf(stderr, "gridglow-stages: %s\n", message.c_str());
    return 2;
}

// A copy of the record to store: the first of the --from list, or the one numbered --from-stage.
StagePtr SourceRecord(const ListOpRequest& r, std::string& error) {
    if (r.from.empty()) {
        error = r.command + " needs --from LIST (the list that holds the record)";
        return nullptr;
    }
    auto source = LoadStageFile(r.from);
    if (!source.Ok()) {
        error = source.Error();
        return nullptr;
    }
    for (const StagePtr& s : source.Value().Stages())
        if (!r.fromStage || s->stageNumber == *r.fromStage) return std::make_shared<Stage>(*s);
    error = r.fromStage ? "no record numbered " + std::to_string(*r.fromStage) + " in " + r.from
                        : r.from + " holds no record";
    return nullptr;
}
} // namespace

int RunListOperation(const ListOpRequest& r) {
    auto target = LoadStageFile(r.file);
    if (!target.Ok()) return Fail(target.Error());
    StageData& list = target.Value();
    if (r.command != "add" && !r.stage) return Fail(r.command + " needs --stage N");
    if (r.command == "swap" && !r.with) return Fail("swap needs --with M");

    StagePtr record;
    if (r.command == "add" || r.command == "change") {
        std::string error;
        record = SourceRecord(r, error);
        if (!record) return Fail(error);
    }
    if (r.command == "remove" && (*r.stage < 0 || *r.stage >= list.GetTotalStageCount()))
        return Fail("no position " + std::to_string(*r.stage) + " in " + r.file + " (it holds " +
                    std::to_string(list.GetTotalStageCount()) + " records)");

    int errors = 0, lines = 0;
    const int sink = Log::AddSink([&](LogLevel level, const std::string& text) {
        ++lines;
        if (level == LogLevel::Error) ++errors;
        std::printf("%s%s\n", level == LogLevel::Error ? "error: " : "", text.c_str());
    });
    if (r.command == "add") {
        // Numbered as the editor numbers a new stage: the list's count, unless told otherwise.
        record->stageNumber = r.stage.value_or(list.GetTotalStageCount());
        SaveStageAsNext(list, record);
    } else if (r.command == "change") {
        record->stageNumber = *r.stage;
        list.ChangeStageInfo(record);
    } else if (r.command == "swap") {
        list.SwapStageInfo(*r.stage, *r.with);
    } else {
        list.RemoveStage(*r.stage);
        std::printf("Stage at position %d removed; %d records remain\n", *r.stage,
                    list.GetTotalStageCount());
    }
    Log::RemoveSink(sink);
    // The list is silent when no record carries the number to change; that is no success.
    if (r.command == "change" && lines == 0) {
        std::printf("error: no record numbered %d in %s; nothing changed\n", *r.stage,
                    r.file.c_str());
        return 1;
    }
    if (errors > 0) return 1;

    auto saved = SaveStageFile(r.file, list);
    if (!saved.Ok()) return Fail(saved.Error());
    return 0;
}
