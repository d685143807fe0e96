#pragma once
// The tab groups of the drawings' notebook: new groups are split off with wxAuiNotebook::Split; these
// helpers list the groups and move the active drawing to the next or the previous one.
#include <vector>

class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxAuiTabCtrl;
class wxPoint;

// The groups holding at least one drawing, in the order they were made.
std::vector<wxAuiTabCtrl*> TabGroupsOf(wxAuiNotebook* book);
// The group of the selected drawing within TabGroupsOf; -1 without a selection.
int ActiveTabGroup(wxAuiNotebook* book);

// Which entries the tab-group menu offers (0x2 new horizontal group, 0x1 new vertical group, 0x8 move
// to the next group, 0x4 move to the previous group) for the active drawing in group 'group' of
// 'groups' groups, its group holding 'pagesInGroup' drawings. A new group needs a second drawing in
// the group; a move needs a group on that side.
int TabGroupMenuAllowed(int groups, int group, int pagesInGroup);
int TabGroupMenuAllowed(wxAuiNotebook* book);

// Moves the selected drawing into the group 'step' places after its own (-1: the one before), as its
// last tab, and selects it there. A group left empty disappears. False when there is no such group.
bool MoveActiveTabToGroup(wxAuiNotebook* book, int step);

// A tab let go at 'screen' after a drag. Let go among the tabs of its own group, or outside the
// notebook, it is left to the notebook (false). Let go elsewhere in the notebook, its drawing is
// selected, the notebook does not move it, and the answer is true: the tab-group menu with the drop
// entries is offered there and its choice moves the drawing.
bool TakeTabDrop(wxAuiNotebook* book, wxAuiNotebookEvent& event, const wxPoint& screen);

// A tab dragged within its row, and a drag let go in its own row or outside the notebook: the
// notebook's own handling, after which its list of all drawings follows the row's new order and its
// selection names the drawing its row shows. (The notebook alone takes the tab's place in its row for
// its place among all the drawings: in any group but the first the selection then names another
// drawing, one that its row does not show, and closing that drawing left no drawing selected.)
// Events that no tab row of 'book' sent are skipped.
void MoveTabWithinRow(wxAuiNotebook* book, wxAuiNotebookEvent& event);
void EndTabDragInPlace(wxAuiNotebook* book, wxAuiNotebookEvent& event);

// The tabbed-document state, written to the settings store when the main frame closes, before its
// drawings close: under kTabGroupsKey, "Groups" (their number) and "Active" (the group of the selected
// drawing); for group i the key "Group<i>" with "Rect" (its place in the notebook), "Active" (its
// selected tab) and "Document<j>" the file of its drawing j in tab order ("" for one never saved).
// A start does not read it back.
constexpr const char* kTabGroupsKey = "Workspace\\TabGroups";
void SaveTabGroups(wxAuiNotebook* book);
