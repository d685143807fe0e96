/*
 * Exercises the shell's file helpers against the real file system: deleting for good or to the
 * trash, making temporary files, compacting a compound store, and converting code-page text to
 * wide characters. The file tests mostly work in a new temporary folder, so a count of its entries
 * also shows whether a helper left a copy behind. Stores are built and reopened through
 * Stg::Storage, and a handle has to be released before the next exclusive open of the same file.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "editor/shell/frame/FileHelpers.h"
#include "platform/CompoundStorage.h"
#include "platform/DataPaths.h"

namespace fs = std::filesystem;

namespace {

// MakeTempFile supplies a unique path; whatever stands there is removed first, because a folder
// cannot be made where a file has the name.
std::string FreshDir(const char* prefix) {
    const std::string dir = DataPaths::MakeTempFile(prefix, "");
    std::remove(dir.c_str());
    DataPaths::MakeDirs(dir);
    return dir;
}

// The temporary stream closes at the end of the statement, so the one byte is on disk on return.
// The parent folder must already exist.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

TEST(DeleteFileOrFolder, RefusesEmptyAndRootPaths) {
    // The root is also spelled indirectly: "/tmp/.." names it only once the dots are resolved, so
    // comparing with "/" alone would not catch it.
    for (const char* path : {"", "/", "//", "/.", "/tmp/.."}) {
        SCOPED_TRACE(path);
        EXPECT_NE(DeleteFileOrFolder(path, 1), 0);
    }
    EXPECT_TRUE(fs::exists("/tmp"));
}

TEST(DeleteFileOrFolder, RemovesFilesAndFoldersWithLongPaths) {
    const std::string dir = FreshDir("delete");
    // A path far longer than any fixed buffer.
    std::string deep = dir;
    // Thirty names of 26 characters, slash included, add 780 to the path.
    for (int i = 0; i < 30; ++i) deep += "/a-rather-long-folder-name";
    ASSERT_TRUE(DataPaths::MakeDirs(deep));
    ASSERT_GT(deep.size(), 600u);
    Touch(deep + "/file.txt");
    EXPECT_EQ(DeleteFileOrFolder(deep + "/file.txt", 1), 0);
    EXPECT_FALSE(fs::exists(deep + "/file.txt"));
    // Put back so that the folder delete meets a tree that still has a file at its deepest level.
    Touch(deep + "/file.txt");
    EXPECT_EQ(DeleteFileOrFolder(dir, 1), 0);
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_NE(DeleteFileOrFolder(dir, 1), 0);  // nothing left to delete
}

TEST(DeleteFileOrFolder, NonPermanentGoesToTheTrash) {
    const std::string home = FreshDir("trash");
    // Points the trash into the test's own folder, keeping the user's trash out of it.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const std::string file = home + "/drawing.vec";
    // The second round deletes the same name again: the first file keeps its name in the trash and
    // the later one gets ".1", so neither overwrites the other.
    for (int i = 0; i < 2; ++i) {
        Touch(file);
        EXPECT_EQ(DeleteFileOrFolder(file, 0), 0);
        EXPECT_FALSE(fs::exists(file));
    }
    EXPECT_TRUE(fs::exists(home + "/Trash/files/drawing.vec"));
    EXPECT_TRUE(fs::exists(home + "/Trash/files/drawing.vec.1"));
    std::ifstream info(home + "/Trash/info/drawing.vec.trashinfo");
    std::string first, second;
    std::getline(info, first);
    std::getline(info, second);
    EXPECT_EQ(first, "[Trash Info]");
    EXPECT_EQ(second, "Path=" + file);
    unsetenv("XDG_DATA_HOME");
}

TEST(GetTempFileName, MakesAnEmptyFileWithThePrefix) {
    std::string name;
    ASSERT_TRUE(GetTempFileName(name));
    // rfind with position 0 can match only at the start, so npos means the prefix is missing.
    EXPECT_NE(fs::path(name).filename().string().rfind("~EX", 0), std::string::npos);
    EXPECT_TRUE(fs::exists(name));
    EXPECT_EQ(fs::file_size(name), 0u);
    EXPECT_EQ(DeleteFileOrFolder(name, 1), 0);
}

TEST(CompactStore, DropsDeletedSpaceAndKeepsTheContent) {
    const std::string dir = FreshDir("compact");
    const std::string store = dir + "/file.korvo";
    {
        auto root = Stg::Storage::CreateFile(store, Stg::ReadWrite | Stg::ShareExclusive);
        ASSERT_TRUE(root);
        const std::vector<char> big(200000, 'b');
        for (const char* name : {"keep", "drop"}) {
            auto entry = root->CreateStorage(name, Stg::ReadWrite | Stg::ShareExclusive);
            auto stream = entry->CreateStream("FileContent", Stg::ReadWrite | Stg::ShareExclusive);
            // "drop" gets 200000 bytes and "keep" only 10, so nearly all the content is freed by
            // the delete below.
            stream->Write(big.data(), std::string(name) == "drop" ? big.size() : 10);
        }
    }
    {
        auto root = Stg::Storage::OpenFile(store, Stg::ReadWrite | Stg::ShareExclusive);
        ASSERT_EQ(root->DestroyElement("drop"), Stg::Error::None);
    }
    const auto before = fs::file_size(store);
    EXPECT_TRUE(CompactStore(store));
    EXPECT_LE(fs::file_size(store), before);
    auto root = Stg::Storage::OpenFile(store, Stg::Read);
    ASSERT_TRUE(root);
    const auto elements = root->EnumElements();
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].name, "keep");
    root.reset();
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no copy left
}

TEST(CompactStore, AFailureLeavesTheStore) {
    const std::string dir = FreshDir("compactbad");
    // Not a compound file: nothing is touched and no copy is left.
    const std::string junk = dir + "/junk.korvo";
    std::ofstream(junk) << "not a store";
    EXPECT_FALSE(CompactStore(junk));
    std::ifstream in(junk);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "not a store");
    // A store held open by someone else.
    const std::string store = dir + "/held.korvo";
    auto held = Stg::Storage::CreateFile(store, Stg::ReadWrite | Stg::ShareExclusive);
    ASSERT_TRUE(held);
    // Committed but still open: the exclusive handle is what makes CompactStore refuse.
    held->Commit();
    EXPECT_FALSE(CompactStore(store));
    held.reset();
    EXPECT_FALSE(CompactStore(dir + "/missing.korvo"));
    // The junk file and the held store; the missing path was not created by the attempt.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

}  // namespace

// The length counts wide characters with the terminator: "abc" fits in 4, "abcd" would need 5 and
// is refused whole, not cut short.
TEST(AnsiToWide, CodePagesAndBufferSizes) {
    wchar_t buffer[8];
    struct Case {
        const char* text;
        unsigned codePage;
        int length;
        const wchar_t* expect;  // null: refused
    } cases[] = {
        {"abc", 0, 8, L"abc"},
        {"\xD6\xD0\xCE\xC4", 936, 8, L"中文"},  // GBK
        {"\xE4\xB8\xAD", 65001, 8, L"中"},
        {"\xE9", 1252, 8, L"é"},
        {"abc", 0, 4, L"abc"},       // exactly the text and its terminator
        {"abcd", 0, 4, nullptr},     // one short
        {"abc", 1234, 8, nullptr},   // unknown code page
        {"\xFF\xFE", 65001, 8, nullptr},
    };
    for (const auto& c : cases) {
        // A leftover mark, so that the zero expected after a refusal must have been written by the
        // call.
        buffer[0] = L'x';
        wchar_t* out = AnsiToWide(buffer, c.text, c.length, c.codePage);
        if (!c.expect) {
            EXPECT_EQ(out, nullptr) << c.text;
            EXPECT_EQ(buffer[0], 0) << c.text;
            continue;
        }
        ASSERT_EQ(out, buffer) << c.text;
        EXPECT_STREQ(buffer, c.expect);
    }
    EXPECT_EQ(AnsiToWide(nullptr, "a", 8, 0), nullptr);
    EXPECT_EQ(AnsiToWide(buffer, nullptr, 8, 0), nullptr);
}
