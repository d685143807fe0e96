/*
 * Spreads a per-index task over several threads and gives one yes or no for the whole. ForEach
 * hands out runs of indices from a shared atomic counter, and a shared flag, set by a false answer
 * or an exception, stops further runs. ForEachFigure splits a long list into figures fit for
 * threads and figures kept on the calling thread, and passes both to ForEach.
 */
#include "editor/model/FigureThreads.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "attributes/records/FillStruct.h"
#include "attributes/records/ShadowStruct.h"
#include "attributes/records/TextStruct.h"
#include "editor/model/DrawObj.h"
#include "platform/SlabPool.h"

namespace FigureThreads {

// hardware_concurrency may answer 0 when the count is unknown; the clamp makes that 1, which means
// no helpers.
unsigned Threads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 8u); }

bool PlainKind(int kind) {
    switch (kind) {
    case 4: case 5: case 6: case 7: case 8: case 26: return true;
    default: return false;
    }
}

bool PlainOnAnyThread(const CDrawObj& figure) {
    if (!PlainKind(figure.m_nObjectKind)) return false;
    // A picture in a record is decoded on loading: that is left to the window's thread.
    return !figure.m_fill->m_Texture.PeekBitmap() && !figure.m_shadow->m_Texture.PeekBitmap() &&
           !figure.m_text->m_Texture.PeekBitmap();
}

bool ManyPlain(const CObjList& figures) {
    return figures.size() >= kManyFigures && Threads() > 1 &&
           std::all_of(figures.begin(), figures.end(), [](const CDrawObj* f) { return PlainOnAnyThread(*f); });
}

bool ForEach(size_t count, const std::function<bool(size_t)>& each, const std::function<bool()>& here) {
    std::atomic<bool> failed{false};
    std::atomic<size_t> next{0};
    const auto work = [&] {
        SlabPool::ThreadBlocks blocks;  // figures made and dropped: no waiting on the pool's lock
        try {
            for (;;) {
                // With a count of 300, the claims 0 and 256 cover 0 to 255 and 256 to 299, and a
                // claim of 512 ends the loop. The flag is read only between runs, so after a
                // failure elsewhere a thread still finishes its run.
                const size_t from = next.fetch_add(kRun);
                if (from >= count || failed) return;
                for (size_t i = from; i < std::min(from + kRun, count); ++i)
                    if (!each(i)) {
                        failed = true;
                        return;
                    }
            }
        } catch (...) {
            failed = true;
        }
    };
    std::vector<std::thread> helpers;
    try {
        // Helper i starts only when count exceeds 1024 * i: 4096 items get at most three helpers.
        for (unsigned i = 1; i < Threads() && count > kManyFigures / 4 * i; ++i) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: those started and this one do the work.
    }
    try {
        if (here && !here()) failed = true;
    } catch (...) {
        failed = true;
    }
    work();
    // The helpers use this call's locals by reference, so they must end before it returns.
    for (std::thread& t : helpers) t.join();
    return !failed;
}

bool ForEachFigure(const std::vector<CDrawObj*>& figures, const std::function<bool(size_t, bool)>& each) {
    if (figures.size() < kManyFigures || Threads() < 2) {
        for (size_t i = 0; i < figures.size(); ++i)
            if (!each(i, false)) return false;
        return true;
    }
    std::vector<size_t> anywhere, here;
    anywhere.reserve(figures.size());
    for (size_t i = 0; i < figures.size(); ++i) (PlainOnAnyThread(*figures[i]) ? anywhere : here).push_back(i);
    return ForEach(
        anywhere.size(), [&](size_t k) { return each(anywhere[k], true); },
        [&] {
            for (size_t i : here)
                if (!each(i, false)) return false;
            return true;
        });
}

}  // namespace FigureThreads
