#pragma once
// CMeasureShape: what the two measuring figures (the dimension line and the distance-and-angle
// measure) share: the measuring unit and its scale, the label texts and font, the handle cursors, the
// handle hit test and the drawing of the selection handles.
//
// Measuring units are numbered apart from the rulers' units (RulerUnit in editor/view/Rulers.h):
// 0 pixel, 1 inch, 2 centimetre. The scale is page units per measuring unit; a label shows a length
// in page units divided by it.
#include <string>

#include "editor/shapes/DrawShape.h"
#include "platform/PlainText.h"

// The measures' ink: their lines and the label of the dimension line.
constexpr Gdiplus::ARGB kMeasureInk = 0xC8000000;

enum class MeasureUnit : int {
    Pixel = 0,       // "像素", scale 1
    Inch = 1,        // "英寸", scale 96
    Centimetre = 2,  // "厘米", scale 96 / 2.54
};

// The scale of a unit code (any code outside 0 to 2 counts as pixels).
float MeasureUnitScale(int unit);
// The unit word of the labels ("像素" for any code outside 0 to 2).
const char* MeasureUnitWord(int unit);
// The code after 'unit' in the wheel's cycle pixel, inch, centimetre, pixel.
int NextMeasureUnit(int unit);
// The dimension line's label of a length in page units: "%.f" for pixels, "%.2f" otherwise, then the
// unit word ("26.46厘米", "1000像素"). With 'twoDecimals' every unit takes "%.2f" (the bounds).
std::string DimensionLabel(double length, int unit, float scale, bool twoDecimals = false);
// The distance-and-angle label: "旋转<angle>°\n距离 <width> <word>".
std::string DistAxisLabel(double angleDegrees, double width, int unit, float scale);
// The handle cursor of both measures for an object turned by 'angleDegrees' (0 <= a < 360).
CursorSlot MeasureHandleCursor(int n, int mode, double angleDegrees);

class CMeasureShape : public CDrawShape {
public:
    explicit CMeasureShape(CDrawObj* owner);

    // Stores the code and its scale; no repaint, no undo step. Subclasses refresh their label.
    virtual void SetUnit(int unit);
    int GetUnit() const { return m_nUnit; }
    float GetScale() const { return m_fScale; }

    int HasFill() const override { return 0; }
    int IsLinkable() const override { return 0; }
    // Mode 0: the subclass's body test (BodyHitTest); other modes: the first handle square (left and
    // top inclusive) that holds the world point, 0 for none.
    int HitTest(const Gdiplus::PointF& pt, int mode) const override;
    CursorSlot GetHandleCursor(int n, int mode) const override;
    // Square handles in modes 0 to 3: the end handles light yellow, the others green.
    void DrawTracker(CDC* dc, int mode) override;

    // The label font: the text record's face and size, its style flags.
    PlainText::FontSpec LabelFont() const;
    // The size of a label in that font.
    Gdiplus::SizeF MeasureLabel(const std::string& text) const;

    int m_nUnit = 0;       // measuring unit code
    float m_fScale = 1.0f; // page units per measuring unit

protected:
    // Writes and reads unit and scale; a loaded scale that is not a positive number falls back to the
    // unit's own scale.
    void SerializeUnit(CArchive& ar);
    virtual int BodyHitTest(const Gdiplus::PointF& pt) const = 0;
    virtual bool IsEndHandle(int n) const = 0;
};
