// Builds the tool of a tool command: the select tool, the adjust tool (the base tool itself) and the
// rectangle-type tool for every box-defined shape that exists. Other tool kinds answer no tool, and
// the view then keeps the one it has.
#include "editor/view/ToolFactory.h"

#include "editor/model/ObjectKindFactory.h"
#include "editor/view/ArcTool.h"
#include "editor/view/BezierTool.h"
#include "editor/view/BoxShapeKinds.h"
#include "editor/view/BrushTool.h"
#include "editor/view/CrossTool.h"
#include "editor/view/DimensionTool.h"
#include "editor/view/DrawTool.h"
#include "editor/view/FillTool.h"
#include "editor/view/LinesTool.h"
#include "editor/view/LinkLineTool.h"
#include "editor/view/PolyTool.h"
#include "editor/view/RectTool.h"
#include "editor/view/SelectTool.h"
#include "editor/view/ShearTool.h"
#include "editor/view/TextTool.h"

// Decides from the entry alone, without making a tool. A kind with no case here falls to the
// default and is not offered, so MakeToolForCommand returns null for it even if it has a case
// there.
bool IsToolCommandOffered(const ToolCommandEntry& entry) {
    switch (entry.kind) {
        case ToolKind::Select:
        case ToolKind::Adjust:
        case ToolKind::Bezier:
            return true;
        case ToolKind::Rect:
            // The code is tested first, and the short circuit keeps FindBoxShapeKind from being
            // asked about a code that is no box shape.
            return IsBoxShapeCode(entry.shapeCode) && IsBoxShapeOffered(FindBoxShapeKind(entry.shapeCode));
        case ToolKind::Poly:
            // The object kind comes from CPolyTool's own mapping of the shape code, not from the
            // entry's objectKind, so the answer follows what KindOfCode says for that code.
            return ObjectKindFactory::IsRegistered(CPolyTool::KindOfCode(entry.shapeCode));
        case ToolKind::Arc:
        case ToolKind::Cross:
        case ToolKind::Fill:
        case ToolKind::Shear:
        case ToolKind::Text:
        case ToolKind::Brush:
            return true;
        case ToolKind::Lines:
        case ToolKind::RandLine:
        case ToolKind::LinkLine:
        case ToolKind::Dimension:
            // These kinds depend on the registry: kToolLines, for example, is offered only while
            // object kind 13 is registered.
            return ObjectKindFactory::IsRegistered(entry.objectKind);
        default:
            return false;
    }
}

// Asks IsToolCommandOffered first, so a command that is not offered yields null even though its
// kind has a case below. A new kind needs a case in both switches: with one only in the first, the
// command would be offered and still get null here. The caller owns the returned tool.
std::unique_ptr<CDrawTool> MakeToolForCommand(const ToolCommandEntry& entry, CCanvas* layer) {
    if (!IsToolCommandOffered(entry))
        return nullptr;
    switch (entry.kind) {
        case ToolKind::Select:
            // The select tool is given only the layer; the other tools also receive the entry's
            // shape code.
            return std::make_unique<CSelectTool>(layer);
        case ToolKind::Adjust:
            return std::make_unique<CDrawTool>(entry.shapeCode, layer);
        case ToolKind::Rect:
            // One class serves all the Rect rows, and the shape code tells them apart: 9 for
            // kToolRect, 12 for kToolEllipse.
            return std::make_unique<CRectTool>(entry.shapeCode, layer);
        case ToolKind::Poly:
            return std::make_unique<CPolyTool>(entry.shapeCode, layer);
        case ToolKind::Arc:
            return std::make_unique<CArcTool>(entry.shapeCode, layer);
        case ToolKind::Cross:
            return std::make_unique<CCrossTool>(entry.shapeCode, layer);
        case ToolKind::Bezier:
            return std::make_unique<CBezierTool>(entry.shapeCode, layer);
        case ToolKind::Fill:
            return std::make_unique<CDrawFillTool>(entry.shapeCode, layer);
        case ToolKind::Shear:
            return std::make_unique<CDrawShearTool>(entry.shapeCode, layer);
        case ToolKind::Lines:
            return std::make_unique<CLinesTool>(entry.shapeCode, layer);
        case ToolKind::RandLine:
            return std::make_unique<CRandLineTool>(entry.shapeCode, layer);
        case ToolKind::LinkLine:
            return std::make_unique<CLinkLineTool>(entry.shapeCode, layer);
        case ToolKind::Text:
            return std::make_unique<CDrawTextTool>(entry.shapeCode, layer);
        case ToolKind::Brush:
            return std::make_unique<CDrawBrushTool>(entry.shapeCode, layer);
        case ToolKind::Dimension:
            return std::make_unique<CDrawDimenesionTool>(entry.shapeCode, layer);
        default:
            return nullptr;
    }
}
