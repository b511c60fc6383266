// Cell behaviour: filling a cell, the crossing look and bounce, power and building glow,
// the connection effect that hands the turn back to the board, and the building pointer.
#include "pieces/Tile.h"

#include "board/GameController.h"
#include "pieces/Building.h"
#include "pieces/PieceTags.h"
#include "pieces/Player.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/services/Haptics.h"
#include "state/GameManager.h"
#include "ui/GameUI.h"

namespace {
// Drives a cell's look in play. InitTile stores what the cell holds and, in play, finds the
// content model and its glowing material. Selecting a cell recolours its floor when TakeCrossing
// allows it and dips it through Bounce; ActivatePower also makes the cell's player the board's
// current one and lays out its line. Lighting a building runs ConnectedAction, whose tween ends by
// asking GameController for the next power, so that light moves play on. The isSelected and
// isTweeing flags carry state from one call to the next.
constexpr MaterialKeyword kEmission = MaterialKeyword::EMISSION;

// With no GameManager the game counts as being in line mode, so crossed floors turn white.
bool LineMode() {
    return !GameManager::instance || GameManager::instance->lineRedererMode;
}
bool HapticsOn() {
    return GameUI::instance && GameUI::instance->hapticValue == 1;
}
} // namespace

void Tile::Awake() {
    if (auto* r = gameObject->GetComponent<Renderer>()) tileMaterial = r->GetMaterial(0);
}

// The slot depends on the model's tag: 1 for a power, 2 for a building. Other models give null, so
// callers test the result before use.
Material* Tile::LightSlotOf(SceneObject* model) const {
    if (!model) return nullptr;
    auto* r = model->GetComponent<Renderer>();
    if (!r) return nullptr;
    if (model->tag == PieceTags::Power) return r->GetMaterial(1);
    if (model->tag == PieceTags::Building) return r->GetMaterial(2);
    return nullptr;
}

void Tile::InitTile(TileInfo _tileInfo, int32_t _num, int32_t _colorNum, Player* _player,
                    SwapDirection _direction, CellIndex _exitIndex) {
    tileInfo = _tileInfo;
    num = _num;
    colorNum = _colorNum;
    player = _player;
    directionChanger = _direction;
    teleportExitIndex = _exitIndex;
    if (!Application::isPlaying) return; // the editor fills cells while the scene is edited

    switch (tileInfo) {
    case TileInfo::DIRECTION_CHANGER:
        child = gameObject->GetChild(1);
        // The direction's number becomes a turn about y: 1 gives 90 - 180 = -90 degrees, 2 gives
        // 0.
        if (child && child->tag == PieceTags::DirectionChanger)
            child->SetEulerAngles({0, static_cast<float>(_direction) * 90.0f - 180.0f, 0});
        break;
    case TileInfo::BUILDING:
        child = gameObject->GetChild(1);
        if (child && child->tag == PieceTags::Building) lightMaterial = LightSlotOf(child);
        break;
    case TileInfo::POWER:
        child = gameObject->GetChild(1);
        if (child && child->tag == PieceTags::Power) lightMaterial = LightSlotOf(child);
        break;
    default:
        break;
    }
}

void Tile::Recolour(Color c) {
    if (tileMaterial) tileMaterial->color = c;
}

// A call made while a bounce is running is ignored whole, its clear flag included. The dip lasts
// 0.2 + 0.2 = 0.4 seconds.
void Tile::Bounce(bool clearSelectedAtEnd) {
    if (isTweeing) return;
    isTweeing = true;
    SceneObject* self = gameObject;
    auto seq = Tweens::NewSequence(self);
    seq->Append(Tweens::MoveY(self, -1, 0.2));
    seq->Append(Tweens::MoveY(self, 0, 0.2));
    seq->OnComplete([this, clearSelectedAtEnd] {
        isTweeing = false;
        if (clearSelectedAtEnd) isSelected = false;
    });
}

// Tells the caller whether to recolour. A power cell also lights up here and leaves isSelected
// alone.
bool Tile::TakeCrossing() {
    // A power cell is recoloured at every selection; any other cell only at its first crossing.
    if (tileInfo == TileInfo::POWER) {
        SetLight(true);
        return true;
    }
    if (isSelected) return false;
    isSelected = true;
    return true;
}

// Uses the cell's own colour number outside line mode; a number without an entry, such as the
// initial -1, keeps the floor as it is. Bounce(false) leaves isSelected set, so later crossings
// only bounce.
void Tile::SelectTile() {
    if (TakeCrossing()) {
        if (LineMode())
            Recolour(Color::White());
        else if (colorNum >= 0 && colorNum < static_cast<int>(selectedColors.size()))
            Recolour(selectedColors[static_cast<size_t>(colorNum)]);
    }
    Bounce(false);
}

// TakeCrossing stands first in the condition, so the crossing is marked even when the colour
// number is out of range. Bounce(true) clears the mark at its end, which lets a later crossing
// recolour the cell.
void Tile::SelectTile(int32_t _colorNum) {
    if (TakeCrossing() && _colorNum >= 0 && _colorNum < static_cast<int>(selectedColors.size()))
        Recolour(selectedColors[static_cast<size_t>(_colorNum)]);
    Bounce(true);
}

void Tile::ActivatePower() {
    if (tileInfo != TileInfo::POWER || !player) return;
    player->SelectePlayer(true);
    if (GameController::instance) GameController::instance->player = player;
    if (lineRenderer) {
        // Both ends share one height, which keeps the line level: colour 3 lies at 1.0 + 0.3 =
        // 1.3.
        float h = Player::LineHeightFor(colorNum);
        Vec3 cell = gameObject->Position();
        Vec3 runner = player->gameObject->Position();
        // Points 0 and 1 must exist before they are set. The count is only raised, so a longer
        // line keeps its further points.
        if (lineRenderer->positionCount() < 2) lineRenderer->SetPositionCount(2);
        lineRenderer->SetPosition(0, {cell.x, h, cell.z});
        lineRenderer->SetPosition(1, {runner.x, h, runner.z});
        if (auto* m = lineRenderer->GetMaterial(0)) m->EnableKeyword(kEmission);
    }
    SetLight(true);
    SelectTile();
}

void Tile::SetLight(bool _value) {
    // InitTile finds no material outside play or when the tag does not match, so the lookup is
    // tried again here.
    if (!lightMaterial) {
        child = gameObject->GetChild(1);
        lightMaterial = LightSlotOf(child);
    }
    // On and off are not mirror images: switching off does not hide the power model's first child.
    if (_value) {
        if (!child) child = gameObject->GetChild(1);
        if (tileInfo == TileInfo::POWER && child && child->ChildCount() > 0)
            child->GetChild(0)->SetActive(true);
        else if (tileInfo == TileInfo::BUILDING)
            ConnectedAction();
        if (lightMaterial) lightMaterial->EnableKeyword(kEmission);
    } else {
        if (tileInfo == TileInfo::BUILDING && spotLight) spotLight->SetActive(false);
        if (lightMaterial) lightMaterial->DisableKeyword(kEmission);
    }
}

// The steps add up to 0.1 + 0.25 + 0.1 + 0.1 + 0.4 = 0.95 seconds, with the particles starting at
// 0.55.
void Tile::ConnectedAction() {
    if (tileInfo != TileInfo::BUILDING || !child) return;
    OnPointer(false);
    SceneObject* model = child;
    auto seq = Tweens::NewSequence(model);
    seq->Append(Tweens::Scale(model, 0.8f, 0.1));
    auto grow = Tweens::Scale(model, 2.0f, 0.25);
    grow->SetEase(Ease::OutCirc);
    seq->Append(grow);
    seq->AppendInterval(0.1);
    seq->Append(Tweens::Scale(model, 1.0f, 0.1));
    seq->AppendCallback([model] {
        if (auto* ps = model->GetComponentInChildren<ParticleSystem>()) ps->Play();
    });
    seq->AppendInterval(0.4);
    // Copied so that the callback does not read the tile when the tween ends.
    int pair = colorNum;
    seq->OnComplete([pair] {
        if (HapticsOn()) Haptics::Play(HapticPattern::Selection);
        if (GameController::instance) GameController::instance->SelectNextPower(pair);
    });
}

void Tile::OnPointer(bool _value) {
    if (tileInfo != TileInfo::BUILDING || !child) return;
    if (auto* b = child->GetComponent<Building>()) b->SetPointer(_value);
}

void Tile::ChangeMaterial(const std::string& tex) {
    if (tileMaterial) tileMaterial->mainTexture = tex;
}
