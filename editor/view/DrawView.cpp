#include "editor/view/DrawView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/combobox.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include "attributes/dialogs/AttrSheets.h"
#include "cursors/PintleData.h"
#include "editor/model/Canvas.h"
#include "editor/model/DeviceContext.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/DrawObj.h"
#include "editor/model/DrawingSnapshot.h"
#include "editor/model/SpatialIndex.h"
#include "editor/shapes/lines/BezierNodeCommands.h"
#include "editor/shapes/lines/DrawBezier.h"
#include "editor/shapes/text/MeasureShape.h"
#include "editor/shell/bars/ObjPropertyBar.h"
#include "editor/shell/dialogs/DlgExport.h"
#include "editor/shell/dialogs/DlgInsertSpecilChar.h"
#include "editor/shell/dialogs/DlgLayerManger.h"
#include "editor/shell/dialogs/FormatDlgIcon.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/shell/schemes/StyleSchemeViewBar.h"
#include "editor/view/BusyEdit.h"
#include "editor/view/DrawPrintout.h"
#include "editor/view/DrawTool.h"
#include "editor/view/DrawWindow.h"
#include "editor/view/FormatCommands.h"
#include "editor/view/LinesTool.h"
#include "editor/view/LinkLineTool.h"
#include "editor/view/MotionTrace.h"
#include "editor/view/ObjectPropertyEdit.h"
#include "editor/view/PictureCommands.h"
#include "editor/view/PolyTool.h"
#include "editor/view/Rulers.h"
#include "editor/view/SelectTool.h"
#include "editor/view/SheetCommands.h"
#include "editor/view/StencilDrag.h"
#include "editor/view/TextTool.h"
#include "editor/view/ToolCommands.h"
#include "editor/view/ToolFactory.h"
#include "editor/view/ViewCommandTable.h"
#include "editor/view/ViewCommands.h"
#include "platform/GdiplusBrush.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusImage.h"
#include "platform/GdiplusPath.h"
#include "platform/GdiplusPen.h"

using Gdiplus::Color;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

Color FromColorRef(COLORREF c) { return Color(0xFF, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Mapping of document units onto a target's device units.
double MapX(const CZoomView::Mapping& m, double x) { return x * m.scaleX + m.offsetX; }
double MapY(const CZoomView::Mapping& m, double y) { return y * m.scaleY + m.offsetY; }

// The hover marker's pen.
constexpr uint32_t kHoverPenArgb = 0xFF0000F4;

}  // namespace

bool CDrawView::s_bMouseTracking = false;

wxIMPLEMENT_DYNAMIC_CLASS(CDrawView, wxView);

// clang-format off
wxBEGIN_EVENT_TABLE(CDrawView, wxView)
    // tools
    EVT_MENU_RANGE(ViewCmd::kToolRect, ViewCmd::kToolDimension, CDrawView::OnToolCommand)
    EVT_UPDATE_UI_RANGE(ViewCmd::kToolRect, ViewCmd::kToolDimension, CDrawView::OnUpdateToolCommand)
    // view options
    EVT_MENU(ViewCmd::kGrid, CDrawView::OnViewOption)
    EVT_MENU(ViewCmd::kSnapToGrid, CDrawView::OnViewOption)
    EVT_MENU(ViewCmd::kSnapToEdges, CDrawView::OnViewOption)
    EVT_MENU(ViewCmd::kFigureMarks, CDrawView::OnViewOption)
    EVT_UPDATE_UI(ViewCmd::kGrid, CDrawView::OnUpdateViewOption)
    EVT_UPDATE_UI(ViewCmd::kSnapToGrid, CDrawView::OnUpdateViewOption)
    EVT_UPDATE_UI(ViewCmd::kSnapToEdges, CDrawView::OnUpdateViewOption)
    EVT_UPDATE_UI(ViewCmd::kFigureMarks, CDrawView::OnUpdateViewOption)
    // zoom: the combo's command and choice, and the view menu's zoom items
    EVT_MENU(ViewCmd::kZoom, CDrawView::OnZoomCommand)
    EVT_COMBOBOX(ViewCmd::kZoom, CDrawView::OnZoomCommand)
    EVT_TEXT_ENTER(ViewCmd::kZoom, CDrawView::OnZoomCommand)
    EVT_MENU_RANGE(ViewCmd::kZoomPresetFirst, ViewCmd::kZoomPresetLast, CDrawView::OnZoomPreset)
    // edit
    EVT_MENU(ViewCmd::kEditClear, CDrawView::OnEditCommand)
    EVT_MENU(ViewCmd::kEditSelectAll, CDrawView::OnEditCommand)
    EVT_MENU(ViewCmd::kEditUndo, CDrawView::OnEditCommand)
    EVT_MENU(ViewCmd::kEditRedo, CDrawView::OnEditCommand)
    EVT_COMBOBOX(ViewCmd::kEditUndo, CDrawView::OnEditCommand)
    EVT_COMBOBOX(ViewCmd::kEditRedo, CDrawView::OnEditCommand)
    EVT_UPDATE_UI(ViewCmd::kEditClear, CDrawView::OnUpdateEditCommand)
    EVT_UPDATE_UI(ViewCmd::kEditSelectAll, CDrawView::OnUpdateEditCommand)
    EVT_UPDATE_UI(ViewCmd::kEditUndo, CDrawView::OnUpdateEditCommand)
    EVT_UPDATE_UI(ViewCmd::kEditRedo, CDrawView::OnUpdateEditCommand)
    // shadow moves (also the hot keys Ctrl+arrows) and the layer hot key
    EVT_MENU_RANGE(ViewCmd::kShadowUp, ViewCmd::kShadowRight, CDrawView::OnShadowMove)
    EVT_UPDATE_UI_RANGE(ViewCmd::kShadowUp, ViewCmd::kShadowRight, CDrawView::OnUpdateShadowMove)
    EVT_MENU(ViewCmd::kMoveLayerHotKey, CDrawView::OnMoveLayerHotKey)
    // multi-point drawing
    EVT_MENU_RANGE(ViewCmd::kCurveFinish, ViewCmd::kCurveClose, CDrawView::OnCurveCommand)
    EVT_MENU(ViewCmd::kNodeDelete, CDrawView::OnNodeCommand)
    EVT_MENU(ViewCmd::kNodeSmooth, CDrawView::OnNodeCommand)
    EVT_MENU(ViewCmd::kNodeHalfSmooth, CDrawView::OnNodeCommand)
    EVT_MENU(ViewCmd::kNodeCorner, CDrawView::OnNodeCommand)
    EVT_MENU(ViewCmd::kNodeLock, CDrawView::OnNodeCommand)
    EVT_MENU(ViewCmd::kNodeUnlock, CDrawView::OnNodeCommand)
    EVT_UPDATE_UI(ViewCmd::kNodeDelete, CDrawView::OnUpdateNodeCommand)
    EVT_UPDATE_UI(ViewCmd::kNodeSmooth, CDrawView::OnUpdateNodeCommand)
    EVT_UPDATE_UI(ViewCmd::kNodeHalfSmooth, CDrawView::OnUpdateNodeCommand)
    EVT_UPDATE_UI(ViewCmd::kNodeCorner, CDrawView::OnUpdateNodeCommand)
    // printing
    EVT_MENU(ViewCmd::kFilePrint, CDrawView::OnPrintCommand)
    EVT_MENU(ViewCmd::kFilePrintPreview, CDrawView::OnPrintCommand)
    // accepted without effect
    EVT_MENU(ViewCmd::kLock, CDrawView::OnNoEffect)
    EVT_MENU(ViewCmd::kUnlock, CDrawView::OnNoEffect)
    EVT_MENU(ViewCmd::kEditPasteSpecial, CDrawView::OnNoEffect)
    EVT_UPDATE_UI(ViewCmd::kLock, CDrawView::OnUpdateNoEffect)
    EVT_UPDATE_UI(ViewCmd::kUnlock, CDrawView::OnUpdateNoEffect)
    EVT_UPDATE_UI(ViewCmd::kEditPasteSpecial, CDrawView::OnUpdateNoEffect)
    EVT_UPDATE_UI_RANGE(ViewCmd::kArrowFirst, ViewCmd::kArrowLast, CDrawView::OnUpdateNoEffect)
    // every other command of the table: enabled when built, disabled while its handler is to come
    EVT_MENU(ViewCmd::kEditCopy, CDrawView::OnClipboardCommand)
    EVT_MENU(ViewCmd::kEditCut, CDrawView::OnClipboardCommand)
    EVT_MENU(ViewCmd::kEditPaste, CDrawView::OnClipboardCommand)
    EVT_UPDATE_UI(ViewCmd::kEditCopy, CDrawView::OnUpdateClipboardCommand)
    EVT_UPDATE_UI(ViewCmd::kEditCut, CDrawView::OnUpdateClipboardCommand)
    EVT_UPDATE_UI(ViewCmd::kEditPaste, CDrawView::OnUpdateClipboardCommand)
    EVT_MENU_RANGE(ViewCmd::kBringToFront, ViewCmd::kSendBackward, CDrawView::OnArrangeCommand)
    EVT_MENU_RANGE(ViewCmd::kGroup, ViewCmd::kUngroup, CDrawView::OnArrangeCommand)
    EVT_MENU_RANGE(ViewCmd::kAlignLeft, ViewCmd::kMirrorVertical, CDrawView::OnArrangeCommand)
    EVT_MENU_RANGE(ViewCmd::kRotate90CW, ViewCmd::kRotate90CCW, CDrawView::OnArrangeCommand)
    EVT_MENU_RANGE(ViewCmd::kSpacingFirst, ViewCmd::kSpacingLast, CDrawView::OnArrangeCommand)
    EVT_UPDATE_UI_RANGE(ViewCmd::kBringToFront, ViewCmd::kSendBackward, CDrawView::OnUpdateArrangeCommand)
    EVT_UPDATE_UI_RANGE(ViewCmd::kGroup, ViewCmd::kUngroup, CDrawView::OnUpdateArrangeCommand)
    EVT_UPDATE_UI_RANGE(ViewCmd::kAlignLeft, ViewCmd::kMirrorVertical, CDrawView::OnUpdateArrangeCommand)
    EVT_UPDATE_UI_RANGE(ViewCmd::kRotate90CW, ViewCmd::kRotate90CCW, CDrawView::OnUpdateArrangeCommand)
    EVT_UPDATE_UI_RANGE(ViewCmd::kSpacingFirst, ViewCmd::kSpacingLast, CDrawView::OnUpdateArrangeCommand)
    EVT_MENU(ViewCmd::kRotateAngle, CDrawView::OnRotateAngleCommand)
    EVT_COMBOBOX(ViewCmd::kRotateAngle, CDrawView::OnRotateAngleCommand)
    EVT_TEXT_ENTER(ViewCmd::kRotateAngle, CDrawView::OnRotateAngleCommand)
    EVT_MENU(ViewCmd::kNudgeDistance, CDrawView::OnNudgeDistanceCommand)
    EVT_COMBOBOX(ViewCmd::kNudgeDistance, CDrawView::OnNudgeDistanceCommand)
    EVT_TEXT_ENTER(ViewCmd::kNudgeDistance, CDrawView::OnNudgeDistanceCommand)
    EVT_MENU(ViewCmd::kRulerUnit, CDrawView::OnRulerUnit)
    EVT_COMBOBOX(ViewCmd::kRulerUnit, CDrawView::OnRulerUnit)

    EVT_MENU(ViewCmd::kTextSettings, CDrawView::OnSheetCommand)
    EVT_MENU(ViewCmd::kLineSettings, CDrawView::OnSheetCommand)
    EVT_MENU(ViewCmd::kFillSettings, CDrawView::OnSheetCommand)
    EVT_MENU(ViewCmd::kFillSettings2, CDrawView::OnSheetCommand)
    EVT_MENU(ViewCmd::kPictureFill, CDrawView::OnSheetCommand)
    EVT_MENU(ViewCmd::kPictureFill2, CDrawView::OnSheetCommand)
    EVT_MENU(ViewCmd::kSaveFigure, CDrawView::OnSaveFigure)
    EVT_MENU(ViewCmd::kFileInsertPicture, CDrawView::OnInsertPicture)
    EVT_MENU(ViewCmd::kFileSavePicture, CDrawView::OnSavePicture)
    EVT_MENU(ViewCmd::kPaperColor, CDrawView::OnPaperColor)
    EVT_MENU(ViewCmd::kExportFill, CDrawView::OnExportFill)
    EVT_UPDATE_UI(ViewCmd::kExportFill, CDrawView::OnUpdateExportFill)
    EVT_MENU(ViewCmd::kLayerProperties, CDrawView::OnLayerManager)
    EVT_MENU(ViewCmd::kInsertSymbol, CDrawView::OnInsertSymbolCommand)
    EVT_MENU(ViewCmd::kInsertFigure, CDrawView::OnInsertFigure)
    EVT_MENU(ViewCmd::kAddIcon, CDrawView::OnAddIcon)
    EVT_MENU(ViewCmd::kIconFormat, CDrawView::OnIconFormat)
    EVT_UPDATE_UI(ViewCmd::kIconFormat, CDrawView::OnUpdateIconFormat)
    // format bar and galleries
    EVT_MENU(ViewCmd::kFontName, CDrawView::OnFontName)
    EVT_COMBOBOX(ViewCmd::kFontName, CDrawView::OnFontName)
    EVT_TEXT_ENTER(ViewCmd::kFontName, CDrawView::OnFontName)
    EVT_MENU(ViewCmd::kFontSize, CDrawView::OnFontSize)
    EVT_COMBOBOX(ViewCmd::kFontSize, CDrawView::OnFontSize)
    EVT_TEXT_ENTER(ViewCmd::kFontSize, CDrawView::OnFontSize)
    EVT_MENU(ViewCmd::kTextColor, CDrawView::OnColorCommand)
    EVT_MENU(ViewCmd::kLineColor, CDrawView::OnColorCommand)
    EVT_MENU(ViewCmd::kFillColor, CDrawView::OnColorCommand)
    EVT_MENU_RANGE(ViewCmd::kLineWidthFirst, ViewCmd::kArrowLast, CDrawView::OnLineGallery)
    EVT_UPDATE_UI_RANGE(ViewCmd::kLineWidthFirst, ViewCmd::kLineStyleLast, CDrawView::OnUpdateLineGallery)
    EVT_UPDATE_UI_RANGE(ViewCmd::kNewObjectTool, ViewCmd::kOleInsertNew, CDrawView::OnUpdateOtherCommand)
    EVT_TIMER(CAutosave::kTimerId, CDrawView::OnTimer)
    EVT_TIMER(CDrawTextTool::kCaretTimerId, CDrawView::OnCaretTimer)
wxEND_EVENT_TABLE()
// clang-format on

CDrawView::CDrawView()
    : m_timerAutosave(this, CAutosave::kTimerId), m_timerCaret(this, CDrawTextTool::kCaretTimerId) {}

namespace {

CObjPropertyBar* MainPropertyBar() {
    auto* frame = wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
    return frame && !frame->IsBeingDeleted() ? frame->GetPropertyBar() : nullptr;
}

}  // namespace

CDrawView::~CDrawView() {
    // The bar must not keep showing a figure of this drawing.
    if (CObjPropertyBar* bar = MainPropertyBar()) bar->SetObject(nullptr);
    m_timerAutosave.Stop();
    m_timerCaret.Stop();
    // An edit still open now is dropped by the tool: the drawing may be going too.
    m_bClosing = true;
    m_pTool.reset();
    if (m_pIconDlg) {
        m_pIconDlg->DetachView();
        m_pIconDlg->Destroy();
    }
    if (m_pWindow) m_pWindow->DetachView();
}

// --- framework ------------------------------------------------------------------------------------

bool CDrawView::OnCreate(wxDocument* doc, long flags) {
    if (!wxView::OnCreate(doc, flags)) return false;
    if (wxWindow* frame = GetFrame()) {
        SetWindow(new CDrawWindow(frame, this));
        BindSheetMessages();
    }
    return true;
}

bool CDrawView::OnClose(bool deleteWindow) {
    // An open text edit goes into the drawing before the drawing is asked whether to save.
    FinishTextEdit();
    if (!wxView::OnClose(deleteWindow)) return false;
    m_timerAutosave.Stop();
    Activate(false);
    return true;
}

void CDrawView::SetWindow(CDrawWindow* window) {
    m_pWindow = window;
    if (window) SetClientSize(window->GetClientSize());
}

void CDrawView::OnDraw(wxDC*) {
    // Painting goes through Paint; the framework's DC-based drawing is not used.
}

void CDrawView::OnInitialUpdate() {
    if (m_bInitialised || !GetDrawDoc()) return;
    m_bInitialised = true;
    CDrawDoc* doc = GetDrawDoc();
    const wxSize canvas = doc->GetCanvasSize(), page = doc->GetPageSize();
    CZoomView::SetZoomScale(canvas, wxSize(canvas.x / 5, canvas.y / 5), wxSize(canvas.x / 50, canvas.y / 50));
    ScrollToPosition(CPoint((canvas.x - page.x) / 2, canvas.y - page.y));
    UpdateScrollArea();
    SetSelectTool();
    // The rulers: shown or hidden by the view's flag, centimetres, scales from the scroll position.
    m_pRulerHost = dynamic_cast<IRulerHost*>(GetFrame());
    if (m_pRulerHost) m_pRulerHost->ForwardToRulers(m_bRulersShown);
    if (m_nRulerUnit != 2) SetRulerUnitText(wxString::FromUTF8("厘米"));
    UpdateRulerScales();
    if (m_bActive) ShowStateInFrame();
    if (m_pWindow) m_timerAutosave.Start(CAutosave::kIntervalMs);
    InvalidateAll(false);
}

void CDrawView::OnUpdate(wxView*, wxObject* hintObject) {
    OnInitialUpdate();
    const auto* hint = dynamic_cast<const CViewHint*>(hintObject);
    const int code = hint ? hint->code : CViewHint::kAll;
    CCanvas* layer = GetCurrentLayer();
    switch (code) {
    case CViewHint::kAll: InvalidateAll(false); break;
    case CViewHint::kObject: InvalObj(hint->object); break;
    case CViewHint::kSelection: {
        CObjList* list = hint->list ? hint->list : (layer ? &layer->m_lstSelection : nullptr);
        if (list)
            for (CDrawObj* obj : *list) InvalSelected(obj);
        break;
    }
    case CViewHint::kDeselect:
        if (layer && hint->list == &layer->m_lstSelection) {
            const CObjList copy = *hint->list;
            for (CDrawObj* obj : copy) {
                InvalSelected(obj);
                layer->RemoveFromSelection(obj);
            }
        }
        break;
    case CViewHint::kEmbedded:
        if (layer)
            for (CDrawObj* obj : layer->m_lstMembers)
                if (obj->m_nObjectKind == 10) InvalObj(obj);
        break;
    default:
        UpdateRulers(3, GetScrollPosition().x, GetScrollPosition().y, 0, 0, false);
        InvalidateAll(true);
        break;
    }
}

void CDrawView::OnActivateView(bool activate, wxView*, wxView*) {
    if (activate) ShowStateInFrame();
    if (activate == m_bActive) return;
    if (activate) {
        m_bActive = true;
        // The property bar shows this drawing's selection from now on.
        UpdatePropertyBar();
        CCanvas* layer = GetCurrentLayer();
        if (layer && !layer->m_lstSelection.empty()) {
            CViewHint hint(CViewHint::kSelection);
            OnUpdate(this, &hint);
        }
    }
    m_bActive = activate;
}

wxPrintout* CDrawView::OnCreatePrintout() { return new CDrawPrintout(this); }

// --- painting ---------------------------------------------------------------------------------------

CDrawView::PaintTarget CDrawView::ScreenTarget(const CRect& clientClip) const {
    PaintTarget t;
    t.clip = clientClip;
    t.map = GetMapping();
    t.printing = false;
    return t;
}

CDrawView::PaintTarget CDrawView::PrintTarget(int pageWidth, int pageHeight, double dpiX, double dpiY) const {
    PaintTarget t;
    t.clip = CRect(0, 0, pageWidth, pageHeight);
    t.printing = true;
    const wxSize page = GetDrawDoc() ? GetDrawDoc()->GetPageSize() : wxSize(0, 0);
    // The sheet is what the screen shows as paper: the page and its margin (figures drawn into the
    // margin are on it). A drawing's page need not be the printer's paper (a drawing made for
    // another paper, or before the paper was chosen), so the sheet is made as large as the paper
    // holds, never larger than real size, the same in both directions, and centred on the paper.
    const double left = -kPageMargin - page.x / 2, top = -kPageMargin - page.y / 2;
    const double width = page.x + 2 * kPageMargin, height = page.y + 2 * kPageMargin;
    double fit = 1.0;
    if (dpiX > 0 && width > 0) fit = std::min(fit, pageWidth * 100.0 / dpiX / width);
    if (dpiY > 0 && height > 0) fit = std::min(fit, pageHeight * 100.0 / dpiY / height);
    t.map.scaleX = dpiX / 100.0 * fit;
    t.map.scaleY = dpiY / 100.0 * fit;
    t.map.offsetX = pageWidth / 2.0 - (left + width / 2) * t.map.scaleX;
    t.map.offsetY = pageHeight / 2.0 - (top + height / 2) * t.map.scaleY;
    return t;
}

void CDrawView::PaintWindow(Gdiplus::Graphics& out, const CRect& clientClip) {
    if (clientClip.IsRectEmpty()) return;
    Gdiplus::Bitmap buffer(clientClip.Width(), clientClip.Height());
    {
        Gdiplus::Graphics g(&buffer);
        g.TranslateTransform(float(-clientClip.left), float(-clientClip.top));
        Paint(g, ScreenTarget(clientClip));
    }
    out.DrawImage(&buffer, float(clientClip.left), float(clientClip.top));
}

void CDrawView::Paint(Gdiplus::Graphics& g, const PaintTarget& t) {
    CDrawDoc* doc = GetDrawDoc();
    // No clip is set: the surface is the clip box on screen (a clip on the Graphics would be applied
    // again at every figure's container), and the printer's page when printing.
    const auto state = g.Save();
    if (!t.printing) {
        Gdiplus::SolidBrush desk(FromColorRef(kDeskColor));
        g.FillRectangle(&desk, float(t.clip.left), float(t.clip.top), float(t.clip.Width()), float(t.clip.Height()));
    }
    if (!doc) {
        g.Restore(state);
        return;
    }
    const wxSize page = doc->GetPageSize();
    // Page and layers in document units.
    g.TranslateTransform(float(t.map.offsetX), float(t.map.offsetY));
    g.ScaleTransform(float(t.map.scaleX), float(t.map.scaleY));
    {
        Gdiplus::SolidBrush paper(FromColorRef(doc->GetPaperColor()));
        const int left = -kPageMargin - page.x / 2, top = -kPageMargin - page.y / 2;
        g.FillRectangle(&paper, float(left), float(top), float(page.x + 2 * kPageMargin),
                        float(page.y + 2 * kPageMargin));
    }
    if (!t.printing && m_bGrid) {
        const auto inner = g.Save();
        g.ScaleTransform(float(1 / t.map.scaleX), float(1 / t.map.scaleY));
        g.TranslateTransform(float(-t.map.offsetX), float(-t.map.offsetY));
        DrawGrid(g, t);
        g.Restore(inner);
    }
    CDC dc(g.GetCairo());
    dc.SetPrinting(t.printing);
    // On screen the layers draw only the figures that reach into the clip box (document units).
    const double x0 = (t.clip.left - t.map.offsetX) / t.map.scaleX, x1 = (t.clip.right - t.map.offsetX) / t.map.scaleX;
    const double y0 = (t.clip.top - t.map.offsetY) / t.map.scaleY, y1 = (t.clip.bottom - t.map.offsetY) / t.map.scaleY;
    const Gdiplus::RectF box(float(std::min(x0, x1)) - 1, float(std::min(y0, y1)) - 1, float(std::fabs(x1 - x0)) + 2,
                             float(std::fabs(y1 - y0)) + 2);
    dc.SetClipBox(t.printing ? nullptr : &box);
    dc.SetPixelSpan(float(1 / std::min(std::fabs(t.map.scaleX), std::fabs(t.map.scaleY))));
    doc->Draw(&dc, this);
    if (!t.printing) {
        CCanvas* layer = GetCurrentLayer();
        if (m_bActive && layer) layer->DrawSelectionHandles(&dc, layer->m_nEditMode);
        if (IsStencilFrameShown() && s_bMouseTracking) {
            // The large element's frame, where its figures will lie, as the rubber band is drawn.
            CRect frame = StencilFrameClientRect();
            ClientToDocRect(frame);
            frame.NormalizeRect();
            const CPen old = dc.SelectPen(CPen{CPen::dot, 0, 0});
            dc.Rectangle(frame.left, frame.top, frame.right, frame.bottom);
            dc.SelectPen(old);
        }
        if (m_pTool) {
            m_pTool->Draw(&dc);
            if (s_bMouseTracking && m_pTool->m_bOverNothing) {
                float x = m_ptHover.X, y = m_ptHover.Y;
                ClientToDocF(x, y);
                const float h = m_fMarkerHalfSize;
                Gdiplus::GraphicsPath cross;
                cross.AddLine(x - h, y, x + h, y);
                cross.CloseFigure();
                cross.AddLine(x, y - h, x, y + h);
                Gdiplus::Pen pen(Color(kHoverPenArgb), 0);
                g.DrawPath(&pen, &cross);
            }
        }
    }
    g.Restore(state);
}

// Axes dashed, grid lines dotted every 50 pixels (never on the axes), the page frame solid, all one
// pixel wide in the grid colour. Drawn in device units so the lines fall on whole pixels.
void CDrawView::DrawGrid(Gdiplus::Graphics& g, const PaintTarget& t) {
    CDrawDoc* doc = GetDrawDoc();
    if (!doc) return;
    const wxSize page = doc->GetPageSize();
    const int left = -(page.x / 2), top = -(page.y / 2), right = left + page.x, bottom = top + page.y;
    const auto px = [&](double x) { return float(std::floor(MapX(t.map, x)) + 0.5); };
    const auto py = [&](double y) { return float(std::floor(MapY(t.map, y)) + 0.5); };
    const auto oldSmoothing = g.GetSmoothingMode();
    g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    const Color color = FromColorRef(m_crGrid);

    Gdiplus::Pen dashed(color, 1);
    const Gdiplus::REAL dash[] = {18, 6};
    dashed.SetDashPattern(dash, 2);
    g.DrawLine(&dashed, px(0), py(top), px(0), py(bottom));
    g.DrawLine(&dashed, px(left), py(0), px(right), py(0));

    // Dotted lines are filled one pixel wide with a checker of the grid colour: a dashed stroke would
    // cost one figure per dot.
    Gdiplus::Bitmap checker(2, 2);
    checker.SetPixel(0, 0, color);
    checker.SetPixel(1, 1, color);
    Gdiplus::TextureBrush dots(&checker, Gdiplus::WrapModeTile);
    const float zoom = std::max(GetZoomFactor(), 0.0001f);
    const int step = std::max(1, int(kGridPitchPixels / zoom));
    // Only the lines that cross the clip box.
    const double clipL = (t.clip.left - t.map.offsetX) / t.map.scaleX - step;
    const double clipR = (t.clip.right - t.map.offsetX) / t.map.scaleX + step;
    const double clipT = (t.clip.top - t.map.offsetY) / t.map.scaleY - step;
    const double clipB = (t.clip.bottom - t.map.offsetY) / t.map.scaleY + step;
    const float yTop = std::max(py(top), float(t.clip.top) - 1), yBottom = std::min(py(bottom), float(t.clip.bottom) + 1);
    const float xLeft = std::max(px(left), float(t.clip.left) - 1), xRight = std::min(px(right), float(t.clip.right) + 1);
    int x0 = (left / step) * step;
    if (x0 < clipL) x0 = int(std::floor(clipL / step)) * step;
    for (int x = x0; x < right && x <= clipR; x += step)
        if (x != 0 && yTop < yBottom) g.FillRectangle(&dots, px(x) - 0.5f, std::floor(yTop), 1.0f, std::floor(yBottom) - std::floor(yTop));
    int y0 = (top / step) * step;
    if (y0 < clipT) y0 = int(std::floor(clipT / step)) * step;
    for (int y = y0; y < bottom && y <= clipB; y += step)
        if (y != 0 && xLeft < xRight) g.FillRectangle(&dots, std::floor(xLeft), py(y) - 0.5f, std::floor(xRight) - std::floor(xLeft), 1.0f);

    Gdiplus::Pen solid(color, 1);
    const PointF frame[] = {{px(left), py(top)}, {px(right), py(top)}, {px(right), py(bottom)},
                            {px(left), py(bottom)}, {px(left), py(top)}};
    g.DrawLines(&solid, frame, 5);
    g.SetSmoothingMode(oldSmoothing);
}

// --- coordinates -------------------------------------------------------------------------------------

void CDrawView::ClientToDoc(Gdiplus::Point& pt) const {
    CPoint p(pt.X, pt.Y);
    DPtoLP(p);
    pt.X = p.x;
    pt.Y = p.y;
}

void CDrawView::ClientToDoc(CPoint& pt) const { DPtoLP(pt); }

void CDrawView::ClientToDocRect(CRect& rc) const {
    CPoint a = rc.TopLeft(), b = rc.BottomRight();
    DPtoLP(a);
    DPtoLP(b);
    rc = CRect(a.x, a.y, b.x, b.y);
}

void CDrawView::DocToClient(CRect& rc) const {
    CPoint a = rc.TopLeft(), b = rc.BottomRight();
    LPtoDP(a);
    LPtoDP(b);
    rc = CRect(a.x, a.y, b.x, b.y);
}

void CDrawView::ClientToDocF(float& x, float& y) const {
    CPoint p{int(x), int(y)};
    DPtoLP(p);
    x = float(p.x);
    y = float(p.y);
}

// Before the initial update the scrollable area is a placeholder: no bars for it.
wxWindow* CDrawView::GetScrollWindow() const { return m_bInitialised ? m_pWindow : nullptr; }

CRect CDrawView::GetClientRect() const { return CRect(0, 0, GetClientSize().x, GetClientSize().y); }

PointF CDrawView::SnapToGrid(PointF pt) const {
    if (!m_bSnapToGrid) return pt;
    return PointF(float(int(pt.X) / m_nSnapX * m_nSnapX), float(int(pt.Y) / m_nSnapY * m_nSnapY));
}

// --- repainting ----------------------------------------------------------------------------------------

void CDrawView::InvalidateClientRect(const CRect& rc, bool erase) {
    if (!m_pWindow) return;
    CRect r = rc;
    r.NormalizeRect();
    m_pWindow->RefreshRect(wxRect(r.left, r.top, r.Width() + 1, r.Height() + 1), erase);
}

void CDrawView::InvalidateAll(bool erase) {
    if (m_pWindow) m_pWindow->Refresh(erase);
}

void CDrawView::InvalObj(CDrawObj* obj) {
    if (!obj) return;
    // A figure the tool drags shows as its outline feedback, whose guides may reach beyond its
    // drawn area: where they were must be repainted as well.
    const bool dragged = m_pTool && m_pTool->m_pWorking &&
                         std::find(m_pTool->m_pWorking->m_lstMembers.begin(), m_pTool->m_pWorking->m_lstMembers.end(),
                                   obj) != m_pTool->m_pWorking->m_lstMembers.end();
    RectF b = obj->GetDrawBounds();
    if (dragged)
        if (const RectF guides = obj->GetGuideBounds(); !guides.IsEmptyArea()) RectF::Union(b, b, guides);
    const float w = obj->m_line->GetLineWidth();
    CRect rc(int(b.X - w), int(b.Y - w), int(b.X - w + b.Width + 2 * w), int(b.Y - w + b.Height + 2 * w));
    DocToClient(rc);
    InvalidateClientRect(rc, false);
}

void CDrawView::InvalSelected(CDrawObj* entry) {
    if (!entry) return;
    InvalObj(entry);
    // The frame and the handles of a selection entry lie beyond its drawn area (those of a selection
    // group 15 units out, the rotation handle above the top).
    CCanvas* layer = GetCurrentLayer();
    const int mode = layer ? layer->m_nEditMode : 1;
    RectF area = entry->GetWorldBounds();
    NormalizeRectF(area);
    RectF::Union(area, area, entry->GetDrawBounds());
    if (const RectF guides = entry->GetGuideBounds(); !guides.IsEmptyArea()) RectF::Union(area, area, guides);
    for (int i = 1, n = entry->GetHandleCount(mode); i <= n; ++i) RectF::Union(area, area, entry->GetHandleRect(i, mode));
    CRect rc(int(std::floor(area.X)), int(std::floor(area.Y)), int(std::ceil(area.X + area.Width)),
             int(std::ceil(area.Y + area.Height)));
    DocToClient(rc);
    rc.NormalizeRect();
    InvalidateClientRect(CRect(rc.left - 2, rc.top - 2, rc.right + 2, rc.bottom + 2), false);
}

void CDrawView::InvalSelection() {
    if (CCanvas* layer = GetCurrentLayer())
        for (CDrawObj* entry : layer->m_lstSelection) InvalSelected(entry);
}

// --- pointer and keyboard --------------------------------------------------------------------------------

void CDrawView::CaptureMouse() {
    if (m_pWindow && !m_pWindow->HasCapture()) m_pWindow->CaptureMouse();
}

void CDrawView::ReleaseMouse() {
    if (m_pWindow && m_pWindow->HasCapture()) m_pWindow->ReleaseMouse();
}

bool CDrawView::HasCapture() const { return m_pWindow && m_pWindow->HasCapture(); }

bool CDrawView::HasFocus() const { return m_pWindow && wxWindow::FindFocus() == m_pWindow; }

void CDrawView::SetCursor(CursorSlot cursor) {
    if (!m_pWindow) return;
    using S = CursorSlot::System;
    if (cursor.IsTable()) {
        m_pWindow->SetCursor(PINTLE_DATA::Get().GetCursor(cursor.slot));
        return;
    }
    wxStockCursor stock = wxCURSOR_ARROW;
    switch (cursor.system) {
    case S::SizeNWSE: stock = wxCURSOR_SIZENWSE; break;
    case S::SizeNS: stock = wxCURSOR_SIZENS; break;
    case S::SizeNESW: stock = wxCURSOR_SIZENESW; break;
    case S::SizeWE: stock = wxCURSOR_SIZEWE; break;
    case S::SizeAll: stock = wxCURSOR_SIZING; break;
    case S::Cross: stock = wxCURSOR_CROSS; break;
    default: break;
    }
    m_pWindow->SetCursor(wxCursor(stock));
}

unsigned CDrawView::GetModifierKeys() const {
    unsigned keys = 0;
    if (wxGetKeyState(WXK_SHIFT)) keys |= kKeyShift;
    if (wxGetKeyState(WXK_CONTROL)) keys |= kKeyControl;
    return keys;
}

// --- document, layer, selection ------------------------------------------------------------------------

CDrawDoc* CDrawView::GetDrawDoc() const { return dynamic_cast<CDrawDoc*>(GetDocument()); }

CCanvas* CDrawView::GetCurrentLayer() const {
    CDrawDoc* doc = GetDrawDoc();
    return doc ? doc->GetCurrentLayer() : nullptr;
}

CObjList& CDrawView::GetSelection() {
    static CObjList none;
    CCanvas* layer = GetCurrentLayer();
    if (!layer) {
        none.clear();
        return none;
    }
    return layer->m_lstSelection;
}

void CDrawView::Select(CDrawObj* obj, bool add) {
    CCanvas* layer = GetCurrentLayer();
    if (!obj || !layer) return;
    // Selected as the user sees it: an entry of the selection or a member of its selection group.
    const bool selected = layer->IsInSelection(obj);
    if (add && !selected) {
        // The selection's frame and handles move: from the entries as they were to those it has now
        // (a second figure wraps both in a selection group).
        InvalSelection();
        layer->AddToSelection(obj);
        InvalObj(obj);
        InvalSelection();
        return;
    }
    CViewHint hint(CViewHint::kSelection);
    OnUpdate(this, &hint);
    layer->RemoveFromSelection(obj);
    InvalidateAll(true);
}

void CDrawView::Deselect(CDrawObj* obj) {
    CCanvas* layer = GetCurrentLayer();
    if (!obj || !layer) return;
    InvalObj(obj);
    InvalSelection();
    layer->RemoveFromSelection(obj);
    InvalSelection();
}

void CDrawView::SelectInRect(const CRect& clientRect, int) {
    CCanvas* layer = GetCurrentLayer();
    if (!layer) return;
    CRect rc = clientRect;
    ClientToDocRect(rc);
    rc.NormalizeRect();
    const RectF box(float(rc.left), float(rc.top), float(rc.Width()), float(rc.Height()));
    layer->ClearSelection();
    // A band over a hidden layer catches nothing. (What it catches is selected at once: the window is
    // repainted as a whole below.)
    CObjList caught;
    if (layer->Pickable())
        for (CDrawObj* obj : layer->m_lstMembers)
            if (obj->IntersectsRect(box)) caught.push_back(obj);
    layer->AddToSelection(caught);
    InvalidateAll(true);
    UpdatePropertyBar();
}

void CDrawView::SetModified() {
    if (CDrawDoc* doc = GetDrawDoc()) {
        // The first change puts the modified mark in the tab's title, which the toolkit shows at once;
        // the drawing, changed and waiting for its repaint, is not painted with the tab but once, after.
        std::optional<wxWindowUpdateLocker> frozen;
        if (m_pWindow && !doc->IsModified()) frozen.emplace(m_pWindow);
        doc->Modify(true);
    }
    UpdateScrollArea();
    // The figures changed: a connection-point marker may stand where a vertex no longer is.
    if (m_pTool) m_pTool->HideSnapMarker(this);
}

void CDrawView::SetZoomScale(const wxSize& logical, const wxSize& page, const wxSize& line) {
    CZoomView::SetZoomScale(logical, page, line);
    UpdateScrollArea();
}

namespace {

// 'area' grown, symmetric about the origin, to twice the farthest reach of 'b' on each axis (reaches
// capped where twice them still is an int); a box without finite bounds adds nothing.
void GrowAreaTo(wxSize& area, const RectF& b) {
    if (!(std::isfinite(b.X) && std::isfinite(b.Y) && std::isfinite(b.Width) && std::isfinite(b.Height))) return;
    const auto reach = [](double lo, double hi) {
        return int(std::min(std::ceil(std::max(std::fabs(lo), std::fabs(hi))), double(1 << 29))) + CDrawView::kFigureMargin;
    };
    area.x = std::max(area.x, 2 * reach(b.X, b.X + b.Width));
    area.y = std::max(area.y, 2 * reach(b.Y, b.Y + b.Height));
}

}  // namespace

wxSize CDrawView::ScrollAreaForFigures() const {
    CDrawDoc* doc = GetDrawDoc();
    if (!doc) return GetLogicalSize();
    const wxSize canvas = doc->GetCanvasSize();
    // Every edit asks, so the figures are not walked each time: the layers' spatial indexes give a
    // box around all the figures' boxes (which hold their drawn bounds) at once. Within the canvas
    // it settles the answer; beyond it, the figures are walked only when that box has changed.
    wxSize bound = canvas;
    for (const CCanvas* layer : doc->GetLayers()) {
        RectF all;
        if (layer->GetFiguresBox(all)) GrowAreaTo(bound, all);
    }
    if (bound == canvas) return canvas;
    if (m_scrollAreaKnown && bound == m_scrollAreaBound && canvas == m_scrollAreaCanvas) return m_scrollArea;
    wxSize area = canvas;
    for (const CCanvas* layer : doc->GetLayers())
        for (const CDrawObj* obj : layer->m_lstMembers) GrowAreaTo(area, obj->GetDrawBounds());
    m_scrollAreaKnown = true;
    m_scrollAreaBound = bound;
    m_scrollAreaCanvas = canvas;
    m_scrollArea = area;
    return area;
}

void CDrawView::UpdateScrollArea() {
    if (!m_bInitialised) return;
    wxSize area = ScrollAreaForFigures();
    // An edit, and its undo, leave the view where it was: on an axis the window scrolls, the area
    // keeps what the window shows, so that the part in view need not move when figures beyond it go.
    // (On an axis it does not scroll, the area is centred in the window, whatever its size.)
    const wxSize client = GetClientSize();
    CPoint from(0, 0), to(client.x, client.y);
    DPtoLP(from);
    DPtoLP(to);
    const auto span = [](int a, int b) {
        return int(std::min(2LL * std::max(std::llabs(a), std::llabs(b)), 1LL << 30));
    };
    if (GetTotalSize().x > client.x) area.x = std::max(area.x, span(from.x, to.x));
    if (GetTotalSize().y > client.y) area.y = std::max(area.y, span(from.y, to.y));
    if (area == GetLogicalSize()) return;
    SetLogicalSize(area);
    UpdateRulerScales();
}

void CDrawView::UpdatePropertyBar() {
    if (CObjPropertyBar* bar = MainPropertyBar()) {
        CObjList& sel = GetSelection();
        bar->SetObject(sel.empty() ? nullptr : sel.front());
    }
}

PropertyEdit CDrawView::SetObjectProperty(const std::string& name, const PropertyValue& value, const TookValue& took) {
    CCanvas* layer = GetCurrentLayer();
    if (!layer) return PropertyEdit::unchanged;
    const PropertyEdit result = ApplyObjectProperty(*layer, name, value, took);
    if (result != PropertyEdit::changed) return result;
    SetModified();
    InvalidateAll(true);
    return result;
}

// --- format bar and galleries ----------------------------------------------------------------------

void CDrawView::AfterFormatCommand(bool refreshBar, bool refused) {
    if (refused) {
        // With a selection a format edit either changes the figures or is refused: a figure so
        // changed would lie beyond the drawing's reach.
        GetDocServices().ShowMessage(kMsgEditBeyondReach);
        return;
    }
    SetModified();
    if (refreshBar) UpdatePropertyBar();
    InvalidateAll(true);
}

void CDrawView::OnFontName(wxCommandEvent&) {
    using namespace FormatCommands;
    IFormatControls* controls = GetFormatControls();
    CCanvas* layer = GetCurrentLayer();
    FontDesc font;
    int twips = 0;
    if (!controls || !layer || !controls->GetFontDesc(font) || !controls->GetFontSizeTwips(twips)) return;
    controls->RebuildFontSizes(font.face, SizeToKeep(twips, controls->GetFontSizeTwipsLast()));
    if (CDrawTextTool* text = GetTextTool()) {  // the face of the text being typed, not of the figures
        text->SetFontName(font.face);
        if (m_pWindow) m_pWindow->SetFocus();
        InvalidateAll(false);
        return;
    }
    const bool selected = !layer->m_lstSelection.empty();
    AfterFormatCommand(true, !ApplyFontName(*layer, font) && selected);
    if (m_pWindow) m_pWindow->SetFocus();
}

void CDrawView::OnFontSize(wxCommandEvent&) {
    using namespace FormatCommands;
    IFormatControls* controls = GetFormatControls();
    CCanvas* layer = GetCurrentLayer();
    int twips = 0;
    if (!controls || !layer || !controls->GetFontSizeTwips(twips)) return;
    const int points = PointSizeOfTwips(twips);
    if (points <= 0) return;
    if (CDrawTextTool* text = GetTextTool()) {
        text->SetFontSize(points);
        if (m_pWindow) m_pWindow->SetFocus();
        InvalidateAll(false);
        return;
    }
    const bool selected = !layer->m_lstSelection.empty();
    AfterFormatCommand(true, !ApplyFontSize(*layer, points) && selected);
    if (m_pWindow) m_pWindow->SetFocus();
}

void CDrawView::OnColorCommand(wxCommandEvent& event) {
    using namespace FormatCommands;
    IFormatControls* controls = GetFormatControls();
    CCanvas* layer = GetCurrentLayer();
    const int command = ViewCmd::Number(event.GetId());
    COLORREF color = 0;
    if (!controls || !layer || !controls->GetColorByCommand(command, color)) return;
    const bool selected = !layer->m_lstSelection.empty();
    bool changed = false;
    switch (command) {
    case kTextColor: changed = ApplyTextColor(*layer, color); break;
    case kLineColor: changed = ApplyLineColor(*layer, color); break;
    case kFillColor: changed = ApplyFillColor(*layer, color); break;
    default: return;
    }
    AfterFormatCommand(command != kLineColor, !changed && selected);
}

void CDrawView::OnLineGallery(wxCommandEvent& event) {
    using namespace FormatCommands;
    const int command = ViewCmd::Number(event.GetId());
    if (IsLineSheetCommand(command)) {
        wxCommandEvent sheet(wxEVT_MENU, ViewCmd::kLineSettings);
        OnSheetCommand(sheet);
        return;
    }
    CCanvas* layer = GetCurrentLayer();
    if (!layer) return;
    const bool selected = !layer->m_lstSelection.empty();
    bool changed = false;
    if (command < kLineStyleFirst) changed = ApplyLineWidth(*layer, command);
    else if (command < kArrowFirst) changed = ApplyLineStyle(*layer, command);
    else changed = ApplyArrowStyle(*layer, command);
    AfterFormatCommand(true, !changed && selected);
}

void CDrawView::OnUpdateLineGallery(wxUpdateUIEvent& event) {
    using namespace FormatCommands;
    CCanvas* layer = GetCurrentLayer();
    if (!layer) return;
    const int command = ViewCmd::Number(event.GetId());
    const std::optional<bool> checked =
        command < kLineStyleFirst ? IsLineWidthChecked(*layer, command) : IsLineStyleChecked(*layer, command);
    if (checked) event.Check(*checked);
    event.Skip();  // enabled by the route: the main frame enables it while a drawing is open
}

// --- tools ---------------------------------------------------------------------------------------------

void CDrawView::SetTool(std::unique_ptr<CDrawTool> tool) {
    // The old tool's gesture ends with it: a figure it was drawing goes (its feedback is repainted
    // away) and so does its hold on the pointer.
    const bool drawing = m_pTool && m_pTool->m_pWorking && m_pTool->m_pWorking->GetMemberCount() > 0;
    ReleaseMouse();
    m_pTool = std::move(tool);
    if (drawing) InvalidateAll(true);
    if (m_pTool) {
        m_pTool->m_fNudgeStep = m_fNudgeStep;
        m_pTool->m_fMarkerHalfSize = m_fMarkerHalfSize;
    }
}

void CDrawView::SetSelectTool() {
    CCanvas* layer = GetCurrentLayer();
    SetTool(MakeToolForCommand(SelectToolEntry(), layer));
    if (layer) layer->m_nEditMode = SelectToolEntry().editMode;
}

bool CDrawView::SelectToolCommand(int command) {
    const ToolCommandEntry* entry = FindToolCommand(command);
    // A tool whose figures cannot be made yet is not offered: the view keeps the tool it has.
    if (!entry || !IsToolCommandOffered(*entry)) return false;
    CCanvas* layer = GetCurrentLayer();
    if (command == ViewCmd::kToolFill && layer) {
        layer->ClearSelection();
        InvalidateAll(true);
    }
    // The new tool is made before the old one goes.
    auto tool = MakeToolForCommand(*entry, layer);
    SetTool(std::move(tool));
    if (layer) layer->m_nEditMode = entry->editMode;
    if (entry->repaint) InvalidateAll(true);
    return true;
}

// --- zoom ------------------------------------------------------------------------------------------------

wxString CDrawView::ZoomByText(const wxString& text) {
    const auto current = [this] { return wxString::Format("%.0f%%", double(GetZoomFactor()) * 100.0); };
    CDrawDoc* doc = GetDrawDoc();
    CCanvas* layer = GetCurrentLayer();
    if (!doc || !layer) return text;
    const int w = GetClientSize().x, h = GetClientSize().y;
    CRect client(0, 0, w, h);
    ClientToDocRect(client);
    const CPoint centre((client.left + client.right) / 2, (client.top + client.bottom) / 2);
    // A fit to a box: the smaller factor of the two axes that have a size, at most kMaxFitZoom; an
    // empty box, or a window too small to fit anything, keeps the zoom.
    const auto fit = [&](double boxW, double boxH, bool useHeight) -> float {
        double z = 0;
        if (std::fabs(boxW) > 0) z = (w - 100) / std::fabs(boxW);
        if (useHeight && std::fabs(boxH) > 0) {
            const double zh = (h - 100) / std::fabs(boxH);
            z = z > 0 ? std::min(z, zh) : zh;
        }
        if (!(z > 0) || !std::isfinite(z)) return 0;
        return float(std::min(z, double(kMaxFitZoom)));
    };
    const wxString utf = text;
    float zoom = 0;
    CPoint target = centre;
    if (utf == wxString::FromUTF8("当前选择") || utf == wxString::FromUTF8("所有图形")) {
        const bool selection = utf == wxString::FromUTF8("当前选择");
        if (selection ? layer->m_lstSelection.empty() : layer->m_lstMembers.empty()) return current();
        UpdateScrollArea();  // a figure off the page is within reach
        RectF b;
        if (selection) {
            b = layer->m_lstSelection.front()->GetDrawBounds();
        } else {  // the union of the figures' drawn areas
            b = layer->m_lstMembers.front()->GetDrawBounds();
            for (CDrawObj* obj : layer->m_lstMembers) RectF::Union(b, b, obj->GetDrawBounds());
        }
        zoom = fit(b.Width, b.Height, true);
        if (zoom <= 0) return current();
        target = CPoint(int(b.X + b.Width / 2), int(b.Y + b.Height / 2));
    } else if (utf == wxString::FromUTF8("宽度") || utf == wxString::FromUTF8("页")) {
        const wxSize page = doc->GetPageSize();
        zoom = fit(page.x, page.y, utf == wxString::FromUTF8("页"));
        if (zoom <= 0) return current();
    } else {
        const std::string s = utf.ToStdString(wxConvUTF8);
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        // A refused value changes nothing, not even the combo: the typed text stays for the user to
        // mend.
        if (end == s.c_str() || !std::isfinite(v) || v < kMinTypedPercent) return text;
        v = std::min(v, kMaxTypedPercent);
        zoom = float(v / 100.0);
    }
    ZoomToPoint(target, zoom);
    AfterZoom(zoom);
    return current();
}

void CDrawView::AfterZoom(float zoom) {
    m_fMarkerHalfSize = 3.0f / zoom;
    if (CCanvas* layer = GetCurrentLayer()) {
        CDrawingSnapshot::BeforeChangeInPlace(layer);  // the figures' handle size is stored with them
        layer->SetHandleSize(m_fMarkerHalfSize);
        if (!layer->m_lstSelection.empty()) layer->m_lstSelection.front()->m_fHandleSize = m_fMarkerHalfSize;
        layer->m_bModified = 1;
    }
    if (m_pTool) m_pTool->m_fMarkerHalfSize = m_fMarkerHalfSize;
    if (m_pWindow) m_pWindow->SetFocus();
    UpdateRulerScales();
    ShowStateInFrame();
    InvalidateAll(true);
}

// --- rulers ------------------------------------------------------------------------------------------------

RulerState CDrawView::MakeRulerState(int mode, int scrollX, int scrollY, int pointerX, int pointerY,
                                     bool buttonDown) const {
    RulerState s;
    s.mode = mode;
    s.scrollX = scrollX;
    s.scrollY = scrollY;
    s.pointerX = pointerX;
    s.pointerY = pointerY;
    if (CDrawDoc* doc = GetDrawDoc()) {
        const wxSize page = doc->GetPageSize();
        // The scrolled area, which the rulers map as the view does: the canvas, or more when figures
        // lie beyond it.
        const wxSize area = m_bInitialised ? GetLogicalSize() : doc->GetCanvasSize();
        s.pageWidth = page.x;
        s.pageHeight = page.y;
        s.canvasWidth = area.x;
        s.canvasHeight = area.y;
    }
    s.zoom = GetZoomFactor();
    s.unit = m_nRulerUnit;
    s.unitScale = m_dRulerUnitScale;
    s.downX = m_ptDown.X;
    s.downY = m_ptDown.Y;
    s.currentX = m_ptCurrent.X;
    s.currentY = m_ptCurrent.Y;
    s.buttonDown = buttonDown ? 1 : 0;
    return s;
}

void CDrawView::UpdateRulers(int mode, int scrollX, int scrollY, int pointerX, int pointerY, bool buttonDown) {
    if (m_pRulerHost) m_pRulerHost->SetRulerState(MakeRulerState(mode, scrollX, scrollY, pointerX, pointerY, buttonDown));
}

void CDrawView::UpdateRulerScales() {
    const CPoint scroll = GetScrollPosition();
    UpdateRulers(1, scroll.x, scroll.y, 0, 0, false);
    UpdateRulers(2, scroll.x, scroll.y, 0, 0, false);
}

bool CDrawView::SetRulerUnitText(const wxString& text) {
    const RulerUnitInfo* unit = RulerUnitByName(text);
    if (!unit || unit->unit == m_nRulerUnit) return false;
    m_nRulerUnit = unit->unit;
    m_dRulerUnitScale = unit->scale;
    return true;
}

void CDrawView::OnRulerUnit(wxCommandEvent& event) {
    // Only the combo carries a unit name.
    if (event.GetString().empty()) return;
    SetRulerUnitText(event.GetString());
    UpdateRulerScales();
}

void CDrawView::ShowStateInFrame() const {
    wxWindow* child = GetFrame();
    if (auto* frame = dynamic_cast<CMainFrame*>(child ? wxGetTopLevelParent(child) : nullptr))
        frame->ShowViewState(GetZoomFactor(), m_nRulerUnit);
}

// --- input -------------------------------------------------------------------------------------------------

// The toolkit reports a moving pointer by hints: a busy program may learn of one place of a whole drag,
// or of none after the press, while the press and the release always carry their own. The tools follow
// the pointer by its moves, so a press or release where no move has brought the pointer is first a
// move there (the button held until the release).
void CDrawView::CatchUpPointer(unsigned flags, CPoint point) {
    if (!(point == m_ptRawMouse)) OnMouseMove(flags, point);
}

CPoint CDrawView::LimitToClient(CPoint point) const {
    const wxSize size = GetClientSize();
    return CPoint(std::clamp(point.x, 0, std::max(0, size.x - 1)), std::clamp(point.y, 0, std::max(0, size.y - 1)));
}

void CDrawView::OnLButtonDown(unsigned flags, CPoint point) {
    if (!m_bActive) return;
    CatchUpPointer(flags & ~kMouseLeftButton, point);  // the raw pointer is where it was pressed
    const PointF p = SnapToGrid(PointF(float(point.x), float(point.y)));
    m_ptDown = m_ptLast = p;
    m_bButtonDown = true;
    m_bHolding = true;
    m_bDragCancelled = false;
    if (m_pTool) {
        // A press on a selection of many figures takes a copy of every one to drag (a press beside it
        // lets them all go): the user waits for it under the busy cursor, as for the other waits of
        // that many figures.
        const CBusyEdit busy(SelectedFigureCount(), m_pWindow);
        m_pTool->OnLButtonDown(this, flags, p);
    }
    // The view holds the pointer until the release, wherever that happens (over a scroll bar, over
    // another window): the drag ends here, never elsewhere, and never stays alive after it.
    CaptureMouse();
}

void CDrawView::OnLButtonUp(unsigned flags, CPoint point) {
    if (!m_bActive) {
        // Made inactive while the button was held: the pointer is let go all the same.
        m_bHolding = m_bDragCancelled = false;
        ReleaseMouse();
        return;
    }
    if (m_bDragCancelled) {
        // The drag was given up while the button was held: its release ends nothing more.
        m_bHolding = m_bDragCancelled = false;
        ReleaseMouse();
        return;
    }
    if (m_bHolding && !GetClientRect().PtInRect(point)) {
        // Let go beyond the view: over a window that takes the selection the move goes there;
        // anywhere else the drag ends as far as the view reaches towards the pointer.
        if (m_bDragOut && DropSelectionAt(point)) return;
        point = LimitToClient(point);
    }
    CatchUpPointer(flags | kMouseLeftButton, point);
    m_bHolding = false;
    // A release that places many figures (a moved selection, a dropped stencil element) works under
    // the busy cursor, its repaint included. The window system shows the cursor of a pointer grab
    // over every window's own, so the pointer is let go first: the button is up, the drag is over.
    const size_t figures = FiguresOfGesture();
    if (figures >= CBusyEdit::kManyFigures) {
        ReleaseMouse();
        CBusyEdit::AfterPointerLetGo();
    }
    const CBusyEdit busy(figures, m_pWindow);
    const PointF p = SnapToGrid(PointF(float(point.x), float(point.y)));
    if (GetSelection().empty()) UpdatePropertyBar();
    IStencilDragSource* source = IStencilDragSource::Current();
    const CDrawObj* dropped = nullptr;  // a large element placed at the release
    if (m_bStencilDragIn && source && source->IsElementDragging()) {
        if (m_bStencilFrame) dropped = PlaceStencilElement(p);
        source->EndElementDrag();
        m_bStencilDragIn = false;
    }
    if (m_pTool) m_pTool->OnLButtonUp(this, flags, p);
    // The commit refused the element (it is the layer's last figure once taken): it lies beyond reach.
    if (CCanvas* layer = GetCurrentLayer(); dropped && layer && (layer->m_lstMembers.empty() || layer->m_lstMembers.back() != dropped))
        GetDocServices().ShowMessage(CDrawDoc::kMsgDropBeyondReach);
    // The pointer is held only while the button is: a figure placed click by click waits between
    // its clicks without it, so that a click on a toolbar or the menu bar goes there and never
    // becomes a point of the figure (the toolkit would hand every click of the program to the view).
    ReleaseMouse();
}

bool CDrawView::DropSelectionAt(CPoint client) {
    if (!m_pWindow || !m_pTool || !m_pTool->IsMovingSelection()) return false;
    const wxPoint screen = m_pWindow->ClientToScreen(wxPoint(client.x, client.y));
    for (wxWindow* w = wxFindWindowAtPoint(screen); w; w = w->GetParent()) {
        if (auto* target = dynamic_cast<ISelectionDropTarget*>(w)) {
            EndDragOut();
            target->DropSelection(this);
            return true;
        }
        if (w->IsTopLevel()) break;
    }
    return false;
}

void CDrawView::OnLButtonDblClk(unsigned flags, CPoint point) {
    if (!m_bActive) return;
    CatchUpPointer(flags & ~kMouseLeftButton, point);
    const PointF p = SnapToGrid(PointF(float(point.x), float(point.y)));
    if (m_pTool) m_pTool->OnLButtonDblClk(this, flags, p);
}

void CDrawView::OnMouseMove(unsigned flags, CPoint point) {
    const bool inside = GetClientRect().PtInRect(point);
    // While the button pressed here is held, the pointer may go anywhere; the drag follows it as far
    // as the client area reaches.
    if (m_bHolding && !inside) point = LimitToClient(point);
    m_ptRawMouse = point;
    const bool marking = m_pTool && m_pTool->m_bOverNothing;
    const int r = int(m_fMarkerHalfSize * GetZoomFactor() + 1.0f);
    const auto hoverRect = [&] {
        return CRect(int(m_ptHover.X - r) - 5, int(m_ptHover.Y - r) - 5, int(m_ptHover.X + r) + 5,
                     int(m_ptHover.Y + r) + 5);
    };
    if (marking) InvalidateClientRect(hoverRect(), true);
    PointF p(float(point.x), float(point.y));
    if (CDrawTool::c_drawShape != 5) p = SnapToGrid(p);  // the brush follows the pointer unsnapped
    m_ptHover = p;
    if (marking) InvalidateClientRect(hoverRect(), true);
    m_ptCurrent = p;
    UpdateRulers(3, GetScrollPosition().x, GetScrollPosition().y, point.x, point.y, m_bButtonDown);
    if (!m_bActive) return;
    if (!inside) {
        // Held outside while a move runs (the pointer left the view with the button down).
        if (CDrawTool::c_selectMode == CDrawTool::kMove) m_bDragOut = true;
    } else {
        if (m_bHolding) m_bDragOut = false;  // back in the view
        if (!s_bMouseTracking) {
            s_bMouseTracking = true;
            m_bDragOut = false;
            PickUpStencilElement(p);
        }
    }
    if (m_bDragCancelled) return;
    if (IsStencilFrameShown()) {
        // Only the frame follows the pointer; the figures are placed at the release.
        MoveStencilFrame(CPoint(int(p.X), int(p.Y)));
        return;
    }
    if (!m_pTool) return;
    m_pTool->OnMouseMove(this, flags, p);
    // The hover mark shows from the move that found the pointer over nothing: paint it there now.
    if (m_pTool && m_pTool->m_bOverNothing && !marking) InvalidateClientRect(hoverRect(), true);
}

void CDrawView::PickUpStencilElement(const PointF& p) {
    IStencilDragSource* source = IStencilDragSource::Current();
    m_bStencilDragIn = source && source->IsElementDragging();
    if (!m_bStencilDragIn) return;
    CCanvas* layer = GetCurrentLayer();
    CDrawDoc* doc = GetDrawDoc();
    if (!layer || !doc) {
        m_bStencilDragIn = false;
        return;
    }
    layer->ClearSelection();
    InvalidateAll(true);
    // The select tool drags the element; a copy picked up on an earlier entry is dropped first.
    if (!dynamic_cast<CSelectTool*>(m_pTool.get())) SetSelectTool();
    m_pTool->m_pWorking->DeleteAllMembers();
    // A large element: its frame follows the pointer while its figures are read (the source's read,
    // or one of the view's own, kept across entries).
    m_pStencilRead = source->GetElementRead();
    const std::vector<uint8_t>& data = source->GetFigureData();
    if (!m_pStencilRead && data.size() >= CStencilElementRead::kLargeBytes) {
        if (!m_ownStencilRead || m_ownStencilReadOf != data.data()) {
            m_ownStencilRead = std::make_unique<CStencilElementRead>(data);
            m_ownStencilReadOf = data.data();
        }
        m_pStencilRead = m_ownStencilRead.get();
    }
    if (m_pStencilRead) {
        m_bStencilFrame = true;
        m_ptStencilAt = CPoint(-1, -1);
        CDrawTool::c_last = p;
        CDrawTool::c_down = PointF(-1.0e6f, -1.0e6f);
        CDrawTool::c_selectMode = CDrawTool::kMove;
        MoveStencilFrame(CPoint(int(p.X), int(p.Y)));
        return;
    }
    std::unique_ptr<CDrawCombo> group = doc->ImportVuvuvaData(source->GetFigureData(), p.X, p.Y, this);
    if (!group) {
        // Nothing to drop (the import said why when it refused the figures): the drag ends here, so
        // that the pointer coming back in does not try again.
        source->EndElementDrag();
        m_bStencilDragIn = false;
        return;
    }
    m_pTool->m_pWorking->AddMember(group.release());
    m_pTool->m_pWorking->RecalcBounds();
    CDrawTool::c_last = p;
    // The release places the element wherever it is: it is never taken for a click.
    CDrawTool::c_down = PointF(-1.0e6f, -1.0e6f);
    CDrawTool::c_selectMode = CDrawTool::kMove;
}

CStencilElementRead* CDrawView::StencilRead() const {
    if (!m_pStencilRead) return nullptr;
    if (m_pStencilRead == m_ownStencilRead.get()) return m_pStencilRead;
    IStencilDragSource* source = IStencilDragSource::Current();
    return source && source->GetElementRead() == m_pStencilRead ? m_pStencilRead : nullptr;
}

CRect CDrawView::StencilFrameClientRect() const {
    if (!IsStencilFrameShown() || m_ptStencilAt.x < 0) return CRect(0, 0, 0, 0);
    // The figures' rectangle, centred on the pointer as the drop centres them.
    CRect size(0, 0, int(std::ceil(m_rcStencilFrame.Width)), int(std::ceil(m_rcStencilFrame.Height)));
    DocToClient(size);
    size.NormalizeRect();
    const int w = size.Width(), h = size.Height();
    return CRect(m_ptStencilAt.x - w / 2, m_ptStencilAt.y - h / 2, m_ptStencilAt.x - w / 2 + w, m_ptStencilAt.y - h / 2 + h);
}

void CDrawView::InvalStencilFrame() {
    if (!IsStencilFrameShown() || m_ptStencilAt.x < 0) return;
    const CRect frame = StencilFrameClientRect();
    InvalidateClientRect(CRect(frame.left - 2, frame.top - 2, frame.right + 2, frame.bottom + 2), false);
}

void CDrawView::MoveStencilFrame(CPoint client) {
    CStencilElementRead* read = StencilRead();
    if (!read) {
        DropStencilFrame();
        return;
    }
    const CFigureDataReader& reader = read->Reader();
    if (reader.IsOver() && reader.GetOutcome() != CFigureDataReader::Outcome::Read) {
        // The figures cannot be placed: the drag ends here, as when a pick-up is refused (the user
        // told once why, when they lie beyond the drawing's reach).
        const bool beyond = reader.GetOutcome() == CFigureDataReader::Outcome::BeyondReach;
        DropStencilFrame();
        if (IStencilDragSource* source = IStencilDragSource::Current()) source->EndElementDrag();
        m_bStencilDragIn = false;
        CDrawTool::c_selectMode = CDrawTool::kIdle;
        if (beyond) GetDocServices().ShowMessage(CDrawDoc::kMsgDropBeyondReach);
        return;
    }
    InvalStencilFrame();
    m_rcStencilFrame = reader.Frame();
    NormalizeRectF(m_rcStencilFrame);
    m_ptStencilAt = client;
    CDrawTool::c_last = PointF(float(client.x), float(client.y));
    InvalStencilFrame();
}

void CDrawView::DropStencilFrame() {
    if (m_bStencilFrame) InvalStencilFrame();
    m_bStencilFrame = false;
    m_pStencilRead = nullptr;
    m_ownStencilRead.reset();
    m_ownStencilReadOf = nullptr;
}

const CDrawObj* CDrawView::PlaceStencilElement(const PointF& p) {
    CStencilElementRead* read = StencilRead();
    CDrawDoc* doc = GetDrawDoc();
    std::unique_ptr<CDrawCombo> group;
    // The release's commit reads every figure back to see that it stays within reach (and drops the
    // group when not, PlaceStencilElement's caller saying why): not twice.
    if (read && doc && m_pTool) group = doc->ImportRead(read->Reader(), p.X, p.Y, this, false);
    DropStencilFrame();
    if (!group) {
        CDrawTool::c_selectMode = CDrawTool::kIdle;
        return nullptr;
    }
    CDrawObj* placed = group.get();
    // As a small element picked up and dragged here: the select tool's release places it.
    m_pTool->m_pWorking->DeleteAllMembers();
    m_pTool->m_pWorking->AddMember(group.release());
    m_pTool->m_pWorking->RecalcBounds();
    CDrawTool::c_last = p;
    CDrawTool::c_down = PointF(-1.0e6f, -1.0e6f);
    CDrawTool::c_selectMode = CDrawTool::kMove;
    return placed;
}

bool CDrawView::CancelCreation() {
    const int mode = CDrawTool::c_selectMode;
    if ((mode != CDrawTool::kCreate && mode != CDrawTool::kSecondPhase) || !m_pTool ||
        m_pTool->m_pWorking->GetMemberCount() == 0)
        return false;
    // A fresh tool of the same command, as choosing the tool again gives.
    for (const ToolCommandEntry& entry : ToolCommandTable())
        if (entry.shapeCode == CDrawTool::c_drawShape) return SelectToolCommand(entry.command);
    return false;
}

void CDrawView::FinishToolAction() {
    if (m_pTool) m_pTool->OnLButtonUp(this, 0, CDrawTool::c_last);
    InvalidateAll(true);
}

void CDrawView::EndDragOut() {
    if (m_pTool && !m_bDragCancelled) m_pTool->CancelDrag(this);
    m_bDragOut = false;
    m_bHolding = m_bDragCancelled = false;
    ReleaseMouse();
    InvalidateAll(true);
}

bool CDrawView::CancelDrag() {
    if (!m_bHolding || m_bDragCancelled || !m_pTool) return false;
    // A drag of figures ends with its clones; a figure being created goes with its tool, as choosing
    // the tool again drops it.
    if (!m_pTool->CancelDrag(this) && !CancelCreation()) return false;
    m_bDragCancelled = true;
    m_bDragOut = false;
    CaptureMouse();  // a tool made afresh let go of the pointer: the release still comes here
    InvalidateAll(true);
    return true;
}

void CDrawView::OnCaptureLost() {
    if (!m_bHolding) return;
    if (!m_bDragCancelled && m_pTool && (m_pTool->CancelDrag(this) || CancelCreation())) InvalidateAll(true);
    m_bHolding = m_bDragCancelled = m_bDragOut = false;
}

void CDrawView::CancelStencilDrag() {
    DropStencilFrame();
    m_bDragOut = false;
    m_bStencilDragIn = false;
    if (m_pTool) m_pTool->m_pWorking->RemoveAllMembers();
    CDrawTool::c_selectMode = CDrawTool::kIdle;
    InvalidateAll(true);
}

void CDrawView::OnMouseLeave() {
    // A large element's frame shows only while the pointer is over the view.
    if (IsStencilFrameShown()) InvalStencilFrame();
    s_bMouseTracking = false;
    if (CDrawTool::c_selectMode == CDrawTool::kMove) m_bDragOut = true;
    else m_bStencilDragIn = false;
    InvalidateClientRect(CRect(int(m_ptHover.X - 4), int(m_ptHover.Y - 4), int(m_ptHover.X + 5), int(m_ptHover.Y + 5)),
                         true);
}

bool CDrawView::OnKeyDown(int keyCode) {
    // Only the text tool reads the modifiers of a key.
    return OnKeyDown(keyCode, GetTextTool() ? GetModifierKeys() : 0);
}

bool CDrawView::OnKeyDown(int keyCode, unsigned modifiers) {
    if (keyCode == WXK_ESCAPE && CancelDrag()) return true;
    if (CDrawTextTool* text = GetTextTool()) {
        unsigned key = 0;
        switch (keyCode) {
        case WXK_BACK: key = kVkBack; break;
        case WXK_RETURN: case WXK_NUMPAD_ENTER: key = kVkReturn; break;
        case WXK_END: case WXK_NUMPAD_END: key = kVkEnd; break;
        case WXK_HOME: case WXK_NUMPAD_HOME: key = kVkHome; break;
        case WXK_LEFT: case WXK_NUMPAD_LEFT: key = kVkLeft; break;
        case WXK_UP: case WXK_NUMPAD_UP: key = kVkUp; break;
        case WXK_RIGHT: case WXK_NUMPAD_RIGHT: key = kVkRight; break;
        case WXK_DOWN: case WXK_NUMPAD_DOWN: key = kVkDown; break;
        case WXK_DELETE: case WXK_NUMPAD_DELETE: key = kVkDelete; break;
        default: break;
        }
        // Other keys still become characters (OnChar).
        return text->OnKeyDown(key, (modifiers & kKeyControl) != 0);
    }
    if (keyCode == WXK_ESCAPE && CancelCreation()) return true;
    if (CDrawTool::c_selectMode == CDrawTool::kCreate) {
        if (keyCode != WXK_SPACE) return false;
        wxCommandEvent cmd(wxEVT_MENU, ViewCmd::kCurveRemoveLastPoint);
        OnCurveCommand(cmd);
        return true;
    }
    CCanvas* layer = GetCurrentLayer();
    switch (keyCode) {
    case WXK_TAB:
        if (layer && layer->SelectNext()) {
            InvalidateAll(true);
            UpdatePropertyBar();  // the bar shows the figure selected now
        }
        return true;
    case WXK_LEFT:
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_DOWN: {
        const unsigned vk = keyCode == WXK_LEFT ? kVkLeft : keyCode == WXK_UP ? kVkUp : keyCode == WXK_RIGHT ? kVkRight : kVkDown;
        const CBusyEdit busy(SelectedFigureCount(), m_pWindow);
        NudgeSelection(0, vk);
        return true;
    }
    case WXK_DELETE: {
        const CBusyEdit busy(SelectedFigureCount(), m_pWindow);
        OnEditClear();
        return true;
    }
    default: return false;
    }
}

void CDrawView::OnMouseWheel(int rotation, int delta, int linesPerAction, bool sideways) {
    CycleMeasureUnit();
    if (delta == 0) return;
    // Turning the wheel away from the user (a positive rotation) scrolls up, or to the left.
    const int lines = -rotation / delta * std::max(1, linesPerAction);
    if (sideways) OnScrollBy(lines * std::max(1, GetLineStep().x), 0);
    else OnScrollBy(0, lines * std::max(1, GetLineStep().y));
}

bool CDrawView::CycleMeasureUnit() {
    CCanvas* layer = GetCurrentLayer();
    if (!layer || layer->m_lstSelection.size() != 1) return false;
    auto* measure = dynamic_cast<CMeasureShape*>(layer->m_lstSelection.front());
    if (!measure) return false;
    CDrawingSnapshot::BeforeChangeInPlace(layer);
    measure->SetUnit(NextMeasureUnit(measure->GetUnit()));
    layer->m_bModified = 1;
    SetModified();
    InvalObj(measure);
    return true;
}

int CDrawView::ChooseContextPopup() const {
    if (CDrawTool::c_selectMode == CDrawTool::kCreate) {
        switch (CDrawTool::c_drawShape) {
        case 8: case 13: case 14: case 15: case 16: case 19: case 28: case 30: return 1;
        case 21: return 10;
        default: return 0;
        }
    }
    CCanvas* layer = GetCurrentLayer();
    if (!layer || layer->m_lstSelection.empty()) return 0;
    const int kind = layer->m_lstSelection.front()->m_nObjectKind;
    if (kind == 15) return 2;
    if (kind == 34 || kind == 36) return 3;
    return 0;
}

void CDrawView::OnContextMenu(CPoint point) {
    ReleaseMouse();
    m_nContextMenuFlags = kMouseRightButton;
    if (!m_pWindow) return;
    std::unique_ptr<wxMenu> menu = MakeContextMenu(ChooseContextPopup());
    m_pWindow->PopupMenu(menu.get(), point.x, point.y);
}

std::unique_ptr<wxMenu> CDrawView::MakeContextMenu(int popup) {
    using namespace ViewCmd;
    struct Item {
        int id;  // 0: a separator
        const char* text;
    };
    static const std::initializer_list<Item> kPopups[] = {
        // 0 "_POPUPMENU_"
        {{kEditCopy, "复制"}, {kEditPaste, "粘贴"}, {kEditSelectAll, "全选"}, {0, ""}, {kTextSettings, "设置文本"},
         {kLineSettings, "设置线条"}, {kFillSettings, "填充设置"}, {kPictureFill, "图形填充"}, {0, ""},
         {kGroup, "组合"}, {kUngroup, "取消组合"}, {kLock, "锁定"}, {kUnlock, "解除锁定"}},
        // 1 "CURVELINE"
        {{kCurveFinish, "确定"}, {kCurveRemoveLastPoint, "取消"}, {kCurveClose, "闭合"}},
        // 2 "BEZIER"
        {{kNodeDelete, "删除锚点"}, {kNodeSmooth, "Smmoth"}, {kNodeHalfSmooth, "半平滑"}, {kNodeCorner, "角类型"},
         {kNodeLock, "锁定节点"}, {kNodeUnlock, "取消锁定"}, {0, ""}, {kEditClear, "清除"}, {kEditCut, "剪切"},
         {kEditCopy, "复制"}, {kEditPaste, "粘贴"}, {0, ""}, {kLineSettings, "设置线条"}, {kFillSettings, "填充设置"}},
        // 3 "ARCARROW"
        {{kEditCopy, "复制"}, {kEditPaste, "粘贴"}, {kEditSelectAll, "全选"}, {0, ""}, {kLineSettings, "设置线条"},
         {kFillSettings, "填充设置"}, {kFillSettings2, "填充设置"}, {0, ""}, {kGroup, "组合"}, {kLock, "锁定"}},
        // 10 "LINKLINE"
        {{kCurveFinish, "确定"}, {kCurveRemoveLastPoint, "取消"}},
    };
    auto menu = std::make_unique<wxMenu>();
    if (popup != 10 && (popup < 0 || popup > 3)) return menu;
    const size_t index = popup == 10 ? 4 : size_t(popup);
    for (const Item& item : kPopups[index]) {
        // The node types carry a check: their update rule checks the current node's type.
        const bool type = item.id == kNodeSmooth || item.id == kNodeHalfSmooth || item.id == kNodeCorner;
        if (item.id == 0) menu->AppendSeparator();
        else if (type) menu->AppendCheckItem(item.id, wxString::FromUTF8(item.text));
        else menu->Append(item.id, wxString::FromUTF8(item.text));
    }
    return menu;
}

bool CDrawView::OnScrollBy(int dx, int dy) {
    const CPoint pos = GetScrollPosition();
    if (!ScrollToPosition(CPoint(pos.x + dx, pos.y + dy))) return false;
    UpdateRulerScales();
    if (m_pWindow) {
        m_pWindow->Refresh(true);
        m_pWindow->Update();
    }
    return true;
}

// --- edit commands -----------------------------------------------------------------------------------------

void CDrawView::OnEditClear() {
    // The Delete key of an open text edit deletes in the text.
    if (CDrawTextTool* text = GetTextTool(); text && text->IsEditing()) {
        text->OnKeyDown(kVkDelete, false);
        return;
    }
    CCanvas* layer = GetCurrentLayer();
    if (!layer) return;
    layer->DeleteSelection(1);
    if (m_pTool && !m_pTool->m_pWorking->m_lstMembers.empty()) {
        // A shape being drawn goes with the deletion.
        CDrawObj* first = m_pTool->m_pWorking->m_lstMembers.front();
        m_pTool->m_pWorking->RemoveAllMembers();
        delete first;
    }
    CDrawTool::c_selectMode = CDrawTool::kIdle;
    InvalidateAll(true);
    layer->m_bModified = 1;
    SetModified();
    UpdatePropertyBar();
}

void CDrawView::OnEditSelectAll() {
    // Ctrl+A typed into an open text edit selects no figure (the edit has no selection of its own).
    if (CDrawTextTool* text = GetTextTool(); text && text->IsEditing()) return;
    if (CCanvas* layer = GetCurrentLayer()) layer->SelectAll();
    InvalidateAll(true);
    UpdatePropertyBar();
}

void CDrawView::OnEditUndo() {
    FinishTextEdit();
    CCanvas* layer = GetCurrentLayer();
    if (!layer) return;
    layer->Undo();
    AfterUndoRedo(layer);
    InvalidateAll(true);
    UpdatePropertyBar();
    SetModified();
}

void CDrawView::OnEditRedo() {
    FinishTextEdit();
    CCanvas* layer = GetCurrentLayer();
    if (!layer) return;
    layer->Redo();
    AfterUndoRedo(layer);
    InvalidateAll(true);
    UpdatePropertyBar();
    SetModified();
}

void CDrawView::AfterUndoRedo(CCanvas* layer) {
    if (m_pTool && m_pTool->m_pLayer == layer) m_pTool->AfterUndoRedo();
}

void CDrawView::ShowGrid(bool show) {
    m_bGrid = show;
    InvalidateAll(false);
}

// --- autosave --------------------------------------------------------------------------------------------------

bool CDrawView::OnAutosaveTimer() {
    CDrawDoc* doc = GetDrawDoc();
    if (!doc) return false;
    CDrawingSnapshot::FreeKeptFigures();  // what the copy before kept, should no idle time have come
    // While text is typed into a figure, that figure is hidden in the layer: the copy holds, in its
    // place, the figure a commit would make now (a new text on top), with the text typed so far.
    auto* text = dynamic_cast<CDrawTextTool*>(m_pTool.get());
    if (text && !text->IsEditing()) text = nullptr;
    if (text && text->GetTextChangeSerial() > m_nTextChangeNoted) {
        m_nTextChangeNoted = text->GetTextChangeSerial();
        doc->Modify(true);
    }
    return m_autosave.Tick(doc->IsBackupDue(), doc->IsBackupRunning(), [doc, text] {
        std::vector<CDrawingSnapshot::Substitute> committed;
        if (text)
            if (auto figure = text->CommittedFigure()) committed.push_back(std::move(*figure));
        doc->UpdateBackup(true, std::move(committed));
    });
}

void CDrawView::OnTimer(wxTimerEvent&) {
    const double start = MotionTrace::Enabled() ? MotionTrace::NowMs() : 0;
    const bool wrote = OnAutosaveTimer();
    if (start) MotionTrace::Log("autosave", start, wrote);
}

void CDrawView::OnCaretTimer(wxTimerEvent&) {
    if (CDrawTextTool* text = GetTextTool()) text->ToggleCaret();
}

void CDrawView::SetCaretTimer(bool run) {
    if (!run) m_timerCaret.Stop();
    else if (m_pWindow && !m_timerCaret.IsRunning()) m_timerCaret.Start(CDrawTextTool::kCaretIntervalMs);
}

CDrawTextTool* CDrawView::GetTextTool() const {
    return CDrawTool::c_drawShape == CDrawTextTool::kShapeCode ? dynamic_cast<CDrawTextTool*>(m_pTool.get()) : nullptr;
}

void CDrawView::FinishTextEdit() {
    auto* text = dynamic_cast<CDrawTextTool*>(m_pTool.get());
    if (text && text->IsEditing()) {
        text->FinishEdit();
        UpdatePropertyBar();
    }
}

bool CDrawView::OnChar(int unicode) {
    CDrawTextTool* text = GetTextTool();
    return text && unicode > 0 && text->OnChar(static_cast<char32_t>(unicode));
}

// --- command routing ------------------------------------------------------------------------------------------------

void CDrawView::OnToolCommand(wxCommandEvent& event) {
    if (!FindToolCommand(event.GetId())) {
        event.Skip();
        return;
    }
    SelectToolCommand(event.GetId());
}

void CDrawView::OnUpdateToolCommand(wxUpdateUIEvent& event) {
    const ToolCommandEntry* entry = FindToolCommand(event.GetId());
    if (!entry) {
        event.Skip();
        return;
    }
    event.Enable(IsToolCommandOffered(*entry));
    event.Check(CDrawTool::c_drawShape == entry->shapeCode);
}

void CDrawView::OnViewOption(wxCommandEvent& event) {
    switch (event.GetId()) {
    case ViewCmd::kGrid: ShowGrid(!m_bGrid); break;
    case ViewCmd::kSnapToGrid: m_bSnapToGrid = !m_bSnapToGrid; break;
    case ViewCmd::kSnapToEdges: m_bSnapToEdges = !m_bSnapToEdges; break;
    case ViewCmd::kFigureMarks: m_bFigureMarks = !m_bFigureMarks; break;
    default: break;
    }
}

void CDrawView::OnUpdateViewOption(wxUpdateUIEvent& event) {
    switch (event.GetId()) {
    case ViewCmd::kGrid: event.Check(m_bGrid); break;
    case ViewCmd::kSnapToGrid: event.Check(m_bSnapToGrid); break;
    case ViewCmd::kSnapToEdges: event.Check(m_bSnapToEdges); break;
    case ViewCmd::kFigureMarks: event.Check(m_bFigureMarks); break;
    default: break;
    }
    event.Skip();  // enabled by the route: the main frame enables it while a drawing is open
}

void CDrawView::OnZoomCommand(wxCommandEvent& event) {
    // Only a combo that sends its text zooms; the bare command carries none.
    if (event.GetString().empty()) return;
    const wxString shown = ZoomByText(event.GetString());
    if (auto* entry = dynamic_cast<wxTextEntry*>(event.GetEventObject())) entry->ChangeValue(shown);
}

void CDrawView::OnZoomPreset(wxCommandEvent& event) {
    const size_t i = size_t(event.GetId() - ViewCmd::kZoomPresetFirst);
    if (i < std::size(ViewCmd::kZoomPresets)) ZoomByText(wxString::FromUTF8(ViewCmd::kZoomPresets[i]));
}

void CDrawView::OnEditCommand(wxCommandEvent& event) {
    switch (event.GetId()) {
    case ViewCmd::kEditClear: OnEditClear(); break;
    case ViewCmd::kEditSelectAll: OnEditSelectAll(); break;
    case ViewCmd::kEditUndo: OnEditUndo(); break;
    case ViewCmd::kEditRedo: OnEditRedo(); break;
    default: break;
    }
}

void CDrawView::OnUpdateEditCommand(wxUpdateUIEvent& event) {
    CCanvas* layer = GetCurrentLayer();
    bool enable = false;
    if (layer) switch (event.GetId()) {
        case ViewCmd::kEditClear: enable = !layer->m_lstSelection.empty(); break;
        case ViewCmd::kEditSelectAll: enable = !layer->m_lstMembers.empty(); break;
        case ViewCmd::kEditUndo: enable = !layer->m_lstUndoTitles.empty(); break;
        case ViewCmd::kEditRedo: enable = !layer->m_lstRedoTitles.empty(); break;
        default: break;
        }
    event.Enable(enable);
}

void CDrawView::OnShadowMove(wxCommandEvent& event) {
    static constexpr unsigned kKeys[] = {kVkUp, kVkDown, kVkLeft, kVkRight};
    // Ctrl with an arrow moves the caret of an open text edit by words.
    if (CDrawTextTool* text = GetTextTool(); text && text->IsEditing()) {
        text->OnKeyDown(kKeys[event.GetId() - ViewCmd::kShadowUp], true);
        return;
    }
    if (!NudgeSelection(2, kKeys[event.GetId() - ViewCmd::kShadowUp])) return;
    GetCurrentLayer()->m_bModified = 1;
    UpdatePropertyBar();
}

void CDrawView::OnUpdateShadowMove(wxUpdateUIEvent& event) {
    CCanvas* layer = GetCurrentLayer();
    event.Enable(layer && !layer->m_lstSelection.empty() &&
                 layer->m_lstSelection.front()->m_shadow->m_Brush.GetFillType() > 0);
}

void CDrawView::OnMoveLayerHotKey(wxCommandEvent&) {
    CDrawDoc* doc = GetDrawDoc();
    if (!doc || !doc->MoveCurrentLayer()) return;
    SetModified();
    SetSelectTool();
    InvalidateAll(true);
}

void CDrawView::OnCurveCommand(wxCommandEvent& event) {
    const PointF raw(float(m_ptRawMouse.x), float(m_ptRawMouse.y));
    switch (event.GetId()) {
    case ViewCmd::kCurveFinish:
        if (!m_bActive) return;
        if (m_pTool) {
            m_pTool->m_bTrimOnFinish = 0;
            m_pTool->OnLButtonDblClk(this, m_nContextMenuFlags, raw);
        }
        InvalidateAll(true);
        break;
    case ViewCmd::kCurveRemoveLastPoint:
        if (auto* poly = dynamic_cast<CPolyTool*>(m_pTool.get()); poly && poly->RemoveLastPoint()) InvalidateAll(true);
        if (auto* lines = dynamic_cast<CLinesTool*>(m_pTool.get()); lines && lines->RemoveLastPoint()) InvalidateAll(true);
        if (auto* link = dynamic_cast<CLinkLineTool*>(m_pTool.get()); link && link->RemoveLastSegment()) InvalidateAll(true);
        break;
    case ViewCmd::kCurveClose:
        if (!m_bActive) return;
        if (m_pTool) m_pTool->CloseShape(this, m_nContextMenuFlags, raw);
        InvalidateAll(true);
        break;
    default: break;
    }
}

void CDrawView::OnNodeCommand(wxCommandEvent& event) {
    CCanvas* layer = GetCurrentLayer();
    if (!layer) return;
    BezierNodeCommand command = BezierNodeCommand::Delete;
    switch (event.GetId()) {
    case ViewCmd::kNodeDelete: command = BezierNodeCommand::Delete; break;
    case ViewCmd::kNodeSmooth: command = BezierNodeCommand::Smooth; break;
    case ViewCmd::kNodeHalfSmooth: command = BezierNodeCommand::HalfSmooth; break;
    case ViewCmd::kNodeCorner: command = BezierNodeCommand::Corner; break;
    case ViewCmd::kNodeLock: command = BezierNodeCommand::Lock; break;
    case ViewCmd::kNodeUnlock: command = BezierNodeCommand::UnlockAll; break;
    default: return;
    }
    if (!RunBezierNodeCommand(*layer, command)) return;
    SetModified();
    UpdatePropertyBar();
    InvalidateAll(true);
}

void CDrawView::OnUpdateNodeCommand(wxUpdateUIEvent& event) {
    CCanvas* layer = GetCurrentLayer();
    if (!layer || layer->m_lstSelection.empty()) {
        event.Enable(false);
        return;
    }
    const CDrawBezier* path = SelectedBezier(*layer);
    if (!path) {  // another figure: left to the route (enabled while a drawing is open)
        event.Skip();
        return;
    }
    if (event.GetId() == ViewCmd::kNodeDelete) {
        event.Enable(true);
        return;
    }
    const int t = path->GetCurrentNodeType();
    const int own = event.GetId() == ViewCmd::kNodeSmooth ? 3 : event.GetId() == ViewCmd::kNodeHalfSmooth ? 2 : 1;
    event.Enable(t != 0);
    event.Check(t == own);
}

void CDrawView::OnPrintCommand(wxCommandEvent& event) {
    wxDocManager* manager = GetDocumentManager();
    if (!manager) return;
    wxCommandEvent forward(wxEVT_MENU, event.GetId() == ViewCmd::kFilePrint ? wxID_PRINT : wxID_PREVIEW);
    manager->ProcessEvent(forward);
}

void CDrawView::OnNoEffect(wxCommandEvent&) {}

// The view says nothing about these: the main frame enables them while a drawing is open.
void CDrawView::OnUpdateNoEffect(wxUpdateUIEvent& event) { event.Skip(); }

void CDrawView::OnUpdateOtherCommand(wxUpdateUIEvent& event) {
    // A command with an update handler of its own reaches this only when that handler left the state
    // to the route.
    const ViewCommandTable::Entry* entry = ViewCommandTable::FindCommand(event.GetId());
    if (!entry || entry->state == ViewCommandTable::State::NoEffect || ViewCommandTable::HasUpdateHandler(event.GetId())) {
        event.Skip();
        return;
    }
    event.Enable(entry->state != ViewCommandTable::State::Later);
}

// --- attribute sheets, figure file, paper colour ---------------------------------------------------

void CDrawView::OnSheetCommand(wxCommandEvent& event) {
    CCanvas* layer = GetCurrentLayer();
    SheetCommands::SheetOpen open;
    const int number = event.GetId() - ViewCmd::Cmd(32768) + 32768;
    if (!layer || !m_pWindow || !SheetCommands::SheetForCommand(number, open)) return;
    CObjectPropertySheet sheet(m_pWindow);
    SheetCommands::PrepareSheet(sheet, *layer, open);
    sheet.DoModal();  // the records come back through the reset messages
}

void CDrawView::BindSheetMessages() {
    if (!m_pWindow) return;
    auto apply = [this](CAttrMessageEvent& e) {
        e.SetResult(1);
        auto* sheet = dynamic_cast<CObjectPropertySheet*>(e.GetSheet());
        CCanvas* layer = GetCurrentLayer();
        if (!sheet || !layer) return;
        const wxEventType type = e.GetEventType();
        const SheetCommands::RecordGroup group = type == OBJECTM_RESET_FILLATTR     ? SheetCommands::kFillRecord
                                                 : type == OBJECTM_RESET_SHADOWATTR ? SheetCommands::kShadowRecord
                                                 : type == OBJECTM_RESET_LINEATTR   ? SheetCommands::kLineRecord
                                                                                    : SheetCommands::kTextRecord;
        if (!SheetCommands::ApplySheetRecords(*layer, *sheet, type == OBJECTM_RESET_TEXTATTR, group)) {
            // A value typed in the sheet would carry a figure beyond the drawing's reach.
            GetDocServices().ShowMessage(kMsgEditBeyondReach);
            return;
        }
        layer->m_bModified = 1;
        SetModified();
        UpdatePropertyBar();
        InvalidateAll(true);
    };
    for (wxEventType type : {OBJECTM_RESET_FILLATTR, OBJECTM_RESET_SHADOWATTR, OBJECTM_RESET_LINEATTR, OBJECTM_RESET_TEXTATTR})
        m_pWindow->Bind(wxEventTypeTag<CAttrMessageEvent>(type), apply);
    m_pWindow->Bind(INSERT_CHAR_MSG, &CDrawView::OnInsertChar, this);
}

void CDrawView::OnSaveFigure(wxCommandEvent&) {
    CCanvas* layer = GetCurrentLayer();
    if (!layer) return;
    auto ask = [this](std::string& path) {
        wxFileDialog dialog(m_pWindow, wxString::FromUTF8("另存为"), wxString(), wxString(),
                            wxString::FromUTF8(SheetCommands::kFigureFilter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK) return false;
        path = dialog.GetPath().utf8_string();
        return true;
    };
    auto show = [this](const std::string& text) { wxMessageBox(wxString::FromUTF8(text), wxTheApp->GetAppDisplayName(), wxOK, m_pWindow); };
    SheetCommands::SaveSelectionAsVsc(*layer, ask, show);
}

void CDrawView::OnExportFill(wxCommandEvent&) {
    CCanvas* layer = GetCurrentLayer();
    auto* frame = dynamic_cast<CMainFrame*>(GetFrame() ? wxGetTopLevelParent(GetFrame()) : nullptr);
    if (!layer || !frame || !frame->GetStyleSchemeBar()) return;
    SheetCommands::ExportFill(*layer, *frame->GetStyleSchemeBar());
}

void CDrawView::OnUpdateExportFill(wxUpdateUIEvent& event) {
    const CCanvas* layer = GetCurrentLayer();
    event.Enable(layer && SheetCommands::ExportFillSource(*layer) >= 0);
}

void CDrawView::OnInsertPicture(wxCommandEvent&) {
    if (!GetCurrentLayer()) return;
    wxFileDialog dialog(m_pWindow, wxString::FromUTF8("打开"), wxString(), wxString(),
                        wxString::FromUTF8(PictureCommands::DialogFilter(PictureCommands::ImportFilter())), wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK) return;
    wxBusyCursor wait;
    if (!PictureCommands::InsertPicture(*this, dialog.GetPath().utf8_string())) {
        wxMessageBox(wxString::FromUTF8(PictureCommands::kMsgBadPicture), wxTheApp->GetAppDisplayName(), wxOK, m_pWindow);
        return;
    }
    SetSelectTool();
    UpdatePropertyBar();
}

void CDrawView::OnSavePicture(wxCommandEvent&) {
    CDrawDoc* doc = GetDrawDoc();
    if (!doc) return;
    wxFileDialog files(m_pWindow, wxString::FromUTF8("保存图片"), wxString(), wxString(),
                       wxString::FromUTF8(PictureCommands::DialogFilter(PictureCommands::ExportFilter())), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (files.ShowModal() != wxID_OK) return;
    CDlgExport dialog(m_pWindow, *doc);
    if (dialog.ShowModal() != wxID_OK) return;
    const PictureCommands::ExportSettings settings = dialog.GetSettings();
    std::string path = files.GetPath().utf8_string();
    // A name without an extension gets the one of the chosen filter ("All Files": a BMP).
    if (PictureCommands::FormatKey(path).empty()) {
        static const char* const kExtensions[] = {".jpg", ".bmp", ".gif", ".Exif", ".Tiff", ".wmf", ".Emf", ".png"};
        const int index = files.GetFilterIndex();
        path += index >= 0 && index < int(std::size(kExtensions)) ? kExtensions[index] : ".BMP";
    }
    PictureCommands::ExportResult result;
    {
        wxBusyCursor wait;
        result = PictureCommands::ExportPicture(*doc, settings, path);
    }
    if (const char* message = PictureCommands::ExportMessage(result)) GetDocServices().ShowMessage(message);
}

void CDrawView::OnLayerManager(wxCommandEvent&) {
    if (!GetDrawDoc()) return;
    CDlgLayerManger dialog(this);
    dialog.ShowModal();
}

void CDrawView::OnPaperColor(wxCommandEvent&) {
    CDrawDoc* doc = GetDrawDoc();
    if (!doc) return;
    auto ask = [this](uint32_t& colorRef) {
        wxColourData data;
        data.SetColour(wxColour(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF));
        wxColourDialog dialog(m_pWindow, &data);
        if (dialog.ShowModal() != wxID_OK) return false;
        const wxColour c = dialog.GetColourData().GetColour();
        colorRef = uint32_t(c.Red()) | (uint32_t(c.Green()) << 8) | (uint32_t(c.Blue()) << 16);
        return true;
    };
    if (!SheetCommands::ChoosePaperColor(*doc, ask)) return;
    doc->Modify(true);
    InvalidateAll(true);
}
