// The component on every grid cell: what the cell holds, its pair and colour, and its look in play.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "stage/Stage.h"

class Player;
class SceneObject;

class Tile : public Component {
  public:
    bool isConnected = false;
    int32_t num = -1;
    int32_t colorNum = -1;
    LineRenderer* lineRenderer = nullptr;
    bool isSelected = false;
    Vec3 lastPlayerPos{0, 0, 0};
    CellIndex index;
    SceneObject* spotLight = nullptr;  // scene-author setting
    Material* tileMaterial = nullptr;  // the cell's own floor material
    Material* lightMaterial = nullptr; // the glowing slot of the content model
    SceneObject* child = nullptr;      // the content model (second child)
    TileInfo tileInfo = TileInfo::DEFAULT;
    std::vector<Color> selectedColors; // scene-author setting: crossing colour per colour number
    SwapDirection directionChanger = SwapDirection::NONE;
    CellIndex teleportExitIndex;
    bool hasCoin = false;
    bool isTweeing = false;
    Player* player = nullptr;

    void Awake() override;

    void InitTile(TileInfo _tileInfo, int32_t _num, int32_t _colorNum, Player* _player,
                  SwapDirection _direction, CellIndex _exitIndex);
    void SelectTile();
    void SelectTile(int32_t _colorNum);
    void ActivatePower();
    void SetLight(bool _value);
    void ConnectedAction();
    void OnPointer(bool _value);
    void ChangeMaterial(const std::string& tex);
    void SetLastPlayerPos(Vec3 lastPos) { lastPlayerPos = lastPos; }

  private:
    bool TakeCrossing();
    void Recolour(Color c);
    void Bounce(bool clearSelectedAtEnd);
    Material* LightSlotOf(SceneObject* model) const;
};
