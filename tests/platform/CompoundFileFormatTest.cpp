// The compound file reader against structure that no writer produces: sectors read as two things
// and names that cannot be written as text.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/CompoundFileFormat.h"

using namespace Stg;

namespace {

constexpr size_t kDir = 512;  // the writer puts the directory in sector 0

std::shared_ptr<Node> Tree(int streams, size_t size) {
    auto root = std::make_shared<Node>();
    root->type = ElementType::Root;
    for (int i = 0; i < streams; ++i) {
        auto n = std::make_shared<Node>();
        n->type = ElementType::Stream;
        n->name = u"S" + std::u16string(1, char16_t(u'A' + i / 26)) + std::u16string(1, char16_t(u'A' + i % 26));
        n->data = std::string(size, char('a' + i % 26));
        root->children.push_back(n);
    }
    return root;
}

uint32_t Get32(const std::string& s, size_t at) {
    uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}
std::string Put32(std::string s, size_t at, uint32_t v) {
    std::memcpy(s.data() + at, &v, 4);
    return s;
}
// Directory entry i's start sector and size fields.
size_t Start(int entry) { return kDir + 128 * size_t(entry) + 116; }
size_t Size(int entry) { return kDir + 128 * size_t(entry) + 120; }

}  // namespace

TEST(CompoundFileFormat, SectorsReadAsTwoThingsMakeTheFileDamaged) {
    const std::string big = EncodeCompoundFile(*Tree(2, 5000));
    const std::string small = EncodeCompoundFile(*Tree(2, 100));
    const std::string many = EncodeCompoundFile(*Tree(40, 0));  // a directory of 11 sectors
    const std::string mini = EncodeCompoundFile(*Tree(40, 100));  // a mini stream of 10 sectors
    struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        // Entries 1 and 2 are the two streams.
        {"two streams on one sector chain", Put32(big, Start(2), Get32(big, Start(1)))},
        {"two streams on one mini chain", Put32(small, Start(2), Get32(small, Start(1)))},
        {"a stream over the directory", Put32(Put32(many, Start(1), 0), Size(1), 4096)},
        {"a stream over the mini stream", Put32(Put32(mini, Start(1), Get32(mini, Start(0))), Size(1), 4096)},
    };
    std::shared_ptr<Node> tree;
    ASSERT_EQ(DecodeCompoundFile(big, tree), Error::None);
    ASSERT_EQ(DecodeCompoundFile(small, tree), Error::None);
    ASSERT_EQ(DecodeCompoundFile(many, tree), Error::None);
    ASSERT_EQ(DecodeCompoundFile(mini, tree), Error::None);
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeCompoundFile(c.bytes, tree), Error::DocFileCorrupt) << c.what;
        EXPECT_EQ(tree, nullptr) << c.what;
    }
}

TEST(CompoundFileFormat, ManyEntriesOnOneChainCannotMultiplyTheData) {
    // 60 directory entries of 100000 bytes each, all pointed at the first one's sectors: the file
    // would read as 6 MB of streams from 100 kB.
    std::string bytes = EncodeCompoundFile(*Tree(60, 100000));
    for (int entry = 2; entry <= 60; ++entry) bytes = Put32(bytes, Start(entry), Get32(bytes, Start(1)));
    std::shared_ptr<Node> tree;
    EXPECT_EQ(DecodeCompoundFile(bytes, tree), Error::DocFileCorrupt);
}

TEST(CompoundFileFormat, NamesWithLoneSurrogatesAreRefused) {
    struct {
        std::u16string name;
        bool valid;
    } cases[] = {
        {u"Note", true},
        {u"\xD83D\xDE00", true},  // a pair
        {u"A\xD800" u"B", false},
        {u"\xDC00", false},
        {u"AB\xD83D", false},
        {u"A/B", false},
        {std::u16string(31, u'x'), true},
        {std::u16string(32, u'x'), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidName(c.name), c.valid);
        auto root = Tree(0, 0);
        auto n = std::make_shared<Node>();
        n->type = ElementType::Stream;
        n->name = c.name;
        n->data = "x";
        root->children.push_back(n);
        if (c.name.size() > kMaxNameLength) continue;  // the writer cuts such names
        std::shared_ptr<Node> tree;
        EXPECT_EQ(DecodeCompoundFile(EncodeCompoundFile(*root), tree), c.valid ? Error::None : Error::DocFileCorrupt);
    }
}
