// The editor's panels in Dear ImGui over the renderer's view of the grid: the designer's fields
// and a button per operation, the log, the cell inspector with undo and redo, writing the list,
// the solution overlay with its swipe counts and the problem markers, and the questions asked
// before storing a broken stage or quitting with unsaved changes.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "stage/Stage.h"

class EditorSession;
struct RenderView;

class EditorWindow {
  public:
    // colors: pair k's overlay colour is colors[k], as its models show it.
    EditorWindow(EditorSession& session, std::vector<Color> colors, int buildingModels);

    // Fonts with the Hangul the log's lines need; before the first frame.
    static void SetUpFonts();

    // The scene is drawn between the two panels: from this many pixels in, this wide.
    static int ViewLeft();
    static int ViewWidth(int windowWidth);

    // One frame of panels and overlay; view is the renderer's for the scene's part.
    void Draw(const RenderView& view);
    // The window's close button: quits at once, or asks first when something is unsaved.
    void RequestQuit();
    bool Quit() const { return quit; }
    // The cell the inspector shows (the script and the screenshot pick one too).
    void Select(CellIndex cell) { selected = cell; }

  private:
    void DrawControls();
    void DrawLog();
    void DrawInspector();
    void DrawFindings();
    void DrawOverlay(const RenderView& view);
    void DrawQuestions();
    void PickCell(const RenderView& view);
    // Runs an operation; one that stores the layout asks first when the layout has problems.
    void Operation(const std::string& op, int stage = 0, int other = 0);

    EditorSession& session;
    std::vector<Color> colors;
    int buildingModels;
    CellIndex selected{-1, -1};
    int loadNum = 1, changeNum = 1, swapNums[2] = {1, 2}, removeNum = 1;
    std::string pendingOp;
    int pendingStage = 0, pendingOther = 0;
    bool askStore = false, askQuit = false, quit = false;
    size_t shownLines = 0;
};
