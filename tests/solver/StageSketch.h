// Test fixtures drawn as text: a stage record from rows of characters, top row first (rows grow
// upward, so the last string is row 0).
//   .  plain        a-h  power of pair 0-7     A-H  building of pair 0-7
//   #  obstacle     _    missing cell          $    coin on a plain cell
//   ^ > v <  arrow  +    arrow with no direction
//   0-9  teleport; its exit is exits[digit]
#pragma once

#include "stage/Stage.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

inline StagePtr Sketch(int32_t number, const std::vector<std::string>& rows,
                       const std::vector<CellIndex>& exits = {}) {
    auto s = std::make_shared<Stage>();
    s->stageNumber = number;
    const int32_t height = static_cast<int32_t>(rows.size());
    const int32_t width = height ? static_cast<int32_t>(rows[0].size()) : 0;
    s->mapSize = {width, height};
    std::vector<CellIndex> powers(8, {-1, -1}), buildings(8, {-1, -1});
    int32_t pairs = 0;
    for (int32_t r = 0; r < height; ++r) {
        const int32_t y = height - 1 - r;
        for (int32_t x = 0; x < static_cast<int32_t>(rows[static_cast<size_t>(r)].size()); ++x) {
            const char ch = rows[static_cast<size_t>(r)][static_cast<size_t>(x)];
            const CellIndex c{x, y};
            if (ch >= 'a' && ch <= 'h') {
                powers[static_cast<size_t>(ch - 'a')] = c;
                pairs = std::max(pairs, ch - 'a' + 1);
            } else if (ch >= 'A' && ch <= 'H') {
                buildings[static_cast<size_t>(ch - 'A')] = c;
                pairs = std::max(pairs, ch - 'A' + 1);
            } else if (ch == '#') {
                s->obstacleIndex.push_back(c);
            } else if (ch == '_') {
                s->emptyIndex.push_back(c);
            } else if (ch == '$') {
                s->coinIndex.push_back(c);
            } else if (ch == '^' || ch == '>' || ch == 'v' || ch == '<' || ch == '+') {
                const SwapDirection d = ch == '^'   ? SwapDirection::UP
                                        : ch == '>' ? SwapDirection::RIGHT
                                        : ch == 'v' ? SwapDirection::DOWN
                                        : ch == '<' ? SwapDirection::LEFT
                                                    : SwapDirection::NONE;
                s->directionChangerIndex.emplace_back(d, c);
            } else if (ch >= '0' && ch <= '9') {
                s->teleportIndex.emplace_back(c, exits.at(static_cast<size_t>(ch - '0')));
            }
        }
    }
    s->colorCount = pairs;
    s->powersIndex.assign(powers.begin(), powers.begin() + pairs);
    s->buildingIndex.assign(buildings.begin(), buildings.begin() + pairs);
    return s;
}
