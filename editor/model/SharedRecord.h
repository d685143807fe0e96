#pragma once
// An attribute record that a figure shares with its copies (its clones, the other version an undo
// step keeps, the figures a file gave the same record) until one of them changes it. Reading goes
// through ->, * or the conversion to a const reference and never copies; Edit() first gives the
// figure a record of its own when another holds the same one, so a change of one never shows in the
// other. Copying a SharedRecord shares; assigning a record gives a record of its own.
//
// A reference from Edit() is good until the figure is next copied: keep it for one change, not
// across a Clone.
#include <memory>

template <class T> class SharedRecord {
public:
    SharedRecord() : m_record(Default()) {}
    SharedRecord(const T& record) : m_record(std::make_shared<T>(record)) {}  // NOLINT: a record converts
    SharedRecord& operator=(const T& record) {
        m_record = std::make_shared<T>(record);
        return *this;
    }

    const T* operator->() const { return m_record.get(); }
    const T& operator*() const { return *m_record; }
    operator const T&() const { return *m_record; }  // NOLINT: reads pass it on as a record

    T& Edit() {
        if (m_record.use_count() > 1) m_record = std::make_shared<T>(*m_record);
        return *m_record;
    }
    // True when both hold the very same record.
    bool SharesWith(const SharedRecord& other) const { return m_record == other.m_record; }

private:
    // Every figure made with the defaults shares one record of them.
    static const std::shared_ptr<T>& Default() {
        static const std::shared_ptr<T> record = std::make_shared<T>();
        return record;
    }

    std::shared_ptr<T> m_record;
};
