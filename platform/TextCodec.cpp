#include "platform/TextCodec.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <stdexcept>

namespace TextCodec {
namespace {

// One conversion; 'bad' is what an unconvertible or invalid input sequence becomes, and 'skip'
// how many input bytes such a sequence occupies (1 for the input's smallest unit).
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    std::string Run(std::string_view in, std::string_view bad, size_t unit) {
        std::string out;
        out.reserve(in.size() * 2 + 8);
        char buf[1024];
        char* src = const_cast<char*>(in.data());
        size_t left = in.size();
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        while (left > 0) {
            char* dst = buf;
            size_t room = sizeof buf;
            size_t r = iconv(cd_, &src, &left, &dst, &room);
            out.append(buf, static_cast<size_t>(dst - buf));
            if (r == static_cast<size_t>(-1)) {
                if (errno == E2BIG) continue;
                // EILSEQ (invalid or unconvertible) or EINVAL (truncated at the end): replace one
                // input sequence and go on.
                out.append(bad);
                size_t skip = SequenceLength(src, left, unit);
                src += skip;
                left -= skip;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    static size_t SequenceLength(const char* p, size_t left, size_t unit) {
        if (unit == 0) {  // UTF-8 input: skip one whole code point when it is well-formed
            unsigned char c = static_cast<unsigned char>(*p);
            size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
            if (n > left) return left;
            for (size_t i = 1; i < n; ++i)
                if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) return 1;
            return n;
        }
        if (unit == 1) {  // GBK input: a lead byte with a valid trail is skipped as a pair
            unsigned char c = static_cast<unsigned char>(*p);
            if (c >= 0x81 && c <= 0xFE && left >= 2) {
                unsigned char t = static_cast<unsigned char>(p[1]);
                if (t >= 0x40 && t <= 0xFE && t != 0x7F) return 2;
            }
            return 1;
        }
        return unit <= left ? unit : left;
    }
    iconv_t cd_;
};

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The code units of 'text' as 'size' little-endian bytes each.
template <class Unit>
std::string LittleEndianBytes(std::basic_string_view<Unit> text, size_t size) {
    std::string bytes;
    bytes.reserve(text.size() * size);
    for (Unit u : text) {
        auto c = static_cast<uint32_t>(u);
        for (size_t k = 0; k < size; ++k) bytes.push_back(static_cast<char>((c >> (8 * k)) & 0xFF));
    }
    return bytes;
}

// The code units held in 'bytes', 'size' little-endian bytes each; a trailing part unit is dropped.
template <class Unit>
std::basic_string<Unit> FromLittleEndianBytes(const std::string& bytes, size_t size) {
    std::basic_string<Unit> out(bytes.size() / size, Unit(0));
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data()) + size * i;
        uint32_t v = 0;
        for (size_t k = 0; k < size; ++k) v |= static_cast<uint32_t>(b[k]) << (8 * k);
        out[i] = static_cast<Unit>(v);
    }
    return out;
}

// ASCII reads the same in UTF-8 and GBK.
bool IsAscii(std::string_view text) {
    unsigned char any = 0;
    for (char c : text) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

}  // namespace

struct GbkConverter::Converters {
    std::unique_ptr<Iconv> toGbk, toUtf8;
    // The last text converted each way and its result: the records of a drawing repeat the same
    // few texts (a font name in every figure).
    std::string lastUtf8, lastUtf8AsGbk, lastGbk, lastGbkAsUtf8;
};

GbkConverter::GbkConverter() : m_cv(std::make_unique<Converters>()) {}
GbkConverter::~GbkConverter() = default;

std::string GbkConverter::ToGbk(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    if (utf8 == m_cv->lastUtf8) return m_cv->lastUtf8AsGbk;
    if (!m_cv->toGbk) m_cv->toGbk = std::make_unique<Iconv>("GBK", "UTF-8");
    std::string gbk = m_cv->toGbk->Run(utf8, "?", 0);
    m_cv->lastUtf8.assign(utf8);
    m_cv->lastUtf8AsGbk = gbk;
    return gbk;
}

std::string GbkConverter::ToUtf8(std::string_view gbk) {
    if (IsAscii(gbk)) return std::string(gbk);
    if (gbk == m_cv->lastGbk) return m_cv->lastGbkAsUtf8;
    if (!m_cv->toUtf8) m_cv->toUtf8 = std::make_unique<Iconv>("UTF-8", "GBK");
    std::string utf8 = m_cv->toUtf8->Run(gbk, kReplacement, 1);
    m_cv->lastGbk.assign(gbk);
    m_cv->lastGbkAsUtf8 = utf8;
    return utf8;
}

std::string Utf8ToGbk(std::string_view utf8) { return GbkConverter().ToGbk(utf8); }

std::string GbkToUtf8(std::string_view gbk) { return GbkConverter().ToUtf8(gbk); }

std::string Cp1252ToUtf8(std::string_view text) {
    if (text.empty()) return {};
    // Five bytes are undefined; every other byte is one character, converted in runs.
    auto undefined = [](char c) {
        unsigned char b = static_cast<unsigned char>(c);
        return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
    };
    Iconv cv("UTF-8", "CP1252");
    std::string out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !undefined(text[i])) continue;
        if (i > start) out += cv.Run(text.substr(start, i - start), kReplacement, 1);
        if (i < text.size()) out += kReplacement;
        start = i + 1;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    if (utf16.empty()) return {};
    Iconv cv("UTF-8", "UTF-16LE");
    return cv.Run(LittleEndianBytes(utf16, 2), kReplacement, 2);
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    if (utf8.empty()) return {};
    Iconv cv("UTF-16LE", "UTF-8");
    return FromLittleEndianBytes<char16_t>(cv.Run(utf8, std::string("\xFD\xFF", 2), 0), 2);
}

std::wstring Utf8ToWide(std::string_view utf8) {
    if (utf8.empty()) return {};
    Iconv cv("UTF-32LE", "UTF-8");
    return FromLittleEndianBytes<wchar_t>(cv.Run(utf8, std::string("\xFD\xFF\0\0", 4), 0), 4);
}

std::string WideToUtf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    Iconv cv("UTF-8", "UTF-32LE");
    return cv.Run(LittleEndianBytes(wide, 4), kReplacement, 4);
}

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace TextCodec
