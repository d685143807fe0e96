// Figure data: any bytes give a group or nothing, through both readers (the stencil drop's import of
// a group record, and 插入图元's figure file with its layer record). What either reader takes in
// stores again as figure data through our own writers (a stencil element's figure, a figure file),
// that stored form is taken in again by both, and storing it once more gives the very same bytes.
// The drop also moves the figures to the drop point, and may refuse figures whose matrices stretch
// their own frame so far that the move would carry them beyond the drawing's reach: dropped where
// they lie (nothing moves) they are always taken in.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/model/Canvas.h"
#include "editor/model/DrawCombo.h"
#include "editor/model/DrawDoc.h"
#include "editor/shell/stencils/StencilElement.h"
#include "editor/view/InsertCommands.h"
#include "editor/view/SheetCommands.h"
#include "fuzz/FuzzCommon.h"

namespace {

constexpr float kDropX = 120.5f, kDropY = 80.25f;

// 插入图元: the figures of a figure file, or null.
std::unique_ptr<CCanvas> ReadFigureFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!WriteFile(path, bytes.data(), bytes.size())) std::abort();
    std::string message;
    return InsertCommands::ReadFigureFile(path, message);
}

// Two figure files hold the same: their bytes differ at most in the GUID of the temporary layer that
// each store makes around the figures (the 36 characters after the magic and the GUID's length).
bool SameFigureFile(std::vector<uint8_t> a, std::vector<uint8_t> b) {
    constexpr size_t kGuidAt = 1 + 12 + 1, kGuidLength = 36;
    if (a.size() != b.size() || a.size() < kGuidAt + kGuidLength) return false;
    std::fill_n(a.begin() + kGuidAt, kGuidLength, 0);
    std::fill_n(b.begin() + kGuidAt, kGuidLength, 0);
    return a == b;
}

// Every way the figures in 'layer' (all selected) are stored as figure data is taken in again by
// both readers; the figure file of what 插入图元 took in stores the very same bytes again.
void CheckStoredForms(CDrawDoc& doc, const std::string& path) {
    CCanvas& layer = *doc.GetCurrentLayer();
    layer.SelectAll();
    // The centre of the figures, where the drop takes them in without moving them.
    Gdiplus::RectF bounds = CDrawCombo::PlacementBounds(*layer.m_lstMembers.front());
    for (const CDrawObj* figure : layer.m_lstMembers)
        Gdiplus::RectF::Union(bounds, bounds, CDrawCombo::PlacementBounds(*figure));
    const float hereX = bounds.X + bounds.Width * 0.5f, hereY = bounds.Y + bounds.Height * 0.5f;
    auto dropsWhereItLies = [&](const std::vector<uint8_t>& data) {
        doc.ImportVuvuvaData(data, kDropX, kDropY, nullptr);  // may refuse: see above
        return doc.ImportVuvuvaData(data, hereX, hereY, nullptr) != nullptr;
    };
    const std::vector<uint8_t> file = SheetCommands::FigureFileBytes(layer);
    FUZZ_CHECK(dropsWhereItLies(file));
    std::unique_ptr<CCanvas> inserted = ReadFigureFile(path, file);
    FUZZ_CHECK(inserted != nullptr);
    {
        CCanvas again;
        again.AddObjects(inserted->m_lstMembers, "");
        inserted->RemoveAllMembers();
        again.SelectAll();
        FUZZ_CHECK(SameFigureFile(SheetCommands::FigureFileBytes(again), file));
    }
    // A stencil of the first selected entry (the whole selection when several are selected).
    if (layer.m_lstMembers.size() > 1) layer.MakeSelectionGroup();
    const std::vector<uint8_t> stencil = StencilFigureBytes(layer.m_lstSelection, &layer);
    FUZZ_CHECK(dropsWhereItLies(stencil));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallQuietServices();
    static const std::string path = TempPath("figure", ".vsc");
    const std::vector<uint8_t> bytes(data, data + size);

    // The stencil drop.
    {
        CDrawDoc doc;
        doc.OnNewDocument();
        std::unique_ptr<CDrawCombo> group = doc.ImportVuvuvaData(bytes, kDropX, kDropY, nullptr);
        if (group) {
            const Gdiplus::RectF bounds = group->GetWorldBounds();
            FUZZ_CHECK(std::isfinite(bounds.X) && std::isfinite(bounds.Y));
            FUZZ_CHECK(std::isfinite(bounds.Width) && std::isfinite(bounds.Height));
            const std::vector<uint8_t> stored = CDrawDoc::StoreFigureData(*group);
            std::unique_ptr<CDrawCombo> again = doc.ImportVuvuvaData(stored, kDropX, kDropY, nullptr);
            FUZZ_CHECK(again != nullptr);
            FUZZ_CHECK(CDrawDoc::StoreFigureData(*again) == stored);
            doc.GetCurrentLayer()->AddObjects({group.release()}, "");
            CheckStoredForms(doc, path);
        }
    }
    // 插入图元.
    {
        CDrawDoc doc;
        doc.OnNewDocument();
        std::unique_ptr<CCanvas> figures = ReadFigureFile(path, bytes);
        if (figures && InsertCommands::InsertFigures(*doc.GetCurrentLayer(), *figures) > 0)
            CheckStoredForms(doc, path);
    }
    return 0;
}
