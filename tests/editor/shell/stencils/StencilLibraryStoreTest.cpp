// The stencil library store: a new store's layout read back by an independent reader, the naming
// rule and its bounds, per-level creation and removal, notes, elements, moves and renames.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "MiniCompoundReader.h"
#include "editor/shell/stencils/NewNameDlg.h"
#include "editor/shell/stencils/StencilLibraryStore.h"
#include "editor/shell/stencils/StorageTreeWnd.h"
#include "platform/TextCodec.h"

namespace {

// Each test works on a store file of its own, at m_path in a new folder under /tmp. SetUp only
// makes the folder: every test opens m_store itself, so it can first put something else at that
// path. Two views of the store are checked against each other: what m_store answers through its
// own calls, and what MiniCompoundReader finds in the file once Reread has closed the store. After
// Reread, m_store stays closed until the test opens it again.
class StencilStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the X's in place, so the pattern must be a
        // writable string, and m_dir may take it only after the call.
        std::string pattern = "/tmp/korvo-stencil-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_path = (m_dir / "StencilLib.korvo").string();
    }
    void TearDown() override {
        // The store is closed first, so that it no longer works on its file when the folder goes.
        m_store.Close();
        std::filesystem::remove_all(m_dir);
    }
    // Closes the store so that the file on the disk is complete, and reads it independently.
    MiniCompoundReader Reread() {
        m_store.Close();
        return MiniCompoundReader(m_path);
    }
    // Turns a UTF-8 name into the UTF-16 text the reader's Find takes. Each character becomes
    // exactly one unit, so this holds only for names with characters up to U+FFFF; no surrogate
    // pairs are made.
    static std::u16string W(const std::string& utf8) {
        std::u16string out;
        const wxString s = wxString::FromUTF8(utf8);
        for (wxUniChar c : s) out.push_back(char16_t(c.GetValue()));
        return out;
    }

    std::filesystem::path m_dir;
    std::string m_path;
    StencilLibraryStore m_store;
};

TEST_F(StencilStoreTest, NewStoreHoldsTwoLibrariesWithNotesAndTheClassId) {
    ASSERT_TRUE(m_store.Open(m_path));  // no file: made and initialised
    const MiniCompoundReader file = Reread();
    ASSERT_TRUE(file.IsOk());
    // {4D333525-4E4F-4E43-B6C3-420001D1B437} in the GUID's in-memory layout.
    const uint8_t clsid[16] = {0x25, 0x35, 0x33, 0x4D, 0x4F, 0x4E, 0x43, 0x4E,
                               0xB6, 0xC3, 0x42, 0x00, 0x01, 0xD1, 0xB4, 0x37};
    // In that layout the GUID's first three fields are little-endian, so 4D333525 is stored as 25
    // 35 33 4D, while its last eight bytes stand in the order written. The arrays are copied into
    // vectors because == on arrays would compare addresses.
    EXPECT_EQ(std::vector<uint8_t>(file.Root().clsid, file.Root().clsid + 16), std::vector<uint8_t>(clsid, clsid + 16));
    const auto children = file.Children(file.Root());
    ASSERT_EQ(children.size(), 2u);
    const struct {
        const char* library;
        const char* note;
    } cases[] = {{"DrawType", StencilLibraryStore::kLocalNote}, {"NetResource", StencilLibraryStore::kRemoteNote}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        const MiniCompoundReader::Entry* library = file.Find({W(c.library)});
        ASSERT_NE(library, nullptr);
        // In a compound file's directory, type 1 marks a storage; a stream has type 2.
        EXPECT_EQ(library->type, 1);
        const MiniCompoundReader::Entry* note = file.Find(*library, u"Note");
        ASSERT_NE(note, nullptr);
        // The note is GBK text without terminator or length.
        EXPECT_EQ(file.Content(*note), TextCodec::Utf8ToGbk(c.note));
        // The note is the only child: a new library has no templates yet.
        EXPECT_EQ(file.Children(*library).size(), 1u);
    }
    // The remote note keeps its line feed, tab and carriage return.
    EXPECT_NE(std::string(StencilLibraryStore::kRemoteNote).find("，\n\t\r您"), std::string::npos);
}

TEST_F(StencilStoreTest, NamesTakenGetNumberedSuffixesAndTooLongNamesFailAtOnce) {
    ASSERT_TRUE(m_store.Open(m_path));
    std::string made;
    const char* expected[] = {"A", "A_1", "A_2"};
    for (const char* name : expected) {
        ASSERT_TRUE(m_store.CreateUnique({"DrawType"}, "A", made));
        EXPECT_EQ(made, name);
    }
    // 32 characters: the store cannot hold the name, and no suffix would help.
    made = "unchanged";
    EXPECT_FALSE(m_store.CreateUnique({"DrawType"}, std::string(32, 'x'), made));
    // A failed creation leaves the caller's name as it was.
    EXPECT_EQ(made, "unchanged");
    // 30 characters: the name fits once; "_1" would make 32, so the second attempt fails, bounded.
    const std::string thirty(30, 'y');
    EXPECT_TRUE(m_store.CreateUnique({"DrawType"}, thirty, made));
    EXPECT_FALSE(m_store.CreateUnique({"DrawType"}, thirty, made));
    // A parent that is not there.
    EXPECT_FALSE(m_store.CreateUnique({"Missing"}, "A", made));
    std::vector<std::string> names;
    ASSERT_EQ(m_store.ListStorages({"DrawType"}, names), Stg::Error::None);
    // A, A_1, A_2 and the name of 30 characters: the failed attempts left no storage behind.
    EXPECT_EQ(names.size(), 4u);
    // Types numbered "%s-%d" from 2.
    ASSERT_TRUE(m_store.CreateUnique({"DrawType", "A"}, "T", made, nullptr, "%s-%d", 2));
    // The plain name is tried before any number, so the call above took "T" and this one is the
    // first to need a suffix. The null pointer gives no note.
    ASSERT_TRUE(m_store.CreateUnique({"DrawType", "A"}, "T", made, nullptr, "%s-%d", 2));
    EXPECT_EQ(made, "T-2");
}

// The length of the path sets the level: {} is the top, {"Lib"} a library, {"Lib", "Tpl"} a
// template and a third name a type. CreateUnique takes the parent's path, while the note calls,
// Exists and Destroy take the path of the storage itself.
TEST_F(StencilStoreTest, LevelsAreCreatedAndDestroyedWithTheirNotes) {
    ASSERT_TRUE(m_store.Open(m_path));
    std::string made;
    const std::string libraryNote = StencilLibraryStore::kNewLibraryNote, empty;
    ASSERT_TRUE(m_store.CreateUnique({}, "Lib", made, &libraryNote));
    ASSERT_TRUE(m_store.CreateUnique({"Lib"}, "Tpl", made, &empty));
    ASSERT_TRUE(m_store.CreateUnique({"Lib", "Tpl"}, StencilLibraryStore::kNewTypeName, made));
    std::string note;
    EXPECT_TRUE(m_store.ReadNote({"Lib"}, note));
    EXPECT_EQ(note, libraryNote);
    // A missing note is no failure. The variable still holds the library's note from the read
    // above, so the check for "" also shows that ReadNote clears it.
    EXPECT_TRUE(m_store.ReadNote({"Lib", "Tpl", StencilLibraryStore::kNewTypeName}, note));  // no note: ""
    EXPECT_EQ(note, "");
    EXPECT_TRUE(m_store.WriteNote({"Lib", "Tpl"}, "模版说明"));
    {
        const MiniCompoundReader file = Reread();
        const auto* tpl = file.Find({u"Lib", u"Tpl"});
        ASSERT_NE(tpl, nullptr);
        EXPECT_EQ(file.Content(*file.Find(*tpl, u"Note")), TextCodec::Utf8ToGbk("模版说明"));
        EXPECT_NE(file.Find({u"Lib", u"Tpl", W(StencilLibraryStore::kNewTypeName)}), nullptr);
    }
    // Reread closed the store. Opening the file that is now there must keep its contents, or the
    // Destroy calls below would find nothing to remove.
    ASSERT_TRUE(m_store.Open(m_path));
    // The template still holds a type: it goes together with what is in it.
    EXPECT_TRUE(m_store.Destroy({"Lib", "Tpl"}));
    EXPECT_FALSE(m_store.Exists({"Lib", "Tpl"}));
    EXPECT_TRUE(m_store.Destroy({"Lib"}));
    std::vector<std::string> names;
    ASSERT_EQ(m_store.ListStorages({}, names), Stg::Error::None);
    EXPECT_EQ(names, (std::vector<std::string>{"DrawType", "NetResource"}));
    // A storage that is not there cannot be listed: the caller hears of it.
    EXPECT_NE(m_store.ListStorages({"Lib"}, names), Stg::Error::None);
    // The list held two names from the call before. The failed listing empties it, so old entries
    // cannot pass for a result.
    EXPECT_TRUE(names.empty());
}

TEST_F(StencilStoreTest, AnEmptyNoteIsAZeroLengthStream) {
    ASSERT_TRUE(m_store.Open(m_path));
    std::string made;
    const std::string empty;
    ASSERT_TRUE(m_store.CreateUnique({"DrawType"}, "Empty", made, &empty));
    const MiniCompoundReader file = Reread();
    const auto* note = file.Find({u"DrawType", u"Empty", u"Note"});
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->type, 2);
    EXPECT_EQ(note->size, 0u);
}

TEST_F(StencilStoreTest, ElementsKeepTheirBytesAndSuffixedNames) {
    ASSERT_TRUE(m_store.Open(m_path));
    std::string made;
    ASSERT_TRUE(m_store.CreateUnique({"DrawType"}, "T", made));
    ASSERT_TRUE(m_store.CreateUnique({"DrawType", "T"}, "Type", made));
    // Both lengths are above the 4096 bytes below which a compound file keeps a stream in its mini
    // stream, and the notes are below it, so both ways of storing are read back.
    std::vector<uint8_t> draw(5000), icon(10462);
    // Multiplying by an odd number runs through all 256 byte values before repeating, so a small
    // shift of the content would show. The icon's pattern starts at 1 and this one at 0, so
    // swapped streams would show too.
    for (size_t i = 0; i < draw.size(); ++i) draw[i] = uint8_t(i * 7);
    for (size_t i = 0; i < icon.size(); ++i) icon[i] = uint8_t(i * 13 + 1);
    const StoragePath type{"DrawType", "T", "Type"};
    ASSERT_TRUE(m_store.CreateElement(type, "New Icon", "New Icon Shape_Mark", draw, icon, made));
    EXPECT_EQ(made, "New Icon");
    ASSERT_TRUE(m_store.CreateElement(type, "New Icon", "", draw, icon, made));
    EXPECT_EQ(made, "New Icon_1");
    std::vector<uint8_t> back;
    ASSERT_TRUE(m_store.ReadStream({"DrawType", "T", "Type", "New Icon_1"}, "DrawCmd", back));
    EXPECT_EQ(back, draw);
    // Unlike a missing note, which reads as "", a missing stream makes ReadStream fail.
    EXPECT_FALSE(m_store.ReadStream({"DrawType", "T", "Type", "New Icon_1"}, "Missing", back));
    const MiniCompoundReader file = Reread();
    const auto* element = file.Find({u"DrawType", u"T", u"Type", u"New Icon"});
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(file.Content(*file.Find(*element, u"DrawCmd")), std::string(draw.begin(), draw.end()));
    EXPECT_EQ(file.Content(*file.Find(*element, u"Icon")), std::string(icon.begin(), icon.end()));
    // The note is plain ASCII, which is the same in GBK, so it needs no conversion here.
    EXPECT_EQ(file.Content(*file.Find(*element, u"Note")), "New Icon Shape_Mark");
}

TEST_F(StencilStoreTest, TemplatesMoveBetweenLibrariesWithEverythingInThem) {
    ASSERT_TRUE(m_store.Open(m_path));
    std::string made;
    const std::string note = "n";
    ASSERT_TRUE(m_store.CreateUnique({"NetResource"}, "Tpl", made, &note));
    ASSERT_TRUE(m_store.CreateUnique({"NetResource", "Tpl"}, "Type", made));
    ASSERT_TRUE(m_store.CreateUnique({"DrawType"}, "Tpl", made));  // the name is taken there
    // Move takes the whole path of the source but only the new parent; the name comes from the
    // source and is numbered if taken, and the last argument receives the result.
    ASSERT_TRUE(m_store.Move({"NetResource", "Tpl"}, {"DrawType"}, made));
    EXPECT_EQ(made, "Tpl_1");
    EXPECT_FALSE(m_store.Exists({"NetResource", "Tpl"}));
    EXPECT_TRUE(m_store.Exists({"DrawType", "Tpl_1", "Type"}));
    std::string read;
    EXPECT_TRUE(m_store.ReadNote({"DrawType", "Tpl_1"}, read));
    EXPECT_EQ(read, "n");
    // Into itself, or where it is: refused, nothing changes.
    EXPECT_FALSE(m_store.Move({"DrawType"}, {"DrawType", "Tpl"}, made));
    EXPECT_FALSE(m_store.Move({"DrawType", "Tpl"}, {"DrawType"}, made));
    EXPECT_TRUE(m_store.Exists({"DrawType", "Tpl"}));
}

// Rename takes the new name as given or fails: it has no numbered fallback such as CreateUnique
// and Move have.
TEST_F(StencilStoreTest, ARenameToATakenNameChangesNothing) {
    ASSERT_TRUE(m_store.Open(m_path));
    std::string made;
    ASSERT_TRUE(m_store.CreateUnique({"DrawType"}, "A", made));
    ASSERT_TRUE(m_store.CreateUnique({"DrawType"}, "B", made));
    EXPECT_FALSE(m_store.Rename({"DrawType"}, "A", "B"));
    EXPECT_FALSE(m_store.Rename({"DrawType"}, "A", std::string(32, 'z')));
    EXPECT_TRUE(m_store.Rename({"DrawType"}, "A", "C"));
    std::vector<std::string> names;
    ASSERT_EQ(m_store.ListStorages({"DrawType"}, names), Stg::Error::None);
    // B is still there once and A has become C, so neither refused rename touched a storage.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "C"}));
}

TEST_F(StencilStoreTest, AStoreThatIsThereButBrokenIsNotReplaced) {
    {
        // The inner block closes the stream, so the text is on the disk before Open looks at it.
        std::ofstream broken(m_path, std::ios::binary);
        broken << "not a compound file";
    }
    // Only a missing file is made anew; one that cannot be read as a store makes Open fail.
    EXPECT_FALSE(m_store.Open(m_path));
    EXPECT_FALSE(m_store.IsOpen());
    std::string made;
    EXPECT_FALSE(m_store.CreateUnique({}, "A", made));  // no store: every operation fails
    std::ifstream in(m_path);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "not a compound file");
}

// CheckName needs no open dialog. It returns the text of the refusal, or "" for a name it accepts.
// The limit of 31 counts UTF-16 units, neither bytes nor characters.
TEST(NewNameDlgTest, NamesTheStoreCannotTakeAreRefused) {
    std::string cjk31;  // 31 characters, 93 bytes of UTF-8
    for (int i = 0; i < 31; ++i) cjk31 += "图";
    const struct {
        std::string name;
        const char* refusal;
    } cases[] = {
        {"", CNewNameDlg::kMsgEmpty},
        {std::string(31, 'a'), ""},
        {std::string(32, 'a'), CNewNameDlg::kMsgTooLong},
        {"新建立的模版", ""},
        {cjk31, ""},
        {cjk31 + "a", CNewNameDlg::kMsgTooLong},
        {"a/b", CNewNameDlg::kMsgBadChar},
        {"a\\b", CNewNameDlg::kMsgBadChar},
        {"a:b", CNewNameDlg::kMsgBadChar},
        {"a!b", CNewNameDlg::kMsgBadChar},
        {"\xF0\x9F\x98\x80" + std::string(30, 'a'), CNewNameDlg::kMsgTooLong},  // 2 + 30 UTF-16 units
        {"\xF0\x9F\x98\x80" + std::string(29, 'a'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CNewNameDlg::CheckName(c.name), c.refusal);
    }
}

// The step falls as the distance grows: it starts at 6, loses 1 for every full 20 and stops at 1.
// So 99 gives 6 - 4 = 2, and 100 and beyond give 1.
TEST(StorageTreeTest, ScrollStepGrowsFasterWithDistance) {
    const struct {
        int d, step;
    } steps[] = {{0, 6}, {1, 6}, {19, 6}, {20, 5}, {40, 4}, {99, 2}, {100, 1}, {200, 1}, {1000, 1}};
    for (const auto& s : steps) EXPECT_EQ(CStorageTreeWnd::ScrollStep(s.d), s.step) << s.d;
    // A tree from 100 to 400 (screen): the edge zones are 10 pixels deep.
    const struct {
        int y, direction, step;
    } zones[] = {{150, 0, 0}, {110, 0, 0}, {109, -1, 6}, {90, -1, 5}, {10, -1, 1}, {390, 0, 0},
                 {391, 1, 6}, {480, 1, 2}, {490, 1, 1}, {700, 1, 1}};
    // The distance is measured from the inner border of a zone, at 110 or 390, and those two lines
    // themselves do not scroll. At y = 90 it is 110 - 90 = 20, so the step is 5; at y = 480 it is
    // 480 - 390 = 90, so the step is 2.
    for (const auto& z : zones) {
        // No case expects -1, so the check of 0 between the zones proves that the step is written
        // there as well.
        int step = -1;
        EXPECT_EQ(CStorageTreeWnd::ScrollDirection(z.y, 100, 400, step), z.direction) << z.y;
        EXPECT_EQ(step, z.step) << z.y;
    }
}

}  // namespace

// The store is written whole at each commit, and an element of many figures is many megabytes: a
// new element, its note, figure and icon together, costs one rewrite of the file (every rewrite
// makes a new file of its own beside the store and renames it into the store's place: the folder's
// watch counts the new files, which unlike the renames all have names of their own).
TEST_F(StencilStoreTest, AnElementIsStoredWithOneRewriteOfTheStore) {
    ASSERT_TRUE(m_store.Open(m_path));
    std::string made;
    ASSERT_TRUE(m_store.CreateUnique({"DrawType"}, "T", made));
    ASSERT_TRUE(m_store.CreateUnique({"DrawType", "T"}, "Type", made));
    // Non-blocking, so that reading an empty queue returns at once with an error, which ends the
    // loop in rewrites.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, m_dir.c_str(), IN_CREATE), 0);
    // Counts the waiting events and takes them off the queue. An event is a header followed by len
    // bytes of name, so the walk advances by both; the buffer is aligned for the header.
    const auto rewrites = [watch] {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + n; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
                ++count;
        return count;
    };
    const std::vector<uint8_t> draw(100000, 7), icon(10462, 9);
    // The second round finds "New Icon" taken and gets a suffix; trying the taken name must not
    // cost a rewrite of its own.
    for (const char* note : {"New Icon Shape_Mark", ""}) {
        SCOPED_TRACE(note);
        // Drops whatever is still queued, so that the count below belongs to this CreateElement
        // alone.
        rewrites();
        ASSERT_TRUE(m_store.CreateElement({"DrawType", "T", "Type"}, "New Icon", note, draw, icon, made));
        EXPECT_EQ(rewrites(), 1);
    }
    close(watch);
    EXPECT_EQ(made, "New Icon_1");
    const MiniCompoundReader file = Reread();
    const auto* element = file.Find({u"DrawType", u"T", u"Type", u"New Icon_1"});
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(file.Content(*file.Find(*element, u"DrawCmd")), std::string(draw.begin(), draw.end()));
    EXPECT_EQ(file.Content(*file.Find(*element, u"Icon")), std::string(icon.begin(), icon.end()));
    // Even an empty note has its stream: Find must return an entry here for it to be dereferenced.
    EXPECT_EQ(file.Content(*file.Find(*element, u"Note")), "");
}
