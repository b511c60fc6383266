// Text and JSON reports of the stage tool.
#include "Report.h"
#include "Render.h"

#include "board/solver/Difficulty.h"
#include "board/solver/Solver.h"
#include "stage/BoardLimits.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace {

using nlohmann::json;

// A cell or a size becomes [x, y], in that order; mapSize and trapCell both use it.
json Cell(CellIndex c) {
    return json::array({c.x, c.y});
}

// Starting from an explicit array makes an empty sequence come out as [] and not as null.
json Swipes(const std::vector<SwapDirection>& swipes) {
    json out = json::array();
    for (SwapDirection d : swipes)
        out.push_back(std::string(ToString(d)));
    return out;
}

// Averages are kept to two decimals: enough for a chart, and stable across compilers.
double Rounded(double v) {
    // 3.14159 becomes 314.159, rounds to 314 and comes back as 3.14. A negative marker such as -1
    // passes through unchanged.
    return std::round(v * 100.0) / 100.0;
}

// Joins the pairs' shortest swipes with plus signs, a negative count standing as a dash: 3, -1 and
// 5 give "3+-+5". With no pairs the text is empty and the column stays blank.
std::string ShortestText(const StageDifficulty& d) {
    std::string out;
    for (const PairDifficulty& p : d.pairs)
        out += (out.empty() ? "" : "+") +
               (p.shortest < 0 ? std::string("-") : std::to_string(p.shortest));
    return out;
}

} // namespace

// Text rows are printed as the loop reaches them, while JSON records are gathered and printed once
// at the end, so that the output is a single document. The flag is called json_ because json is
// the library's type here.
void PrintList(const std::string& file, const CheckedStageList& load, bool json_) {
    json records = json::array();
    if (!json_)
        std::printf("%5s  %-7s %5s %9s %6s %9s %5s %7s %-12s %10s  %s\n", "stage", "size", "pairs",
                    "obstacles", "arrows", "teleports", "coins", "missing", "shortest",
                    "difficulty", "notes");
    for (const StagePtr& p : load.data.Stages()) {
        const Stage& s = *p;
        const bool key = IsKeyStageNumber(s.stageNumber);
        // The check's verdict is looked up by stage number and not by position, so records sharing
        // a number share the verdict.
        const bool playable = load.check.unplayable.count(s.stageNumber) == 0;
        // A record that breaks the rules may have indexes off the map: it is not measured.
        const StageDifficulty d = playable ? MeasureStage(s) : StageDifficulty{};
        if (json_) {
            json pairs = json::array();
            for (const PairDifficulty& pd : d.pairs)
                pairs.push_back({{"pair", pd.pair},
                                 {"shortestSwipes", pd.shortest},
                                 {"expectedSwipes", Rounded(pd.expectedSwipes)}});
            // The library turns a braced list of name and value pairs into an object. Scripts read
            // these names, so renaming one changes the output format.
            records.push_back({{"stageNumber", s.stageNumber},
                               {"mapSize", Cell(s.mapSize)},
                               {"pairs", s.colorCount},
                               {"obstacles", s.obstacleIndex.size()},
                               {"arrows", s.directionChangerIndex.size()},
                               {"teleports", s.teleportIndex.size()},
                               {"coins", s.coinIndex.size()},
                               {"missing", s.emptyIndex.size()},
                               {"keyStage", key},
                               {"playable", playable},
                               {"shortestSwipes", d.shortestSwipes},
                               {"expectedSwipes", Rounded(d.expectedSwipes)},
                               {"pairSwipes", pairs}});
            continue;
        }
        std::string notes;
        if (key) notes += "key stage";
        // The comma is added only after an earlier note, as in "key stage, NOT PLAYABLE".
        if (!playable) notes += std::string(notes.empty() ? "" : ", ") + "NOT PLAYABLE";
        const std::string size = std::to_string(s.mapSize.x) + "x" + std::to_string(s.mapSize.y);
        char difficulty[32] = "-";
        // A negative average means there is no figure to show, and the dash set above stays.
        if (d.expectedSwipes >= 0.0)
            std::snprintf(difficulty, sizeof difficulty, "%.1f", d.expectedSwipes);
        std::printf("%5d  %-7s %5d %9zu %6zu %9zu %5zu %7zu %-12s %10s  %s\n", s.stageNumber,
                    size.c_str(), s.colorCount, s.obstacleIndex.size(),
                    s.directionChangerIndex.size(), s.teleportIndex.size(), s.coinIndex.size(),
                    s.emptyIndex.size(), ShortestText(d).c_str(), difficulty, notes.c_str());
    }
    // One space of indent per level. The library's default object type sorts its keys, so the
    // order written in the code is not the order printed.
    if (json_) std::printf("%s\n", json{{"file", file}, {"stages", records}}.dump(1).c_str());
}

// The result starts true and one bad record or pair turns it false for good; the loop still goes
// on, so every chosen stage is reported. An empty selection answers true.
bool PrintSolve(const std::string& file, const CheckedStageList& load,
                const std::vector<const Stage*>& stages, bool json_) {
    bool clean = true;
    json records = json::array();
    for (const Stage* s : stages) {
        // This test must come before the solver and the measurement, which would otherwise work on
        // a record that breaks the rules. Such a record also makes the result false, although
        // nothing was solved.
        if (load.check.unplayable.count(s->stageNumber)) {
            clean = false;
            if (json_)
                records.push_back({{"stageNumber", s->stageNumber}, {"playable", false}});
            else
                std::printf("Stage %d: not played (its record breaks the rules; see validate)\n",
                            s->stageNumber);
            continue;
        }
        // Two calls supply the two halves of each line: the solution has the swipe sequences and
        // traps, the difficulty has the average for a player who does not plan ahead.
        const StageSolution sol = SolveStage(*s);
        const StageDifficulty d = MeasureStage(*s);
        json pairs = json::array();
        for (const PairSolution& p : sol.pairs) {
            // A trap counts against the stage even when the pair can be solved.
            clean = clean && p.solvable && !p.trapped;
            // The average is found by pair number, not by place in the solution, so the difficulty
            // must hold pair n at index n.
            const double expected = d.pairs[static_cast<size_t>(p.pair)].expectedSwipes;
            if (json_) {
                json pj = {{"pair", p.pair},
                           {"solvable", p.solvable},
                           {"swipes", p.solvable ? Swipes(p.swipes) : json::array()},
                           {"expectedSwipes", Rounded(expected)},
                           {"trapped", p.trapped}};
                // These two keys exist only for a trapped pair, so a reader must look at trapped
                // first.
                if (p.trapped) {
                    pj["trapSwipes"] = Swipes(p.trapSwipes);
                    pj["trapCell"] = Cell(p.trapCell);
                }
                pairs.push_back(pj);
                continue;
            }
            if (p.solvable)
                std::printf("Stage %d pair %d: %zu swipes: %s (a player who does not plan ahead: "
                            "%.1f)\n",
                            s->stageNumber, p.pair, p.swipes.size(), SwipesText(p.swipes).c_str(),
                            expected);
            else
                std::printf("Stage %d pair %d: cannot reach its building\n", s->stageNumber,
                            p.pair);
            // This stands apart from the test above because a pair can be both solvable and
            // trapped, and then both lines are printed.
            if (p.trapped)
                std::printf("Stage %d pair %d: trapped for ever after %s, arrows through (%d, "
                            "%d)\n",
                            s->stageNumber, p.pair, SwipesText(p.trapSwipes).c_str(), p.trapCell.x,
                            p.trapCell.y);
        }
        if (json_)
            records.push_back({{"stageNumber", s->stageNumber},
                               {"playable", true},
                               {"shortestSwipes", d.shortestSwipes},
                               {"expectedSwipes", Rounded(d.expectedSwipes)},
                               {"pairs", pairs}});
    }
    // The clean value written here is the one returned, so the JSON and the command's exit code
    // agree.
    if (json_)
        std::printf("%s\n",
                    json{{"file", file}, {"clean", clean}, {"stages", records}}.dump(1).c_str());
    return clean;
}
