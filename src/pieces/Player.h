// The runner of one colour pair: selection pulse, moves, its two stacks and its line.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Prefab.h"
#include "platform/Render.h"
#include "stage/Stage.h"

class Tile;
class SceneObject;

class Player : public Component {
  public:
    // The animator parameter that makes the runner's model walk.
    static constexpr const char* kMovingParameter = "IsMoving";
    // Height of the runner's root above the board while it stands or glides.
    static constexpr float kRestHeight = 2.2f;
    // Height of the line of colour number c: lines stack a tenth apart, so crossing lines
    // never fight over the same pixels.
    static float LineHeightFor(int32_t colorNum) {
        return 1.0f + 0.1f * static_cast<float>(colorNum);
    }

    CellIndex index;
    bool isMoving = false;
    Tile* currentTile = nullptr;
    int32_t num = 0;
    int32_t colorNum = 0;
    bool isSelected = false;
    std::vector<MaterialPtr> lineMaterial; // scene-author setting
    Renderer* renderer = nullptr;          // scene-author setting: slot 2 carries colour and glow
    SceneObject* playerModel = nullptr;    // scene-author setting
    Material* material = nullptr;
    Animator* animator = nullptr;
    std::vector<Tile*> visitedTile;     // a stack: the power cell at the bottom
    std::vector<SwapDirection> lastDir; // a stack
    LineRenderer* lineRenderer = nullptr;
    SceneObject* line = nullptr; // scene-author setting: the line's reference height
    Prefab walkParticle;         // scene-author setting

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    void PlayerInit(int32_t _num, Tile* tile, LineRenderer* _lineRenderer, int32_t _colorNum);
    void Move(SceneObject* target, SwapDirection nextDir);
    bool CheckDirection(SwapDirection nextDir);
    void SelectePlayer(bool _value);
    void SettingLineRenderer();
    void PlayWalkPaticle();
    // A swipe into a wall: the model leans by worldOffset and springs back. Only the model
    // moves; the runner's cell, stacks, line and the play state are left alone.
    void Nudge(Vec3 worldOffset);
    bool IsNudging() const { return nudge > 0; }

    // Whether the current move goes back along the last segment.
    bool IsBackMove() const { return isBack; }

  private:
    void Departure(SwapDirection nextDir);
    void Follow();
    void Arrival(SceneObject* target, Tile* targetTile, SwapDirection nextDir);
    void DoTeleport();
    float LineHeight() const;
    void SetLastPoint(Vec3 p);
    void AddPoint(Vec3 p);
    bool isBack = false;
    float nudge = 0; // 0 at rest, 1 at the far end of the lean
};
