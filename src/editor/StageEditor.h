// The designers' stage editor on the grid root of the authoring scene: creates and clears the
// grid, draws a random layout of powers, runners and buildings, and stores, loads, changes, swaps
// and removes stages in the stage list. It works only while the scene is edited, never in play.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/ObjectPrefab.h"
#include "platform/Component.h"
#include "platform/Prefab.h"
#include "platform/Render.h"
#include "stage/Stage.h"
#include "stage/StageData.h"

class Player;
class Text;
class Tile;

class StageEditor : public Component {
  public:
    MapSize mapSize;
    int32_t colorCount = 0;
    Prefab tile;                              // scene-author setting: the cell
    Prefab power;                             // scene-author setting: colour in slot 0
    std::vector<Prefab> buildings;            // scene-author setting: colour in slot 1
    Prefab playerPrefab;                      // scene-author setting: body colour in slot 2
    std::vector<Prefab> ObastalcPrefabs;      // scene-author setting
    Prefab directionChangerPrefab;            // scene-author setting
    Prefab teleportPrefab;                    // scene-author setting
    Prefab coinPrefab;                        // scene-author setting
    float tileSize = 2.0f;                    // scene-author setting: distance between cells
    int32_t openBuildingCount = 1;            // scene-author setting: building models in use
    std::vector<MaterialPtr> colors;          // scene-author setting: by colour number
    std::vector<MaterialPtr> playerColors;    // scene-author setting: by colour number
    std::vector<CameraSetting> cameraSetting; // scene-author setting
    int32_t stageNum = 0;                     // the number the next save gets
    std::shared_ptr<StageData> stageData;     // scene-author setting: the stage list
    Text* stageText = nullptr;                // scene-author setting: the loaded level
    bool hasStage = false;

    void Awake() override;
    void Start() override;

    // Grid and stage creation.
    void CreateTile();
    void ClearTile();
    void CreateStage();
    void ClearTower_Power();

    // Traffic with the stage list.
    void SaveStageInfo();
    void LoadStageData(int _stageNum);
    void ChageStageData(int _stageNum);
    void SwapStageData(int stageNum1, int stageNum2);
    void RemoveStageData(int _stageNum);

    // The layout on the grid as a record numbered _stageNum (what a save would store). With
    // report off, a cell without a usable pair number is left out silently (the live check).
    StagePtr ReadLayout(int32_t _stageNum, bool report = true) const;
    // The cells of the grid in child order (the runners that follow them are left out).
    std::vector<Tile*> Cells() const;
    // The cell at a grid index, or none.
    Tile* CellAt(CellIndex index) const;

    // Model placement shared with the cell inspector: each copies the template under the cell
    // and gives it pair k's colour where the model shows one.
    SceneObject* PlacePower(Tile& cell, int32_t k);
    Player* PlaceRunner(Tile& cell, int32_t k);
    SceneObject* PlaceBuilding(Tile& cell, int32_t k, int modelIndex);
    SceneObject* PlaceObstacle(Tile& cell);
    SceneObject* PlaceArrow(Tile& cell, SwapDirection direction);
    SceneObject* PlaceTeleport(Tile& cell);
    SceneObject* PlaceCoin(Tile& cell);

  private:
    void FrameCamera() const;
    bool RootHasChildren() const;
};
