// The whole road of a recovery copy: the editor's own program, with a drawing it changed, is killed
// after its autosave wrote the copy; the next start offers the entry in the recovery panel, and
// opening it gives the figures back. The program is driven with xdotool on the test's display; every
// wait has a limit, and the program is killed whatever happens.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <set>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "RecoveryTestUtil.h"
#include "controls/HtmlListCtrl.h"
#include "editor/shell/frame/DrawApp.h"
#include "editor/shell/recovery/RestoreDataBar.h"

namespace {

using Clock = std::chrono::steady_clock;

// The first line a command prints ("" when it fails or prints nothing).
std::string FirstLine(const std::string& command) {
    std::string line;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        if (fgets(buffer, sizeof buffer, pipe)) line = buffer;
        pclose(pipe);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

// The editor's process, killed when the test leaves it.
struct Editor {
    pid_t pid = -1;
    ~Editor() { Kill(); }
    void Kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
    }
};

class RecoveryEndToEnd : public RecoveryTest {
protected:
    // The figures of a drawing file: GUID text and bounds of every figure, layer by layer.
    static std::set<std::string> Figures(CDrawDoc& doc) {
        std::set<std::string> figures;
        for (CCanvas* layer : doc.GetLayers())
            for (CDrawObj* obj : layer->m_lstMembers) {
                char text[160];
                const Gdiplus::RectF b = obj->m_rcBound;
                std::snprintf(text, sizeof text, "%08x %d %.1f %.1f %.1f %.1f", unsigned(obj->m_guid.Data1),
                              obj->m_nObjectKind, b.X, b.Y, b.Width, b.Height);
                figures.insert(text);
            }
        return figures;
    }
    // The recovery entries whose drawing has 'figures' figures: name -> content.
    std::map<std::string, std::string> CopiesWith(size_t figures) {
        std::map<std::string, std::string> found;
        auto root = Stg::Storage::OpenFile(StorePath(), Stg::Read);
        if (!root) return found;
        for (const Stg::ElementStat& e : root->EnumElements()) {
            if (e.type != Stg::ElementType::Storage || e.name[0] == '~') continue;
            auto entry = root->OpenStorage(e.name, Stg::Read | Stg::ShareExclusive);
            auto stream = entry ? entry->OpenStream("FileContent", Stg::Read | Stg::ShareExclusive) : nullptr;
            if (!stream) continue;
            const std::string content = stream->ReadAll();
            WriteBytes(Path("probe.vec"), std::vector<uint8_t>(content.begin(), content.end()));
            CDrawDoc doc;
            std::string message;
            if (doc.LoadDrawingFile(Path("probe.vec"), message) && Figures(doc).size() == figures)
                found[e.name] = content;
        }
        return found;
    }
};

TEST_F(RecoveryEndToEnd, AKilledEditorsChangedDrawingComesBackAtTheNextStart) {
    const std::string program = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "korvo").string();
    ASSERT_TRUE(std::filesystem::exists(program));
    ASSERT_FALSE(FirstLine("command -v xdotool").empty()) << "xdotool is needed (scripts/korvo installs it)";

    // A drawing with two rectangles.
    std::set<std::string> original;
    {
        CDrawDoc doc;
        doc.OnNewDocument();
        AddRect(*doc.GetCurrentLayer(), -200, -150, 180, 120);
        AddRect(*doc.GetCurrentLayer(), 40, 60, 90, 200);
        original = Figures(doc);
        ASSERT_TRUE(doc.WriteDocFile(Path("start.vec")));
        doc.Modify(false);
    }
    ASSERT_EQ(original.size(), 2u);

    // The editor, alone in its data folder and its runtime folder, opens the drawing.
    const std::string runtime = Path("run");
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    Editor editor;
    editor.pid = fork();
    if (editor.pid == 0) {
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        execl(program.c_str(), program.c_str(), Path("start.vec").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(editor.pid, 0);
    std::string window;
    for (auto end = Clock::now() + std::chrono::seconds(120); window.empty() && Clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        window = FirstLine("xdotool search --onlyvisible --pid " + std::to_string(editor.pid) + " --name Korvo 2>/dev/null");
    }
    ASSERT_FALSE(window.empty()) << "the editor's window did not come up";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // The user selects everything, copies and pastes: the drawing now has three figures and is
    // modified. The autosave writes its copy within seconds.
    std::map<std::string, std::string> copies;
    for (auto end = Clock::now() + std::chrono::seconds(240); copies.empty() && Clock::now() < end;) {
        if (std::system(("xdotool windowfocus --sync " + window + " key --delay 150 ctrl+a ctrl+c ctrl+v").c_str()) != 0)
            break;
        for (auto tick = Clock::now() + std::chrono::seconds(15); copies.empty() && Clock::now() < tick;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (auto found = CopiesWith(3); !found.empty()) copies = found;
            else if (auto more = CopiesWith(4); !more.empty()) copies = more;
        }
    }
    ASSERT_EQ(copies.size(), 1u) << "no autosaved copy of the changed drawing";
    // The crash.
    editor.Kill();

    // The next start offers the entry.
    OpenFrame();
    ASSERT_TRUE(m_frame->OfferRecoveryData());
    Settle();
    wxAuiPaneInfo& pane = m_frame->GetAuiManager().GetPane(CRestoreDataBar::kPaneName);
    ASSERT_TRUE(pane.IsOk());
    EXPECT_TRUE(pane.IsShown());
    auto* bar = dynamic_cast<CRestoreDataBar*>(pane.window);
    ASSERT_NE(bar, nullptr);
    CHtmlListCtrl* list = bar->GetPage()->GetList();
    ASSERT_EQ(list->GetItemCount(), 1);
    const std::string name = copies.begin()->first;
    EXPECT_EQ(list->GetItemStrID(0), name);
    EXPECT_NE(list->GetItemText(0).find("start.vec"), std::string::npos) << list->GetItemText(0);
    const wxImage shot = Capture(m_frame);
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(shot.SaveFile("test-output/recovery-after-crash.png", wxBITMAP_TYPE_PNG));

    // One double click on the row brings the drawing back: the two rectangles and the pasted copy.
    SelectRow(*list, 0);
    list->Logic().DoubleClick();
    ASSERT_FALSE(m_manager->GetDocumentsVector().empty());
    auto* restored = dynamic_cast<CDrawDoc*>(m_manager->GetDocumentsVector().back());
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->IsRestoreKey(name));
    // The same drawing as the copy holds, read as a drawing file is read.
    const std::string& content = copies.begin()->second;
    CDrawDoc copy;
    CArchive ar(std::vector<uint8_t>(content.begin(), content.end()));
    copy.Serialize(ar);
    EXPECT_EQ(restored->StoreDrawing(), copy.StoreDrawing());
    copy.Modify(false);
    const std::set<std::string> back = Figures(*restored);
    EXPECT_GE(back.size(), 3u);
    for (const std::string& figure : original) EXPECT_EQ(back.count(figure), 1u) << figure;
}

}  // namespace
