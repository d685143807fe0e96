#pragma once
// The name a figure carries ("图形名称"). Every figure of a class starts with its class's name, and a
// drawing holds its figures by the hundred thousand, with the other version of each that an edit's
// undo step keeps: the text of a name is kept once, in a table of the names given so far, and a
// figure holds a pointer to it. A name stays in the table once given (there are as many as names
// were typed or read), so the pointer is good for as long as the program runs. Thread-safe.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

class TypeName {
public:
    TypeName() = default;  // the empty name
    TypeName(std::string_view text) : m_entry(Intern(text)) {}  // NOLINT: a name is its text
    TypeName& operator=(std::string_view text) {
        m_entry = Intern(text);
        return *this;
    }

    const std::string& str() const { return Text(m_entry); }
    operator const std::string&() const { return str(); }  // NOLINT: read as its text
    const char* c_str() const { return str().c_str(); }
    bool empty() const { return m_entry == 0; }
    size_t size() const { return str().size(); }

    // Equal texts are one entry of the table.
    friend bool operator==(const TypeName& a, const TypeName& b) { return a.m_entry == b.m_entry; }
    friend bool operator==(const TypeName& a, std::string_view b) { return std::string_view(a.str()) == b; }
    friend std::string operator+(const std::string& a, const TypeName& b) { return a + b.str(); }
    friend std::string operator+(const TypeName& a, const std::string& b) { return a.str() + b; }
    friend std::ostream& operator<<(std::ostream& out, const TypeName& name) { return out << name.str(); }

private:
    // The number of the table's entry for the text; 0 for the empty text. Throws std::length_error
    // when the table is full (some sixteen million names).
    static uint32_t Intern(std::string_view text);
    static const std::string& Text(uint32_t entry);

    uint32_t m_entry = 0;
};
