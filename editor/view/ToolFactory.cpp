// Builds the tool of a tool command: the select tool, the adjust tool (the base tool itself) and the
// rectangle-type tool for every box-defined shape that exists. Other tool kinds answer no tool, and
// the view then keeps the one it has.
#include "editor/view/ToolFactory.h"

#include "editor/view/BoxShapeKinds.h"
#include "editor/view/DrawTool.h"
#include "editor/view/RectTool.h"
#include "editor/view/SelectTool.h"

bool IsToolCommandOffered(const ToolCommandEntry& entry) {
    switch (entry.kind) {
        case ToolKind::Select:
        case ToolKind::Adjust:
            return true;
        case ToolKind::Rect:
            return IsBoxShapeCode(entry.shapeCode) && IsBoxShapeOffered(FindBoxShapeKind(entry.shapeCode));
        default:
            return false;
    }
}

std::unique_ptr<CDrawTool> MakeToolForCommand(const ToolCommandEntry& entry, CCanvas* layer) {
    if (!IsToolCommandOffered(entry))
        return nullptr;
    switch (entry.kind) {
        case ToolKind::Select:
            return std::make_unique<CSelectTool>(layer);
        case ToolKind::Adjust:
            return std::make_unique<CDrawTool>(entry.shapeCode, layer);
        case ToolKind::Rect:
            return std::make_unique<CRectTool>(entry.shapeCode, layer);
        default:
            return nullptr;
    }
}
