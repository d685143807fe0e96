#include "attributes/records/TextureStruct.h"

#include <cstring>

#include "attributes/records/PenAndBrush.h"
#include "attributes/records/RecordArchive.h"
#include "platform/Gdiplus.h"

namespace {

// Largest picture a stored record may ask us to decode (32-bit pixels: 128 MiB). A damaged or
// hostile header could otherwise claim billions of pixels from a few bytes of input.
constexpr uint64_t kMaxPicturePixels = uint64_t(1) << 25;

uint32_t BigEndian16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t BigEndian32(const uint8_t* p) { return (BigEndian16(p) << 16) | BigEndian16(p + 2); }
uint32_t LittleEndian16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }

// The pixel size that an encoded picture declares, read from its header without decoding it.
// False when the format is not one we read pictures in (JPEG, PNG, BMP, GIF) or the header is cut.
bool DeclaredSize(const std::vector<uint8_t>& b, uint64_t& width, uint64_t& height) {
    const size_t n = b.size();
    const uint8_t* p = b.data();
    if (n >= 4 && p[0] == 0xFF && p[1] == 0xD8) {  // JPEG: walk the marker segments to a frame header
        size_t i = 2;
        while (i + 4 <= n) {
            if (p[i] != 0xFF) return false;
            const uint8_t marker = p[i + 1];
            if (marker == 0xFF) { ++i; continue; }  // fill byte
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { i += 2; continue; }
            if (marker == 0xD9 || marker == 0xDA) return false;  // image data before any frame header
            const size_t len = BigEndian16(p + i + 2);
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (i + 9 > n) return false;
                height = BigEndian16(p + i + 5);
                width = BigEndian16(p + i + 7);
                return true;
            }
            if (len < 2) return false;
            i += 2 + len;
        }
        return false;
    }
    if (n >= 24 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0) {
        width = BigEndian32(p + 16);
        height = BigEndian32(p + 20);
        return true;
    }
    if (n >= 26 && p[0] == 'B' && p[1] == 'M') {
        int32_t w, h;
        std::memcpy(&w, p + 18, 4);
        std::memcpy(&h, p + 22, 4);
        width = static_cast<uint64_t>(w < 0 ? -int64_t(w) : int64_t(w));
        height = static_cast<uint64_t>(h < 0 ? -int64_t(h) : int64_t(h));
        return true;
    }
    if (n >= 10 && std::memcmp(p, "GIF8", 4) == 0) {
        width = LittleEndian16(p + 6);
        height = LittleEndian16(p + 8);
        return true;
    }
    return false;
}

// A picture decoded from stored bytes. Bytes that cannot be a picture of a sane size are not
// decoded: the result is still a picture object, one whose status reports the failure.
Gdiplus::Bitmap* DecodePicture(const std::vector<uint8_t>& bytes) {
    uint64_t w = 0, h = 0;
    if (!DeclaredSize(bytes, w, h) || w == 0 || h == 0 || w > kMaxPicturePixels / h)
        return Gdiplus::Bitmap::FromMemory(nullptr, 0);
    return Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size());
}

// The whole picture as a new 32-bit ARGB bitmap.
Gdiplus::Bitmap* CopyPicture(const Gdiplus::Bitmap& source) {
    const Gdiplus::RectF all(0, 0, static_cast<Gdiplus::REAL>(source.GetWidth()),
                             static_cast<Gdiplus::REAL>(source.GetHeight()));
    return source.Clone(all, Gdiplus::PixelFormat32bppARGB);
}

}  // namespace

TextureStruct::TextureStruct() : m_TextureStyle(0), m_Trans(255) {}

TextureStruct::TextureStruct(const TextureStruct& other)
    : m_TextureStyle(other.m_TextureStyle), m_Trans(other.m_Trans),
      m_Bitmap(other.m_Bitmap ? CopyPicture(*other.m_Bitmap) : nullptr), m_StoredBytes(other.m_StoredBytes) {}

TextureStruct& TextureStruct::operator=(const TextureStruct& other) {
    if (this == &other) return *this;
    m_TextureStyle = other.m_TextureStyle;
    m_Trans = other.m_Trans;
    m_Bitmap.reset(other.m_Bitmap ? CopyPicture(*other.m_Bitmap) : nullptr);
    m_StoredBytes = other.m_StoredBytes;
    return *this;
}

TextureStruct::~TextureStruct() = default;

TextureStruct* TextureStruct::Clone() const {
    auto* copy = new TextureStruct;
    *copy = *this;
    return copy;
}

Gdiplus::Bitmap* TextureStruct::GetBitmap() const { return m_Bitmap ? CopyPicture(*m_Bitmap) : nullptr; }

void TextureStruct::SetBitmap(Gdiplus::Bitmap* bitmap) {
    if (!bitmap) return;
    m_Bitmap.reset(CopyPicture(*bitmap));
    m_StoredBytes.clear();
}

void TextureStruct::Serialize(CArchive& ar) {
    using RecordArchive::Exchange;
    Exchange(ar, m_TextureStyle);
    Exchange(ar, m_Trans);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_Bitmap ? 0 : 1);
        if (!m_Bitmap) return;
        std::vector<uint8_t> encoded;
        const std::vector<uint8_t>* bytes = &m_StoredBytes;
        if (m_StoredBytes.empty()) {
            // A picture that cannot be encoded is stored as zero bytes.
            CLSID jpeg;
            if (GetEncoderClsid(L"image/jpeg", &jpeg) < 0 || m_Bitmap->Save(encoded, &jpeg) != Gdiplus::Ok)
                encoded.clear();
            bytes = &encoded;
        }
        ar << static_cast<uint32_t>(bytes->size());
        if (!bytes->empty()) ar.Write(bytes->data(), bytes->size());
        return;
    }
    int32_t noPicture;
    ar >> noPicture;
    if (noPicture != 0) {
        // A record that says it has no picture loads with none, whatever the record held before (an
        // object's records start as copies of its owner's).
        m_Bitmap.reset();
        m_StoredBytes.clear();
        return;
    }
    uint32_t size;
    ar >> size;
    ar.CheckCount(size, 1);
    std::vector<uint8_t> bytes(size);
    if (size) ar.Read(bytes.data(), size);
    m_Bitmap.reset(DecodePicture(bytes));
    m_StoredBytes = std::move(bytes);
}
