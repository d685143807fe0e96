/*
 * These tests fix what CDrawXmlSetting stores, down to the exact text and file bytes. Stores
 * opened on the user side work on one static root tree, so what one store writes another finds,
 * and the fixture empties both roots before each test. A test opens a key, writes values below it
 * and checks the stored text, the values read back, or the file made by SaveXml. Refused reads are
 * checked as closely as good ones, mostly by filling the out-parameter with a marker first and
 * looking for it afterwards.
 */
#include <cstdio>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

#include "editor/shell/customize/DrawXmlSetting.h"
#include "platform/DataPaths.h"

namespace {

class XmlSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        CDrawXmlSetting::UserRoot().Clear();
        // Parsing takes over the name of the outer element, and a saved file begins with that
        // name, so it is set again for each test.
        CDrawXmlSetting::UserRoot().SetName("CURRENT_USER");
        CDrawXmlSetting::MachineRoot().Clear();
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Gives each caller a folder of its own, which lets a test change the folder's permissions or
    // put other things beside the file.
    static std::string TempPath() {
        const std::string dir = DataPaths::MakeTempFile("xmlset", "");
        // The temporary name is reused for a folder, so a file of that name has to go first.
        std::remove(dir.c_str());
        DataPaths::MakeDirs(dir);
        return dir + "/DrawInterface.xml";
    }
};

TEST_F(XmlSettingTest, TypedValuesRoundTrip) {
    CDrawXmlSetting store;
    ASSERT_TRUE(store.OpenKey("Work Space\\Bars"));

    // Spaces are dropped from a value's name on writing and on reading, so "Bar State" and
    // "BarState" are the same value.
    ASSERT_TRUE(store.Write("Bar State", -5));
    EXPECT_EQ(*store.GetValueText("BarState"), "-5");
    int i = 0;
    uint32_t dw = 0;
    EXPECT_TRUE(store.Read("BarState", i));
    EXPECT_TRUE(store.Read("Bar State", dw));
    EXPECT_EQ(i, -5);
    // The stored "-5" read as unsigned wraps to 2^32 - 5, which is 0xFFFFFFFB.
    EXPECT_EQ(dw, 0xFFFFFFFBu);

    // Unsigned numbers are stored as signed decimal text, so the upper half of the range appears
    // negative and still reads back to the same bits.
    ASSERT_TRUE(store.Write("Big", uint32_t(0xFFFFFFFBu)));
    EXPECT_EQ(*store.GetValueText("Big"), "-5");

    const uint8_t block[] = {0x00, 0xAB, 0x10};
    ASSERT_TRUE(store.WriteBinary("Block", block, 3));
    EXPECT_EQ(*store.GetValueText("Block"), "00ab10");
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(store.ReadBinary("Block", bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>(block, block + 3));

    // Hex text needs an even number of digits; empty text is a valid block of no bytes.
    struct { const char* text; bool ok; size_t count; } hexCases[] = {
        {"00ab1", false, 0}, {"", true, 0}, {"FF", true, 1}, {"zz", false, 0}};
    for (const auto& c : hexCases) {
        SCOPED_TRACE(c.text);
        store.Write("Hex", c.text);
        // Seven filler bytes make the size check prove that a good read replaces the old contents,
        // even with an empty block.
        bytes.assign(7, 1);
        EXPECT_EQ(store.ReadBinary("Hex", bytes), c.ok);
        if (c.ok) {
            EXPECT_EQ(bytes.size(), c.count);
        }
    }

    const wxRect rect(10, -20, 30, 40);
    ASSERT_TRUE(store.Write("Rect", rect));
    // Four little-endian 32-bit edges, not a size: left 10, top -20, right 10 + 30 = 40 (0x28),
    // bottom -20 + 40 = 20 (0x14).
    EXPECT_EQ(*store.GetValueText("Rect"), "0a000000ecffffff2800000014000000");
    wxRect rectBack;
    EXPECT_TRUE(store.Read("Rect", rectBack));
    EXPECT_EQ(rectBack, rect);

    ASSERT_TRUE(store.Write("Point", wxPoint(-3, 7)));
    // A point is stored as a counted array: the count 5, then -3, 7 and three zeros, each 32 bits
    // wide.
    EXPECT_EQ(*store.GetValueText("Point"), "05000000fdffffff07000000000000000000000000000000");
    wxPoint pt;
    EXPECT_TRUE(store.Read("Point", pt));
    EXPECT_EQ(pt, wxPoint(-3, 7));

    const std::vector<uint16_t> words = {1, 0xBEEF};
    ASSERT_TRUE(store.Write("Words", words));
    // A 32-bit count of 2, then each word with its low byte first, so 0xBEEF becomes "efbe".
    EXPECT_EQ(*store.GetValueText("Words"), "020000000100efbe");
    std::vector<uint16_t> wordsBack;
    EXPECT_TRUE(store.Read("Words", wordsBack));
    EXPECT_EQ(wordsBack, words);

    // Archived values that run past their bytes fail and leave the out-parameter alone.
    store.Write("Short", "0300000001000200");
    // The stored count says 3 but only the words 1 and 2 follow; the 9 shows whether a failed read
    // touched the vector.
    wordsBack = {9};
    EXPECT_FALSE(store.Read("Short", wordsBack));
    EXPECT_EQ(wordsBack, std::vector<uint16_t>{9});
    // "Block" holds 3 bytes, while a rectangle takes 16.
    EXPECT_FALSE(store.Read("Block", rectBack));
    store.Write("HugePoint", "ffffffff01000000");  // a count far beyond the bytes
    pt = wxPoint(1, 2);
    EXPECT_FALSE(store.Read("HugePoint", pt));
    EXPECT_EQ(pt, wxPoint(1, 2));

    // Missing values.
    std::string text = "x";
    // A missing string clears the out-parameter, unlike a missing number, which leaves it as it
    // was.
    EXPECT_FALSE(store.Read("Nothing", text));
    EXPECT_EQ(text, "");
    i = 42;
    EXPECT_FALSE(store.Read("Nothing", i));
    EXPECT_EQ(i, 42);
}

TEST_F(XmlSettingTest, KeyPathsAreNormalised) {
    CDrawXmlSetting store;
    ASSERT_TRUE(store.OpenKey("Work Space\\Bars"));
    CDrawXMLNode* bars = store.GetCurrentKey();
    CDrawXMLNode& root = CDrawXmlSetting::UserRoot();
    ASSERT_EQ(root.GetChildCount(), 1u);
    EXPECT_EQ(root.GetChild(0)->GetName(), "WorkSpace");
    EXPECT_EQ(bars->GetName(), "Bars");
    EXPECT_EQ(bars->GetParent(), root.GetChild(0));

    // A trailing backslash and spaces lead to the same node, while GetLastPath keeps the spelling
    // it was given.
    for (const char* path : {"WorkSpace\\Bars", "WorkSpace\\Bars\\", "Work Space\\Bars\\"}) {
        SCOPED_TRACE(path);
        CDrawXmlSetting other;
        EXPECT_TRUE(other.FindKey(path));
        EXPECT_EQ(other.GetCurrentKey(), bars);
        EXPECT_EQ(other.GetLastPath(), path);
    }
    EXPECT_FALSE(store.FindKey("Workspace\\Bars"));  // case counts
    // A failed find also drops the current key, so the store has to open or find one again before
    // it is used further.
    EXPECT_EQ(store.GetCurrentKey(), nullptr);
    EXPECT_TRUE(store.FindKey(""));
    EXPECT_EQ(store.GetCurrentKey(), &root);

    // Values: DeleteValue takes the name as given.
    store.OpenKey("Work Space\\Bars");
    store.Write("Bar State", 1);
    EXPECT_FALSE(store.DeleteValue("Bar State"));
    EXPECT_TRUE(store.DeleteValue("BarState"));
    // Values are child nodes of their key, just as subkeys are, so GetChildCount counts them too.
    EXPECT_EQ(bars->GetChildCount(), 0u);

    // Read-only stores change nothing; deleting the root answers false.
    CDrawXmlSetting readOnly(false, true);
    // OpenKey would have to create "New" here, which a read-only store refuses; finding an
    // existing key still works.
    EXPECT_FALSE(readOnly.OpenKey("New"));
    EXPECT_TRUE(readOnly.FindKey("WorkSpace"));
    EXPECT_FALSE(readOnly.Write("A", 1));
    EXPECT_FALSE(readOnly.DeleteKey("WorkSpace", false));
    EXPECT_FALSE(store.DeleteKey("", false));
    // The whole subtree goes, "Bars" included, so the node pointer taken above must not be used
    // after this.
    EXPECT_TRUE(store.DeleteKey("Work Space", false));
    EXPECT_EQ(root.GetChildCount(), 0u);

    // The machine root is its own tree.
    CDrawXmlSetting machine(true);
    machine.OpenKey("Soft");
    EXPECT_EQ(&machine.GetRootNode(), &CDrawXmlSetting::MachineRoot());
    EXPECT_EQ(CDrawXmlSetting::MachineRoot().GetName(), "LOCAL_MACHINE");
    EXPECT_EQ(root.GetChildCount(), 0u);
}

TEST_F(XmlSettingTest, SavedFileBytes) {
    const std::string path = TempPath();
    // An empty root is two lines.
    ASSERT_TRUE(CDrawXmlSetting::SaveXml(0, path));
    EXPECT_EQ(ReadFile(path), "<CURRENT_USER>\r\n</CURRENT_USER>\r\n");

    CDrawXmlSetting store;
    store.OpenKey("Work Space\\Bars");
    store.Write("Title", "\xe7\x94\xbb\xe5\x9b\xbe");  // 画图, GBK on disk
    store.Write("Expr", "a<b & c");
    // Paths start at the root and not at the current key, so "Empty" becomes a sibling of
    // "WorkSpace". Having no children, it is saved like an empty value.
    store.OpenKey("Empty");
    ASSERT_TRUE(CDrawXmlSetting::SaveXml(0, path));
    EXPECT_EQ(ReadFile(path),
              "<CURRENT_USER>\r\n<WorkSpace>\r\n<Bars>\r\n"
              "<Title>\"\xbb\xad\xcd\xbc\"</Title>\r\n"
              "<Expr>\"a&lt;b &amp; c\"</Expr>\r\n"
              "</Bars>\r\n</WorkSpace>\r\n"
              "<Empty>\"\"</Empty>\r\n"
              "</CURRENT_USER>\r\n");

    // Back in: the same tree, "<" and "&" intact.
    CDrawXmlSetting::UserRoot().Clear();
    // The root was emptied just before, so whatever is found below came from the file.
    ASSERT_TRUE(CDrawXmlSetting::LoadXml(0, path));
    CDrawXmlSetting back;
    ASSERT_TRUE(back.FindKey("WorkSpace\\Bars"));
    std::string text;
    EXPECT_TRUE(back.Read("Expr", text));
    EXPECT_EQ(text, "a<b & c");
    EXPECT_TRUE(back.Read("Title", text));
    EXPECT_EQ(text, "\xe7\x94\xbb\xe5\x9b\xbe");
    EXPECT_TRUE(back.FindKey("Empty"));
    // TreeText ends its lines with "\n", whereas the saved file has "\r\n".
    EXPECT_EQ(CDrawXmlSetting::TreeText(CDrawXmlSetting::UserRoot()).find("<Empty>\"\"</Empty>\n") != std::string::npos,
              true);
}

TEST_F(XmlSettingTest, ParsingTable) {
    // A null resaved text means that only the result of Parse is checked, not what is left in the
    // tree.
    struct Case { const char* text; bool ok; const char* resaved; };
    const Case cases[] = {
        // Another outer name is taken over and saved again.
        {"<Other><K>\"1\"</K></Other>", true, "<Other>\n<K>\"1\"</K>\n</Other>\n"},
        // Nested same-named elements.
        {"<A><A><A>\"x\"</A></A></A>", true, "<A>\n<A>\n<A>\"x\"</A>\n</A>\n</A>\n"},
        // Blank space between elements inside one line stops the parse; what came before stays.
        {"<R><K>\"1\"</K> <L>\"2\"</L></R>", false, "<R>\n<K>\"1\"</K>\n</R>\n"},
        {"R>", false, nullptr},
        {"<R>\"unterminated", false, nullptr},
        {"<R>text</R>", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CDrawXMLNode root;
        std::string text = c.text;
        EXPECT_EQ(root.Parse(text), c.ok);
        if (c.resaved) {
            EXPECT_EQ(CDrawXmlSetting::TreeText(root), c.resaved);
        }
    }
}

TEST_F(XmlSettingTest, FailedSaveKeepsTheOldFileAndMissingFileKeepsTheTree) {
    const std::string path = TempPath();
    CDrawXmlSetting store;
    store.OpenKey("K");
    store.Write("V", 1);
    ASSERT_TRUE(CDrawXmlSetting::SaveXml(0, path));
    const std::string before = ReadFile(path);

    // A folder that cannot take the temporary file: the save fails, the old file stays.
    const std::string dir = path.substr(0, path.rfind('/'));
    // The tree now differs from the file, so a failed save that still wrote something would show
    // in the bytes.
    store.Write("V", 2);
    // Permission bits do not stop root from writing, so this part runs for other users only.
    if (::geteuid() != 0) {
        ::chmod(dir.c_str(), 0500);
        EXPECT_FALSE(CDrawXmlSetting::SaveXml(0, path));
        ::chmod(dir.c_str(), 0700);
        EXPECT_EQ(ReadFile(path), before);
    }
    // A save over a path whose folder is missing fails too.
    EXPECT_FALSE(CDrawXmlSetting::SaveXml(0, dir + "/missing/DrawInterface.xml"));
    EXPECT_EQ(ReadFile(path), before);

    // The rename over something that is not a file fails: what was there stays, no temporary is left.
    const std::string busy = dir + "/busy";
    // The inner folder keeps "busy" from being empty, and a file cannot be renamed over a folder.
    DataPaths::MakeDirs(busy + "/inner");
    EXPECT_FALSE(CDrawXmlSetting::SaveXml(0, busy));
    struct stat st {};
    EXPECT_EQ(::stat((busy + "/inner").c_str(), &st), 0);

    EXPECT_FALSE(CDrawXmlSetting::LoadXml(0, dir + "/none.xml"));
    CDrawXmlSetting again;
    EXPECT_TRUE(again.FindKey("K"));
}

// A small object with its own serialisation; counts the objects made.
struct SampleSetting {
    // Runs on across tests, so compare it with an earlier reading and not with a fixed number.
    // Copies are not counted, as the implicit copy constructor leaves it alone.
    static inline int made = 0;
    int32_t width = 0;
    std::string title;
    SampleSetting() { ++made; }
    SampleSetting(int32_t w, std::string t) : width(w), title(std::move(t)) { ++made; }
    // Both directions must keep the same field order, since the record carries no field names.
    void Serialize(CArchive& ar) {
        if (ar.IsStoring()) ar << width << title;
        else ar >> width >> title;
    }
};

TEST_F(XmlSettingTest, ArchivedObjectsRoundTripWithExactBytes) {
    CDrawXmlSetting store;
    ASSERT_TRUE(store.OpenKey("Tools"));
    const SampleSetting sample(7, "ab");
    const CArchivedClass cls{"CSample", 2};

    // Reference: the object's own record only. Pointer: the class record first.
    ASSERT_TRUE(store.Write("Ref", sample));
    // Width 7 in four bytes, low byte first, then the title's length 2 in one byte and "ab".
    EXPECT_EQ(*store.GetValueText("Ref"), "07000000026162");
    ASSERT_TRUE(store.Write("Ptr", &sample, cls));
    // The tag ffff announces a class record: schema 2, name length 7 and "CSample", each number in
    // 16 bits. The object's own record follows.
    EXPECT_EQ(*store.GetValueText("Ptr"), "ffff020007004353616d706c6507000000026162");
    ASSERT_TRUE(store.Write("Null", static_cast<const SampleSetting*>(nullptr), cls));
    EXPECT_EQ(*store.GetValueText("Null"), "0000");

    SampleSetting back;
    ASSERT_TRUE(store.Read("Ref", back));
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.title, "ab");

    std::unique_ptr<SampleSetting> made;
    ASSERT_TRUE(store.Read("Ptr", made, cls));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->width, 7);
    EXPECT_EQ(made->title, "ab");
    // A stored null is a successful read that empties the pointer, so the object held from the
    // read before is released.
    EXPECT_TRUE(store.Read("Null", made, cls));
    EXPECT_FALSE(made);
}

TEST_F(XmlSettingTest, ArchivedObjectsRefuseOtherClassesAndShortBytes) {
    CDrawXmlSetting store;
    ASSERT_TRUE(store.OpenKey("Tools"));
    const CArchivedClass cls{"CSample", 2};
    struct NamedBytes {
        const char* what;
        const char* hex;  // null: no value at all
    };
    // Each row spoils one part of the good record: the last letter of the name, the schema 3, a
    // name of 8 letters, or a name length of 255 with a single byte behind it.
    const NamedBytes pointerCases[] = {
        {"other class", "ffff020007004353616d706c6607000000026162"},
        {"other schema", "ffff030007004353616d706c6507000000026162"},
        {"longer name", "ffff020008004353616d706c655807000000026162"},
        {"earlier-class reference", "0180"},
        {"name runs past the end", "ffff0200ff0043"},
        {"object runs short", "ffff020007004353616d706c65070000000261"},
        {"tag cut short", "ff"},
        {"empty", ""},
        {"no byte block", "zz"},
        {"missing", nullptr},
    };
    for (const auto& c : pointerCases) {
        SCOPED_TRACE(c.what);
        if (c.hex) store.Write("Ptr", c.hex);
        else store.DeleteValue("Ptr");
        auto kept = std::make_unique<SampleSetting>(1, "kept");
        SampleSetting* const before = kept.get();
        // Taken after "kept" is made, so any further increase comes from the read itself.
        const int madeBefore = SampleSetting::made;
        EXPECT_FALSE(store.Read("Ptr", kept, cls));
        EXPECT_EQ(kept.get(), before);
        EXPECT_EQ(kept->title, "kept");
        // Only a record of the expected class makes an object (dropped again when its bytes run short).
        if (std::string_view(c.what) != "object runs short") {
            EXPECT_EQ(SampleSetting::made, madeBefore);
        }
    }

    const NamedBytes referenceCases[] = {
        {"title cut short", "070000000261"},
        {"width cut short", "070000"},
        {"empty", ""},
    };
    for (const auto& c : referenceCases) {
        SCOPED_TRACE(c.what);
        store.Write("Ref", c.hex);
        // In the first row the width 7 is complete and only the title breaks off, yet "kept" must
        // still have width 1: a failed read may not leave half an object behind.
        SampleSetting kept(1, "kept");
        EXPECT_FALSE(store.Read("Ref", kept));
        EXPECT_EQ(kept.width, 1);
        EXPECT_EQ(kept.title, "kept");
    }
}

}  // namespace
