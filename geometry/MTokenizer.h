#pragma once
// CMTokenizer: splits an 8-bit string into tokens separated by runs of delimiter bytes.
//
// Bytes are compared one at a time as unsigned values; multi-byte characters get no special
// treatment, so a delimiter byte inside a double-byte character also splits. Runs of delimiters
// never produce empty tokens.
#include <cstdint>
#include <string>

class CMTokenizer {
public:
    // Copies the string, starts at its first byte and adds every byte of 'delimiters' to the set.
    CMTokenizer(const std::string& text, const std::string& delimiters);
    CMTokenizer(const CMTokenizer&) = default;
    CMTokenizer& operator=(const CMTokenizer&) = default;

    // Adds every byte of 'delimiters' to the set; bytes already in it stay.
    void SetDelimiters(const std::string& delimiters);
    // The next token, or FALSE (with an empty token) when only delimiters remain. The position is
    // left on the delimiter after the token, or at the end.
    int Next(std::string& token);
    // The rest of the string after the delimiters at the position; the position does not move.
    std::string Tail() const;

private:
    bool IsDelimiter(unsigned char c) const { return (m_delimiters[c / 32] >> (c % 32)) & 1u; }
    // The first index from 'from' on that is not a delimiter (the length when there is none).
    size_t SkipDelimiters(size_t from) const;

    std::string m_text;
    uint32_t m_delimiters[8] = {};  // bit b of word v / 32 stands for byte value v
    int m_position = 0;
};
