#pragma once
// CDrawTextTool: the text tool (shape code 4). It types text straight onto the page: a press on empty
// paper opens an editor there, a press on a text box or on another figure opens that object's text
// (the object hidden while it is edited), a press inside the open editor moves the caret and a press
// outside it ends the edit. Ending an edit commits it as one undo step: a new text box ("添加图形"),
// an edited copy of the box or of the figure ("修改文本图形"), or, when an existing box was emptied,
// its deletion. Replacing the tool and closing the view end an open edit the same way.
//
// The editor is plain multi-line text in one font: lines of UTF-16 characters without line breaks,
// a caret (line, column) and no selection. It is drawn by the tool at the end of the view's painting,
// under the world matrix of the edited object, with a caret that blinks on the view's caret timer
// (running only while an edit is open).
//
// Layout (document units, editor frame): the anchor is the middle of line 0 vertically and the
// centre of every line horizontally (alignment 2). Line n of size w x h has its top-left corner at
// (trunc(anchor.x - w / 2), trunc(anchor.y - h0 / 2 + the heights of the lines above)). The editing
// box is the union of the line rectangles and the caret rectangle.
//
// Input arrives through the view: OnKeyDown (the key table below), OnChar (committed characters,
// also what an input method commits), InsertText and PasteText. Input while no edit is open is
// ignored. Typing after Delete emptied the text goes on as an ordinary edit.
//
//   key        plain                         Ctrl
//   Backspace  delete before the caret        delete the word run before the caret
//   Enter      break the line                 the same
//   End/Home   end / start of the line        end of the last line / start of the text
//   Left/Right one character (across lines)   one word run
//   Up/Down    the line above / below         the same
//   Delete     delete after the caret         delete the word run after the caret
//
// Word runs: letters and digits, white space and punctuation (character codes below 256, by the C
// library's classification) each form runs; every other character is a run of its own.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/model/DrawingSnapshot.h"
#include "editor/shapes/text/TextMeasure.h"
#include "editor/view/DrawTool.h"
#include "platform/GdiplusMatrix.h"

class CDrawText;

// Key codes of the text tool's key table (the window system's virtual-key codes).
constexpr unsigned kVkBack = 0x08;
constexpr unsigned kVkReturn = 0x0D;
constexpr unsigned kVkEnd = 0x23;
constexpr unsigned kVkHome = 0x24;
constexpr unsigned kVkDelete = 0x2E;

class CDrawTextTool : public CDrawTool {
public:
    // Edit states.
    enum EditState { kIdleEdit = 0, kEmptied = 1, kEditing = 2 };

    static constexpr int kShapeCode = 4;
    static constexpr int kCaretTimerId = 2025;
    static constexpr int kCaretIntervalMs = 500;
    static constexpr Gdiplus::ARGB kTextColor = 0xC8000000;
    static constexpr Gdiplus::ARGB kFrameColor = 0xC80000FF;

    CDrawTextTool(int shape, CCanvas* layer);
    // An open edit is ended as by a press outside it (committed), while the view has its window;
    // without a window it is dropped, the edited object shown again.
    ~CDrawTextTool() override;

    // --- mouse -------------------------------------------------------------------------------------
    void OnLButtonDown(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnLButtonUp(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    void OnMouseMove(IToolView* view, unsigned flags, const Gdiplus::PointF& point) override;
    // The base feedback, then the editor.
    void Draw(CDC* dc) override;

    // --- input -------------------------------------------------------------------------------------
    // A key of the table (kVk... codes; 'control' for Ctrl held). Answers whether the key is one of
    // the table's (the view then takes no other action on it). Lays out and repaints.
    bool OnKeyDown(unsigned key, bool control);
    // A committed character (a Unicode code point): inserted at the caret unless it is a control
    // character. Nothing while no edit is open. Answers whether it was inserted (control characters,
    // such as those of Ctrl shortcuts, are left to the window's other handling).
    bool OnChar(char32_t code);
    // A string committed by the input method, inserted at the caret; answers the characters inserted.
    size_t InsertText(const std::u16string& text);
    // Clipboard text at the caret: a line feed, a carriage return or the pair CR LF breaks the line.
    // False (nothing changed) while no edit is open.
    bool PasteText(const std::u16string& text);

    // --- edit --------------------------------------------------------------------------------------
    // Whether an edit is open (editing or emptied).
    bool IsEditing() const { return m_nEditState != kIdleEdit; }
    // Ends an open edit: commits it, deletes an emptied existing box, or drops an empty new text.
    // The edited object is shown again and forgotten in every case.
    void FinishEdit();
    void BeginEdit();
    void EndEdit();
    // What a commit of the open edit would put into the layer now, made for a recovery copy: the new
    // version of the edited box or figure in its place (visible), a new box on the layer's top, or the
    // edited box left out when its text was emptied (a commit deletes it); nothing when a commit would
    // change nothing (no edit open, a new text still empty). The layer, its undo history and the edit
    // stay as they are.
    std::optional<CDrawingSnapshot::Substitute> CommittedFigure() const;
    // The change serial (CCanvas::NextChangeSerial) of the last change of an open edit's text or
    // font; 0 before any.
    uint64_t GetTextChangeSerial() const { return m_nTextChangeSerial; }
    // One caret tick: flips the caret and repaints.
    void ToggleCaret();
    void SetFontName(const std::string& name);
    void SetFontSize(int points);
    void SetMatrix(const Gdiplus::Matrix& matrix);

    // --- caret and layout (editor frame) --------------------------------------------------------------
    void InsertChar(char16_t c);
    void InsertString(const std::u16string& s);
    void CaretLeft();
    void CaretRight();
    void CaretWordLeft();
    void CaretWordRight();
    void CaretUp();
    void CaretDown();
    void BreakLine();
    void DeleteBack();
    void DeleteWordBack();
    void DeleteForward();
    void DeleteWordForward();

    Gdiplus::SizeF MeasureLine(const std::u16string& line) const;
    Gdiplus::PointF GetLineOrigin(const Gdiplus::SizeF& size, int line) const;
    // The caret point before column 'col' of line 'line', at the height of the line's middle.
    Gdiplus::PointF GetCharPos(int line, int col) const;
    int ColumnFromX(float x, int line) const;
    // (line, column) of an editor point; lines are counted from the anchor downwards.
    std::pair<int, int> HitTest(float x, float y) const;
    void RecalcLayout();
    // The editor drawn on 'dc' (document units) with or without the caret.
    void DrawEditor(CDC* dc, bool caret);

    // --- state -------------------------------------------------------------------------------------
    std::vector<std::u16string> m_arrLines;
    int m_nCaretLine = 0;
    int m_nCaretCol = 0;
    Gdiplus::PointF m_ptAnchor;
    int m_bCaretOn = 0;
    int m_nEditState = kIdleEdit;
    int m_nAlign = 2;
    std::vector<Gdiplus::PointF> m_pLineOrigins;
    std::vector<Gdiplus::SizeF> m_pLineSizes;  // empty until measured; emptied by every change
    TextMeasure::Font m_font;                  // face (m_strFontName) and size (m_nFontSize)
    Gdiplus::RectF m_rcBox;
    Gdiplus::Matrix m_matEdit;                 // editor frame -> document (the edited object's matrix)
    CDrawText* m_pEditedText = nullptr;        // text box edited again; hidden; in the layer
    std::unique_ptr<CDrawText> m_pTextCopy;    // its copy (same GUID) that takes the edited text
    CDrawObj* m_pEditedShape = nullptr;        // figure whose text is edited; hidden; in the layer
    int m_bShapeText = 0;
    GUID m_guidNewText;                        // of the new box an edit of new text makes
    uint64_t m_nTextChangeSerial = 0;

private:
    // Opens the text of a layer object at editor press point 'q' (document frame).
    void OpenObject(CDrawObj* obj, const Gdiplus::PointF& docPoint);
    void CommitText();
    void CommitShapeText(bool emptied);
    // The text box a commit makes: 'target' (the edited box's copy, with its GUID) or a new box, holding
    // the lines as they are now, measured and placed afresh.
    std::unique_ptr<CDrawText> MakeTextBox(std::unique_ptr<CDrawText> target) const;
    // The copy of the edited figure holding the lines as its text, shown.
    std::unique_ptr<CDrawObj> MakeShapeCopy() const;
    // Shows the edited object again and forgets the references.
    void ReleaseEdited();
    // The caret rectangle of the current layout.
    Gdiplus::RectF CaretRect(float fontHeight) const;
    void MeasureAll();
    void PlaceAll();
    // Places the measured lines and sets the box to them and the caret; answers the caret rectangle.
    Gdiplus::RectF PlaceAndBound(float fontHeight);
    // The measured sizes go; a change of an open edit is counted.
    void TextChanged();
    // The origin of a line of 'size' at index 'line' below lines of 'sizes'.
    Gdiplus::PointF LineOrigin(const std::vector<Gdiplus::SizeF>& sizes, const Gdiplus::SizeF& size, int line) const;
    bool HasText() const;
    float FontHeight() const;
    // The box as a client rectangle for repainting.
    void InvalidateBox();
    std::u16string& CaretLine() { return m_arrLines[static_cast<size_t>(m_nCaretLine)]; }
};
