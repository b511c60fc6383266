// Board framing: the board's box projected by the orthographic camera, compared with the room
// the interface leaves it, and the smallest change of size and place that puts it inside.
#include "board/BoardFrame.h"

#include <algorithm>
#include <cmath>

#include "pieces/Tile.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "ui/GameUI.h"

namespace {
// The box's extent along the camera's right and up axes (world units).
void Extent(Quat rotation, Vec3 lo, Vec3 hi, Vec2& min, Vec2& max) {
    Vec3 right = rotation * Vec3(1, 0, 0), up = rotation * Vec3(0, 1, 0);
    min = Vec2(1e30f);
    max = Vec2(-1e30f);
    for (int k = 0; k < 8; ++k) {
        Vec3 p{k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
        Vec2 q{glm::dot(p, right), glm::dot(p, up)};
        min = glm::min(min, q);
        max = glm::max(max, q);
    }
}
} // namespace

CameraFraming BoardFrame::Fit(const CameraFraming& table, Quat rotation, Vec3 boxMin, Vec3 boxMax,
                              Vec2 screen, const Rect& room) {
    if (screen.x <= 0 || screen.y <= 0 || room.size.x < 1 || room.size.y < 1) return table;
    Vec3 right = rotation * Vec3(1, 0, 0), up = rotation * Vec3(0, 1, 0);
    Vec2 lo, hi;
    Extent(rotation, boxMin, boxMax, lo, hi);
    float aspect = screen.x / screen.y;
    float half = Camera::ViewHalfHeight(table.orthographicSize, aspect);
    // Pixels per world unit, and the box on screen with the table's camera.
    float scale = screen.y / (2 * half);
    Vec2 centre{glm::dot(table.position, right), glm::dot(table.position, up)};
    Vec2 boxLo = (lo - centre) * scale + screen * 0.5f;
    Vec2 boxHi = (hi - centre) * scale + screen * 0.5f;
    Vec2 roomLo = room.min, roomHi = room.Max();
    if (boxLo.x >= roomLo.x - 0.5f && boxLo.y >= roomLo.y - 0.5f && boxHi.x <= roomHi.x + 0.5f &&
        boxHi.y <= roomHi.y + 0.5f)
        return table;

    // Too big or out of place: shrink only when it does not fit, then centre it in the room.
    float need = std::max((hi.x - lo.x) * scale / room.size.x, (hi.y - lo.y) * scale / room.size.y);
    float grow = std::max(1.0f, need);
    CameraFraming out;
    out.orthographicSize = table.orthographicSize * grow;
    scale /= grow;
    // The camera's centre such that the box's centre lands on the room's centre.
    Vec2 boxMid = (lo + hi) * 0.5f;
    Vec2 target = room.Center() - screen * 0.5f;
    Vec2 camera = boxMid - target / scale;
    if (grow <= 1.0f) {
        // It fits at the table's size: move it by the least that brings it inside the room.
        Vec2 shiftLo = roomLo - boxLo, shiftHi = roomHi - boxHi;
        auto least = [](float a, float b) {
            return std::clamp(0.0f, std::min(a, b), std::max(a, b));
        };
        Vec2 shift{least(shiftLo.x, shiftHi.x), least(shiftLo.y, shiftHi.y)};
        camera = centre - shift / scale;
    }
    Vec2 delta = camera - centre;
    out.position = table.position + right * delta.x + up * delta.y;
    return out;
}

void BoardFrame::Frame(Vec3 boardMin, Vec3 boardMax) {
    Camera* cam = gameObject->GetComponent<Camera>();
    if (!cam) return;
    table = {gameObject->Position(), cam->orthographicSize};
    boxMin = boardMin;
    boxMax = boardMax;
    framed = true;
    Apply();
}

void BoardFrame::FrameGrid(const std::vector<std::vector<Tile*>>& cells,
                           const SceneObject* boardRoot) {
    Vec3 lo(1e30f), hi(-1e30f);
    for (const auto& row : cells)
        for (const Tile* t : row) {
            const Collider* c = t ? t->gameObject->GetComponent<Collider>() : nullptr;
            if (!c) continue;
            Vec3 a, b;
            c->WorldBounds(a, b);
            lo = glm::min(lo, a);
            hi = glm::max(hi, b);
        }
    if (lo.x > hi.x) return;
    // The cells' floor, as it rests after the slide-in.
    float slide = boardRoot ? -boardRoot->Position().z : 0.0f;
    lo.z += slide;
    hi.z += slide;
    lo.y = 0;
    hi.y = kPieceHeight;
    Frame(lo, hi);
}

void BoardFrame::Room(Vec2& screen, Rect& room) {
    screen = {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    if (!GameUI::instance || !GameUI::instance->BoardScreenRect(room)) room = {};
}

void BoardFrame::Update() {
    if (!framed) return;
    Vec2 screen;
    Rect room;
    Room(screen, room);
    if (screen != lastScreen || !(room == lastRoom)) Apply();
}

void BoardFrame::Apply() {
    Camera* cam = gameObject->GetComponent<Camera>();
    if (!cam) return;
    Room(lastScreen, lastRoom);
    CameraFraming f = Fit(table, gameObject->Rotation(), boxMin, boxMax, lastScreen, lastRoom);
    gameObject->SetPosition(f.position);
    cam->orthographicSize = f.orthographicSize;
}
