// The benchmarks' board: a 10 x 20 map with eight pairs, a few obstacles and coins, written as a
// stage list of `count` such records.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "stage/StageFile.h"

inline std::string WriteFullBoardList(const std::string& name, int count) {
    std::vector<StagePtr> list;
    for (int n = 0; n < count; ++n) {
        auto s = std::make_shared<Stage>();
        s->stageNumber = n;
        s->mapSize = {10, 20};
        s->colorCount = 8;
        for (int k = 0; k < 8; ++k) {
            s->powersIndex.push_back({k, 2 * k});
            s->buildingIndex.push_back({k + 1, 2 * k + 1});
        }
        s->obstacleIndex = {{9, 0}, {9, 5}, {9, 10}, {9, 15}, {0, 19}, {3, 18}};
        s->coinIndex = {{5, 18}, {6, 18}};
        list.push_back(s);
    }
    auto path = (std::filesystem::temp_directory_path() / name).string();
    // Without its board a benchmark would measure nothing.
    if (auto saved = SaveStageFile(path, StageData::FromRecords(list)); !saved) {
        std::fprintf(stderr, "benchmark board: %s\n", saved.Error().c_str());
        std::abort();
    }
    return path;
}
