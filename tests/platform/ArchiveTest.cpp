/*
 * Checks the archive's byte format and its errors. An archive either stores, to memory, a file or
 * a descriptor, or loads, from a byte vector or a file. Most tests store values, compare the
 * buffer with bytes written out by hand, and load them again in the same order, which matters
 * because the stream carries no type marks. Failures arrive as CArchiveException, with the reason
 * in m_cause. The tests that write megabytes exist to make values cross the chunks in which files
 * are written and loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

#include "platform/Archive.h"
#include "platform/DataPaths.h"

namespace {

// Gives the length prefix followed by the bytes as they were passed in.
std::vector<uint8_t> Stored(const std::string& bytes) {
    CArchive ar;
    ar.WriteRawString(bytes);
    return ar.GetBuffer();
}

struct LengthCase {
    size_t length;
    std::vector<uint8_t> prefix;
};

class StringLengthForm : public testing::TestWithParam<LengthCase> {};

TEST_P(StringLengthForm, PrefixAndRoundTrip) {
    const auto& c = GetParam();
    std::string s(c.length, 'a');
    auto bytes = Stored(s);
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
    CArchive in(bytes);
    EXPECT_EQ(in.ReadRawString(), s);
    EXPECT_TRUE(in.IsEnd());
}

// Up to 254 the length is one byte; from 255 it is 0xFF and 16 bits; the longest form adds 0xFFFF
// and 32 bits. The last form starts at 65534 already, because 0xFF 0xFFFE would read as the mark
// of a wide string. 70000 is 0x00011170, stored as 70 11 01 00.
INSTANTIATE_TEST_SUITE_P(Archive, StringLengthForm,
                         testing::Values(LengthCase{0, {0x00}}, LengthCase{254, {0xFE}},
                                         LengthCase{255, {0xFF, 0xFF, 0x00}}, LengthCase{65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
                                         LengthCase{65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
                                         LengthCase{70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}));

TEST(Archive, NumbersAreLittleEndian) {
    CArchive ar;
    ar << int32_t(-2) << uint16_t(0x1234) << uint8_t(7) << float(1.0f) << double(-2.0);
    // The values follow each other without padding: 4 + 2 + 1 + 4 + 8 = 19 bytes. The float 1.0 is
    // 0x3F800000, so its bytes run 00 00 80 3F.
    std::vector<uint8_t> want = {0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0x07, 0x00, 0x00, 0x80, 0x3F,
                                 0, 0, 0, 0, 0, 0, 0x00, 0xC0};
    EXPECT_EQ(ar.GetBuffer(), want);
    CArchive in(want);
    int32_t i;
    uint16_t w;
    uint8_t b;
    float f;
    double d;
    in >> i >> w >> b >> f >> d;
    EXPECT_EQ(i, -2);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, -2.0);
}

TEST(Archive, ChineseTextIsStoredAsGbk) {
    CArchive ar;
    ar << std::string("创建图元");
    // The prefix counts stored bytes, not characters: four characters of two GBK bytes each make
    // 8, though the same text takes 12 bytes in UTF-8.
    std::vector<uint8_t> want = {0x08, 0xB4, 0xB4, 0xBD, 0xA8, 0xCD, 0xBC, 0xD4, 0xAA};
    EXPECT_EQ(ar.GetBuffer(), want);
    CArchive in(ar.GetBuffer());
    std::string back;
    in >> back;
    EXPECT_EQ(back, "创建图元");
}

TEST(Archive, UnrepresentableCharacterBecomesQuestionMark) {
    CArchive ar;
    // The literal is split because a 'b' right after \x80 would be read as another hex digit of
    // the escape. The four bytes of the emoji become a single question mark.
    ar << std::string("a\xF0\x9F\x98\x80" "b");  // an emoji has no GBK form
    CArchive in(ar.GetBuffer());
    EXPECT_EQ(in.ReadString(), "a?b");
}

TEST(Archive, InvalidGbkBecomesReplacementCharacter) {
    // 0x81 opens a two-byte character, but 0x20 cannot be its second byte. The first byte alone is
    // replaced, by EF BF BD in UTF-8, and the space is kept.
    CArchive in(std::vector<uint8_t>{0x03, 'x', 0x81, 0x20});
    EXPECT_EQ(in.ReadString(), "x\xEF\xBF\xBD ");
}

TEST(Archive, ReadsWideStringForm) {
    // 0xFF 0xFFFE marks a wide string; then the length in 16-bit characters.
    std::vector<uint8_t> bytes = {0xFF, 0xFE, 0xFF, 0x02, 0x1B, 0x52, 0xFA, 0x5E};  // "创建"
    CArchive in(bytes);
    EXPECT_EQ(in.ReadString(), "创建");
}

TEST(Archive, TruncatedInputThrowsEndOfFile) {
    auto bytes = Stored("hello");
    // The stored form is 6 bytes, so the cuts run from no prefix at all to a prefix of 5 with four
    // characters behind it.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CArchive in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        try {
            in.ReadRawString();
            FAIL() << "no error at cut " << cut;
        } catch (const CArchiveException& e) {
            EXPECT_TRUE(e.m_cause == CArchiveException::endOfFile || e.m_cause == CArchiveException::badFormat);
        }
    }
    CArchive in(std::vector<uint8_t>{1, 2, 3});
    int32_t v;
    EXPECT_THROW(in >> v, CArchiveException);
}

TEST(Archive, HugeLengthIsRejectedWithoutAllocating) {
    // The prefix claims 0x7FFFFFFF bytes while one follows. The cause has to be badFormat: the
    // length itself is refused, instead of the read running into the end.
    CArchive in(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'});
    try {
        in.ReadRawString();
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badFormat);
    }
}

// The wide form's own length prefixes, cut short or claiming more than the input holds.
TEST(Archive, BadWideStringsAreRejected) {
    // In the 16-bit case the inner length is 0x1000, or 4096 characters of two bytes each, with
    // only two bytes behind it.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"marker only", {0xFF, 0xFE, 0xFF}},
        {"characters cut short", {0xFF, 0xFE, 0xFF, 0x02, 0x1B, 0x52, 0xFA}},
        {"16-bit length beyond the input", {0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0x10, 'a', 0}},
        {"32-bit length beyond the input", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}},
    };
    for (const auto& c : cases) {
        CArchive in(c.bytes);
        try {
            in.ReadString();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const CArchiveException& e) {
            EXPECT_TRUE(e.m_cause == CArchiveException::endOfFile || e.m_cause == CArchiveException::badFormat)
                << c.what;
        }
    }
}

TEST(Archive, WriteFailureIsReported) {
    // A device that is always full: the bytes cannot reach it.
    CArchive ar("/dev/full", CArchive::store);
    ar << std::string(4096, 'x');
    try {
        // The store above stands outside the try, so it must merely buffer its 4096 bytes; the
        // failed write has to come out of Close.
        ar.Close();
        FAIL() << "no error";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::writeFailed);
    }
    try {
        // A file that cannot be opened for storing fails in the constructor, with the same cause
        // as a failed write.
        CArchive bad("/nonexistent/dir/x", CArchive::store);
        FAIL() << "no error";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::writeFailed);
    }
}

TEST(Archive, CountForms) {
    CArchive ar;
    ar.WriteCount(5);
    ar.WriteCount(0xFFFF);
    // A count takes 16 bits, and 0xFFFF announces a 32-bit one. The value 0xFFFF itself therefore
    // needs the long form.
    std::vector<uint8_t> want = {5, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    EXPECT_EQ(ar.GetBuffer(), want);
    CArchive in(want);
    EXPECT_EQ(in.ReadCount(), 5u);
    EXPECT_EQ(in.ReadCount(), 0xFFFFu);
}

TEST(Archive, WrongDirectionIsAnError) {
    CArchive out;
    int32_t v;
    EXPECT_THROW(out >> v, CArchiveException);
    CArchive in(std::vector<uint8_t>{});
    EXPECT_THROW(in << int32_t(1), CArchiveException);
}

// Bytes loaded from memory are handed back as they were, read in part or not, and leave nothing to
// read; a store into their memory holds only what it writes. An archive over a file has none to give,
// and a storing one gives its bytes by TakeBuffer.
TEST(Archive, LoadedBytesAreHandedBackForTheNextStore) {
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const size_t read : {size_t(0), size_t(4), bytes.size()}) {
        SCOPED_TRACE(read);
        CArchive ar(bytes);
        std::vector<uint8_t> part(read);
        // For a read of 0 the vector is empty and its data() may be null, so no call is made.
        if (read) ar.Read(part.data(), read);
        std::vector<uint8_t> back = ar.TakeBytes();
        EXPECT_EQ(back, bytes);
        EXPECT_EQ(ar.GetRemaining(), 0u);
        uint8_t b;
        EXPECT_THROW(ar.Read(&b, 1), CArchiveException);
        std::unique_ptr<CArchive> again = CArchive::StoringInto(std::move(back));
        *again << int32_t(7);
        EXPECT_EQ(again->TakeBuffer(), (std::vector<uint8_t>{7, 0, 0, 0}));
    }
    CArchive storing;
    EXPECT_THROW(storing.TakeBytes(), CArchiveException);
    const std::string path = testing::TempDir() + "/korvo_takebytes.bin";
    {
        CArchive file(path, CArchive::store);
        file << int32_t(1);
        file.Close();
    }
    CArchive file(path, CArchive::load);
    EXPECT_THROW(file.TakeBytes(), CArchiveException);
    std::remove(path.c_str());
}

TEST(Archive, FileRoundTrip) {
    std::string path = DataPaths::MakeTempFile("ar", ".bin", "/tmp");
    ASSERT_FALSE(path.empty());
    {
        CArchive ar(path, CArchive::store);
        ar << int32_t(42) << std::string("图元");
        ar.Close();
    }
    CArchive in(path, CArchive::load);
    int32_t v;
    std::string s;
    in >> v >> s;
    EXPECT_EQ(v, 42);
    EXPECT_EQ(s, "图元");
    EXPECT_TRUE(in.IsEnd());
    unlink(path.c_str());
    EXPECT_THROW(CArchive("/nonexistent/dir/x", CArchive::load), CArchiveException);
}

// Values written in an odd rhythm, so that numbers and strings straddle the chunk boundaries of
// the descriptor store and of the file load.
void WriteMixed(CArchive& ar, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        ar << uint8_t(i) << int32_t(i * 7) << double(i) / 3;
        // Lengths run from 0 to 299, past the change of prefix form at 255, so both one-byte and
        // three-byte prefixes get to straddle chunks.
        ar << std::string(size_t(i % 300), char('a' + i % 26)) << std::string("图元");
    }
    ar << std::string(70000, 'z');  // the longest form, bigger than a chunk's spare room
}

TEST(Archive, DescriptorStoreAndChunkedLoadAgreeWithMemory) {
    constexpr int kRounds = 20000;  // about 3.5 MB: several chunks
    CArchive memory;
    WriteMixed(memory, kRounds);
    const std::vector<uint8_t> want = memory.GetBuffer();
    ASSERT_GT(want.size(), size_t(3) << 20);

    const std::string path = DataPaths::MakeTempFile("ar", ".bin", "/tmp");
    ASSERT_FALSE(path.empty());
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        auto ar = CArchive::OverDescriptor(fileno(f));
        WriteMixed(*ar, kRounds);
        // The flush must come before fclose, which closes the descriptor that the archive writes
        // to.
        ar->Flush();
        EXPECT_EQ(ar->GetStoredSize(), want.size());
        std::fclose(f);
    }
    // One byte more than expected leaves room to notice a file that is too long; the vector then
    // shrinks to what was actually read.
    std::vector<uint8_t> got(want.size() + 1);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    got.resize(std::fread(got.data(), 1, got.size(), f));
    std::fclose(f);
    EXPECT_EQ(got, want);

    CArchive in(path, CArchive::load);
    // The remaining size covers the whole file, not just the part loaded so far.
    EXPECT_EQ(in.GetRemaining(), want.size());
    for (int i = 0; i < kRounds; ++i) {
        uint8_t b;
        int32_t v;
        double d;
        std::string s, t;
        in >> b >> v >> d >> s >> t;
        ASSERT_EQ(b, uint8_t(i));
        ASSERT_EQ(v, i * 7);
        ASSERT_EQ(d, double(i) / 3);
        ASSERT_EQ(s, std::string(size_t(i % 300), char('a' + i % 26)));
        ASSERT_EQ(t, "图元");
    }
    std::string last;
    in >> last;
    EXPECT_EQ(last, std::string(70000, 'z'));
    EXPECT_TRUE(in.IsEnd());
    int32_t past;
    EXPECT_THROW(in >> past, CArchiveException);

    // A file cut short under the load: the load ends with an error where the bytes end, never
    // reading past them.
    CArchive cut(path, CArchive::load);
    // The file shrinks after the load has opened it, so a size taken at opening no longer holds.
    // The new length is a multiple of the block size, so the sixteenth read finds nothing left,
    // and the exception is what ends the loop.
    ASSERT_EQ(truncate(path.c_str(), 1500000), 0);
    std::vector<uint8_t> block(100000);
    size_t read = 0;
    try {
        for (;;) {
            cut.Read(block.data(), block.size());
            ASSERT_TRUE(std::equal(block.begin(), block.end(), want.begin() + long(read)));
            read += block.size();
        }
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_EQ(read, size_t(1500000));  // fifteen whole blocks, then the cut
    EXPECT_EQ(cut.GetPosition(), size_t(1500000));
    unlink(path.c_str());
}

// Known bytes are skipped where they stand, else read as usual: across the chunks of a file the
// values after them come out the same either way, and bytes that differ are never skipped.
TEST(Archive, SkippingKnownBytesLeavesEveryOtherValueInPlace) {
    const uint8_t known[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const uint8_t other[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0};
    constexpr int kRounds = 150000;  // about 2.4 MB: the runs cross chunk ends
    const std::string path = DataPaths::MakeTempFile("ar", ".bin", "/tmp");
    ASSERT_FALSE(path.empty());
    {
        CArchive out(path, CArchive::store);
        for (int i = 0; i < kRounds; ++i) {
            out.Write(known, sizeof known);
            out << int32_t(i);
        }
        out.Close();
    }
    CArchive in(path, CArchive::load);
    int skipped = 0;
    for (int i = 0; i < kRounds; ++i) {
        // These bytes differ from the stored ones in the last place alone, so the comparison must
        // reach the end of the run. A refusal must also leave the position where it was, since the
        // stored run is tried next.
        ASSERT_FALSE(in.SkipIfNext(other, sizeof other));
        if (in.SkipIfNext(known, sizeof known)) {
            ++skipped;
        } else {
            // A skip may be declined even when the bytes match, so a caller needs this ordinary
            // read as its other path.
            uint8_t bytes[12];
            in.Read(bytes, sizeof bytes);
            ASSERT_EQ(std::memcmp(bytes, known, sizeof known), 0);
        }
        int32_t v;
        in >> v;
        ASSERT_EQ(v, i);
    }
    EXPECT_TRUE(in.IsEnd());
    // Each round takes 16 bytes, 2400000 in all, and fewer than ten rounds may fall back to
    // reading.
    EXPECT_GT(skipped, kRounds - 10);
    // At the end of the input the answer is false, not an exception.
    EXPECT_FALSE(in.SkipIfNext(known, 1));
    unlink(path.c_str());
}

TEST(Archive, DescriptorWriteFailureIsReported) {
    const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    auto ar = CArchive::OverDescriptor(fd);
    // The error may come from the store or from the flush, so both stand inside the checked
    // statement.
    EXPECT_THROW(
        {
            *ar << std::string(4096, 'x');
            ar->Flush();
        },
        CArchiveException);
    close(fd);
}

}  // namespace
