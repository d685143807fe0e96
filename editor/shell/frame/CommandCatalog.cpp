#include "editor/shell/frame/CommandCatalog.h"

#include <wx/defs.h>
#include <wx/menu.h>

namespace {

bool IsRecentFile(int id) { return id >= wxID_FILE1 && id <= wxID_FILE9; }

void Collect(const wxMenu* menu, const wxString& category, std::vector<CommandEntry>& out, size_t first) {
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        // A submenu that carries a command of its own stands for that command (its entries are the
        // command's choices, as the colours of a colour command).
        if (item->IsSubMenu() && item->GetId() < 0) {
            Collect(item->GetSubMenu(), category, out, first);
            continue;
        }
        const int id = item->GetId();
        if (id == wxID_ANY || id == wxID_SEPARATOR || IsRecentFile(id)) continue;
        bool seen = false;
        for (size_t i = first; i < out.size() && !seen; ++i) seen = out[i].id == id;
        if (seen) continue;
        out.push_back({id, CCommandCatalog::PlainLabel(item->GetItemLabel()), category, item->IsCheckable()});
    }
}

}  // namespace

wxString CCommandCatalog::PlainLabel(const wxString& menuText) {
    wxString text = menuText.BeforeFirst('\t');
    // A mnemonic written after the text in brackets, "(&O)", goes with its brackets.
    const int open = text.Find("(&");
    if (open != wxNOT_FOUND) {
        const size_t close = text.find(')', size_t(open));
        if (close != wxString::npos && close <= size_t(open) + 3) text.erase(size_t(open), close - size_t(open) + 1);
    }
    wxString plain;
    for (size_t i = 0; i < text.length(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.length() && text[i + 1] == '&') plain += '&', ++i;
            continue;
        }
        plain += text[i];
    }
    return plain.Trim();
}

std::vector<wxString> CCommandCatalog::Categories(const wxMenuBar* bar) {
    std::vector<wxString> titles;
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i) titles.push_back(PlainLabel(bar->GetMenuLabel(i)));
    return titles;
}

std::vector<CommandEntry> CCommandCatalog::FromMenuBar(const wxMenuBar* bar) {
    std::vector<CommandEntry> out;
    if (!bar) return out;
    const std::vector<wxString> titles = Categories(bar);
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) Collect(bar->GetMenu(i), titles[i], out, out.size());
    return out;
}

const CommandEntry* CCommandCatalog::Find(const std::vector<CommandEntry>& commands, int id) {
    for (const CommandEntry& e : commands)
        if (e.id == id) return &e;
    return nullptr;
}
