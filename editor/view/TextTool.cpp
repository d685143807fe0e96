/*
 * Edits text in place on the drawing, either a new or existing text box or the text of another
 * shape. A press opens an edit, keys and characters change m_arrLines and the caret, and the
 * layout is measured again from these before painting. Positions are kept in the text's own frame,
 * and m_matEdit maps them to the document. The edited object stays hidden in its layer during the
 * edit. FinishEdit commits a copy as one step, or drops or deletes the box when it is empty, and
 * EndEdit then resets the state for the next edit.
 */
#include "editor/view/TextTool.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "editor/model/Canvas.h"
#include "editor/model/DrawingSnapshot.h"
#include "editor/model/DeviceContext.h"
#include "editor/shapes/text/DrawText.h"
#include "editor/view/ToolView.h"
#include "platform/GdiplusBrush.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusPen.h"
#include "platform/PlainText.h"
#include "platform/TextCodec.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using Gdiplus::SizeF;

namespace {

// Measured in place of an empty line, so that the line still has a height and the caret has room.
constexpr const char16_t* kEmptyLineStandIn = u"Q";
constexpr const char* kModifyTitle = "修改文本图形";
constexpr const char* kAddTitle = "添加文本图形";
constexpr float kBoxEpsilon = 1.1920929e-07f;

// Word classes: letters and digits, white space, punctuation (codes below 256); every other
// character is a class of its own.
enum WordClass { kAlnum, kSpace, kPunct, kOther };

WordClass ClassOf(char16_t c) {
    if (c < 256) {
        const auto w = static_cast<wint_t>(c);
        if (std::iswalnum(w)) return kAlnum;
        if (std::iswspace(w)) return kSpace;
        if (std::iswpunct(w)) return kPunct;
    }
    return kOther;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

bool Holds(const RectF& r, const PointF& p) {
    // The right and bottom edges do not belong to the rectangle, so one of zero width or height
    // holds no point.
    return r.X <= p.X && p.X < r.X + r.Width && r.Y <= p.Y && p.Y < r.Y + r.Height;
}

RectF UnionOf(const RectF& a, const RectF& b) {
    RectF u;
    RectF::Union(u, a, b);
    return u;
}

}  // namespace

CDrawTextTool::CDrawTextTool(int shape, CCanvas* layer) : CDrawTool(shape, layer) {
    if (layer) m_font.face = layer->GetFontName();
    m_font.points = 12;
}

CDrawTextTool::~CDrawTextTool() {
    if (m_nEditState != kIdleEdit) {
        if (m_pView) m_pView->SetCaretTimer(false);
        // With a window the running edit is committed; without one the typed text is dropped and
        // the hidden object is merely shown again.
        if (m_pView && m_pView->HasWindow()) {
            FinishEdit();
        } else {
            ReleaseEdited();
            m_nEditState = kIdleEdit;
        }
    }
    ReleaseEdited();
}

// --- mouse ----------------------------------------------------------------------------------------------

void CDrawTextTool::OnLButtonDown(IToolView* view, unsigned flags, const PointF& point) {
    if (CloseActiveItem(view)) return;
    m_pView = view;
    if (!view->HasCapture()) view->CaptureMouse();
    RecordPress(flags, point);
    m_ptDownDoc = DocPointF(view, point);

    if (m_nEditState != kIdleEdit) {
        PointF q = m_ptDownDoc;
        // The box is kept in the text's own frame, so the press is mapped back through the inverse
        // matrix. A matrix that cannot be inverted leaves the point in document coordinates.
        Gdiplus::Matrix inverse = m_matEdit;
        if (inverse.Invert() == Gdiplus::Ok) inverse.TransformPoints(&q, 1);
        const bool open = m_rcBox.Width > kBoxEpsilon && m_rcBox.Height > kBoxEpsilon;
        if (open && !m_arrLines.empty() && Holds(m_rcBox, q)) {
            const auto [line, col] = HitTest(q.X, q.Y + 0.5f * FontHeight());
            m_nCaretLine = line;
            m_nCaretCol = col;
            // The caret rectangle is part of m_rcBox, so the box is computed again after the caret
            // moves.
            RecalcLayout();
            InvalidateBox();
            return;
        }
        // A press outside ends the edit; the next press opens the next one.
        FinishEdit();
        return;
    }

    m_ptAnchor = m_ptDownDoc;
    CDrawObj* obj = m_pLayer->HitTestObject(m_ptDownDoc);
    if (!m_pLayer->m_lstSelection.empty()) view->InvalSelection();  // its marks go from the screen
    m_pLayer->ClearSelection();
    view->UpdatePropertyBar();
    if (!obj) {
        m_bShapeText = 0;
        BeginEdit();
        return;
    }
    OpenObject(obj, m_ptDownDoc);
}

void CDrawTextTool::OnLButtonUp(IToolView* view, unsigned flags, const PointF& point) {
    CDrawTool::OnLButtonUp(view, flags, point);
}

void CDrawTextTool::OnMouseMove(IToolView* view, unsigned flags, const PointF& point) {
    CDrawTool::OnMouseMove(view, flags, point);
}

void CDrawTextTool::OpenObject(CDrawObj* obj, const PointF& docPoint) {
    if (obj->m_nObjectKind == CDrawText::kKind) {
        m_bShapeText = 0;
        m_pEditedText = static_cast<CDrawText*>(obj);
        // The commit fills this copy with the new lines, so the original's text is left alone.
        // Another shape is copied later, in MakeShapeCopy.
        m_pTextCopy.reset(static_cast<CDrawText*>(obj->Clone(m_pLayer, 1)));
    } else {
        m_bShapeText = 1;
        m_pEditedShape = obj;
    }
    m_font.points = obj->m_text->GetTextFontSize();
    m_font.face = obj->GetFontName();
    m_pLineSizes.clear();
    m_pLineOrigins.clear();

    m_arrLines.clear();
    if (m_pEditedText) {
        m_arrLines = m_pEditedText->m_arrLines;
    } else {
        // Every piece between line feeds is a line, empty ones included, so that the text comes back
        // as it was.
        const std::u16string text = TextCodec::Utf8ToUtf16(obj->GetText());
        size_t start = 0;
        // Running to text.size() inclusive adds the piece after the last line feed. "a\n\nb" gives
        // "a" at i = 1, "" at i = 2 and "b" at i = 4.
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == u'\n') {
                m_arrLines.push_back(text.substr(start, i - start));
                start = i + 1;
            }
        }
    }
    // The caret needs a line to stand in, so an object without lines still gets one empty line.
    if (m_arrLines.empty()) m_arrLines.emplace_back();
    SetMatrix(obj->m_matTransform);

    const float fh = FontHeight();
    if (m_pEditedText) {
        RectF p = obj->GetPosition();
        NormalizeRectF(p);
        // LineOrigin puts the first line's top half a line above the anchor, so the anchor goes
        // half a line below the box's top: top 40 and height 20 give 50, and the first line starts
        // at 40 again.
        m_ptAnchor = PointF(p.X + 0.5f * p.Width, p.Y + 0.5f * fh);
    } else {
        const RectF m = obj->MeasureText(obj->GetText());
        m_ptAnchor = PointF(m.X + 0.5f * m.Width, m.Y);
    }
    // The caret must point at an existing line before RecalcLayout, because CaretRect indexes with
    // it. The layout is needed here to have a box for the press test below.
    m_nCaretLine = 0;
    m_nCaretCol = 0;
    RecalcLayout();
    PointF q = docPoint;
    Gdiplus::Matrix inverse = m_matEdit;
    if (inverse.Invert() == Gdiplus::Ok) inverse.TransformPoints(&q, 1);
    if (Holds(m_rcBox, q)) {
        const auto [line, col] = HitTest(q.X, q.Y + 0.5f * fh);
        m_nCaretLine = line;
        m_nCaretCol = col;
        RecalcLayout();
    }
    // Hidden while its text is edited here (the flag is stored with it: a recovery copy being stored
    // gives up first, DrawingSnapshot.h).
    CDrawingSnapshot::BeforeChangeInPlace(m_pLayer);
    obj->m_bVisible = 0;
    m_nEditState = kEditing;
    if (m_pView) {
        m_pView->InvalidateAll(true);
        m_pView->SetCaretTimer(true);
    }
}

// --- edit -----------------------------------------------------------------------------------------------

void CDrawTextTool::BeginEdit() {
    m_guidNewText = NewGuid();
    m_nCaretLine = 0;
    m_nCaretCol = 0;
    m_arrLines.assign(1, std::u16string());
    // On the press path the state is still idle here, so this drops the old line sizes without
    // taking a change serial.
    TextChanged();
    m_nEditState = kEditing;
    RecalcLayout();
    if (m_pView) {
        m_pView->SetCaretTimer(true);
        InvalidateBox();
    }
}

void CDrawTextTool::EndEdit() {
    ReleaseEdited();
    m_guidNewText = GUID{};
    m_arrLines.clear();
    m_pLineOrigins.clear();
    m_pLineSizes.clear();
    m_rcBox = RectF(0, 0, 0, 0);
    m_nEditState = kIdleEdit;
    m_nCaretLine = 0;
    m_nCaretCol = 0;
    if (m_pView) {
        m_pView->SetCaretTimer(false);
        m_pView->InvalidateAll(true);
    }
    m_matEdit.Reset();
}

// Calling this again changes nothing once the pointers are null, so a commit and the EndEdit after
// it can both use it.
void CDrawTextTool::ReleaseEdited() {
    if (m_pEditedText || m_pEditedShape) CDrawingSnapshot::BeforeChangeInPlace(m_pLayer);
    if (m_pEditedText) m_pEditedText->m_bVisible = 1;
    if (m_pEditedShape) m_pEditedShape->m_bVisible = 1;
    m_pEditedText = nullptr;
    m_pEditedShape = nullptr;
    m_pTextCopy.reset();
}

void CDrawTextTool::TextChanged() {
    // CaretUp, CaretDown and DrawEditor compare the number of sizes with the number of lines, so
    // emptying the list is what makes them measure again.
    m_pLineSizes.clear();
    if (m_nEditState != kIdleEdit) m_nTextChangeSerial = CCanvas::NextChangeSerial();
}

bool CDrawTextTool::HasText() const {
    // A line of spaces counts as text; only lines without a single character do not.
    return std::any_of(m_arrLines.begin(), m_arrLines.end(), [](const std::u16string& l) { return !l.empty(); });
}

void CDrawTextTool::FinishEdit() {
    if (m_nEditState == kIdleEdit) return;
    if (m_bShapeText) {
        // A shape's text is committed even when it is empty, since the shape itself stays.
        CommitShapeText(!HasText());
    } else if (HasText()) {
        CommitText();
    } else if (m_pEditedText) {
        // An existing box emptied of its text goes, as one step.
        const GUID guid = m_pEditedText->m_guid;
        ReleaseEdited();
        m_pLayer->DeleteObjectById(guid, 1);
        m_pLayer->m_bModified = 1;
        if (m_pView) m_pView->SetModified();
    }
    EndEdit();
}

void CDrawTextTool::CommitText() {
    // Read before the copy is moved away, as the pointer is null afterwards and the step would
    // take the title of a new text.
    const bool modified = m_pTextCopy != nullptr;
    std::unique_ptr<CDrawText> target = MakeTextBox(std::move(m_pTextCopy));
    ReleaseEdited();
    // The plain pointer is kept because target gives up the object when it goes into the list.
    CDrawText* placed = target.get();
    CObjList list;
    list.push_back(target.release());
    m_pLayer->ReplaceSelected(placed);
    m_pLayer->AddObjects(list, modified ? kModifyTitle : kAddTitle);
    m_pLayer->m_bModified = 1;
    if (m_pView) m_pView->SetModified();
    m_matEdit.Reset();
}

std::unique_ptr<CDrawText> CDrawTextTool::MakeTextBox(std::unique_ptr<CDrawText> target) const {
    // Sizes are measured into a local list and the edit's own layout is left alone, so
    // CommittedFigure can build the same box in the middle of an edit.
    const size_t n = m_arrLines.size();
    std::vector<SizeF> sizes(n);
    for (size_t i = 0; i < n; ++i) sizes[i] = MeasureLine(m_arrLines[i]);
    if (!target) {
        // The GUID the edit chose when it began: a recovery copy and the commit make the same box.
        target = std::make_unique<CDrawText>(m_pLayer);
        if (!m_guidNewText.IsNil()) target->m_guid = m_guidNewText;
    }
    target->ClearLines();

    // The lines as the editor places them; an empty last line is left out.
    const size_t kept = n > 0 && m_arrLines.back().empty() ? n - 1 : n;
    RectF bounds(0, 0, 0, 0);
    // Just one empty line is dropped at the end: "ab", "", "" keeps "ab" and "".
    for (size_t i = 0; i < kept; ++i) {
        const PointF origin = LineOrigin(sizes, sizes[i], int(i));
        target->AddLine(m_arrLines[i]);
        target->m_pLineSizes.push_back(sizes[i]);
        target->m_pLineOrigins.push_back(origin);
        const RectF r(origin.X, origin.Y, sizes[i].Width, sizes[i].Height);
        // The first line replaces the starting rectangle; a union with it would stretch the box to
        // the point (0, 0).
        bounds = i == 0 ? r : UnionOf(bounds, r);
    }
    // The lines' own box: the layout of the font setters keeps its centre and its top, so the text
    // stays where the editor showed it.
    target->SetBoundRect(bounds);
    target->SetFontName(m_font.face);
    target->SetTextFontSize(m_font.points);
    return target;
}

void CDrawTextTool::CommitShapeText(bool /*emptied*/) {
    if (!m_pEditedShape) return;
    // The copy has to be made before ReleaseEdited, which clears m_pEditedShape.
    std::unique_ptr<CDrawObj> copy = MakeShapeCopy();
    ReleaseEdited();
    CDrawObj* placed = copy.get();
    CObjList list;
    list.push_back(copy.release());
    m_pLayer->ReplaceSelected(placed);
    m_pLayer->AddObjects(list, kModifyTitle);
    m_pLayer->m_bModified = 1;
    if (m_pView) m_pView->SetModified();
    m_matEdit.Reset();
}

std::unique_ptr<CDrawObj> CDrawTextTool::MakeShapeCopy() const {
    std::unique_ptr<CDrawObj> copy(m_pEditedShape->Clone(m_pLayer, 1));
    std::u16string joined;
    for (size_t i = 0; i < m_arrLines.size(); ++i) {
        // Undoes the split of OpenObject: "a", "", "b" becomes "a\n\nb".
        if (i > 0) joined += u'\n';
        joined += m_arrLines[i];
    }
    copy->SetFontName(m_font.face);
    copy->SetTextFontSize(m_font.points);
    copy->SetTextString(TextCodec::Utf16ToUtf8(joined));
    // The original is hidden during the edit, so the copy is made visible explicitly.
    copy->m_bVisible = 1;
    return copy;
}

// Gives the result FinishEdit would commit now, without ending the edit. A figure without a
// replaced object is an addition, a replaced object without a figure is a deletion, and nullopt
// means there is nothing to substitute.
std::optional<CDrawingSnapshot::Substitute> CDrawTextTool::CommittedFigure() const {
    if (m_nEditState == kIdleEdit || !m_pLayer) return std::nullopt;
    CDrawingSnapshot::Substitute committed;
    committed.layer = m_pLayer;
    if (m_bShapeText) {
        // (as CommitShapeText)
        if (!m_pEditedShape) return std::nullopt;
        committed.replaced = m_pEditedShape;
        committed.figure = MakeShapeCopy();
    } else if (HasText()) {
        // (as CommitText) The edited box's copy stays the edit's: a copy of it takes the lines.
        std::unique_ptr<CDrawText> target;
        if (m_pTextCopy) target.reset(static_cast<CDrawText*>(m_pTextCopy->Clone(m_pLayer, 1)));
        committed.replaced = m_pEditedText;
        committed.figure = MakeTextBox(std::move(target));
    } else if (m_pEditedText) {
        committed.replaced = m_pEditedText;  // an emptied box: the commit deletes it
        return committed;
    } else {
        return std::nullopt;  // a new text still empty: the commit drops it
    }
    return committed;
}

void CDrawTextTool::ToggleCaret() {
    m_bCaretOn = !m_bCaretOn;
    if (m_pView) m_pView->InvalidateAll(true);
}

void CDrawTextTool::SetFontName(const std::string& name) {
    m_font.face = name;
    // The sizes are dropped but nothing is repainted here; the next layout or drawing measures
    // with the new font.
    TextChanged();
}

void CDrawTextTool::SetFontSize(int points) {
    m_font.points = points;
    TextChanged();
}

void CDrawTextTool::SetMatrix(const Gdiplus::Matrix& matrix) {
    float e[6];
    matrix.GetElements(e);
    m_matEdit.SetElements(e[0], e[1], e[2], e[3], e[4], e[5]);
}

// --- input ----------------------------------------------------------------------------------------------

bool CDrawTextTool::OnKeyDown(unsigned key, bool control) {
    bool known = true;
    if (m_nEditState != kIdleEdit) {
        switch (key) {
        case kVkBack: control ? DeleteWordBack() : DeleteBack(); break;
        case kVkReturn: BreakLine(); break;
        case kVkEnd:
            // The line changes first, because the column is then taken from the new line's length.
            if (control) m_nCaretLine = static_cast<int>(m_arrLines.size()) - 1;
            m_nCaretCol = static_cast<int>(CaretLine().size());
            break;
        case kVkHome:
            if (control) m_nCaretLine = 0;
            m_nCaretCol = 0;
            break;
        case kVkLeft: control ? CaretWordLeft() : CaretLeft(); break;
        case kVkRight: control ? CaretWordRight() : CaretRight(); break;
        case kVkUp: CaretUp(); break;
        case kVkDown: CaretDown(); break;
        case kVkDelete: control ? DeleteWordForward() : DeleteForward(); break;
        default: known = false; break;
        }
    } else {
        // The same keys as in the switch above, so the answer does not depend on whether an edit
        // is open; a key added there belongs here too.
        known = key == kVkBack || key == kVkReturn || key == kVkEnd || key == kVkHome || key == kVkLeft ||
                key == kVkRight || key == kVkUp || key == kVkDown || key == kVkDelete;
    }
    RecalcLayout();
    if (m_pView) m_pView->InvalidateAll(true);
    return known;
}

bool CDrawTextTool::OnChar(char32_t code) {
    if (m_nEditState == kIdleEdit) return false;
    // Enter and Backspace are handled as keys in OnKeyDown; their control characters must not end
    // up in the text.
    const bool insert = !IsControl(code);
    if (insert) {
        if (code > 0xFFFF) {
            // Beyond 0xFFFF a character takes two UTF-16 units: 0x1F600 gives v = 0xF600, high
            // unit 0xD800 + 0x3D = 0xD83D and low unit 0xDC00 + 0x200 = 0xDE00.
            const char32_t v = code - 0x10000;
            InsertString(std::u16string{char16_t(0xD800 + (v >> 10)), char16_t(0xDC00 + (v & 0x3FF))});
        } else {
            InsertString(std::u16string(1, char16_t(code)));
        }
        RecalcLayout();
    }
    if (m_pView) m_pView->InvalidateAll(true);
    return insert;
}

size_t CDrawTextTool::InsertText(const std::u16string& text) {
    if (m_nEditState == kIdleEdit) return 0;
    const std::u16string s = text.substr(0, text.find(u'\0'));
    InsertString(s);
    return s.size();
}

bool CDrawTextTool::PasteText(const std::u16string& text) {
    if (m_nEditState == kIdleEdit) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            // A CR LF pair is one line break, so the LF is skipped; a lone CR or LF also breaks
            // the line.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            BreakLine();
        } else if (c != u'\0') {
            InsertChar(c);
            // InsertChar leaves the caret in front of the new character, unlike InsertString.
            ++m_nCaretCol;
        }
    }
    if (m_nEditState == kEmptied) m_nEditState = kEditing;
    if (m_pView) m_pView->InvalidateAll(true);
    return true;
}

void CDrawTextTool::InsertChar(char16_t c) {
    CaretLine().insert(static_cast<size_t>(m_nCaretCol), 1, c);
    TextChanged();
}

void CDrawTextTool::InsertString(const std::u16string& s) {
    if (m_arrLines.empty()) return;
    CaretLine().insert(static_cast<size_t>(m_nCaretCol), s);
    m_nCaretCol += static_cast<int>(s.size());
    if (m_nEditState == kEmptied && !s.empty()) m_nEditState = kEditing;
    TextChanged();
}

// --- caret moves and edits ----------------------------------------------------------------------------

void CDrawTextTool::CaretLeft() {
    if (m_nCaretCol > 0) {
        --m_nCaretCol;
    } else if (m_nCaretLine > 0) {
        --m_nCaretLine;
        m_nCaretCol = static_cast<int>(CaretLine().size());
    }
}

void CDrawTextTool::CaretRight() {
    if (m_nCaretCol < static_cast<int>(CaretLine().size())) {
        ++m_nCaretCol;
    } else if (m_nCaretLine + 1 < static_cast<int>(m_arrLines.size())) {
        ++m_nCaretLine;
        m_nCaretCol = 0;
    }
}

void CDrawTextTool::CaretWordLeft() {
    if (m_nCaretCol == 0) {
        CaretLeft();
        return;
    }
    const std::u16string& line = CaretLine();
    // The character before the caret sets the class, and the whole run of that class is passed. In
    // "ab  cd" the caret goes from 6 to 4, then over the spaces to 2, then to 0.
    const WordClass cls = ClassOf(line[static_cast<size_t>(m_nCaretCol) - 1]);
    if (cls == kOther) {
        --m_nCaretCol;
        return;
    }
    while (m_nCaretCol > 0 && ClassOf(line[static_cast<size_t>(m_nCaretCol) - 1]) == cls) --m_nCaretCol;
}

void CDrawTextTool::CaretWordRight() {
    const std::u16string& line = CaretLine();
    const int len = static_cast<int>(line.size());
    if (m_nCaretCol >= len) {
        CaretRight();
        return;
    }
    // Here the character after the caret decides, so "ab  cd" is walked as 0, 2, 4, 6.
    const WordClass cls = ClassOf(line[static_cast<size_t>(m_nCaretCol)]);
    if (cls == kOther) {
        ++m_nCaretCol;
        return;
    }
    while (m_nCaretCol < len && ClassOf(line[static_cast<size_t>(m_nCaretCol)]) == cls) ++m_nCaretCol;
}

void CDrawTextTool::CaretUp() {
    if (m_pLineSizes.size() != m_arrLines.size()) MeasureAll();
    const PointF p = GetCharPos(m_nCaretLine, m_nCaretCol);
    const float h = m_pLineSizes.empty() ? 0 : m_pLineSizes[0].Height;
    const auto [line, col] = HitTest(p.X, p.Y - h);
    m_nCaretLine = line;
    m_nCaretCol = col;
}

void CDrawTextTool::CaretDown() {
    if (m_nCaretLine + 1 >= static_cast<int>(m_arrLines.size())) return;
    if (m_pLineSizes.size() != m_arrLines.size()) MeasureAll();
    const PointF p = GetCharPos(m_nCaretLine, m_nCaretCol);
    const float h = m_pLineSizes.empty() ? 0 : m_pLineSizes[0].Height;
    const auto [line, col] = HitTest(p.X, p.Y + h);
    m_nCaretLine = line;
    m_nCaretCol = col;
}

void CDrawTextTool::BreakLine() {
    if (m_arrLines.empty()) return;
    std::u16string& line = CaretLine();
    // The tail is copied before the line is cut, and the reference is not used after the insert,
    // which may move the strings in memory.
    std::u16string tail = line.substr(static_cast<size_t>(m_nCaretCol));
    line.erase(static_cast<size_t>(m_nCaretCol));
    m_arrLines.insert(m_arrLines.begin() + m_nCaretLine + 1, std::move(tail));
    ++m_nCaretLine;
    m_nCaretCol = 0;
    TextChanged();
}

void CDrawTextTool::DeleteBack() {
    if (m_arrLines.empty()) return;
    if (m_nCaretCol == 0) {
        if (m_nCaretLine == 0) return;
        std::u16string& above = m_arrLines[static_cast<size_t>(m_nCaretLine) - 1];
        // The old length of the line above is where the caret belongs after the join: "ab" and
        // "cd" become "abcd" with the caret at 2.
        const int join = static_cast<int>(above.size());
        above += CaretLine();
        m_arrLines.erase(m_arrLines.begin() + m_nCaretLine);
        --m_nCaretLine;
        m_nCaretCol = join;
    } else {
        CaretLine().erase(static_cast<size_t>(m_nCaretCol) - 1, 1);
        --m_nCaretCol;
    }
    TextChanged();
}

void CDrawTextTool::DeleteWordBack() {
    if (m_arrLines.empty()) return;
    if (m_nCaretCol == 0) {
        DeleteBack();
        return;
    }
    // The old column is kept because CaretWordLeft moves the caret to the start of the word. In
    // "ab cd" from 5 it stops at 3, and two characters go.
    const int end = m_nCaretCol;
    CaretWordLeft();
    CaretLine().erase(static_cast<size_t>(m_nCaretCol), static_cast<size_t>(end - m_nCaretCol));
    TextChanged();
}

void CDrawTextTool::DeleteForward() {
    if (m_arrLines.empty()) return;
    const bool atEnd = m_nCaretCol >= static_cast<int>(CaretLine().size());
    if (atEnd) {
        if (m_nCaretLine + 1 >= static_cast<int>(m_arrLines.size())) return;
        CaretLine() += m_arrLines[static_cast<size_t>(m_nCaretLine) + 1];
        m_arrLines.erase(m_arrLines.begin() + m_nCaretLine + 1);
    } else {
        CaretLine().erase(static_cast<size_t>(m_nCaretCol), 1);
    }
    TextChanged();
    // kEmptied still counts as an open edit, as it differs from kIdleEdit; typing sets it back to
    // kEditing.
    if (m_arrLines.size() == 1 && m_arrLines[0].empty()) m_nEditState = kEmptied;
}

void CDrawTextTool::DeleteWordForward() {
    if (m_arrLines.empty()) return;
    std::u16string& line = CaretLine();
    const int len = static_cast<int>(line.size());
    if (m_nCaretCol >= len) {
        DeleteForward();
        return;
    }
    const WordClass cls = ClassOf(line[static_cast<size_t>(m_nCaretCol)]);
    int end = m_nCaretCol + 1;  // a character of its own class is removed alone
    if (cls != kOther)
        while (end < len && ClassOf(line[static_cast<size_t>(end)]) == cls) ++end;
    // The caret stays where it is and the text closes up: "ab  cd" from column 0 leaves "  cd",
    // spaces included.
    line.erase(static_cast<size_t>(m_nCaretCol), static_cast<size_t>(end - m_nCaretCol));
    TextChanged();
    if (m_arrLines.size() == 1 && m_arrLines[0].empty()) m_nEditState = kEmptied;
}

// --- layout ---------------------------------------------------------------------------------------------

float CDrawTextTool::FontHeight() const { return std::trunc(TextMeasure::LineHeight(m_font)); }

SizeF CDrawTextTool::MeasureLine(const std::u16string& line) const {
    return TextMeasure::Measure(line.empty() ? std::u16string(kEmptyLineStandIn) : line, m_font);
}

void CDrawTextTool::MeasureAll() {
    m_pLineSizes.resize(m_arrLines.size());
    for (size_t i = 0; i < m_arrLines.size(); ++i) m_pLineSizes[i] = MeasureLine(m_arrLines[i]);
}

PointF CDrawTextTool::GetLineOrigin(const SizeF& size, int line) const { return LineOrigin(m_pLineSizes, size, line); }

PointF CDrawTextTool::LineOrigin(const std::vector<SizeF>& sizes, const SizeF& size, int line) const {
    float above = 0;
    for (int i = 0; i < line && static_cast<size_t>(i) < sizes.size(); ++i)
        above += sizes[static_cast<size_t>(i)].Height;
    const float h0 = sizes.empty() ? size.Height : sizes[0].Height;
    const float y = std::trunc(m_ptAnchor.Y - 0.5f * h0 + above);
    float x = m_ptAnchor.X;
    if (m_nAlign == 2) x = std::trunc(m_ptAnchor.X - 0.5f * size.Width);
    else if (m_nAlign == 3) x = std::trunc(m_ptAnchor.X - size.Width);
    return PointF(x, y);
}

// Needs a current size for each line, so MeasureAll has to run first.
void CDrawTextTool::PlaceAll() {
    m_pLineOrigins.resize(m_arrLines.size());
    for (size_t i = 0; i < m_arrLines.size(); ++i) m_pLineOrigins[i] = GetLineOrigin(m_pLineSizes[i], int(i));
}

PointF CDrawTextTool::GetCharPos(int line, int col) const {
    const std::u16string& text = m_arrLines[static_cast<size_t>(line)];
    // An empty prefix has the height of a line and no width: column 0 is the line's left edge.
    SizeF a = MeasureLine(text.substr(0, static_cast<size_t>(col)));
    if (col == 0) a.Width = 0;
    const SizeF b = MeasureLine(text);
    float x = 0;
    switch (m_nAlign) {
    case 1: x = m_ptAnchor.X + a.Width; break;
    case 2: x = m_ptAnchor.X + a.Width - 0.5f * b.Width; break;
    case 3: x = m_ptAnchor.X + a.Width - b.Width; break;
    default: return PointF(0, 0);
    }
    // Counted from the anchor, as HitTest does, so y is about the middle of the line and not its
    // top.
    return PointF(x, m_ptAnchor.Y + float(line) * a.Height);
}

int CDrawTextTool::ColumnFromX(float x, int line) const {
    const int len = static_cast<int>(m_arrLines[static_cast<size_t>(line)].size());
    // Returns the first column whose left edge is at or beyond x, with x relative to the anchor.
    // Left-aligned edges 0, 10, 20 and x = 4 give column 1, so a press within a character puts the
    // caret behind it.
    for (int i = 0; i < len; ++i)
        if (x <= GetCharPos(line, i).X - m_ptAnchor.X) return i;
    return len;
}

std::pair<int, int> CDrawTextTool::HitTest(float x, float y) const {
    if (m_arrLines.empty()) return {0, 0};
    const float h = MeasureLine(m_arrLines[0]).Height;
    int line = h > 0 ? static_cast<int>(std::floor((y - m_ptAnchor.Y) / h)) : 0;
    line = std::clamp(line, 0, static_cast<int>(m_arrLines.size()) - 1);
    const int len = static_cast<int>(m_arrLines[static_cast<size_t>(line)].size());
    return {line, std::min(ColumnFromX(x - m_ptAnchor.X, line), len)};
}

// The rectangle spans from the line's start to the caret, so its right edge is what DrawEditor
// places the bar by. Column 0 has no prefix and gets a rectangle one unit wide. Sizes and origins
// must be current, since both are indexed by the caret line.
RectF CDrawTextTool::CaretRect(float fh) const {
    const size_t n = static_cast<size_t>(m_nCaretLine);
    const PointF o = m_pLineOrigins[n];
    const std::u16string& line = m_arrLines[n];
    if (m_nCaretCol == 0) return RectF(o.X + float(int(fh) / 5), o.Y, 1, fh);
    if (m_nCaretCol >= static_cast<int>(line.size())) return RectF(o.X, o.Y, m_pLineSizes[n].Width, m_pLineSizes[n].Height);
    const SizeF prefix = MeasureLine(line.substr(0, static_cast<size_t>(m_nCaretCol)));
    return RectF(o.X, o.Y, prefix.Width, prefix.Height);
}

void CDrawTextTool::RecalcLayout() {
    if (m_arrLines.empty()) return;
    MeasureAll();
    PlaceAndBound(FontHeight());
}

RectF CDrawTextTool::PlaceAndBound(float fontHeight) {
    // The origins come first, because CaretRect and the box read them.
    PlaceAll();
    const RectF caretRect = CaretRect(fontHeight);
    RectF box = caretRect;
    for (size_t i = 0; i < m_arrLines.size(); ++i)
        box = UnionOf(box, RectF(m_pLineOrigins[i].X, m_pLineOrigins[i].Y, m_pLineSizes[i].Width, m_pLineSizes[i].Height));
    m_rcBox = box;
    return caretRect;
}

void CDrawTextTool::InvalidateBox() {
    if (!m_pView) return;
    RectF b = TransformRectBounds(m_rcBox, nullptr, m_matEdit);
    // Rounded outwards and widened: X = 10.4 with width 5 gives left 10 - 2 = 8 and right 16 + 3 =
    // 19, which leaves room for the frame drawn on the border.
    CRect rc(int(std::floor(b.X)) - 2, int(std::floor(b.Y)) - 2, int(std::ceil(b.X + b.Width)) + 3,
             int(std::ceil(b.Y + b.Height)) + 3);
    m_pView->DocToClient(rc);
    rc.NormalizeRect();
    m_pView->InvalidateClientRect(rc, true);
}

// --- painting -------------------------------------------------------------------------------------------

void CDrawTextTool::Draw(CDC* dc) {
    CDrawTool::Draw(dc);
    DrawEditor(dc, m_bCaretOn != 0);
}

void CDrawTextTool::DrawEditor(CDC* dc, bool caret) {
    if (!dc || !dc->GetSafeHdc() || m_arrLines.empty()) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const auto state = g.BeginContainer();
    g.MultiplyTransform(&m_matEdit);
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    if (m_pLineSizes.size() != m_arrLines.size()) MeasureAll();
    const float fh = FontHeight();
    const RectF caretRect = PlaceAndBound(fh);

    Gdiplus::SolidBrush text{Gdiplus::Color(kTextColor)};
    const PlainText::FontSpec font{m_font.face, static_cast<float>(m_font.points), 0};
    // All lines go into one path that is filled once; with winding fill, overlapping outlines that
    // run the same way do not cut holes in each other.
    Gdiplus::GraphicsPath letters(Gdiplus::FillModeWinding);
    for (size_t i = 0; i < m_arrLines.size(); ++i) {
        if (m_arrLines[i].empty()) continue;
        PlainText::AddStringToPath(letters, TextCodec::Utf16ToUtf8(m_arrLines[i]), font,
                                   RectF(m_pLineOrigins[i].X, m_pLineOrigins[i].Y, 0, 0), PlainText::LayoutFormat{});
    }
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.FillPath(&text, &letters);

    if (caret) {
        // Integer division: 12 points shift the bar left by 2.
        const float x = caretRect.X - float(m_font.points / 5);
        if (m_nCaretCol == 0) {
            g.FillRectangle(&text, x, caretRect.Y, 1.0f, fh);
        } else {
            Gdiplus::Pen pen(Gdiplus::Color(kFrameColor), 2);
            g.DrawLine(&pen, x + caretRect.Width, caretRect.Y, x + caretRect.Width, caretRect.Y + caretRect.Height);
        }
    }
    // Width 0 makes GDI+ draw a line one pixel wide, whatever the matrix scales by.
    Gdiplus::Pen frame(Gdiplus::Color(kFrameColor), 0);
    g.DrawRectangle(&frame, m_rcBox);
    g.EndContainer(state);
}
