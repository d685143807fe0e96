#pragma once
// A view for tool tests: the client area is 800 x 600 pixels whose point (100, 50) is the document's
// origin (zoom 1), the selection operations behave as the drawing view's, and everything else a tool
// asks for (capture, cursor, repaints, the property bar, the modified mark) is recorded. A gesture is
// a script of presses, moves and releases in client coordinates.
#include <gtest/gtest.h>

#include <vector>

#include "editor/model/Canvas.h"
#include "editor/view/DrawTool.h"
#include "editor/view/ToolView.h"

class FakeToolView : public IToolView {
public:
    static constexpr int kOriginX = 100;
    static constexpr int kOriginY = 50;

    explicit FakeToolView(CCanvas* layer) : m_layer(layer) {}

    // --- coordinates ---
    void ClientToDoc(CPoint& pt) const override {
        pt.x -= kOriginX;
        pt.y -= kOriginY;
    }
    void ClientToDocRect(CRect& rc) const override {
        rc = CRect(rc.left - kOriginX, rc.top - kOriginY, rc.right - kOriginX, rc.bottom - kOriginY);
    }
    void DocToClient(CRect& rc) const override {
        rc = CRect(rc.left + kOriginX, rc.top + kOriginY, rc.right + kOriginX, rc.bottom + kOriginY);
    }
    float GetZoomFactor() const override { return 1.0f; }
    CRect GetClientRect() const override { return CRect(0, 0, 800, 600); }
    Gdiplus::PointF SnapToGrid(Gdiplus::PointF pt) const override { return pt; }
    Gdiplus::PointF GetRawMousePoint() const override { return rawMouse; }
    bool IsSnapToEdges() const override { return snapToEdges; }

    // --- repainting ---
    void InvalidateClientRect(const CRect& rc, bool) override { invalidated.push_back(rc); }
    void InvalidateAll(bool) override { ++fullRepaints; }
    void InvalObj(CDrawObj*) override { ++objectRepaints; }

    // --- pointer and keyboard ---
    void CaptureMouse() override {
        EXPECT_FALSE(capture) << "the mouse is captured twice";
        capture = true;
    }
    void ReleaseMouse() override { capture = false; }
    bool HasCapture() const override { return capture; }
    bool HasFocus() const override { return focus; }
    void SetCursor(CursorSlot c) override { cursor = c; }
    unsigned GetModifierKeys() const override { return keys; }

    // --- document, layer and selection ---
    CDrawDoc* GetDrawDoc() const override { return nullptr; }
    CCanvas* GetCurrentLayer() const override { return m_layer; }
    CObjList& GetSelection() override { return m_layer->m_lstSelection; }
    void Select(CDrawObj* obj, bool add) override {
        if (!obj)
            return;
        if (add && !IsSelected(obj)) {
            m_layer->AddToSelection(obj);
            InvalObj(obj);
        } else {
            m_layer->RemoveFromSelection(obj);
            InvalidateAll(true);
        }
    }
    void Deselect(CDrawObj* obj) override {
        InvalObj(obj);
        m_layer->RemoveFromSelection(obj);
    }
    void SelectInRect(const CRect& clientRect, int) override {
        CRect rc = clientRect;
        ClientToDocRect(rc);
        m_layer->ClearSelection();
        const Gdiplus::RectF r(static_cast<float>(rc.left), static_cast<float>(rc.top),
                               static_cast<float>(rc.Width()), static_cast<float>(rc.Height()));
        for (CDrawObj* obj : CObjList(m_layer->m_lstMembers)) {
            if (!obj->IntersectsRect(r))
                continue;
            if (IsSelected(obj))
                Select(obj, false);
            else {
                m_layer->AddToSelection(obj);
                InvalObj(obj);
            }
        }
        InvalidateAll(true);
        UpdatePropertyBar();
    }
    void SetModified() override { ++modifiedMarks; }
    void UpdatePropertyBar() override { ++propertyBarUpdates; }
    bool CloseInPlaceItem() override {
        const bool was = inPlaceItem;
        inPlaceItem = false;
        return was;
    }
    void SetCaretTimer(bool run) override { caretTimer = run; }
    bool HasWindow() const override { return window; }

    // Whether the object is selected, on its own or inside the selection group.
    bool IsSelected(const CDrawObj* obj) const {
        for (const CDrawObj* entry : m_layer->m_lstSelection) {
            if (entry == obj)
                return true;
            if (entry->m_nObjectKind == 3)
                for (const CDrawObj* m : static_cast<const CDrawCombo*>(entry)->m_lstMembers)
                    if (m->m_guid == obj->m_guid)
                        return true;
        }
        return false;
    }
    // The selected figures: the entries, with a selection group's members in its place.
    std::vector<const CDrawObj*> SelectedFigures() const {
        std::vector<const CDrawObj*> out;
        for (const CDrawObj* entry : m_layer->m_lstSelection) {
            if (entry->m_nObjectKind == 3 && m_layer->GetMemberIndex(entry) < 0)
                for (const CDrawObj* m : static_cast<const CDrawCombo*>(entry)->m_lstMembers)
                    out.push_back(m);
            else
                out.push_back(entry);
        }
        return out;
    }

    bool snapToEdges = true;
    bool capture = false;
    bool focus = true;
    bool inPlaceItem = false;
    bool caretTimer = false;  // the text tool's caret timer runs
    bool window = true;       // the view still has its window
    unsigned keys = 0;
    Gdiplus::PointF rawMouse;  // the unsnapped pointer: the point of the gesture's last step
    CursorSlot cursor;
    std::vector<CRect> invalidated;
    int fullRepaints = 0;
    int objectRepaints = 0;
    int modifiedMarks = 0;
    int propertyBarUpdates = 0;

private:
    CCanvas* m_layer;
};

// Client point of a document point in the fake view.
inline Gdiplus::PointF ClientOf(float docX, float docY) {
    return Gdiplus::PointF(docX + FakeToolView::kOriginX, docY + FakeToolView::kOriginY);
}

// A gesture script on a tool, in document coordinates (the script converts them to client points).
// Modifier flags go with the events; 'keys' of the view follows them, as the keyboard would.
class Gesture {
public:
    Gesture(FakeToolView& view, CDrawTool& tool) : m_view(view), m_tool(tool) {}

    Gesture& Press(float x, float y, unsigned mods = 0) {
        m_view.keys = mods;
        m_view.rawMouse = ClientOf(x, y);
        m_tool.OnLButtonDown(&m_view, kMouseLeftButton | mods, ClientOf(x, y));
        return *this;
    }
    Gesture& Move(float x, float y, unsigned mods = 0) {
        m_view.keys = mods;
        m_view.rawMouse = ClientOf(x, y);
        m_tool.OnMouseMove(&m_view, kMouseLeftButton | mods, ClientOf(x, y));
        return *this;
    }
    // A move with no button held (hover).
    Gesture& Hover(float x, float y) {
        m_view.keys = 0;
        m_view.rawMouse = ClientOf(x, y);
        m_tool.OnMouseMove(&m_view, 0, ClientOf(x, y));
        return *this;
    }
    // The release, after which the view lets go of the pointer as the drawing view does: between
    // the clicks of a figure placed click by click no capture is held.
    Gesture& Release(float x, float y, unsigned mods = 0) {
        m_view.keys = mods;
        m_view.rawMouse = ClientOf(x, y);
        m_tool.OnLButtonUp(&m_view, mods, ClientOf(x, y));
        m_view.keys = 0;
        m_view.ReleaseMouse();
        return *this;
    }
    Gesture& DoubleClick(float x, float y, unsigned mods = 0) {
        m_view.rawMouse = ClientOf(x, y);
        m_tool.OnLButtonDblClk(&m_view, kMouseLeftButton | mods, ClientOf(x, y));
        return *this;
    }
    // Press, 'steps' even moves, release.
    Gesture& Drag(float x0, float y0, float x1, float y1, unsigned mods = 0, int steps = 4) {
        Press(x0, y0, mods);
        for (int i = 1; i <= steps; ++i)
            Move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, mods);
        return Release(x1, y1, mods);
    }
    Gesture& Click(float x, float y, unsigned mods = 0) { return Press(x, y, mods).Release(x, y, mods); }

private:
    FakeToolView& m_view;
    CDrawTool& m_tool;
};
