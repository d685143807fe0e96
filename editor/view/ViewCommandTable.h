#pragma once
// The drawing view's command table as data: every entry of the view's message routing, its kind and
// its ids, and whether its handler is built here or belongs to work still to come. The view's event
// table routes the built entries; an update handler of the view disables the commands still to come,
// so they stay in the menus, greyed, until their handlers join.
#include <span>

namespace ViewCommandTable {

enum class Kind {
    Command,     // a menu, toolbar or accelerator command
    UpdateUi,    // the update handler of a command (only enables, disables or checks)
    ComboSelect, // a toolbar combo's choice, routed like its command
    Registered,  // a message registered by name (attribute sheets, the symbol dialog)
    Window,      // a window event
};

enum class State {
    Built,     // handled by the view
    Later,     // its handler is built later: the command is disabled until then
    NoEffect,  // accepted and does nothing
};

struct Entry {
    Kind kind;
    int first;          // command id (ViewCmd, or the first of a range); 0 for messages
    int last;           // the last id of a range; equal to first otherwise
    State state;
    const char* name;   // the message's or command's name
};

std::span<const Entry> Entries();
// Whether a command id (not an update handler) is built, still to come, or has no effect; null when
// the view has no such command.
const Entry* FindCommand(int id);
// Whether the view has an update handler for the command.
bool HasUpdateHandler(int id);
// Whether the id is a command the drawing view takes: one of the table's commands, or one of the
// shell's items that reach the view (the zoom choices of the view menu, the layer hot key).
bool IsViewCommand(int id);

}  // namespace ViewCommandTable
