#pragma once
// Images: Bitmap holds 32-bit ARGB pixels (straight alpha as seen through GetPixel/LockBits), loaded
// from and saved to files or memory as BMP, PNG, JPEG (with a quality), GIF, TIFF and ICO.
// Loading goes through PictureCodec (the format by signature, the size checked against its pixel
// cap before allocation); saving uses the toolkit's encoders on our own pixels.
// A load failure gives a bitmap whose GetLastStatus() is not Ok and whose size is 0 x 0.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/GdiplusEnums.h"
#include "platform/Guid.h"

typedef struct _cairo_surface cairo_surface_t;

namespace Gdiplus {

using ULONG = uint32_t;

// Image codec table: one entry per format the layer can write.
struct ImageCodecInfo {
    CLSID Clsid;
    GUID FormatID;
    const wchar_t* CodecName;
    const wchar_t* DllName;
    const wchar_t* FormatDescription;
    const wchar_t* FilenameExtension;
    const wchar_t* MimeType;
    uint32_t Flags;
    uint32_t Version;
    uint32_t SigCount;
    uint32_t SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
};
// Number of encoders and the bytes GetImageEncoders needs for them.
Status GetImageEncodersSize(UINT* numEncoders, UINT* size);
Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders);
Status GetImageDecodersSize(UINT* numDecoders, UINT* size);
Status GetImageDecoders(UINT numDecoders, UINT size, ImageCodecInfo* decoders);

struct EncoderParameter {
    GUID Guid;
    ULONG NumberOfValues;
    ULONG Type;  // EncoderParameterValueType
    void* Value;
};
struct EncoderParameters {
    UINT Count;
    EncoderParameter Parameter[1];
};
// JPEG quality 0..100 as one Long value.
extern const GUID EncoderQuality;

struct BitmapData {
    UINT Width = 0;
    UINT Height = 0;
    INT Stride = 0;
    Gdiplus::PixelFormat PixelFormat = PixelFormat32bppARGB;
    void* Scan0 = nullptr;
    uintptr_t Reserved = 0;
};

// A 5 x 5 colour matrix on (r, g, b, a, 1) rows as the platform orders them: m[3][3] scales alpha.
struct ColorMatrix {
    REAL m[5][5];
};

class ImageAttributes {
public:
    ImageAttributes() = default;
    ImageAttributes* Clone() const { return new ImageAttributes(*this); }
    Status SetColorMatrix(const ColorMatrix* colorMatrix, ColorMatrixFlags mode = ColorMatrixFlagsDefault,
                          ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault);
    Status Reset(ColorAdjustType type = ColorAdjustTypeDefault) { return ClearColorMatrix(type); }
    bool HasColorMatrix() const { return m_has; }
    const ColorMatrix& GetColorMatrix() const { return m_matrix; }
    // True when the matrix only scales alpha (then *alpha receives the scale).
    bool IsAlphaScaleOnly(double* alpha) const;
    Status GetLastStatus() const { return Ok; }

private:
    bool m_has = false;
    ColorMatrix m_matrix{};
};

class Image {
public:
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // File names are UTF-8 (char) or wide strings.
    static Image* FromFile(const char* filename, bool useEmbeddedColorManagement = false);
    static Image* FromFile(const wchar_t* filename, bool useEmbeddedColorManagement = false);
    virtual Image* Clone() const;

    UINT GetWidth() const;
    UINT GetHeight() const;
    PixelFormat GetPixelFormat() const { return PixelFormat32bppARGB; }
    Status GetLastStatus() const { return m_lastStatus; }

    // Saving by encoder CLSID (see GetImageEncoders); JPEG takes EncoderQuality.
    Status Save(const char* filename, const CLSID* clsidEncoder, const EncoderParameters* params = nullptr);
    Status Save(const wchar_t* filename, const CLSID* clsidEncoder, const EncoderParameters* params = nullptr);
    Status Save(std::vector<uint8_t>& out, const CLSID* clsidEncoder, const EncoderParameters* params = nullptr);

    // For the layer's own drawing: the premultiplied ARGB32 Cairo surface (owned by the image), or
    // null for an empty image.
    cairo_surface_t* GetCairoSurface() const { return m_surface; }

protected:
    Image() = default;
    Status LoadFromMemory(const void* data, size_t size);
    Status LoadFromFile(const std::string& utf8Path);
    cairo_surface_t* m_surface = nullptr;
    mutable Status m_lastStatus = Ok;
};

class Bitmap : public Image {
public:
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
    // Wraps caller pixels by copying them (stride in bytes; 32bppARGB, 32bppPARGB, 32bppRGB or 24bppRGB).
    Bitmap(INT width, INT height, INT stride, PixelFormat format, const BYTE* scan0);
    explicit Bitmap(const char* filename, bool useIcm = false);
    explicit Bitmap(const wchar_t* filename, bool useIcm = false);
    static Bitmap* FromFile(const char* filename, bool useIcm = false) { return new Bitmap(filename, useIcm); }
    static Bitmap* FromFile(const wchar_t* filename, bool useIcm = false) { return new Bitmap(filename, useIcm); }
    static Bitmap* FromMemory(const void* data, size_t size);
    Image* Clone() const override;
    Bitmap* Clone(const RectF& rect, PixelFormat format) const;

    Status GetPixel(INT x, INT y, Color* color) const;
    Status SetPixel(INT x, INT y, const Color& color);
    // Locks a rectangle (null: all) as 32bppARGB (straight) or 32bppPARGB; writes go back on unlock
    // when the lock mode includes ImageLockModeWrite.
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* lockedBitmapData);
    Status UnlockBits(BitmapData* lockedBitmapData);

private:
    Bitmap() = default;
    struct Lock {
        Rect rect;
        UINT flags = 0;
        PixelFormat format = PixelFormat32bppARGB;
        std::vector<uint8_t> buffer;
    };
    Lock m_lock;
    bool m_locked = false;
};

}  // namespace Gdiplus
