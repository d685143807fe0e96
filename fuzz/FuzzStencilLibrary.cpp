// The stencil library store: any bytes as the store's compound file open as a store or not at all.
// Every element the stencil list shows (its figure, icon and note) stores again through the store as
// a new element, which reads back byte for byte; its figure, when the stencil drop takes it in, makes
// a new stencil (as the stencil list makes one from the dropped figure) that the drop takes in again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/model/Canvas.h"
#include "editor/model/DrawCombo.h"
#include "editor/model/DrawDoc.h"
#include "editor/shell/stencils/StencilElement.h"
#include "editor/shell/stencils/StencilLibraryStore.h"
#include "fuzz/FuzzCommon.h"

namespace {

constexpr float kDropX = 120.5f, kDropY = 80.25f;
// Storages looked at on each level: enough for every seed, few enough to keep a run short.
constexpr size_t kMaxPerLevel = 4;

std::vector<std::string> Children(StencilLibraryStore& store, const StoragePath& path) {
    std::vector<std::string> names;
    if (store.ListStorages(path, names) != Stg::Error::None) return {};
    if (names.size() > kMaxPerLevel) names.resize(kMaxPerLevel);
    return names;
}

// The element's figure as the stencil drop takes it in, made into a stencil again as the stencil list
// makes one from the dropped figure; empty when the drop takes nothing in.
std::vector<uint8_t> Restencil(const std::vector<uint8_t>& figure) {
    CDrawDoc doc;
    doc.OnNewDocument();
    std::unique_ptr<CDrawCombo> group = doc.ImportVuvuvaData(figure, kDropX, kDropY, nullptr);
    if (!group) return {};
    CCanvas& layer = *doc.GetCurrentLayer();
    layer.AddObjects({group.release()}, "");
    layer.SelectAll();
    std::vector<uint8_t> stencil = StencilFigureBytes(layer.m_lstSelection, &layer);
    FUZZ_CHECK(doc.ImportVuvuvaData(stencil, kDropX, kDropY, nullptr) != nullptr);
    return stencil;
}

// Stores the element as a new element of 'copy' and checks that it reads back as it was stored; its
// note as the store reads it back (a note of bytes that are no GBK text reads as the replacement
// character, stored as "?") stores again as the same note.
void StoreAgain(StencilLibraryStore& copy, const StoragePath& type, const std::string& name,
                const std::string& note, const std::vector<uint8_t>& figure, const std::vector<uint8_t>& icon) {
    std::string text = note;
    for (int round = 0; round < 2; ++round) {
        std::string made;
        FUZZ_CHECK(copy.CreateElement(type, name, text, figure, icon, made));
        const StoragePath element = {type[0], type[1], type[2], made};
        std::vector<uint8_t> bytes;
        std::string back;
        FUZZ_CHECK(copy.ReadStream(element, StencilLibraryStore::kDrawCmd, bytes) && bytes == figure);
        FUZZ_CHECK(copy.ReadStream(element, StencilLibraryStore::kIcon, bytes) && bytes == icon);
        FUZZ_CHECK(copy.ReadNote(element, back));
        FUZZ_CHECK(round == 0 || back == text);
        text = back;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallQuietServices();
    static const std::string path = TempPath("stencil-in", ".korvo"), copyPath = TempPath("stencil-copy", ".korvo");
    if (!WriteFile(path, data, size)) return 0;
    StencilLibraryStore store;
    if (!store.File().OpenStorageFile(path, StencilLibraryStore::kMode)) return 0;
    StencilLibraryStore copy;
    FUZZ_CHECK(copy.CreateNew(copyPath));
    const StoragePath type = {StencilLibraryStore::kLocalLibrary, "T", "T"};
    std::string made;
    FUZZ_CHECK(copy.CreateUnique({StencilLibraryStore::kLocalLibrary}, "T", made) && made == "T");
    FUZZ_CHECK(copy.CreateUnique({StencilLibraryStore::kLocalLibrary, "T"}, "T", made) && made == "T");

    for (const std::string& library : Children(store, {}))
        for (const std::string& stencil : Children(store, {library}))
            for (const std::string& kind : Children(store, {library, stencil}))
                for (const std::string& name : Children(store, {library, stencil, kind})) {
                    const StoragePath element = {library, stencil, kind, name};
                    std::vector<uint8_t> figure, icon;
                    std::string note;
                    IconPixels pixels;
                    // The stencil list shows an element by its icon and drops its figure.
                    if (!store.ReadStream(element, StencilLibraryStore::kIcon, icon) ||
                        !StencilIcon::ReadIconFile(icon, pixels))
                        continue;
                    store.ReadStream(element, StencilLibraryStore::kDrawCmd, figure);
                    FUZZ_CHECK(store.ReadNote(element, note));
                    StoreAgain(copy, type, name, note, figure, icon);
                    const std::vector<uint8_t> again = Restencil(figure);
                    if (!again.empty()) StoreAgain(copy, type, name, note, again, StencilIcon::WriteIconFile(pixels));
                }
    return 0;
}
