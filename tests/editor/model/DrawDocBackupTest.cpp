#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "attributes/records/GuidText.h"
#include "platform/CompoundStorage.h"
#include "platform/DataPaths.h"
#include "platform/TextCodec.h"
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

StoreContent ReadStore(const std::string& path) {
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

// A process killed in the middle of rewriting its entry leaves the previous entry whole.
TEST_F(DocTest, KillInTheMiddleOfAnAutosaveLeavesThePreviousEntry) {
    auto doc = NewDoc();
    doc->SetTitle(wxString::FromUTF8("旧"));
    doc->UpdateBackup(true);
    const StoreContent before = ReadStore(m_services.m_storePath);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CCanvas* layer = doc->GetCurrentLayer();
        for (int i = 0; i < 3000; ++i)
            layer->AppendMember(MakeRect(layer, float(i), 0, 5, 5, i));
        doc->SetTitle(wxString::FromUTF8("新"));
        signal(SIGXFSZ, [](int) { kill(getpid(), SIGKILL); });
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        doc->UpdateBackup(true);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    const StoreContent after = ReadStore(m_services.m_storePath);
    EXPECT_EQ(after.entries, before.entries);
    // And the document can write its entry again afterwards.
    doc->SetPaperColor(1);
    doc->UpdateBackup(true);
    EXPECT_EQ(ReadStore(m_services.m_storePath).entries.at(doc->GetRecoveryEntryName()).at("FileContent"),
              AsString(doc->StoreDrawing()));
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
    EXPECT_EQ(m_services.m_messages.size(), 1u);
    EXPECT_EQ(ReadStore(store.string()).entries.size(), 2u);

    // Damaged again: again moved aside (under another name), and told again.
    WriteBytes(store.string(), damaged);
    doc->UpdateBackup(true);
    EXPECT_EQ(m_services.m_messages.size(), 2u);
    EXPECT_EQ(ReadStore(store.string()).entries.size(), 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(store.parent_path()), {}), 3);
}
