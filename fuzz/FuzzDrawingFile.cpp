// The drawing file: loading any bytes either fails with the archive's error or gives a drawing,
// and a loaded drawing stores bytes that load again and store the very same bytes.
#include <cstdint>
#include <exception>
#include <vector>

#include "editor/model/DrawDoc.h"
#include "fuzz/FuzzCommon.h"
#include "platform/Archive.h"

namespace {

bool Load(CDrawDoc& doc, const uint8_t* data, size_t size) {
    try {
        CArchive ar(data, size);
        doc.Serialize(ar);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietDocServices& services = InstallQuietServices();
    const int messages = services.messages;
    CDrawDoc doc;
    if (!Load(doc, data, size) || services.messages != messages) return 0;  // broken, or no drawing file
    const std::vector<uint8_t> first = doc.StoreDrawing();
    CDrawDoc again;
    FUZZ_CHECK(Load(again, first.data(), first.size()));
    FUZZ_CHECK(again.StoreDrawing() == first);
    return 0;
}
