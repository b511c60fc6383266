// Play control: swipe input and target finding, pair selection, connections, the clear wave and
// the stage-stepping operations.
#include <cmath>
#include <cstdio>
#include <string>

#include "analytics/FacebookManager.h"
#include "base/Log.h"
#include "board/GameController.h"
#include "board/solver/SlideSearch.h"
#include "pieces/PieceTags.h"
#include "pieces/Player.h"
#include "pieces/Tile.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"
#include "platform/services/Device.h"
#include "platform/services/Haptics.h"
#include "state/GameManager.h"
#include "state/Saturating.h"
#include "ui/GameUI.h"

namespace {
// Polls the mouse during play, turns a long enough drag into one of four directions and sends the
// selected runner to the cell where its slide ends, or leans it against the wall when it cannot
// move. SelectNextPower counts a finished pair, then either picks another power or starts the
// clear coroutine, which saves the advanced stage number, ripples the board row by row and
// switches the game to CLEAR. These steps share the selected player, the drag points, the
// connection count and isWin; drags are ignored while no player is selected or once isWin is set.
constexpr float kDragThreshold = 100.0f; // pixels

void DevLog(const std::string& text) {
    if (!Device::isHandheld) Log::Info(text);
}

std::string Decimal(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

struct SwipeClass {
    SwapDirection dir;
    float heading;
    const char* text;
};

// Drag angle: 0 for a drag downward, 90 right, 180 up, 270 left. The classes leave dead zones
// of 20 degrees between them, bounds included.
bool Classify(float a, SwipeClass& out) {
    // An angle of 90 gives RIGHT, while 130 falls between two classes and returns false with out
    // untouched. DOWN straddles the wrap at 0, so its two ranges are joined with "or". The heading
    // is the runner's turn about y, not the drag angle: a drag downward measures 0 but turns the
    // runner to 180.
    if (a > 55 && a < 125)
        out = {SwapDirection::RIGHT, 90, "우!! / 각도 : "};
    else if (a > 235 && a < 305)
        out = {SwapDirection::LEFT, 270, "좌!!/ 각도 : "};
    else if (a > 145 && a < 215)
        out = {SwapDirection::UP, 0, "상!!/ 각도 : "};
    else if (a > 325 || a < 35)
        out = {SwapDirection::DOWN, 180, "하!!/ 각도 : "};
    else
        return false;
    return true;
}
} // namespace

void GameController::FixedUpdate() {
    GameManager* gm = GameManager::instance;
    if (!gm || gm->state != State::PLAY || !player || isWin) return;
    const Vec3 pos = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        startPos = endPos = pos;
        nudgedDir = SwapDirection::NONE;
        if (GameUI::instance && GameUI::instance->tutorialIsPlaying)
            GameUI::instance->TutorialStop();
        return;
    }
    if (Input::GetMouseButton(0)) {
        // The zero vector stands for "no press recorded", so the drag is measured from here
        // instead of from the screen corner.
        if (startPos == Vec3(0, 0, 0)) startPos = pos; // the press fell between two steps
        endPos = pos;
        const Vec3 drag = endPos - startPos;
        // A drag made while the runner moves is not discarded: startPos stays, so if the button is
        // still held when the runner stops, the same drag can start the next move.
        if (glm::length(drag) <= kDragThreshold || player->isMoving) return;
        // Swapping the arguments and negating y puts 0 at a downward drag. A drag of (120, 0)
        // gives 90, and (-120, 0) gives -90, which becomes 270 below.
        float a = glm::degrees(std::atan2(drag.x, -drag.y));
        if (a < 0) a += 360.0f;
        // Adding 360 to a tiny negative angle can round to exactly 360, which is folded back to 0.
        if (a >= 360.0f) a -= 360.0f;
        SwipeClass swipe{};
        if (!Classify(a, swipe)) return;
        DevLog(swipe.text + Decimal(a));
        SceneObject* target = FindTarget(swipe.dir);
        if (!target) {
            // The drag start is kept, so bending into an open way still moves; the runner
            // bumps against the wall once per drag and direction.
            if (swipe.dir != nudgedDir) {
                nudgedDir = swipe.dir;
                player->Nudge(NudgeOffset(swipe.dir));
            }
            return;
        }
        nudgedDir = SwapDirection::NONE;
        player->gameObject->SetEulerAngles({0, swipe.heading, 0});
        player->Move(target, swipe.dir);
        // Measuring restarts here, so one held drag can chain moves, each needing another 100
        // pixels.
        startPos = endPos;
    } else if (Input::GetMouseButtonUp(0)) {
        startPos = endPos = Vec3(0, 0, 0);
        nudgedDir = SwapDirection::NONE;
    }
}

// The grid's y step becomes world z. With neighbours 2 units apart the lean is 0.4; a board of a
// single cell keeps the spacing of 1 and leans 0.2.
Vec3 GameController::NudgeOffset(SwapDirection dir) const {
    // A fifth of the distance between neighbouring cells, along the swipe.
    float spacing = 1;
    if (!tileList.empty() && tileList[0].size() > 1)
        spacing = glm::length(tileList[0][1]->gameObject->Position() -
                              tileList[0][0]->gameObject->Position());
    else if (tileList.size() > 1)
        spacing = glm::length(tileList[1][0]->gameObject->Position() -
                              tileList[0][0]->gameObject->Position());
    CellIndex s = StepOf(dir);
    return Vec3(static_cast<float>(s.x), 0, static_cast<float>(s.y)) * (0.2f * spacing);
}

SceneObject* GameController::FindTarget(SwapDirection dir) const {
    if (!player) return nullptr;
    // The search reads the live tiles through this callback, so tileList must hold a row for each
    // y and a tile for each x within mapSize.
    auto stop = SlideStop(mapSize, player->index, dir, player->num, [this](CellIndex c) {
        const Tile* t = tileList[static_cast<size_t>(c.y)][static_cast<size_t>(c.x)];
        return CellView{t->tileInfo, t->num};
    });
    if (!stop) return nullptr;
    return tileList[static_cast<size_t>(stop->y)][static_cast<size_t>(stop->x)]->gameObject;
}

void GameController::SelectPower(int num) {
    if (player) player->SelectePlayer(false);
    // Cleared before the range check, so a number out of range leaves no runner selected and
    // swipes do nothing.
    player = nullptr;
    if (num < 0 || num >= static_cast<int>(startTileList.size())) return;
    startTileList[static_cast<size_t>(num)]->ActivatePower();
}

void GameController::SelecteBuilding(int num) {
    if (num < 0 || num >= static_cast<int>(endTileList.size())) return;
    endTileList[static_cast<size_t>(num)]->OnPointer(true);
}

void GameController::SelectNextPower(int currentColor) {
    if (currentColor >= 0 && currentColor < static_cast<int>(startTileList.size()))
        startTileList[static_cast<size_t>(currentColor)]->isConnected = true;
    // The count is kept apart from the isConnected flags, so this must be called once per
    // connection and balanced by DisconnectedPower when one is broken.
    currentConnectedCount += 1;
    if (playerControlMode && currentConnectedCount != winCount) {
        // Takes the first unconnected power in list order, not the one after currentColor: if pair
        // 1 of three is joined first, power 0 is selected next.
        for (size_t k = 0; k < startTileList.size(); ++k) {
            if (!startTileList[k]->isConnected) {
                SelectPower(static_cast<int>(k));
                return;
            }
        }
    }
    if (currentConnectedCount == winCount) {
        if (FacebookManager::instance && GameManager::instance)
            FacebookManager::instance->ClearStage(GameManager::instance->stageNum);
        StageClear();
        return;
    }
    if (NextButton) NextButton->SetActive(false);
    isWin = false;
}

void GameController::DisconnectedPower(int num) {
    if (num >= 0 && num < static_cast<int>(startTileList.size()))
        startTileList[static_cast<size_t>(num)]->isConnected = false;
    currentConnectedCount -= 1;
}

void GameController::StageClear() {
    DevLog("Stage Clear!!");
    StartRoutine(WindAction());
}

// The number is advanced and stored before the first wait, so it does not depend on the animation
// finishing. Rows start 0.1 s apart and a further 0.3 s follows, so a board of 5 rows reaches
// CLEAR after about 0.8 s.
Routine GameController::WindAction() {
    currentStageNum = SaturatingAdd(currentStageNum, 1);
    Prefs::SetInt("CurrentStageNum", currentStageNum);
    for (int y = 0; y < mapSize.y && y < static_cast<int>(tileList.size()); ++y) {
        const auto& row = tileList[static_cast<size_t>(y)];
        for (int x = 0; x < mapSize.x && x < static_cast<int>(row.size()); ++x) {
            SceneObject* cell = row[static_cast<size_t>(x)]->gameObject;
            SceneObject* placed = cell->ChildCount() > 1 ? cell->GetChild(1) : nullptr;
            // The piece may be destroyed before the tween completes, so the callback holds a weak
            // token and tests it before reading anything through the raw pointer.
            std::weak_ptr<void> placedLife = placed ? placed->LifeToken() : std::weak_ptr<void>();
            auto dip = Tweens::LocalMoveY(cell, -2, 0.15);
            dip->SetLoops(2, LoopType::Yoyo);
            dip->OnComplete([this, placed, placedLife] {
                if (!placed || placedLife.expired() || placed->tag != PieceTags::Obstacle) return;
                if (auto* r = placed->GetComponent<Renderer>()) {
                    // Material m takes lakeColor[m]; materials beyond the end of that list keep
                    // their colour.
                    for (int m = 0; m < r->MaterialCount(); ++m)
                        if (m < static_cast<int>(lakeColor.size()))
                            r->GetMaterial(m)->color = lakeColor[static_cast<size_t>(m)];
                }
                if (auto* ps = placed->GetComponentInChildren<ParticleSystem>()) ps->Play();
            });
        }
        if (GameUI::instance && GameUI::instance->hapticValue == 1)
            Haptics::Play(HapticPattern::MediumImpact);
        co_await WaitSeconds{0.1};
    }
    for (ParticleSystem* ps : celeb)
        if (ps) ps->Play();
    co_await WaitSeconds{0.3};
    if (GameManager::instance) {
        GameManager::instance->StageClear();
        GameManager::instance->state = State::CLEAR;
    }
    if (GameUI::instance) GameUI::instance->StageClear();
    isWin = true;
}

void GameController::AddOpenBuildingCount() {
    openBuildingCount += 1;
    Prefs::SetInt("OpenBuilding", openBuildingCount);
}

// Steps forward without the wave: the manager's clear runs first, then the number is saved, and
// the reload comes last.
void GameController::TempNextStage() {
    if (GameManager::instance) {
        GameManager::instance->StageClear();
        GameManager::instance->state = State::CLEAR;
    }
    currentStageNum = SaturatingAdd(currentStageNum, 1);
    Prefs::SetInt("CurrentStageNum", currentStageNum);
    if (GameUI::instance) GameUI::instance->ReloadStage();
}

void GameController::TempPrevStage() {
    if (GameManager::instance) GameManager::instance->TempPrevStage();
    currentStageNum = SaturatingAdd(currentStageNum, -1);
    Prefs::SetInt("CurrentStageNum", currentStageNum);
    if (GameUI::instance) GameUI::instance->ReloadStage();
}

// Works on stageNum and its own saved key, apart from currentStageNum. Going from 3 stores 2 and
// returns true; going from 1 returns false and leaves the stored value as it was.
bool GameController::PrevStage() {
    stageNum = SaturatingAdd(stageNum, -1);
    if (stageNum < 1) return false;
    Prefs::SetInt("StageNum", stageNum);
    return true;
}
