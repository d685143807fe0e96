#pragma once
// The node commands of a selected Bezier path: each acts on the current node (the one last grabbed
// in the Bezier tool) of a copy of the layer's first selected entry, and the copy takes the entry's
// place as one undo step of the layer, recorded before the change and also when the change turns
// out to do nothing. A selection whose first entry is no Bezier path (a selection group among them)
// is left alone and records nothing.
#include <string>

class CCanvas;
class CDrawBezier;

enum class BezierNodeCommand {
    Delete,      // "删除节点": the current node is removed (when the path allows it)
    Smooth,      // "平滑节点"
    HalfSmooth,  // "半平滑节点"
    Corner,      // "角节点"
    Lock,        // "锁定节点"
    UnlockAll,   // "清除锁定"
};

// The undo title of a command.
const char* BezierNodeCommandTitle(BezierNodeCommand command);
// The Bezier path the commands act on: the layer's first selected entry when it is one, else null.
CDrawBezier* SelectedBezier(const CCanvas& layer);
// Runs the command on the layer's selection; true when a step was recorded.
bool RunBezierNodeCommand(CCanvas& layer, BezierNodeCommand command);
