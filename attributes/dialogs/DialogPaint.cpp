/*
 * Paints the dialogs' controls and previews into off-screen GDI+ pictures and hands them to
 * wxWidgets. A paint event runs from OnPaint through a CMemDC to the derived control's
 * PaintContent; when the CMemDC goes, ToWxBitmap converts the picture and it is copied to the
 * window. Render gives the same white picture to code that has no window of its own.
 * MakeCustomBrush lays colour stops or a blend over a base brush, using values such as those
 * CustomGradient::Of copies from a record, and FillTexture fills with a picture instead.
 */
#include "attributes/dialogs/DialogPaint.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/image.h>

#include "attributes/records/CustomStruct.h"
#include "attributes/records/PenAndBrush.h"
#include "platform/PlainText.h"

using namespace Gdiplus;

namespace DialogPaint {

namespace {
// Shared by WriteText and TextHeight, so that measured heights belong to the text drawn.
const PlainText::FontSpec kSystemFont{"宋体", 9.0f, 0};
}

// The text becomes an outline path filled with one colour, so its edges follow the smoothing mode
// set on g.
void WriteText(Graphics& g, int x, int y, const std::string& utf8, Color color) {
    if (utf8.empty()) return;
    GraphicsPath path(FillModeWinding);
    if (PlainText::AddStringToPath(path, utf8, kSystemFont, RectF(float(x), float(y), 0, 0), PlainText::LayoutFormat()) !=
        Ok)
        return;
    const SolidBrush brush(color);
    g.FillPath(&brush, &path);
}

int TextHeight(const std::string& utf8) { return int(PlainText::MeasureString(utf8, kSystemFont).Height); }

// Half the extent is added to the near edge: from 10 to 25 gives 10 + 15 / 2 = 17.
CPoint NoticePoint(const CRect& rc) {
    return CPoint(rc.left + (rc.right - rc.left) / 2, rc.top + (rc.bottom - rc.top) / 2);
}

bool SetPresetStops(Brush* brush, const std::vector<Color>& colors, const std::vector<float>& positions) {
    // The cast also gives null for a null brush, so callers need not test first.
    auto* linear = dynamic_cast<LinearGradientBrush*>(brush);
    const size_t n = std::min(colors.size(), positions.size());
    if (!linear || n < 2) return false;
    return linear->SetInterpolationColors(colors.data(), positions.data(), INT(n)) == Ok;
}

bool SetTwoColourBlend(Brush* brush, const std::vector<float>& blend, bool bell) {
    auto* linear = dynamic_cast<LinearGradientBrush*>(brush);
    // blend[0] is not read here, but focus and scale sit at 1 and 2, hence three values.
    if (!linear || blend.size() < 3) return false;
    return (bell ? linear->SetBlendBellShape(blend[1], blend[2]) : linear->SetBlendTriangularShape(blend[1], blend[2])) ==
           Ok;
}

CustomGradient CustomGradient::Of(const CustomStruct& record) {
    CustomGradient v;
    v.style = record.GetStyle();
    v.fillType = record.GetFillType();
    v.xCenter = record.GetFillXCenter();
    v.yCenter = record.GetFillYCenter();
    v.angle = record.GetRotAngle();
    // The lists are copied, so later changes to the record do not reach the preview; each getter
    // must point to a list.
    v.colors = *record.GetColorArray();
    v.positions = *record.GetRealArray();
    v.fillColor = record.GetFillColor();
    v.patternColor = record.GetPatternColor();
    v.blend = *record.GetDcRealArray();
    return v;
}

std::unique_ptr<LinearGradientBrush> HorizontalGradient(const RectF& r, Color c1, Color c2) {
    auto brush = std::make_unique<LinearGradientBrush>(r, c1, c2, LinearGradientModeHorizontal);
    brush->SetWrapMode(WrapModeTile);
    return brush;
}

// The results of the stop and blend setters are dropped on purpose of the fallback: when they
// refuse, the base brush is returned with its own colours.
std::unique_ptr<Brush> MakeCustomBrush(const CustomGradient& v, const RectF& r, TriangleBase triangle, bool keepKind60) {
    auto kindBrush = [&] {
        return std::unique_ptr<Brush>(CreateFillBrush(v.fillType, r.X, r.Y, r.Width, r.Height, v.fillColor,
                                                      v.patternColor, v.xCenter, v.yCenter, v.angle));
    };
    std::unique_ptr<Brush> brush;
    switch (v.style) {
    case 0:
        brush = kindBrush();
        if (brush && !(keepKind60 && v.fillType == 60)) SetPresetStops(brush.get(), v.colors, v.positions);
        break;
    case 1:
        brush = triangle == TriangleBase::KindBrush ? kindBrush() : HorizontalGradient(r, v.fillColor, v.patternColor);
        // Only the fill kind's brush can be null here, or be something other than a linear
        // gradient, which the setter then leaves alone.
        if (brush) SetTwoColourBlend(brush.get(), v.blend, false);
        break;
    case 2:
        brush = HorizontalGradient(r, v.fillColor, v.patternColor);
        SetTwoColourBlend(brush.get(), v.blend, true);
        break;
    default: break;
    }
    return brush;
}

ImageAttributes AlphaAttributes(float a) {
    ColorMatrix m{};
    // Starts from the identity matrix, so the colours pass unchanged and only alpha is scaled:
    // with a = 0.5 an alpha of 200 becomes 100.
    for (int i = 0; i < 5; ++i) m.m[i][i] = 1;
    m.m[3][3] = a;
    ImageAttributes attributes;
    attributes.SetColorMatrix(&m, ColorMatrixFlagsDefault, ColorAdjustTypeBitmap);
    return attributes;
}

void FillTexture(Graphics& g, Image& picture, int textureStyle, float alpha, const GraphicsPath* area, const RectF& box,
                 const CSize& centreIn) {
    const float pw = float(picture.GetWidth()), ph = float(picture.GetHeight());
    // An empty picture has nothing to tile, and style 5 divides by both sizes.
    if (pw <= 0 || ph <= 0) return;
    const ImageAttributes attributes = AlphaAttributes(alpha);
    TextureBrush brush(&picture, RectF(0, 0, pw, ph), &attributes);
    GraphicsPath path;
    if (area) path.AddPath(area, false);
    switch (textureStyle) {
    case 4: {
        // Clamping stops the repetition, so the part of the area beyond the picture stays
        // unpainted.
        brush.SetWrapMode(WrapModeClamp);
        // With box.X = 10, centreIn.cx = 200 and a picture 80 wide, x is 10 + 60 = 70; a picture
        // wider than centreIn stays at box.X.
        const float x = centreIn.cx > pw ? box.X + (centreIn.cx - pw) * 0.5f : box.X;
        const float y = centreIn.cy > ph ? box.Y + (centreIn.cy - ph) * 0.5f : box.Y;
        if (!area) path.AddRectangle(RectF(x, y, pw, ph));
        brush.TranslateTransform(x, y);
        Region saved;
        // The path replaces the clip for this fill only, so the caller's clip is read first and
        // put back afterwards.
        g.GetClip(&saved);
        const Region clip(&path);
        g.SetClip(&clip, CombineModeReplace);
        g.FillPath(&brush, &path);
        g.SetClip(&saved, CombineModeReplace);
        return;
    }
    case 5: {
        // Maps picture pixels onto box: a 50 wide picture over a box 200 wide at X = 10 is scaled
        // by 4, so pixel 25 lands at 110.
        const Matrix stretch(box.Width / pw, 0, 0, box.Height / ph, box.X, box.Y);
        brush.SetTransform(&stretch);
        break;
    }
    default:
        // Values that are no wrap mode keep the brush's tiling.
        if (textureStyle >= 0 && textureStyle <= 3) brush.SetWrapMode(WrapMode(textureStyle));
        break;
    }
    if (!area) path.AddRectangle(box);
    g.FillPath(&brush, &path);
}

std::unique_ptr<Bitmap> Render(int w, int h, const std::function<void(Graphics&, const CRect&)>& paint) {
    // A bitmap needs one pixel each way, so a width of 0 makes a picture 1 wide, while paint still
    // gets the size asked for.
    auto picture = std::make_unique<Bitmap>(std::max(w, 1), std::max(h, 1));
    Graphics g(picture.get());
    g.Clear(Color(0xFFFFFFFF));
    paint(g, CRect(0, 0, w, h));
    return picture;
}

wxBitmap ToWxBitmap(Bitmap& picture) {
    const int w = int(picture.GetWidth()), h = int(picture.GetHeight());
    wxImage image(w, h, false);
    BitmapData data;
    if (picture.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data) != Ok) return wxBitmap(image);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by Stride, which may exceed 4 * w or be negative, so the offset is
        // computed signed.
        const auto* row = static_cast<const uint8_t*>(data.Scan0) + ptrdiff_t(y) * data.Stride;
        for (int x = 0; x < w; ++x, rgb += 3) {
            // Memory order of a 32-bit ARGB pixel: blue, green, red, alpha.
            rgb[0] = row[4 * x + 2];
            rgb[1] = row[4 * x + 1];
            rgb[2] = row[4 * x + 0];
        }
    }
    picture.UnlockBits(&data);
    return wxBitmap(image);
}

}  // namespace DialogPaint

// ---- owner-drawn control base ----------------------------------------------------------------------

COwnerDrawnWnd::COwnerDrawnWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);  // no erase: the paint covers everything
    Bind(wxEVT_PAINT, &COwnerDrawnWnd::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) { e.Skip(); Refresh(true); });
    // wxWidgets asserts when a window loses the capture without handling this event; an empty
    // handler is enough.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
}

CRect COwnerDrawnWnd::ClientRect() const {
    const wxSize s = GetClientSize();
    return CRect(0, 0, s.x, s.y);
}

// Send and Post both ask here on each call, so overriding this alone redirects a control's
// messages.
wxEvtHandler* COwnerDrawnWnd::Receiver() const { return GetParent() ? GetParent()->GetEventHandler() : nullptr; }

long COwnerDrawnWnd::Send(wxEventType type, intptr_t wParam, intptr_t lParam, double value) {
    return SendAttrMessage(Receiver(), type, wParam, lParam, nullptr, value);
}

void COwnerDrawnWnd::Post(wxEventType type, intptr_t wParam, intptr_t lParam) {
    PostAttrMessage(Receiver(), type, wParam, lParam);
}

void COwnerDrawnWnd::Capture() {
    // wxWidgets stacks captures; taking it once means that one Release ends it.
    if (!wxWindow::HasCapture()) CaptureMouse();
}

void COwnerDrawnWnd::Release() {
    // ReleaseMouse asserts without the capture, which the system may have taken away already.
    if (wxWindow::HasCapture()) ReleaseMouse();
}

bool COwnerDrawnWnd::HasCapture() const { return wxWindow::HasCapture(); }

void COwnerDrawnWnd::SetSizeCursor(bool size) { SetCursor(size ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor); }

void COwnerDrawnWnd::OnPaint(wxPaintEvent&) {
    // A paint handler must create this even when nothing is drawn, so it comes before the empty
    // test.
    wxPaintDC dc(this);
    const CRect rc = ClientRect();
    if (rc.IsRectEmpty()) return;
    // Declared after dc and so destroyed before it, which lets the destructor copy the picture
    // while dc is still valid.
    Quorra::CMemDC memDC(dc, rc);
    PaintContent(memDC.Graphics(), rc);
}

namespace Quorra {

CMemDC::CMemDC(wxDC& target, const CRect& region)
    : m_target(target), m_region(region),
      m_picture(std::make_unique<Bitmap>(std::max(region.Width(), 1), std::max(region.Height(), 1))),
      m_graphics(std::make_unique<Gdiplus::Graphics>(m_picture.get())) {
    m_graphics->Clear(Color(0xFFFFFFFF));
    // Shifts the region's corner to the picture's origin: with left = 30, a point drawn at x = 30
    // lands in column 0.
    m_graphics->TranslateTransform(float(-region.left), float(-region.top));
}

CMemDC::~CMemDC() {
    // The Graphics goes first, so that drawing is finished before the picture's pixels are read.
    m_graphics.reset();
    m_target.DrawBitmap(DialogPaint::ToWxBitmap(*m_picture), m_region.left, m_region.top);
}

}  // namespace Quorra
