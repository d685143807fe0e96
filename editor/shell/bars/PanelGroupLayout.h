#pragma once
// PanelGroupLayout: which docking panels share the tabbed panel group of the main frame, in which tab
// order, which of them are shown, which one is the active tab, and which panels the user took out of
// the group (they dock or float on their own). The windows follow it (PanelGroup.h); the settings
// store keeps its text form.
//
// Text form, one line: "members=A,B,-C;out=D,E;active=A". Members in tab order, a leading '-' marks a
// hidden member; "out" lists the panels that left the group. Names are the panels' pane names.
#include <optional>
#include <string>
#include <vector>

class PanelGroupLayout {
public:
    struct Member {
        std::string name;
        bool shown = true;
    };

    // A panel joins the group as its last member (nothing happens when the name is known already).
    void Add(const std::string& name, bool shown);

    bool IsMember(const std::string& name) const { return Find(name) != nullptr; }
    bool IsOut(const std::string& name) const;
    bool IsShown(const std::string& name) const;
    // Shows or hides a member; false when it is no member.
    bool SetShown(const std::string& name, bool shown);

    // A member leaves the group (its tab was dragged out); false when it is no member. When it was the
    // active tab, the tab after it (else the one before) becomes active.
    bool TakeOut(const std::string& name);
    // A panel that left joins the group again, shown, before the tab now at 'tab' (past the last tab:
    // at the end), and becomes the active tab. False when it is a member already or was never in it.
    bool PutBack(const std::string& name, size_t tab);

    // The tabs were moved among themselves: the shown members take the order 'tabs' gives them (the
    // same names), hidden members keep their places. False (nothing changes) for another set of names.
    bool Reorder(const std::vector<std::string>& tabs);

    // The shown members in tab order (the notebook's pages).
    std::vector<std::string> Tabs() const;
    // The index of a member among Tabs(); -1 when it is hidden or no member.
    int TabIndex(const std::string& name) const;
    const std::vector<Member>& Members() const { return m_members; }
    const std::vector<std::string>& Out() const { return m_out; }

    // The active tab; empty when no member is shown. Setting a hidden member or a stranger is ignored.
    const std::string& Active() const { return m_active; }
    void SetActive(const std::string& name);

    std::string Save() const;
    // The layout a saved text gives to the panels 'known' (in their first-start order): members and
    // outsiders as saved, in the saved order; a known panel the text does not name (one added since)
    // joins the group at the end as it was. Names the text gives that are not known are dropped.
    // Nothing when the text is malformed.
    std::optional<PanelGroupLayout> Restored(const std::string& text) const;

private:
    const Member* Find(const std::string& name) const;
    Member* Find(const std::string& name);
    void KeepActiveShown();

    std::vector<Member> m_members;
    std::vector<std::string> m_out;
    std::string m_active;
};
