// Board construction: choosing the record, laying it out on the pre-placed cells, runners and
// lines, pick-ups, the camera and the slide-in that hands over to the interface.
#include "board/GameController.h"

#include "board/solver/PairGraph.h"

#include <algorithm>
#include <string>

#include "analytics/FacebookManager.h"
#include "base/Log.h"
#include "board/BoardFrame.h"
#include "pieces/Player.h"
#include "pieces/Tile.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"
#include "platform/services/Device.h"
#include "stage/BoardLimits.h"
#include "stage/StageCheck.h"
#include "state/GameManager.h"
#include "ui/GameUI.h"

namespace {
// The board slides into view over this long after it is built.
constexpr double kSlideInSeconds = 0.5;

void DevLog(const std::string& text) {
    if (!Device::isHandheld) Log::Info(text);
}
} // namespace

// The first controller to wake becomes the instance. Without stage data lastStageNum is -1, below
// the default current stage of 1, which sends ChooseStageNumber to its wrap branch.
void GameController::Awake() {
    if (!instance) instance = this;
    openBuildingCount = Prefs::GetInt("OpenBuilding", 1);
    currentStageNum = Prefs::GetInt("CurrentStageNum", 1);
    lastStageNum = stageData ? stageData->GetLastStageNum() : -1;
}

// A second controller that never became the instance must not clear the first one's registration.
void GameController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameController::Start() {
    if (GameManager::instance) GameManager::instance->InitValues();
    InitStage();
}

// Returns true only with a record that passed the check. A record that is simply absent logs
// nothing here, since InitStage reports every failure with its own line.
bool GameController::LookUpRecord(StagePtr& record) {
    // A record the load check refused is played as a missing one, never half-built.
    if (unplayableStages.count(stageNum)) {
        Log::Error("#### Can't find Stage" + std::to_string(stageNum) + " ####");
        return false;
    }
    record = stageData ? stageData->GetStageInfo(stageNum) : nullptr;
    if (!record) return false;
    // The number of colour materials goes into the check because each pair later needs a distinct
    // one from that list.
    auto problems = CheckStageRecord(*record, static_cast<int>(prefabs.colors.size()));
    if (!problems.empty()) {
        for (auto& p : problems)
            Log::Error(p);
        record = nullptr;
        return false;
    }
    return true;
}

// The order of the steps matters: the cells must be taken before anything is placed on them, and
// the keys come last because they look for tiles that no earlier step has claimed. When no record
// is found, it returns before touching the board.
void GameController::InitStage() {
    GameManager* gm = GameManager::instance;
    ChooseStageNumber(gm);
    StagePtr record;
    if (!LookUpRecord(record)) {
        playedRecord = nullptr;
        Log::Error("Don't Have Stage Info!!");
        return;
    }
    DevLog("Stage Load Success !!");
    playedRecord = record;

    // Without a manager the board is built in line mode.
    const bool lineMode = !gm || gm->lineRedererMode;
    PaintBackground(lineMode);
    mapSize = record->mapSize;
    // Runs before TakeCells, whose BoardFrame call records the camera's placement at that moment
    // as the table's framing.
    FrameCamera();
    winCount = record->colorCount;
    TakeCells();
    const std::vector<int> colorOf = DrawColourNumbers(record->colorCount);
    PlacePowers(*record, colorOf, lineMode);
    PlaceBuildings(*record, colorOf);
    PlaceFixtures(*record);
    PlaceKeys(*record);
    SlideIn();
    // A requested stage counts for one build; the next one goes back to currentStageNum unless a
    // new request is made.
    if (gm) gm->callStageNum = 0;
}

// Settles stageNum and keeps currentStageNum equal to it. Past the end of the list comes first:
// with lastStageNum 50 and currentStageNum 51, the wrap stage is played even if another was
// requested. Otherwise a callStageNum of 0 means the saved progress is played, and any other value
// means the manager's stageNum is played and becomes the current one.
void GameController::ChooseStageNumber(GameManager* gm) {
    stageNum = gm ? gm->stageNum : 1;
    if (FacebookManager::instance) FacebookManager::instance->TryStage(stageNum);

    if (lastStageNum < currentStageNum) {
        int wrap = gm && gm->videoRecordMode ? 1 : kWrapStageNumber;
        stageNum = wrap;
        currentStageNum = wrap;
    } else if (!gm || gm->callStageNum == 0) {
        stageNum = currentStageNum;
    } else {
        currentStageNum = stageNum;
    }
    // A stored number below the list (a damaged or hand-edited store) would find no record on
    // every start; it is brought back to the first stage. Record 0, reached by stepping back
    // from stage 1, is played when the list has it.
    if (stageNum < 1 && !(stageData && stageData->GetStageInfo(stageNum))) {
        // Both numbers change together, so the stage being built and the one kept as current still
        // agree.
        stageNum = 1;
        currentStageNum = 1;
    }
    DevLog("Stage Num : " + std::to_string(stageNum));
}

// Line mode draws one of the background colours at random. White serves the other mode, and also
// line mode when no colours are configured.
void GameController::PaintBackground(bool lineMode) {
    if (!backGround) return;
    if (Material* m = backGround->GetMaterial(0)) {
        if (lineMode && !prefabs.BG_Color.empty())
            m->color = prefabs.BG_Color[static_cast<size_t>(
                Random::Range(0, static_cast<int>(prefabs.BG_Color.size())))];
        else
            m->color = Color::White();
    }
}

// The table is indexed directly by board size, columns first: a board 5 wide and 6 high reads
// entry 6 of cameraSetting[5]. A size outside the table leaves the camera where it is, and
// position and size are only applied together.
void GameController::FrameCamera() {
    const int columns = mapSize.x, rows = mapSize.y;
    if (columns < static_cast<int>(cameraSetting.size()) && Camera::main) {
        const CameraSetting& cs = cameraSetting[static_cast<size_t>(columns)];
        if (rows < static_cast<int>(cs.cameraPos.size()) &&
            rows < static_cast<int>(cs.cameraSize.size())) {
            Camera::main->gameObject->SetPosition(cs.cameraPos[static_cast<size_t>(rows)]);
            Camera::main->orthographicSize = cs.cameraSize[static_cast<size_t>(rows)];
        }
    }
}

// Fills tileList so that tileList[y][x] is the cell in column x of row y. Rows are appended, so
// the list must be empty on entry.
void GameController::TakeCells() {
    // The children of maps are the cells, a full row of the largest board at a time, row 0
    // first; those outside this board are switched off.
    const int columns = mapSize.x, rows = mapSize.y;
    // i is the column and j the row in the largest board's grid, so child c sits at j *
    // kMaxMapColumns + i. A board 3 wide and 2 high keeps the first three children of rows 0 and
    // 1.
    int i = 0, j = 0;
    for (int c = 0; maps && c < maps->ChildCount() && j < kMaxMapRows; ++c) {
        if (i == kMaxMapColumns) {
            i = 0;
            ++j;
            // The loop's own test ran before j was raised, so the limit is tested again before the
            // next child is used.
            if (j >= kMaxMapRows) break;
        }
        SceneObject* cell = maps->GetChild(c);
        if (j < rows && i < columns) {
            // Each kept row begins at column 0, which is where its list is added; the push below
            // relies on that.
            if (i == 0) tileList.emplace_back();
            tileList[static_cast<size_t>(j)].push_back(cell->GetComponent<Tile>());
        } else {
            cell->SetActive(false);
        }
        ++i;
    }
    // The board is framed once its cells are known: the camera table's placement is kept
    // where it leaves the board clear of the interface's bands.
    if (Camera::main)
        if (auto* frame = Camera::main->gameObject->GetComponent<BoardFrame>())
            frame->FrameGrid(tileList, maps);
}

// Does no range check: the index must lie inside the board. GetExitTrans is the lookup that
// tolerates an index outside it.
Tile* GameController::TileAt(CellIndex idx) const {
    return tileList[static_cast<size_t>(idx.y)][static_cast<size_t>(idx.x)];
}

// The result maps a pair's number to its colour number. Repeats are thrown away and drawn again:
// with five materials and a count of 3, draws of 4, 1, 4, 0 give {4, 1, 0}. The count must not
// exceed the number of materials, or the loop would run out of new numbers and never end.
std::vector<int> GameController::DrawColourNumbers(int count) const {
    // Distinct colour numbers, drawn at random for this build.
    std::vector<int> colorOf;
    const int n = static_cast<int>(prefabs.colors.size());
    while (static_cast<int>(colorOf.size()) < count) {
        int draw = Random::Range(0, n);
        if (std::find(colorOf.begin(), colorOf.end(), draw) == colorOf.end())
            colorOf.push_back(draw);
    }
    return colorOf;
}

// Here k is the pair's number and c the colour drawn for it. With colorOf {4, 1, 0}, pair 0 uses
// material 4 for its power and, where the lists are long enough, entry 4 of the runner and line
// materials.
void GameController::PlacePowers(const Stage& record, const std::vector<int>& colorOf,
                                 bool lineMode) {
    for (int k = 0; k < record.colorCount; ++k) {
        const int c = colorOf[static_cast<size_t>(k)];
        Tile* T = TileAt(record.powersIndex[static_cast<size_t>(k)]);
        SceneObject* power = prefabs.power.Instantiate(T->gameObject);
        if (auto* r = power->GetComponent<MeshRenderer>())
            r->SetMaterial(0, prefabs.colors[static_cast<size_t>(c)]);
        Vec3 at = T->gameObject->Position();
        SceneObject* runnerObj = prefabs.player.Instantiate({at.x, Player::kRestHeight, at.z},
                                                            QuatFromEuler({0, 180, 0}), maps);
        if (auto* body = runnerObj->GetComponentInChildren<SkinnedMeshRenderer>(true))
            if (c < static_cast<int>(prefabs.playerColors.size()))
                body->SetMaterial(2, prefabs.playerColors[static_cast<size_t>(c)]);
        // Stays null outside line mode, or when the tile carries no LineRenderer; PlayerInit is
        // then handed null.
        LineRenderer* L = nullptr;
        if (lineMode) {
            L = SetNewLineRenderer(T->gameObject, power, runnerObj, c);
            T->lineRenderer = L;
        }
        Player* runner = runnerObj->GetComponent<Player>();
        if (runner) runner->PlayerInit(k, T, L, c);
        startTileList.push_back(T);
        T->InitTile(TileInfo::POWER, k, c, runner, SwapDirection::NONE, {0, 0});
    }
}

// Uses the same colorOf as PlacePowers, so a pair's building and its power share a material.
void GameController::PlaceBuildings(const Stage& record, const std::vector<int>& colorOf) {
    for (int k = 0; k < record.colorCount; ++k) {
        const int c = colorOf[static_cast<size_t>(k)];
        Tile* T = TileAt(record.buildingIndex[static_cast<size_t>(k)]);
        // The first pairs each get their own model and the rest repeat one at random: with 3 open
        // buildings, pairs 0 to 2 take models 0 to 2 and pair 3 draws one of those again.
        int model = k < openBuildingCount ? k : Random::Range(0, openBuildingCount);
        // The open count comes from the preferences and may exceed the prefabs: with 4 of them,
        // model 5 becomes 3.
        model = std::clamp(model, 0, static_cast<int>(prefabs.building.size()) - 1);
        SceneObject* b = prefabs.building[static_cast<size_t>(model)].Instantiate(T->gameObject);
        if (auto* r = b->GetComponent<MeshRenderer>())
            r->SetMaterial(1, prefabs.colors[static_cast<size_t>(c)]);
        endTileList.push_back(T);
        T->InitTile(TileInfo::BUILDING, k, k, nullptr, SwapDirection::NONE, {0, 0});
    }
}

// Marks each special cell with its tile type, which also keeps PlaceKeys off it.
void GameController::PlaceFixtures(const Stage& record) {
    for (CellIndex idx : record.obstacleIndex) {
        Tile* T = TileAt(idx);
        if (!prefabs.obstacle.empty()) {
            int m = Random::Range(0, static_cast<int>(prefabs.obstacle.size()));
            prefabs.obstacle[static_cast<size_t>(m)].Instantiate(T->gameObject);
        }
        T->InitTile(TileInfo::OBSTACLE, -1, -1, nullptr, SwapDirection::NONE, {0, 0});
    }
    for (CellIndex idx : record.emptyIndex) {
        Tile* T = TileAt(idx);
        // Only the renderer is switched off. The cell stays in tileList, so lookups by index still
        // find a tile there.
        if (auto* r = T->gameObject->GetComponent<MeshRenderer>()) r->enabled = false;
        T->InitTile(TileInfo::EMPTY, -1, -1, nullptr, SwapDirection::NONE, {0, 0});
    }
    for (const DirectionChanger& d : record.directionChangerIndex) {
        Tile* T = TileAt(d.index);
        prefabs.directionChanger.Instantiate(T->gameObject);
        T->InitTile(TileInfo::DIRECTION_CHANGER, -1, -1, nullptr, d.direction, {0, 0});
    }
    for (const Teleport& t : record.teleportIndex) {
        Tile* T = TileAt(t.index);
        prefabs.teleport.Instantiate(T->gameObject);
        T->InitTile(TileInfo::TELEPORT, -1, -1, nullptr, SwapDirection::NONE, t.exitIndex);
    }
    // Coins do not call InitTile, so their cells keep the tile type they already had.
    for (CellIndex idx : record.coinIndex)
        prefabs.coin.Instantiate(TileAt(idx)->gameObject);
}

// Relies on the tile types set by the earlier placing steps. It also tells the interface which
// kind of stage this is: a key stage is never shown as a coin stage, even when its record lists
// coins.
void GameController::PlaceKeys(const Stage& record) {
    GameUI* ui = GameUI::instance;
    keyCells.clear();
    if (!IsKeyStageNumber(stageNum)) {
        if (ui) {
            ui->keyStage = false;
            ui->coinStage = !record.coinIndex.empty();
        }
        return;
    }
    if (ui) {
        ui->keyStage = true;
        ui->coinStage = false;
    }
    const int columns = mapSize.x, rows = mapSize.y;
    // Only cells some runner slides over on a way home: a key anywhere else could never be
    // taken. The load check refuses a key stage with fewer than three such cells.
    const std::vector<bool> reachable = KeyCells(record);
    // Counts the cells that are both reachable and still unclaimed, to learn whether the draw
    // below can find enough of them. The reachable list runs row by row, so cell (x, y) is entry y
    // * columns + x.
    int candidates = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const size_t at = static_cast<size_t>(y * columns + x);
            candidates += at < reachable.size() && reachable[at] &&
                          TileAt({x, y})->tileInfo == TileInfo::DEFAULT;
        }
    // A list that skipped the load check may lack them; the draw must still end.
    const bool onlyReachable = candidates >= kKeysPerKeyStage;
    // With too few candidates every cell passes this test, and the tile type alone decides.
    auto takeable = [&](CellIndex c) {
        const size_t at = static_cast<size_t>(c.y * columns + c.x);
        return !onlyReachable || (at < reachable.size() && reachable[at]);
    };
    for (int key = 0; key < kKeysPerKeyStage; ++key) {
        CellIndex cell;
        while (true) {
            // One number picks the whole cell: on a board 5 columns wide, 13 gives column 3 of row
            // 2.
            int draw = Random::Range(0, columns * rows);
            cell = {draw % columns, draw / columns};
            bool chosen = std::find(keyCells.begin(), keyCells.end(), cell) != keyCells.end();
            // A cell that is already chosen, claimed by a fixture or out of reach is drawn again,
            // so the keys land on distinct cells.
            if (!chosen && TileAt(cell)->tileInfo == TileInfo::DEFAULT && takeable(cell)) break;
        }
        keyCells.push_back(cell);
        prefabs.key.Instantiate(TileAt(cell)->gameObject);
    }
}

// The interface starts only when the slide ends. The instance is looked up at that moment, not
// captured now, because it may have changed or gone while the tween ran.
void GameController::SlideIn() {
    if (!maps) return;
    auto slide = Tweens::MoveZ(maps, 0, kSlideInSeconds);
    slide->SetEase(animCurve);
    slide->OnComplete([] {
        if (GameUI::instance) GameUI::instance->InitUI();
    });
}

// Sets up the LineRenderer already present on the power's tile and returns it, or null when the
// tile has none. The line starts with two points, the first over the power and the second over the
// runner.
LineRenderer* GameController::SetNewLineRenderer(SceneObject* _tile, SceneObject* _power,
                                                 SceneObject* _player, int32_t colorNum) {
    auto* L = _tile->GetComponent<LineRenderer>();
    if (!L) return nullptr;
    L->widthMultiplier = 1;
    L->numCornerVertices = 10;
    // A colour without a line material keeps whatever material the renderer has.
    if (colorNum >= 0 && colorNum < static_cast<int>(prefabs.lineColors.size()))
        L->SetMaterial(0, prefabs.lineColors[static_cast<size_t>(colorNum)]);
    if (Material* m = L->GetMaterial(0)) m->EnableKeyword(MaterialKeyword::EMISSION);
    L->sortingLayer = SortingLayer::TrailLayer;
    // The layer count is read from the registered controller when there is one, and from this
    // object otherwise.
    L->sortingOrder = instance ? instance->TrailLendererLayerCount : TrailLendererLayerCount;
    Vec3 p = _power->Position();
    Vec3 r = _player->Position();
    L->SetPositionCount(2);
    // Until the runner first moves, the line's far end stands half a unit above its own height.
    L->SetPosition(0, {p.x, Player::LineHeightFor(colorNum), p.z});
    // The height rises by 0.1 per colour number, 1.8 for colour 3 and 1.9 for colour 4, so the far
    // ends of two colours never lie at the same height.
    L->SetPosition(1, {r.x, 1.5f + 0.1f * static_cast<float>(colorNum), r.z});
    return L;
}

// Returns the object of the cell at that index, or null when the index lies outside the board, so
// callers must test the result.
SceneObject* GameController::GetExitTrans(CellIndex index) const {
    if (index.y < 0 || index.y >= static_cast<int>(tileList.size())) return nullptr;
    const auto& row = tileList[static_cast<size_t>(index.y)];
    if (index.x < 0 || index.x >= static_cast<int>(row.size())) return nullptr;
    return row[static_cast<size_t>(index.x)]->gameObject;
}
