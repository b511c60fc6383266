// Runner behaviour: selection pulse, the glide to a target, the two stacks that let a move be
// taken back, the line that follows the runner, arrows, teleports and the arrival on the building.
#include "pieces/Player.h"

#include "base/Log.h"
#include "board/GameController.h"
#include "pieces/PieceTags.h"
#include "pieces/Tile.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/services/Device.h"
#include "platform/services/Haptics.h"
#include "state/GameManager.h"
#include "ui/GameUI.h"

namespace {
// Moves a runner from cell to cell and keeps its route reversible. Selecting it holds the game in
// WAIT for a short pulse and then sets PLAY; Move starts a glide whose start, updates and end call
// Departure, Follow and Arrival. Departure decides whether the swipe undoes the last one, and
// Arrival confirms or corrects that once the landing cell is known. The stacks of directions and
// visited cells must stay in step with the points of the line, whose last point follows the
// runner. An arrow cell starts another Move from Arrival, and a teleport cell runs its own
// sequence.
constexpr MaterialKeyword kEmission = MaterialKeyword::EMISSION;
constexpr double kSpeed = 70.0; // world units per second
// The lean of a blocked swipe: quick out, quick back, so it reads as a bump, not a move.
constexpr double kNudgeSeconds = 0.07;

// Without a game UI, haptics count as off.
bool HapticsOn() {
    return GameUI::instance && GameUI::instance->hapticValue == 1;
}
void SetState(State s) {
    if (GameManager::instance) GameManager::instance->state = s;
}
} // namespace

void Player::Awake() {
    animator = gameObject->GetComponentInChildren<Animator>(true);
}

void Player::Start() {
    if (!material && renderer) material = renderer->GetMaterial(2);
}

// The first point sets the height for the whole line, so later points stay level with it; the
// colour's own height is used only while the line has no points.
float Player::LineHeight() const {
    if (lineRenderer && lineRenderer->positionCount() > 0) return lineRenderer->GetPosition(0).y;
    return LineHeightFor(colorNum);
}

void Player::SetLastPoint(Vec3 p) {
    if (!lineRenderer || lineRenderer->positionCount() == 0) return;
    lineRenderer->SetPosition(lineRenderer->positionCount() - 1, p);
}

void Player::AddPoint(Vec3 p) {
    if (!lineRenderer) return;
    lineRenderer->points.push_back(p);
}

void Player::PlayerInit(int32_t _num, Tile* tile, LineRenderer* _lineRenderer, int32_t _colorNum) {
    num = _num;
    colorNum = _colorNum;
    currentTile = tile;
    // The starting cell goes on the stack, so that a walk taken back to it has something to
    // compare with.
    visitedTile.push_back(tile);
    if (tile) index = tile->index;
    lineRenderer = _lineRenderer;
    if (lineRenderer) lineRenderer->enabled = false;
    if (playerModel) playerModel->SetActive(false);
}

void Player::SelectePlayer(bool _value) {
    isSelected = _value;
    // Fetched here as well as in Start, since a runner may be selected before Start has run.
    if (!material && renderer) material = renderer->GetMaterial(2);
    if (_value) {
        if (playerModel) playerModel->SetActive(true);
        if (auto* trail = gameObject->GetComponent<TrailRenderer>()) trail->enabled = true;
        if (lineRenderer) lineRenderer->enabled = true;
        SetState(State::WAIT);
        // Copied so that the callback does not have to read the runner when the pulse ends. Two
        // yoyo loops of 0.3 s grow the runner and bring it back in 0.6 s.
        int pair = num;
        Tweens::Scale(gameObject, 4.0f, 0.3)->SetLoops(2, LoopType::Yoyo).OnComplete([pair] {
            SetState(State::PLAY);
            if (GameController::instance) GameController::instance->SelecteBuilding(pair);
        });
        if (GameController* gc = GameController::instance) {
            // The counter is read and then raised, so a line selected later gets a higher sorting
            // order than the earlier ones.
            if (lineRenderer) lineRenderer->sortingOrder = gc->TrailLendererLayerCount;
            gc->TrailLendererLayerCount += 1;
        }
        if (material) material->EnableKeyword(kEmission);
    } else {
        if (material) {
            material->color = Color::White();
            material->DisableKeyword(kEmission);
        }
        // The line loses its glow but is not disabled, so the route of a runner that has arrived
        // is not hidden here.
        if (lineRenderer)
            if (auto* m = lineRenderer->GetMaterial(0)) m->DisableKeyword(kEmission);
        if (playerModel) playerModel->SetActive(false);
    }
}

// Starts a glide of constant speed: 8 world units take about 0.11 s. The direction is not booked
// here but in Departure, when the tween starts. The life token is taken now because the target may
// be destroyed during the glide; Arrival then gets null and returns before using the cell pointer.
void Player::Move(SceneObject* target, SwapDirection nextDir) {
    Tile* targetTile = target ? target->GetComponent<Tile>() : nullptr;
    if (!isSelected || !target) return;
    isBack = false;
    isMoving = true;
    if (animator) animator->SetBool(kMovingParameter, true);
    Vec3 t = target->Position();
    std::weak_ptr<void> targetLife = target->LifeToken();
    Tweens::Move(gameObject, {t.x, kRestHeight, t.z}, kSpeed)
        ->SetSpeedBased()
        .SetEase(Ease::Linear)
        .OnStart([this, nextDir] { Departure(nextDir); })
        .OnUpdate([this] { Follow(); })
        .OnComplete([this, target, targetTile, targetLife, nextDir] {
            Arrival(targetLife.expired() ? nullptr : target, targetTile, nextDir);
        });
}

// Must run before the runner follows its line, because a forward move first fixes the old end at
// the corner and adds a new point to pull along. From the power no point is added, as
// SettingLineRenderer already made the two that the first stretch needs. From a teleport one is
// added even for a reversed swipe, since the way out of the exit is not the way that led in.
void Player::Departure(SwapDirection nextDir) {
    isBack = CheckDirection(nextDir);
    if (lineRenderer && currentTile) {
        bool fromPower = currentTile->tileInfo == TileInfo::POWER;
        bool fromTeleport = currentTile->tileInfo == TileInfo::TELEPORT;
        if ((!isBack && !fromPower) || fromTeleport) {
            Vec3 c = currentTile->gameObject->Position();
            SetLastPoint({c.x, LineHeight(), c.z});
            AddPoint({c.x, LineHeight(), c.z});
        }
    }
    Follow();
    if (currentTile && currentTile->tileInfo == TileInfo::BUILDING) {
        if (Device::isHandheld) Log::Info("Disconnect Building!!");
        // Leaving a building undoes the connection, so its light goes out and the controller is
        // told which pair is open again.
        currentTile->SetLight(false);
        if (GameController::instance) GameController::instance->DisconnectedPower(num);
    }
}

void Player::Follow() {
    if (!lineRenderer) return;
    Vec3 p = gameObject->Position();
    SetLastPoint({p.x, LineHeight(), p.z});
}

// Settles what Departure assumed. The moving flag and the animation are cleared first, so they are
// reset even when the target has gone.
void Player::Arrival(SceneObject* target, Tile* targetTile, SwapDirection nextDir) {
    isMoving = false;
    if (animator) animator->SetBool(kMovingParameter, false);
    if (HapticsOn()) Haptics::Play(HapticPattern::Success);
    if (!target || !targetTile) return;

    // Another pair's building does not end the run; the pair numbers have to match before the
    // runner is deselected.
    if (targetTile->tileInfo == TileInfo::BUILDING && targetTile->num == num) {
        if (GameController::instance) GameController::instance->player = nullptr;
        SelectePlayer(false);
        targetTile->SetLight(true);
    }
    currentTile = targetTile;
    bool booked = false;
    if (isBack) {
        // CheckDirection has already popped the cell being left, so the top is where a true step
        // back must end. After S, A, B a reversed swipe leaves S, A on the stack; landing on A
        // drops the line's moving point, and the line ends at A.
        if (!visitedTile.empty() && visitedTile.back() == currentTile) {
            // Back at the previous corner: the last segment is taken back.
            if (lineRenderer && lineRenderer->positionCount() > 0)
                lineRenderer->SetPositionCount(lineRenderer->positionCount() - 1);
            booked = true;
        } else {
            lastDir.push_back(nextDir); // it ended elsewhere: a forward move after all
        }
    }
    if (!booked) {
        visitedTile.push_back(currentTile);
        Vec3 c = currentTile->gameObject->Position();
        SetLastPoint({c.x, LineHeight(), c.z});
    }
    index = currentTile->index;

    // The arrow sends the runner on without a new swipe. This comes after the corner has been
    // booked, so the next Departure starts from the arrow's cell. With no target in that direction
    // the runner rests here.
    if (currentTile->tileInfo == TileInfo::DIRECTION_CHANGER &&
        currentTile->directionChanger != SwapDirection::NONE) {
        SwapDirection dir = currentTile->directionChanger;
        if (GameController* gc = GameController::instance) {
            if (SceneObject* next = gc->FindTarget(dir)) {
                gameObject->SetEulerAngles({0, static_cast<float>(dir) * 90.0f - 90.0f, 0});
                Move(next, dir);
            }
        }
    }
    if (currentTile->tileInfo == TileInfo::TELEPORT) DoTeleport();
}

// Compares the swipe with the top of the direction stack. An opposite swipe pops both stacks and
// is called a step back; another direction is pushed, and its cell is added only on arrival. It
// changes the stacks, so it must run once per move.
bool Player::CheckDirection(SwapDirection nextDir) {
    if (!lastDir.empty() && nextDir == Opposite(lastDir.back())) {
        lastDir.pop_back();
        if (!visitedTile.empty()) visitedTile.pop_back();
        return true;
    }
    lastDir.push_back(nextDir);
    return false;
}

// Sends the runner up, down to -10, across to the exit and up again, in 1.1 s altogether. Points
// are added at the bottom on both sides, so the line dives under the board instead of crossing it.
// The moving flag stays set until the end, and a missing exit clears it at once.
void Player::DoTeleport() {
    isMoving = true;
    GameController* gc = GameController::instance;
    SceneObject* exit = gc ? gc->GetExitTrans(currentTile->teleportExitIndex) : nullptr;
    if (!exit) {
        isMoving = false;
        return;
    }
    SceneObject* self = gameObject;
    Vec3 e = exit->Position();
    auto seq = Tweens::NewSequence(self);
    auto step = [&](TweenPtr t) {
        t->SetEase(Ease::OutCubic);
        seq->Append(t);
    };
    step(Tweens::MoveY(self, 5, 0.2));
    step(Tweens::MoveY(self, -10, 0.3));
    seq->AppendCallback([this] { AddPoint(gameObject->Position()); });
    step(Tweens::Move(self, {e.x, -10, e.z}, 0.1));
    seq->AppendCallback([this] { AddPoint(gameObject->Position()); });
    step(Tweens::MoveY(self, 5, 0.3));
    step(Tweens::MoveY(self, kRestHeight, 0.2));
    std::weak_ptr<void> exitLife = exit->LifeToken();
    seq->OnComplete([this, exit, exitLife] {
        // The exit may be destroyed during the sequence; the runner then keeps its old cell, but
        // it still stops counting as moving.
        if (!exitLife.expired()) {
            if (auto* t = exit->GetComponent<Tile>()) {
                currentTile = t;
                index = t->index;
            }
            Vec3 p = exit->Position();
            AddPoint({p.x, LineHeight(), p.z});
        }
        isMoving = false;
    });
}

void Player::OnTriggerEnter(Collider& other) {
    // A resting runner also touches cells; only those met while moving are marked.
    if (!isMoving) return;
    if (other.gameObject->tag != PieceTags::Tile) return;
    auto* tile = other.gameObject->GetComponent<Tile>();
    if (!tile) return;
    // Without a game manager the line mode is assumed, which marks the cell without a colour.
    bool lineMode = !GameManager::instance || GameManager::instance->lineRedererMode;
    if (lineMode)
        tile->SelectTile();
    else
        tile->SelectTile(colorNum);
}

void Player::SettingLineRenderer() {
    if (!lineRenderer) return;
    lineRenderer->widthMultiplier = 0.7f;
    if (colorNum >= 0 && colorNum < static_cast<int>(lineMaterial.size()))
        lineRenderer->SetMaterial(0, lineMaterial[static_cast<size_t>(colorNum)]);
    lineRenderer->sortingLayer = SortingLayer::TrailLayer;
    if (GameController::instance)
        lineRenderer->sortingOrder = GameController::instance->TrailLendererLayerCount;
    // Read before the points are reset, because LineHeight takes its value from the line's present
    // first point.
    float y = line ? line->Position().y : LineHeight();
    Vec3 at = currentTile ? currentTile->gameObject->Position() : gameObject->Position();
    if (currentTile && currentTile->child) at = currentTile->child->Position();
    Vec3 me = gameObject->Position();
    // Two points are the starting state: the first is anchored at the cell, or at its child if it
    // has one, and the last follows the runner.
    lineRenderer->SetPositionCount(2);
    lineRenderer->SetPosition(0, {at.x, y, at.z});
    lineRenderer->SetPosition(1, {me.x, y, me.z});
}

// Casts along the runner's own down direction, at most 30 units, and spawns the particles where
// the ray meets a cell; another collider in the way means no particles.
void Player::PlayWalkPaticle() {
    if (!walkParticle) return;
    Vec3 down = -gameObject->Up();
    auto hit = Physics::Raycast(*gameObject->GetWorld(), gameObject->Position(), down, 30.0f);
    if (hit && hit->collider->gameObject->tag == PieceTags::Tile)
        walkParticle.Instantiate(hit->point, Quat(1, 0, 0, 0));
}

// Leans the model and not the runner, so the position, the line and the cell stay untouched. A
// nudge already under way or a real move blocks it, as two tweens would fight over the model's
// position.
void Player::Nudge(Vec3 worldOffset) {
    if (!playerModel || isMoving || nudge > 0) return;
    // The model is a child of the turned and scaled runner: bring the offset into its frame.
    Vec3 scale = gameObject->LossyScale();
    // Undoes the rotation first and the scale second: for an unturned runner of scale 2, an offset
    // of 0.5 becomes 0.25 locally. A zero scale is replaced by 1 to avoid dividing by zero.
    Vec3 local = glm::inverse(gameObject->Rotation()) * worldOffset;
    local /=
        Vec3(scale.x != 0 ? scale.x : 1, scale.y != 0 ? scale.y : 1, scale.z != 0 ? scale.z : 1);
    SceneObject* model = playerModel;
    Tweens::Float(
        this, [this] { return nudge; },
        [this, model, local](float v) {
            nudge = v;
            model->localPosition = local * v;
        },
        1.0f, kNudgeSeconds)
        ->SetEase(Ease::OutCubic)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([this, model] {
            // Ends exactly at zero, which reopens the guard above and puts the model back on its
            // local origin.
            nudge = 0;
            model->localPosition = Vec3(0, 0, 0);
        });
}
