/*
 * Compresses and expands byte strings, coding each step as a literal byte or as a match length and
 * distance. Encode keeps recent text in a ring with binary search trees, where InsertNode finds
 * the longest match; the result goes through EncodeInterval, Output and PutBit. Decode takes the
 * reverse path from GetBit and rebuilds the same ring. Both sides begin with StartModel and call
 * UpdateModel after each symbol, so their tables must change identically or the rest of the stream
 * decodes wrongly.
 */
#include "editor/shell/lzari/Lzari.h"

#include <cstdio>
#include <memory>
#include <vector>

LZARI::LZARI() = default;

// Bits fill a byte from mask 128 down to 1, and the eighth writes it; EncodeEnd has to push out a
// partial byte.
void LZARI::PutBit(int bit) {
    if (bit) m_putBuffer |= m_putMask;
    if ((m_putMask >>= 1) == 0) {
        m_out->push_back(char(m_putBuffer));
        m_putBuffer = 0;
        m_putMask = 128;
        ++m_codeSize;
    }
}

int LZARI::GetBit() {
    // m_getMask starts at 0, so the first call loads a byte.
    if ((m_getMask >>= 1) == 0) {
        if (m_inPos < m_in.size()) {
            m_getBuffer = uint8_t(m_in[m_inPos++]);
        } else {
            // Past the end the code reads as 1 bits; only the last few symbols may need them.
            if (++m_overrun > kMaxOverrun) throw LzariError("Truncated");
            m_getBuffer = 0xFFFFFFFFu;
        }
        m_getMask = 128;
    }
    return (m_getBuffer & m_getMask) != 0;
}

void LZARI::Output(int bit) {
    PutBit(bit);
    // The held-back bits are the opposite of the one now settled: with m_shifts 2, bit 1 goes out
    // as 1 0 0.
    for (; m_shifts > 0; --m_shifts) PutBit(!bit);
}

// The 256 slots above N are tree roots, one per first byte, with a right child only; NIL in m_dad
// marks a string that is in no tree.
void LZARI::InitTree() {
    for (int i = N + 1; i <= N + 256; ++i) m_rson[i] = NIL;
    for (int i = 0; i < N; ++i) m_dad[i] = NIL;
}

void LZARI::InsertNode(int r) {
    int cmp = 1;
    const uint8_t* key = &m_textBuf[r];
    int p = N + 1 + key[0];
    m_rson[r] = m_lson[r] = NIL;
    m_matchLength = 0;
    for (;;) {
        if (cmp >= 0) {
            if (m_rson[p] != NIL) {
                p = m_rson[p];
            } else {
                m_rson[p] = r;
                m_dad[r] = p;
                return;
            }
        } else {
            if (m_lson[p] != NIL) {
                p = m_lson[p];
            } else {
                m_lson[p] = r;
                m_dad[r] = p;
                return;
            }
        }
        int i = 1;
        for (; i < F; ++i)
            if ((cmp = int(key[i]) - int(m_textBuf[p + i])) != 0) break;
        if (i > THRESHOLD) {
            if (i > m_matchLength) {
                // The distance back around the ring: r 10 and p 4090 give 16.
                m_matchPosition = (r - p) & (N - 1);
                if ((m_matchLength = i) >= F) break;
            } else if (i == m_matchLength) {
                int temp = (r - p) & (N - 1);
                if (temp < m_matchPosition) m_matchPosition = temp;
            }
        }
    }
    // A full match: r takes p's place in the tree.
    m_dad[r] = m_dad[p];
    m_lson[r] = m_lson[p];
    m_rson[r] = m_rson[p];
    // NIL is N, a real slot of m_dad, so a missing child needs no test here.
    m_dad[m_lson[p]] = r;
    m_dad[m_rson[p]] = r;
    if (m_rson[m_dad[p]] == p)
        m_rson[m_dad[p]] = r;
    else
        m_lson[m_dad[p]] = r;
    m_dad[p] = NIL;
}

void LZARI::DeleteNode(int p) {
    if (m_dad[p] == NIL) return;
    int q;
    if (m_rson[p] == NIL) {
        q = m_lson[p];
    } else if (m_lson[p] == NIL) {
        q = m_rson[p];
    } else {
        // With two children, p is replaced by the largest string of its left subtree, whose own
        // left child first moves up into its place.
        q = m_lson[p];
        if (m_rson[q] != NIL) {
            do {
                q = m_rson[q];
            } while (m_rson[q] != NIL);
            m_rson[m_dad[q]] = m_lson[q];
            m_dad[m_lson[q]] = m_dad[q];
            m_lson[q] = m_lson[p];
            m_dad[m_lson[p]] = q;
        }
        m_rson[q] = m_rson[p];
        m_dad[m_rson[p]] = q;
    }
    m_dad[q] = m_dad[p];
    if (m_rson[m_dad[p]] == p)
        m_rson[m_dad[p]] = q;
    else
        m_lson[m_dad[p]] = q;
    m_dad[p] = NIL;
}

// Cumulative counts fall as the symbol rises: sym owns [m_symCum[sym], m_symCum[sym - 1]), and
// m_symCum[0] is the total, 314 at first.
void LZARI::StartModel() {
    m_symCum[N_CHAR] = 0;
    for (int sym = N_CHAR; sym >= 1; --sym) {
        int ch = sym - 1;
        m_charToSym[ch] = sym;
        m_symToChar[sym] = ch;
        m_symFreq[sym] = 1;
        m_symCum[sym - 1] = m_symCum[sym] + m_symFreq[sym];
    }
    // No real symbol has frequency 0, so this stops the backward scan in UpdateModel.
    m_symFreq[0] = 0;
    m_positionCum[N] = 0;
    for (int i = N; i >= 1; --i) m_positionCum[i - 1] = m_positionCum[i] + 10000 / (i + 200);
}

void LZARI::UpdateModel(int sym) {
    // Halving at 32767 keeps range * total within 32 bits, the range being at most 131072.
    // Rounding up keeps every symbol's frequency at least 1.
    if (m_symCum[0] >= MAX_CUM) {
        uint32_t c = 0;
        for (int i = N_CHAR; i > 0; --i) {
            m_symCum[i] = c;
            c += (m_symFreq[i] = (m_symFreq[i] + 1) >> 1);
        }
        m_symCum[0] = c;
    }
    int i = sym;
    while (m_symFreq[i] == m_symFreq[i - 1]) --i;
    // Keeps frequencies descending: with 4 3 3 3, counting the fourth symbol swaps it into second
    // place and gives 4 4 3 3.
    if (i < sym) {
        int chI = m_symToChar[i], chSym = m_symToChar[sym];
        m_symToChar[i] = chSym;
        m_symToChar[sym] = chI;
        m_charToSym[chI] = sym;
        m_charToSym[chSym] = i;
    }
    ++m_symFreq[i];
    while (--i >= 0) ++m_symCum[i];
}

// Narrows the coding interval to the cumulative-frequency slice [low, high) of 'total' and shifts out
// every bit that the interval has settled.
void LZARI::EncodeInterval(uint32_t high, uint32_t low, uint32_t total) {
    uint32_t range = m_high - m_low;
    // Needs the old m_low, so it comes first. From the full interval, slice [1, 2) of 4 gives
    // 32768 to 65536, which sends 0, then 1, and is full again.
    m_high = m_low + (range * high) / total;
    m_low += (range * low) / total;
    for (;;) {
        if (m_high <= Q2) {
            Output(0);
        } else if (m_low >= Q2) {
            Output(1);
            m_low -= Q2;
            m_high -= Q2;
        } else if (m_low >= Q1 && m_high <= Q3) {
            // The interval straddles the middle, so the bit is still open; it is counted and the
            // interval widened, which keeps it from shrinking too far to hold every slice.
            ++m_shifts;
            m_low -= Q1;
            m_high -= Q1;
        } else {
            break;
        }
        m_low += m_low;
        m_high += m_high;
    }
}

void LZARI::EncodeChar(int ch) {
    const int sym = m_charToSym[ch];
    EncodeInterval(m_symCum[sym - 1], m_symCum[sym], m_symCum[0]);
    UpdateModel(sym);
}

void LZARI::EncodePosition(int position) {
    EncodeInterval(m_positionCum[position], m_positionCum[position + 1], m_positionCum[0]);
}

void LZARI::EncodeEnd() {
    ++m_shifts;
    Output(m_low < Q1 ? 0 : 1);
    // Seven more bits complete the byte that holds the last meaningful one.
    for (int i = 0; i < 7; ++i) PutBit(0);
}

int LZARI::BinarySearchSym(uint32_t x) const {
    int i = 1, j = N_CHAR;
    while (i < j) {
        int k = (i + j) / 2;
        if (m_symCum[k] > x)
            i = k + 1;
        else
            j = k;
    }
    return i;
}

int LZARI::BinarySearchPos(uint32_t x) const {
    int i = 1, j = N;
    while (i < j) {
        int k = (i + j) / 2;
        if (m_positionCum[k] > x)
            i = k + 1;
        else
            j = k;
    }
    return i - 1;
}

// Mirrors EncodeInterval: narrows the interval to [low, high) of 'total' and reads in a bit for every
// bit the encoder shifted out.
void LZARI::DecodeInterval(uint32_t high, uint32_t low, uint32_t total) {
    uint32_t range = m_high - m_low;
    m_high = m_low + (range * high) / total;
    m_low += (range * low) / total;
    for (;;) {
        if (m_low >= Q2) {
            m_value -= Q2;
            m_low -= Q2;
            m_high -= Q2;
        } else if (m_low >= Q1 && m_high <= Q3) {
            m_value -= Q1;
            m_low -= Q1;
            m_high -= Q1;
        } else if (m_high > Q2) {
            break;
        }
        m_low += m_low;
        m_high += m_high;
        m_value = 2 * m_value + GetBit();
    }
}

int LZARI::DecodeChar() {
    uint32_t range = m_high - m_low;
    // Inverts the encoder's scaling; the + 1 and - 1 offset its rounding down. In the full
    // interval with total 4, value 32768 gives 1 and 32767 gives 0.
    int sym = BinarySearchSym(((m_value - m_low + 1) * m_symCum[0] - 1) / range);
    DecodeInterval(m_symCum[sym - 1], m_symCum[sym], m_symCum[0]);
    int ch = m_symToChar[sym];
    UpdateModel(sym);
    return ch;
}

int LZARI::DecodePosition() {
    uint32_t range = m_high - m_low;
    int position = BinarySearchPos(((m_value - m_low + 1) * m_positionCum[0] - 1) / range);
    DecodeInterval(m_positionCum[position], m_positionCum[position + 1], m_positionCum[0]);
    return position;
}

std::string LZARI::Encode(std::string_view input) {
    std::string out;
    m_out = &out;
    if (input.size() > 0xFFFFFFFFu) throw LzariError("Write Error");
    uint32_t size = uint32_t(input.size());
    for (int i = 0; i < 4; ++i) out.push_back(char((size >> (8 * i)) & 0xFF));
    m_codeSize = 4;
    if (size == 0) return out;
    size_t in = 0;
    auto next = [&](int& c) {
        if (in >= input.size()) return false;
        c = uint8_t(input[in++]);
        return true;
    };

    StartModel();
    InitTree();
    int s = 0, r = N - F;
    for (int i = s; i < r; ++i) m_textBuf[i] = ' ';
    int len = 0, c = 0;
    for (; len < F && next(c); ++len) m_textBuf[r + len] = uint8_t(c);
    m_textSize = uint32_t(len);
    // Strings starting in the spaces before r can match from the outset. r itself goes in last,
    // because InsertNode overwrites the match found before.
    for (int i = 1; i <= F; ++i) InsertNode(r - i);
    InsertNode(r);
    do {
        // A match may run into stale bytes beyond the end of the input.
        if (m_matchLength > len) m_matchLength = len;
        if (m_matchLength <= THRESHOLD) {
            m_matchLength = 1;
            EncodeChar(m_textBuf[r]);
        } else {
            // Lengths 3 to 60 become symbols 256 to 313, just above the literal bytes.
            EncodeChar(255 - THRESHOLD + m_matchLength);
            EncodePosition(m_matchPosition - 1);
        }
        int last = m_matchLength;
        int i = 0;
        for (; i < last && next(c); ++i) {
            // The old string must leave its tree before its bytes change, or the tree's order
            // breaks.
            DeleteNode(s);
            m_textBuf[s] = uint8_t(c);
            // The first F - 1 bytes are repeated past N so that InsertNode can compare F bytes
            // without wrapping.
            if (s < F - 1) m_textBuf[s + N] = uint8_t(c);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            InsertNode(r);
        }
        m_textSize += uint32_t(i);
        // With the input used up, the window still moves past the rest of the match while len
        // shrinks to 0.
        while (i++ < last) {
            DeleteNode(s);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len) InsertNode(r);
        }
    } while (len > 0);
    EncodeEnd();
    m_out = nullptr;
    return out;
}

void LZARI::Decode(std::string_view input, std::string& output) {
    if (input.size() < 4) throw LzariError("Read Error");
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i) size |= uint32_t(uint8_t(input[i])) << (8 * i);
    m_textSize = size;
    if (size == 0) return;
    m_in = input;
    m_inPos = 4;
    // Loads 17 bits, the width of the full interval.
    for (int i = 0; i < M + 2; ++i) m_value = 2 * m_value + GetBit();
    StartModel();
    for (int i = 0; i < N - F; ++i) m_textBuf[i] = ' ';
    int r = N - F;
    for (uint32_t count = 0; count < size;) {
        int c = DecodeChar();
        if (c < 256) {
            output.push_back(char(c));
            m_textBuf[r++] = uint8_t(c);
            r &= N - 1;
            ++count;
        } else {
            // The coded position is the distance less one: r 100 and position 4 give start 95.
            int start = (r - DecodePosition() - 1) & (N - 1);
            int length = c - 255 + THRESHOLD;
            // Copies byte by byte because a match may overlap its own output: distance 1 repeats
            // the last byte.
            for (int k = 0; k < length && count < size; ++k) {
                uint8_t b = m_textBuf[(start + k) & (N - 1)];
                output.push_back(char(b));
                m_textBuf[r++] = b;
                r &= N - 1;
                ++count;
            }
        }
    }
}

bool LZARI::DecodeFile(const std::string& inPath, const std::string& outPath) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> in(std::fopen(inPath.c_str(), "rb"));
    std::unique_ptr<std::FILE, Closer> out(std::fopen(outPath.c_str(), "wb"));
    if (!in || !out) return false;
    std::string coded;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0) coded.append(buf, n);
    std::string plain;
    // Nothing is written until decoding has succeeded, so an error leaves the output file empty.
    Decode(coded, plain);
    if (!plain.empty() && std::fwrite(plain.data(), 1, plain.size(), out.get()) != plain.size())
        throw LzariError("Write Error");
    // Buffered data may fail only here, and Closer ignores the result of fclose.
    if (std::fflush(out.get()) != 0) throw LzariError("Write Error");
    return true;
}
