// Import of figure data (a figure file or a stencil element) as a new group.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "attributes/records/TextureStruct.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawCombo.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/DrawingView.h"
#include "editor/model/FigureDataReader.h"
#include "editor/model/GeometryLimits.h"
#include "editor/model/LinkEnds.h"
#include "platform/Archive.h"
#include "platform/GuidHash.h"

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
    std::vector<CDrawObj*> objects;
    CollectTree(&imported, objects);
    // Which objects carry a GUID that an object before them carries too: the objects by GUID, those
    // of one GUID in their order. (Sorted once, not hashed one by one: an import of many figures
    // meets a layer of as many here, and both are looked up without a walk of either.)
    const auto before = [](const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) < 0; };
    std::vector<uint32_t> order(objects.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return before(objects[a]->m_guid, objects[b]->m_guid); });
    std::vector<bool> repeated(objects.size(), false);
    for (size_t k = 1; k < order.size(); ++k)
        if (objects[order[k]]->m_guid == objects[order[k - 1]]->m_guid)
            repeated[order[k]] = true;
    // The layer's objects (itself and every figure, nested ones too), through its lookup.
    const auto inLayer = [layer](const GUID& guid) {
        return layer && (guid == layer->m_guid || layer->FindByGuid(guid));
    };
    std::unordered_map<GUID, GUID, GuidHash> renewed;  // old GUID -> the new GUID of the first object that had it
    for (size_t i = 0; i < objects.size(); ++i) {
        CDrawObj* obj = objects[i];
        if (repeated[i] || inLayer(obj->m_guid)) {
            const GUID old = obj->m_guid;
            obj->m_guid = NewGuid();
            renewed.emplace(old, obj->m_guid);
        }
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

// What moving a figure by whole units can miss by, as a share of its coordinates: 32 steps of a
// single float's 24 bits.
constexpr float kMoveSlack = 1.0f / (1 << 18);

// How far the centre of the group's placement bounds is from 'drop', along the farther axis, and what
// counts as on it: within a unit, or within what a move can miss by at the figure's coordinates.
struct Offset {
    int dx, dy;
    float off, slack;
};
// None when the placement bounds lie beyond GeometryLimits: such a group has no centre to move by.
std::optional<Offset> OffsetFrom(const CDrawCombo& group, const Gdiplus::Point& drop) {
    Gdiplus::RectF bounds = CDrawCombo::PlacementBounds(group);
    NormalizeRectF(bounds);
    if (!GeometryLimits::InRange(bounds))
        return std::nullopt;
    // Both corners within the limit: the centre is, and so it and the move stay within int.
    const float centreX = bounds.X + bounds.Width * 0.5f, centreY = bounds.Y + bounds.Height * 0.5f;
    const float reach = std::max({std::fabs(bounds.X), std::fabs(bounds.Y), std::fabs(bounds.GetRight()),
                                  std::fabs(bounds.GetBottom())});
    return Offset{drop.X - int(centreX), drop.Y - int(centreY),
                  std::max(std::fabs(centreX - float(drop.X)), std::fabs(centreY - float(drop.Y))),
                  std::max(1.0f, reach * kMoveSlack)};
}

void MoveGroupBy(CDrawCombo& group, int dx, int dy) {
    Gdiplus::RectF bounds = group.GetWorldBounds();
    NormalizeRectF(bounds);
    group.MoveBy(dx, dy);
    bounds.Offset(float(dx), float(dy));
    group.MoveTo(bounds);
    group.RecalcPath();
}

// Gives the objects of 'to' the GUIDs (and connectors the figures they name) of the objects of
// 'from', a group read from the same figure data: the same tree, object by object.
void TakeGuids(CDrawCombo& to, CDrawCombo& from) {
    std::vector<CDrawObj*> a, b;
    CollectTree(&to, a);
    CollectTree(&from, b);
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        a[i]->m_guid = b[i]->m_guid;
        auto* link = dynamic_cast<ILinkEnds*>(a[i]);
        auto* was = dynamic_cast<ILinkEnds*>(b[i]);
        if (link && was) {
            link->SetStartFigure(was->GetStartFigure());
            link->SetEndFigure(was->GetEndFigure());
        }
    }
}

}  // namespace

std::vector<uint8_t> CDrawDoc::StoreFigureData(CDrawCombo& figures) {
    CArchive ar;
    ar.WriteString(kFigureMagic);
    figures.Serialize(ar);
    return ar.GetBuffer();
}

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

namespace {

// A transform of the whole group goes into its members, so that placing it is a plain move (which
// rebuilds the group; read, it was built already).
void Unfold(CDrawCombo& group) {
    if (!group.m_matTransform.IsIdentity())
        group.ApplyTransformToMembers(1);
}

}  // namespace

std::unique_ptr<CDrawCombo> CDrawDoc::ImportVuvuvaData(const std::vector<uint8_t>& bytes, float x, float y,
                                                       const IDrawingView* view) {
    CFigureDataReader reader(bytes);
    return ImportRead(reader, x, y, view);
}

std::unique_ptr<CDrawCombo> CDrawDoc::ImportRead(CFigureDataReader& reader, float x, float y,
                                                 const IDrawingView* view, bool checkReadBack) {
    reader.Read(SIZE_MAX);
    if (reader.GetOutcome() == CFigureDataReader::Outcome::BeyondReach)
        GetDocServices().ShowMessage(kMsgDropBeyondReach);
    std::unique_ptr<CDrawCombo> group = reader.TakeGroup();
    if (!group)
        return nullptr;
    // A drop point beyond any page takes nothing in (figures beyond it the record's loading refused).
    if (!GeometryLimits::InRange(x) || !GeometryLimits::InRange(y))
        return nullptr;
    if (reader.RefusedPictures())
        GetDocServices().ShowMessage(kMsgPictureRefused);
    RenewImportedGuids(*group, m_pCurCanvas);
    Unfold(*group);

    // Centre the group on the drop point. A group centred on it already (a dropped figure stored and
    // dropped again) stays where it is: "on it" is within a unit, or within what a move can miss by
    // at the figure's coordinates (single floats keep 24 bits), or where no move brings it nearer. A
    // figure moved in from far out can land with other extents (its outline was rounded to the
    // coarser steps out there), and is centred once more from where it landed. Its bounds are saved
    // once rebuilt, so that the saved and the current bounds agree whoever rebuilds it next.
    //
    // The group itself is moved, once a pass. A move that did not bring it nearer (a figure whose own
    // frame is stretched far moves its own coordinates by less than their float steps) is not undone
    // by the opposite move at such coordinates: the group is read again and given the moves it kept.
    Gdiplus::Point drop{int(x), int(y)};
    if (view)
        view->ClientToDoc(drop);
    std::optional<Offset> at = OffsetFrom(*group, drop);
    bool beyond = !at;
    std::vector<std::pair<int, int>> kept;
    for (int pass = 0; pass < 2 && at && at->off > at->slack; ++pass) {
        MoveGroupBy(*group, at->dx, at->dy);
        const std::optional<Offset> after = OffsetFrom(*group, drop);
        if (!after) {
            beyond = true;
            break;
        }
        // (In double: at the coordinates of a figure far out half a unit is below a float's step.)
        if (double(after->off) > double(at->off) - 0.5) {
            CFigureDataReader readAgain(reader.TakeBytes());
            readAgain.Read(SIZE_MAX);
            std::unique_ptr<CDrawCombo> again = readAgain.TakeGroup();
            if (!again)
                return nullptr;  // cannot be: the same bytes were read once
            Unfold(*again);
            TakeGuids(*again, *group);
            for (const auto& [dx, dy] : kept)
                MoveGroupBy(*again, dx, dy);
            group = std::move(again);
            break;
        }
        kept.emplace_back(at->dx, at->dy);
        at = after;
    }
    group->SaveBoundRect();
    // The group is taken in only as it can be stored and read again: a move of figures whose matrices
    // stretch their own frame can carry their coordinates beyond GeometryLimits, and the group's own
    // transform, folded into its members, can stretch their placement bounds there.
    if (beyond || (checkReadBack && !GeometryLimits::ReadsBack(*group))) {
        GetDocServices().ShowMessage(kMsgDropBeyondReach);
        return nullptr;
    }
    return group;
}
