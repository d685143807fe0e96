#pragma once
// The tool commands of the drawing view: which tool each command installs, the shape code the tool
// records, the object kind it creates, the layer edit mode the command sets, and whether the command
// repaints the view. MakeToolForCommand builds the tool of one entry.
#include <memory>
#include <span>

class CCanvas;
class CDrawTool;

enum class ToolKind {
    Select,     // CSelectTool
    Adjust,     // CDrawTool itself (node editing)
    Fill,       // CDrawFillTool
    Text,       // CDrawTextTool
    Brush,      // CDrawBrushTool
    Shear,      // CDrawShearTool
    Rect,       // CRectTool
    Lines,      // CLinesTool
    Arc,        // CDrawArcTool
    Poly,       // CPolyTool
    Bezier,     // CBezierTool
    LinkLine,   // CLinkLineTool
    RandLine,   // CRandLineTool
    Cross,      // CDrawCrossTool
    Dimension,  // CDrawDimenesionTool
};

struct ToolCommandEntry {
    int command;         // command id (ViewCmd)
    const char* text;    // the command's text
    ToolKind kind;
    int shapeCode;       // recorded in CDrawTool::c_drawShape by the tool's constructor
    int objectKind;      // ObjectKind the tool creates; 0 when it creates none
    int editMode;        // the current layer's m_nEditMode after the command
    bool repaint;        // the command repaints the whole view
};

// The 36 tool commands.
std::span<const ToolCommandEntry> ToolCommandTable();
// The entry of a command, or null when the command is no tool command.
const ToolCommandEntry* FindToolCommand(int command);
// The entry of the select tool.
const ToolCommandEntry& SelectToolEntry();

// A new tool for the entry, working on 'layer'; null while no tool of that kind is built.
std::unique_ptr<CDrawTool> MakeToolForCommand(const ToolCommandEntry& entry, CCanvas* layer);
