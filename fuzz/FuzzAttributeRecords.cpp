// Attribute records: the first byte chooses the record, the rest is its stored form. A record
// that loads stores bytes that load again and store the very same bytes.
#include <cstdint>
#include <vector>

#include "attributes/records/AttributeRecords.h"
#include "fuzz/FuzzCommon.h"
#include "platform/Archive.h"

namespace {

template <class Record> std::vector<uint8_t> Cycle(const uint8_t* data, size_t size, bool& loaded) {
    Record record;
    loaded = false;
    try {
        CArchive in(data, size);
        record.Serialize(in);
    } catch (const CArchiveException&) {
        return {};
    }
    loaded = true;
    CArchive out;
    record.Serialize(out);
    return out.GetBuffer();
}

template <class Record> void Check(const uint8_t* data, size_t size) {
    bool loaded = false;
    const std::vector<uint8_t> first = Cycle<Record>(data, size, loaded);
    if (!loaded) return;
    const std::vector<uint8_t> second = Cycle<Record>(first.data(), first.size(), loaded);
    FUZZ_CHECK(loaded);
    FUZZ_CHECK(second == first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t* rest = data + 1;
    const size_t n = size - 1;
    switch (data[0] % 7) {
    case 0: Check<BrushStruct>(rest, n); break;
    case 1: Check<TextureStruct>(rest, n); break;
    case 2: Check<CustomStruct>(rest, n); break;
    case 3: Check<LineStruct>(rest, n); break;
    case 4: Check<FillStruct>(rest, n); break;
    case 5: Check<ShadowStruct>(rest, n); break;
    default: Check<TextStruct>(rest, n); break;
    }
    return 0;
}
