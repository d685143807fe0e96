// A drawing opened after other work in the same run (drawings opened, copied, pasted, restyled,
// undone, closed; figures inserted and dropped) holds what the same file gives a program that has
// just started: the same stored bytes and the same records shared among its figures, no record shared
// with a figure of an earlier drawing; and once it is closed, nothing holds its records any more.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../model/HeldRecords.h"
#include "../shapes/closed/ClosedShapeTestUtil.h"
#include "ViewTestUtil.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawEllipse.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/text/DrawText.h"
#include "editor/view/ClipboardObjects.h"
#include "editor/view/FormatCommands.h"
#include "editor/view/InsertCommands.h"

extern char** environ;

namespace {

using Gdiplus::RectF;

// The file the child reads and the files it writes what it read to (see FreshProcess).
constexpr const char* kFreshIn = "KORVO_TEST_FRESH_LOAD";
constexpr const char* kFreshOut = "KORVO_TEST_FRESH_LOAD_OUT";
constexpr const char* kFreshTest = "LoadAfterOtherWork.DISABLED_FreshProcessReadsTheFile";

// Every object of a drawing, each layer followed by its figures, a group by its members.
void Walk(CDrawObj* object, std::vector<CDrawObj*>& all) {
    all.push_back(object);
    if (auto* group = dynamic_cast<CDrawCombo*>(object))
        for (CDrawObj* member : group->m_lstMembers) Walk(member, all);
}
std::vector<CDrawObj*> Objects(const CDrawDoc& doc) {
    std::vector<CDrawObj*> all;
    for (CCanvas* layer : doc.GetLayers()) Walk(layer, all);
    return all;
}

// Which objects share which records: a line per object (in Objects' order) with its kind and, for
// each of its four records, the number of the first object holding that very record.
template <class T> int FirstHolder(std::map<const T*, int>& first, const SharedRecord<T>& record, int object) {
    return first.emplace(&*record, object).first->second;
}
std::string SharingOf(const CDrawDoc& doc) {
    std::map<const FillStruct*, int> fill;
    std::map<const ShadowStruct*, int> shadow;
    std::map<const TextStruct*, int> text;
    std::map<const LineStruct*, int> line;
    std::ostringstream out;
    int n = 0;
    for (CDrawObj* o : Objects(doc)) {
        out << n << " kind " << int(o->m_nObjectKind) << ": fill " << FirstHolder(fill, o->m_fill, n) << ", shadow "
            << FirstHolder(shadow, o->m_shadow, n) << ", text " << FirstHolder(text, o->m_text, n) << ", line "
            << FirstHolder(line, o->m_line, n) << "\n";
        ++n;
    }
    return out.str();
}

HeldRecords RecordsOf(const CDrawDoc& doc) {
    HeldRecords held;
    for (CCanvas* layer : doc.GetLayers()) held.TakeTree(*layer);
    return held;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LoadAfterOtherWork : public DocTest {
protected:
    // A drawing in a window of its own: a view on it, as the editor opens one.
    struct Window {
        CDrawDoc* doc = nullptr;
        CDrawView* view = nullptr;
        CCanvas* Layer() const { return doc->GetCurrentLayer(); }
    };

    void SetUp() override {
        DocTest::SetUp();
        // The editor's rectangles, not the stand-in of the document tests (put back at the end).
        ObjectKindFactory::Register<CDrawRect>(CDrawRect::kKind);
        m_file = Path("drawing.vec");
    }
    void TearDown() override {
        while (!m_open.empty()) Close(m_open.back());
        for (const std::vector<uint8_t>& bytes : m_clipboard) ClipboardObjects::Release(bytes);
        DocTest::TearDown();
    }

    // The drawing of the tests: figures of several kinds, most with one style and some with others,
    // a group holding a group, and a second layer with the first one's style.
    void WriteDrawing() {
        Window w = New();
        CCanvas* layer = w.Layer();
        auto styled = [](CDrawObj* figure, COLORREF fill) {
            figure->SetFillColor(fill);
            figure->SetLineWidth(2);
            return figure;
        };
        auto rect = [&](CDrawObj* owner, float x, float y, COLORREF fill) {
            auto* r = new CDrawRect(owner);
            r->CreateRect(RectF(x, y, 40, 30));
            r->RecalcPath();
            return styled(r, fill);
        };
        const COLORREF red = 0x0000FF, blue = 0xFF0000, green = 0x00FF00;
        for (int i = 0; i < 4; ++i) layer->AppendMember(rect(layer, 50.0f * float(i), 0, i == 2 ? blue : red));
        layer->AppendMember(styled(ClosedShapeTest::Dragged<CDrawEllipse>(*layer, RectF(0, 50, 60, 40)).release(), red));
        auto* text = new CDrawText(layer);
        text->SetTextString("文字");
        text->SetBoundRect(RectF(80, 50, 100, 30));
        text->RecalcLayout();
        layer->AppendMember(text);
        auto* group = new CDrawCombo(layer);
        auto* inner = new CDrawCombo(group);
        inner->AddObjects({rect(inner, 0, 150, red), rect(inner, 50, 150, green)});
        group->AddObjects({rect(group, 0, 100, red), inner, rect(group, 50, 100, red)});
        layer->AppendMember(group);
        CCanvas* second = w.doc->AddLayer();
        for (int i = 0; i < 3; ++i) second->AppendMember(rect(second, 50.0f * float(i), 200, red));
        ASSERT_TRUE(w.doc->WriteDocFile(m_file));
        Close(w);
    }

    Window New() { return Show(std::make_unique<CDrawDoc>(), ""); }
    Window Open(const std::string& path) { return Show(std::make_unique<CDrawDoc>(), path); }
    Window Show(std::unique_ptr<CDrawDoc> doc, const std::string& path) {
        if (path.empty()) EXPECT_TRUE(doc->OnNewDocument());
        else EXPECT_TRUE(doc->OnOpenDocument(path));
        Window w;
        w.doc = doc.release();
        w.view = new CDrawView;
        w.view->SetDocument(w.doc);
        w.view->SetClientSize(wxSize(800, 600));
        w.view->OnInitialUpdate();
        m_open.push_back(w);
        return w;
    }
    // Closes the drawing; the records its figures held are kept aside first, so that no later record
    // can be one of them.
    void Close(Window w) {
        m_earlier.push_back(RecordsOf(*w.doc));
        w.doc->GetViews().DeleteObject(w.view);
        w.view->SetDocument(nullptr);
        delete w.view;
        w.doc->Modify(false);
        delete w.doc;
        std::erase_if(m_open, [&](const Window& o) { return o.doc == w.doc; });
    }
    std::vector<uint8_t> Copy(Window w) {
        w.Layer()->SelectAll();
        m_clipboard.push_back(ClipboardObjects::Write(w.Layer()->m_lstSelection, w.Layer()));
        return m_clipboard.back();
    }
    // Each figure of the layer restyled on its own from the format bar, as a user clicks them in turn.
    static void RestyleOneByOne(Window w, COLORREF fill) {
        const std::vector<CDrawObj*> figures(w.Layer()->m_lstMembers.begin(), w.Layer()->m_lstMembers.end());
        for (CDrawObj* figure : figures) {
            w.Layer()->ClearSelection();
            w.Layer()->AddToSelection(figure);
            EXPECT_TRUE(FormatCommands::ApplyFillColor(*w.Layer(), fill));
        }
        w.Layer()->ClearSelection();
    }

    // What the file gives a program that has just started: this test program run again for the test
    // below alone, which reads the file and writes the sharing and the bytes stored.
    void FreshProcess(std::string& sharing, std::string& stored) {
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string out = Path("fresh");
        const std::string log = Path("fresh.log");
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back(std::string(kFreshIn) + "=" + m_file);
        env.push_back(std::string(kFreshOut) + "=" + out);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string filter = std::string("--gtest_filter=") + kFreshTest;
        std::string disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), disabled.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(spawned, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(log);
        sharing = ReadText(out + ".sharing");
        stored = ReadText(out + ".stored");
        ASSERT_FALSE(sharing.empty()) << ReadText(log);
    }

    std::string m_file;
    std::vector<Window> m_open;
    std::vector<HeldRecords> m_earlier;  // the records of the drawings closed, kept
    std::vector<std::vector<uint8_t>> m_clipboard;
};

// The other half of FreshProcess, run only as its child.
TEST_F(LoadAfterOtherWork, DISABLED_FreshProcessReadsTheFile) {
    const char* in = std::getenv(kFreshIn);
    const char* out = std::getenv(kFreshOut);
    if (!in || !out) GTEST_SKIP() << "run by the test below";
    Window w = Open(in);
    const std::vector<uint8_t> stored = w.doc->StoreDrawing();
    std::ofstream(std::string(out) + ".sharing", std::ios::binary) << SharingOf(*w.doc);
    std::ofstream(std::string(out) + ".stored", std::ios::binary)
        .write(reinterpret_cast<const char*>(stored.data()), std::streamsize(stored.size()));
}

TEST_F(LoadAfterOtherWork, ADrawingOpenedAfterOtherWorkHoldsWhatTheFileGivesAFreshProgram) {
    WriteDrawing();
    std::string freshSharing, freshStored;
    FreshProcess(freshSharing, freshStored);
    // Figures of one style share their records, as far as loading shares them.
    EXPECT_NE(freshSharing.find("\n2 kind 4: fill 1, shadow 1, text 1, line 1\n"), std::string::npos) << freshSharing;

    struct History {
        const char* name;
        std::function<void()> work;
    };
    const History histories[] = {
        {"nothing before", [] {}},
        {"the file opened, restyled, undone and redone, closed",
         [this] {
             Window w = Open(m_file);
             w.Layer()->SelectAll();
             EXPECT_TRUE(FormatCommands::ApplyFillColor(*w.Layer(), 0x00FF00));
             EXPECT_TRUE(FormatCommands::ApplyLineColor(*w.Layer(), 0x808080));
             EXPECT_EQ(w.Layer()->Undo(), 1);
             EXPECT_EQ(w.Layer()->Undo(), 1);
             EXPECT_EQ(w.Layer()->Redo(), 1);
             Close(w);
         }},
        {"the file's figures copied, pasted twice into a new drawing and restyled one by one, both left open",
         [this] {
             Window from = Open(m_file);
             const std::vector<uint8_t> copied = Copy(from);
             Window to = New();
             EXPECT_TRUE(to.view->PasteObjects(copied));
             EXPECT_TRUE(to.view->PasteObjects(copied));
             RestyleOneByOne(to, 0x336699);
             for (int i = 0; i < 5; ++i) EXPECT_EQ(to.Layer()->Undo(), 1);
         }},
        {"the file's figures inserted (插入图元) and dropped as figure data into a new drawing, undone, closed",
         [this] {
             Window from = Open(m_file);
             const std::string figures = Path("figures.vsc");
             WriteBytes(figures, CDrawDoc::StoreFigureData(*from.Layer()));
             // A stencil element: the group of the drawing, as figure data.
             CDrawCombo* group = nullptr;
             for (CDrawObj* o : Objects(*from.doc))
                 if (o->m_nObjectKind == 2 && !group) group = static_cast<CDrawCombo*>(o);
             ASSERT_NE(group, nullptr);
             const std::vector<uint8_t> element = CDrawDoc::StoreFigureData(*group);
             Close(from);
             Window to = New();
             std::string message;
             EXPECT_TRUE(InsertCommands::InsertFigureFile(
                 *to.Layer(), [&](std::string& path) { return path = figures, true; },
                 [&](const std::string& m) { message = m; }));
             EXPECT_EQ(message, "");
             std::unique_ptr<CDrawCombo> dropped =
                 to.doc->ImportVuvuvaData(element, 300, 300, to.view);
             ASSERT_NE(dropped, nullptr);
             to.Layer()->AddObjects({dropped.release()}, "添加图元");
             RestyleOneByOne(to, 0x123456);
             EXPECT_EQ(to.Layer()->Undo(), 1);
             Close(to);
         }},
        {"the file opened twice, one copy restyled and closed, the other left open",
         [this] {
             Window a = Open(m_file);
             Window b = Open(m_file);
             RestyleOneByOne(a, 0x00AA00);
             Close(a);
             b.Layer()->SelectAll();
             EXPECT_TRUE(FormatCommands::ApplyLineColor(*b.Layer(), 0x0000AA));
         }},
    };
    for (const History& history : histories) {
        SCOPED_TRACE(history.name);
        history.work();
        Window w = Open(m_file);
        EXPECT_EQ(SharingOf(*w.doc), freshSharing);
        const std::vector<uint8_t> stored = w.doc->StoreDrawing();
        EXPECT_EQ(std::string(stored.begin(), stored.end()), freshStored);
        // No record of the drawing is one that a figure of an earlier drawing holds (or held: the
        // records of those closed are kept).
        HeldRecords loaded = RecordsOf(*w.doc);
        for (const Window& other : m_open)
            if (other.doc != w.doc) EXPECT_FALSE(RecordsOf(*other.doc).Meets(loaded));
        for (const HeldRecords& closed : m_earlier) EXPECT_FALSE(closed.Meets(loaded));
        // Closed, its records are held by nothing else: no memory stays with a drawing gone.
        Close(w);
        m_earlier.pop_back();  // (Close keeps them too)
        EXPECT_TRUE(loaded.HeldHereAlone());
        while (!m_open.empty()) Close(m_open.back());
    }
}

}  // namespace
