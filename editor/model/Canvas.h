#pragma once
// CCanvas: one layer of a drawing: its figures in stacking order (the group member list, head drawn
// first), its own selection, its undo history with the titles the undo and redo drop-downs show, and
// the flags of the layer manager.
//
// Every change the view and its tools make to the figures goes through the editing operations below,
// each recorded as one undo step with a title; the title lists always hold one title per step in
// force (undo) and per undone step (redo), newest first.
//
// Selection: between operations it holds nothing, one figure of the layer, or one selection group
// wrapping two or more figures. Such a wrapper is not a figure of the layer and owns nothing; the
// layer frees it when it leaves the selection. This list is the selection the user sees (handles are
// drawn for it); a figure's selected flag only marks, inside the selection group, the member that the
// align and same-size commands take as reference, and is cleared whenever a figure leaves the
// selection or an undone or redone step puts it back. A hidden layer keeps no selection.
//
// Layer record: the group record (the layer's own object record and its figures), then the int32
// flags active, locked, current and the transparency in percent. A layer is rebuilt before it is
// stored, so its record holds what loading it gives back.
#include <functional>
#include <list>
#include <string>
#include <unordered_set>
#include <vector>

#include "editor/model/DrawCombo.h"
#include "editor/model/Undo.h"

class CDrawComboSel;
class CLayerIndex;
class CSpatialIndex;

class CCanvas : public CDrawCombo {
public:
    CCanvas();
    ~CCanvas() override;

    const char* GetRuntimeClass() const override { return "CCanvas"; }
    void Serialize(CArchive& ar) override;
    // Handles of every selected entry; none while the layer is hidden.
    void DrawTracker(CDC* dc, int mode) override;
    // Every figure from the bottom: its shadow (a plain group draws its members' itself) and itself;
    // no visibility test.
    void Draw(Gdiplus::Graphics* g) override;
    void Draw(CDC* dc) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    void DrawOutlineOnly(CDC* dc) override;
    // Appends the figure at the top as one undo step "添加图形"; the layer becomes its owner.
    // Answers the figure's index.
    int AddMember(CDrawObj* obj) override;
    using CDrawCombo::AddObjects;

    // --- drawing ---------------------------------------------------------------------------------
    // The visible figures (and, on a printing context, only printable ones) when the layer itself is
    // visible (and printable when printing). The sizes are not used.
    // With a clip box on the context only the figures whose box meets it are drawn.
    virtual void DrawLayer(CDC* dc, int canvasWidth, int canvasHeight);
    // The feedback frames of every selected entry.
    virtual void DrawSelectionFeedback(Gdiplus::Graphics* g);
    // The feedback of a selection group, when that is what is selected and the layer is shown.
    virtual void DrawSelectionGroup(CDC* dc, int width, int height);
    // Names the view uses for the figure and handle passes.
    void DrawObjects(Gdiplus::Graphics* g) { Draw(g); }
    void DrawSelectionHandles(CDC* dc, int mode) { DrawTracker(dc, mode); }

    // --- editing operations, each one undo step --------------------------------------------------
    // Aligns or sizes alike the figures of the selection group ("左对齐", "右对齐", "上对齐",
    // "下对齐", "垂直中间对齐", "水平中间对齐"; same size: "宽度相同", "高度相同", "等同高度与宽度").
    virtual void AlignLeft();
    virtual void AlignRight();
    virtual void AlignTop();
    virtual void AlignBottom();
    virtual void AlignVCenter();
    virtual void AlignHCenter();
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void MakeSameSize(int mode);

    // Adds each object at the top, or puts it in place of the object with the same GUID (also inside a
    // group). The layer takes the objects over. Title: "添加图形" when nothing was replaced, 'title'
    // for one replacement, 'title' + "  多个图形" for more. Answers 0. Each object is rebuilt
    // (RecalcPath) as it comes in, unless 'rebuilt' says that every one of them is rebuilt already
    // and unchanged since. 'versionsOf', when given, lists for each object in turn the figure of the
    // layer it is a new version of (the one its GUID names): many of them then take those figures'
    // entries without a look-up of each GUID, when the figures stand in the list in that order or
    // the reverse one.
    int AddObjects(const CObjList& objects, const std::string& title, bool rebuilt = false,
                   const CObjList* versionsOf = nullptr);
    // From this many objects on, AddObjects finds the figures they replace in one walk down the list.
    static constexpr size_t kManyObjects = 1024;
    // Makes in-place changes of figures part of the newest step in force (the connectors that a move
    // re-routed): 'before' holds copies (GUIDs kept) of the changed figures as they were before that
    // step. Undoing the step puts the copies back in the figures' places, redoing it the changed
    // figures again; the title stays. The layer takes the copies over and deletes those whose figure
    // is no direct figure of the layer, and all of them when no step is in force.
    void AddToLastStep(const CObjList& before);
    // The same as AddMember.
    int AddObject(CDrawObj* obj) { return AddMember(obj); }
    // Deletes the selected figures (not those with the delete lock); with record 0 at once and
    // without a step, else as one step "删除图形".
    void DeleteSelection(int record);
    // Deletes the object with the GUID (also inside a group, where undo puts it back); step
    // "删除图形  <name>". 0 when no object has the GUID.
    int DeleteObjectById(const GUID& guid, int record);
    // Makes a permanent group of the figures of the selection group: "组合选择图形  组合图元".
    void GroupSelection();
    // Dissolves the selected groups: "取消组合  <name> "; their members become the selection. 0 when
    // the first entry is no group that may be dissolved. A group whose transform, folded into its
    // members, would carry them beyond GeometryLimits stays a group (0 when none was dissolved).
    int Ungroup();
    // Stacking order: "前移一层", "后移一层", "移至最后", "移至最前".
    void BringForward();
    void SendBackward();
    void SendToBack();
    void BringToFront();

    // --- queries ---------------------------------------------------------------------------------
    // Whether the user can pick the layer's figures (a click, a rubber band, select all, the figure an
    // undo or redo selects): not while the layer is hidden, since what is not shown is not selected.
    bool Pickable() const { return m_bVisible != 0; }
    // The top-most figure hit at the point, starting below 'after' when given (null when 'after' is
    // no figure of the layer); null on a hidden layer.
    CDrawObj* HitTestObject(const Gdiplus::PointF& pt, CDrawObj* after = nullptr) const;
    // The spatial index of the figures. It follows every change of the member list made through
    // the group's member functions entry by entry, and takes the boxes of the selected figures
    // again at every recorded step; it is built afresh after loading and after InvalidateIndex.
    // Code that changes a figure of the layer in place otherwise calls InvalidateFigure: the
    // connectors tied to the figure are then to follow it (TakeConnectorsToFollow); a connector so
    // changed is taken to be where it belongs (it is how a connector that follows says so).
    const CSpatialIndex& GetIndex() const;
    // The figures whose index box (CSpatialIndex::BoxOf) meets 'box', bottom first, and the box
    // around all of them (false when the layer holds none). Both are answered from the index when it
    // is in step and otherwise by a walk over the figures, which does not build it: after an edit of
    // many figures a repaint, or a run of such edits, costs no build; the next hit test builds it.
    void FiguresMeeting(const Gdiplus::RectF& box, std::vector<CDrawObj*>& figures) const;
    bool GetFiguresBox(Gdiplus::RectF& all) const;
    void InvalidateIndex() {
        m_bIndexStale = true;
        m_bLookupStale = true;
    }
    void InvalidateFigure(const CDrawObj* figure);
    // Rebuilds the figure of the layer around 'group' (the outermost group holding it), whose
    // bounds follow its members, after the members of 'group' changed.
    void RebuildTopGroupOf(CDrawObj* group);

    // --- lookups, answered from the layer's index of places, GUIDs and connectors ------------------
    // (It follows the member list like the spatial index, is built afresh after loading and after
    // InvalidateIndex, and learns of figures changed in place through InvalidateFigure.)
    // The first object of the layer with the GUID, however deeply nested, as the group's walk from
    // the bottom finds it.
    CDrawObj* FindByGuid(const GUID& guid) override;
    CDrawCombo* FindHolder(const GUID& guid, int* index = nullptr) override;
    int GetMemberIndex(const CDrawObj* obj) const override;
    CObjList::iterator MemberIterator(int index) override;
    CObjList::iterator EntryOf(const CDrawObj* obj) override;
    // The connectors of the layer (figures with ends) whose start or end names the GUID of one of
    // the objects, bottom first, each once.
    std::vector<CDrawObj*> ConnectorsTiedTo(const CObjList& objects);
    // The connectors of the layer that may have to follow their figures, bottom first: those tied
    // to an object that was added, replaced, removed, moved or changed in place since the last call,
    // and those that were themselves (every connector the first time). The next call starts afresh.
    std::vector<CDrawObj*> TakeConnectorsToFollow();
    // Whether the figure is selected: an entry of the selection, or a member of the selection group.
    bool IsInSelection(const CDrawObj* figure) const;
    // The entry of the selection with the GUID (a figure, or the selection group), or null.
    CDrawObj* SelectedEntry(const GUID& guid) const;
    // The index itself (built when it is not in step with the list).
    CLayerIndex& GetLookup() const;
    // Swaps each object of 'held' with the entry of the layer's own list at the place from the top
    // that 'places' gives beside it, in one walk down the list: what a step of many replacements
    // undoes and redoes (UndoManger::CUndoReplaceMany). Swaps at one place are made in the order of
    // 'held', or the reverse one with 'backwards'. The swapped-out figures are left in 'held'; the
    // owner of each figure put in becomes the layer.
    void SwapEntries(const std::vector<int>& places, std::vector<CDrawObj*>& held, bool backwards);
    void GetUndoNames(std::list<std::string>& names) const { names = m_lstUndoTitles; }
    void GetRedoNames(std::list<std::string>& names) const { names = m_lstRedoTitles; }

    // --- selection (no undo step) ------------------------------------------------------------------
    // Empties the selection; its figures lose their selected flag.
    void ClearSelection();
    // Wraps two or more selected entries into a new selection group; 0 with fewer.
    int MakeSelectionGroup();
    // Replaces every selected selection group by its figures (put at the head of the selection).
    void ExpandSelectionGroups();
    int AddToSelection(CDrawObj* obj);
    // The same selection as AddToSelection of each figure in turn, the selection group rebuilt once
    // (so that selecting many figures costs what they are, not their number squared). 0 when the
    // list holds no figure.
    int AddToSelection(const CObjList& figures);
    int RemoveFromSelection(CDrawObj* obj);
    // Every figure, none on a hidden layer.
    void SelectAll();
    int RegroupSelection();
    int SelectNext();
    // Puts 'obj' in place of the selected entry with its GUID; 0 when none has it.
    int ReplaceSelected(CDrawObj* obj);

    // Shows or hides the layer; hiding it empties its selection, whose handles it no longer shows.
    void SetVisible(int visible);

    // --- history ---------------------------------------------------------------------------------
    // Each empties the selection and, when it took a step back or again, selects the top figure
    // (not on a hidden layer).
    int Undo();
    int Redo();

    // --- changes ---------------------------------------------------------------------------------
    // A number from one sequence shared by every layer and document of the program, taken anew for
    // each change: a later change always has a larger one.
    static uint64_t NextChangeSerial();
    // The serial of the layer's last recorded step, undo or redo (0 before any): the document's
    // recovery copy is due again once it passes the serial the copy was made at.
    uint64_t GetLastEditSerial() const { return m_nLastEditSerial; }

    CObjList m_lstSelection;
    UndoManger::CUndoList m_undoList;
    std::list<std::string> m_lstUndoTitles;  // one per step in force, newest first
    std::list<std::string> m_lstRedoTitles;  // one per undone step, most recently undone first
    int m_bActive = 1;
    int m_bLocked = 0;
    int m_bCurrent = 1;
    int m_bModified = 0;  // set by every recorded edit
    int m_nEditMode = 1;  // handle mode of the view: 1 ordinary handles, 2 node editing

protected:
    // The single-value attribute setters keep the values for the layer (the style of new figures).
    bool ForwardsAttributeValues() const override { return false; }
    // Keeps the spatial index and the lookups in step with the figure list.
    void MembersEdited(MemberEdit edit, CObjList::iterator at, CDrawObj* gone) override;

private:
    // A selection group made by the selection operations to wrap the selection (marked as such when
    // made; a selection group stored as a figure is none).
    static bool IsWrapper(const CDrawObj* entry);
    // Lets go of a selection entry: a wrapper is emptied and freed, and no figure keeps it as owner.
    void ReleaseEntry(CDrawObj* entry);
    // Empties the selection, clearing its figures' selected flags and freeing wrappers.
    void DropSelection();
    // Records a finished action with its title; an empty action records nothing. 'entered': whether
    // a figure is one the action has just put into the list, which the indexes took in then (not
    // taken again).
    void Record(UndoManger::CUndoItem* item, const std::string& title,
                const std::function<bool(const CDrawObj*)>& entered = {});
    // Applies a selection-group operation to a copy of the selection and records the copies.
    template <class Op> void EditSelectionGroup(Op op, const std::string& title);
    // The figures of the selection, the members of a selection group in member order.
    CObjList SelectedFigures() const;
    // Rebuilds the selection from the entries' GUIDs, top figure first, and wraps it.
    int RebuildSelection();
    // Records a move of the figure to index 'to' (when it really moves) in 'item'.
    void RecordOrder(UndoManger::CUndoItem& item, CDrawObj* figure, int to);
    // The selected figures (of the first entry only, or of all), ordered by their place.
    CObjList OrderedFigures(bool onlyFirstEntry, bool topFirst) const;
    // Moves each figure by 'step' places, or to index 'to' when step is 0, as one step.
    void ChangeOrder(bool onlyFirstEntry, bool topFirst, int step, int to, const char* title);
    // Draws one figure as DrawLayer does (nothing when it is left out).
    void DrawFigure(Gdiplus::Graphics& g, CDrawObj* figure, bool printing);
    // Marks the members of a selection group for the index when its transform will move them.
    void InvalidateMembersOf(const CDrawCombo& wrapper);
    // Before 'count' changes of the member list: when so many that the spatial index would be built
    // afresh after them anyway, it is let go now instead of following each one.
    void ExpectChanges(size_t count);
    // Takes the pending boxes of a built index now, so that the next query does not wait for them.
    void RefreshIndex();
    // Whether GetIndex would answer without building the index afresh.
    bool IndexReady() const;
    // The index boxes of the figures (several threads for many), for a walk that does not build.
    std::vector<Gdiplus::RectF> FigureBoxes() const;
    // Tells both indexes that the figure changed in place; 'itself': a connector so changed is to
    // follow too.
    void TouchFigure(const CDrawObj* figure, bool itself);
    // Follows one change of the member list in one of the indexes ('stale' and 'inStep' its state);
    // an index that cannot follow it is built afresh on its next use.
    template <class Index, class Touch>
    void Follow(Index* index, bool& stale, uint64_t& inStep, MemberEdit edit, CObjList::iterator at, CDrawObj* gone,
                Touch touch);
    // The objects of one AddObjects by GUID, and which of them have taken their entries (Canvas.cpp).
    class ObjectsByGuid;
    // 'obj' takes the entry at 'it' (place 'place' from the top), rebuilt by 'rebuild' and marked
    // placed; the old version is recorded in 'replacements' and named in 'renamed' (nothing when it is
    // 'obj' itself, which is rebuilt in place).
    void TakeEntry(CObjList::iterator it, int place, CDrawObj* obj, UndoManger::CUndoReplaceMany& replacements,
                   std::vector<std::pair<CDrawObj*, CDrawObj*>>& renamed, const std::function<void(CDrawObj*)>& rebuild);
    // AddObjects of many: the objects that replace figures of the layer itself (by GUID) take their
    // entries in one walk down the list, each recorded in 'item', named in 'renamed' and marked
    // placed in 'objects'. Nothing when two objects carry one GUID. 'rebuild' brings each placed
    // object's path up to date.
    void ReplaceTopLevel(ObjectsByGuid& objects, UndoManger::CUndoItem& item, std::vector<std::pair<CDrawObj*, CDrawObj*>>& renamed,
                         const std::function<void(CDrawObj*)>& rebuild);
    // AddObjects of many new versions of figures of the layer's own list, named in 'olds', which stand
    // in the list in the order of 'olds' or the reverse one: each takes its figure's entry in one walk
    // down the list, recorded in 'item' and named in 'renamed'. False, with nothing done, when the
    // figures do not stand so.
    bool ReplaceInOrder(const CObjList& objects, const CObjList& olds, UndoManger::CUndoItem& item,
                        std::vector<std::pair<CDrawObj*, CDrawObj*>>& renamed, const std::function<void(CDrawObj*)>& rebuild);
    // Puts the new versions in place of the old ones in the selection (entries and the selection
    // group's members), in one pass.
    void RenameSelected(const std::vector<std::pair<CDrawObj*, CDrawObj*>>& oldToNew);
    // The same when the selection is one selection group whose members are the old versions in the
    // order of 'oldToNew' or the reverse one (a moved selection): true when it was, and its members
    // are now the new versions; otherwise false, and nothing changed.
    bool RenameSelectionInOrder(const std::vector<std::pair<CDrawObj*, CDrawObj*>>& oldToNew);

    bool m_bReplaying = false;  // an undo or redo is putting a step's figures back
    mutable std::unique_ptr<CSpatialIndex> m_pIndex;
    mutable bool m_bIndexStale = true;
    mutable uint64_t m_nIndexedChange = 0;  // m_nMembersChanged the index is in step with
    mutable std::unique_ptr<CLayerIndex> m_pLookup;
    mutable bool m_bLookupStale = true;
    mutable uint64_t m_nLookupChange = 0;  // m_nMembersChanged the lookups are in step with
    // Whether the lookup is in step with the list (then it answers without being built).
    bool LookupInStep() const;
    // Whether no figure of the layer is a connector (a figure with ends, as the lookup counts them):
    // the lookup tells when it is in step; otherwise a walk of the figures, which is remembered until
    // the list changes. While it holds none, an edit of many figures lets the lookup go rather than
    // follow each change (it keeps nothing that the changes would make it keep), and the connector
    // questions are answered without it.
    bool HoldsNoConnector() const;
    // That answer, known and still true for the list as it is.
    bool KnownWithoutConnectors() const {
        return m_nConnectorFreeAt == m_nMembersChanged && m_nConnectorFreeSize == m_lstMembers.size();
    }
    void KnowWithoutConnectors() const {
        m_nConnectorFreeAt = m_nMembersChanged;
        m_nConnectorFreeSize = m_lstMembers.size();
    }
    // Before an edit of many figures that needs no lookup on its way: a lookup in step that holds no
    // connector is let go (the layer knows it holds none).
    void LetLookupGoForMany(size_t count);
    mutable uint64_t m_nConnectorFreeAt = ~uint64_t(0);  // m_nMembersChanged when known to hold none
    mutable size_t m_nConnectorFreeSize = 0;

    // The selected figures, taken again when the selection is no longer the one they were taken
    // from: its entries (by pointer) and m_nWrapperEdits, which counts the selection groups made and
    // let go and the changes of their members.
    uint64_t m_nWrapperEdits = 0;
    uint64_t m_nLastEditSerial = 0;
    mutable std::unordered_set<const CDrawObj*> m_selectedFigures;
    mutable std::vector<const CDrawObj*> m_selectedFrom;
    mutable uint64_t m_nSelectedEdits = ~uint64_t(0);
};
