#include "attributes/records/TextureStruct.h"


#include "attributes/records/PenAndBrush.h"
#include "attributes/records/RecordArchive.h"
#include "platform/Gdiplus.h"

namespace {

thread_local unsigned g_refusedPictures = 0;

// A picture decoded from stored bytes, or null when the bytes are refused: no picture format we
// read, damaged, or larger than the decoders' pixel cap.
Gdiplus::Bitmap* DecodePicture(const std::vector<uint8_t>& bytes) {
    std::unique_ptr<Gdiplus::Bitmap> picture(Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size()));
    if (picture->GetLastStatus() == Gdiplus::Ok && picture->GetWidth() > 0) return picture.release();
    ++g_refusedPictures;
    return nullptr;
}

// The whole picture as a new 32-bit ARGB bitmap.
Gdiplus::Bitmap* CopyPicture(const Gdiplus::Bitmap& source) {
    const Gdiplus::RectF all(0, 0, static_cast<Gdiplus::REAL>(source.GetWidth()),
                             static_cast<Gdiplus::REAL>(source.GetHeight()));
    return source.Clone(all, Gdiplus::PixelFormat32bppARGB);
}

}  // namespace

namespace {

std::unique_ptr<const std::vector<uint8_t>> CopyBytes(const std::unique_ptr<const std::vector<uint8_t>>& bytes) {
    return bytes ? std::make_unique<const std::vector<uint8_t>>(*bytes) : nullptr;
}

}  // namespace

TextureStruct::TextureStruct() : m_TextureStyle(0), m_Trans(255) {}

TextureStruct::TextureStruct(const TextureStruct& other)
    : m_TextureStyle(other.m_TextureStyle), m_Trans(other.m_Trans),
      m_Bitmap(other.m_Bitmap ? CopyPicture(*other.m_Bitmap) : nullptr), m_StoredBytes(CopyBytes(other.m_StoredBytes)) {}

TextureStruct& TextureStruct::operator=(const TextureStruct& other) {
    if (this == &other) return *this;
    m_TextureStyle = other.m_TextureStyle;
    m_Trans = other.m_Trans;
    m_Bitmap.reset(other.m_Bitmap ? CopyPicture(*other.m_Bitmap) : nullptr);
    m_StoredBytes = CopyBytes(other.m_StoredBytes);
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
    // Encoded once, here: a store then only reads the record (the recovery copy stores figures on
    // another thread while the window paints the same picture). A picture that cannot be encoded is
    // stored as zero bytes.
    std::vector<uint8_t> encoded;
    CLSID jpeg;
    if (GetEncoderClsid(L"image/jpeg", &jpeg) < 0 || m_Bitmap->Save(encoded, &jpeg) != Gdiplus::Ok)
        encoded.clear();
    m_StoredBytes = std::make_unique<const std::vector<uint8_t>>(std::move(encoded));
}

void TextureStruct::Serialize(CArchive& ar) {
    using RecordArchive::Exchange;
    Exchange(ar, m_TextureStyle);
    Exchange(ar, m_Trans);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_Bitmap ? 0 : 1);
        if (!m_Bitmap) return;
        std::vector<uint8_t> encoded;
        const std::vector<uint8_t>* bytes = m_StoredBytes.get();
        if (!bytes) {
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
        m_StoredBytes.reset();
        return;
    }
    uint32_t size;
    ar >> size;
    ar.CheckCount(size, 1);
    std::vector<uint8_t> bytes(size);
    if (size) ar.Read(bytes.data(), size);
    m_Bitmap.reset(DecodePicture(bytes));
    if (m_Bitmap)
        m_StoredBytes = std::make_unique<const std::vector<uint8_t>>(std::move(bytes));
    else
        m_StoredBytes.reset();
}

unsigned TextureStruct::RefusedPictureCount() { return g_refusedPictures; }
