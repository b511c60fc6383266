// The editor's scripted mode: JSON lines of operations and cell edits, run in order on a session.
//   {"op": "CreateTile"}   {"op": "LoadStageData", "stage": 5}
//   {"op": "SwapStageData", "stage": 1, "with": 2}
//   {"set": {"mapSize": [3, 2], "colorCount": 2, "openBuildingCount": 1, "stageNum": 4}}
//   {"cell": [x, y], "tileInfo": "POWER", "num": 0, "direction": "UP", "exit": [x, y],
//    "coin": true}   (fields left out keep the cell's current value)
//   {"undo": true}   {"redo": true}   {"write": true} (the list to its file)   {"seed": 7}
#pragma once

#include <string>

class EditorSession;

// Runs every line; false with "line N: why" at the first line that cannot be run (the lines
// before it have run). Blank lines are skipped.
bool RunEditorScript(EditorSession& session, const std::string& text, std::string& error);
