#include "editor/model/GeometryLimits.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "attributes/records/FillStruct.h"
#include "attributes/records/LineStruct.h"
#include "attributes/records/ShadowStruct.h"
#include "attributes/records/TextStruct.h"
#include "editor/model/DrawCombo.h"
#include "editor/model/ObjectKindFactory.h"
#include "geometry/Bound.h"
#include "platform/Archive.h"
#include "platform/GdiplusMatrix.h"
#include "platform/SlabPool.h"

namespace GeometryLimits {

bool InRange(const Gdiplus::Matrix& m) {
    for (int i = 0; i < 6; ++i)
        if (!InRange(m.Data()[i])) return false;
    return true;
}

bool InRange(const LineStruct& line) {
    return InRange(line.GetLineWidth()) && InRange(line.GetLineStartArrowSize()) && InRange(line.GetLineEndArrowSize());
}

bool InRange(const ShadowStruct& shadow) { return InRange(shadow.GetXOffsert()) && InRange(shadow.GetYOffsert()); }

bool Inverse(const Gdiplus::Matrix& m, Gdiplus::Matrix& inverse) {
    if (!InRange(m)) return false;
    Gdiplus::Matrix inv = m;
    if (inv.Invert() != Gdiplus::Ok) return false;
    for (int i = 0; i < 4; ++i)
        if (!InRange(inv.Data()[i])) return false;
    inverse = inv;
    return true;
}

bool Invertible(const Gdiplus::Matrix& m) {
    Gdiplus::Matrix inverse;
    return Inverse(m, inverse);
}

bool InRange(const RazevoVari::Bound& contour) {
    POSITION pos = contour.GetPointHeadPosition();
    for (int i = 0; i < contour.GetPointCount(); ++i) {
        const RazevoVari::Vuvuva2D v = contour.GetPointNext(pos);
        if (!InRange(v.x) || !InRange(v.y)) return false;
    }
    return true;
}

namespace {
// The memory of the last check's bytes, kept for the next store: a figure is often checked again
// soon, as large (a dropped group at the release), and a store that grows its buffer step by step
// copies its bytes and meets fresh pages at every step.
thread_local std::vector<uint8_t> t_room;
}  // namespace

bool ReadsBack(CDrawObj& figure) {
    try {
        std::unique_ptr<CArchive> room = CArchive::StoringInto(std::move(t_room));
        t_room.clear();
        CArchive& stored = *room;
        figure.Serialize(stored);
        // Read into an object of the figure's class: a group reads its members afresh.
        std::unique_ptr<CDrawObj> again;
        if (dynamic_cast<CDrawCombo*>(&figure)) {
            again = std::make_unique<CDrawCombo>();
        } else if (const char* name = ObjectKindFactory::ClassName(figure.m_nObjectKind);
                   name && ObjectKindFactory::IsRegistered(figure.m_nObjectKind) &&
                   std::string_view(name) == figure.GetRuntimeClass()) {
            // A new object of the class, as a loader makes it: a copy's points would only be read over.
            StoredGuidScope keep;
            again = ObjectKindFactory::Create(figure.m_nObjectKind, figure.m_pCanvas);
        } else {
            again.reset(figure.Clone(figure.m_pCanvas, 1));
        }
        // The stored bytes themselves are read: a copy of them would be another pass over as many.
        CArchive ar(stored.TakeBuffer());
        again->Serialize(ar);
        again->RecalcPath();
        t_room = ar.TakeBytes();
        CArchive::KeepAsRoom(t_room);
        // As a group or a layer checks its members once read: bounds rebuilt included, and a group's
        // placement bounds.
        return InRange(again->GetPosition()) && InRange(again->GetWorldBounds()) &&
               InRange(CDrawCombo::PlacementBounds(*again));
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// The kinds whose record and outline are read and built from the figure's own bytes alone: the
// rectangles, the ellipses and the five-pointed star. A picture in one of the records is decoded on
// loading, and is left to the window's thread.
bool CheckedOnAnyThread(const CDrawObj& figure) {
    switch (figure.m_nObjectKind) {
    case 4: case 5: case 6: case 7: case 8: case 26: break;
    default: return false;
    }
    return !figure.m_fill->m_Texture.PeekBitmap() && !figure.m_shadow->m_Texture.PeekBitmap() &&
           !figure.m_text->m_Texture.PeekBitmap();
}

}  // namespace

bool AllReadBack(const std::list<CDrawObj*>& figures) {
    // Below this many a check is over before threads would have started.
    constexpr size_t kMany = 4096;
    const unsigned cores = std::min(std::thread::hardware_concurrency(), 8u);
    if (figures.size() < kMany || cores < 2) {
        for (CDrawObj* figure : figures)
            if (!ReadsBack(*figure)) return false;
        return true;
    }
    std::vector<CDrawObj*> anywhere, here;
    anywhere.reserve(figures.size());
    for (CDrawObj* figure : figures) (CheckedOnAnyThread(*figure) ? anywhere : here).push_back(figure);
    std::atomic<bool> failed{false};
    std::atomic<size_t> next{0};
    const auto work = [&] {
        constexpr size_t kChunk = 256;
        SlabPool::ThreadBlocks blocks;  // each check makes and drops a figure: no waiting on the pool's lock
        try {
            for (;;) {
                const size_t from = next.fetch_add(kChunk);
                if (from >= anywhere.size() || failed) return;
                for (size_t i = from; i < std::min(from + kChunk, anywhere.size()); ++i)
                    if (!ReadsBack(*anywhere[i])) {
                        failed = true;
                        return;
                    }
            }
        } catch (...) {
            failed = true;
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < cores && anywhere.size() > kMany / 4 * i; ++i) helpers.emplace_back(work);
    for (CDrawObj* figure : here)
        if (failed || !ReadsBack(*figure)) {
            failed = true;
            break;
        }
    work();
    for (std::thread& t : helpers) t.join();
    return !failed;
}

void Require(bool inRange, const char* what) {
    if (!inRange) throw BeyondReach(std::string(what) + " lies beyond the drawing's reach");
}

}  // namespace GeometryLimits
