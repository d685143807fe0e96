/*
 * Runs a node command on a clone of the selected Bezier path. SelectedBezier picks the path, the
 * clone joins the layer as an undo step titled by BezierNodeCommandTitle, and a switch then maps
 * the command to one edit of the clone. Last, the clone becomes the selection.
 */
#include "editor/shapes/lines/BezierNodeCommands.h"

#include "editor/model/Canvas.h"
#include "editor/shapes/lines/DrawBezier.h"

const char* BezierNodeCommandTitle(BezierNodeCommand command) {
    switch (command) {
    case BezierNodeCommand::Delete: return "删除节点";
    case BezierNodeCommand::Smooth: return "平滑节点";
    case BezierNodeCommand::HalfSmooth: return "半平滑节点";
    case BezierNodeCommand::Corner: return "角节点";
    case BezierNodeCommand::Lock: return "锁定节点";
    case BezierNodeCommand::UnlockAll: return "清除锁定";
    }
    return "";
}

// Only the front entry is looked at. The kind number is tested before the cast, and both must
// agree; a null entry gives null.
CDrawBezier* SelectedBezier(const CCanvas& layer) {
    if (layer.m_lstSelection.empty()) return nullptr;
    CDrawObj* first = layer.m_lstSelection.front();
    return first && first->m_nObjectKind == CDrawBezier::kKind ? dynamic_cast<CDrawBezier*>(first) : nullptr;
}

bool RunBezierNodeCommand(CCanvas& layer, BezierNodeCommand command) {
    CDrawBezier* path = SelectedBezier(layer);
    if (!path) return false;
    auto* copy = static_cast<CDrawBezier*>(path->Clone(&layer, 1));
    // The step keeps the path as it was; the copy, now in its place, then changes.
    layer.AddObjects(CObjList{copy}, BezierNodeCommandTitle(command));
    // Stays 0 when the edit had no effect. The path rebuild is then skipped, but the clone is
    // still selected and the answer is still true, because the step is already recorded.
    int changed = 0;
    switch (command) {
    case BezierNodeCommand::Delete: changed = copy->DeleteCurrentNode(); break;
    case BezierNodeCommand::Smooth: changed = copy->SetCurrentNodeType(CDrawBezier::kSmooth); break;
    case BezierNodeCommand::HalfSmooth: changed = copy->SetCurrentNodeType(CDrawBezier::kSemiSmooth); break;
    case BezierNodeCommand::Corner: changed = copy->SetCurrentNodeType(CDrawBezier::kCorner); break;
    case BezierNodeCommand::Lock: changed = copy->LockCurrentNode(); break;
    case BezierNodeCommand::UnlockAll: changed = copy->UnlockAllNodes(); break;
    }
    if (changed) copy->RecalcPath();
    layer.ReplaceSelected(copy);
    return true;
}
