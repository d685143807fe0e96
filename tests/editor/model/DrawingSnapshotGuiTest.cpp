// The figures kept for a recovery copy while it is stored go as soon as the copy ends on the writer's
// thread, in the running program's event loop, with no input to the window: the end of the copy wakes
// the window's idle handler, which deletes them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <wx/event.h>
#include <wx/evtloop.h>

#include "../FrameTest.h"
#include "../GuiCapture.h"
#include "ModelTestShapes.h"
#include "editor/model/Canvas.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/DrawingSnapshot.h"

namespace {

// The store of the copy held after its first figure until the test lets it go on.
struct HoldAfterFirstFigure {
    static inline std::atomic<bool> held{false};
    static inline std::atomic<bool> open{false};
    static void Hook(size_t stored, const CDrawingSnapshot&) {
        if (stored != 1) return;
        held = true;
        while (!open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    HoldAfterFirstFigure() {
        held = false;
        open = false;
        CDrawingSnapshot::SetFigureStoredHookForTest(&Hook);
    }
    ~HoldAfterFirstFigure() {
        open = true;
        CDrawingSnapshot::SetFigureStoredHookForTest(nullptr);
    }
};

// Counts the user's input that reaches the program's windows.
class InputCount : public wxEventFilter {
public:
    InputCount() { wxEvtHandler::AddFilter(this); }
    ~InputCount() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (dynamic_cast<wxMouseEvent*>(&event) || dynamic_cast<wxKeyEvent*>(&event)) ++count;
        return Event_Skip;
    }
    int count = 0;
};

class KeptFiguresGuiTest : public FrameTest<> {
protected:
    KeptFiguresGuiTest() : FrameTest("kept") {}
};

}  // namespace

TEST_F(KeptFiguresGuiTest, TheFiguresKeptForACopyGoWhenItEndsWithoutInput) {
    OpenFrame();
    // A drawing without a window of its own (no autosave timer runs), its copy given as a tick gives it.
    auto* doc = new CDrawDoc;
    ASSERT_TRUE(doc->OnNewDocument());
    CCanvas* layer = doc->GetCurrentLayer();
    for (int i = 0; i < 200; ++i) layer->AddObject(MakeRect(layer, float(i % 20) * 10, float(i / 20) * 10, 6, 6));
    doc->Modify(true);
    {
        HoldAfterFirstFigure hold;
        doc->UpdateBackup(true);
        for (int i = 0; i < 10000 && !HoldAfterFirstFigure::held; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(HoldAfterFirstFigure::held);
        // Figures deleted without a step while the copy may read them: kept, also over idle time.
        for (int i = 0; i < 50; ++i) layer->DeleteObjectById(layer->m_lstMembers.back()->m_guid, 0);
        Settle();
        EXPECT_EQ(CDrawingSnapshot::KeptFigureCount(), 50u);
    }
    // The copy goes on and ends on the writer's thread. The window's thread waits in the event loop,
    // without idle time of its own making: only what wakes the loop runs.
    InputCount input;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (CDrawingSnapshot::KeptFigureCount() > 0 && std::chrono::steady_clock::now() < until)
            loop.DispatchTimeout(50);
    }
    EXPECT_EQ(CDrawingSnapshot::KeptFigureCount(), 0u);
    EXPECT_EQ(input.count, 0);
    CDrawDoc::FinishBackups();
    doc->Modify(false);
    delete doc;
}
