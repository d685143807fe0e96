#pragma once
// CDrawView: the editing view of one drawing. It shows the document's page and layers in a scrolled
// window (CZoomView gives the zoom and the mapping), owns the one current tool, turns window input into
// calls of that tool, routes the editing commands of the frame through its event table, paints the
// drawing double-buffered, prints it, and writes the recovery copy of a modified drawing on its
// autosave timer.
//
// Painting goes through one routine, Paint, that takes a Gdiplus::Graphics: the window passes an
// off-screen bitmap of the clip box, printing the printer's page, tests an image surface.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <wx/timer.h>
#include <wx/weakref.h>

#include "editor/model/DrawingView.h"
#include "editor/model/PropertyValue.h"
#include "editor/view/Autosave.h"
#include "editor/view/ObjectPropertyEdit.h"
#include "editor/view/StencilDrag.h"
#include "editor/view/ToolView.h"
#include "editor/view/ZoomView.h"

class CDC;
class CDrawTool;
class CFormatDlgIcon;
class CInsertCharEvent;
struct IconFormatImage;
class CDrawWindow;
class IRulerHost;
struct RulerState;
class wxMenu;
class wxUpdateUIEvent;
class wxCommandEvent;
class wxTimerEvent;
namespace Gdiplus {
class Graphics;
}

// Hints of OnUpdate (the wxObject hint of the framework carries one).
class CViewHint : public wxObject {
public:
    enum Code {
        kAll = 0,          // repaint everything
        kObject = 1,       // repaint 'object'
        kSelection = 2,    // repaint every object of 'list' (the selection when null)
        kDeselect = 3,     // repaint and deselect the objects of 'list' when it is the selection
        kEmbedded = 4,     // repaint the embedded objects
        kRulers = 5,       // move the rulers' pointer lines back and repaint
    };
    explicit CViewHint(Code c, CDrawObj* obj = nullptr, CObjList* objects = nullptr)
        : code(c), object(obj), list(objects) {}
    Code code;
    CDrawObj* object;
    CObjList* list;
};

class CDrawView : public CZoomView, public IDrawingView, public IToolView {
    wxDECLARE_DYNAMIC_CLASS(CDrawView);

public:
    // Colours (0x00BBGGRR) and sizes of the painting.
    static constexpr COLORREF kDeskColor = 0xC09696;
    static constexpr COLORREF kGridColor = 0xFFC0C0;
    static constexpr int kPageMargin = 20;
    static constexpr float kGridPitchPixels = 50.0f;
    // Zoom limits: fitting stops at 30; typed percentages run from 45 to 2000.
    static constexpr float kMaxFitZoom = 30.0f;
    static constexpr double kMinTypedPercent = 45.0, kMaxTypedPercent = 2000.0;

    CDrawView();
    ~CDrawView() override;

    // --- framework ---------------------------------------------------------------------------------
    // Makes the drawing window in the document's child frame (none without a frame, as in tests).
    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    void OnDraw(wxDC* dc) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    wxPrintout* OnCreatePrintout() override;
    // The first update after the document has its content: zoom and scrolling from the canvas, the
    // select tool, the autosave timer. Runs once; later calls do nothing.
    void OnInitialUpdate();

    CDrawWindow* GetWindow() const { return m_pWindow; }
    // The window the view shows itself in (made by the shell's child frame, or by a test).
    void SetWindow(CDrawWindow* window);

    // --- painting ----------------------------------------------------------------------------------
    // Where Paint draws: the device rectangle to paint and the mapping from document units to those
    // device units. On screen the device is the client area; when printing the printer's page.
    struct PaintTarget {
        CRect clip;
        CZoomView::Mapping map;
        bool printing = false;
    };
    // The one paint routine. On screen: desk, page, grid, layers, handles, tool feedback and hover
    // marker; when printing only the page and the layers.
    void Paint(Gdiplus::Graphics& g, const PaintTarget& target);
    // The screen target of a client rectangle.
    PaintTarget ScreenTarget(const CRect& clientClip) const;
    // The printing target of a printer page of 'pageWidth' x 'pageHeight' device units at 'dpi':
    // the page with its margin (all the paper colour the screen shows) centred on the printer's
    // page, a document unit a hundredth of an inch, or less, alike in both directions, where that
    // is needed for all of it to be on the printer's page.
    PaintTarget PrintTarget(int pageWidth, int pageHeight, double dpiX, double dpiY) const;
    // Paints a client rectangle into an off-screen bitmap and copies it onto 'out' (client units).
    void PaintWindow(Gdiplus::Graphics& out, const CRect& clientClip);
    void DrawGrid(Gdiplus::Graphics& g, const PaintTarget& target);

    // --- IDrawingView --------------------------------------------------------------------------------
    void ClientToDoc(Gdiplus::Point& pt) const override;
    int GetZoom() const override { return CZoomView::GetZoom(); }
    void FinishPendingEdit() override { FinishTextEdit(); }
    // The page's new scrolled area, grown again to the figures beyond it.
    void SetZoomScale(const wxSize& logical, const wxSize& page, const wxSize& line) override;

    // --- IToolView ---------------------------------------------------------------------------------
    void ClientToDoc(CPoint& pt) const override;
    void ClientToDocRect(CRect& rc) const override;
    void DocToClient(CRect& rc) const override;
    float GetZoomFactor() const override { return CZoomView::GetZoomFactor(); }
    CRect GetClientRect() const override;
    Gdiplus::PointF SnapToGrid(Gdiplus::PointF pt) const override;
    Gdiplus::PointF GetRawMousePoint() const override {
        return Gdiplus::PointF(float(m_ptRawMouse.x), float(m_ptRawMouse.y));
    }
    bool IsSnapToEdges() const override { return m_bSnapToEdges; }
    void InvalidateClientRect(const CRect& rc, bool erase) override;
    void InvalidateAll(bool erase) override;
    void InvalObj(CDrawObj* obj) override;
    // InvalObj of a selection entry, and the area of its frame and handles.
    void InvalSelected(CDrawObj* entry);
    // InvalSelected of every entry of the current layer's selection.
    void InvalSelection() override;
    void CaptureMouse() override;
    void ReleaseMouse() override;
    bool HasCapture() const override;
    bool HasFocus() const override;
    void SetCursor(CursorSlot cursor) override;
    unsigned GetModifierKeys() const override;
    CDrawDoc* GetDrawDoc() const override;
    CCanvas* GetCurrentLayer() const override;
    CObjList& GetSelection() override;
    void Select(CDrawObj* obj, bool add) override;
    void Deselect(CDrawObj* obj) override;
    void SelectInRect(const CRect& clientRect, int flag) override;
    void SetModified() override;
    void UpdatePropertyBar() override;
    bool CloseInPlaceItem() override { return false; }
    void SetCaretTimer(bool run) override;
    bool HasWindow() const override { return !m_bClosing; }

    // A client point in floats, truncated, to document units and back to floats.
    void ClientToDocF(float& x, float& y) const;

    // --- tools ---------------------------------------------------------------------------------------
    CDrawTool* GetTool() const { return m_pTool.get(); }
    // Replaces the current tool (which is deleted) and hands it the nudge step and marker size.
    void SetTool(std::unique_ptr<CDrawTool> tool);
    // The select tool without repainting; the layer's edit mode becomes 1.
    void SetSelectTool();
    // Installs the tool of a tool command (see ToolCommands.h); false for other ids.
    bool SelectToolCommand(int command);

    // --- zoom --------------------------------------------------------------------------------------
    // The scrolled area: the canvas, grown to hold every figure of every layer with a margin of
    // kFigureMargin, the logical origin staying at its centre. Kept after every change of the drawing,
    // so that a figure off the page can be scrolled to and fitted into view.
    static constexpr int kFigureMargin = 20;
    wxSize ScrollAreaForFigures() const;
    void UpdateScrollArea();
    // The zoom combo's text: "当前选择", "所有图形", "宽度", "页" or a percentage. Answers the text the
    // combo shows afterwards: "%.0f%%" of the zoom in force, also when a fit changed nothing; a
    // percentage refused (below 45, or no number) changes nothing and is answered as typed.
    wxString ZoomByText(const wxString& text);
    float GetMarkerHalfSize() const { return m_fMarkerHalfSize; }

    // --- rulers ------------------------------------------------------------------------------------------
    // The state handed to the rulers (mode 1 vertical strip, 2 horizontal, 3 pointer only, else both).
    RulerState MakeRulerState(int mode, int scrollX, int scrollY, int pointerX, int pointerY, bool buttonDown) const;
    // Hands a state to the child frame's rulers (nothing before the initial update found the frame).
    void UpdateRulers(int mode, int scrollX, int scrollY, int pointerX, int pointerY, bool buttonDown);
    // Modes 1 and 2 with the scroll position: the scales follow zoom and scrolling.
    void UpdateRulerScales();
    // "单位": "像素", "厘米" or "英寸"; true when the unit changed.
    bool SetRulerUnitText(const wxString& text);
    int GetRulerUnit() const { return m_nRulerUnit; }
    double GetRulerUnitScale() const { return m_dRulerUnitScale; }
    bool AreRulersShown() const { return m_bRulersShown; }
    void SetRulerHost(IRulerHost* host) { m_pRulerHost = host; }

    // --- input (client pixels; flags are kMouse... bits) ----------------------------------------------
    void OnLButtonDown(unsigned flags, CPoint point);
    void OnLButtonUp(unsigned flags, CPoint point);
    void OnLButtonDblClk(unsigned flags, CPoint point);
    void OnMouseMove(unsigned flags, CPoint point);
    void OnMouseLeave();
    // Escape while a figure is being created (placed click by click, or in the second phase of a
    // two-phase figure): the figure is dropped, as choosing the tool again drops it. False (nothing
    // changes) when no creation is open.
    bool CancelCreation();
    // Sends the current tool a button-up without keys at the last point, then repaints.
    void FinishToolAction();
    // The pointer left the view while a move ran and has not come back.
    bool IsDragOut() const { return m_bDragOut; }
    void SetDragOut(bool out) { m_bDragOut = out; }
    // A move that left the view was dropped on another window (a stencil list): the move is given up,
    // the figures stay where they were (no step), the drag-out flag clears and the pointer is let go.
    void EndDragOut();
    // Escape while the button pressed in this view is held: the drag ends without changing the
    // figures (no step), a figure being created is dropped, and the release that follows is let go.
    // False when no drag runs.
    bool CancelDrag();
    // The toolkit took the pointer from the view (another program grabbed it): a drag running ends as
    // Escape ends it.
    void OnCaptureLost();
    // Whether the button pressed in this view is held (the view holds the pointer until its release).
    bool IsHoldingPointer() const { return m_bHolding; }
    // The nearest point of the client area: where a drag reaches when the pointer is beyond it.
    CPoint LimitToClient(CPoint point) const;
    // A stencil element taken over by this view is being placed.
    bool IsStencilDragIn() const { return m_bStencilDragIn; }
    // A large element is being placed: its frame follows the pointer while its figures are read
    // (StencilDrag.h).
    bool IsStencilFrameShown() const { return m_bStencilDragIn && m_bStencilFrame; }
    // The frame's rectangle in client pixels, centred on the pointer (empty without one).
    CRect StencilFrameClientRect() const;
    // Ends a move that a stencil list took over: no drag-out, an empty working group, idle tools.
    void CancelStencilDrag();
    // A key by its wx key code; true when the view used it.
    bool OnKeyDown(int keyCode);
    // The same with the modifier keys of the key event (kKeyShift, kKeyControl). While the text tool
    // is current every key goes to it; true for the keys of its key table.
    bool OnKeyDown(int keyCode, unsigned modifiers);
    // A committed character (Unicode): the text tool's input; true when the text tool inserted it.
    bool OnChar(int unicode);
    // The text tool when it is the current tool, else null.
    class CDrawTextTool* GetTextTool() const;
    // Ends an open text edit (committing it) before a command changes the layer or the view goes.
    void FinishTextEdit();
    // The wheel: over exactly one selected measuring figure each notch first cycles its unit (pixel,
    // inch, centimetre; no undo step), then the view scrolls as usual: up and down, or with
    // 'sideways' (a horizontal wheel, or the wheel with Shift held) left and right.
    void OnMouseWheel(int rotation, int delta, int linesPerAction, bool sideways = false);
    // The unit step of the wheel; true when a measuring figure took it.
    bool CycleMeasureUnit();
    // The context menu at a client point: the popup that fits the gesture or the selection.
    void OnContextMenu(CPoint point);
    // Which popup the context menu shows: 0 "_POPUPMENU_", 1 "CURVELINE", 2 "BEZIER", 3 "ARCARROW",
    // 10 "LINKLINE".
    int ChooseContextPopup() const;
    // The items of a popup (numbered as ChooseContextPopup answers); an unknown number gives none.
    static std::unique_ptr<wxMenu> MakeContextMenu(int popup);
    // Scrolls by a device offset; the whole client area is repainted at once.
    bool OnScrollBy(int dx, int dy);
    bool IsActive() const { return m_bActive; }

    // --- edit commands ---------------------------------------------------------------------------------
    void OnEditClear();
    void OnEditSelectAll();
    // Undo and redo of the current layer; the current tool then follows the layer (the connectors
    // brought onto their figures' outlines, CDrawTool::AfterUndoRedo).
    void OnEditUndo();
    void OnEditRedo();
    // One named property of the first selected figure, as the property bar edits it: one undo step
    // "属性调整" when the figure takes the value and it changes something (ApplyObjectProperty); the
    // property bar is not refreshed.
    PropertyEdit SetObjectProperty(const std::string& name, const PropertyValue& value, const TookValue& took = {});

    // --- clipboard (DrawViewClipboard.cpp) -------------------------------------------------------------
    // Copy puts the selection on the clipboard in the private format; cut then deletes it.
    void OnEditCopy();
    void OnEditCut();
    // Pastes the clipboard's private-format data; other data is not offered yet.
    void OnEditPaste();
    // The paste of private-format bytes: fresh clones of the first object they name, moved by
    // (10, 10), as one step "添加拷贝", and then selected. False (nothing changes) when the bytes name
    // no object of this instance.
    bool PasteObjects(const std::vector<uint8_t>& bytes);
    // Plain text as a new text box centred on a document point ("粘贴文本"): one line per line feed
    // (a carriage return before it dropped), no trailing empty line. False for an empty text.
    bool PasteTextObject(const std::u16string& text, Gdiplus::PointF docPoint);
    // The box that lines take centred on a point: line i of size w x h at (trunc(x - w / 2),
    // trunc(y - h / 2 + i h)); an empty line has the size of "Q".
    Gdiplus::RectF GetTextLinesRect(const std::vector<std::u16string>& lines, Gdiplus::PointF docPoint) const;
    // Text dropped on the window at a client point: into an open text edit, else as a text box.
    bool DropText(const std::u16string& text, CPoint client);

    // --- arrange commands (DrawViewArrange.cpp) ------------------------------------------------------
    // Whether an arrange command (stacking order, group, ungroup, the selection-wide tool operations)
    // is enabled for the current layer and selection.
    bool IsArrangeEnabled(int id) const;
    // Runs an arrange command; true when it changed the drawing.
    bool RunArrangeCommand(int id);
    // The undo drop-down: 'count' steps of undo (kEditUndo) or redo (kEditRedo), ending at the first
    // step that cannot be replayed. Answers the steps replayed.
    int UndoRedoSteps(int command, int count);
    void GetUndoNames(std::list<std::string>& names) const;
    void GetRedoNames(std::list<std::string>& names) const;
    // The combos' texts: the leading number (0 for text that is no number).
    static double LeadingNumber(const wxString& text);
    // "旋转角度": the selection turned to the typed angle; true when it changed.
    bool RotateByText(const wxString& text);
    // "移动调整": the nudge step of the view and its tool.
    void SetNudgeStepText(const wxString& text);
    float GetNudgeStep() const { return m_fNudgeStep; }
    // The main frame's hot keys, the arrow keys and the shadow commands: mode 2 moves the shadow, any
    // other mode the selection, by the nudge step towards the arrow key. True (and the drawing marked
    // modified) when the layer took the step: not with nothing selected, nor for an edit that would
    // carry a figure beyond the drawing's reach.
    bool NudgeSelection(int mode, unsigned virtualKey);

    // --- view options ----------------------------------------------------------------------------------
    bool IsGridShown() const { return m_bGrid; }
    void ShowGrid(bool show);
    bool IsSnapToGrid() const { return m_bSnapToGrid; }
    void SetSnapToGrid(bool on) { m_bSnapToGrid = on; }
    void SetSnapToEdges(bool on) { m_bSnapToEdges = on; }

    // --- autosave ------------------------------------------------------------------------------------
    // One tick of the autosave timer. During a text edit, the text typed since the last tick is a change
    // of the drawing, and the copy holds the edited figure as a commit now would make it, visible,
    // where the edit hides it; the edit goes on untouched.
    bool OnAutosaveTimer();
    bool IsAutosaveRunning() const { return m_timerAutosave.IsRunning(); }
    const CAutosave& GetAutosave() const { return m_autosave; }

    // --- insert commands and icon formats (DrawViewInsert.cpp) ------------------------------------
    // A symbol: the character of cell 'charIndex' (code + 32) of 'face' at 'points' as a symbol shape
    // on the current layer, one step "插入符号" (titled "添加图形" by the layer). False, with nothing
    // changed, for a cell outside 0 to 223 or a size that is not positive.
    bool InsertSymbol(int charIndex, const std::wstring& face, int points);
    // An icon format of the selection: false, with the message shown and nothing changed, when nothing
    // is selected, the format exists or it cannot be rendered; else it is appended to the drawing's
    // list and named in the preview window.
    bool AddIconFormat(int width, int height, int bitCount, bool transparent);
    // Renders the first selected entry into an image whose block is allocated; false when nothing is
    // selected or the picture cannot be made.
    bool RenderSelectionBitmap(IconFormatImage& image) const;
    // The preview window "图标预览" (made on first use when 'create').
    CFormatDlgIcon* GetIconFormatWindow(bool create);
    int GetSelectedIcon() const { return m_nSelectedIcon; }
    void SetSelectedIcon(int index) { m_nSelectedIcon = index; }

    // The process-wide mouse-tracking flag: set by the first move in a view, cleared when the
    // pointer leaves it.
    static bool s_bMouseTracking;

protected:
    // The drawing window shows the scroll bars of the scrollable area.
    wxWindow* GetScrollWindow() const override;

private:
    // Command routing (the event table).
    void OnToolCommand(wxCommandEvent& event);
    void OnUpdateToolCommand(wxUpdateUIEvent& event);
    void OnViewOption(wxCommandEvent& event);
    void OnUpdateViewOption(wxUpdateUIEvent& event);
    void OnZoomCommand(wxCommandEvent& event);
    void OnZoomPreset(wxCommandEvent& event);
    void OnRulerUnit(wxCommandEvent& event);
    // The main frame's zoom and unit combos show this view's zoom and unit.
    void ShowStateInFrame() const;
    void OnEditCommand(wxCommandEvent& event);
    void OnUpdateEditCommand(wxUpdateUIEvent& event);
    // After undo or redo on 'layer': the current tool follows it when it edits that layer.
    void AfterUndoRedo(CCanvas* layer);
    void OnClipboardCommand(wxCommandEvent& event);
    void OnUpdateClipboardCommand(wxUpdateUIEvent& event);
    void OnArrangeCommand(wxCommandEvent& event);
    void OnUpdateArrangeCommand(wxUpdateUIEvent& event);
    void OnRotateAngleCommand(wxCommandEvent& event);
    void OnNudgeDistanceCommand(wxCommandEvent& event);
    void OnShadowMove(wxCommandEvent& event);
    void OnUpdateShadowMove(wxUpdateUIEvent& event);
    void OnCurveCommand(wxCommandEvent& event);
    // The node commands on the current node of a selected Bezier path, one undo step each.
    void OnNodeCommand(wxCommandEvent& event);
    void OnUpdateNodeCommand(wxUpdateUIEvent& event);
    void OnPrintCommand(wxCommandEvent& event);
    void OnMoveLayerHotKey(wxCommandEvent& event);
    void OnNoEffect(wxCommandEvent& event);
    void OnUpdateNoEffect(wxUpdateUIEvent& event);
    // Disables the commands whose handlers are still to come and enables the built ones.
    void OnUpdateOtherCommand(wxUpdateUIEvent& event);
    // Attribute sheets, figure file and paper colour (SheetCommands), and the sheets' reset messages.
    void OnSheetCommand(wxCommandEvent& event);
    void OnSaveFigure(wxCommandEvent& event);
    // "插入图片": an image file as a picture figure; "保存图片": the export dialog, then the file.
    void OnInsertPicture(wxCommandEvent& event);
    void OnSavePicture(wxCommandEvent& event);
    void OnPaperColor(wxCommandEvent& event);
    void OnExportFill(wxCommandEvent& event);
    void OnUpdateExportFill(wxUpdateUIEvent& event);
    // "图层属性": the layer manager, modal.
    void OnLayerManager(wxCommandEvent& event);
    void BindSheetMessages();
    // "插入符号" (the dialog, modal), "InsertCharMsg", "插入图元", "添加图标", "图标格式".
    void OnInsertSymbolCommand(wxCommandEvent& event);
    void OnInsertChar(CInsertCharEvent& event);
    void OnInsertFigure(wxCommandEvent& event);
    void OnAddIcon(wxCommandEvent& event);
    void OnIconFormat(wxCommandEvent& event);
    void OnUpdateIconFormat(wxUpdateUIEvent& event);
    // The view's command events: an edit of many figures (FiguresOfEdit) runs under the busy cursor
    // (DrawViewBusy.cpp).
    bool TryBefore(wxEvent& event) override;
    // The number of figures the command 'id' edits: the selected ones, all of the layer for select
    // all, those a paste gives, those of the step that undo or redo replays; 0 for other commands.
    size_t FiguresOfEdit(int id) const;
    // The number of figures a paste of the clipboard's private data gives (0 for other data).
    size_t FiguresOfPaste() const;
    // The number of figures selected on the current layer.
    size_t SelectedFigureCount() const;
    // The number of figures the current tool drags (a moved selection, a dropped stencil element):
    // those its release places.
    size_t FiguresOfGesture() const;
    // The format bar's font, size and colour controls and the line width, style and arrow galleries
    // (FormatCommands).
    void OnFontName(wxCommandEvent& event);
    void OnFontSize(wxCommandEvent& event);
    void OnColorCommand(wxCommandEvent& event);
    void OnLineGallery(wxCommandEvent& event);
    void OnUpdateLineGallery(wxUpdateUIEvent& event);
    // After a format command: the document is modified, the property bar refreshed when asked and
    // the view repainted; when the edit was refused (a figure so changed would lie beyond the
    // drawing's reach), only the user is told why.
    void AfterFormatCommand(bool refreshBar, bool refused = false);
    void OnTimer(wxTimerEvent& event);
    void OnCaretTimer(wxTimerEvent& event);

    // The first move after the pointer entered: takes over an element dragged from a stencil list.
    void PickUpStencilElement(const Gdiplus::PointF& p);
    // The large element being read for this view, or null (the source's read, while it still offers
    // it, or the view's own).
    CStencilElementRead* StencilRead() const;
    // The large element's frame follows the pointer to a client point; a read that failed ends the
    // drag as a refused pick-up does.
    void MoveStencilFrame(CPoint client);
    void InvalStencilFrame();
    // The frame is given up (the element placed or the drag ended).
    void DropStencilFrame();
    // The release of a large element: what is left of it read, placed at 'p' (client) into the
    // tool's working group as a pick-up places a small one (answered: the tool's release commits it);
    // nothing when it cannot be read.
    const CDrawObj* PlaceStencilElement(const Gdiplus::PointF& p);
    // A move to a press's or release's point when no move has reported the pointer there.
    void CatchUpPointer(unsigned flags, CPoint point);
    // A release of a move at a client point beyond the view: over a window that takes the selection,
    // the move is given up and the selection dropped there. False (nothing done) elsewhere.
    bool DropSelectionAt(CPoint client);
    // After a zoom: marker size, handle sizes, rulers and a repaint.
    void AfterZoom(float zoom);
    CRect ClientClipToDoc(const CRect& client) const;

    CDrawWindow* m_pWindow = nullptr;
    std::unique_ptr<CDrawTool> m_pTool;
    // The scrolled area last found by a walk of the figures, and what it was found for: the bound the
    // indexes gave and the canvas.
    mutable bool m_scrollAreaKnown = false;
    mutable wxSize m_scrollAreaBound, m_scrollAreaCanvas, m_scrollArea;
    bool m_bInitialised = false;
    bool m_bActive = false;
    bool m_bDragOut = false;
    // From a press in this view to its release: the view holds the pointer, and the tool follows it
    // as far as the client area reaches.
    bool m_bHolding = false;
    // Escape ended the drag of the button still held: its moves and release are let go.
    bool m_bDragCancelled = false;
    bool m_bStencilDragIn = false;  // a stencil element is being placed in this view
    // A large element: its frame stands for it (m_rcStencilFrame, its figures' rectangle in document
    // units) at the pointer's client point m_ptStencilAt, while m_pStencilRead reads it (the source's
    // read or m_ownStencilRead, for a source that reads none).
    bool m_bStencilFrame = false;
    Gdiplus::RectF m_rcStencilFrame;
    CPoint m_ptStencilAt;
    CStencilElementRead* m_pStencilRead = nullptr;
    std::unique_ptr<CStencilElementRead> m_ownStencilRead;
    const void* m_ownStencilReadOf = nullptr;  // the figure data it reads (the source's)
    float m_fMarkerHalfSize = 3.0f;
    bool m_bGrid = true;
    COLORREF m_crGrid = kGridColor;
    int m_nSnapX = 4, m_nSnapY = 4;
    Gdiplus::PointF m_ptHover;
    bool m_bSnapToGrid = true;
    bool m_bSnapToEdges = true;
    bool m_bFigureMarks = true;
    Gdiplus::PointF m_ptDown;
    Gdiplus::PointF m_ptCurrent;
    bool m_bButtonDown = false;
    Gdiplus::PointF m_ptLast;
    CPoint m_ptRawMouse;
    unsigned m_nContextMenuFlags = 0;
    float m_fNudgeStep = 1.0f;
    IRulerHost* m_pRulerHost = nullptr;  // the child frame, found by the initial update
    bool m_bRulersShown = true;
    int m_nRulerUnit = 3;
    double m_dRulerUnitScale = 96.0;
    wxTimer m_timerAutosave;
    wxTimer m_timerCaret;   // the text tool's caret blink, running while a text edit is open
    bool m_bClosing = false;
    CAutosave m_autosave;
    uint64_t m_nTextChangeNoted = 0;  // the text tool's last change counted as the drawing's by a tick
    wxWeakRef<CFormatDlgIcon> m_pIconDlg;  // the icon preview window, made on first use
    int m_nSelectedIcon = 0;

    wxDECLARE_EVENT_TABLE();
};
