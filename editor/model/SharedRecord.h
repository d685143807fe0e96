#pragma once
// An attribute record that a figure shares with its copies (its clones, the other version an undo
// step keeps, the figures a file gave the same record) until one of them changes it. Reading goes
// through ->, * or the conversion to a const reference and never copies; Edit() first gives the
// figure a record of its own when another holds the same one, so a change of one never shows in the
// other. Copying a SharedRecord shares; assigning a record gives a record of its own.
//
// A reference from Edit() is good until the figure is next copied: keep it for one change, not
// across a Clone.
#include <cstddef>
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

// The same sharing for an object a figure may lack (its cached path): a copy shares the object, a
// new object (or none) put in replaces it for this holder alone, and Edit() first gives the holder an
// object of its own when another holds the same one. Reading goes through ->, * and get(). An object
// put in is moved into one block with its share count (T is moved, not kept: no class derived from
// it).
template <class T> class SharedCopy {
public:
    SharedCopy() = default;
    SharedCopy(std::nullptr_t) {}                                            // NOLINT: none
    SharedCopy(std::unique_ptr<T> object) : m_object(Adopt(std::move(object))) {}  // NOLINT: takes it over
    SharedCopy& operator=(std::unique_ptr<T> object) {
        m_object = Adopt(std::move(object));
        return *this;
    }
    SharedCopy& operator=(std::nullptr_t) {
        m_object.reset();
        return *this;
    }
    void reset(T* object = nullptr) { m_object = Adopt(std::unique_ptr<T>(object)); }

    const T* get() const { return m_object.get(); }
    const T* operator->() const { return m_object.get(); }
    const T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(std::nullptr_t) const { return m_object == nullptr; }

    // The object to change in place; there must be one.
    T& Edit() {
        if (m_object.use_count() > 1) m_object = std::make_shared<T>(*m_object);
        return *m_object;
    }
    // True when both hold the very same object (or both none).
    bool SharesWith(const SharedCopy& other) const { return m_object == other.m_object; }

private:
    static std::shared_ptr<T> Adopt(std::unique_ptr<T> object) {
        return object ? std::make_shared<T>(std::move(*object)) : nullptr;
    }

    std::shared_ptr<T> m_object;
};
