/*
 * Splits text by looking up each byte in a 256-bit delimiter set, while m_position carries the
 * progress from one Next call to the following one.
 */
#include "geometry/MTokenizer.h"

CMTokenizer::CMTokenizer(const std::string& text, const std::string& delimiters) : m_text(text) {
    SetDelimiters(delimiters);
}

void CMTokenizer::SetDelimiters(const std::string& delimiters) {
    // A comma, byte 44, sets bit 12 of word 1. The unsigned type keeps bytes above 127 from giving
    // a negative index.
    for (unsigned char c : delimiters) m_delimiters[c / 32] |= 1u << (c % 32);
}

size_t CMTokenizer::SkipDelimiters(size_t from) const {
    while (from < m_text.size() && IsDelimiter(static_cast<unsigned char>(m_text[from]))) ++from;
    return from;
}

int CMTokenizer::Next(std::string& token) {
    token.clear();
    size_t start = SkipDelimiters(static_cast<size_t>(m_position));
    // Stored even when no token follows, so later calls stop at the end at once.
    m_position = static_cast<int>(start);
    if (start >= m_text.size()) return 0;
    size_t end = start;
    while (end < m_text.size() && !IsDelimiter(static_cast<unsigned char>(m_text[end]))) ++end;
    token.assign(m_text, start, end - start);
    m_position = static_cast<int>(end);
    return 1;
}

std::string CMTokenizer::Tail() const {
    size_t start = SkipDelimiters(static_cast<size_t>(m_position));
    return start < m_text.size() ? m_text.substr(start) : std::string();
}
