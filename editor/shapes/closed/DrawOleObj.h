#pragma once
// CDrawOleObj: the embedded-object figure (ObjectKind 10, "Shape_OleObj"). Objects of other programs
// cannot be embedded or served here, so the figure is a placeholder: it reads its record, keeps the
// embedded item's bytes as they were read and writes them back unchanged, draws its rectangle with
// its fill, outline and text and a frame with its name, and offers no verbs (opening and the
// properties command do nothing). It is selected, moved, resized and turned like any box figure.
//
// Record after the common object record (little-endian):
//   m_sizeItem   int32 cx, int32 cy (the item's extent in HIMETRIC units, 0.01 mm)
//   the item     in the framework's object form: the word 0 for no item; else the class record
//                (0xFFFF, schema 16 bits, name length 16 bits, "CDrawCntrItem") the first time in the
//                archive, a reference 0x8000 | class index later; then the item's data: a 32-bit
//                length and that many bytes, kept as they are
//   m_bPlaced    int32
//   m_rcBound, m_rcSaved, m_rcReference   4 x float32 each (they win over the common record's)
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/model/DrawObj.h"
#include "platform/FrameworkTypes.h"

class CDrawOleObj;

// The embedded item of a figure: the stored data of an object of another program, kept as bytes.
class CDrawCntrItem {
public:
    static constexpr const char* kClassName = "CDrawCntrItem";
    static constexpr uint16_t kSchema = 0;

    explicit CDrawCntrItem(CDrawOleObj* figure = nullptr) : m_pOleObj(figure) {}

    std::vector<uint8_t> m_data;      // the item's data as read
    CDrawOleObj* m_pOleObj = nullptr;  // the figure that holds the item; not owned
};

class CDrawOleObj : public CDrawObj {
public:
    static constexpr int kKind = 10;
    // Colours (ARGB) of the placeholder's frame and name.
    static constexpr Gdiplus::ARGB kFrameColor = 0xFF707070;
    static constexpr Gdiplus::ARGB kNameColor = 0xFF404040;

    // Starts from the default attributes (nothing is taken from the owner), kind 10, placed.
    explicit CDrawOleObj(CDrawObj* owner);
    ~CDrawOleObj() override;

    const char* GetRuntimeClass() const override { return "CDrawOleObj"; }
    void Serialize(CArchive& ar) override;
    // A copy on 'owner' with its own copy of the item (none when this figure has none); the
    // extent of the copy is (0, 0).
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // The base's bounds, then the bounds, saved and reference rectangles once more and the rotation
    // centre in the middle of the reference rectangle.
    void SetBoundRect(const Gdiplus::RectF& rc) override;
    int GetVertexCount(int mode) const override { return 8; }
    Gdiplus::PointF GetVertex(int n, int mode) const override;
    // No cached path: answers 0.
    int RecalcPath() override { return 0; }
    // The bounds take the rectangle (1 unless it equals them).
    int MoveTo(const Gdiplus::RectF& rc) override;
    // No verbs: nothing happens and the figure stays where it is.
    void OnEditProperties() override {}
    void OnOpen() override {}
    using CDrawObj::Draw;
    using CDrawObj::DrawOutlineOnly;
    using CDrawObj::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    // The figure casts no shadow.
    void DrawShadow(Gdiplus::Graphics* g) override {}

    Gdiplus::RectF GetBoundRect() const { return m_rcBound; }
    CDrawCntrItem* GetItem() const { return m_pItem.get(); }
    // The text of the placeholder's frame: the figure's name.
    std::string GetPlaceholderName() const { return m_strTypeName; }

    CSize m_sizeItem;
    std::unique_ptr<CDrawCntrItem> m_pItem;
};
