// The one snapshot of the game's state: play state, stage numbers, counters, runners, lines,
// cells and the interface. The runner's "dump", the browser's test hooks and the tests read it.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "base/Callback.h"
#include "platform/Math.h"

// What a drawing front end adds: where things land on screen.
struct SnapshotView {
    Callback<Vec2(Vec3)> toPixels; // a world position to screen pixels (origin bottom left)
    bool handheld = false;
};

class GameSnapshot {
  public:
    // The snapshot; with a view, each cell and runner also carries its screen pixel ("px"), each
    // cell its colour number, each runner its line in pixels ("linePx"), and the interface the
    // tappable controls ("controls").
    static nlohmann::json Take(const SnapshotView* view = nullptr);

  private:
    // The interface part (empty when the interface is a stand-in).
    static nlohmann::json Interface(const SnapshotView* view);
};

// A colour as the snapshot writes it, "#rrggbb".
std::string HexColor(Color c);
