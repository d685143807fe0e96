#include "editor/shell/frame/CommandCatalog.h"

#include <algorithm>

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

namespace {

// The items of 'arranged' that do not show, each with the number of shown items before it; false when
// 'shown' is not what shows of 'arranged' (not a part of it in its order).
bool SplitUnshown(const std::vector<int>& arranged, const std::vector<int>& shown,
                  std::vector<std::pair<size_t, int>>& unshown) {
    size_t next = 0;
    for (int id : arranged) {
        if (next < shown.size() && shown[next] == id) ++next;
        else unshown.emplace_back(next, id);
    }
    return next == shown.size();
}

}  // namespace

std::vector<int> CCommandCatalog::Unshown(const std::vector<int>& arranged, const std::vector<int>& shown) {
    std::vector<std::pair<size_t, int>> unshown;
    std::vector<int> ids;
    if (!SplitUnshown(arranged, shown, unshown)) return ids;
    for (const auto& item : unshown) ids.push_back(item.second);
    return ids;
}

std::vector<int> CCommandCatalog::KeepUnshown(const std::vector<int>& arranged, const std::vector<int>& shownBefore,
                                              const std::vector<int>& shownAfter) {
    std::vector<std::pair<size_t, int>> unshown;
    if (!SplitUnshown(arranged, shownBefore, unshown) || unshown.empty()) return shownAfter;
    // before[i]: the unshown commands that go before shownAfter[i] (i == size: at the end).
    std::vector<std::vector<int>> before(shownAfter.size() + 1);
    for (const auto& [count, id] : unshown) {
        size_t at = std::min(count, shownAfter.size());
        if (count > 0) {
            // After the same occurrence of the item it followed, when that item is still there.
            const int anchor = shownBefore[count - 1];
            const auto occurrence = std::count(shownBefore.begin(), shownBefore.begin() + std::ptrdiff_t(count), anchor);
            std::ptrdiff_t seen = 0;
            for (size_t i = 0; i < shownAfter.size(); ++i)
                if (shownAfter[i] == anchor && ++seen == occurrence) {
                    at = i + 1;
                    break;
                }
        }
        before[at].push_back(id);
    }
    std::vector<int> result;
    for (size_t i = 0; i <= shownAfter.size(); ++i) {
        result.insert(result.end(), before[i].begin(), before[i].end());
        if (i < shownAfter.size()) result.push_back(shownAfter[i]);
    }
    return result;
}
