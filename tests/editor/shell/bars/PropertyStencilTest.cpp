/*
 * Checks how property descriptions travel from files in a folder to Stencil objects, and how those
 * are looked up and installed. The folder tests write GBK text coded with LZARI into a directory
 * of their own, run LoadStencilFiles on it and compare the UTF-8 records and the collected
 * messages. Bases named in a header are merged before the file's own rows, by the same rule that
 * the in-memory merge table tests directly. The install tests write the built-in descriptions into
 * such a folder and load them back the same way.
 */
#include "editor/shell/bars/PropertyStencil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/shell/lzari/Lzari.h"
#include "platform/DataPaths.h"
#include "platform/TextCodec.h"

namespace fs = std::filesystem;
using TextCodec::GbkToUtf8;
using TextCodec::Utf8ToGbk;

namespace {

// Gives each test an empty directory that exists before its body runs and is removed afterwards,
// even when an ASSERT ends the body early.
class StencilFolder : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test programs running at the same time, and the
        // tests within one, out of each other's files.
        m_dir = fs::temp_directory_path() / ("korvo-stencil-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left under the same name; a stray
        // .stencil file would change the list sizes the tests check.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void WriteRaw(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the coded bytes from being altered as line ends. The stream is a
        // temporary, so the file is flushed and closed at the end of this statement, before
        // anything loads it.
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }
    // The order matters: the text is turned into GBK first and then coded, and loading undoes both
    // steps in reverse.
    void Write(const std::string& name, const std::string& utf8) { WriteRaw(name, LZARI().Encode(Utf8ToGbk(utf8))); }
    std::string Dir() const { return m_dir.string(); }

    fs::path m_dir;
};

// A header is four lines read by place: name, number, a line that may carry a version, and the
// base file. Here the third line holds no version, and the base name NULL means there is none.
std::string Header(const std::string& name, int id, const std::string& base = "NULL") {
    return "StencilName " + name + "\nStencilID " + std::to_string(id) + "\nignored\nExtendFileName " + base + "\n";
}

// The arguments follow the order of the fields in a text line, so "宽度 2 1 文本 描述 1" is Rec("宽度", 2,
// 1, "文本", "描述", 1). Level 0 marks a category, and the rows after it belong to it.
StencilPropertyRecord Rec(const char* name, int kind, int enabled, const char* text, const char* desc, int level) {
    return {name, kind, enabled, text, desc, level};
}

TEST(StencilMerge, Table) {
    struct Case {
        const char* what;
        std::vector<StencilPropertyRecord> base, added;
        std::vector<std::string> namesAfter;
        int changedIndex;  // the row that took the new kind, -1 when the row was appended
    };
    const std::vector<StencilPropertyRecord> base = {
        Rec("A", 0, 1, "-", "a", 0), Rec("x", 1, 1, "-", "d", 1), Rec("B", 0, 1, "-", "b", 0), Rec("y", 1, 1, "-", "d", 1)};
    // Base rows 0 to 3 are category A with x, then category B with y. A new y at level 1 finds its
    // name under B, the last category, so row 3 goes from kind 1 to 3 and the count stays at four.
    // A new x finds its name only under A, so it becomes row 4.
    const Case cases[] = {
        {"level 1 in the last category replaces", base, {Rec("y", 3, 0, "t", "new", 1)}, {"A", "x", "B", "y"}, 3},
        {"level 1 of an earlier category is appended", base, {Rec("x", 3, 0, "t", "new", 1)}, {"A", "x", "B", "y", "x"}, 4},
        {"a repeated category is appended", base, {Rec("B", 0, 1, "-", "b", 0)}, {"A", "x", "B", "y", "B"}, 4},
        {"level 2 is appended", base, {Rec("y", 3, 1, "-", "d", 2)}, {"A", "x", "B", "y", "y"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stencil s;
        // The base rows go through MergeProperty too; they stay four because no name repeats among
        // them.
        for (const auto& r : c.base) s.MergeProperty(r);
        for (const auto& r : c.added) s.MergeProperty(r);
        std::vector<std::string> names;
        for (const auto& r : s.m_listProperty) names.push_back(r.m_strName);
        EXPECT_EQ(names, c.namesAfter);
        EXPECT_EQ(s.m_listProperty[c.changedIndex].m_nKind, c.added[0].m_nKind);
    }
}

// Comment lines and blank lines before the header do not count towards its four lines. The record
// "高度 3" gives only name and kind, so enabled 1, both texts and level 1 carry over from the "宽度"
// line. None of this is reported: messages stays empty.
TEST_F(StencilFolder, HeaderCommentsShortLinesAndCutDescriptions) {
    Write("a.stencil", "// comment\n\n/another\n" + Header("general", 7) +
                           "基本 0 1 - 基本属性 0\n"
                           "// a comment between records\n"
                           "宽度 2 1 文本 描述 1\n"
                           "高度 3\n"                      // kind 3, the rest from the line before
                           "名称 4 0 - 两个 词 1\n"         // description cut at the space, level kept
                           "末行 1 1 - 最后 1\n");          // the last line with its line feed, once
    std::vector<std::string> messages;
    StencilList list = LoadStencilFiles(Dir(), messages);
    ASSERT_EQ(list.size(), 1u);
    const Stencil& s = *list[0];
    EXPECT_EQ(s.m_strName, "general");
    EXPECT_EQ(s.m_nID, 7);
    ASSERT_EQ(s.m_listProperty.size(), 5u);
    EXPECT_EQ(s.m_listProperty[1], Rec("宽度", 2, 1, "文本", "描述", 1));
    EXPECT_EQ(s.m_listProperty[2], Rec("高度", 3, 1, "文本", "描述", 1));
    EXPECT_EQ(s.m_listProperty[3], Rec("名称", 4, 0, "-", "两个", 1));
    EXPECT_EQ(s.m_listProperty[4], Rec("末行", 1, 1, "-", "最后", 1));
    EXPECT_TRUE(messages.empty());
}

// The base gives rows 类, 甲, 乙. The derived 乙 matches a level 1 row in the last category and
// replaces row 2, kind 1 becoming 3, while 丙 is new and lands at row 3. Name and number come from
// the derived header, not from the base read on the way.
TEST_F(StencilFolder, BaseChainMergesAndOuterHeaderWins) {
    Write("base.bin", Header("base", 1) + "类 0 1 - c 0\n甲 1 1 - a 1\n乙 1 1 - b 1\n");
    Write("derived.stencil", Header("derived", 5, "base.bin") + "乙 3 0 - 新 1\n丙 2 1 - c 1\n");
    std::vector<std::string> messages;
    StencilList list = LoadStencilFiles(Dir(), messages);
    ASSERT_EQ(list.size(), 1u);  // only ".stencil" files are sets
    const Stencil& s = *list[0];
    EXPECT_EQ(s.m_strName, "derived");
    EXPECT_EQ(s.m_nID, 5);
    ASSERT_EQ(s.m_listProperty.size(), 4u);
    EXPECT_EQ(s.m_listProperty[2], Rec("乙", 3, 0, "-", "新", 1));
    EXPECT_EQ(s.m_listProperty[3].m_strName, "丙");
}

// Only the exact spelling NULL means no base. "Null" is taken as a file name, so b gets the row of
// that file ahead of its own, though it keeps its own name.
TEST_F(StencilFolder, NullAndNullSpelledOtherwise) {
    Write("a.stencil", Header("a", 1, "NULL") + "类 0 1 - c 0\n");
    Write("b.stencil", Header("b", 2, "Null") + "类 0 1 - c 0\n");
    Write("Null", Header("n", 3) + "基 0 1 - c 0\n");
    std::vector<std::string> messages;
    StencilList list = LoadStencilFiles(Dir(), messages);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->m_listProperty.size(), 1u);
    ASSERT_EQ(list[1]->m_listProperty.size(), 2u);
    EXPECT_EQ(list[1]->m_listProperty[0].m_strName, "基");
    EXPECT_EQ(list[1]->m_strName, "b");
}

TEST_F(StencilFolder, CyclesDeepChainsAndOutsidePathsStop) {
    Write("a.stencil", Header("a", 1, "b.bin") + "甲 0 1 - c 0\n");
    Write("b.bin", Header("b", 2, "a.stencil") + "乙 0 1 - c 0\n");
    // d0 to d19 form a chain longer than the loader follows. Each file adds one level 0 row of the
    // same name, and repeated categories are appended rather than merged, so the row count equals
    // the number of bases read.
    for (int i = 0; i < 20; ++i)
        Write("d" + std::to_string(i), Header("d", 3, "d" + std::to_string(i + 1)) + "行 0 1 - c 0\n");
    // No rows of its own, so only rows from the bases are counted below.
    Write("deep.stencil", Header("deep", 4, "d0"));
    Write("out.stencil", Header("out", 5, "../x"));
    std::vector<std::string> messages;
    StencilList list = LoadStencilFiles(Dir(), messages);
    // The indexes below rely on the sets coming in file name order: a, deep, out. A base that
    // cannot be followed does not drop the set itself; out is listed with no rows.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->m_listProperty.size(), 2u);  // b's row, then a's own; the way back to a is cut
    EXPECT_EQ(list[1]->m_listProperty.size(), size_t(Stencil::kMaxBaseDepth));
    EXPECT_TRUE(list[2]->m_listProperty.empty());
    EXPECT_EQ(messages.size(), 3u);
}

// Files that cannot be decoded cost one message each and do not stop the good one from loading.
// The file with the upper-case extension is soundly coded, so only its name keeps it out, and it
// adds no message: two in all, not three.
TEST_F(StencilFolder, ShortTruncatedAndMisnamedFilesAreSkipped) {
    WriteRaw("short.stencil", "ab");
    std::string coded = LZARI().Encode(Header("cut", 1) + std::string(3000, 'x') + "\n");
    WriteRaw("cut.stencil", coded.substr(0, coded.size() / 2));
    Write("upper.STENCIL", Header("upper", 1));
    Write("good.stencil", Header("good", 2) + "类 0 1 - c 0\n");
    std::vector<std::string> messages;
    StencilList list = LoadStencilFiles(Dir(), messages);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->m_strName, "good");
    EXPECT_EQ(messages.size(), 2u);
}

// With numbers 3, 0, 3 in the list, a repeated number yields the earlier set. An unknown number
// such as 42 yields the first set in the list, here number 3 and not number 0, and only an empty
// list gives null. The pointers belong to the list and last no longer than it does.
TEST(StencilLookup, ByIdFirstLoadedAndFallback) {
    StencilList list;
    for (int id : {3, 0, 3}) {
        list.push_back(std::make_unique<Stencil>());
        list.back()->m_nID = id;
    }
    EXPECT_EQ(FindStencilById(list, 3), list[0].get());
    EXPECT_EQ(FindStencilById(list, 0), list[1].get());
    EXPECT_EQ(FindStencilById(list, 42), list[0].get());
    EXPECT_EQ(FindStencilById(StencilList{}, 0), nullptr);
}

TEST(StencilLookup, KindToSetTable) {
    // Pairs of kind and set number. Several kinds may share a set, as 17, 25 and 28 share set 1,
    // and kinds without a set of their own, such as 4, 9 and 3, give 0.
    const std::pair<int, int> table[] = {{17, 1}, {25, 1}, {28, 1}, {16, 2}, {22, 2}, {15, 3}, {33, 4}, {20, 5},
                                         {26, 6}, {27, 7}, {30, 8}, {2, 9},  {35, 10}, {4, 0},  {9, 0},  {3, 0}};
    for (auto [kind, id] : table) EXPECT_EQ(StencilIdForKind(kind), id) << "kind " << kind;
}

// InstallStencilFiles returns how many files it wrote, so a second run over the same folder gives
// 0.
TEST_F(StencilFolder, BuiltinDescriptionsInstallOnceAndLoad) {
    EXPECT_EQ(InstallStencilFiles(Dir()), int(BuiltinStencils().size()));
    EXPECT_EQ(InstallStencilFiles(Dir()), 0);  // present files are kept
    std::vector<std::string> messages;
    StencilList list = LoadStencilFiles(Dir(), messages);
    EXPECT_TRUE(messages.empty());
    Stencil* general = FindStencilById(list, 0);
    Stencil* combo = FindStencilById(list, 9);
    // A pointer alone does not prove that the number was found, since an unknown one falls back to
    // the first set; the names below settle it.
    ASSERT_TRUE(general && combo);
    EXPECT_EQ(general->m_strName, "general");
    EXPECT_EQ(combo->m_strName, "combo");
    EXPECT_EQ(combo->m_listProperty.size(), general->m_listProperty.size());
    EXPECT_EQ(general->m_listProperty.front().m_nKind, 0);
}

TEST_F(StencilFolder, AnOlderVersionOfOurDescriptionIsReplacedAndOthersKept) {
    // Only for the version check below; it is not written to the folder.
    const std::string older = Header("general", 0) + "基本 0 1 - old 0\n";
    Write("general.stencil", "StencilName general\nStencilID 0\nVersion 1\nExtendFileName NULL\n基本 0 1 - old 0\n");
    Write("combo.stencil", "StencilName combo\nStencilID 9\nVersion 1\nExtendFileName NULL\n分解 1 1 - mine 1\n");
    Write("pathtext.stencil", "StencilName pathtext\nStencilID 2\nVersion 1\nExtendFileName NULL\n间距 2 1 - mine 1\n");
    // The comment line ahead of the header is passed over, and the version is found in the
    // header's third line. A text without one gives -1.
    EXPECT_EQ(StencilTextVersion("// c\nStencilName a\nStencilID 1\nVersion 7\n"), 7);
    EXPECT_EQ(StencilTextVersion(older), -1);
    // general.stencil is ours at version 2 now; combo.stencil and pathtext.stencil are still at
    // version 1, so files of that version are kept as the user has them.
    EXPECT_EQ(InstallStencilFiles(Dir()), 1);
    std::vector<std::string> messages;
    StencilList list = LoadStencilFiles(Dir(), messages);
    Stencil* general = FindStencilById(list, 0);
    ASSERT_NE(general, nullptr);
    // The old general text had a single category row, so finding this property shows that the file
    // on disk was really replaced.
    bool width = false;
    for (const StencilPropertyRecord& r : general->m_listProperty) width |= r.m_strName == "线条宽度";
    EXPECT_TRUE(width);
    Stencil* combo = FindStencilById(list, 9);
    ASSERT_NE(combo, nullptr);
    // The user's own row is still there, so the file with an equal version was left as it was.
    EXPECT_EQ(combo->m_listProperty.back().m_strDescription, "mine");
    // The replaced file now carries the current version, so another run finds nothing to write.
    EXPECT_EQ(InstallStencilFiles(Dir()), 0);
}

}  // namespace
