// Builds the tool of a tool command. No tool kind is built yet: every command answers no tool, and
// the view then keeps none.
#include "editor/view/DrawTool.h"
#include "editor/view/ToolCommands.h"

std::unique_ptr<CDrawTool> MakeToolForCommand(const ToolCommandEntry&, CCanvas*) { return nullptr; }
