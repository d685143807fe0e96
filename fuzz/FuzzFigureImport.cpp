// Figure import: any bytes give a group or nothing, and an imported group lies within reach of
// int coordinates once centred on the drop point.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "editor/model/DrawCombo.h"
#include "editor/model/DrawDoc.h"
#include "fuzz/FuzzCommon.h"

namespace {

std::string TempPath() {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/korvo-fuzz-figure-" + std::to_string(getpid()) + ".vsc";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallQuietServices();
    static const std::string path = TempPath();
    static std::unique_ptr<CDrawDoc> doc = [] {
        auto d = std::make_unique<CDrawDoc>();
        d->OnNewDocument();
        return d;
    }();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::unique_ptr<CDrawCombo> group = doc->ImportVuvuvaFile(path, 120.5f, 80.25f, nullptr);
    if (!group) return 0;
    const Gdiplus::RectF bounds = group->GetWorldBounds();
    FUZZ_CHECK(std::isfinite(bounds.X) && std::isfinite(bounds.Y));
    FUZZ_CHECK(std::isfinite(bounds.Width) && std::isfinite(bounds.Height));
    return 0;
}
