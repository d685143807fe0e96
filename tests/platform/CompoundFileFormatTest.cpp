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

// The writer's bytes, pinned by size and CRC-32 for trees that reach every part of the format: mini
// streams, sector streams ending inside and on a sector's end, an empty stream, nested storages with
// class ids and times, a directory of several sectors, and a FAT too large for the header (DIFAT).
TEST(CompoundFileFormat, WrittenBytesStayTheSame) {
    const auto crc32 = [](const std::string& s) {
        uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char c : s) {
            crc ^= c;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    const auto mixed = [] {
        auto root = Tree(0, 0);
        root->clsid = GUID{0x0DC2DAB9, 0xDA3C, 0x4E06, {0xBD, 0x6B, 0x7B, 0xD3, 0xB5, 0xA1, 0x38, 0xDF}};
        root->modified = 0x01D9A0B0C0D0E0F0ull;
        const size_t sizes[] = {0, 1, 64, 4095, 4096, 4097, 5120, 100000};
        for (size_t i = 0; i < std::size(sizes); ++i) {
            auto n = std::make_shared<Node>();
            n->type = ElementType::Stream;
            n->name = u"Stream" + std::u16string(1, char16_t(u'A' + i));
            for (size_t k = 0; k < sizes[i]; ++k) n->data.push_back(char((k * 131 + i) & 0xFF));
            root->children.push_back(n);
        }
        auto storage = std::make_shared<Node>();
        storage->type = ElementType::Storage;
        storage->name = u"恢复数据";
        storage->clsid = GUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
        storage->created = 0x01D9000000000001ull;
        storage->modified = 0x01D9000000000002ull;
        storage->stateBits = 7;
        storage->children = Tree(3, 5000)->children;
        root->children.insert(root->children.begin(), storage);
        return root;
    };
    struct Case {
        const char* what;
        std::shared_ptr<Node> tree;
        size_t size;
        uint32_t crc;
    };
    const Case cases[] = {
        {"empty", Tree(0, 0), 1536, 0x1D11504A},
        {"mixed", mixed(), 138752, 0x5FEB7500},
        {"a directory of 11 sectors", Tree(40, 0), 6656, 0x3DE422CE},
        {"a mini stream of 10 sectors", Tree(40, 100), 12288, 0x6C3B2D92},
        {"a FAT beyond the header", Tree(2, 4000000), 8065536, 0x5EDC49C7},
    };
    for (const Case& c : cases) {
        const std::string bytes = EncodeCompoundFile(*c.tree);
        EXPECT_EQ(bytes.size(), c.size) << c.what;
        EXPECT_EQ(crc32(bytes), c.crc) << c.what;
    }
}
