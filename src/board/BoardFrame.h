// Frames the board between the interface's bands: the camera table's framing stands while the
// board lies inside the room the interface leaves it; otherwise the view widens just enough and
// the board is centred in that room. Lives on the main camera.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/UiRect.h"

class SceneObject;
class Tile;

struct CameraFraming {
    Vec3 position{0, 0, 0};
    float orthographicSize = 10;
};

class BoardFrame : public Component {
  public:
    // Takes the camera's placement as the table's and the board's box at rest (world units),
    // and frames it for the current screen.
    void Frame(Vec3 boardMin, Vec3 boardMax);
    // The same for a board's playable cells as they will rest once the board root has slid to
    // z = 0, with room above the floor for the tallest piece.
    void FrameGrid(const std::vector<std::vector<Tile*>>& cells, const SceneObject* boardRoot);
    static constexpr float kPieceHeight = 3.0f; // world units above the floor

    void Update() override; // frames again when the screen or the room changes

    // The camera that shows the box inside the room (screen pixels, origin bottom left) on a
    // screen of that size, starting from the table's camera at this rotation. A room too small
    // to hold anything keeps the table's camera.
    static CameraFraming Fit(const CameraFraming& table, Quat rotation, Vec3 boxMin, Vec3 boxMax,
                             Vec2 screen, const Rect& room);

  private:
    void Apply();
    static void Room(Vec2& screen, Rect& room);
    bool framed = false;
    CameraFraming table;
    Vec3 boxMin{0, 0, 0}, boxMax{0, 0, 0};
    Vec2 lastScreen{0, 0};
    Rect lastRoom;
};
