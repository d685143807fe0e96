/*
 * Describes in one table how each box-like shape is created by a press and reshaped by the drag,
 * and carries out both steps. A row links a shape code to a stored object kind, whose layout
 * function, if it needs one, comes from a registry that can be changed at run time. Callers look
 * up a row with FindBoxShapeKind, create the object with CreateBoxShape and pass it to
 * BuildBoxShape as the pointer moves. A row counts as offered only when its kind is registered and
 * any builder it needs exists.
 */
#include "editor/view/BoxShapeKinds.h"

#include <algorithm>
#include <array>
#include <map>

#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawColumn.h"
#include "editor/shapes/closed/DrawCube.h"
#include "editor/shapes/closed/DrawPentacle.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/lines/DrawLineArc.h"
#include "editor/shapes/lines/DrawPencil.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

using P = BoxShapeKind::Press;
using S = BoxShapeKind::Step;
constexpr int kRectangleCode = 9;  // the row of codes that name no row
constexpr CursorSlot kCross = CursorSlot::Sys(CursorSlot::System::Cross);
constexpr CursorSlot kBoxCursor = CursorSlot::Table(13);      // rectangles and their kin
constexpr CursorSlot kEllipseCursor = CursorSlot::Table(15);  // ellipses

// code, kind, press layout, press box, bounds after the press, state, move rebuild, cursor
constexpr std::array<BoxShapeKind, 18> kKinds{{
    {7, 9, P::Build, 2, 0, false, 4, S::Build, kCross},                   // "线条" CDrawPencil
    {9, 4, P::Build, 1, 1, true, 4, S::Build, kBoxCursor},                // "绘制矩形" CDrawRect
    {11, 5, P::BoundRect, 1, 1, false, 3, S::HandleDrag, kBoxCursor},     // "圆角矩形" CDrawRoundRect
    {12, 7, P::BoundRect, 1, 1, false, 3, S::None, kEllipseCursor},       // "绘制椭圆" CDrawEllipse
    {17, 8, P::BoundRect, 1, 1, false, 4, S::HandleDrag, kEllipseCursor}, // "闭合椭圆区域" CDrawDEllipse
    {18, 6, P::BoundRect, 1, 1, false, 3, S::HandleDrag, kBoxCursor},     // "双圆角矩形" CDrawDRoundRect
    {22, 42, P::BoundRect, 1, 1, false, 4, S::HandleDrag, kCross},        // "距离标尺" CDrawDistAxis
    {31, 18, P::BoundRect, 1, 1, false, 3, S::HandleDrag, kCross},        // "注释" CDrawMark
    {32, 19, P::BoundRect, 1, 1, false, 3, S::HandleDrag, kCross},        // "圆角注释" CDrawRoundMark
    {33, 21, P::BoundRect, 1, 1, false, 3, S::None, kCross},              // "绘制括号" CDrawBracket
    {34, 22, P::BoundRect, 1, 1, false, 3, S::HandleDrag, kBoxCursor},    // "圆弧文本" CDrawRoundText
    {35, 26, P::Build, 5, 5, false, 4, S::BuildAndBounds, kCross},        // "星形" CDrawPentacle
    {36, 25, P::Build, 1, 1, false, 4, S::BuildAndBounds, kCross},        // "直线弧" CDrawLineArc
    {40, 33, P::BoundRect, 5, 5, false, 3, S::None, kCross},              // "绘制箭头" CDrawArrow
    {41, 34, P::BoundRect, 5, 5, false, 3, S::HandleDrag, kCross},        // "弧形箭头" CDrawArcArrow
    {42, 35, P::BoundRect, 5, 5, false, 3, S::None, kCross},              // "交叉箭头" CDraw4WayArrow
    {43, 36, P::Build, 5, 5, true, 4, S::Build, kCross},                  // "绘制圆柱" CDrawColumn
    {44, 37, P::Build, 5, 5, true, 4, S::Build, kCross},                  // "立方体" CDrawCube
}};

// The layout operations of the shape classes, by stored kind.
template <class T> void BuildRect(CDrawObj* obj, const RectF& box) {
    if (auto* shape = dynamic_cast<T*>(obj))
        shape->CreateRect(box);
}
template <class T> void BuildPoints(CDrawObj* obj, const RectF& box) {
    if (auto* shape = dynamic_cast<T*>(obj))
        shape->BuildPoints(box);
}
template <class T> void BuildFromRect(CDrawObj* obj, const RectF& box) {
    if (auto* shape = dynamic_cast<T*>(obj))
        shape->CreateFromRect(box);
}
// The line runs from the box's origin to its opposite corner. Negative sizes work as well: (100,
// 50, -20, 40) ends at (80, 90).
template <class T> void BuildLine(CDrawObj* obj, const RectF& box) {
    if (auto* shape = dynamic_cast<T*>(obj))
        shape->CreateLine(PointF(box.X, box.Y), PointF(box.X + box.Width, box.Y + box.Height));
}

std::map<int, BoxBuilder>& Builders() {
    // A function-local static is built on first use, so builders can be registered even from other
    // static initializers.
    static std::map<int, BoxBuilder> builders{
        {CDrawRect::kKind, &BuildRect<CDrawRect>},
        {CDrawPencil::kKind, &BuildLine<CDrawPencil>},
        {CDrawLineArc::kKind, &BuildLine<CDrawLineArc>},
        {CDrawPentacle::kKind, &BuildPoints<CDrawPentacle>},
        {CDrawColumn::kKind, &BuildFromRect<CDrawColumn>},
        {CDrawCube::kKind, &BuildFromRect<CDrawCube>},
    };
    return builders;
}

}  // namespace

// The span points into the constant table, so it stays valid for the whole run.
std::span<const BoxShapeKind> BoxShapeKinds() { return kKinds; }

bool IsBoxShapeCode(int shapeCode) {
    return std::any_of(kKinds.begin(), kKinds.end(), [shapeCode](const auto& k) { return k.shapeCode == shapeCode; });
}

// Never fails: a code without a row, such as 10, gives the row of code 9. Use IsBoxShapeCode first
// where the difference matters.
const BoxShapeKind& FindBoxShapeKind(int shapeCode) {
    auto it = std::find_if(kKinds.begin(), kKinds.end(), [shapeCode](const auto& k) { return k.shapeCode == shapeCode; });
    if (it != kKinds.end())
        return *it;
    // Dereferenced without a check, so the table must keep its row for kRectangleCode.
    return *std::find_if(kKinds.begin(), kKinds.end(), [](const auto& k) { return k.shapeCode == kRectangleCode; });
}

// Replaces an existing builder for the kind. A null builder removes the entry, after which rows
// that need it are no longer offered.
void RegisterBoxBuilder(int objectKind, BoxBuilder builder) {
    if (builder)
        Builders()[objectKind] = builder;
    else
        Builders().erase(objectKind);
}

BoxBuilder GetBoxBuilder(int objectKind) {
    auto it = Builders().find(objectKind);
    return it == Builders().end() ? nullptr : it->second;
}

bool IsBoxShapeOffered(const BoxShapeKind& kind) {
    if (!ObjectKindFactory::IsRegistered(kind.objectKind))
        return false;
    // Either phase can need the builder. Code 12 uses BoundRect and None and needs only a
    // registered kind, whereas code 9 builds in both phases and needs a builder too.
    const bool needsBuilder = kind.press == BoxShapeKind::Press::Build || kind.step == BoxShapeKind::Step::Build ||
                              kind.step == BoxShapeKind::Step::BuildAndBounds;
    return !needsBuilder || GetBoxBuilder(kind.objectKind) != nullptr;
}

// Returns null when the row is not offered; otherwise the caller owns the new object.
std::unique_ptr<CDrawObj> CreateBoxShape(const BoxShapeKind& kind, CCanvas* layer, PointF p) {
    if (!IsBoxShapeOffered(kind))
        return nullptr;
    std::unique_ptr<CDrawObj> obj = ObjectKindFactory::Create(kind.objectKind, layer);
    // The press box gives the shape a first size before any drag. For code 7 it is 2 by 0, so a
    // press at (100, 50) builds a line to (102, 50).
    const RectF box(p.X, p.Y, kind.pressWidth, kind.pressHeight);
    // The builder is called without a null check because IsBoxShapeOffered has already required it
    // for Build rows.
    if (kind.press == BoxShapeKind::Press::Build)
        GetBoxBuilder(kind.objectKind)(obj.get(), box);
    else
        obj->SetBoundRect(box);
    if (kind.boundsAfterPress)
        obj->RecalcBounds();
    return obj;
}

void BuildBoxShape(const BoxShapeKind& kind, CDrawObj* obj, PointF d, PointF p) {
    // Rows with HandleDrag or None are not rebuilt here, so the call leaves their objects as they
    // are.
    if (kind.step != BoxShapeKind::Step::Build && kind.step != BoxShapeKind::Step::BuildAndBounds)
        return;
    // Looked up again on each call, as the builder may have been removed since the object was
    // created.
    const BoxBuilder build = GetBoxBuilder(kind.objectKind);
    if (!build)
        return;
    // d is the fixed corner and p the moving one. The size keeps its sign: d = (100, 50) and p =
    // (80, 90) give width -20 and height 40, so builders must cope with negative sizes.
    build(obj, RectF(d.X, d.Y, p.X - d.X, p.Y - d.Y));
    if (kind.step == BoxShapeKind::Step::BuildAndBounds)
        obj->RecalcBounds();
}
