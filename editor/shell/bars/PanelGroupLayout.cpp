/*
 * Keeps panel names in two lists, the members in tab order and the panels taken out, and moves
 * them between the two without touching a window. A name is in at most one list: Add refuses a
 * known name, and TakeOut and PutBack erase it from one list as they add it to the other. The
 * active name is a shown member or empty, so the steps that could break this set it anew or end in
 * KeepActiveShown. Restored reads a text against the panels of the object it is called on and
 * returns a new layout, leaving that object as it was.
 */
#include "editor/shell/bars/PanelGroupLayout.h"
#include "editor/shell/bars/LayoutText.h"

#include <algorithm>

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

const PanelGroupLayout::Member* PanelGroupLayout::Find(const std::string& name) const {
    for (const Member& m : m_members)
        if (m.name == name) return &m;
    return nullptr;
}

PanelGroupLayout::Member* PanelGroupLayout::Find(const std::string& name) {
    return const_cast<Member*>(static_cast<const PanelGroupLayout*>(this)->Find(name));
}

void PanelGroupLayout::Add(const std::string& name, bool shown) {
    if (name.empty() || IsMember(name) || IsOut(name)) return;
    m_members.push_back({name, shown});
    // The first shown member becomes active here; later ones leave the active tab alone.
    KeepActiveShown();
}

bool PanelGroupLayout::IsOut(const std::string& name) const { return Contains(m_out, name); }

bool PanelGroupLayout::IsShown(const std::string& name) const {
    const Member* m = Find(name);
    return m && m->shown;
}

bool PanelGroupLayout::SetShown(const std::string& name, bool shown) {
    Member* m = Find(name);
    if (!m) return false;
    if (m->shown == shown) return true;
    if (!shown && name == m_active) {
        // The neighbour takes over: the next shown tab, else the one before.
        const std::vector<std::string> tabs = Tabs();
        // The name still counts as shown, so Tabs() has it. With tabs A, B, C, hiding B (at = 1)
        // activates C, hiding C (at = 2) activates B, and hiding a lone tab leaves none active.
        const auto at = std::find(tabs.begin(), tabs.end(), name) - tabs.begin();
        m_active = at + 1 < std::ptrdiff_t(tabs.size()) ? tabs[size_t(at) + 1] : at > 0 ? tabs[size_t(at) - 1] : "";
    }
    m->shown = shown;
    KeepActiveShown();
    return true;
}

bool PanelGroupLayout::TakeOut(const std::string& name) {
    // Hiding comes first: it rejects a stranger and hands the active tab to a neighbour while the
    // place is still known.
    if (!SetShown(name, false)) return false;
    m_members.erase(std::find_if(m_members.begin(), m_members.end(), [&](const Member& m) { return m.name == name; }));
    m_out.push_back(name);
    return true;
}

bool PanelGroupLayout::PutBack(const std::string& name, size_t tab) {
    if (!IsOut(name)) return false;
    m_out.erase(std::find(m_out.begin(), m_out.end(), name));
    // Before the member that shows tab 'tab'; past the last tab, after the last member.
    auto at = m_members.end();
    size_t shown = 0;
    for (auto it = m_members.begin(); it != m_members.end(); ++it) {
        if (!it->shown) continue;
        // Hidden members are not counted: with A, -B, C, tab 1 inserts before C and so after B.
        if (shown++ == tab) {
            at = it;
            break;
        }
    }
    m_members.insert(at, {name, true});
    m_active = name;
    return true;
}

bool PanelGroupLayout::Reorder(const std::vector<std::string>& tabs) {
    std::vector<std::string> sorted = tabs, current = Tabs();
    std::sort(sorted.begin(), sorted.end());
    std::sort(current.begin(), current.end());
    // Comparing sorted copies catches missing, foreign and repeated names, so 'next' below cannot
    // run past the end.
    if (sorted != current) return false;
    auto next = tabs.begin();
    for (Member& m : m_members)
        if (m.shown) m.name = *next++;
    return true;
}

std::vector<std::string> PanelGroupLayout::Tabs() const {
    std::vector<std::string> tabs;
    for (const Member& m : m_members)
        if (m.shown) tabs.push_back(m.name);
    return tabs;
}

int PanelGroupLayout::TabIndex(const std::string& name) const {
    const std::vector<std::string> tabs = Tabs();
    const auto it = std::find(tabs.begin(), tabs.end(), name);
    return it == tabs.end() ? -1 : int(it - tabs.begin());
}

void PanelGroupLayout::SetActive(const std::string& name) {
    if (IsShown(name)) m_active = name;
}

void PanelGroupLayout::KeepActiveShown() {
    if (IsShown(m_active)) return;
    const std::vector<std::string> tabs = Tabs();
    m_active = tabs.empty() ? "" : tabs.front();
}

// Names are written unescaped, so they must not contain ',' or ';' or begin with '-'.
std::string PanelGroupLayout::Save() const {
    std::string text = "members=";
    for (size_t i = 0; i < m_members.size(); ++i) {
        if (i) text += ',';
        if (!m_members[i].shown) text += '-';
        text += m_members[i].name;
    }
    text += ";out=";
    for (size_t i = 0; i < m_out.size(); ++i) text += (i ? "," : "") + m_out[i];
    return text + ";active=" + m_active;
}

std::optional<PanelGroupLayout> PanelGroupLayout::Restored(const std::string& text) const {
    std::vector<std::string> known;
    for (const Member& m : m_members) known.push_back(m.name);
    known.insert(known.end(), m_out.begin(), m_out.end());

    std::optional<std::string> members, out, active;
    for (const std::string& part : SplitLayoutText(text, ';')) {
        const size_t equals = part.find('=');
        if (equals == std::string::npos) return std::nullopt;
        const std::string key = part.substr(0, equals), value = part.substr(equals + 1);
        std::optional<std::string>* slot = key == "members" ? &members : key == "out" ? &out : key == "active" ? &active : nullptr;
        if (!slot || slot->has_value()) return std::nullopt;
        *slot = value;
    }
    // Only "members" is required; "out" and "active" may be absent.
    if (!members) return std::nullopt;

    PanelGroupLayout layout;
    std::vector<std::string> named;
    // Accepts each known name once. Members are read first, so a name in both lists stays a
    // member.
    auto take = [&](std::string name) -> std::optional<std::string> {
        if (name.empty() || !Contains(known, name) || Contains(named, name)) return std::nullopt;
        named.push_back(name);
        return name;
    };
    if (!members->empty())
        for (std::string name : SplitLayoutText(*members, ',')) {
            const bool shown = name.empty() || name[0] != '-';
            if (!shown) name.erase(0, 1);
            if (auto kept = take(name)) layout.m_members.push_back({*kept, shown});
        }
    if (out && !out->empty())
        for (const std::string& name : SplitLayoutText(*out, ','))
            if (auto kept = take(name)) layout.m_out.push_back(*kept);
    // Panels the text does not know keep their first-start places.
    for (const Member& m : m_members)
        if (!Contains(named, m.name)) layout.m_members.push_back(m);
    for (const std::string& name : m_out)
        if (!Contains(named, name)) layout.m_out.push_back(name);
    // The saved name may be hidden or dropped by now; the first tab then becomes active.
    layout.m_active = active ? *active : "";
    layout.KeepActiveShown();
    return layout;
}
