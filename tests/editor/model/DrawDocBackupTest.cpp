#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "attributes/records/GuidText.h"
#include "platform/CompoundStorage.h"
#include "platform/DataPaths.h"
#include "platform/TextCodec.h"
#include "editor/model/RecoveryWriter.h"
#include "DrawDocTestUtil.h"

namespace {

// True when 'text' has the shape of 'pattern' byte for byte: 'x' stands for a lowercase hex digit,
// '9' for a decimal digit, any other byte for itself.
bool HasShape(const std::string& text, const std::string& pattern) {
    if (text.size() != pattern.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        const bool fits = pattern[i] == 'x'   ? digit || (c >= 'a' && c <= 'f')
                          : pattern[i] == '9' ? digit
                                              : c == pattern[i];
        if (!fits)
            return false;
    }
    return true;
}

// What a recovery store holds: its class id and, per entry, the entry's streams.
struct StoreContent {
    CLSID clsid;
    std::map<std::string, std::map<std::string, std::string>> entries;
};

// The store once the recovery writer has done what it was given.
StoreContent ReadStore(const std::string& path) {
    CDrawDoc::FinishBackups();
    StoreContent content;
    auto root = Stg::Storage::OpenFile(path, Stg::Read);
    EXPECT_TRUE(root) << path;
    if (!root)
        return content;
    content.clsid = root->GetClass();
    for (const Stg::ElementStat& e : root->EnumElements()) {
        auto& streams = content.entries[e.name];
        if (e.type != Stg::ElementType::Storage)
            continue;
        auto entry = root->OpenStorage(e.name, Stg::Read | Stg::ShareExclusive);
        for (const Stg::ElementStat& s : entry->EnumElements())
            streams[s.name] = entry->OpenStream(s.name, Stg::Read | Stg::ShareExclusive)->ReadAll();
    }
    return content;
}

std::string AsString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string Hex(const std::string& bytes) {
    std::string out;
    char two[3];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return out;
}

}  // namespace

TEST_F(DocTest, FirstAutosaveCreatesTheStoreWithOneEntry) {
    auto doc = NewDoc();
    doc->SetTitle(wxString::FromUTF8("草图一"));
    doc->Modify(true);
    ASSERT_FALSE(std::filesystem::exists(m_services.m_storePath));
    doc->UpdateBackup(true);

    const StoreContent store = ReadStore(m_services.m_storePath);
    EXPECT_EQ(store.clsid, MakeStringToUuid(CDrawDoc::kRecoveryStoreClass));
    ASSERT_EQ(store.entries.size(), 1u);
    const std::string name = store.entries.begin()->first;
    EXPECT_EQ(name, doc->GetRecoveryEntryName());
    EXPECT_TRUE(HasShape(name, "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxx"))
        << name;
    EXPECT_EQ(name, [&] {
        std::string text = MakeUuidToString(&doc->GetDocGuid()).substr(0, 31);
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }());

    const auto& streams = store.entries.begin()->second;
    ASSERT_EQ(streams.size(), 3u);
    EXPECT_EQ(streams.at("FileName"), TextCodec::Utf8ToGbk("草图一"));
    const std::string time = TextCodec::GbkToUtf8(streams.at("SaveTime"));
    EXPECT_TRUE(HasShape(time, "9999年99月99日-99:99")) << time;
    EXPECT_EQ(streams.at("FileContent"), AsString(doc->StoreDrawing()));

    // The content is a drawing file that opens as the document was.
    const std::string copy = Path("restored.vec");
    std::vector<uint8_t> bytes(streams.at("FileContent").begin(), streams.at("FileContent").end());
    WriteBytes(copy, bytes);
    auto restored = std::make_unique<CDrawDoc>();
    ASSERT_TRUE(restored->OnOpenDocument(copy));
    EXPECT_EQ(restored->StoreDrawing(), doc->StoreDrawing());
}

// A drawing opened from a file (its size known) and changed: its first copy, and a copy after a save
// and another change, are whole.
TEST_F(DocTest, TheFirstCopyOfAnOpenedDrawingIsWhole) {
    auto doc = NewDoc();
    CCanvas* layer = doc->GetCurrentLayer();
    for (int i = 0; i < 40; ++i)
        layer->AppendMember(MakeRect(layer, float(i * 12), float(i * 7), 10, 10, 3));
    layer->RecalcPath();
    ASSERT_GT(doc->StoreDrawing().size(), 1000u);  // its size known, as an opened file makes it
    doc->Modify(true);
    doc->UpdateBackup(true);
    EXPECT_EQ(ReadStore(m_services.m_storePath).entries.at(doc->GetRecoveryEntryName()).at("FileContent"),
              AsString(doc->StoreDrawing()));
    // A later change after a save, and the copy is whole again.
    doc->UpdateBackup(false);
    doc->SetPaperColor(0x00FF8800);
    doc->Modify(true);
    CDrawDoc::FinishBackups();
    doc->UpdateBackup(true);
    EXPECT_EQ(ReadStore(m_services.m_storePath).entries.at(doc->GetRecoveryEntryName()).at("FileContent"),
              AsString(doc->StoreDrawing()));
}

TEST_F(DocTest, LaterAutosavesReplaceTheEntryAndSavingOrClosingDropsIt) {
    auto doc = NewDoc();
    auto other = NewDoc();
    other->UpdateBackup(true);
    doc->UpdateBackup(true);
    doc->SetPaperColor(0x00FF8800);
    doc->GetCurrentLayer()->AppendMember(MakeRect(doc->GetCurrentLayer(), 1, 1, 1, 1, 3));
    doc->GetCurrentLayer()->RecalcPath();  // storing rebuilds a group's bounds: start from rebuilt ones
    doc->UpdateBackup(true);

    StoreContent store = ReadStore(m_services.m_storePath);
    ASSERT_EQ(store.entries.size(), 2u);  // nothing else left behind by the rewrite
    EXPECT_EQ(store.entries.at(doc->GetRecoveryEntryName()).at("FileContent"), AsString(doc->StoreDrawing()));
    EXPECT_EQ(store.entries.at(other->GetRecoveryEntryName()).at("FileContent"), AsString(other->StoreDrawing()));

    // A normal save drops the saved drawing's entry; the store stays.
    ASSERT_TRUE(doc->OnSaveDocument(Path("saved.vec")));
    store = ReadStore(m_services.m_storePath);
    ASSERT_EQ(store.entries.size(), 1u);
    EXPECT_EQ(store.entries.count(other->GetRecoveryEntryName()), 1u);
    // So does the end of a document; dropping twice is harmless.
    other.reset();
    doc->UpdateBackup(false);
    EXPECT_TRUE(ReadStore(m_services.m_storePath).entries.empty());
    // Nothing was left in the temporary folder.
    EXPECT_TRUE(std::filesystem::is_empty(DataPaths::TempDir()));
}

TEST_F(DocTest, StoreIsReadableByAnIndependentReader) {
    auto doc = NewDoc();
    doc->SetTitle(wxString::FromUTF8("独立"));
    doc->UpdateBackup(true);
    CDrawDoc::FinishBackups();
    const std::string script = Path("read.py");
    {
        std::ofstream out(script);
        out << "import sys, olefile\n"
               "ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_POTENTIAL)\n"
               "print('root|' + ole.root.clsid)\n"
               "for path in sorted(ole.listdir(streams=True, storages=False)):\n"
               "    print('/'.join(path) + '|' + ole.openstream(path).read().hex())\n";
    }
    const std::string command =
        "cd " + m_dir.string() + " && PYTHONIOENCODING=utf-8 /usr/bin/python3 " + script + " " + m_services.m_storePath;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << output;

    const StoreContent store = ReadStore(m_services.m_storePath);
    const std::string name = doc->GetRecoveryEntryName();
    const auto& streams = store.entries.at(name);
    // olefile reports names as stored and the class id in upper case with braces removed.
    const std::string expected = "root|" + std::string(CDrawDoc::kRecoveryStoreClass) + "\n" + name +
                                 "/FileContent|" + Hex(streams.at("FileContent")) + "\n" + name + "/FileName|" +
                                 Hex(TextCodec::Utf8ToGbk("独立")) + "\n" + name + "/SaveTime|" +
                                 Hex(streams.at("SaveTime")) + "\n";
    EXPECT_EQ(output, expected);
}

// What the next start finds in the store, read as the editor reads it: every entry the recovery panel
// would offer, with its streams, each "FileContent" opening whole as a drawing. Empty (and a failure
// recorded) when the store or an entry cannot be read so.
std::map<std::string, std::map<std::string, std::string>> NextStartEntries(const std::string& store,
                                                                           const std::string& scratch) {
    std::map<std::string, std::map<std::string, std::string>> entries;
    auto root = Stg::Storage::OpenFile(store, Stg::ReadWrite | Stg::ShareExclusive);
    EXPECT_TRUE(root) << "the store does not open";
    if (!root)
        return entries;
    for (const Stg::ElementStat& e : root->EnumElements()) {
        EXPECT_EQ(e.type, Stg::ElementType::Storage) << e.name;
        if (e.type != Stg::ElementType::Storage || e.name[0] == '~')
            continue;
        auto entry = root->OpenStorage(e.name, Stg::Read | Stg::ShareExclusive);
        EXPECT_TRUE(entry) << e.name;
        if (!entry)
            continue;
        auto& streams = entries[e.name];
        for (const Stg::ElementStat& st : entry->EnumElements())
            streams[st.name] = entry->OpenStream(st.name, Stg::Read | Stg::ShareExclusive)->ReadAll();
        EXPECT_EQ(streams.size(), 3u) << e.name;
        std::ofstream(scratch, std::ios::binary | std::ios::trunc) << streams["FileContent"];
        CDrawDoc drawing;
        std::string message;
        EXPECT_TRUE(drawing.LoadDrawingFile(scratch, message)) << e.name << ": " << message;
    }
    return entries;
}

// A process killed while it writes the recovery store, at chosen points of the writing of the new
// file (before its first byte, after the header, half-way, one byte short) leaves the previous store;
// killed right after the write, the new one. Either opens as a whole at the next start, the other
// drawing's entry unchanged. What a killed write left of its new file goes with the next write.
TEST_F(DocTest, AWriteKilledAtAnyPointLeavesThePreviousStoreOrTheNew) {
    auto other = NewDoc();
    other->SetTitle(wxString::FromUTF8("别的"));
    other->UpdateBackup(true);
    auto doc = NewDoc();
    doc->SetTitle(wxString::FromUTF8("旧"));
    doc->UpdateBackup(true);
    CDrawDoc::FinishBackups();  // and the writer's thread idle at each fork
    const std::string store = m_services.m_storePath;
    const auto before = NextStartEntries(store, Path("probe.vec"));
    ASSERT_EQ(before.size(), 2u);

    // The new copy, and the size of the store holding it (written once into a copy of the store).
    CCanvas* layer = doc->GetCurrentLayer();
    for (int i = 0; i < 3000; ++i)
        layer->AppendMember(MakeRect(layer, float(i), 0, 5, 5, i));
    CRecoveryWriter::Copy copy{TextCodec::Utf8ToGbk("新"), TextCodec::Utf8ToGbk("2024年01月02日-03:04"),
                               doc->StoreDrawing()};
    std::vector<std::string> messages;
    std::filesystem::copy_file(store, Path("dry.korvo"));
    ASSERT_TRUE(CRecoveryWriter::WriteEntry(Path("dry.korvo"), "", doc->GetRecoveryEntryName(), copy, messages));
    const auto newSize = std::filesystem::file_size(Path("dry.korvo"));
    auto after = before;
    after[doc->GetRecoveryEntryName()] = {{"FileName", copy.fileName},
                                          {"SaveTime", copy.saveTime},
                                          {"FileContent", AsString(copy.content)}};

    struct Case {
        const char* point;
        rlim_t written;  // bytes of the new file written before the kill (RLIM_INFINITY: all of it)
        bool becomesNew;
    };
    const Case cases[] = {
        {"before the first byte", 0, false},
        {"after the header", 512, false},
        {"half-way", newSize / 2, false},
        {"one byte short", newSize - 1, false},
        {"after the write", RLIM_INFINITY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGXFSZ, [](int) { kill(getpid(), SIGKILL); });
            rlimit limit{c.written, c.written};
            setrlimit(RLIMIT_FSIZE, &limit);
            std::vector<std::string> ignored;
            CRecoveryWriter::WriteEntry(store, DataPaths::TempDir(), doc->GetRecoveryEntryName(), copy, ignored);
            kill(getpid(), SIGKILL);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        EXPECT_EQ(NextStartEntries(store, Path("probe.vec")), c.becomesNew ? after : before);
        // What a killed write leaves of its new file stays in the temporary folder, not beside the store,
        // until the next write clears it away: there is the new file of this write alone, if it was cut off.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(store).parent_path()), {}), 1);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DataPaths::TempDir()), {}), c.becomesNew ? 0 : 1);
    }


    // And the document writes its entry again afterwards.
    doc->SetPaperColor(1);
    doc->UpdateBackup(true);
    EXPECT_EQ(ReadStore(store).entries.at(doc->GetRecoveryEntryName()).at("FileContent"), AsString(doc->StoreDrawing()));
}

// A store that is there but cannot be read as one: the user is told once, the damaged file is kept
// beside the store, and a new store takes the entries from then on.
TEST_F(DocTest, ADamagedRecoveryStoreIsMovedAsideAndANewOneMade) {
    const std::filesystem::path store(m_services.m_storePath);
    std::filesystem::create_directories(store.parent_path());
    const std::vector<uint8_t> damaged(3000, 0x5A);
    WriteBytes(store.string(), damaged);

    auto doc = NewDoc();
    doc->Modify(true);
    doc->UpdateBackup(true);
    CDrawDoc::FinishBackups();
    ASSERT_EQ(m_services.m_messages.size(), 1u);
    EXPECT_EQ(m_services.m_messages[0].find(CDrawDoc::kMsgRecoveryStoreDamaged), 0u) << m_services.m_messages[0];
    StoreContent content = ReadStore(store.string());
    EXPECT_EQ(content.clsid, MakeStringToUuid(CDrawDoc::kRecoveryStoreClass));
    EXPECT_EQ(content.entries.size(), 1u);
    EXPECT_EQ(content.entries.count(doc->GetRecoveryEntryName()), 1u);

    // The damaged file lies beside the store, as it was, and the message names it.
    std::vector<std::filesystem::path> aside;
    for (const auto& e : std::filesystem::directory_iterator(store.parent_path()))
        if (e.path() != store)
            aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].filename().string().rfind(store.filename().string(), 0), 0u) << aside[0];
    EXPECT_EQ(ReadBytes(aside[0].string()), damaged);
    EXPECT_NE(m_services.m_messages[0].find(aside[0].string()), std::string::npos);

    // Later writes use the new store without a word.
    auto other = NewDoc();
    other->Modify(true);
    other->UpdateBackup(true);
    doc->UpdateBackup(true);
    CDrawDoc::FinishBackups();
    EXPECT_EQ(m_services.m_messages.size(), 1u);
    EXPECT_EQ(ReadStore(store.string()).entries.size(), 2u);

    // Damaged again: again moved aside (under another name), and told again.
    WriteBytes(store.string(), damaged);
    doc->UpdateBackup(true);
    CDrawDoc::FinishBackups();
    EXPECT_EQ(m_services.m_messages.size(), 2u);
    EXPECT_EQ(ReadStore(store.string()).entries.size(), 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(store.parent_path()), {}), 3);
}

// The autosave writes a copy only when the drawing changed since its last copy was written: every kind
// of change makes one due (the layer's own steps, undone and redone, count without the view's mark),
// and once written nothing is due, so the store, its "SaveTime" included, stays as it is. A change
// that brings the drawing back to an earlier state is a change too.
TEST_F(DocTest, ACopyIsDueOnlyWhenTheDrawingChangedSinceTheLastCopyWritten) {
    auto doc = NewDoc();
    CCanvas* first = doc->GetCurrentLayer();
    const std::string loaded = Path("loaded.vec");
    ASSERT_TRUE(doc->WriteDocFile(loaded));
    EXPECT_FALSE(doc->IsBackupDue());  // not modified: nothing to keep
    doc->Modify(true);
    const struct {
        const char* name;
        std::function<void(CDrawDoc&)> change;
    } changes[] = {
        {"marked modified, as the view marks its edits", [](CDrawDoc& d) { d.Modify(true); }},
        {"a step the layer records", [&](CDrawDoc&) { first->AddObjects({MakeRect(first, 5, 5, 20, 10, 1)}, "x"); }},
        {"that step undone", [&](CDrawDoc&) { ASSERT_EQ(first->Undo(), 1); }},
        {"and redone", [&](CDrawDoc&) { ASSERT_EQ(first->Redo(), 1); }},
        {"a layer added", [](CDrawDoc& d) { d.AddLayer(); }},
        {"a layer put at the bottom", [](CDrawDoc& d) { d.MoveLayerToHead(d.GetLayers().back()->m_guid); }},
        {"the current layer moved up", [](CDrawDoc& d) { ASSERT_EQ(d.MoveCurrentLayer(), 1); }},
        {"a layer's transparency", [](CDrawDoc& d) { d.SetLayerTransparency(d.GetLayers().back()->m_guid, 40); }},
        {"a layer deleted", [](CDrawDoc& d) { d.DeleteLayer(d.GetLayers().back()->m_guid); }},
        {"the paper", [](CDrawDoc& d) { d.SetPaperColor(0x00FF8800); }},
        {"the scale", [](CDrawDoc& d) { d.SetScale(2.0f); }},
        {"the page from a new default printer",
         [this](CDrawDoc& d) {
             m_services.m_hasPrinter = true;
             m_services.m_printerMm = wxSize(210, 297);
             d.OnPageSetupChanged();
         }},
        {"a drawing read in place of its own",
         [&](CDrawDoc& d) {
             std::string message;
             ASSERT_TRUE(d.LoadDrawingFile(loaded, message));
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> before = doc->StoreDrawing();
        c.change(*doc);
        ASSERT_TRUE(doc->IsModified());
        EXPECT_TRUE(doc->IsBackupDue());
        doc->UpdateBackup(true);
        CDrawDoc::FinishBackups();
        EXPECT_FALSE(doc->IsBackupDue());
        const std::vector<uint8_t> now = doc->StoreDrawing();
        EXPECT_EQ(ReadStore(m_services.m_storePath).entries.at(doc->GetRecoveryEntryName()).at("FileContent"),
                  AsString(now));
        if (std::string(c.name) != "marked modified, as the view marks its edits")
            EXPECT_NE(now, before) << "the case changes nothing";
        first = doc->GetCurrentLayer();
    }
    // Nothing changes: nothing is due, the store stays byte for byte.
    const std::vector<uint8_t> store = ReadBytes(m_services.m_storePath);
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_FALSE(doc->IsBackupDue());
    EXPECT_EQ(ReadBytes(m_services.m_storePath), store);
}

// A copy that did not reach the store is due again at the next tick; so is one whose entry went (a
// copy saved beside the drawing drops it, the drawing still modified) or whose store another
// document's write had to make anew.
TEST_F(DocTest, ACopyThatIsNotInTheStoreIsDueAgain) {
    auto doc = NewDoc();
    doc->Modify(true);
    const std::string storePath = m_services.m_storePath;
    const auto written = [&] {
        EXPECT_TRUE(doc->IsBackupDue());
        doc->UpdateBackup(true);
        CDrawDoc::FinishBackups();
    };
    const auto inStore = [&] { return ReadStore(storePath).entries.count(doc->GetRecoveryEntryName()) == 1; };

    // The store cannot be made (its folder is a file): the write fails, and is due again.
    const std::string blocked = Path("blocked");
    WriteBytes(blocked, {1});
    m_services.m_storePath = blocked + "/Library/file.korvo";
    written();
    EXPECT_TRUE(doc->IsBackupDue());
    m_services.m_storePath = storePath;
    written();
    EXPECT_FALSE(doc->IsBackupDue());
    EXPECT_TRUE(inStore());

    // A copy saved elsewhere drops the entry; the drawing stays modified.
    ASSERT_TRUE(doc->DoSave(wxString::FromUTF8(Path("copy.vec")), false));
    ASSERT_TRUE(doc->IsModified());
    EXPECT_FALSE(inStore());
    written();
    EXPECT_FALSE(doc->IsBackupDue());
    EXPECT_TRUE(inStore());

    // The store is damaged; another drawing's write moves it aside and makes a new one without this
    // drawing's copy, which is then due again.
    WriteBytes(storePath, std::vector<uint8_t>(3000, 0x5A));
    auto other = NewDoc();
    other->Modify(true);
    other->UpdateBackup(true);
    CDrawDoc::FinishBackups();
    EXPECT_FALSE(inStore());
    written();
    EXPECT_FALSE(doc->IsBackupDue());
    EXPECT_TRUE(inStore());
    EXPECT_EQ(ReadStore(storePath).entries.size(), 2u);
}
