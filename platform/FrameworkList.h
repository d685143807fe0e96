#pragma once
// CList: the framework's doubly linked list of values, addressed by POSITION.
//
// A POSITION stays valid until its element is removed. GetNext/GetPrev return the element at the
// position and move it on; past either end the position becomes null. Find compares elements with
// the element type's operator==.
#include <utility>

#include "platform/FrameworkTypes.h"
#include "platform/SlabPool.h"

template <class TYPE>
class CList {
public:
    CList() = default;
    virtual ~CList() { RemoveAll(); }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    POSITION GetHeadPosition() const { return Pos(m_head); }
    POSITION GetTailPosition() const { return Pos(m_tail); }

    TYPE& GetHead() { return m_head->value; }
    const TYPE& GetHead() const { return m_head->value; }
    TYPE& GetTail() { return m_tail->value; }
    const TYPE& GetTail() const { return m_tail->value; }

    TYPE& GetAt(POSITION pos) { return NodeOf(pos)->value; }
    const TYPE& GetAt(POSITION pos) const { return NodeOf(pos)->value; }
    void SetAt(POSITION pos, const TYPE& value) { NodeOf(pos)->value = value; }

    TYPE& GetNext(POSITION& pos) { return Step(pos, &Node::next); }
    const TYPE& GetNext(POSITION& pos) const { return Step(pos, &Node::next); }
    TYPE& GetPrev(POSITION& pos) { return Step(pos, &Node::prev); }
    const TYPE& GetPrev(POSITION& pos) const { return Step(pos, &Node::prev); }

    POSITION AddHead(const TYPE& value) { return InsertBefore(GetHeadPosition(), value); }
    POSITION AddTail(const TYPE& value) { return InsertAfter(GetTailPosition(), value); }

    // Inserts before/after 'pos'; with a null position at the head/tail.
    POSITION InsertBefore(POSITION pos, const TYPE& value) {
        Node* at = NodeOf(pos);
        if (!at) at = m_head;
        Node* n = new Node{value, at ? at->prev : m_tail, at};
        Link(n);
        return Pos(n);
    }
    POSITION InsertAfter(POSITION pos, const TYPE& value) {
        Node* at = NodeOf(pos);
        if (!at) at = m_tail;
        Node* n = new Node{value, at, at ? at->next : nullptr};
        Link(n);
        return Pos(n);
    }

    void RemoveAt(POSITION pos) {
        Node* n = NodeOf(pos);
        if (!n) return;
        (n->prev ? n->prev->next : m_head) = n->next;
        (n->next ? n->next->prev : m_tail) = n->prev;
        delete n;
        --m_count;
    }
    TYPE RemoveHead() {
        TYPE v = m_head->value;
        RemoveAt(GetHeadPosition());
        return v;
    }
    TYPE RemoveTail() {
        TYPE v = m_tail->value;
        RemoveAt(GetTailPosition());
        return v;
    }
    void RemoveAll() {
        Node* n = m_head;
        while (n) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
    }

    // The first element equal to 'value', searching after 'startAfter' (from the head when null).
    POSITION Find(const TYPE& value, POSITION startAfter = nullptr) const {
        Node* n = startAfter ? NodeOf(startAfter)->next : m_head;
        for (; n; n = n->next)
            if (n->value == value) return Pos(n);
        return nullptr;
    }
    // The element at zero-based 'index'; null when out of range.
    POSITION FindIndex(int index) const {
        if (index < 0 || index >= m_count) return nullptr;
        Node* n = m_head;
        while (index--) n = n->next;
        return Pos(n);
    }

private:
    struct Node {
        TYPE value;
        Node* prev;
        Node* next;
        // Contours hold a node per vertex and per edge, thousands of them in a drawing.
        static void* operator new(size_t size) { return SlabPool::Allocate(size, alignof(Node)); }
        static void operator delete(void* block, size_t size) noexcept { SlabPool::Release(block, size); }
    };
    static Node* NodeOf(POSITION pos) { return reinterpret_cast<Node*>(pos); }
    static POSITION Pos(Node* n) { return reinterpret_cast<POSITION>(n); }
    // The element at 'pos'; 'pos' moves on along 'link'.
    static TYPE& Step(POSITION& pos, Node* Node::*link) {
        Node* n = NodeOf(pos);
        pos = Pos(n->*link);
        return n->value;
    }
    void Link(Node* n) {
        (n->prev ? n->prev->next : m_head) = n;
        (n->next ? n->next->prev : m_tail) = n;
        ++m_count;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
};
