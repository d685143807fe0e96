#pragma once
// The undo history of a drawing layer.
//
// A command records one change of a figure list and can take it back (Undo) and apply it again
// (Redo); a CUndoItem is one user action (its commands are undone last to first and redone first to
// last); a CUndoList is the history of one layer, newest action at the head.
//
// Commands address entries of the layer's list (head = bottom of the stacking order) in one of two
// ways: "from the top" (the number of figures above the entry, 0 = the tail) or "from the bottom"
// (the zero-based index from the head). A command changes the list and the owners of the objects it
// moves, nothing else: repainting, selection, titles and the modified flag are the layer's business.
//
// Ownership: a command owns the object in m_pObject only while it holds it there; an object that is
// in a list belongs to that list's group or layer. A command's list is the layer's unless
// m_guidGroup names a group inside the layer (an object deleted from, or replaced inside, a group).
// The group is looked up by its GUID each time the command runs, so a command never holds a pointer
// to a group that may have been deleted since; when the layer no longer holds such a group the
// command does nothing and keeps what it holds.
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "platform/Guid.h"
#include "platform/SlabPool.h"

class CCanvas;
class CDrawCombo;
class CDrawObj;

namespace UndoManger {

class CUndoCommand {
public:
    CUndoCommand() = default;
    virtual ~CUndoCommand() = default;
    CUndoCommand(const CUndoCommand&) = delete;
    CUndoCommand& operator=(const CUndoCommand&) = delete;

    virtual void Undo() = 0;
    virtual void Redo() = 0;

    // The figures the command adds, removes or replaces when it runs (one for most commands).
    virtual size_t FigureCount() const { return 1; }
    // Calls fn on every object the command holds out of the list now.
    virtual void ForEachHeld(const std::function<void(const CDrawObj*)>& fn) const {
        if (m_pObject)
            fn(m_pObject);
    }

    // A step that adds or removes many figures holds one command per figure: from the slab pool, like
    // the figures themselves.
    static void* operator new(size_t size) { return SlabPool::Allocate(size); }
    static void operator delete(void* block, size_t size) noexcept { SlabPool::Release(block, size); }

    int m_nPos = 0;                   // place of the change; its meaning depends on the command
    CCanvas* m_pCanvas = nullptr;     // the layer whose figures the command changes
    CDrawObj* m_pObject = nullptr;    // the object held while it is out of the list (owned then)
    GUID m_guidGroup;                 // the group whose list is changed; nil: the layer's own list

protected:
    // The list the command works on: the group named by m_guidGroup as the layer holds it now (null
    // when it holds none), or the layer.
    CDrawCombo* List() const;
    // Puts m_pObject back so that m_nPos entries lie above it, makes the list its owner, and lets go.
    void InsertFromTop();
    // Takes the entry with m_nPos entries above it out of the list into m_pObject.
    void TakeFromTop();
    // After a change inside the group 'list': rebuilds the figure of the layer that contains that group.
    void RebuildGroup(CDrawCombo* list) const;
    // Deletes m_pObject (held by this command) and clears it.
    void DeleteHeld();
};

// An object appended at the top of the list; m_nPos (from the top) is 0.
class CUndoAdd : public CUndoCommand {
public:
    ~CUndoAdd() override { DeleteHeld(); }
    void Undo() override { TakeFromTop(); }
    void Redo() override { InsertFromTop(); }
};

// An object removed from the list; m_nPos: its place from the top before the removal.
class CUndoDel : public CUndoCommand {
public:
    ~CUndoDel() override { DeleteHeld(); }
    void Undo() override { InsertFromTop(); }
    void Redo() override { TakeFromTop(); }
};

// An object put in place of another version of it; m_nPos: the entry's place from the top.
// m_pObject always holds the version that is out of the list.
class CUndoReplace : public CUndoCommand {
public:
    ~CUndoReplace() override { DeleteHeld(); }
    void Undo() override { Swap(); }
    void Redo() override { Swap(); }

private:
    void Swap();
};

// Many figures of the layer's own list (m_guidGroup nil) put in place of other versions of them in
// one walk: entry i is what one CUndoReplace with m_nPos = m_places[i] and m_pObject = m_held[i]
// would be, the entries in the order those commands would have been recorded. Undo swaps them last
// to first, Redo first to last; m_held[i] always holds the version that is out of the list and is
// owned by the command. m_pObject is unused.
class CUndoReplaceMany : public CUndoCommand {
public:
    ~CUndoReplaceMany() override;
    void Undo() override;
    void Redo() override;
    size_t FigureCount() const override { return m_held.size(); }
    void ForEachHeld(const std::function<void(const CDrawObj*)>& fn) const override;

    // Appends an entry; the command owns 'held' from then on.
    void Add(int place, CDrawObj* held);
    // Gives back the room beyond the entries held, once recording is done.
    void Compact();
    bool IsEmpty() const { return m_held.empty(); }

    std::vector<int> m_places;       // each entry's place from the top
    std::vector<CDrawObj*> m_held;   // the version out of the list, one per entry
};

// Figures gathered into a new group appended at the top; m_nPos is 0. Position i is the index from
// the bottom, before the grouping, of the figure that became the group's i-th member.
class CUndoCombo : public CUndoCommand {
public:
    ~CUndoCombo() override;
    void Undo() override;
    void Redo() override;

    // Makes room for 'count' positions; returns 0.
    int SetSize(int count);
    // Stores the position of member 'index'; a negative index stores nothing and returns -1.
    int SetAt(int index, int position);

    std::vector<int> m_pPositions;
};

// A group dissolved into its members; m_nPos: the group's index from the bottom before that.
class CUndoDeCombo : public CUndoCommand {
public:
    ~CUndoDeCombo() override;
    void Undo() override;
    void Redo() override;
};

// A figure moved in the stacking order from index m_nPos to index m_nNewPos (both from the bottom).
class CUndoOrder : public CUndoCommand {
public:
    void Undo() override;
    void Redo() override;

    int m_nNewPos = 0;
};

// One user action: its commands in the order they were recorded.
class CUndoItem {
public:
    CUndoItem() = default;
    virtual ~CUndoItem() = default;
    CUndoItem(const CUndoItem&) = delete;
    CUndoItem& operator=(const CUndoItem&) = delete;

    virtual void Undo();
    virtual void Redo();

    // Appends the command; the item owns it from then on.
    void AddCommand(CUndoCommand* command);
    bool IsEmpty() const { return m_lstCommands.empty(); }
    // The figures the action adds, removes or replaces: its commands' figures summed.
    size_t FigureCount() const;
    // Gives back the room beyond the commands held, once the item is complete.
    void Compact() { m_lstCommands.shrink_to_fit(); }

    std::vector<std::unique_ptr<CUndoCommand>> m_lstCommands;
};

// The history of one layer. The items from the head up to m_posCurrent are undone; m_posCurrent and
// every older item are in force; m_posCurrent at the end means nothing is in force.
class CUndoList {
public:
    using Items = std::list<std::unique_ptr<CUndoItem>>;

    CUndoList() : m_posCurrent(m_lstItems.end()) {}
    virtual ~CUndoList();
    CUndoList(const CUndoList&) = delete;
    CUndoList& operator=(const CUndoList&) = delete;

    // Records a new action: every undone action is destroyed first. The list owns the item.
    void AddItem(CUndoItem* item);
    // Take back the newest action in force / apply the oldest undone one again; 1 when done, else 0.
    virtual int Undo();
    virtual int Redo();

    size_t GetCount() const { return m_lstItems.size(); }
    // Number of actions in force.
    size_t GetDoneCount() const;

    Items m_lstItems;
    Items::iterator m_posCurrent;
};

}  // namespace UndoManger
