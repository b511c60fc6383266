// The game. Until it has a window it runs headless: it builds the current stage's board on the
// virtual clock and prints it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/GameController.h"
#include "pieces/Tile.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "scenes/GameApp.h"

namespace {
char CellChar(const Tile& t) {
    switch (t.tileInfo) {
    case TileInfo::POWER: return static_cast<char>('A' + t.num);
    case TileInfo::BUILDING: return static_cast<char>('a' + t.num);
    case TileInfo::OBSTACLE: return '#';
    case TileInfo::EMPTY: return ' ';
    case TileInfo::TELEPORT: return '@';
    case TileInfo::DIRECTION_CHANGER:
        switch (t.directionChanger) {
        case SwapDirection::UP: return '^';
        case SwapDirection::RIGHT: return '>';
        case SwapDirection::DOWN: return 'v';
        case SwapDirection::LEFT: return '<';
        default: return '+';
        }
    default: break;
    }
    for (int i = 1; i < t.gameObject->ChildCount(); ++i) {
        const std::string& n = t.gameObject->GetChild(i)->name;
        if (n == "Coin") return '$';
        if (n == "Key") return 'k';
    }
    return '.';
}

int Usage() {
    std::fprintf(stderr, "usage: gridglow [--data-dir DIR] [--stages FILE] [--stage N] [--paint]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    GameOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--data-dir") {
            if (const char* v = value()) options.dataDir = v; else return Usage();
        } else if (a == "--stages") {
            if (const char* v = value()) options.stagesPath = v; else return Usage();
        } else if (a == "--stage") {
            const char* v = value();
            if (!v) return Usage();
            options.callStageNum = std::atoi(v);
        } else if (a == "--paint") {
            options.paint = true;
        } else {
            return Usage();
        }
    }
    Log::AddSink([](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) std::fprintf(stderr, "%s\n", text.c_str());
    });
    GameApp app(options);
    if (!app.Ok()) {
        std::fprintf(stderr, "gridglow: %s\n", app.Error().c_str());
        return 2;
    }
    app.Start();
    app.AdvanceSeconds(1.0);
    GameController* board = app.Board();
    if (!board || board->tileList.empty()) {
        std::fprintf(stderr, "gridglow: no board was built\n");
        return 1;
    }
    std::printf("Gridglow - stage %d (%d x %d, %d pairs)\n", board->stageNum, board->mapSize.x,
                board->mapSize.y, board->winCount);
    for (int y = board->mapSize.y - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < board->mapSize.x; ++x) {
            row += CellChar(*board->tileList[static_cast<size_t>(y)][static_cast<size_t>(x)]);
            row += ' ';
        }
        std::printf("  %s\n", row.c_str());
    }
    std::printf("A-H power stations, a-h their buildings, # obstacle, ^>v< arrow, @ teleport, "
                "$ coin, k key\n");
    return 0;
}
