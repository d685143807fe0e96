#include "editor/view/PictureCommands.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <unordered_set>

#include <sys/stat.h>
#include <unistd.h>

#include "attributes/records/PenAndBrush.h"
#include "editor/model/Canvas.h"
#include "editor/model/DrawCombo.h"
#include "editor/model/DrawDoc.h"
#include "editor/shapes/DrawShape.h"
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

std::string DialogFilter(const std::string& filter) {
    std::string wx = filter;
    while (!wx.empty() && wx.back() == '|') wx.pop_back();
    // The names shown (every first of a pair) lose the runs of tabs the filter holds before them,
    // which the dialog's list would show as a wide gap; the patterns stay as they are.
    std::string shown;
    size_t field = 0;
    for (char c : wx) {
        if (c == '|') ++field;
        else if (c == '\t' && field % 2 == 0) continue;
        shown += c;
    }
    return shown;
}

namespace {

Gdiplus::Color PaperColor(uint32_t colorRef) {
    Gdiplus::Color c;
    c.SetFromCOLORREF(colorRef);
    return c;
}

// Runs 'write' to 'path'; when it fails, what it left at the path is removed: a file that was not
// there before, or one that the write changed (truncated or partly written). A file the write did not
// reach (it failed before opening it) is left as it was, and so is anything but a plain file (a
// device, a link to one).
bool WriteOrRemove(const std::string& path, const std::function<bool()>& write) {
    struct stat before {};
    const bool existed = ::lstat(path.c_str(), &before) == 0;
    if (write()) return true;
    struct stat after {};
    if (::lstat(path.c_str(), &after) != 0 || !S_ISREG(after.st_mode)) return false;
    const bool untouched = existed && S_ISREG(before.st_mode) && before.st_ino == after.st_ino &&
                           before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
                           before.st_mtim.tv_nsec == after.st_mtim.tv_nsec;
    if (!untouched) ::unlink(path.c_str());
    return false;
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
    const bool saved = WriteOrRemove(path, [&] { return picture.Save(path.c_str(), &clsid, &params) == Gdiplus::Ok; });
    result = saved ? ExportResult::Written : ExportResult::WriteFailed;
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

// --- the scene ----------------------------------------------------------------------------------------

namespace {

// Whether the figure's outline has ends (and so caps): it is dashed, or its path has an open figure.
// A figure without a path of its own is taken to have them.
bool OutlineHasEnds(const CDrawObj& figure) {
    const auto* shape = dynamic_cast<const CDrawShape*>(&figure);
    const Gdiplus::GraphicsPath* path = shape ? shape->GetPath() : nullptr;
    if (!path || figure.m_line->GetLineStyle() != 1) return true;  // style 1 is the solid line
    const std::vector<Gdiplus::BYTE>& types = path->Types();
    for (size_t i = 0; i < types.size(); ++i) {
        const bool last = i + 1 == types.size() || (types[i + 1] & Gdiplus::PathPointTypePathTypeMask) == Gdiplus::PathPointTypeStart;
        if (last && !(types[i] & Gdiplus::PathPointTypeCloseSubpath)) return true;
    }
    return false;
}

// The painted extent of a figure in pixel edges (world units): its bounds with shadows, and for a
// figure with an outline the reach of its pen (at least one pixel wide; a square or triangular cap's
// corner reaches farther than half the pen) and of its arrow caps around them, moved by the half
// pixel by which strokes are placed on pixel centres. A group's is that of its members.
RectF PaintedEdges(const CDrawObj& figure) {
    if (const auto* group = dynamic_cast<const CDrawCombo*>(&figure); group && !group->m_lstMembers.empty()) {
        RectF u;
        bool first = true;
        for (const CDrawObj* m : group->m_lstMembers) {
            const RectF e = PaintedEdges(*m);
            if (first) u = e;
            else RectF::Union(u, u, e);
            first = false;
        }
        RectF world = TransformRectBounds(u, &group->m_matShadow, group->m_matTransform);
        // The half-pixel move was made in the members' frame: allow for it once more in the world's.
        if (!group->m_matTransform.IsIdentity() || !group->m_matShadow.IsIdentity()) world.Inflate(1.0f, 1.0f);
        return world;
    }
    RectF b = figure.GetShadowBounds();
    NormalizeRectF(b);
    const LineStruct& line = figure.m_line;
    if (line.GetLineStyle() <= 0) return b;
    const double pen = std::max(1.0, std::fabs(double(line.GetLineWidth())) * MaxStretch(figure.m_matTransform));
    const int cap = line.GetDashCap();
    double reach = pen / 2;
    if ((cap == 1 || cap == 3) && OutlineHasEnds(figure)) reach = pen * M_SQRT1_2;
    for (auto [style, size] : {std::pair{line.GetLineStartArrowStyle(), line.GetLineStartArrowSize()},
                               std::pair{line.GetLineEndArrowStyle(), line.GetLineEndArrowSize()}})
        if (style >= 1 && style <= 42)
            reach = std::max({reach, std::fabs(double(size)), pen * (std::fabs(double(size)) * ArrowCapReach(style) + 1)});
    const float r = float(reach);
    b.Inflate(r, r);
    b.Offset(0.5f, 0.5f);
    return b;
}

}  // namespace

ExportScene::ExportScene(const CDrawDoc& doc, int scope) {
    CCanvas* layer = doc.GetCurrentLayer();
    if (!layer) return;
    switch (scope) {
    case 0: {
        if (layer->m_lstSelection.empty()) break;
        CDrawObj* entry = layer->m_lstSelection.front();
        const auto* wrapper = entry->m_nObjectKind == 3 && layer->GetMemberIndex(entry) < 0
                                  ? static_cast<const CDrawCombo*>(entry)
                                  : nullptr;
        if (!wrapper) {
            m_figures.push_back(entry);
            break;
        }
        // A selection made of several figures: those figures, in their layer's stacking order.
        const std::unordered_set<const CDrawObj*> chosen(wrapper->m_lstMembers.begin(), wrapper->m_lstMembers.end());
        for (CDrawObj* f : layer->m_lstMembers)
            if (chosen.count(f)) m_figures.push_back(f);
        if (m_figures.size() != chosen.size()) m_figures.assign(wrapper->m_lstMembers.begin(), wrapper->m_lstMembers.end());
        break;
    }
    case 1: m_figures.assign(layer->m_lstMembers.begin(), layer->m_lstMembers.end()); break;
    case 2:
        for (const CCanvas* l : doc.GetLayers()) m_figures.insert(m_figures.end(), l->m_lstMembers.begin(), l->m_lstMembers.end());
        break;
    default: break;
    }
}

RectF ExportScene::GetShadowBounds() const {
    RectF u;
    bool first = true;
    for (const CDrawObj* f : m_figures) {
        RectF b = f->GetShadowBounds();
        NormalizeRectF(b);
        if (first) u = b;
        else RectF::Union(u, u, b);
        first = false;
    }
    return u;
}

RectF ExportScene::GetPaintedArea() const {
    if (m_figures.empty()) return RectF();
    double left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    for (const CDrawObj* f : m_figures) {
        const RectF e = PaintedEdges(*f);
        if (first) {
            left = e.X, top = e.Y, right = double(e.X) + e.Width, bottom = double(e.Y) + e.Height;
        } else {
            left = std::min<double>(left, e.X);
            top = std::min<double>(top, e.Y);
            right = std::max(right, double(e.X) + e.Width);
            bottom = std::max(bottom, double(e.Y) + e.Height);
        }
        first = false;
    }
    left = std::floor(left), top = std::floor(top);
    return RectF(float(left), float(top), float(std::ceil(right) - left), float(std::ceil(bottom) - top));
}

void ExportScene::Draw(Gdiplus::Graphics& g) const {
    for (CDrawObj* f : m_figures) {
        if (f->m_nObjectKind != 2) f->DrawShadow(&g);  // a group draws its members' shadows itself
        f->Draw(&g);
    }
}

int OfferedScope(const CDrawDoc& doc) {
    for (int scope : {0, 1, 2})
        if (!ExportScene(doc, scope).IsEmpty()) return scope;
    return 0;
}

const char* EmptyScopeMessage(const CDrawDoc& doc, int scope) {
    if (!ExportScene(doc, scope).IsEmpty()) return nullptr;
    switch (scope) {
    case 0: return kMsgNothingSelected;
    case 1: return kMsgEmptyLayer;
    default: return kMsgEmptyDrawing;
    }
}

// --- placing and rendering -------------------------------------------------------------------------

bool PlaceExport(const ExportScene& scene, const CDrawDoc& doc, const ExportSettings& s, ExportFrame& frame) {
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
        frame.place.Translate(float(doc.GetPageSize().x / 2), float(doc.GetPageSize().y / 2));
        return true;
    }
    const RectF p = scene.GetPaintedArea();
    if (!s.fit) {
        frame.place.Translate(-p.X, -p.Y);
        return true;
    }
    // A drawing without extent along an axis is not scaled along it.
    const float sx = p.Width > 0 ? float(w / p.Width) : 1.0f;
    const float sy = p.Height > 0 ? float(h / p.Height) : 1.0f;
    frame.fitted = true;
    frame.place = Gdiplus::Matrix(sx, 0, 0, sy, -p.X * sx, -p.Y * sy);
    return true;
}

std::unique_ptr<Gdiplus::Bitmap> RenderExport(const ExportScene& scene, uint32_t paper, const ExportFrame& frame,
                                              int width, int height) {
    if (width < 1 || height < 1 || frame.width < 1 || frame.height < 1) return nullptr;
    auto picture = std::make_unique<Gdiplus::Bitmap>(width, height);
    if (picture->GetLastStatus() != Gdiplus::Ok) return nullptr;
    Gdiplus::Graphics g(picture.get());
    g.Clear(PaperColor(paper));
    if (width != frame.width || height != frame.height)
        g.ScaleTransform(float(width) / float(frame.width), float(height) / float(frame.height));
    g.MultiplyTransform(&frame.place);
    scene.Draw(g);
    return picture;
}

ExportResult ExportPicture(const CDrawDoc& doc, const ExportSettings& settings, const std::string& path) {
    const std::string key = FormatKey(path);
    const wchar_t* mime = MimeForKey(key);
    const bool metafile = key == "EMF" || key == "WMF";
    if (key == "ICO") {
        const IconFormatList& icons = doc.GetIconFormats();
        if (icons.GetCount() == 0) return ExportResult::NoIconFormats;
        return WriteOrRemove(path, [&] { return WriteIconFile(icons, path); }) ? ExportResult::Written : ExportResult::WriteFailed;
    }
    if (!mime && !metafile) return ExportResult::UnknownFormat;
    const ExportScene scene(doc, settings.scope);
    if (scene.IsEmpty()) return ExportResult::Nothing;
    ExportFrame frame;
    if (!PlaceExport(scene, doc, settings, frame)) return ExportResult::BadSize;
    if (metafile) {
        // No fitting here: the figures keep their coordinates as placed, and the frame is their
        // bounds grown by the margin.
        Gdiplus::Matrix place;
        if (!frame.fitted) place = frame.place;
        RectF b = TransformRectBounds(scene.GetShadowBounds(), nullptr, place);
        const int x0 = int(std::floor(b.X - kMetafileMargin)), y0 = int(std::floor(b.Y - kMetafileMargin));
        const int x1 = int(std::ceil(b.X + b.Width + kMetafileMargin)), y1 = int(std::ceil(b.Y + b.Height + kMetafileMargin));
        if (int64_t(x1 - x0) * (y1 - y0) > int64_t(PictureCodec::kDefaultMaxPixels)) return ExportResult::BadSize;
        const Gdiplus::Rect where(x0, y0, x1 - x0, y1 - y0);
        // Vector records; what has no plain vector form goes in as pictures of its own area.
        auto draw = [&](Gdiplus::Graphics& g) {
            g.MultiplyTransform(&place);
            scene.Draw(g);
        };
        const bool ok = WriteOrRemove(
            path, [&] { return key == "EMF" ? Metafile::WriteEmf(path, where, draw) : Metafile::WriteWmf(path, where, draw); });
        return ok ? ExportResult::Written : ExportResult::WriteFailed;
    }
    // No larger than a picture can be.
    if (uint64_t(frame.width) > PictureCodec::kMaxSide || uint64_t(frame.height) > PictureCodec::kMaxSide ||
        uint64_t(frame.width) * uint64_t(frame.height) > PictureCodec::kDefaultMaxPixels)
        return ExportResult::BadSize;
    auto picture = RenderExport(scene, doc.GetPaperColor(), frame, frame.width, frame.height);
    if (!picture) return ExportResult::BadSize;
    ExportResult result = ExportResult::WriteFailed;
    SaveRaster(*picture, mime, path, result);
    return result;
}

}  // namespace PictureCommands
