// The editing session: operations by name, cell edits, the list file and the live check.
#include "editor/EditorSession.h"

#include <algorithm>

#include "editor/StageEditor.h"
#include "platform/World.h"
#include "stage/StageFile.h"

// Keeps the list's text as it was opened, for ListChanged to compare with. The log sink is added
// before the first check so that what the check logs is caught too. It holds this session's
// address, so the destructor must remove it.
EditorSession::EditorSession(World& world, StageEditor& editor, std::string stagesPath,
                             int colorMaterialCount)
    : world(world), editor(editor), cells(editor), stagesPath(std::move(stagesPath)),
      colorMaterialCount(colorMaterialCount) {
    if (editor.stageData) savedText = FormatStageList(*editor.stageData);
    sink = Log::AddSink([this](LogLevel level, const std::string& text) {
        lines.push_back({level, text});
    });
    AfterChange();
}

EditorSession::~EditorSession() {
    Log::RemoveSink(sink);
}

const std::vector<std::string>& EditorSession::Operations() {
    static const std::vector<std::string> ops = {
        "CreateTile",    "ClearTile",      "CreateStage",   "ClearTower_Power", "SaveStageInfo",
        "LoadStageData", "ChageStageData", "SwapStageData", "RemoveStageData"};
    return ops;
}

int EditorSession::StageArguments(const std::string& operation) {
    if (operation == "SwapStageData") return 2;
    if (operation == "LoadStageData" || operation == "ChageStageData" ||
        operation == "RemoveStageData")
        return 1;
    return 0;
}

// The first group of operations lays the grid out afresh, and the last else covers those that
// leave it standing. An unknown name returns before the check is run, with nothing changed.
bool EditorSession::Run(const std::string& op, int stage, int other) {
    StageEditor& e = editor;
    bool rebuilds = true;
    if (op == "CreateTile")
        e.CreateTile();
    else if (op == "ClearTile")
        e.ClearTile();
    else if (op == "CreateStage")
        e.CreateStage();
    else if (op == "ClearTower_Power")
        e.ClearTower_Power();
    else if (op == "LoadStageData")
        e.LoadStageData(stage);
    else {
        rebuilds = false;
        if (op == "SaveStageInfo")
            e.SaveStageInfo();
        else if (op == "ChageStageData")
            e.ChageStageData(stage);
        else if (op == "SwapStageData")
            e.SwapStageData(stage, other);
        else if (op == "RemoveStageData")
            e.RemoveStageData(stage);
        else
            return false;
    }
    if (rebuilds) {
        // The recorded steps name cells by index, so replaying them on the new grid would put old
        // contents into unrelated cells.
        cells.Forget();
        gridChanged = false;
    }
    // The history is kept here, so an undo after storing the layout raises gridChanged again.
    if (op == "SaveStageInfo" || op == "ChageStageData") gridChanged = false;
    AfterChange();
    return true;
}

bool EditorSession::EditCell(CellIndex index, const CellState& state) {
    const bool ok = cells.Edit(index, state);
    gridChanged = gridChanged || ok;
    AfterChange();
    return ok;
}

// The flag is raised, not worked out by comparing: undoing back to the stored layout still counts
// as a change.
bool EditorSession::Undo() {
    const bool ok = cells.Undo();
    gridChanged = gridChanged || ok;
    AfterChange();
    return ok;
}

bool EditorSession::Redo() {
    const bool ok = cells.Redo();
    gridChanged = gridChanged || ok;
    AfterChange();
    return ok;
}

// savedText moves on after a successful save and not before, so after a failure ListChanged still
// reports the unsaved work. The grid is not touched, so no new check is needed.
bool EditorSession::WriteList() {
    if (!editor.stageData) return false;
    auto saved = SaveStageFile(stagesPath, *editor.stageData);
    if (!saved.Ok()) {
        Log::Error("Stage list not written: " + saved.Error());
        return false;
    }
    savedText = FormatStageList(*editor.stageData);
    Log::Info("Stage list written to " + stagesPath + " (" +
              std::to_string(editor.stageData->GetTotalStageCount()) + " stages)");
    return true;
}

// Compares whole texts, so a change that is later reversed reads as no change. Without a list
// there is nothing to save, and the answer is false.
bool EditorSession::ListChanged() const {
    return editor.stageData && FormatStageList(*editor.stageData) != savedText;
}

void EditorSession::AfterChange() {
    // Destroyed models are freed and new ones started at the end of a frame; a frame of no time
    // moves nothing, as befits a scene that is edited, not played.
    world.Frame(0);
    // Has to follow the frame, so that the check sees the scene after destroyed objects are gone.
    findings = CheckLayout(editor, colorMaterialCount);
}
