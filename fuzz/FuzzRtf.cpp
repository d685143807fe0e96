// RTF: whatever the reader makes of the bytes, writing it and reading it back gives the same
// document, and writing that again gives the same bytes.
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCommon.h"
#include "platform/Rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const RichText::RtfReadResult first = RichText::ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!first.ok) return 0;
    const std::string written = RichText::WriteRtf(first.document);
    const RichText::RtfReadResult second = RichText::ReadRtf(written);
    FUZZ_CHECK(second.ok && !second.truncated);
    FUZZ_CHECK(second.document == first.document);
    FUZZ_CHECK(RichText::WriteRtf(second.document) == written);
    return 0;
}
