#include "editor/shapes/text/WideRecord.h"

#include <cstdint>

#include "platform/Archive.h"
#include "platform/TextCodec.h"

namespace WideRecord {

void Write(CArchive& ar, const std::u16string& s) {
    ar << uint8_t(0xFF) << uint16_t(0xFFFE);
    const size_t n = s.size();
    if (n < 0xFF) {
        ar << uint8_t(n);
    } else if (n < 0xFFFE) {
        ar << uint8_t(0xFF) << uint16_t(n);
    } else {
        if (n > 0xFFFFFFFFu) throw CArchiveException(CArchiveException::generic, "text too long");
        ar << uint8_t(0xFF) << uint16_t(0xFFFF) << uint32_t(n);
    }
    for (char16_t c : s) ar << uint16_t(c);
}

// ReadString reads both forms: the wide one as it is, a narrow one from the program's code page.
std::u16string Read(CArchive& ar) { return TextCodec::Utf8ToUtf16(ar.ReadString()); }

}  // namespace WideRecord
