#pragma once
// LZARI: LZ77 over a 4096-byte ring buffer (pre-filled with spaces, matches of 3 to 60 bytes) with an
// adaptive arithmetic coder of 15-bit precision over 314 symbols. A coded stream is the uncompressed
// size as a 4-byte little-endian integer followed by the code, most significant bit of each byte
// first. The coded form is fixed: the property descriptions are stored in it.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A coding failure: "Read Error" (no 4-byte size header), "Write Error" (the output cannot be written)
// or "Truncated" (the code ends long before the size in the header is reached).
class LzariError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LZARI {
public:
    LZARI();
    virtual ~LZARI() = default;

    // One object serves one Encode or one Decode.
    std::string Encode(std::string_view input);
    // Decodes 'input' into 'output' (appended). Throws LzariError("Read Error") when the input is shorter
    // than the size header and LzariError("Truncated") when the code runs out: reading past its end is
    // allowed for a few bytes only (what the last symbols need), so a corrupt size stops early instead
    // of writing up to 4 GiB.
    void Decode(std::string_view input, std::string& output);
    // Decodes the file 'inPath' into the file 'outPath' (created or truncated). False without decoding
    // when either cannot be opened (an output that was opened stays empty). Decoding errors, and a
    // failed write ("Write Error"), are thrown as LzariError.
    bool DecodeFile(const std::string& inPath, const std::string& outPath);

    static constexpr int N = 4096, F = 60, THRESHOLD = 2, NIL = N, M = 15;
    static constexpr uint32_t Q1 = 1u << M, Q2 = 2 * Q1, Q3 = 3 * Q1, Q4 = 4 * Q1, MAX_CUM = Q1 - 1;
    static constexpr int N_CHAR = 256 - THRESHOLD + F;
    // Bytes read past the end of the code before a decode gives up as truncated.
    static constexpr int kMaxOverrun = 8;

private:
    void PutBit(int bit);
    int GetBit();
    void Output(int bit);
    void InitTree();
    void InsertNode(int r);
    void DeleteNode(int p);
    void StartModel();
    void UpdateModel(int sym);
    void EncodeInterval(uint32_t high, uint32_t low, uint32_t total);
    void EncodeChar(int ch);
    void EncodePosition(int position);
    void EncodeEnd();
    int BinarySearchSym(uint32_t x) const;
    int BinarySearchPos(uint32_t x) const;
    void DecodeInterval(uint32_t high, uint32_t low, uint32_t total);
    int DecodeChar();
    int DecodePosition();

    std::string* m_out = nullptr;
    std::string_view m_in;
    size_t m_inPos = 0;
    int m_overrun = 0;
    uint32_t m_textSize = 0, m_codeSize = 0;

    uint8_t m_textBuf[N + F - 1] = {};
    int m_matchPosition = 0, m_matchLength = 0;
    int m_lson[N + 1] = {}, m_rson[N + 257] = {}, m_dad[N + 1] = {};
    int m_charToSym[N_CHAR] = {}, m_symToChar[N_CHAR + 1] = {};
    uint32_t m_symFreq[N_CHAR + 1] = {}, m_symCum[N_CHAR + 1] = {}, m_positionCum[N + 1] = {};
    uint32_t m_low = 0, m_high = Q4, m_value = 0;
    int m_shifts = 0;
    uint32_t m_putBuffer = 0, m_putMask = 128;
    uint32_t m_getBuffer = 0, m_getMask = 0;
};
