#pragma once
// CDrawCombo: a group of drawable objects that acts as one object, and the base of the selection
// group (CDrawComboSel) and the layer (CCanvas).
//
// Members run from the head (bottom of the stacking order, drawn first) to the tail (top). The group
// owns its members: deleting it deletes them. Whoever takes an entry out of the list owns it. A
// member's m_pCanvas is the group whose list holds it; a selection group is the one exception in use,
// since it wraps figures that stay in their layer's list (see DrawComboSel.h).
//
// The group's bounds are derived from its members (m_rcBound is the union of their world bounds in
// the group's frame). Its world matrix holds a transform of the whole group that has not yet been
// given to the members; ApplyTransformToMembers folds it into them.
//
// Group record: the common object record, an int member count, then per member its int ObjectKind
// and its own record. Loading re-creates every member through the ObjectKindFactory.
#include <iterator>
#include <list>
#include <memory>
#include <string>

#include "editor/model/DrawObj.h"
#include "editor/model/ObjList.h"

class CDrawCombo : public CDrawObj {
public:
    // A free-standing group or a layer: every field at its default.
    CDrawCombo();
    // A group made for 'owner', with the owner's current attributes.
    explicit CDrawCombo(CDrawObj* owner);
    ~CDrawCombo() override;

    const char* GetRuntimeClass() const override { return "CDrawCombo"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // Absolute rotation of the group's world matrix, in degrees, about its rotation centre; the
    // members follow through the group's matrix.
    void SetRotation(double degrees) override;
    int HitTest(const Gdiplus::PointF& pt, int mode) const override;
    // The first member, however deeply nested, that carries the GUID; never the group itself.
    CDrawObj* FindByGuid(const GUID& guid) override;
    Gdiplus::RectF GetWorldBounds() const override;
    Gdiplus::RectF GetShadowBounds() const override;
    // The members' guides under the group's matrices.
    Gdiplus::RectF GetGuideBounds() const override;

    // The world bounds a figure is placed by (the stencil drop centres them on its point): its world
    // bounds, except that a group without members counts as its own rectangle through its matrix.
    // The model gives such a group the zero rectangle at its translated origin, where no move of the
    // figures around it carries it; its own rectangle moves with them, so a group centred once is
    // centred when dropped again. A matrix can stretch that rectangle far beyond the group's world
    // bounds: loading checks both against GeometryLimits.
    static Gdiplus::RectF PlacementBounds(const CDrawObj& figure);

    // Attribute setters: each changes the group's own record and then every member's, head to tail.
    void SetLineStyle(int style) override;
    void SetLineWidth(float width) override;
    void SetLineColor(uint32_t colorRef) override;
    void SetLineAlpha(uint8_t alpha) override;
    void SetStartArrow(int style, float size) override;
    void SetEndArrow(int style, float size) override;
    void SetFillType(int kind) override;
    void SetFillColor(uint32_t colorRef) override;
    void SetPatternColor(uint32_t colorRef) override;
    void SetShadowFillType(int kind) override;
    void SetShadowFillColor(uint32_t colorRef) override;
    void SetShadowPatternColor(uint32_t colorRef) override;
    void SetTextFontSize(int size) override;
    void SetFontName(const std::string& name) override;
    void SetTextUpper(int v) override;
    void SetTextHorzSite(int v) override;
    void SetTextVertSite(int v) override;
    void SetTextUpRight(int v) override;
    void SetTextString(const std::string& text) override;
    void SetTextBkColor(uint32_t colorRef) override;
    void SetTextAlpha(uint8_t alpha) override;
    void SetTextBlock(int v) override;
    void SetTextBlockColor(uint32_t colorRef) override;
    void SetTextRegular(int v) override;
    void SetTextBold(int v) override;
    void SetTextItalic(int v) override;
    void SetTextUnderLine(int v) override;
    void SetTextStrikeout(int v) override;
    void SetBrush(BrushStruct brush) override;
    void SetTexture(TextureStruct texture) override;
    void SetCustom(CustomStruct custom) override;
    void SetLine(LineStruct line) override;
    void SetShadow(ShadowStruct shadow) override;
    // Whole fill or text record: the group's own and, assigned directly, each member's own record
    // (a member that is a group keeps the record for itself).
    void SetFill(FillStruct fill) override;
    void SetText(TextStruct text) override;

    // Rebuild the members and the group's bounds from them; 0 (nothing changed) without members.
    int RecalcPath() override;
    void RecalcBounds() override;
    // Resizes the group: every member keeps its proportional place, and is scaled along its own
    // axes by what the group's scale factors give along them.
    int MoveTo(const Gdiplus::RectF& rc) override;
    void MoveBy(double dx, double dy) override;
    // Sets the property on the group and on every member (nested members included); answers 1.
    int SetPropertyValue(const std::string& name, const PropertyValue& value) override;
    // Every member's factor; the group's own stays; answers 1.
    int SetScaleFactor(float factor) override;
    int IsLinkable() const override { return 0; }

    void Draw(Gdiplus::Graphics* g) override;
    // Through a device context with a clip box (the part of a window repainted), a large group of
    // this class without a transform of its own draws the members that reach into the box, as the
    // layer draws its figures; otherwise, and on any other surface, every member.
    void Draw(CDC* dc) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    void DrawOutlineOnly(CDC* dc) override;
    // DrawOutlineOnly of the members that reach into 'box' (the frame the group is drawn in), groups
    // among them likewise; a group with a transform of its own draws all its members. The CDC form
    // takes the device's clip box (document units), and draws all without one.
    void DrawOutlineOnlyWithin(Gdiplus::Graphics* g, const Gdiplus::RectF& box);
    void DrawOutlineOnlyInClip(CDC* dc);
    void DrawFeedbackFrames(Gdiplus::Graphics* g) override;
    void DrawFeedbackFrames(CDC* dc) override;
    void DrawShadow(Gdiplus::Graphics* g) override;
    void DrawShadow(CDC* dc) override;

    // --- operations of groups ------------------------------------------------------------------
    // Puts the objects before the current members (keeping their order), makes the group the owner
    // of every member and rebuilds it; answers 1. The group owns the objects from then on.
    virtual int AddObjects(const CObjList& objects);
    // Appends the objects at the tail; owners unchanged, nothing rebuilt.
    virtual void AppendObjects(const CObjList& objects);
    // Makes the group the object's owner and appends it at the tail; answers its new index.
    virtual int AddMember(CDrawObj* obj);
    // The handle size of the group and of its direct members.
    virtual void SetHandleSize(float size);

    // Empties the list without deleting the members / deleting them, head to tail.
    void RemoveAllMembers();
    void DeleteAllMembers();
    // Zero-based index from the head; -1 when the list does not hold the object. A plain group walks
    // its list; a layer answers from its index of places.
    virtual int GetMemberIndex(const CDrawObj* obj) const;
    int GetMemberCount() const { return static_cast<int>(m_lstMembers.size()); }
    // The member at a zero-based index from the head, or null outside the list.
    CDrawObj* GetMemberAt(int index) const;
    // Inserts so that the object gets the given index (0: the new head; the member count: the new
    // tail; an index outside that range appends). The owner is not changed.
    void InsertMemberAt(int index, CDrawObj* obj);
    // Takes the member at the index out of the list and answers it (null outside the list).
    CDrawObj* RemoveMemberAt(int index);
    // Puts 'obj' into the entry at the index and answers the object it held (null outside the list).
    CDrawObj* SetMemberAt(int index, CDrawObj* obj);
    // Appends at the tail; the owner is not changed.
    void AppendMember(CDrawObj* obj) {
        m_lstMembers.push_back(obj);
        ++m_nMembersChanged;
        MembersEdited(MemberEdit::inserted, std::prev(m_lstMembers.end()), nullptr);
    }
    // Moves a member directly after (or before) another member of this list.
    void MoveMember(CDrawObj* obj, CDrawObj* anchor, bool after);
    // The entry that holds the object, or the list's end (walked, or a layer's index).
    virtual CObjList::iterator EntryOf(const CDrawObj* obj);
    // Takes the member with the GUID out of the list that holds it (searching plain groups, kind 2,
    // recursively; selection groups are not searched) and answers it; null when none matches.
    CDrawObj* FindMemberById(const GUID& guid);
    // The group (this one or one nested in plain or selection groups) whose list holds the object
    // with the GUID, or null; 'index' receives its index there. The first in the order FindByGuid
    // searches.
    virtual CDrawCombo* FindHolder(const GUID& guid, int* index = nullptr);
    // Appends the group's world matrix (forward != 0) or its inverse to every member's world
    // matrix, resets the group's to identity and rebuilds the group; answers RecalcPath's result.
    int ApplyTransformToMembers(int forward);

    // The bounds a rebuild gives a group of these members (each rebuilt already): the union of their
    // world bounds, the first as it is and, with 'normalizeEach', every further one normalised; then
    // normalised. Nothing is changed.
    template <class Members> static Gdiplus::RectF MembersBounds(const Members& members, bool normalizeEach) {
        Gdiplus::RectF bounds;
        bool first = true;
        for (const CDrawObj* m : members) {
            Gdiplus::RectF b = m->GetWorldBounds();
            if (first) {
                bounds = b;
                first = false;
                continue;
            }
            if (normalizeEach)
                NormalizeRectF(b);
            Gdiplus::RectF::Union(bounds, bounds, b);
        }
        NormalizeRectF(bounds);
        return bounds;
    }
    // Takes 'bounds' as the rebuild of a group with members gives them (placed, the reference
    // rectangle on the bounds) and, with 'centre', centres the rotation on them as RecalcPath does.
    void TakeRebuiltBounds(const Gdiplus::RectF& bounds, bool centre);

    CObjList m_lstMembers;
    // Counts the changes of the member list made through the member functions.
    uint64_t m_nMembersChanged = 0;
    // The entry at 'index' (0 to the member count), walked to from the nearer end (a layer answers
    // from its index of places).
    virtual CObjList::iterator MemberIterator(int index);
    int m_nTransparency = 0;  // a layer's transparency in percent; only layers set and store it

protected:
    // Told after each change of the member list made through the member functions above, for a
    // subclass that keeps something in step with the list (the layer's index of figures): 'at' is
    // the entry that was inserted, now holds another object, was moved, or holds a group whose own
    // members changed; 'gone' the object that left the list (removed, or replaced at 'at'). 'many'
    // stands for any larger change.
    enum class MemberEdit { inserted, removed, replaced, moved, changed, many };
    virtual void MembersEdited(MemberEdit /*edit*/, CObjList::iterator /*at*/, CDrawObj* /*gone*/) {}
    void MembersEdited(MemberEdit edit) { MembersEdited(edit, m_lstMembers.end(), nullptr); }

    // Whether the single-value attribute setters reach the members (a layer keeps them for itself).
    virtual bool ForwardsAttributeValues() const { return true; }
    // Calls fn on every member when the single-value setters are forwarded.
    template <class Fn> void ForEachForwarded(Fn fn) {
        if (ForwardsAttributeValues())
            for (CDrawObj* m : m_lstMembers) fn(m);
    }
    // Writes the group record as the group stands (no rebuild before or after): its own record, then
    // StoreMembers.
    void StoreRecord(CArchive& ar);
    // The member count, then each member's kind and record (on several threads for a long list of
    // plain figures, unless the StoreAsRebuilt in force keeps to this thread).
    void StoreMembers(CArchive& ar);
    // The members' part of StoreRecord for a long list of plain figures, on several threads; false
    // (nothing written) when that fails.
    bool StoreManyPlainMembers(CArchive& ar) const;
    // Copies what a group's clone takes over from its source.
    void CopyGroupStateTo(CDrawCombo& copy, int copyGuid) const;
    // Rebuild of the bounds from the members; 'normalizeEach' normalises every further member's
    // world bounds before the union.
    int RebuildBounds(bool normalizeEach);
    // The rotation-handle point above the centre of the reference rectangle.
    void CentreRotationOnReference();
    // Members of a draw pass: shadow then draw, or only one of the passes.
    void DrawMembers(Gdiplus::Graphics* g);
    // Runs 'pass' in one container under the group's world matrix (and its shear preview when
    // 'withShear' is set); nothing without a Graphics.
    template <class Pass>
    void InGroupFrame(Gdiplus::Graphics* g, bool withShear, Pass pass) {
        if (!g)
            return;
        const auto c = g->BeginContainer();
        g->MultiplyTransform(&m_matTransform);
        if (withShear)
            g->MultiplyTransform(&m_matShadow);
        pass(g);
        g->EndContainer(c);
    }
    // A feedback pen of a line style (flat caps); null for the styles that draw no line.
    static std::unique_ptr<Gdiplus::Pen> FramePen(int style, Gdiplus::Color color, float width);
};
