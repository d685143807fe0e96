#include <gtest/gtest.h>

extern "C" {
#include <uemf.h>
#include <uemf_safe.h>
#include <uwmf.h>
}

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "platform/Gdiplus.h"
#include "platform/Metafile.h"

namespace {

struct TempFile {
    std::string path;
    TempFile() {
        char name[] = "/tmp/korvo-metafile-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path = name;
    }
    ~TempFile() { std::remove(path.c_str()); }
    std::vector<char> Bytes() const {
        std::ifstream f(path, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
};


TEST(MetafileTest, EnhancedMetafileRecordsParseBack) {
    Gdiplus::Bitmap picture(30, 20);
    {
        Gdiplus::Graphics g(&picture);
        g.Clear(Gdiplus::Color(0xFF336699));
    }
    TempFile file;
    ASSERT_TRUE(Metafile::WriteEmf(file.path, picture, Gdiplus::Rect(-10, 5, 30, 20)));
    std::vector<char> bytes = file.Bytes();
    ASSERT_GT(bytes.size(), 88u);
    const char* at = bytes.data();
    const char* end = bytes.data() + bytes.size();
    std::vector<uint32_t> types;
    while (at < end) {
        ASSERT_TRUE(U_emf_record_safe(at));
        U_EMR rec;
        std::memcpy(&rec, at, sizeof rec);
        ASSERT_GE(rec.nSize, 8u);
        ASSERT_LE(at + rec.nSize, end);
        types.push_back(rec.iType);
        at += rec.nSize;
    }
    EXPECT_EQ(types, (std::vector<uint32_t>{U_EMR_HEADER, U_EMR_STRETCHDIBITS, U_EMR_EOF}));
    U_EMRHEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    EXPECT_EQ(header.dSignature, 0x464D4520u);  // " EMF"
    EXPECT_EQ(header.nBytes, bytes.size());
    EXPECT_EQ(header.nRecords, 3u);
    EXPECT_EQ(header.rclBounds.left, -10);
    EXPECT_EQ(header.rclBounds.top, 5);
    EXPECT_EQ(header.rclBounds.right, 19);
    EXPECT_EQ(header.rclBounds.bottom, 24);
    EXPECT_EQ(header.rclFrame.left, -265);  // hundredths of a millimetre at 96 dpi
    EXPECT_EQ(header.rclFrame.right, 529);
}

TEST(MetafileTest, WindowsMetafileHasThePlaceableHeader) {
    Gdiplus::Bitmap picture(48, 24);
    TempFile file;
    ASSERT_TRUE(Metafile::WriteWmf(file.path, picture, Gdiplus::Rect(100, -50, 48, 24)));
    std::vector<char> bytes = file.Bytes();
    U_WMRPLACEABLE placeable;
    U_WMRHEADER header;
    const int size = wmfheader_get(bytes.data(), bytes.data() + bytes.size(), &placeable, &header);
    ASSERT_GT(size, 0);
    EXPECT_EQ(placeable.Key, 0x9AC6CDD7u);
    EXPECT_EQ(placeable.Inch, 96);
    EXPECT_EQ(placeable.Dst.right - placeable.Dst.left, 48);
    EXPECT_EQ(placeable.Dst.bottom - placeable.Dst.top, 24);
    EXPECT_EQ(header.version, 0x0300);
    // Not an enhanced metafile under another name.
    EXPECT_NE(std::memcmp(bytes.data() + 40, " EMF", 4), 0);
    // Last record: the end record (size 3 words, function 0).
    ASSERT_GE(bytes.size(), 6u);
    const uint8_t eof[6] = {3, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - 6, eof, 6), 0);
}

TEST(MetafileTest, RefusedPicturesAndFrames) {
    Gdiplus::Bitmap empty(0, 0);
    Gdiplus::Bitmap picture(4, 4);
    TempFile file;
    EXPECT_FALSE(Metafile::WriteEmf(file.path, empty, Gdiplus::Rect(0, 0, 4, 4)));
    EXPECT_FALSE(Metafile::WriteWmf(file.path, picture, Gdiplus::Rect(40000, 0, 4, 4)));
    EXPECT_FALSE(Metafile::WriteEmf("/nonexistent-folder/x.emf", picture, Gdiplus::Rect(0, 0, 4, 4)));
}

}  // namespace
