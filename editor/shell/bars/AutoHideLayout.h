#pragma once
// AutoHideLayout: the docking panels of the main frame that the user unpinned, each collapsed to a tab
// on its side of the frame, with the place each was docked at, so that pinning it again docks it
// there. The windows follow it (AutoHide.h); the settings store keeps its text form beside the rest
// of the frame's layout.
//
// Text form, one line: "PanelGroup:right,0,0,0,280,400;-RestoreData:left,0,1,0,220,300". For each
// unpinned panel, in the order the tabs show: its pane name, the side (left, right, top, bottom), the
// layer, row and position of the dock it left, and the width and height its window had there; a
// leading '-' marks a panel whose tab is hidden. The empty text: no panel is unpinned.
#include <optional>
#include <string>
#include <vector>

class AutoHideLayout {
public:
    // The sides, numbered as the docking manager numbers its dock directions.
    enum Side : int { kTop = 1, kRight = 2, kBottom = 3, kLeft = 4 };

    struct Entry {
        std::string name;
        int side = kRight;
        int layer = 0, row = 0, position = 0;
        int width = 0, height = 0;
        bool shown = true;

        bool operator==(const Entry& other) const;
    };

    // Adds a panel after the others; false (nothing changes) for an empty name, a name that cannot be
    // written (a ':', ';' or ',' in it, or a leading '-'), a name already there, an unknown side or
    // a negative number.
    bool Add(const Entry& entry);
    const std::vector<Entry>& Entries() const { return m_entries; }

    std::string Save() const;
    // The layout a saved text gives; nothing when the text is malformed (then no panel is taken as
    // unpinned). A name given twice keeps its first entry.
    static std::optional<AutoHideLayout> Parse(const std::string& text);

    // The word of a side in the text, and the side of a word (0 for none).
    static const char* SideName(int side);
    static int SideOf(const std::string& word);

private:
    std::vector<Entry> m_entries;
};
