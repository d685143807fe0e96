#pragma once
// The attribute records a figure tree holds, each record held once here (a record that many figures
// share is one entry), for the tests of what holds them: whether other figures share any of them, and
// whether anything but these copies still holds them once the figures are gone.
#include <vector>

#include "editor/model/DrawCombo.h"

struct HeldRecords {
    std::vector<SharedRecord<FillStruct>> fill;
    std::vector<SharedRecord<ShadowStruct>> shadow;
    std::vector<SharedRecord<TextStruct>> text;
    std::vector<SharedRecord<LineStruct>> line;

    // The records of 'figure' and of every figure inside it.
    void TakeTree(const CDrawObj& figure) {
        Take(fill, figure.m_fill);
        Take(shadow, figure.m_shadow);
        Take(text, figure.m_text);
        Take(line, figure.m_line);
        if (const auto* group = dynamic_cast<const CDrawCombo*>(&figure))
            for (const CDrawObj* member : group->m_lstMembers) TakeTree(*member);
    }
    size_t Count() const { return fill.size() + shadow.size() + text.size() + line.size(); }

    // Whether any record held here is one held by 'other'.
    bool Meets(const HeldRecords& other) const {
        return Meet(fill, other.fill) || Meet(shadow, other.shadow) || Meet(text, other.text) || Meet(line, other.line);
    }

    // Whether nothing but these copies holds the records: a change through a copy then goes into the
    // very record instead of a record of its own. (It changes nothing of the records' values.)
    bool HeldHereAlone() { return Alone(fill) && Alone(shadow) && Alone(text) && Alone(line); }

private:
    template <class T> static void Take(std::vector<SharedRecord<T>>& held, const SharedRecord<T>& record) {
        for (const SharedRecord<T>& h : held)
            if (h.SharesWith(record)) return;
        held.push_back(record);
    }
    template <class T> static bool Meet(const std::vector<SharedRecord<T>>& a, const std::vector<SharedRecord<T>>& b) {
        for (const SharedRecord<T>& x : a)
            for (const SharedRecord<T>& y : b)
                if (x.SharesWith(y)) return true;
        return false;
    }
    template <class T> static bool Alone(std::vector<SharedRecord<T>>& held) {
        bool alone = true;
        for (SharedRecord<T>& h : held) {
            const T* before = &*h;
            if (&h.Edit() != before) alone = false;
        }
        return alone;
    }
};
