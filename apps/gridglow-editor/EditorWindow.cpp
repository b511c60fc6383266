// The editor's panels, overlay and questions.
#include "EditorWindow.h"

#include <algorithm>
#include <filesystem>
#include <imgui.h>

#include "editor/EditorSession.h"
#include "editor/StageEditor.h"
#include "pieces/Tile.h"
#include "platform/SceneObject.h"
#include "platform/gl/RenderView.h"
#include "platform/ui/Text.h"
#include "stage/StageCheck.h"

namespace {
const ImVec4 kErrorColour{1.0f, 0.35f, 0.3f, 1.0f};
const ImU32 kMarkerColour = IM_COL32(255, 60, 50, 255);
constexpr float kPanelWidth = 340;
constexpr float kMargin = 8;
// The overlay is drawn this high over the cells, above the models' feet.
constexpr float kOverlayHeight = 0.6f;

// The position in this list is cast to TileInfo and back by the inspector's combo box, so the
// order has to follow the enum.
const char* const kKinds[] = {"DEFAULT",           "POWER", "BUILDING", "OBSTACLE",
                              "DIRECTION_CHANGER", "EMPTY", "TELEPORT"};
// Indexed by the value of SwapDirection in the same way.
const char* const kDirections[] = {"NONE", "UP", "RIGHT", "DOWN", "LEFT"};

// The scene's pixels (origin bottom left) to ImGui's window coordinates (origin top left).
ImVec2 ToScreen(const RenderView& view, Vec3 world) {
    // The scene is copied into the window ViewLeft() pixels from the left, so that offset is added
    // before dividing by the framebuffer scale. With a height of 900 and a scale of 1, scene pixel
    // (100, 200) becomes (456, 700).
    const Vec3 px = view.ToPixels(world);
    const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
    return {(px.x + static_cast<float>(EditorWindow::ViewLeft())) / scale.x,
            (static_cast<float>(view.height) - px.y) / scale.y};
}

ImU32 Colour(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, 1.0f});
}

// Joins the names with single spaces; the first gets none in front, and an empty list gives an
// empty string.
std::string SwipeText(const std::vector<SwapDirection>& swipes) {
    std::string out;
    for (SwapDirection d : swipes)
        out += (out.empty() ? "" : " ") + std::string(ToString(d));
    return out;
}
} // namespace

// The session is held by reference and has to outlive the window, so main declares it first.
EditorWindow::EditorWindow(EditorSession& session, std::vector<Color> colors, int buildingModels)
    : session(session), colors(std::move(colors)), buildingModels(buildingModels) {}

// The panel's 340 plus a margin on either side of it: 356.
int EditorWindow::ViewLeft() {
    return static_cast<int>(kPanelWidth + 2 * kMargin);
}

// Takes the same strip off both sides: a 1280 wide window leaves 1280 - 712 = 568. From 712 down
// the result is held at 1, so that the offscreen target never gets a zero or negative width.
int EditorWindow::ViewWidth(int windowWidth) {
    return std::max(1, windowWidth - 2 * ViewLeft());
}

void EditorWindow::SetUpFonts() {
    ImGuiIO& io = ImGui::GetIO();
    const char* latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const char* hangul = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
    if (!std::filesystem::exists(latin)) return; // ImGui's own font then
    io.Fonts->AddFontFromFileTTF(latin, 15.0f);
    if (std::filesystem::exists(hangul)) {
        ImFontConfig merge;
        // Merge mode adds the Hangul glyphs to the font added just before instead of making a
        // second one, so the Latin font has to come first. That is also why a missing Latin font
        // skips this one.
        merge.MergeMode = true;
        io.Fonts->AddFontFromFileTTF(hangul, 15.0f, &merge, io.Fonts->GetGlyphRangesKorean());
    }
}

void EditorWindow::Draw(const RenderView& view) {
    const ImGuiIO& io = ImGui::GetIO();
    // While a text box has the keyboard, Ctrl+Z belongs to that box and must not undo a cell edit
    // as well. With Shift held the same key redoes, as Ctrl+Y does.
    if (io.KeyCtrl && !io.WantTextInput && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Z)))
        io.KeyShift ? session.Redo() : session.Undo();
    if (io.KeyCtrl && !io.WantTextInput && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Y)))
        session.Redo();
    // Picking comes before the panels so that the inspector shows the newly clicked cell in this
    // same frame.
    PickCell(view);

    ImGui::SetNextWindowPos({kMargin, kMargin}, ImGuiCond_Always);
    ImGui::SetNextWindowSize({kPanelWidth, io.DisplaySize.y - 2 * kMargin}, ImGuiCond_Always);
    ImGui::Begin("Stage editor", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
    DrawControls();
    DrawLog();
    ImGui::End();

    ImGui::SetNextWindowPos({io.DisplaySize.x - kPanelWidth - kMargin, kMargin}, ImGuiCond_Always);
    ImGui::SetNextWindowSize({kPanelWidth, io.DisplaySize.y - 2 * kMargin}, ImGuiCond_Always);
    ImGui::Begin("Cell and checks", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
    DrawInspector();
    DrawFindings();
    ImGui::End();

    DrawOverlay(view);
    // Drawn after the panels so that a question raised by a button above opens in this frame. It
    // is also outside their Begin/End pairs, because ImGui ties a popup's id to the window and id
    // stack it is opened from.
    DrawQuestions();
}

// The button labels double as operation names and go to the session unchanged, so the two names
// compared here must keep exactly the spelling DrawControls uses. An operation that stores
// nothing, a clean layout or an empty grid runs at once.
void EditorWindow::Operation(const std::string& op, int stage, int other) {
    const bool stores = op == "SaveStageInfo" || op == "ChageStageData";
    if (stores && !session.Findings().Clean() && session.Editor().gameObject->ChildCount() > 0) {
        // The answer comes in a later frame, when the button's arguments are long gone, so they
        // are kept here for DrawQuestions to run.
        pendingOp = op;
        pendingStage = stage;
        pendingOther = other;
        askStore = true;
        return;
    }
    session.Run(op, stage, other);
}

void EditorWindow::DrawControls() {
    StageEditor& e = session.Editor();
    // Read once for the whole panel: CreateTile or ClearTile may change the child count halfway
    // through this frame, and the controls below still go by the value from its start.
    const bool hasGrid = e.gameObject->ChildCount() > 0;
    ImGui::TextUnformatted(session.StagesPath().c_str());
    ImGui::Text("%d stages; the next save is stage %d", e.stageData->GetTotalStageCount(),
                e.stageNum);
    if (e.stageText && !e.stageText->text.empty())
        ImGui::Text("Loaded: %s", e.stageText->text.c_str());
    ImGui::Separator();

    // Room for the longest field name beside its box.
    ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x - 135);
    // The map size names the grid's cells: it is fixed while a grid exists.
    ImGui::BeginDisabled(hasGrid);
    int size[2] = {e.mapSize.x, e.mapSize.y};
    // A typed value is forced into range at once: 0 columns becomes 1, and anything above the
    // limit becomes the limit.
    if (ImGui::InputInt2("mapSize", size))
        e.mapSize = {std::clamp(size[0], 1, kMaxMapColumns), std::clamp(size[1], 1, kMaxMapRows)};
    ImGui::EndDisabled();
    // Pair k is drawn in colors[k], so there can be no more pairs than colours.
    if (ImGui::InputInt("colorCount", &e.colorCount))
        e.colorCount = std::clamp(e.colorCount, 0, static_cast<int>(colors.size()));
    // With 3 models the range is 0 to 2. The inner max keeps the upper bound at 0 when there are
    // no models, since clamp needs a range that is not reversed.
    if (ImGui::InputInt("openBuildingCount", &e.openBuildingCount))
        e.openBuildingCount = std::clamp(e.openBuildingCount, 0, std::max(0, buildingModels - 1));
    ImGui::PopItemWidth();

    // Two buttons share a row, with 8 left for the gap between them.
    const float half = (ImGui::GetContentRegionAvail().x - 8) / 2;
    auto button = [&](const char* op, float width) {
        if (ImGui::Button(op, {width, 0})) Operation(op);
    };
    button("CreateTile", half);
    ImGui::SameLine();
    button("ClearTile", half);
    button("CreateStage", half);
    ImGui::SameLine();
    button("ClearTower_Power", half);
    button("SaveStageInfo", -1);

    // A number box, or a pair of them for count 2, with its button beside it. value must point to
    // at least count ints, because InputInt2 writes both. With count 1 the operation gets 0 as its
    // second number.
    auto numbered = [&](const char* op, int* value, int count) {
        // The boxes all share the hidden label "##n"; the pushed name keeps their ids apart, or
        // typing in one would be mixed up with the others.
        ImGui::PushID(op);
        ImGui::SetNextItemWidth(count == 2 ? 130 : 100);
        if (count == 2)
            ImGui::InputInt2("##n", value);
        else
            ImGui::InputInt("##n", value);
        ImGui::SameLine();
        if (ImGui::Button(op, {-1, 0})) Operation(op, value[0], count == 2 ? value[1] : 0);
        ImGui::PopID();
    };
    // Loading lays a grid of its own out: on a bare grid the designer clears it first.
    ImGui::BeginDisabled(hasGrid && !e.hasStage);
    numbered("LoadStageData", &loadNum, 1);
    ImGui::EndDisabled();
    // The hover test refers to the last item drawn, which is the LoadStageData button, so it has
    // to follow directly. A disabled item reports no hover without the flag.
    if (hasGrid && !e.hasStage && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("Clear the grid first (ClearTile): loading adds a grid of its own.");
    numbered("ChageStageData", &changeNum, 1);
    numbered("SwapStageData", swapNums, 2);
    numbered("RemoveStageData", &removeNum, 1);
    ImGui::Separator();

    ImGui::BeginDisabled(!session.Cells().CanUndo());
    if (ImGui::Button("Undo", {half, 0})) session.Undo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!session.Cells().CanRedo());
    if (ImGui::Button("Redo", {half, 0})) session.Redo();
    ImGui::EndDisabled();
    const std::string write =
        std::string("Write the stage list") + (session.ListChanged() ? " (unsaved changes)" : "");
    if (ImGui::Button(write.c_str(), {-1, 0})) session.WriteList();
    ImGui::Separator();
}

void EditorWindow::DrawLog() {
    ImGui::TextUnformatted("Log");
    // A size of 0, 0 takes all the room left in the panel, so the log has to be the last thing
    // drawn there.
    ImGui::BeginChild("log", {0, 0}, true);
    const auto& lines = session.LogLines();
    for (const LogLine& l : lines) {
        const bool error = l.level == LogLevel::Error;
        if (error) ImGui::PushStyleColor(ImGuiCol_Text, kErrorColour);
        // The text goes through "%s" so that a percent sign in a log line is not read as a format.
        ImGui::TextWrapped("%s", l.text.c_str());
        if (error) ImGui::PopStyleColor();
    }
    // Jumps to the end just when the number of lines has changed; scrolling in every frame would
    // keep the designer from reading back.
    if (lines.size() != shownLines) ImGui::SetScrollHereY(1.0f);
    shownLines = lines.size();
    ImGui::EndChild();
}

void EditorWindow::DrawInspector() {
    StageEditor& e = session.Editor();
    const Tile* cell = e.CellAt(selected);
    if (!cell) {
        ImGui::TextWrapped("Click a cell of the grid to edit it.");
        ImGui::Separator();
        return;
    }
    ImGui::Text("%s  (%d, %d)", cell->gameObject->name.c_str(), selected.x, selected.y);
    ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x - 135);
    // The widgets work on a copy that is read afresh each frame, so an undo shows up at once. The
    // tile itself is left alone here; a change goes through session.EditCell as one whole state.
    CellState s = CellInspector::Read(*cell);
    bool changed = false;
    int kind = static_cast<int>(s.tileInfo);
    if (ImGui::Combo("tileInfo", &kind, kKinds, IM_ARRAYSIZE(kKinds))) {
        s.tileInfo = static_cast<TileInfo>(kind);
        // A new power or building takes the first pair number; other kinds carry none.
        const bool pair = s.tileInfo == TileInfo::POWER || s.tileInfo == TileInfo::BUILDING;
        // A plain cell with num -1 that becomes a power gets 0, while a power with num 3 turned
        // into a building keeps 3.
        s.num = pair ? std::max(s.num, 0) : -1;
        changed = true;
    }
    // The |= form matters: with || the box would not be drawn in a frame where the kind has just
    // changed.
    if (s.tileInfo == TileInfo::POWER || s.tileInfo == TileInfo::BUILDING)
        changed |= ImGui::InputInt("num", &s.num);
    if (s.tileInfo == TileInfo::DIRECTION_CHANGER) {
        int d = static_cast<int>(s.directionChanger);
        if (ImGui::Combo("directionChanger", &d, kDirections, IM_ARRAYSIZE(kDirections))) {
            s.directionChanger = static_cast<SwapDirection>(d);
            changed = true;
        }
    }
    if (s.tileInfo == TileInfo::TELEPORT) {
        int exit[2] = {s.teleportExitIndex.x, s.teleportExitIndex.y};
        if (ImGui::InputInt2("teleportExitIndex", exit)) {
            s.teleportExitIndex = {exit[0], exit[1]};
            changed = true;
        }
    }
    changed |= ImGui::Checkbox("hasCoin", &s.hasCoin);
    ImGui::PopItemWidth();
    // Several changes in one frame still make a single edit.
    if (changed) session.EditCell(selected, s);
    ImGui::Separator();
}

void EditorWindow::DrawFindings() {
    if (session.Editor().gameObject->ChildCount() == 0) return;
    const LayoutFindings& f = session.Findings();
    ImGui::TextUnformatted("Shortest solutions");
    for (const PairPath& p : f.paths) {
        // A pair number past the end of the palette is shown in white instead of reading beyond
        // the vector.
        const Color c =
            p.pair < static_cast<int>(colors.size()) ? colors[size_t(p.pair)] : Color::White();
        if (p.solvable)
            ImGui::TextColored({c.r, c.g, c.b, 1}, "pair %d: %zu swipes: %s", p.pair,
                               p.swipes.size(), SwipeText(p.swipes).c_str());
        else
            ImGui::TextColored(kErrorColour, "pair %d: no solution", p.pair);
    }
    if (!f.problems.empty()) {
        ImGui::Separator();
        ImGui::TextUnformatted("Problems");
        ImGui::PushStyleColor(ImGuiCol_Text, kErrorColour);
        for (const std::string& line : f.problems)
            ImGui::TextWrapped("%s", line.c_str());
        ImGui::PopStyleColor();
    }
}

void EditorWindow::DrawOverlay(const RenderView& view) {
    StageEditor& e = session.Editor();
    if (e.gameObject->ChildCount() == 0) return;
    // The background list lies beneath the ImGui windows, so a line that runs past the scene's
    // edge goes under the panels.
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    // Gives the screen point of a cell, lifted by kOverlayHeight. An index without a tile falls
    // back to the world's origin, so the tile pointer is not followed when null.
    auto at = [&](CellIndex c) {
        const Tile* t = e.CellAt(c);
        Vec3 p = t ? t->gameObject->Position() : Vec3(0);
        return ToScreen(view, p + Vec3(0, kOverlayHeight, 0));
    };
    for (const PairPath& p : session.Findings().paths) {
        // Besides having nothing to show, an empty path would break points.front() below.
        if (!p.solvable || p.cells.empty()) continue;
        const ImU32 colour = Colour(
            p.pair < static_cast<int>(colors.size()) ? colors[size_t(p.pair)] : Color::White());
        std::vector<ImVec2> points;
        for (CellIndex c : p.cells)
            points.push_back(at(c));
        // A dark edge keeps the line readable over cells of its own colour.
        draw->AddPolyline(points.data(), static_cast<int>(points.size()), IM_COL32(0, 0, 0, 200), 0,
                          9.0f);
        // 5 wide over the 9 wide dark line leaves an edge of 2 on each side.
        draw->AddPolyline(points.data(), static_cast<int>(points.size()), colour, 0, 5.0f);
        for (const ImVec2& q : points)
            draw->AddCircleFilled(q, 5.0f, colour);
        const std::string label = std::to_string(p.swipes.size());
        const ImVec2 start = points.front();
        // The dark disc at the start of the path carries the swipe count, centred by half the
        // text's size.
        draw->AddCircleFilled(start, 12.0f, IM_COL32(0, 0, 0, 220));
        const ImVec2 size = ImGui::CalcTextSize(label.c_str());
        draw->AddText({start.x - size.x / 2, start.y - size.y / 2}, colour, label.c_str());
    }
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    for (const CellMarker& m : session.Findings().markers) {
        const ImVec2 q = at(m.cell);
        draw->AddCircle(q, 16.0f, kMarkerColour, 0, 4.0f);
        draw->AddText({q.x - 3, q.y - 8}, kMarkerColour, "!");
        // Squared distances save the root: an offset of (10, 12) gives 244, which is under 256 and
        // so inside the ring of radius 16. A mouse that ImGui claims, such as one over a panel,
        // shows no marker text.
        const float dx = mouse.x - q.x, dy = mouse.y - q.y;
        if (dx * dx + dy * dy < 16.0f * 16.0f && !ImGui::GetIO().WantCaptureMouse)
            ImGui::SetTooltip("%s", m.text.c_str());
    }
    if (const Tile* t = e.CellAt(selected)) {
        const ImVec2 q = ToScreen(view, t->gameObject->Position());
        draw->AddCircle(q, 22.0f, IM_COL32(255, 255, 255, 230), 0, 2.0f);
    }
}

void EditorWindow::PickCell(const RenderView& view) {
    const ImGuiIO& io = ImGui::GetIO();
    // A click on a panel or an open question belongs to ImGui and must not move the selection in
    // the grid behind it.
    if (io.WantCaptureMouse || !ImGui::IsMouseClicked(0)) return;
    StageEditor& e = session.Editor();
    // The cell whose centre lies nearest the click, within half a cell's width on screen.
    const float reach = 0.5f * (ToScreen(view, {e.tileSize, 0, 0}).x - ToScreen(view, {0, 0, 0}).x);
    // Starting from the squared reach makes one test serve both as limit and as search for the
    // nearest. If a tile is 60 wide on screen, best starts at 900: a click (20, 20) off a centre
    // gives 800 and picks it, one (25, 20) off gives 1025 and does not. When no cell is near
    // enough the old selection stays.
    float best = reach * reach;
    for (const Tile* t : e.Cells()) {
        const ImVec2 q = ToScreen(view, t->gameObject->Position());
        const float d = (q.x - io.MousePos.x) * (q.x - io.MousePos.x) +
                        (q.y - io.MousePos.y) * (q.y - io.MousePos.y);
        if (d < best) best = d, selected = t->index;
    }
}

void EditorWindow::RequestQuit() {
    // Just sets a flag: the question is opened by the next Draw, and main's loop ends once Quit()
    // is true.
    if (session.ListChanged() || session.GridChanged())
        askQuit = true;
    else
        quit = true;
}

void EditorWindow::DrawQuestions() {
    if (askStore) ImGui::OpenPopup("Store a stage with problems?");
    if (askQuit) ImGui::OpenPopup("Unsaved changes");
    // Each request opens its popup once. Left set, the flags would reopen it every frame and
    // Cancel could not close it.
    askStore = askQuit = false;
    const ImVec2 centre{ImGui::GetIO().DisplaySize.x / 2, ImGui::GetIO().DisplaySize.y / 2};

    // The pivot of one half puts the popup's middle, not its corner, on the centre. It is placed
    // when it appears and can be moved after that.
    ImGui::SetNextWindowPos(centre, ImGuiCond_Appearing, {0.5f, 0.5f});
    if (ImGui::BeginPopupModal("Store a stage with problems?", nullptr,
                               ImGuiWindowFlags_AlwaysAutoResize)) {
        for (const std::string& line : session.Findings().problems)
            ImGui::TextColored(kErrorColour, "%s", line.c_str());
        if (ImGui::Button("Store it anyway")) {
            // Calls the session directly, since Operation would find the same problems and ask
            // again.
            session.Run(pendingOp, pendingStage, pendingOther);
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }

    ImGui::SetNextWindowPos(centre, ImGuiCond_Appearing, {0.5f, 0.5f});
    if (ImGui::BeginPopupModal("Unsaved changes", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        if (session.ListChanged())
            ImGui::TextUnformatted("The stage list has changes that are not written to its file.");
        if (session.GridChanged())
            ImGui::TextUnformatted("The grid has cell edits that are not stored in the list.");
        // Quits if the list was written. When WriteList returns false the popup stays open, so the
        // designer can try again or choose another answer.
        if (ImGui::Button("Write the list and quit")) quit = session.WriteList();
        ImGui::SameLine();
        if (ImGui::Button("Quit without writing")) quit = true;
        ImGui::SameLine();
        if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
}
