#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "platform/Archive.h"
#include "platform/DataPaths.h"

namespace {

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

INSTANTIATE_TEST_SUITE_P(Archive, StringLengthForm,
                         testing::Values(LengthCase{0, {0x00}}, LengthCase{254, {0xFE}},
                                         LengthCase{255, {0xFF, 0xFF, 0x00}}, LengthCase{65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
                                         LengthCase{65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
                                         LengthCase{70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}));

TEST(Archive, NumbersAreLittleEndian) {
    CArchive ar;
    ar << int32_t(-2) << uint16_t(0x1234) << uint8_t(7) << float(1.0f) << double(-2.0);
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
    std::vector<uint8_t> want = {0x08, 0xB4, 0xB4, 0xBD, 0xA8, 0xCD, 0xBC, 0xD4, 0xAA};
    EXPECT_EQ(ar.GetBuffer(), want);
    CArchive in(ar.GetBuffer());
    std::string back;
    in >> back;
    EXPECT_EQ(back, "创建图元");
}

TEST(Archive, UnrepresentableCharacterBecomesQuestionMark) {
    CArchive ar;
    ar << std::string("a\xF0\x9F\x98\x80" "b");  // an emoji has no GBK form
    CArchive in(ar.GetBuffer());
    EXPECT_EQ(in.ReadString(), "a?b");
}

TEST(Archive, InvalidGbkBecomesReplacementCharacter) {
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
        ar.Close();
        FAIL() << "no error";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::writeFailed);
    }
    try {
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

}  // namespace
