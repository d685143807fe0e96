// Import of figure data (a figure file or a stencil element) as a new group.
#include <cmath>
#include <exception>
#include <map>
#include <set>
#include <vector>

#include "attributes/records/TextureStruct.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawCombo.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/DrawingView.h"
#include "editor/model/LinkEnds.h"
#include "platform/Archive.h"

namespace {

// The object and everything inside it, the object first.
void CollectTree(CDrawObj* obj, std::vector<CDrawObj*>& out) {
    out.push_back(obj);
    if (auto* group = dynamic_cast<CDrawCombo*>(obj))
        for (CDrawObj* m : group->m_lstMembers)
            CollectTree(m, out);
}

}  // namespace

void CDrawDoc::RenewImportedGuids(CDrawCombo& imported, CCanvas* layer) {
    std::set<GUID> used;
    if (layer) {
        std::vector<CDrawObj*> present;
        CollectTree(layer, present);
        for (const CDrawObj* obj : present)
            used.insert(obj->m_guid);
    }
    std::vector<CDrawObj*> objects;
    CollectTree(&imported, objects);
    std::map<GUID, GUID> renewed;  // old GUID -> the new GUID of the first object that had it
    for (CDrawObj* obj : objects) {
        if (used.count(obj->m_guid)) {
            const GUID old = obj->m_guid;
            obj->m_guid = NewGuid();
            renewed.emplace(old, obj->m_guid);
        }
        used.insert(obj->m_guid);
    }
    if (renewed.empty())
        return;
    auto renew = [&](const GUID& guid, GUID& out) {
        auto it = renewed.find(guid);
        if (it == renewed.end())
            return false;
        out = it->second;
        return true;
    };
    for (CDrawObj* obj : objects) {
        auto* link = dynamic_cast<ILinkEnds*>(obj);
        if (!link)
            continue;
        GUID fresh;
        if (renew(link->GetStartFigure(), fresh))
            link->SetStartFigure(fresh);
        if (renew(link->GetEndFigure(), fresh))
            link->SetEndFigure(fresh);
    }
}

namespace {

// Figure coordinates beyond this are no drawing's: the centre and the move stay far from int's
// limits.
constexpr float kMaxCoordinate = 1 << 29;

bool InRange(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }
bool InRange(const Gdiplus::RectF& r) { return InRange(r.X) && InRange(r.Y) && InRange(r.Width) && InRange(r.Height); }

// Every object's own bounds and world bounds are finite and within reach.
bool AllInRange(CDrawCombo& group) {
    std::vector<CDrawObj*> objects;
    CollectTree(&group, objects);
    for (const CDrawObj* obj : objects)
        if (!InRange(obj->m_rcBound) || !InRange(obj->GetWorldBounds()))
            return false;
    return true;
}

}  // namespace

std::unique_ptr<CDrawCombo> CDrawDoc::ImportVuvuvaFile(const std::string& path, float x, float y,
                                                       const IDrawingView* view) {
    std::vector<uint8_t> bytes;
    try {
        CArchive file(path, CArchive::load);
        bytes.resize(file.GetRemaining());
        if (!bytes.empty()) file.Read(bytes.data(), bytes.size());
    } catch (const std::exception&) {
        return nullptr;
    }
    return ImportVuvuvaData(bytes, x, y, view);
}

std::unique_ptr<CDrawCombo> CDrawDoc::ImportVuvuvaData(const std::vector<uint8_t>& bytes, float x, float y,
                                                       const IDrawingView* view) {
    auto group = std::make_unique<CDrawCombo>();
    const unsigned refused = TextureStruct::RefusedPictureCount();
    try {
        CArchive ar(bytes.data(), bytes.size());
        if (ar.ReadString() != kFigureMagic)
            return nullptr;
        group->Serialize(ar);
    } catch (const std::exception&) {
        // Unreadable, or breaking off inside the record: nothing is imported.
        return nullptr;
    }
    group->RecalcPath();
    // Bounds that are not finite or lie beyond any page make the data as broken as a cut-off file.
    if (!AllInRange(*group) || !InRange(x) || !InRange(y))
        return nullptr;
    if (TextureStruct::RefusedPictureCount() != refused)
        GetDocServices().ShowMessage(kMsgPictureRefused);
    RenewImportedGuids(*group, m_pCurCanvas);

    // Centre the group on the drop point.
    group->RecalcPath();
    Gdiplus::RectF bounds = group->GetWorldBounds();
    NormalizeRectF(bounds);
    const int cx = int(bounds.X + bounds.Width * 0.5f);
    const int cy = int(bounds.Y + bounds.Height * 0.5f);
    Gdiplus::Point drop{int(x), int(y)};
    if (view)
        view->ClientToDoc(drop);
    const int dx = drop.X - cx, dy = drop.Y - cy;
    group->MoveBy(dx, dy);
    bounds.Offset(float(dx), float(dy));
    group->MoveTo(bounds);
    group->SaveBoundRect();
    group->RecalcPath();
    return group;
}
