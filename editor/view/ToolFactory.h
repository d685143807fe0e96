#pragma once
// Which tool commands the editor offers now: a command is offered when the factory can make its tool
// (see MakeToolForCommand in ToolCommands.h). The rectangle-type commands are offered as their shapes
// exist (BoxShapeKinds.h); the tools of the other kinds are not built yet.
#include "editor/view/ToolCommands.h"

bool IsToolCommandOffered(const ToolCommandEntry& entry);
