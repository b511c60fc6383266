// One editing session of the stage list: the authoring scene's editor and cell inspector, the
// list file it was opened from and last written to, the log as the designer sees it, and the
// live layout check. The window and the script both drive the editor through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "editor/CellInspector.h"
#include "editor/LayoutCheck.h"
#include "stage/StageData.h"

class StageEditor;
class World;

class EditorSession {
  public:
    // The list at stagesPath must have been loaded into the editor's stageData.
    EditorSession(World& world, StageEditor& editor, std::string stagesPath,
                  int colorMaterialCount);
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    StageEditor& Editor() { return editor; }
    CellInspector& Cells() { return cells; }
    const std::string& StagesPath() const { return stagesPath; }

    // The editor's operations by name ("CreateTile", "LoadStageData", ...), with their stage
    // numbers; false for an unknown name. Operations that rebuild the grid end the edit history.
    bool Run(const std::string& operation, int stage = 0, int other = 0);
    static const std::vector<std::string>& Operations();
    // Whether an operation takes one or two stage numbers.
    static int StageArguments(const std::string& operation);

    bool EditCell(CellIndex index, const CellState& state);
    bool Undo();
    bool Redo();

    // Writes the list to its file atomically; false (and an error line) when it cannot.
    bool WriteList();
    // The list differs from what its file held when opened or last written.
    bool ListChanged() const;
    // Cell edits made since the layout was last stored in the list (or laid out afresh).
    bool GridChanged() const { return gridChanged; }

    // The layout as it would be stored now; recomputed after every change.
    const LayoutFindings& Findings() const { return findings; }
    const std::vector<LogLine>& LogLines() const { return lines; }

  private:
    void AfterChange();
    World& world;
    StageEditor& editor;
    CellInspector cells;
    std::string stagesPath;
    int colorMaterialCount;
    std::string savedText;
    bool gridChanged = false;
    LayoutFindings findings;
    std::vector<LogLine> lines;
    int sink = 0;
};
