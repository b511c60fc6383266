// The board controller: builds the board of the current stage record, turns swipes into runner
// moves, counts connections, runs the clear wave and steps stage numbers.
// Sections (GameController.cpp): creation; InitStage and its phases; SetNewLineRenderer,
// GetExitTrans.
// (GameControllerPlay.cpp): swipe input and FindTarget; selection, connections and the clear.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "board/ObjectPrefab.h"
#include "platform/Component.h"
#include "platform/ContextSlot.h"
#include "platform/Ease.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/Routine.h"
#include "stage/StageData.h"

class GameManager;
class Player;
class Tile;
class SceneObject;

class GameController : public Component {
  public:
    static inline InstanceSlot<GameController> instance;

    // Scene-author settings.
    std::vector<CameraSetting> cameraSetting;
    SceneObject* maps = nullptr;
    std::shared_ptr<StageData> stageData;
    ObjectPrefab prefabs;
    SceneObject* NextButton = nullptr;
    Renderer* backGround = nullptr;
    bool playerControlMode = true;
    int32_t TrailLendererLayerCount = 0;
    std::vector<Color> lakeColor;
    std::array<ParticleSystem*, 2> celeb{nullptr, nullptr};
    Curve animCurve;
    ParticleSystem* newHouseParticle = nullptr;
    std::vector<SceneObject*> newHouses;

    // Run-time state.
    Player* player = nullptr;
    std::vector<std::vector<Tile*>> tileList;
    int32_t winCount = 0;
    int32_t currentConnectedCount = 0;
    MapSize mapSize;
    Vec3 startPos{0, 0, 0};
    Vec3 endPos{0, 0, 0};
    bool isWin = false;
    // The direction this drag last bumped into a wall in, so one drag bumps once per direction.
    SwapDirection nudgedDir = SwapDirection::NONE;
    std::vector<Tile*> startTileList;
    std::vector<Tile*> endTileList;
    int32_t openBuildingCount = 1;
    int32_t stageNum = 1;
    int32_t lastStageNum = 1;
    int32_t currentStageNum = 1;

    // Records the load check refused: built as if they were missing.
    std::set<int32_t> unplayableStages;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void InitStage();
    LineRenderer* SetNewLineRenderer(SceneObject* _tile, SceneObject* _power, SceneObject* _player,
                                     int32_t colorNum);
    SceneObject* GetExitTrans(CellIndex index) const;

    SceneObject* FindTarget(SwapDirection dir) const;
    // How far the runner leans on a swipe into a wall, in world units.
    Vec3 NudgeOffset(SwapDirection dir) const;
    void SelectPower(int num);
    void SelecteBuilding(int num);
    void SelectNextPower(int currentColor);
    void DisconnectedPower(int num);
    void StageClear();
    void AddOpenBuildingCount();
    void TempNextStage();
    void TempPrevStage();
    bool PrevStage();

    // The keys of a key stage, where they were placed (for tests and the scenario runner).
    std::vector<CellIndex> keyCells;
    // The record this board was built from (none when it was missing).
    StagePtr playedRecord;

  private:
    Routine WindAction();
    bool LookUpRecord(StagePtr& record);

    // The phases of InitStage, in the order it runs them (the random draws follow that order).
    void ChooseStageNumber(GameManager* gm);
    void PaintBackground(bool lineMode);
    void FrameCamera();
    void TakeCells();
    std::vector<int> DrawColourNumbers(int count) const;
    void PlacePowers(const Stage& record, const std::vector<int>& colorOf, bool lineMode);
    void PlaceBuildings(const Stage& record, const std::vector<int>& colorOf);
    void PlaceFixtures(const Stage& record);
    void PlaceKeys(const Stage& record);
    void SlideIn();
    Tile* TileAt(CellIndex index) const;
};
