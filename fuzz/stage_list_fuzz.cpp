// Fuzzes the stage list reader with the load check and the solver on every record it accepts.
// Properties: a list that loads saves to a text that loads to the same list and saves to the
// same bytes; every solution the solver finds replays, swipe by swipe, to its building.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/Log.h"
#include "board/solver/Solver.h"
#include "stage/StageCheck.h"
#include "stage/StageFile.h"

#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    auto load = ParseStageList(text);
    if (!load) return 0;
    const StageData& data = load.Value();

    const std::string saved = FormatStageList(data);
    auto again = ParseStageList(saved);
    FUZZ_CHECK(again, "a saved list does not load: " + again.Error());
    FUZZ_CHECK(again.Value().Stages().size() == data.Stages().size(), "records lost");
    for (size_t i = 0; i < data.Stages().size(); ++i)
        FUZZ_CHECK(*again.Value().Stages()[i] == *data.Stages()[i], "a record changed");
    FUZZ_CHECK(FormatStageList(again.Value()) == saved, "a second save differs from the first");

    for (const StagePtr& stage : data.Stages()) {
        if (!CheckStageRecord(*stage, 8).empty()) continue;
        const StageSolution sol = SolveStage(*stage);
        const BoardGrid grid(*stage);
        for (const PairSolution& p : sol.pairs) {
            if (!p.solvable) continue;
            CellIndex at = stage->powersIndex[static_cast<size_t>(p.pair)];
            SwipeOutcome o;
            for (SwapDirection d : p.swipes) {
                FUZZ_CHECK(o.kind != SwipeOutcome::Kind::CONNECTED, "connected before the end");
                o = ApplySwipe(grid, at, d, p.pair);
                FUZZ_CHECK(o.kind == SwipeOutcome::Kind::REST ||
                               o.kind == SwipeOutcome::Kind::CONNECTED,
                           "a solution swipe is blocked or trapped");
                at = o.cell;
            }
            FUZZ_CHECK(o.kind == SwipeOutcome::Kind::CONNECTED &&
                           at == stage->buildingIndex[static_cast<size_t>(p.pair)],
                       "a solution does not end on its building");
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetEcho(false);
    return 0;
}
