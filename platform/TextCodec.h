#pragma once
// Text conversion at the file boundary. Inside the program every string is UTF-8; the drawing
// files, stores and RTF keep the system's 8-bit Chinese code page (GBK). All conversion goes
// through these functions.
#include <memory>
#include <string>
#include <string_view>

namespace TextCodec {

// The two GBK conversions below for many strings in a row (an archive's records): each direction's
// converter is opened on first use and closed with this object. Results are those of the free
// functions. Not for use by two threads at once.
class GbkConverter {
public:
    GbkConverter();
    ~GbkConverter();
    GbkConverter(const GbkConverter&) = delete;
    GbkConverter& operator=(const GbkConverter&) = delete;

    std::string ToGbk(std::string_view utf8);
    std::string ToUtf8(std::string_view gbk);

private:
    struct Converters;
    std::unique_ptr<Converters> m_cv;
};

// UTF-8 -> GBK. A character GBK cannot hold becomes '?' (visible, never dropped silently).
// Invalid UTF-8 bytes are treated the same way.
std::string Utf8ToGbk(std::string_view utf8);

// GBK -> UTF-8. Invalid or truncated GBK bytes become U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

// Windows Western code page 1252 (the code page of Western fonts) -> UTF-8. Undefined bytes become U+FFFD.
std::string Cp1252ToUtf8(std::string_view text);

// UTF-16LE (as stored by the archive's wide-string form) <-> UTF-8. Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);
std::u16string Utf8ToUtf16(std::string_view utf8);

// UTF-8 <-> UTF-32 (wide strings of this platform).
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

// True when every byte sequence is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace TextCodec
