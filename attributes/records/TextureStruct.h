#pragma once
// TextureStruct: a picture fill. TextureStyle 0 tile, 1 flipped in x, 2 flipped in y, 3 flipped in
// both, 4 centred, 5 stretched; Trans is the opacity 0 (invisible) to 255 (opaque).
//
// The record owns a private 32-bit ARGB copy of its picture: setting, copying and assigning store a
// new copy and GetBitmap hands out a new copy. The picture is stored as JPEG. A picture read from an
// archive keeps the bytes it was read from, and storing writes those bytes back unchanged for as long
// as the picture is not replaced, so saving a loaded drawing again does not re-encode (and degrade) it.
#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
namespace Gdiplus { class Bitmap; }

class TextureStruct {
public:
    TextureStruct();
    TextureStruct(const TextureStruct& other);
    TextureStruct& operator=(const TextureStruct& other);
    ~TextureStruct();

    TextureStruct* Clone() const;
    // TextureStyle, Trans, a no-picture flag (1 without a picture); with a picture a 4-byte byte
    // count and that many bytes of JPEG. Loading a record without a picture leaves the held picture
    // as it is; loading one with a picture replaces it. A byte count larger than the rest of the
    // input raises CArchiveException (badFormat). Stored bytes that are refused as a picture (no
    // format we read, damaged, or over the decoders' pixel cap) load as no picture, and the rest of
    // the input is read on as usual.
    void Serialize(CArchive& ar);
    // How many stored pictures loading has refused on this thread so far: a loader compares the
    // count before and after to tell the user once.
    static unsigned RefusedPictureCount();

    int GetTextureStyle() const { return m_TextureStyle; }
    void SetTextureStyle(int v) { m_TextureStyle = v; }
    int GetTrans() const { return m_Trans; }
    void SetTrans(int v) { m_Trans = v; }

    // A new 32-bit ARGB copy of the picture that the caller deletes, or null without a picture.
    Gdiplus::Bitmap* GetBitmap() const;
    // Null is ignored; otherwise the held picture is replaced by a copy (the caller keeps its own),
    // encoded at once for storing.
    void SetBitmap(Gdiplus::Bitmap* bitmap);
    // The held picture itself, null without one: for painting from it without making a copy. It
    // stays valid until the picture is replaced or the record is destroyed.
    const Gdiplus::Bitmap* PeekBitmap() const { return m_Bitmap.get(); }

private:
    int m_TextureStyle;
    int m_Trans;
    std::unique_ptr<Gdiplus::Bitmap> m_Bitmap;
    // The JPEG bytes the picture was read from, or encoded into when it was set (empty when it could
    // not be encoded); held apart: most records have no picture, and an empty pointer is the
    // smallest member.
    std::unique_ptr<const std::vector<uint8_t>> m_StoredBytes;
};
