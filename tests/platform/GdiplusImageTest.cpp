/*
 * Saves small bitmaps through the encoders and loads them back from memory or from a file,
 * comparing size and pixels, then checks how failed loads and saves report themselves and how
 * locked pixels are read and written. EncoderFor turns a MIME type into the encoder id that Save
 * needs, and Quadrants supplies a picture with known colours. A failed load still yields an object
 * to question, so the tests look at GetLastStatus rather than at a null pointer.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/DataPaths.h"
#include "platform/Gdiplus.h"

using namespace Gdiplus;

namespace {

// Fills one static table anew on each call and returns a pointer into it, so the caller owns
// nothing. The pointer stays good across later calls as long as the number of encoders does not
// grow, since the resize then keeps the same storage. The result is null when no entry has exactly
// this MIME type.
const CLSID* EncoderFor(const wchar_t* mime) {
    static std::vector<ImageCodecInfo> codecs;
    UINT n = 0, size = 0;
    GetImageEncodersSize(&n, &size);
    codecs.resize(n);
    GetImageEncoders(n, size, codecs.data());
    for (const auto& c : codecs)
        if (std::wcscmp(c.MimeType, mime) == 0) return &c.Clsid;
    return nullptr;
}

// 16 x 16 in four flat quadrants, so lossy formats keep their colours.
std::unique_ptr<Bitmap> Quadrants() {
    auto b = std::make_unique<Bitmap>(16, 16);
    const ARGB colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    // The index counts quadrants row by row: (12, 2) gives 0 * 2 + 1, green, and (2, 12) gives 1 *
    // 2 + 0, blue.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) b->SetPixel(x, y, Color(colours[(y / 8) * 2 + x / 8]));
    return b;
}

Color At(const Bitmap& b, int x, int y) {
    Color c;
    b.GetPixel(x, y, &c);
    return c;
}

}  // namespace

TEST(GdiplusImage, EncoderTableByMimeType) {
    UINT n = 0, size = 0;
    ASSERT_EQ(GetImageEncodersSize(&n, &size), Ok);
    ASSERT_GE(n, 5u);
    EXPECT_EQ(size, n * sizeof(ImageCodecInfo));
    std::vector<ImageCodecInfo> codecs(n);
    ASSERT_EQ(GetImageEncoders(n, size, codecs.data()), Ok);
    // A buffer size one byte short of the table must be refused.
    EXPECT_EQ(GetImageEncoders(n, size - 1, codecs.data()), InvalidParameter);
    for (const wchar_t* mime : {L"image/bmp", L"image/jpeg", L"image/gif", L"image/tiff", L"image/png"})
        EXPECT_NE(EncoderFor(mime), nullptr);
    EXPECT_EQ(EncoderFor(L"image/JPEG"), nullptr);  // exact comparison
    EXPECT_NE(*EncoderFor(L"image/png"), *EncoderFor(L"image/jpeg"));
}

TEST(GdiplusImage, LosslessRoundTrips) {
    auto src = Quadrants();
    src->SetPixel(3, 3, Color(0x00000000));  // fully transparent stays so where alpha is kept
    for (const wchar_t* mime : {L"image/png", L"image/bmp", L"image/gif", L"image/tiff", L"image/x-icon"}) {
        // Skips the six characters of "image/", so the trace shows just the format.
        SCOPED_TRACE(testing::Message() << (mime + 6));
        std::vector<uint8_t> bytes;
        ASSERT_EQ(src->Save(bytes, EncoderFor(mime)), Ok);
        ASSERT_FALSE(bytes.empty());
        std::unique_ptr<Bitmap> back(Bitmap::FromMemory(bytes.data(), bytes.size()));
        ASSERT_EQ(back->GetLastStatus(), Ok);
        ASSERT_EQ(back->GetWidth(), 16u);
        ASSERT_EQ(back->GetHeight(), 16u);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The transparent pixel is left out here, because its colour need not survive. Its
                // alpha is checked after the loop, except for BMP.
                if (x == 3 && y == 3) continue;
                ASSERT_EQ(At(*back, x, y).GetValue(), At(*src, x, y).GetValue()) << x << "," << y;
            }
        if (std::wcscmp(mime, L"image/bmp") != 0) {
            EXPECT_EQ(At(*back, 3, 3).GetA(), 0);
        }
    }
}

TEST(GdiplusImage, PngKeepsPartialAlpha) {
    Bitmap src(2, 1);
    src.SetPixel(0, 0, Color(128, 200, 100, 50));
    src.SetPixel(1, 0, Color(255, 1, 2, 3));
    std::vector<uint8_t> bytes;
    ASSERT_EQ(src.Save(bytes, EncoderFor(L"image/png")), Ok);
    std::unique_ptr<Bitmap> back(Bitmap::FromMemory(bytes.data(), bytes.size()));
    Color c = At(*back, 0, 0);
    EXPECT_EQ(c.GetA(), 128);
    // Partly transparent colours may be off by one through rounding, whereas the opaque pixel
    // below has to come back exactly.
    EXPECT_NEAR(c.GetR(), 200, 1);
    EXPECT_NEAR(c.GetG(), 100, 1);
    EXPECT_NEAR(c.GetB(), 50, 1);
    EXPECT_EQ(At(*back, 1, 0).GetValue(), 0xFF010203u);
}

TEST(GdiplusImage, JpegQualityRoundTrip) {
    auto src = Quadrants();
    ULONG quality = 95;
    // The parameter holds the address of quality, not its value, so setting quality to 10 further
    // down changes the second save without rebuilding params. The variable has to outlive both
    // calls.
    EncoderParameters params{1, {{EncoderQuality, 1, EncoderParameterValueTypeLong, &quality}}};
    std::vector<uint8_t> high, low;
    ASSERT_EQ(src->Save(high, EncoderFor(L"image/jpeg"), &params), Ok);
    quality = 10;
    ASSERT_EQ(src->Save(low, EncoderFor(L"image/jpeg"), &params), Ok);
    EXPECT_LT(low.size(), high.size());
    std::unique_ptr<Bitmap> back(Bitmap::FromMemory(high.data(), high.size()));
    ASSERT_EQ(back->GetLastStatus(), Ok);
    // One point in each quadrant, at least four pixels from the borders between colours, where
    // lossy coding blurs most.
    for (auto [x, y] : {std::pair{2, 2}, {12, 2}, {2, 12}, {12, 12}}) {
        Color a = At(*back, x, y), b = At(*src, x, y);
        EXPECT_NEAR(a.GetR(), b.GetR(), 12);
        EXPECT_NEAR(a.GetG(), b.GetG(), 12);
        EXPECT_NEAR(a.GetB(), b.GetB(), 12);
    }
}

TEST(GdiplusImage, FilesAndFailures) {
    std::string path = DataPaths::MakeTempFile("img", ".png");
    ASSERT_FALSE(path.empty());
    auto src = Quadrants();
    ASSERT_EQ(src->Save(path.c_str(), EncoderFor(L"image/png")), Ok);
    std::unique_ptr<Image> img(Image::FromFile(path.c_str()));
    EXPECT_EQ(img->GetLastStatus(), Ok);
    EXPECT_EQ(img->GetWidth(), 16u);
    // The picture has been loaded and checked by now, so the temporary file can go. The path is
    // used once more, as the stem of a name that should not exist.
    std::remove(path.c_str());

    Bitmap missing((path + ".none").c_str());
    EXPECT_EQ(missing.GetLastStatus(), FileNotFound);
    EXPECT_EQ(missing.GetWidth(), 0u);
    const char garbage[] = "definitely not a picture";
    std::unique_ptr<Bitmap> bad(Bitmap::FromMemory(garbage, sizeof garbage));
    EXPECT_NE(bad->GetLastStatus(), Ok);
    EXPECT_EQ(bad->GetWidth(), 0u);
    std::vector<uint8_t> out;
    // A picture that failed to load has nothing to encode, so saving it has to fail as well.
    EXPECT_NE(bad->Save(out, EncoderFor(L"image/png")), Ok);
    // A file that opens but takes no byte (a full disk): a small picture stays in the stream's buffer
    // until the file is closed, where the write fails.
    if (access("/dev/full", W_OK) == 0) EXPECT_NE(src->Save("/dev/full", EncoderFor(L"image/png")), Ok);
    Graphics g(bad.get());  // drawing on an empty picture is harmless
    SolidBrush brush{Color(0xFF000000)};
    g.FillRectangle(&brush, 0, 0, 10, 10);
}

TEST(GdiplusImage, LockBitsReadAndWrite) {
    Bitmap b(4, 3);
    b.SetPixel(1, 1, Color(0x80FF0000));
    BitmapData data;
    Rect r(1, 1, 2, 2);
    ASSERT_EQ(b.LockBits(&r, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
    EXPECT_EQ(data.Width, 2u);
    // Two pixels of four bytes: the stride is that of the locked rectangle, not of the whole
    // bitmap.
    EXPECT_EQ(data.Stride, 8);
    auto* px = static_cast<uint32_t*>(data.Scan0);
    // With colour scaled by alpha, this would read 0x80800000 instead.
    EXPECT_EQ(px[0], 0x80FF0000u);  // straight alpha
    // Index 3 is row 1, column 1 of the rectangle, which is bitmap pixel (2, 2) because the
    // rectangle starts at (1, 1).
    px[3] = 0xFF123456;
    // A second lock is refused while the first is held. It is handed the same data, which must
    // remain fit for the unlock that follows.
    EXPECT_EQ(b.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), WrongState);
    ASSERT_EQ(b.UnlockBits(&data), Ok);
    EXPECT_EQ(At(b, 2, 2).GetValue(), 0xFF123456u);
    // Reaches x = 5 and y = 4 on a 4 x 3 bitmap. A rectangle partly outside is refused, not
    // trimmed.
    Rect outside(3, 2, 2, 2);
    EXPECT_EQ(b.LockBits(&outside, ImageLockModeRead, PixelFormat32bppARGB, &data), InvalidParameter);
}
