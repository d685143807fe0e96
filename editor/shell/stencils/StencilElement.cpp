/*
 * Makes the two parts of a stencil element, its icon and its figure bytes, and reads icons back
 * for display. An icon goes from cloned objects through RenderObjects to pixels and through
 * WriteIconFile to bytes; ReadIconFile and FitIntoCell lead from bytes to a list cell. White
 * stands for transparency on both ways, so neither keeps a separate alpha. Figure bytes come from
 * a private group of clones, which is what lets the storing move to another thread while the live
 * selection goes on changing. No state is kept between calls.
 */
#include "editor/shell/stencils/StencilElement.h"

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>

#include "editor/model/Canvas.h"
#include "editor/model/DrawComboSel.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/FigureThreads.h"
#include "platform/Gdiplus.h"

namespace {

// The low byte goes first, whatever the machine's own order; bits above the low 16 are dropped,
// which Put32 relies on for its second half.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// The readers check no bounds: the caller must know that 2 or 4 bytes exist at the offset.
// ReadIconFile tests the lengths before it reads.
uint32_t Get16(const std::vector<uint8_t>& in, size_t at) { return uint32_t(in[at]) | uint32_t(in[at + 1]) << 8; }
uint32_t Get32(const std::vector<uint8_t>& in, size_t at) { return Get16(in, at) | Get16(in, at + 2) << 16; }

constexpr uint32_t kWhite = 0xFFFFFFu;

IconPixels FromBitmap(Gdiplus::Bitmap& bitmap) {
    IconPixels out;
    out.width = int(bitmap.GetWidth());
    out.height = int(bitmap.GetHeight());
    out.argb.resize(size_t(out.width) * size_t(out.height));
    Gdiplus::BitmapData data;
    // LockBits converts to 32-bit ARGB whatever the bitmap holds. When it fails, the result keeps
    // its size and its pixels stay 0.
    if (bitmap.LockBits(nullptr, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &data) != Gdiplus::Ok) return out;
    for (int y = 0; y < out.height; ++y) {
        // Rows are found through Stride, in bytes, because a bitmap's rows need not lie width * 4
        // bytes apart; the output is packed.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data.Scan0) + y * data.Stride);
        std::copy(row, row + out.width, out.argb.begin() + ptrdiff_t(y) * out.width);
    }
    bitmap.UnlockBits(&data);
    return out;
}

}  // namespace

namespace StencilIcon {

std::vector<uint8_t> WriteIconFile(const IconPixels& image) {
    const int w = image.width, h = image.height;
    const uint32_t colourStride = uint32_t(w) * 4;
    const uint32_t maskStride = uint32_t((w + 31) / 32) * 4;
    // For 50 x 50 the colour rows take 200 bytes and the mask rows (81 / 32) * 4 = 8, so the block
    // is 40 + 10000 + 400 = 10440 bytes and the file 10462.
    const uint32_t block = 40 + colourStride * uint32_t(h) + maskStride * uint32_t(h);
    std::vector<uint8_t> out;
    out.reserve(22 + block);
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    // One byte holds the size, so 256 is written as 0, which is how the format spells it.
    out.push_back(uint8_t(w));
    out.push_back(uint8_t(h));
    out.push_back(0);  // no colour count above 8 bits per pixel
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, block);
    Put32(out, 22);
    Put32(out, 40);
    Put32(out, uint32_t(w));
    // The doubled height counts the colour rows and the mask rows together: 100 for a 50 pixel
    // image.
    Put32(out, uint32_t(h) * 2);
    Put16(out, 1);
    Put16(out, 32);
    for (int i = 0; i < 6; ++i) Put32(out, 0);  // compression, image size (0), resolution, colours
    std::vector<uint8_t> mask(maskStride * uint32_t(h), 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = image.At(x, y);
            // White counts as clear at any alpha. Other pixels are written fully opaque, so
            // partial alpha does not survive.
            const bool clear = (p & kWhite) == kWhite || (p >> 24) == 0;
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. The mask is
            // gathered in this pass but follows all colour rows in the file, hence its own buffer.
            if (clear) mask[size_t(h - 1 - y) * maskStride + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
            Put32(out, clear ? 0u : (p | 0xFF000000u));
        }
    }
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

bool ReadIconFile(const std::vector<uint8_t>& bytes, IconPixels& image) {
    image = IconPixels();
    // 22 bytes are the header and the first directory entry, the only one read however many the
    // file lists. The image was reset above, so a refusal leaves it empty.
    if (bytes.size() < 22 || Get16(bytes, 0) != 0 || Get16(bytes, 2) != 1 || Get16(bytes, 4) == 0) return false;
    const size_t offset = Get32(bytes, 18), size = Get32(bytes, 14);
    // The offset is tested first so that the subtraction cannot wrap; the minimum of 40 covers the
    // header fields read below.
    if (offset > bytes.size() || size > bytes.size() - offset || size < 40) return false;
    const size_t head = offset;
    const uint32_t headerSize = Get32(bytes, head);
    const int32_t w = int32_t(Get32(bytes, head + 4)), h2 = int32_t(Get32(bytes, head + 8));
    const uint32_t bits = Get16(bytes, head + 14);
    // The limits on width and height also keep the stride and size products below small, so they
    // cannot overflow.
    if (headerSize != 40 || w <= 0 || w > 256 || h2 <= 0 || h2 > 512 || (bits != 32 && bits != 24) ||
        Get32(bytes, head + 16) != 0)
        return false;
    const int h = h2 / 2;
    // Rows are padded to 4 bytes, which matters at 24 bits: 50 pixels are 150 bytes and take (1231
    // / 32) * 4 = 152.
    const size_t colourStride = ((size_t(bits) * size_t(w) + 31) / 32) * 4;
    const size_t maskStride = size_t((w + 31) / 32) * 4;
    const size_t colours = head + 40, masks = colours + colourStride * size_t(h);
    // Both pixel blocks must end inside the extent the directory entry gives, not merely inside
    // the file; the loops below index without further tests.
    if (masks + maskStride * size_t(h) > offset + size) return false;
    image.width = w;
    image.height = h;
    image.argb.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const size_t row = colours + size_t(h - 1 - y) * colourStride;
        const size_t mrow = masks + size_t(h - 1 - y) * maskStride;
        for (int x = 0; x < w; ++x) {
            const size_t p = row + size_t(x) * (bits / 8);
            const uint32_t alpha = bits == 32 ? bytes[p + 3] : 0xFF;
            const bool clear = (bytes[mrow + size_t(x / 8)] & (0x80 >> (x % 8))) || alpha == 0;
            // Colour bytes lie blue, green, red. Any alpha other than 0 comes back as fully
            // opaque.
            image.argb[size_t(y) * size_t(w) + size_t(x)] =
                clear ? 0xFFFFFFFFu : 0xFF000000u | uint32_t(bytes[p + 2]) << 16 | uint32_t(bytes[p + 1]) << 8 | bytes[p];
        }
    }
    return true;
}

Gdiplus::RectF FitRect(int width, int height) {
    if (width <= 0 || height <= 0) return Gdiplus::RectF(0, 0, 0, 0);
    const float sx = float(kSize) / float(width), sy = float(kSize) / float(height);
    // The smaller scale makes the whole image fit, and small images grow. For 100 x 50 the scales
    // are 0.5 and 1, giving 50 x 25 at y = int(12.5) = 12.
    const float s = sx <= sy ? sx : sy;
    const float dw = float(width) * s, dh = float(height) * s;
    return Gdiplus::RectF(float(int((kSize - dw) * 0.5f)), float(int((kSize - dh) * 0.5f)), dw, dh);
}

IconPixels FitIntoCell(const IconPixels& image) {
    Gdiplus::Bitmap cell(kSize, kSize);
    {
        // The Graphics lives in its own block so that drawing has ended before FromBitmap locks
        // the pixels.
        Gdiplus::Graphics g(&cell);
        g.Clear(Gdiplus::Color(0xFFFFFFFF));
        if (image.width > 0 && image.height > 0) {
            Gdiplus::Bitmap source(image.width, image.height, image.width * 4, Gdiplus::PixelFormat32bppARGB,
                                   reinterpret_cast<const Gdiplus::BYTE*>(image.argb.data()));
            g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
            g.DrawImage(&source, FitRect(image.width, image.height));
        }
    }
    return FromBitmap(cell);
}

IconPixels RenderObjects(const CObjList& objects, CCanvas* owner) {
    CCanvas layer;
    // Clones go into a temporary canvas, so recalculating and drawing them leaves the caller's
    // objects alone.
    for (const CDrawObj* obj : objects) layer.AddObject(obj->Clone(owner, 1));
    layer.RecalcPath();
    Gdiplus::RectF r = layer.GetShadowBounds();
    NormalizeRectF(r);
    // The margin also keeps both sides above zero for the divisions below: a selection without
    // extent still gives 20 x 20. The bounds are normalized first so that it grows them outwards.
    r = Gdiplus::RectF(r.X - kMargin, r.Y - kMargin, r.Width + 2 * kMargin, r.Height + 2 * kMargin);
    Gdiplus::Bitmap bitmap(kSize, kSize);
    {
        Gdiplus::Graphics g(&bitmap);
        g.Clear(Gdiplus::Color(0xFFFFFFFF));
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        // Straight to the icon's size: the figures are drawn at 50 x 50, not drawn large and shrunk.
        Gdiplus::Matrix m;
        m.Scale(float(kSize) / r.Width, float(kSize) / r.Height, Gdiplus::MatrixOrderAppend);
        // Appended after the scaling, so the shift is in pixels. With X = 90 and width 100 the
        // scale is 0.5 and the shift -45, which puts the left edge at 0.
        m.Translate(-r.X * float(kSize) / r.Width, -r.Y * float(kSize) / r.Height, Gdiplus::MatrixOrderAppend);
        g.MultiplyTransform(&m);
        layer.DrawObjects(&g);
    }
    return FromBitmap(bitmap);
}

}  // namespace StencilIcon

namespace {

// The group whose record a new element's figure holds (see StencilFigureBytes); null for an empty
// selection.
std::unique_ptr<CDrawCombo> StencilFigureGroup(const CObjList& selection, CCanvas* owner) {
    if (selection.empty()) return nullptr;
    auto group = std::make_unique<CDrawCombo>();
    const CDrawObj* first = selection.front();
    if (dynamic_cast<const CDrawComboSel*>(first)) {
        // A copy of the selection group owns copies of its figures; the group's transform goes into
        // them there, and the live selection stays as it is.
        std::unique_ptr<CDrawCombo> copy(static_cast<CDrawCombo*>(first->Clone(owner, 1)));
        // This must come before the members change groups: the new group does not carry the old
        // one's transform, and they would lose it.
        copy->ApplyTransformToMembers(1);
        for (CDrawObj* member : copy->m_lstMembers) group->AddMember(member);
        // The members now belong to the new group, so the copy has to let go of them before it is
        // destroyed at the end of this block.
        copy->RemoveAllMembers();
    } else {
        group->AddMember(first->Clone(owner, 1));
    }
    group->RecalcPath();
    return group;
}

// Whether a figure's record may be stored on any thread: a figure of the plain kinds, or a plain group
// of such figures (no picture in its own records either).
bool StoredOnAnyThread(const CDrawObj& figure) {
    if (FigureThreads::PlainOnAnyThread(figure)) return true;
    // The type must match exactly: a class derived from CDrawCombo is refused and so stored on the
    // calling thread.
    if (typeid(figure) != typeid(CDrawCombo) || figure.m_fill->m_Texture.PeekBitmap() ||
        figure.m_shadow->m_Texture.PeekBitmap() || figure.m_text->m_Texture.PeekBitmap())
        return false;
    const auto& group = static_cast<const CDrawCombo&>(figure);
    // Nested groups are followed to any depth, and one unsuitable figure rules out the whole tree.
    // An empty group passes.
    return std::all_of(group.m_lstMembers.begin(), group.m_lstMembers.end(),
                       [](const CDrawObj* member) { return StoredOnAnyThread(*member); });
}

}  // namespace

std::vector<uint8_t> StencilFigureBytes(const CObjList& selection, CCanvas* owner) {
    const std::unique_ptr<CDrawCombo> group = StencilFigureGroup(selection, owner);
    return group ? CDrawDoc::StoreFigureData(*group) : std::vector<uint8_t>();
}

std::future<std::string> StencilFigureBytesLater(const CObjList& selection, CCanvas* owner) {
    // As the library's stream takes its content: a string (whose copy from the stored bytes is made
    // here too, not in the wait after the name is given).
    const auto stored = [](CDrawCombo& group) {
        const std::vector<uint8_t> bytes = CDrawDoc::StoreFigureData(group);
        return std::string(bytes.begin(), bytes.end());
    };
    std::unique_ptr<CDrawCombo> group = StencilFigureGroup(selection, owner);
    // Only direct members count towards the threshold, not those of nested groups. The walk
    // through the whole tree comes last, so small groups skip it.
    if (group && group->m_lstMembers.size() >= FigureThreads::kManyFigures && StoredOnAnyThread(*group))
        // The copies are the other thread's alone: it stores them and lets them go.
        return std::async(std::launch::async, [group = std::move(group), stored]() mutable {
            std::string bytes = stored(*group);
            // Frees the clones on this thread before the result is delivered, so the waiting
            // caller does not pay for it.
            group.reset();
            return bytes;
        });
    std::promise<std::string> now;
    // Storing happens during the call here, so an exception from it leaves this function directly;
    // from the other thread it would surface at get().
    now.set_value(group ? stored(*group) : std::string());
    return now.get_future();
}
