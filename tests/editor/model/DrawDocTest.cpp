#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/docview.h>

#include "editor/model/DeviceContext.h"
#include "platform/Archive.h"
#include "editor/model/DrawingView.h"
#include "DrawDocTestUtil.h"

using Gdiplus::Color;

namespace {

std::vector<GUID> LayerGuids(const CDrawDoc& doc) {
    std::vector<GUID> ids;
    for (const CCanvas* l : doc.GetLayers())
        ids.push_back(l->m_guid);
    return ids;
}

int CurrentIndex(const CDrawDoc& doc) {
    int i = 0;
    for (const CCanvas* l : doc.GetLayers()) {
        if (l == doc.GetCurrentLayer())
            return i;
        ++i;
    }
    return -1;
}

// Header of a drawing file, put together from the file's layout.
std::vector<uint8_t> Header(uint32_t paper, int pw, int ph, int cw, int ch, float scale, uint32_t layers) {
    std::vector<uint8_t> b;
    PutShortString(b, "ZEMBA_FILE");
    PutU32(b, paper);
    PutU32(b, uint32_t(pw));
    PutU32(b, uint32_t(ph));
    PutU32(b, uint32_t(cw));
    PutU32(b, uint32_t(ch));
    PutF32(b, scale);
    PutU32(b, layers);
    return b;
}

// A layer record with the given current flag and one tagged rectangle.
std::vector<uint8_t> LayerRecord(int current, int tag) {
    CCanvas layer;
    layer.m_bCurrent = current;
    layer.AppendMember(MakeRect(&layer, 10, 10, 20, 20, tag));
    return Stored(layer);
}

// Undoes an file-size limit on leaving the scope.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, m_old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    sighandler_t m_oldHandler;
};

// A drawing large enough to take several writes to store.
void FillLarge(CDrawDoc& doc) {
    CCanvas* layer = doc.GetCurrentLayer();
    for (int i = 0; i < 3000; ++i)
        layer->AppendMember(MakeRect(layer, float(i % 100), float(i / 100), 5, 5, i));
}

}  // namespace

TEST_F(DocTest, PageComesFromTheDefaultPrinter) {
    struct Case {
        bool printer;
        wxSize mm, page, canvas;
    };
    const Case cases[] = {
        {false, {}, {850, 1100}, {1020, 1320}},
        {true, {210, 297}, {827, 1169}, {992, 1402}},  // millimetres to hundredths of an inch, rounded
        {true, {216, 279}, {850, 1098}, {1020, 1317}},
    };
    for (const Case& c : cases) {
        m_services.m_hasPrinter = c.printer;
        m_services.m_printerMm = c.mm;
        auto doc = NewDoc();
        EXPECT_EQ(doc->GetPageSize(), c.page);
        EXPECT_EQ(doc->GetCanvasSize(), c.canvas);
        EXPECT_EQ(doc->GetPaperColor(), 0xFFFFFFu);
        EXPECT_EQ(doc->GetScale(), 1.0f);
        ASSERT_EQ(doc->GetLayers().size(), 1u);
        EXPECT_EQ(doc->GetCurrentLayer(), doc->GetLayers().front());
    }
    // A printer page equal to the page leaves the canvas alone, whatever it was set to.
    m_services.m_hasPrinter = true;
    m_services.m_printerMm = wxSize(210, 297);
    auto doc = NewDoc();
    doc->SetCanvasSize(5, 7);
    doc->UpdatePageFromPrinter();
    EXPECT_EQ(doc->GetCanvasSize(), wxSize(5, 7));
}

TEST_F(DocTest, StoresHeaderAndLayersByteForByteAndReadsThemBack) {
    auto doc = NewDoc();
    CCanvas* bottom = doc->GetCurrentLayer();
    bottom->m_bCurrent = 0;
    bottom->AppendMember(MakeRect(bottom, 1, 2, 3, 4, 11));
    CCanvas* top = doc->AddLayer();
    top->AppendMember(MakeRect(top, 5, 6, 7, 8, 21));
    top->AppendMember(MakeRect(top, 9, 9, 9, 9, 22));
    ASSERT_TRUE(doc->SetCurrentLayer(top));
    doc->SetPaperColor(0x00112233);
    doc->SetPageSize(850, 1100);
    doc->SetCanvasSize(1020, 1320);
    doc->SetScale(1.5f);
    for (CCanvas* layer : {bottom, top})
        layer->RecalcPath();  // storing rebuilds a group's bounds: start from rebuilt ones

    const std::vector<uint8_t> bytes = doc->StoreDrawing();
    std::vector<uint8_t> expected = Header(0x00112233, 850, 1100, 1020, 1320, 1.5f, 2);
    ASSERT_EQ(expected.size(), CDrawDoc::kHeaderSize);
    for (CCanvas* layer : {bottom, top}) {
        const auto record = Stored(*layer);
        expected.insert(expected.end(), record.begin(), record.end());
    }
    EXPECT_EQ(bytes, expected);

    const std::string path = Path("two.vec");
    ASSERT_TRUE(doc->OnSaveDocument(path));
    EXPECT_EQ(ReadBytes(path), bytes);

    auto loaded = std::make_unique<CDrawDoc>();
    ASSERT_TRUE(loaded->OnOpenDocument(path));
    EXPECT_EQ(loaded->GetPaperColor(), 0x00112233u);
    EXPECT_EQ(loaded->GetPageSize(), wxSize(850, 1100));
    EXPECT_EQ(loaded->GetCanvasSize(), wxSize(1020, 1320));
    EXPECT_EQ(loaded->GetScale(), 1.5f);
    EXPECT_EQ(LayerGuids(*loaded), LayerGuids(*doc));
    EXPECT_EQ(CurrentIndex(*loaded), 1);
    EXPECT_EQ(Tags(loaded->GetLayers().back()->m_lstMembers), (std::vector<int>{21, 22}));
    EXPECT_EQ(loaded->GetLayers().back()->m_fHandleSize, 3.0f);
    EXPECT_FALSE(loaded->IsModified());
    EXPECT_EQ(loaded->StoreDrawing(), bytes);
    EXPECT_TRUE(m_services.m_messages.empty());
}

// Each autosave stores into the memory of the one before: whether the drawing grew or shrank in
// between, the bytes are those of the file.
TEST_F(DocTest, StoresIntoTheMemoryOfAnEarlierStoreGiveTheFilesBytes) {
    auto doc = NewDoc();
    CCanvas* layer = doc->GetCurrentLayer();
    for (int i = 0; i < 40; ++i)
        layer->AppendMember(MakeRect(layer, float(i), 2, 3, 4, i));
    layer->RecalcPath();  // storing rebuilds a group's bounds: start from rebuilt ones
    const std::string path = Path("recycled.vec");
    for (int change : {0, -30, +50, -60}) {
        for (; change < 0; ++change)
            delete layer->RemoveMemberAt(0);
        for (; change > 0; --change)
            layer->AppendMember(MakeRect(layer, 7, float(change), 3, 4, change));
        layer->RecalcPath();
        std::vector<uint8_t> bytes = doc->StoreDrawing();
        ASSERT_TRUE(doc->WriteDocFile(path));
        EXPECT_EQ(bytes, ReadBytes(path)) << layer->GetMemberCount() << " figures";
        doc->RecycleStoredBytes(std::move(bytes));
    }
}

TEST_F(DocTest, HandBuiltFileOpensWithTheRightCurrentLayer) {
    struct Case {
        std::vector<int> flags;
        int current;
    };
    const Case cases[] = {
        {{0, 1, 0}, 1},
        {{1, 0, 1}, 2},  // the last flagged layer wins
        {{0, 0, 0}, 2},  // none flagged: the top one
        {{}, 0},         // no layers: a new one
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = Header(0x00C0FFEE, 100, 200, 120, 240, 0.5f, uint32_t(c.flags.size()));
        for (size_t i = 0; i < c.flags.size(); ++i) {
            const auto record = LayerRecord(c.flags[i], int(i));
            file.insert(file.end(), record.begin(), record.end());
        }
        const std::string path = Path("hand.vec");
        WriteBytes(path, file);
        auto doc = std::make_unique<CDrawDoc>();
        ASSERT_TRUE(doc->OnOpenDocument(path));
        EXPECT_EQ(doc->GetPaperColor(), 0x00C0FFEEu);
        EXPECT_EQ(doc->GetPageSize(), wxSize(100, 200));
        EXPECT_EQ(doc->GetCanvasSize(), wxSize(120, 240));
        EXPECT_EQ(doc->GetScale(), 0.5f);
        EXPECT_EQ(doc->GetLayers().size(), std::max<size_t>(1, c.flags.size()));
        EXPECT_EQ(CurrentIndex(*doc), c.current);
        if (!c.flags.empty()) {
            EXPECT_EQ(Tags(doc->GetCurrentLayer()->m_lstMembers), (std::vector<int>{c.current}));
        }
    }
    EXPECT_TRUE(m_services.m_messages.empty());
}

// A drawing as the file format has it: a group (moved by its matrix) holding an empty group (moved by
// its own, its rectangle far from everything), a group that holds only an empty group, and a
// rectangle. An empty group's world bounds are the zero rectangle at its translated origin, whatever
// rectangle it holds, so the groups' bounds are those of the rectangle and of those origins, written
// here by hand. Opened and stored unedited, the drawing gives its very bytes.
TEST_F(DocTest, AnUneditedOpenAndSaveOfNestedEmptyGroupsGivesTheSameBytes) {
    using Gdiplus::RectF;
    // The bounds a rebuild leaves in a group, and the saved bounds its owner's rebuild leaves.
    auto built = [](CDrawCombo* g, RectF bounds) {
        g->SetPosition(bounds);
        g->m_rcReference = g->m_rcSaved = bounds;
        g->m_bPlaced = 1;
        g->m_ptRotateCenter = Gdiplus::PointF(bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2);
    };
    auto doc = NewDoc();
    CCanvas* layer = doc->GetCurrentLayer();
    auto* outer = new CDrawCombo(layer);
    auto* empty = new CDrawCombo(outer);
    empty->SetBoundRect(RectF(100, 200, 30, 40));
    empty->m_matTransform.Translate(3, 4);
    auto* holder = new CDrawCombo(outer);
    auto* inner = new CDrawCombo(holder);
    inner->SetBoundRect(RectF(-50, -60, 10, 10));
    holder->AddMember(inner);
    outer->AddMember(empty);
    outer->AddMember(holder);
    outer->AddMember(MakeRect(outer, 8, 6, 20, 10, 1));
    outer->m_matTransform.Translate(5, 7);
    layer->AppendMember(outer);
    built(holder, RectF(0, 0, 0, 0));        // the inner group's origin
    built(outer, RectF(0, 0, 28, 16));       // (3, 4), (0, 0) and the rectangle (8, 6)-(28, 16)
    built(layer, RectF(5, 7, 28, 16));       // the outer group moved by (5, 7)
    const std::vector<uint8_t> bytes = doc->StoreDrawing();

    const std::string path = Path("empty-groups.vec");
    WriteBytes(path, bytes);
    auto opened = NewDoc();
    ASSERT_TRUE(opened->OnOpenDocument(path));
    EXPECT_TRUE(m_services.m_messages.empty());
    EXPECT_EQ(opened->StoreDrawing(), bytes);
    const CDrawObj* outerAgain = opened->GetCurrentLayer()->m_lstMembers.front();
    ExpectRectNear(outerAgain->GetPosition(), RectF(0, 0, 28, 16));
}

TEST_F(DocTest, FailedOpenTellsWhyAndLeavesTheDocumentAsItWas) {
    std::vector<uint8_t> hugeCount = Header(0, 1, 1, 1, 1, 1.0f, 0xFFFFFFFFu);
    hugeCount.resize(hugeCount.size() + 100, 0);
    std::vector<uint8_t> badKind = Header(0, 1, 1, 1, 1, 1.0f, 1);
    {
        auto record = LayerRecord(1, 0);
        badKind.insert(badKind.end(), record.begin(), record.end());
        // Layer record: object record, member count, then the rectangle's kind (4) and record, then
        // the four layer values. Make the kind one that names no class.
        CCanvas empty;
        const size_t kindAt = CDrawDoc::kHeaderSize + Stored(empty).size() - 16;
        ASSERT_EQ(badKind[kindAt], 4);
        badKind[kindAt] = 12;
    }
    std::vector<uint8_t> figure;
    PutShortString(figure, "ZEMBA_VUVUVA");
    PutU32(figure, 0);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"missing", {}, CDrawDoc::kMsgOpenFailed},
        {"figure.vec", figure, CDrawDoc::kMsgWrongFormat},
        {"empty.vec", {}, CDrawDoc::kMsgWrongFormat},
        {"huge.vec", hugeCount, CDrawDoc::kMsgUnexpectedFormat},
        {"kind.vec", badKind, CDrawDoc::kMsgUnexpectedFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(c.name);
        if (std::string(c.name) != "missing")
            WriteBytes(path, c.bytes);
        auto doc = NewDoc();
        doc->SetPaperColor(0x123456);
        const auto before = doc->StoreDrawing();
        const CCanvas* current = doc->GetCurrentLayer();
        m_services.m_messages.clear();
        EXPECT_FALSE(doc->OnOpenDocument(path));
        EXPECT_EQ(m_services.m_messages, (std::vector<std::string>{c.message}));
        EXPECT_EQ(doc->GetCurrentLayer(), current);
        EXPECT_EQ(doc->StoreDrawing(), before);
    }
    // Loading through the archive: a wrong magic is reported as on opening, and nothing more is read.
    auto doc = NewDoc();
    const auto before = doc->StoreDrawing();
    m_services.m_messages.clear();
    CArchive ar(figure);
    doc->Serialize(ar);
    EXPECT_EQ(m_services.m_messages, (std::vector<std::string>{CDrawDoc::kMsgWrongFormat}));
    EXPECT_EQ(ar.GetPosition(), 13u);
    EXPECT_EQ(doc->StoreDrawing(), before);
}

TEST_F(DocTest, EveryTruncationAndEveryDamagedByteFailsCleanly) {
    auto source = NewDoc();
    source->GetCurrentLayer()->AppendMember(MakeRect(source->GetCurrentLayer(), 1, 1, 2, 2, 7));
    const std::vector<uint8_t> file = source->StoreDrawing();
    const std::string path = Path("cut.vec");
    auto doc = NewDoc();
    const auto before = doc->StoreDrawing();
    for (size_t size = 0; size < file.size(); ++size) {
        WriteBytes(path, std::vector<uint8_t>(file.begin(), file.begin() + long(size)));
        m_services.m_messages.clear();
        ASSERT_FALSE(doc->OnOpenDocument(path)) << size;
        const char* message = size < 11 ? CDrawDoc::kMsgWrongFormat : CDrawDoc::kMsgUnexpectedFormat;
        ASSERT_EQ(m_services.m_messages, (std::vector<std::string>{message})) << size;
    }
    EXPECT_EQ(doc->StoreDrawing(), before);
    // A damaged byte anywhere either still reads or is refused with a message.
    for (size_t at = 0; at < file.size(); ++at) {
        std::vector<uint8_t> damaged = file;
        damaged[at] ^= 0xA5;
        WriteBytes(path, damaged);
        m_services.m_messages.clear();
        auto victim = NewDoc();
        const bool opened = victim->OnOpenDocument(path);
        EXPECT_EQ(m_services.m_messages.size(), opened ? 0u : 1u) << at;
        EXPECT_NE(victim->GetCurrentLayer(), nullptr);
    }
}

TEST_F(DocTest, FailedSaveKeepsTheOldFileAndSaysSo) {
    const std::string path = Path("kept.vec");
    auto old = NewDoc();
    ASSERT_TRUE(old->OnSaveDocument(path));
    const auto oldBytes = ReadBytes(path);

    auto doc = NewDoc();
    FillLarge(*doc);
    doc->Modify(true);
    m_services.m_promptAnswer = path;
    struct Case {
        const char* name;
        std::function<bool()> save;
    };
    const Case cases[] = {
        {"save", [&] { return doc->OnSaveDocument(path); }},
        {"save as", [&] { return doc->DoSave(wxString(), true); }},
        {"save a copy", [&] { return doc->DoSave(path, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_services.m_messages.clear();
        {
            ScopedFileSizeLimit limit(oldBytes.size() + 100);
            EXPECT_FALSE(c.save());
        }
        EXPECT_EQ(m_services.m_messages, (std::vector<std::string>{CDrawDoc::kMsgSaveFailed}));
        EXPECT_EQ(ReadBytes(path), oldBytes);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(doc->GetFilename(), wxString());
    }
    // A folder that does not exist.
    m_services.m_messages.clear();
    EXPECT_FALSE(doc->OnSaveDocument(Path("no/such/folder.vec")));
    EXPECT_EQ(m_services.m_messages, (std::vector<std::string>{CDrawDoc::kMsgSaveFailed}));
    // Nothing but the old file is left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"kept.vec"}));
}

// A process killed (SIGKILL) in the middle of writing leaves the previous file as it was.
TEST_F(DocTest, KillInTheMiddleOfASaveLeavesThePreviousFile) {
    const std::string path = Path("survivor.vec");
    auto old = NewDoc();
    old->SetPaperColor(0x00ABCDEF);
    ASSERT_TRUE(old->OnSaveDocument(path));
    const auto oldBytes = ReadBytes(path);

    auto doc = NewDoc();
    FillLarge(*doc);
    const size_t newSize = doc->StoreDrawing().size();
    ASSERT_GT(newSize, 200000u);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writing past 64 KiB raises SIGXFSZ, which this child answers with SIGKILL to itself.
        signal(SIGXFSZ, [](int) { kill(getpid(), SIGKILL); });
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        doc->OnSaveDocument(path);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(ReadBytes(path), oldBytes);
    auto reopened = std::make_unique<CDrawDoc>();
    ASSERT_TRUE(reopened->OnOpenDocument(path));
    EXPECT_EQ(reopened->GetPaperColor(), 0x00ABCDEFu);

    // Without the kill the new drawing takes the file's place whole.
    ASSERT_TRUE(doc->OnSaveDocument(path));
    EXPECT_EQ(ReadBytes(path).size(), newSize);
}

namespace {
int g_heldSaveSignal = -1;  // where a save held in a child process says it is held
}  // namespace

// A save killed midway leaves its hidden new file beside the drawing, the size of what it wrote; the
// next save of the drawing removes it. The new file of a save that runs in another program (held in
// the middle of its write) stays, and so does every other file beside the drawing; once that program
// is killed, the next save removes its file too.
TEST_F(DocTest, TheNextSaveRemovesWhatKilledSavesLeftBesideTheDrawing) {
    const std::string path = Path("large.vec");
    auto doc = NewDoc();
    FillLarge(*doc);
    ASSERT_TRUE(doc->OnSaveDocument(path));
    const std::vector<std::string> others = {
        ".other.vec.a1B2c3.tmp",   // another drawing's
        ".large.vec.a1B2c3.tmpx",  // names a save does not give
        ".large.vec.a1B2c.tmp",
        ".large.vec.a1-2c3.tmp",
        ".large.vec.a1B2c3",
        "large.vec.a1B2c3.tmp",
        "notes.txt",
    };
    for (const std::string& name : others)
        WriteBytes(Path(name), {1, 2, 3});
    std::filesystem::create_directory(Path(".large.vec.d4E5f6.tmp"));  // a folder of a leftover's name
    std::filesystem::create_symlink(Path("notes.txt"), Path(".large.vec.g7H8i9.tmp"));
    const auto leftovers = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && !entry.is_symlink() && name.size() == 21 &&
                name.compare(0, 11, ".large.vec.") == 0 && name.compare(17, 4, ".tmp") == 0 &&
                std::find(others.begin(), others.end(), name) == others.end())
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto othersStay = [&] {
        for (const std::string& name : others)
            EXPECT_EQ(ReadBytes(Path(name)), (std::vector<uint8_t>{1, 2, 3})) << name;
        EXPECT_TRUE(std::filesystem::is_directory(Path(".large.vec.d4E5f6.tmp")));
        EXPECT_TRUE(std::filesystem::is_symlink(Path(".large.vec.g7H8i9.tmp")));
    };
    doc->GetCurrentLayer()->AppendMember(MakeRect(doc->GetCurrentLayer(), 500, 500, 5, 5, 9999));

    // A save that stops where its write first goes past 64 KiB, its program held there (alive, its
    // file open) or killed.
    struct Child {
        pid_t pid = -1;
        ~Child() {
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    } held, killed;
    int signals[2];
    ASSERT_EQ(pipe(signals), 0);
    held.pid = fork();
    ASSERT_GE(held.pid, 0);
    if (held.pid == 0) {
        close(signals[0]);
        g_heldSaveSignal = signals[1];
        signal(SIGXFSZ, [](int) {
            const char c = 'h';
            if (write(g_heldSaveSignal, &c, 1) == 1)
                for (;;)
                    pause();
            _exit(1);
        });
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        doc->OnSaveDocument(path);
        _exit(0);
    }
    close(signals[1]);
    char c = 0;
    ASSERT_EQ(read(signals[0], &c, 1), 1);  // the other save is held inside its write
    close(signals[0]);
    const std::vector<std::string> ofTheHeldSave = leftovers();
    ASSERT_EQ(ofTheHeldSave.size(), 1u);

    killed.pid = fork();
    ASSERT_GE(killed.pid, 0);
    if (killed.pid == 0) {
        signal(SIGXFSZ, [](int) { kill(getpid(), SIGKILL); });
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        doc->OnSaveDocument(path);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(killed.pid, &status, 0), killed.pid);
    killed.pid = -1;
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    std::vector<std::string> both = leftovers();
    ASSERT_EQ(both.size(), 2u);
    for (const std::string& name : both)
        EXPECT_EQ(std::filesystem::file_size(Path(name)), 64u * 1024) << name;
    othersStay();

    ASSERT_TRUE(doc->OnSaveDocument(path));
    EXPECT_EQ(leftovers(), ofTheHeldSave);
    othersStay();
    EXPECT_EQ(ReadBytes(path), doc->StoreDrawing());

    ASSERT_EQ(kill(held.pid, SIGKILL), 0);
    ASSERT_EQ(waitpid(held.pid, &status, 0), held.pid);
    held.pid = -1;
    ASSERT_TRUE(doc->OnSaveDocument(path));
    EXPECT_TRUE(leftovers().empty());
    othersStay();
    EXPECT_EQ(ReadBytes(path), doc->StoreDrawing());
}

// A save streams the file a chunk at a time and an open reads it the same way: both agree with the
// bytes stored in memory, across many chunks.
TEST_F(DocTest, SavedFileHoldsTheStoredBytesAndOpensToThem) {
    auto doc = NewDoc();
    FillLarge(*doc);
    FillLarge(*doc);
    doc->StoreDrawing();  // the first store puts the layer's rotation centre in place
    const std::vector<uint8_t> bytes = doc->StoreDrawing();
    ASSERT_GT(bytes.size(), size_t(3) << 20);
    const std::string path = Path("streamed.vec");
    ASSERT_TRUE(doc->WriteDocFile(path));
    EXPECT_EQ(ReadBytes(path), bytes);
    auto reopened = std::make_unique<CDrawDoc>();
    ASSERT_TRUE(reopened->OnOpenDocument(path));
    EXPECT_EQ(reopened->StoreDrawing(), bytes);
}

TEST_F(DocTest, SaveAsPromptsAndCancellingDropsTheRecoveryEntry) {
    auto doc = NewDoc();
    doc->SetTitle(wxString::FromUTF8("图纸:1"));
    doc->Modify(true);
    doc->UpdateBackup(true);
    m_services.m_promptAnswer = "";
    EXPECT_FALSE(doc->SaveAs());
    EXPECT_EQ(m_services.m_proposed, (std::vector<std::string>{"图纸.vec"}));
    CDrawDoc::FinishBackups();
    {
        CStorageFile store;
        ASSERT_TRUE(store.OpenStorageFile(m_services.m_storePath, Stg::Read));
        EXPECT_TRUE(store.GetRootStorage()->EnumElements().empty());
    }
    m_services.m_promptAnswer = Path("chosen.vec");
    EXPECT_TRUE(doc->SaveAs());
    EXPECT_EQ(doc->GetFilename().utf8_string(), Path("chosen.vec"));
    EXPECT_EQ(doc->GetTitle(), "chosen.vec");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(ReadBytes(Path("chosen.vec")), doc->StoreDrawing());
}

TEST_F(DocTest, LayerOperations) {
    auto doc = NewDoc();
    CCanvas* a = doc->GetCurrentLayer();
    CCanvas* b = doc->AddLayer();
    CCanvas* c = doc->AddLayer();
    auto order = [&] {
        std::string s;
        for (CCanvas* l : doc->GetLayers())
            s += l == a ? 'A' : l == b ? 'B' : l == c ? 'C' : '?';
        return s;
    };
    auto flag = [&](CCanvas* current) {
        for (CCanvas* l : {a, b, c})
            l->m_bCurrent = l == current;
    };
    flag(b);
    EXPECT_EQ(doc->MoveCurrentLayer(), 1);
    EXPECT_EQ(order(), "ACB");
    EXPECT_EQ(doc->MoveCurrentLayer(), 1);  // B is on top: to the bottom
    EXPECT_EQ(order(), "BAC");
    flag(nullptr);                          // none flagged: the top layer moves
    EXPECT_EQ(doc->MoveCurrentLayer(), 1);
    EXPECT_EQ(order(), "CBA");
    doc->MoveLayerToTail(c->m_guid);
    EXPECT_EQ(order(), "BAC");
    doc->MoveLayerToHead(a->m_guid);
    EXPECT_EQ(order(), "ABC");
    doc->MoveLayerToHead(NewGuid());
    EXPECT_EQ(order(), "ABC");
    EXPECT_EQ(doc->FindLayer(b->m_guid), b);
    EXPECT_EQ(doc->FindLayer(NewGuid()), nullptr);
    doc->SetLayerTransparency(b->m_guid, 40);
    EXPECT_EQ(b->m_nTransparency, 40);
    EXPECT_EQ(b->m_bModified, 1);

    // Deleting the current layer: the flagged one, else the top one, else a new one.
    flag(b);
    ASSERT_TRUE(doc->SetCurrentLayer(a));
    doc->DeleteLayer(a->m_guid);
    EXPECT_EQ(doc->GetCurrentLayer(), b);
    doc->DeleteLayer(b->m_guid);
    EXPECT_EQ(doc->GetCurrentLayer(), c);
    const GUID lastId = c->m_guid;
    doc->DeleteLayer(lastId);
    ASSERT_EQ(doc->GetLayers().size(), 1u);
    EXPECT_EQ(doc->GetCurrentLayer(), doc->GetLayers().front());
    EXPECT_NE(doc->GetCurrentLayer()->m_guid, lastId);
    EXPECT_FALSE(doc->SetCurrentLayer(nullptr));
    CCanvas stranger;
    EXPECT_FALSE(doc->SetCurrentLayer(&stranger));

    auto single = NewDoc();
    EXPECT_EQ(single->MoveCurrentLayer(), 0);
}

TEST_F(DocTest, PageSetupChangeRescalesTheDrawingViews) {
    auto doc = NewDoc();
    FakeView view;
    view.SetDocument(doc.get());
    m_services.m_hasPrinter = true;
    m_services.m_printerMm = wxSize(210, 297);
    doc->OnPageSetupChanged();
    EXPECT_EQ(doc->GetPageSize(), wxSize(827, 1169));
    ASSERT_EQ(view.m_scales.size(), 1u);
    EXPECT_EQ(view.m_scales[0][0], wxSize(992, 1402));
    EXPECT_EQ(view.m_scales[0][1], wxSize(4960, 7010));
    EXPECT_EQ(view.m_scales[0][2], wxSize(19, 28));
}

TEST_F(DocTest, DrawPaintsEveryLayerBottomUp) {
    auto doc = NewDoc();
    CCanvas* bottom = doc->GetCurrentLayer();
    CCanvas* top = doc->AddLayer();
    CCanvas* hidden = doc->AddLayer();
    hidden->m_bVisible = 0;
    auto coloured = [](CCanvas* layer, float x, uint32_t argb) {
        TestRect* r = MakeRect(layer, x, 0, 20, 20);
        r->m_fill.Edit().m_Brush.SetFillColor(Color(argb));
        layer->AppendMember(r);
    };
    coloured(bottom, 0, 0xFFFF0000);
    coloured(top, 10, 0xFF0000FF);
    coloured(hidden, 0, 0xFF00FF00);

    Gdiplus::Bitmap bmp(40, 20);
    {
        Gdiplus::Graphics g(&bmp);
        g.Clear(Color(Color::White));
        CDC dc(g.GetCairo());
        FakeView view;
        view.m_zoom = 2;
        doc->Draw(&dc, &view);
    }
    std::vector<uint32_t> seen;
    for (int x : {5, 15, 35}) {
        Color c;
        bmp.GetPixel(x, 10, &c);
        seen.push_back(c.GetValue());
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF, 0xFFFFFFFF}));
}

// A damaged drawing whose text asks for a font cell far beyond any glyph (a font size near the
// int's end): the text is laid out while the file is read, and the read fails with the archive's
// error only where the file ends early; what was read draws.
TEST_F(DocTest, ATextOfAFontSizeNearTheIntsEndIsReadAndDrawn) {
    const char* source = std::getenv("KORVO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::vector<uint8_t> file =
        ReadBytes(std::string(source) + "/fuzz/fixtures/drawing_file/text-font-cell-height-times-units-per-em-beyond-int.vec");
    ASSERT_FALSE(file.empty());
    CDrawDoc doc;
    EXPECT_THROW(
        {
            CArchive ar(file.data(), file.size());
            doc.Serialize(ar);
        },
        CArchiveException);
    Gdiplus::Bitmap bmp(64, 64);
    Gdiplus::Graphics g(&bmp);
    CDC dc(g.GetCairo());
    FakeView view;
    doc.Draw(&dc, &view);
}

TEST_F(DocTest, FiguresGoToTheCurrentLayer) {
    auto doc = NewDoc();
    CCanvas* layer = doc->GetCurrentLayer();
    TestRect* r = MakeRect(layer, 10, 10, 20, 20, 5);
    doc->AddObject(r);
    EXPECT_EQ(Tags(layer->m_lstMembers), (std::vector<int>{5}));
    EXPECT_EQ(doc->ObjectAt(Gdiplus::PointF(15, 15)), r);
    EXPECT_EQ(doc->ObjectAt(Gdiplus::PointF(100, 100)), nullptr);
    EXPECT_EQ(doc->DeleteObject(r, 1), 1);
    EXPECT_TRUE(layer->m_lstMembers.empty());
}

// A picture in the layer's fill stays the layer's: the figures that stored none load with none, and
// the drawing saves no larger than it was.
TEST_F(DocTest, ALayerPictureDoesNotSpreadToFiguresThatStoredNone) {
    auto source = NewDoc();
    CCanvas* layer = source->GetCurrentLayer();
    for (int i = 0; i < 100; ++i)
        layer->AppendMember(MakeRect(layer, float(i), 0, 5, 5, i));
    Gdiplus::Bitmap picture(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) picture.SetPixel(x, y, Gdiplus::Color(0xFF000000u | uint32_t(x * 8 << 8 | y * 8)));
    layer->m_fill.Edit().SetFillType(1);
    layer->m_fill.Edit().m_Texture.SetBitmap(&picture);
    const std::string first = Path("first.vec");
    ASSERT_TRUE(source->WriteDocFile(first));  // storing puts the layer's rotation centre in place
    ASSERT_TRUE(source->WriteDocFile(first));
    const std::vector<uint8_t> stored = ReadBytes(first);

    auto doc = NewDoc();
    ASSERT_TRUE(doc->OnOpenDocument(first));
    CCanvas* loaded = doc->GetCurrentLayer();
    ASSERT_EQ(loaded->GetMemberCount(), 100);
    EXPECT_NE(loaded->m_fill->m_Texture.PeekBitmap(), nullptr);
    for (CDrawObj* figure : loaded->m_lstMembers)
        ASSERT_EQ(figure->m_fill->m_Texture.PeekBitmap(), nullptr);
    const std::string second = Path("second.vec");
    ASSERT_TRUE(doc->WriteDocFile(second));
    const std::vector<uint8_t> again = ReadBytes(second);
    EXPECT_LE(again.size(), stored.size());
    EXPECT_TRUE(again == stored);
}
