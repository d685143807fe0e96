// Compound files: a file the reader accepts holds no more stream data than its own size, and its
// tree survives being written and read again unchanged.
#include <cstdint>
#include <functional>
#include <string_view>

#include "fuzz/FuzzCommon.h"
#include "platform/CompoundFileFormat.h"

namespace {

uint64_t StreamBytes(const Stg::Node& node) {
    uint64_t total = node.data.size();
    for (const auto& kid : node.children) total += StreamBytes(*kid);
    return total;
}

bool SameTree(const Stg::Node& a, const Stg::Node& b) {
    if (a.name != b.name || a.type != b.type || a.data != b.data || a.children.size() != b.children.size())
        return false;
    if (a.IsStorage() && (a.clsid != b.clsid || a.stateBits != b.stateBits)) return false;
    for (size_t i = 0; i < a.children.size(); ++i)
        if (!SameTree(*a.children[i], *b.children[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<Stg::Node> root;
    if (Stg::DecodeCompoundFile(std::string_view(reinterpret_cast<const char*>(data), size), root) != Stg::Error::None)
        return 0;
    FUZZ_CHECK(StreamBytes(*root) <= size);
    const std::string written = Stg::EncodeCompoundFile(*root);
    std::shared_ptr<Stg::Node> back;
    FUZZ_CHECK(Stg::DecodeCompoundFile(written, back) == Stg::Error::None);
    FUZZ_CHECK(SameTree(*root, *back));
    return 0;
}
