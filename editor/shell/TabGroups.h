#pragma once
// The tab groups of the drawings' notebook: new groups are split off with wxAuiNotebook::Split; these
// helpers list the groups and move the active drawing to the next or the previous one.
#include <vector>

class wxAuiNotebook;
class wxAuiTabCtrl;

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
