#pragma once
// CDrawingSnapshot: a drawing as it is at one moment, stored into a drawing file later, on another
// thread (the recovery copy's writer), while the window's thread goes on editing.
//
// Taking one costs the window's thread a list of each layer's figures, not the figures themselves.
// The edits of a layer put new versions of its figures in place of the old ones (the old ones stay in
// the undo history), so the figures listed stay as they were, with two exceptions that are watched:
// - Figures deleted (an undo history cut short, a deletion without a step, a layer going): while a
//   snapshot may still read figures, the figures the layers and their histories let go of are kept
//   instead of deleted (DeleteFigure), and deleted on the window's thread once no snapshot needs them
//   (FreeKeptFigures, which the program calls when idle). A layer that goes, with everything it holds,
//   first cancels the snapshots of it (BeforeLayerGoes).
// - The few changes made to a layer's figures in place (connectors following their figures, the zoom's
//   handle size, groups formed and dissolved and the changes inside groups, a figure hidden while its
//   text is edited, a measure's unit): the code that makes them first cancels the snapshots of that
//   layer (BeforeChangeInPlace), which then store nothing more and answer false; the recovery copy is
//   then made again at the next autosave. Selecting and saving change no figure (StoreAsRebuilt.h).
// A cancelled snapshot's store stops at the next figure, or at the next member of the group it is
// storing (at any depth); cancelling waits for that, which takes the time of one member's store.
// A snapshot may also hold figures of its own in place of a layer's (Substitute): those it is given
// when taken, such as the figure an open text edit would commit, which stands in the copy for the
// figure the edit hides. They are read by the store only, and deleted on the window's thread once the
// snapshot ends (as the figures kept are).
//
// The file stored is the one a save makes at that moment (CDrawDoc::Serialize), byte for byte: the
// layers as their rebuild before a save leaves them (their bounds from their figures, every figure's
// saved bounds its bounds), which the edits keep their figures at.
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CArchive;
class CCanvas;
class CDrawDoc;
class CDrawObj;

class CDrawingSnapshot {
public:
    // A figure of the copy that is not (yet) its layer's: 'figure' stands in place of 'replaced', one
    // of the layer's figures, or on the layer's top when 'replaced' is null; without 'figure',
    // 'replaced' is left out. The snapshot takes 'figure' over.
    struct Substitute {
        const CCanvas* layer = nullptr;
        const CDrawObj* replaced = nullptr;
        std::unique_ptr<CDrawObj> figure;
    };
    // The drawing now (window's thread), with 'substitutes' in place of the figures they name.
    static std::shared_ptr<CDrawingSnapshot> Take(const CDrawDoc& doc);
    static std::shared_ptr<CDrawingSnapshot> Take(const CDrawDoc& doc, std::vector<Substitute> substitutes);
    ~CDrawingSnapshot();
    CDrawingSnapshot(const CDrawingSnapshot&) = delete;
    CDrawingSnapshot& operator=(const CDrawingSnapshot&) = delete;

    // Stores the drawing file into 'ar' (any thread, once). False when the snapshot was cancelled
    // before or during the store (what 'ar' holds is then of no use); archive errors are thrown.
    bool Store(CArchive& ar);
    bool IsCancelled() const { return m_cancelled.load(std::memory_order_acquire); }

    // --- the window's thread ------------------------------------------------------------------------
    // Before a figure of 'layer' (or one inside its groups) is changed in place: the snapshots of the
    // layer are cancelled and none of them reads figures any more when this returns.
    static void BeforeChangeInPlace(const CCanvas* layer);
    // Before a layer is destroyed with its figures: the same, and the figures kept for its snapshots
    // are deleted.
    static void BeforeLayerGoes(const CCanvas* layer);
    // Deletes a figure that 'layer' (null: any layer), one of its groups or one of its undo steps let
    // go of, or keeps it until no snapshot of the layer may read it any more.
    static void DeleteFigure(CDrawObj* figure, const CCanvas* layer);
    // Deletes the figures kept that no snapshot needs any more.
    static void FreeKeptFigures();
    // How many figures are kept (tests).
    static size_t KeptFigureCount();

    // Tests: called on the storing thread after each figure stored at the layers' top level (with the
    // count stored so far); may block to let the test change the drawing meanwhile (until the
    // snapshot is cancelled).
    using FigureStoredHook = void (*)(size_t stored, const CDrawingSnapshot& snapshot);
    static void SetFigureStoredHookForTest(FigureStoredHook hook);
    // Tests: called on the storing thread after each member of a group stored, at any depth (with
    // the members stored so far); may block as the hook above. Costs the store nothing while unset.
    using MemberStoredHook = void (*)(size_t stored, const CDrawingSnapshot& snapshot);
    static void SetMemberStoredHookForTest(MemberStoredHook hook);

private:
    friend struct CDrawingSnapshotRegistry;
    friend class StoreAsRebuilt;
    struct Layer {
        const CCanvas* layer = nullptr;       // only compared, never read through
        std::vector<uint8_t> record;          // the layer's own object record as it is now
        std::vector<const CDrawObj*> figures;
        int32_t flags[4] = {};                // active, locked, current, transparency
    };
    CDrawingSnapshot() = default;
    // Whether this snapshot lists figures of 'layer'.
    bool Covers(const CCanvas* layer) const;
    void StoreLayer(CArchive& ar, const Layer& layer);

    uint32_t m_paper = 0;
    int32_t m_page[2] = {};
    int32_t m_canvas[2] = {};
    float m_scale = 1.0f;
    std::vector<Layer> m_layers;
    // The substitutes' figures, with their layers: deleted on the window's thread after the snapshot.
    std::vector<std::pair<CDrawObj*, const CCanvas*>> m_owned;
    std::atomic<bool> m_cancelled{false};
    bool m_storing = false;  // guarded by the registry's lock
    size_t m_membersStored = 0;  // by the storing thread (the member hook's count)
};
