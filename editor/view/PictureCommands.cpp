#include "editor/view/PictureCommands.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "attributes/records/PenAndBrush.h"
#include "editor/model/Canvas.h"
#include "editor/model/DrawCombo.h"
#include "editor/model/DrawDoc.h"
#include "editor/shapes/lines/DrawPencil.h"
#include "editor/view/ToolView.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusImage.h"
#include "platform/IconImage.h"
#include "platform/Metafile.h"
#include "platform/PictureCodec.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace PictureCommands {

namespace {

constexpr float kMetafileMargin = 2.0f;  // the metafile's frame: the bounds grown by this on every side

std::string Tabs(int n) { return std::string(size_t(n), '\t'); }

std::string Filter(int tabs, const char* tiff) {
    const std::string t = Tabs(tabs);
    return std::string("JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|Windows Bitmap (*.bmp)|*.bmp|") + t +
           "Graphics Interchange Format (*.gif)|*.gif|" + t + "Exchangeable Image File(*.Exif)|*.Exif|" + t +
           "Tag Image File Format(*.tiff)|" + tiff + "|" + t + "Windows Metafile (*.WMF)|*.wmf|" + t +
           "Windows Enhanced Metafile (*.EMF)|*.Emf|" + t + "Portable Network Graphics (*.PNG)|*.png|" + t +
           "All Files (*.*)|*.*|";
}

}  // namespace

const std::string& ImportFilter() {
    static const std::string s = Filter(9, "*.tiff");
    return s;
}
const std::string& ExportFilter() {
    static const std::string s = Filter(7, "*.Tiff");
    return s;
}

namespace {

Gdiplus::Color PaperColor(uint32_t colorRef) {
    Gdiplus::Color c;
    c.SetFromCOLORREF(colorRef);
    return c;
}

bool SaveRaster(Gdiplus::Bitmap& picture, const wchar_t* mime, const std::string& path, ExportResult& result) {
    CLSID clsid;
    if (GetEncoderClsid(mime, &clsid) < 0) {
        result = ExportResult::NoEncoder;
        return false;
    }
    Gdiplus::ULONG quality = 100;
    Gdiplus::EncoderParameters params;
    params.Count = 1;
    params.Parameter[0].Guid = Gdiplus::EncoderQuality;
    params.Parameter[0].NumberOfValues = 1;
    params.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    params.Parameter[0].Value = &quality;
    result = picture.Save(path.c_str(), &clsid, &params) == Gdiplus::Ok ? ExportResult::Written : ExportResult::WriteFailed;
    return result == ExportResult::Written;
}

}  // namespace

// --- import ----------------------------------------------------------------------------------------

std::vector<CPoint> PictureOutline(int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    std::vector<CPoint> p;
    for (int k = 0; k <= 3; ++k) p.emplace_back(0, k * h / 4);
    for (int k = 0; k <= 3; ++k) p.emplace_back(k * w / 4, h);
    for (int k = 4; k >= 1; --k) p.emplace_back(w, k * h / 4);
    for (int k = 4; k >= 2; --k) p.emplace_back(k * w / 4, 0);
    return p;
}

CDrawObj* InsertPicture(IToolView& view, const std::string& path) {
    CCanvas* layer = view.GetCurrentLayer();
    if (!layer) return nullptr;
    auto picture = std::make_unique<Gdiplus::Bitmap>(path.c_str());
    if (picture->GetLastStatus() != Gdiplus::Ok || picture->GetWidth() == 0) return nullptr;
    layer->ClearSelection();
    auto figure = std::make_unique<CDrawPencil>(layer);
    const int w = int(picture->GetWidth()), h = int(picture->GetHeight());
    CPoint origin(0, 0);
    view.ClientToDoc(origin);
    RectF bounds(float(origin.x), float(origin.y), 5.0f, 5.0f);
    NormalizeRectF(bounds);
    figure->SetBoundRect(bounds);
    figure->SaveBoundRect();
    figure->SetTextureStyle(kTextureStretch);
    figure->SetTextureBitmap(picture.release());
    figure->SetLineStyle(0);
    for (CPoint p : PictureOutline(w, h)) {
        view.ClientToDoc(p);
        figure->AddPoint(PointF(float(p.x), float(p.y)));
    }
    figure->CloseFigure();
    figure->RecalcPath();
    CDrawObj* added = figure.get();
    layer->AddObjects(CObjList{figure.release()}, kImportTitle);
    layer->AddToSelection(added);
    view.InvalObj(added);
    view.SetModified();
    return added;
}

// --- export ----------------------------------------------------------------------------------------

const char* ExportMessage(ExportResult result) {
    switch (result) {
    case ExportResult::BadSize: return kMsgBadSize;
    case ExportResult::UnknownFormat: return kMsgUnknownFormat;
    case ExportResult::NoEncoder: return kMsgNoEncoder;
    case ExportResult::WriteFailed: return kMsgWriteFailed;
    case ExportResult::NoIconFormats: return kMsgNoIconFormats;
    default: return nullptr;
    }
}

std::string FormatKey(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    if (ext.size() <= 1) return {};
    ext.erase(0, 1);
    for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

const wchar_t* MimeForKey(const std::string& key) {
    static const struct {
        const char* key;
        const wchar_t* mime;
    } table[] = {
        {"BMP", L"image/bmp"},   {"GIF", L"image/gif"},   {"JPG", L"image/jpeg"}, {"JPEG", L"image/jpeg"},
        {"TIF", L"image/tiff"},  {"TIFF", L"image/tiff"}, {"PNG", L"image/png"},  {"EXIF", L"image/exif"},
    };
    for (const auto& e : table)
        if (key == e.key) return e.mime;
    return nullptr;
}

std::unique_ptr<CDrawCombo> BuildExportGroup(const CDrawDoc& doc, int scope) {
    CCanvas* layer = doc.GetCurrentLayer();
    if (!layer) return nullptr;
    auto group = std::make_unique<CDrawCombo>();
    CObjList clones;
    switch (scope) {
    case 0:
        if (!layer->m_lstSelection.empty())
            if (CDrawObj* c = layer->m_lstSelection.front()->Clone(group.get(), 1)) clones.push_back(c);
        break;
    case 1:
        for (CDrawObj* m : layer->m_lstMembers)
            if (CDrawObj* c = m->Clone(group.get(), 1)) {
                c->RecalcPath();
                clones.push_back(c);
            }
        break;
    case 2:
        for (CCanvas* l : doc.GetLayers())
            if (l->GetMemberCount() > 0)
                if (CDrawObj* c = l->Clone(group.get(), 1)) clones.push_back(c);
        break;
    default: return nullptr;
    }
    if (clones.empty()) return nullptr;
    for (CDrawObj* c : clones) group->AddMember(c);
    group->RecalcPath();
    return group;
}

bool PlaceExportGroup(CDrawCombo& group, const CDrawDoc& doc, const ExportSettings& s, ExportFrame& frame) {
    const RectF b = group.GetShadowBounds();
    frame = ExportFrame();
    double w, h;
    if (s.page) {
        w = doc.GetPageSize().x;
        h = doc.GetPageSize().y;
    } else {
        w = std::trunc(double(s.width) * s.scale);
        h = std::trunc(double(s.height) * s.scale);
    }
    if (!(w >= 1 && h >= 1 && w <= double(INT32_MAX) && h <= double(INT32_MAX))) return false;
    frame.width = int(w);
    frame.height = int(h);
    if (s.page) {
        group.MoveBy(doc.GetPageSize().x / 2, doc.GetPageSize().y / 2);
        group.RecalcPath();
    } else if (!s.fit) {
        group.MoveBy(-b.X, -b.Y);
    } else {
        // A drawing without extent along an axis is not scaled along it.
        const float sx = b.Width > 0 ? float(w / b.Width) : 1.0f;
        const float sy = b.Height > 0 ? float(h / b.Height) : 1.0f;
        frame.fitTransform = true;
        frame.fit = Gdiplus::Matrix(sx, 0, 0, sy, -b.X * sx, -b.Y * sy);
    }
    return true;
}

std::unique_ptr<Gdiplus::Bitmap> RenderExport(CDrawCombo& group, uint32_t paper, const ExportFrame& frame, int width,
                                              int height) {
    if (width < 1 || height < 1 || frame.width < 1 || frame.height < 1) return nullptr;
    auto picture = std::make_unique<Gdiplus::Bitmap>(width, height);
    if (picture->GetLastStatus() != Gdiplus::Ok) return nullptr;
    Gdiplus::Graphics g(picture.get());
    g.Clear(PaperColor(paper));
    if (width != frame.width || height != frame.height)
        g.ScaleTransform(float(width) / float(frame.width), float(height) / float(frame.height));
    if (frame.fitTransform) g.MultiplyTransform(&frame.fit);
    group.Draw(&g);
    return picture;
}

ExportResult ExportPicture(const CDrawDoc& doc, const ExportSettings& settings, const std::string& path) {
    const std::string key = FormatKey(path);
    const wchar_t* mime = MimeForKey(key);
    const bool metafile = key == "EMF" || key == "WMF";
    if (key == "ICO") {
        const IconFormatList& icons = doc.GetIconFormats();
        if (icons.GetCount() == 0) return ExportResult::NoIconFormats;
        return WriteIconFile(icons, path) ? ExportResult::Written : ExportResult::WriteFailed;
    }
    if (!mime && !metafile) return ExportResult::UnknownFormat;
    auto group = BuildExportGroup(doc, settings.scope);
    if (!group) return ExportResult::Nothing;
    ExportFrame frame;
    if (!PlaceExportGroup(*group, doc, settings, frame)) return ExportResult::BadSize;
    if (metafile) {
        // The shapes keep their coordinates as placed: the frame is their bounds grown by the margin.
        RectF b = group->GetShadowBounds();
        const int x0 = int(std::floor(b.X - kMetafileMargin)), y0 = int(std::floor(b.Y - kMetafileMargin));
        const int x1 = int(std::ceil(b.X + b.Width + kMetafileMargin)), y1 = int(std::ceil(b.Y + b.Height + kMetafileMargin));
        if (int64_t(x1 - x0) * (y1 - y0) > int64_t(PictureCodec::kDefaultMaxPixels)) return ExportResult::BadSize;
        const Gdiplus::Rect where(x0, y0, x1 - x0, y1 - y0);
        // Vector records; what has no plain vector form goes in as pictures of its own area.
        auto draw = [&](Gdiplus::Graphics& g) {
            group->DrawShadow(&g);
            group->Draw(&g);
        };
        const bool ok = key == "EMF" ? Metafile::WriteEmf(path, where, draw) : Metafile::WriteWmf(path, where, draw);
        return ok ? ExportResult::Written : ExportResult::WriteFailed;
    }
    // No larger than a picture can be.
    if (uint64_t(frame.width) > PictureCodec::kMaxSide || uint64_t(frame.height) > PictureCodec::kMaxSide ||
        uint64_t(frame.width) * uint64_t(frame.height) > PictureCodec::kDefaultMaxPixels)
        return ExportResult::BadSize;
    auto picture = RenderExport(*group, doc.GetPaperColor(), frame, frame.width, frame.height);
    if (!picture) return ExportResult::BadSize;
    ExportResult result = ExportResult::WriteFailed;
    SaveRaster(*picture, mime, path, result);
    return result;
}

}  // namespace PictureCommands
