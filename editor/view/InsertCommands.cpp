/*
 * Brings the figures of a file into a layer, and renders figures into icon images. A file is read
 * completely into a canvas of its own before its figures move over, so a failed read leaves the
 * target layer untouched. For an icon, the figure is drawn on a bitmap, packed as a 24-bit DIB,
 * converted to the wanted depth and copied into the image's block. An image without a block marks
 * a failed rendering, and AddIconFormat appends an entry only after its block is filled.
 */
#include "editor/view/InsertCommands.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <new>
#include <vector>

#include "attributes/records/TextureStruct.h"
#include "editor/model/Canvas.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/GeometryLimits.h"
#include "editor/view/SheetCommands.h"
#include "platform/Archive.h"
#include "platform/Dib.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusImage.h"
#include "platform/GdiplusMatrix.h"
#include "platform/IconImage.h"

namespace InsertCommands {

// Null has two meanings, told apart by the message: empty when the file could not be opened, set
// when its content was refused. InsertFigureFile relies on this to decide whether to speak.
std::unique_ptr<CCanvas> ReadFigureFile(const std::string& path, std::string& message) {
    message.clear();
    std::unique_ptr<CArchive> ar;
    try {
        ar = std::make_unique<CArchive>(path, CArchive::load);
    } catch (const std::exception&) {
        return nullptr;  // not opened: the command ends silently
    }
    // The counter runs on across reads, so its value is noted here and compared afterwards.
    // Refused pictures lead to a message but do not fail the read.
    const unsigned refused = TextureStruct::RefusedPictureCount();
    auto figures = std::make_unique<CCanvas>();
    try {
        if (ar->ReadString() != CDrawDoc::kFigureMagic) {
            message = kMsgUnexpectedFormat;
            return nullptr;
        }
        figures->Serialize(*ar);
    } catch (const std::exception& e) {
        message = dynamic_cast<const GeometryLimits::BeyondReach*>(&e) ? CDrawDoc::kMsgBeyondReach : kMsgUnexpectedFormat;
        return nullptr;
    }
    if (TextureStruct::RefusedPictureCount() != refused) GetDocServices().ShowMessage(CDrawDoc::kMsgPictureRefused);
    return figures;
}

int InsertFigures(CCanvas& layer, CCanvas& figures) {
    if (figures.m_lstMembers.empty()) return 0;
    // The GUIDs are renewed while the figures are still members of their canvas; after the swap
    // below its list is empty.
    CDrawDoc::RenewImportedGuids(figures, &layer);
    // The file's layer lets go of the figures; the layer below becomes their owner.
    CObjList moved;
    moved.swap(figures.m_lstMembers);
    // The swap changes the member list directly, so the change counter has to be raised by hand.
    ++figures.m_nMembersChanged;
    const int count = static_cast<int>(moved.size());
    layer.AddObjects(moved, "插入图元");
    layer.m_bModified = 1;
    return count;
}

bool InsertFigureFile(CCanvas& layer, const std::function<bool(std::string&)>& askPath,
                      const std::function<void(const std::string&)>& showMessage) {
    std::string path;
    if (!askPath(path)) return false;
    path = SheetCommands::FigureFileName(path);
    std::string message;
    std::unique_ptr<CCanvas> figures = ReadFigureFile(path, message);
    if (!figures) {
        if (!message.empty()) showMessage(message);
        return false;
    }
    // A readable file without figures also answers false, with no message from here.
    return InsertFigures(layer, *figures) > 0;
}

// --- icon formats ---------------------------------------------------------------------------------

namespace {

// The picture as a packed DIB at 24 bits per pixel (rows bottom-up, padded to 4 bytes).
std::vector<uint8_t> PackedDib24(const Gdiplus::Bitmap& picture) {
    const int width = int(picture.GetWidth()), height = int(picture.GetHeight());
    BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = 24;
    // Rows are padded to 4 bytes: a width of 5 needs 15 bytes and takes 16, so a height of 4 gives
    // 64 bytes of pixels. The padding keeps the zeros the vector starts with.
    const size_t stride = size_t(DibStride(width, 24));
    header.biSizeImage = uint32_t(stride * size_t(height));
    std::vector<uint8_t> dib(sizeof(header) + header.biSizeImage, 0);
    SetDibHeader(dib.data(), header);
    for (int y = 0; y < height; ++y) {
        // The top row of the picture goes last: with a height of 4, y = 0 is written to row 3.
        uint8_t* row = dib.data() + sizeof(header) + size_t(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            Gdiplus::Color c;
            picture.GetPixel(x, y, &c);
            // A DIB stores blue first, then green and red; the alpha value is dropped.
            row[x * 3] = c.GetB();
            row[x * 3 + 1] = c.GetG();
            row[x * 3 + 2] = c.GetR();
        }
    }
    return dib;
}

}  // namespace

std::string IconFormatName(int width, int height, int bitCount) {
    char name[64];
    std::snprintf(name, sizeof name, "%dx%d, %d 位颜色", width, height, bitCount);
    return name;
}

bool RenderIconImage(const CDrawObj& figure, IconFormatImage& image) {
    using namespace Gdiplus;
    // A block that is already there is filled again, as with the entry AddIconFormat hands to its
    // render function.
    if (!image.HasBlock() && !AllocateIconImage(image)) return false;
    const int width = image.m_nWidth, height = image.m_nHeight;
    // A copy with its GUID, rebuilt, stretched from its bounds (shadow included) plus the margin.
    std::unique_ptr<CDrawObj> copy(figure.Clone(figure.m_pCanvas, 1));
    copy->RecalcPath();
    RectF bounds = copy->GetShadowBounds();
    NormalizeRectF(bounds);
    bounds = RectF(bounds.X - kIconMargin, bounds.Y - kIconMargin, bounds.Width + 2 * kIconMargin,
                   bounds.Height + 2 * kIconMargin);
    // Each axis has its own scale, so proportions are not kept: bounds of 200 by 100 on a 32 by 32
    // icon give 0.16 and 0.32. An empty extent gives an infinite or undefined scale, which the
    // test below turns away before anything is drawn.
    const float sx = float(width) / bounds.Width, sy = float(height) / bounds.Height;
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(bounds.X) || !std::isfinite(bounds.Y) ||
        bounds.Width <= 0 || bounds.Height <= 0) {
        image.m_block.clear();
        return false;
    }
    Bitmap picture(width, height);
    if (picture.GetLastStatus() != Ok) {
        image.m_block.clear();
        return false;
    }
    {
        // The inner block ends the Graphics object before the pixels of the picture are read.
        Graphics g(&picture);
        g.Clear(Color(0xFF000000 | kIconBackground));
        g.SetSmoothingMode(SmoothingModeHighQuality);
        // Maps the corner of the bounds to (0, 0). With X = 50, a width of 200 and sx = 0.16, x =
        // 50 goes to 0 and x = 250 to 32.
        Matrix stretch(sx, 0, 0, sy, -bounds.X * sx, -bounds.Y * sy);
        g.MultiplyTransform(&stretch, MatrixOrderPrepend);
        copy->Draw(&g);
    }
    CDib dib;
    const std::vector<uint8_t> packed = PackedDib24(picture);
    // The order matters: the DIB is created at 24 bits, brought to the image's depth, and only
    // then copied, so that its pixels match the block.
    if (!dib.Create(packed.data(), packed.size()) || !dib.SetBitCount(image.m_nBitCount) ||
        !FillIconImageFromDib(image, dib.GetBlock().data(), dib.GetBlock().size())) {
        image.m_block.clear();
        return false;
    }
    return true;
}

bool AddIconFormat(IconFormatList& list, const IconRequest& request,
                   const std::function<bool(IconFormatImage&)>& render,
                   const std::function<void(const std::string&)>& showMessage) {
    // Width, height and depth together identify a format, so the same size at another depth is
    // accepted. The test comes before any memory is taken or drawing done.
    if (list.Find(request.width, request.height, request.bitCount)) {
        showMessage(kMsgFormatExists);
        return false;
    }
    IconFormatImage entry;
    entry.m_nWidth = request.width;
    entry.m_nHeight = request.height;
    entry.m_nBitCount = uint16_t(request.bitCount);
    if (!AllocateIconImage(entry)) {
        showMessage(kMsgNoMemory);
        return false;
    }
    // The render function must answer true and also leave the block in place; either one missing
    // counts as failure.
    if (!render(entry) || !entry.HasBlock()) {
        showMessage(kMsgRenderFailed);
        return false;
    }
    // This has to follow the rendering, because it works on the finished pixels.
    if (request.transparent) MakeIconWhiteTransparent(entry);
    try {
        list.m_images.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        showMessage(kMsgNoMemory);
        return false;
    }
    return true;
}

}  // namespace InsertCommands
