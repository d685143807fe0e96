#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "attributes/records/AttributeRecords.h"
#include "attributes/records/PenAndBrush.h"
#include "platform/Gdiplus.h"
#include "tests/attributes/records/RecordsTestUtil.h"

using namespace records_test;
using Gdiplus::Bitmap;
using Gdiplus::Color;

namespace {

// A 16 x 8 picture: left half red, right half blue (flat areas survive JPEG well).
std::unique_ptr<Bitmap> TwoColourPicture() {
    auto bmp = std::make_unique<Bitmap>(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) bmp->SetPixel(x, y, x < 8 ? Color(0xFFFF0000) : Color(0xFF0000FF));
    return bmp;
}

bool Near(Color a, Color b, int tol = 40) {
    return std::abs(a.GetR() - b.GetR()) <= tol && std::abs(a.GetG() - b.GetG()) <= tol &&
           std::abs(a.GetB() - b.GetB()) <= tol && a.GetA() == b.GetA();
}

void ExpectTwoColour(Bitmap* bmp) {
    ASSERT_NE(bmp, nullptr);
    ASSERT_EQ(bmp->GetLastStatus(), Gdiplus::Ok);
    ASSERT_EQ(bmp->GetWidth(), 16u);
    ASSERT_EQ(bmp->GetHeight(), 8u);
    Color left, right;
    bmp->GetPixel(2, 4, &left);
    bmp->GetPixel(13, 4, &right);
    EXPECT_TRUE(Near(left, Color(0xFFFF0000))) << std::hex << left.GetValue();
    EXPECT_TRUE(Near(right, Color(0xFF0000FF))) << std::hex << right.GetValue();
}

// The record's stored JPEG bytes (after style, opacity, flag and count).
std::vector<uint8_t> PictureBytes(const std::vector<uint8_t>& record) {
    uint32_t n;
    std::memcpy(&n, record.data() + 12, 4);
    EXPECT_EQ(record.size(), 16u + n);
    return {record.begin() + 16, record.end()};
}

TEST(TextureRecord, PictureIsStoredAsJpegAndReadBack) {
    TextureStruct t;
    t.SetTextureStyle(3);
    t.SetTrans(77);
    auto pic = TwoColourPicture();
    t.SetBitmap(pic.get());
    pic->SetPixel(0, 0, Color(0xFF00FF00));  // the record holds its own copy

    auto bytes = Store(t);
    ASSERT_GT(bytes.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12), Cat({Int(3), Int(77), Int(0)}));
    auto jpeg = PictureBytes(bytes);
    ASSERT_GE(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);

    TextureStruct back;
    EXPECT_EQ(LoadInto(back, bytes), 0u);
    EXPECT_EQ(back.GetTextureStyle(), 3);
    EXPECT_EQ(back.GetTrans(), 77);
    std::unique_ptr<Bitmap> got(back.GetBitmap());
    ExpectTwoColour(got.get());
    Color corner;
    got->GetPixel(0, 0, &corner);
    EXPECT_TRUE(Near(corner, Color(0xFFFF0000)));

    // Saving the loaded record again writes the very same bytes, and so does a copy of it.
    EXPECT_EQ(Store(back), bytes);
    TextureStruct copy = back;
    EXPECT_EQ(Store(copy), bytes);
}

TEST(TextureRecord, LoadedBytesAreKeptUntilThePictureIsReplaced) {
    // A stored picture may carry bytes after the end of its image; they are kept as they are.
    TextureStruct t;
    auto pic = TwoColourPicture();
    t.SetBitmap(pic.get());
    auto jpeg = PictureBytes(Store(t));
    jpeg.insert(jpeg.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    auto record = Cat({Int(0), Int(255), Int(0), Int(static_cast<int32_t>(jpeg.size())), jpeg});

    TextureStruct loaded;
    EXPECT_EQ(LoadInto(loaded, record), 0u);
    std::unique_ptr<Bitmap> got(loaded.GetBitmap());
    ExpectTwoColour(got.get());
    EXPECT_EQ(Store(loaded), record);
    TextureStruct assigned;
    assigned = loaded;
    EXPECT_EQ(Store(assigned), record);

    // A new picture is encoded afresh.
    loaded.SetBitmap(got.get());
    auto fresh = Store(loaded);
    auto freshJpeg = PictureBytes(fresh);
    ASSERT_GE(freshJpeg.size(), 4u);
    EXPECT_EQ(freshJpeg[0], 0xFF);
    EXPECT_NE(std::vector<uint8_t>(freshJpeg.end() - 4, freshJpeg.end()), (std::vector<uint8_t>{0xDE, 0xAD, 0xBE, 0xEF}));
}

TEST(TextureRecord, CopiesOwnTheirPictures) {
    TextureStruct a;
    auto red = TwoColourPicture();
    a.SetBitmap(red.get());
    TextureStruct b(a);
    std::unique_ptr<TextureStruct> c(a.Clone());
    Bitmap green(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) green.SetPixel(x, y, Color(0xFF00FF00));
    a.SetBitmap(&green);
    for (TextureStruct* r : {&b, c.get()}) {
        std::unique_ptr<Bitmap> got(r->GetBitmap());
        ExpectTwoColour(got.get());
    }
    std::unique_ptr<Bitmap> one(a.GetBitmap()), two(a.GetBitmap());
    ASSERT_NE(one.get(), two.get());
    EXPECT_EQ(one->GetWidth(), 4u);
    one->SetPixel(0, 0, Color(0xFF000000));
    Color still;
    two->GetPixel(0, 0, &still);
    EXPECT_EQ(still.GetValue(), 0xFF00FF00u);

    // Pictures ride along in the composite records' assignment and archive form.
    FillStruct f;
    f.m_Texture.SetBitmap(red.get());
    FillStruct g;
    g = f;
    FillStruct h;
    LoadInto(h, Store(g));
    std::unique_ptr<Bitmap> fromFill(h.m_Texture.GetBitmap());
    ExpectTwoColour(fromFill.get());
}

TEST(TextureRecord, RecordWithoutPictureLoadsWithNone) {
    // Whether the picture was set or itself loaded, a record that says "no picture" drops it, and
    // the record is stored again as it came.
    const std::vector<uint8_t> none = Cat({Int(4), Int(10), Int(1)});
    TextureStruct set;
    auto pic = TwoColourPicture();
    set.SetBitmap(pic.get());
    TextureStruct loaded;
    ASSERT_EQ(LoadInto(loaded, Store(set)), 0u);
    ASSERT_NE(loaded.PeekBitmap(), nullptr);
    for (TextureStruct* t : {&set, &loaded}) {
        EXPECT_EQ(LoadInto(*t, none), 0u);
        EXPECT_EQ(t->GetTextureStyle(), 4);
        EXPECT_EQ(t->GetTrans(), 10);
        EXPECT_EQ(t->GetBitmap(), nullptr);
        EXPECT_EQ(Store(*t), none);
    }
}

TEST(TextureRecord, BadPictureInput) {
    TextureStruct good;
    auto pic = TwoColourPicture();
    good.SetBitmap(pic.get());
    const auto record = Store(good);

    // Sizes beyond the input and cut-off pictures raise the archive's error.
    for (uint32_t size : {0xFFFFFFFFu, 0x7FFFFFFFu, static_cast<uint32_t>(record.size() - 15)}) {
        auto bad = record;
        std::memcpy(bad.data() + 12, &size, 4);
        TextureStruct t;
        try {
            LoadInto(t, bad);
            ADD_FAILURE() << size;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badFormat) << size;
        }
    }
    for (size_t n : {size_t(14), size_t(16), record.size() - 1}) {
        TextureStruct t;
        EXPECT_THROW(LoadInto(t, std::vector<uint8_t>(record.begin(), record.begin() + n)), CArchiveException);
    }

    // Bytes that are no picture, and a picture header claiming 65535 x 65535 pixels, are refused:
    // the record loads as no picture (and is written back as one), the input after it is read on,
    // and each refusal is counted once.
    std::vector<uint8_t> huge{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x03,
                              0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xDA, 0x00,
                              0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0xFF, 0xD9};
    for (const auto& junk : {std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}, huge,
                             std::vector<uint8_t>{}}) {
        auto rec = Cat({Int(0), Int(255), Int(0), Int(static_cast<int32_t>(junk.size())), junk, Int(99)});
        TextureStruct t;
        const unsigned refused = TextureStruct::RefusedPictureCount();
        EXPECT_EQ(LoadInto(t, rec), 4u);
        EXPECT_EQ(TextureStruct::RefusedPictureCount(), refused + 1);
        EXPECT_EQ(t.PeekBitmap(), nullptr);
        EXPECT_EQ(t.GetBitmap(), nullptr);
        EXPECT_EQ(Store(t), Cat({Int(0), Int(255), Int(1)}));
    }
}

TEST(EncoderLookup, ExactMimeTypeOnly) {
    CLSID jpeg{}, png{}, untouched{};
    untouched.Data1 = 0x1234;
    const int j = GetEncoderClsid(L"image/jpeg", &jpeg);
    const int p = GetEncoderClsid(L"image/png", &png);
    EXPECT_GE(j, 0);
    EXPECT_GE(p, 0);
    EXPECT_NE(j, p);
    EXPECT_NE(jpeg, png);
    CLSID out = untouched;
    for (const wchar_t* bad : {L"IMAGE/JPEG", L"image/Jpeg", L"image/jpg", L"image/jpeg ", L""}) {
        EXPECT_EQ(GetEncoderClsid(bad, &out), -1);
        EXPECT_EQ(out, untouched);
    }
    // The CLSID found writes JPEG.
    auto pic = TwoColourPicture();
    std::vector<uint8_t> bytes;
    ASSERT_EQ(pic->Save(bytes, &jpeg), Gdiplus::Ok);
    ASSERT_GT(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
}

}  // namespace
