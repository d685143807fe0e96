#pragma once
// CDrawObj: the base of everything that can be drawn in a document: shapes, groups, selection
// groups and layers.
//
// Frames: the object's own geometry (m_rcBound, its path) lies in the object frame; the world matrix
// m_matTransform maps it to the document (world) frame. m_rcReference is the frame of the handle
// positions, the rotation centre and the rotation-handle point, which are carried into m_rcBound by
// MapPointBetweenRects before the world matrix. m_matShadow is an extra object-frame transform used
// by the shear preview and the shadow bounds; m_matRotate is the rotation-only companion of the world
// matrix and the frame of the fill rectangle m_rcLayout.
//
// Units: document units (one unit is one pixel at zoom 1), y downwards; angles given to the matrices
// are degrees (clockwise on screen); Rotate takes radians, SetRotation degrees.
//
// Ownership: an object owns its members (records, matrices, the rich-text renderer). It never owns its
// owner m_pCanvas. Objects are made with new by their creator and deleted through the virtual
// destructor by their owner (layer, group or undo history); they are never copied by value.
//
// The virtual operations keep one fixed order, which every drawable class overrides by; the numbers
// in the comments give that order.
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "attributes/records/FillStruct.h"
#include "attributes/records/LineStruct.h"
#include "attributes/records/ShadowStruct.h"
#include "attributes/records/TextStruct.h"
#include "editor/model/CursorSlot.h"
#include "editor/model/DeviceContext.h"
#include "editor/model/LogFont.h"
#include "editor/model/PropertyValue.h"
#include "editor/model/SharedRecord.h"
#include "editor/model/TypeName.h"
#include "platform/Gdiplus.h"
#include "platform/Guid.h"
#include "platform/SlabPool.h"

// Angles: the records and the property bar speak degrees, the matrices and rotations radians.
inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2 * std::numbers::pi;
inline constexpr double kRadiansPerDegree = std::numbers::pi / 180;

class CArchive;
class CDrawEditEx;
namespace RazevoVari {
class Line2D;
}

// Key flags handed to the handle drags and the shear preview by the tools (the mouse message's
// key word).
constexpr unsigned kKeyShift = 0x0004;
constexpr unsigned kKeyControl = 0x0008;

// Lock bits of CDrawObj::m_nLockFlags; each is a named property.
enum LockFlag : int {
    LOCK_WIDTH = 0x1,       // "宽度"
    LOCK_HEIGHT = 0x2,      // "高度"
    LOCK_ASPECT = 0x4,      // "纵横比"
    LOCK_SCALE = 0x8,       // "放缩"
    LOCK_X = 0x10,          // "X方向"
    LOCK_Y = 0x20,          // "Y方向"
    LOCK_ROTATE = 0x100,    // "旋转": Rotate and SetRotation do nothing
    LOCK_DELETE = 0x400,    // "删除": the layer does not delete the object
    LOCK_DISSOLVE = 0x800,  // "分解": a group may be dissolved (set by default)
};

class CDrawObj {
public:
    // A record of a connector attached to this object; connectors fill and read it, this class only
    // keeps the array.
    struct LinkFigure {
        GUID link{};     // the connector
        int vertex = 0;  // the vertex of this object it is attached to (from 1)
    };

    // Every member at its default; no owner, kind 0.
    CDrawObj();
    // A new object for 'owner' (the layer or group that will hold it): a new GUID, kind 10, and the
    // owner's current records, frame colour and style and settings; the thin inner frame is
    // 0xFF000000. A null owner gives the defaults with kind 10.
    explicit CDrawObj(CDrawObj* owner);
    CDrawObj(const CDrawObj&) = delete;
    CDrawObj& operator=(const CDrawObj&) = delete;
    // Drawable objects come in their thousands in a few sizes and mostly go together: their memory
    // is cut from the slab pool rather than searched for in the general heap, aligned as the class
    // needs (no drawable class holds a member aligned beyond it; NewCopy checks).
    static void* operator new(size_t size) { return SlabPool::Allocate(size, alignof(CDrawObj)); }
    static void operator delete(void* block, size_t size) noexcept { SlabPool::Release(block, size); }

    // --- virtual operations, in their fixed order ---------------------------------------------
    /* 1 */ virtual const char* GetRuntimeClass() const { return "CDrawObj"; }
    /* 2 */ virtual ~CDrawObj();
    // The common object record (GUID text, 152 bytes of geometry and flags, then the fill, shadow,
    // text and line records). Every class's own Serialize calls this one first. Archive errors pass
    // through as CArchiveException and leave the object partly loaded; so does geometry beyond the
    // limits of GeometryLimits.h (rectangles, rotation centre, matrix elements, line width and arrow
    // sizes, shadow offsets). A matrix that cannot be inverted loads.
    /* 3 */ virtual void Serialize(CArchive& ar);
    /* 4 */ virtual void AssertValid() const {}
    /* 5 */ virtual void Dump() const {}
    // A new object of the same class on 'owner' (the caller owns it); non-zero copyGuid keeps the
    // GUID. The base makes nothing; classes build their copy with CopyCommonTo.
    /* 6 */ virtual CDrawObj* Clone(CDrawObj* owner, int copyGuid) const;
    /* 7 */ virtual void SetShadowTransform(const Gdiplus::Matrix& matrix);
    /* 8 */ virtual int HasFill() const;
    /* 9 */ virtual int IsSelected() const;
    /* 10 */ virtual void Select(int selected);
    /* 11 */ virtual void SetOption(int frameStyle);
    /* 12 */ virtual void SetColor(Gdiplus::Color frame);
    /* 13 */ virtual void SetColorAlpha(uint8_t alpha);
    // Rotation of the world matrix in degrees, 0 <= a < 360.
    /* 14 */ virtual double GetPointAngle() const;
    // 1 when p lies within the pick distance of the segment a-b (in both coordinates): at most
    // max(1, width / 2) away from the segment itself.
    /* 15 */ virtual int IsNearSegment(Gdiplus::PointF a, Gdiplus::PointF b, Gdiplus::PointF p, int width) const;
    // The crossing point of the segments a1-a2 and b1-b2, or nothing when they do not cross.
    /* 16 */ virtual std::optional<Gdiplus::PointF> SegmentsIntersect(Gdiplus::PointF a1, Gdiplus::PointF a2,
                                                                     Gdiplus::PointF b1, Gdiplus::PointF b2) const;
    /* 17 */ virtual void Rotate(double radians);
    /* 18 */ virtual void RotateAt(double radians, float x, float y);
    /* 19 */ virtual void SetRotation(double degrees);
    // Shear preview: rebuilds m_matShadow from the anchor o, the press point a and the current point
    // b (world frame); 'mode' bit 2 shears across y (handles 2 and 6); kKeyShift in 'keys' leaves the
    // scale out. The scale stops the dragged edge one unit short of the opposite one, and a shear the
    // figure could not be undone with afterwards (GeometryLimits::Invertible) is not taken: the
    // preview stays as it was; a figure already squashed flat is not sheared.
    /* 20 */ virtual void SetShadowSkew(Gdiplus::PointF o, Gdiplus::PointF a, Gdiplus::PointF b, unsigned mode,
                                        unsigned keys);
    /* 21 */ virtual void Scale(double sx, double sy);
    /* 22 */ virtual void Scale(float sx, float sy);
    /* 23 */ virtual Gdiplus::PointF GetRotateCenter() const;
    /* 24 */ virtual Gdiplus::PointF GetCenter() const;
    /* 25 */ virtual Gdiplus::PointF GetRotateHandlePos() const;
    /* 26 */ virtual void SetBoundRect(const Gdiplus::RectF& rc);
    /* 27 */ virtual void SaveBoundRect();
    /* 28 */ virtual Gdiplus::RectF GetSavedBoundRect() const;
    // Mode 0: 1 when the point (world frame) lies in the bounds grown by the handle size; other modes:
    // the number of the first handle hit, else 0.
    /* 29 */ virtual int HitTest(const Gdiplus::PointF& pt, int mode) const;
    /* 30 */ virtual int HitTestLoose(const Gdiplus::PointF& pt, int unused) const;
    /* 31 */ virtual int HitTestOutline(const Gdiplus::PointF& pt, int mode) const;
    /* 32 */ virtual int QueryReserved() const;
    /* 33 */ virtual CDrawObj* FindByGuid(const GUID& guid);
    /* 34 */ virtual Gdiplus::RectF GetWorldBounds() const;
    // The area to repaint: the shadow bounds grown by what the outline draws beyond them (half the
    // handle size, the pen, the arrow caps at their drawn size).
    /* 35 */ virtual Gdiplus::RectF GetDrawBounds() const;
    /* 36 */ virtual Gdiplus::RectF GetShadowBounds() const;
    /* 37 */ virtual void SetPosition(const Gdiplus::RectF& rc);
    /* 38 */ virtual Gdiplus::RectF GetPosition() const;
    /* 39 */ virtual Gdiplus::RectF MeasureText(const std::string& text);
    /* 40 */ virtual Gdiplus::RectF MeasureTextSize(const std::string& text);
    /* 41 */ virtual Gdiplus::RectF GetAuxRect() const;
    /* 42 */ virtual void SetAuxRect(float x, float y, float width, float height);
    /* 43 */ virtual Gdiplus::PointF GetBoundsCenter() const;
    /* 44 */ virtual Gdiplus::RectF GetReferenceRect() const;
    /* 45 */ virtual void SetReferenceRect(float x, float y, float width, float height);

    // Attribute setters. A colour reference is 0x00BBGGRR; setters taking one keep the alpha byte of
    // the colour they replace. Float alphas are truncated toward zero and keep their low 8 bits.
    /* 46 */ virtual void SetLineStyle(int style);
    /* 47 */ virtual void SetLineWidth(float width);
    // The line colour is also given to the line's brush as a solid fill, and the line is painted by
    // that brush: the line record's stored form has no colour, its brush has.
    /* 48 */ virtual void SetLineColor(uint32_t colorRef);
    /* 49 */ virtual void SetLineAlpha(uint8_t alpha);
    /* 50 */ virtual void SetStartArrow(int style, float size);
    /* 51 */ virtual void SetEndArrow(int style, float size);
    /* 52 */ virtual void SetFillType(int kind);
    /* 53 */ virtual void SetFillColor(uint32_t colorRef);
    /* 54 */ virtual void SetPatternColor(uint32_t colorRef);
    /* 55 */ virtual void SetFillAlpha(float alpha);
    /* 56 */ virtual void SetPatternAlpha(float alpha);
    /* 57 */ virtual void SetShadowFillType(int kind);
    /* 58 */ virtual void SetShadowFillColor(uint32_t colorRef);
    /* 59 */ virtual void SetShadowPatternColor(uint32_t colorRef);
    /* 60 */ virtual void SetShadowFillAlpha(float alpha);
    /* 61 */ virtual void SetShadowPatternAlpha(float alpha);
    /* 62 */ virtual void SetLogFont(LOGFONTA font);
    /* 63 */ virtual void SetPitchAndFamily(uint8_t pitchAndFamily);
    /* 64 */ virtual void SetCharSet(uint8_t charSet);
    /* 65 */ virtual void SetTextFontSize(int size);
    /* 66 */ virtual void SetFontName(const std::string& name);
    /* 67 */ virtual void SetTextUpper(int v);
    /* 68 */ virtual void SetTextHorzSite(int v);
    /* 69 */ virtual void SetTextVertSite(int v);
    /* 70 */ virtual void SetTextUpRight(int v);
    /* 71 */ virtual void SetTextString(const std::string& text);
    /* 72 */ virtual void SetRtfTextString(const std::string& rtf);
    /* 73 */ virtual void SetTextBkColor(uint32_t colorRef);
    /* 74 */ virtual void SetTextAlpha(uint8_t alpha);
    /* 75 */ virtual void SetTextBkFill(int v);
    /* 76 */ virtual void SetTextFrame(int v);
    /* 77 */ virtual void SetTextBlock(int v);
    /* 78 */ virtual void SetTextBlockColor(uint32_t colorRef);
    /* 79 */ virtual void SetTextRegular(int v);
    /* 80 */ virtual void SetTextBold(int v);
    /* 81 */ virtual void SetTextItalic(int v);
    /* 82 */ virtual void SetTextBoldItalic(int v);
    /* 83 */ virtual void SetTextUnderLine(int v);
    /* 84 */ virtual void SetTextStrikeout(int v);
    /* 85 */ virtual void SetBrush(BrushStruct brush);
    /* 86 */ virtual void SetTexture(TextureStruct texture);
    /* 87 */ virtual void SetCustom(CustomStruct custom);
    /* 88 */ virtual void SetLine(LineStruct line);
    /* 89 */ virtual void SetShadow(ShadowStruct shadow);
    /* 90 */ virtual void SetFill(FillStruct fill);
    /* 91 */ virtual void SetText(TextStruct text);
    // Switches the fill to its texture; the texture keeps a copy of the picture (a null picture
    // leaves the one it had). The operation owns 'bitmap' and deletes it.
    /* 92 */ virtual void SetTextureBitmap(Gdiplus::Bitmap* bitmap);
    /* 93 */ virtual void SetTextureStyle(int style);
    /* 94 */ virtual int GetTextStyle3D() const;
    /* 95 */ virtual void SetTextStyle3D(int v);
    /* 96 */ virtual int GetTextDepth3D() const;
    /* 97 */ virtual void SetTextDepth3D(int v);
    /* 98 */ virtual int GetTextOption() const;
    /* 99 */ virtual void SetTextOption(int v);
    /* 100 */ virtual void AddLockFlags(int flags);

    // Handles: 1 to 8 clockwise from the top-left corner of the reference rectangle, 9 the rotation
    // centre, 10 the rotation handle; positions in the world frame.
    /* 101 */ virtual int GetHandleCount(int mode) const;
    /* 102 */ virtual Gdiplus::PointF GetHandle(int n, int mode) const;
    /* 103 */ virtual int GetVertexCount(int mode) const;
    /* 104 */ virtual Gdiplus::PointF GetVertex(int n, int mode) const;
    /* 105 */ virtual CursorSlot GetHandleCursor(int n, int mode) const;
    /* 106 */ virtual void DrawTracker(CDC* dc, int mode);
    /* 107 */ virtual void DrawHandlesGdi(CDC* dc, int mode);
    // Handle drag to 'pt' (world frame). Before the object is placed the point becomes the
    // bottom-right corner whatever the handle. Answers what MoveTo answers (handles 9 and 10: 0).
    /* 108 */ virtual int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode);
    // The same; with kKeyControl in 'keys' a resize is symmetric about the centre.
    /* 109 */ virtual int MoveHandleToWithKeys(int n, const Gdiplus::PointF& pt, int mode, unsigned keys);
    /* 110 */ virtual int RecalcPath();
    /* 111 */ virtual void RecalcBounds();
    /* 112 */ virtual int MoveTo(const Gdiplus::RectF& rc);
    /* 113 */ virtual void MoveBy(double dx, double dy);
    /* 114 */ virtual void Offset(double dx, double dy);
    /* 115 */ virtual int IntersectsRect(const Gdiplus::RectF& rc) const;
    /* 116 */ virtual void OnEditProperties();
    /* 117 */ virtual void OnOpen();
    // The bounds under the world matrix, flattened (flatness 0.05).
    /* 118 */ virtual std::vector<Gdiplus::PointF> GetOutlinePoints() const;
    // Named properties (the property bar's Chinese labels). Get: 1 and the value when the name is
    // known, else 0 and 'value' untouched. Set: 1 when the name is known (a value that cannot be
    // converted, or lies outside the property's range, is refused: 0 and nothing changes), else 0.
    /* 119 */ virtual int GetPropertyValue(const std::string& name, PropertyValue& value) const;
    /* 120 */ virtual int SetPropertyValue(const std::string& name, const PropertyValue& value);
    /* 121 */ virtual int HitTestPick(const Gdiplus::PointF& pt, int mode) const;
    /* 122 */ virtual int SetScaleFactor(float factor);
    /* 123 */ virtual float GetScaleFactor() const;
    /* 124 */ virtual int IsLinkable() const;
    // The number of the vertex whose 16 x 16 box holds the point, which then moves onto the vertex;
    // -1 and the point unchanged otherwise.
    /* 125 */ virtual int HitTestVertex(Gdiplus::PointF& pt) const;
    /* 126 */ virtual int GetNearestOutlinePoint(Gdiplus::PointF& pt) const;
    /* 127 */ virtual void DrawHandleMarks(Gdiplus::Graphics* g);
    /* 128 */ virtual void DrawHandleMarks(CDC* dc);
    /* 129 */ virtual void DrawRichText(Gdiplus::Graphics* g);
    /* 130 */ virtual void DrawRichText(CDC* dc);
    /* 131 */ virtual void Draw(Gdiplus::Graphics* g);
    /* 132 */ virtual void Draw(CDC* dc);
    /* 133 */ virtual void DrawBoundFrame(CDC* dc);
    /* 134 */ virtual void DrawOutlineOnly(Gdiplus::Graphics* g);
    /* 135 */ virtual void DrawOutlineOnly(CDC* dc);
    /* 136 */ virtual void DrawFeedbackFrames(Gdiplus::Graphics* g);
    /* 137 */ virtual void DrawFeedbackFrames(CDC* dc);
    /* 138 */ virtual void DrawShadow(Gdiplus::Graphics* g);
    /* 139 */ virtual void DrawShadow(CDC* dc);
    // Drawing passes. The Graphics is set up by the caller (world transform multiplied in); the path
    // is in the caller's coordinates. Records are read only; a pass never changes the object's own.
    /* 140 */ virtual void FillPath(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path, const FillStruct& fill);
    /* 141 */ virtual void FillBrushPath(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path, const BrushStruct& brush);
    /* 142 */ virtual void FillTexturePath(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path,
                                           const TextureStruct& texture);
    /* 143 */ virtual void FillCustomPath(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path, const CustomStruct& custom);
    /* 144 */ virtual void FillCustomMultiColor(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path,
                                                const CustomStruct& custom);
    /* 145 */ virtual void FillCustomTriangleBlend(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path,
                                                   const CustomStruct& custom);
    /* 146 */ virtual void FillCustomBellBlend(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path,
                                               const CustomStruct& custom);
    // Shadow fills transform 'path' in place (the caller builds it for this pass alone).
    /* 147 */ virtual void DrawShadowFill(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path, const ShadowStruct& shadow);
    /* 148 */ virtual void DrawShadowBrush(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path, const ShadowStruct& shadow);
    /* 149 */ virtual void DrawShadowTexture(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path,
                                             const ShadowStruct& shadow);
    /* 150 */ virtual void DrawShadowCustom(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path,
                                            const ShadowStruct& shadow);
    /* 151 */ virtual void DrawOutline(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path, const LineStruct& line);
    /* 152 */ virtual void DrawText(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path, const TextStruct& text);
    /* 153 */ virtual void DrawPathPen(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path);
    // A new copy of the object's path in world coordinates (the caller owns it); the base has none.
    /* 154 */ virtual std::unique_ptr<Gdiplus::GraphicsPath> GetTransformedPath() const;
    // What the guides cover that some figures draw with their drag feedback (DrawOutlineOnly) or their
    // selection marks, reaching beyond the drawn area (world units): the area to repaint when they
    // go. An empty rectangle (the base) for figures that draw none.
    /* 155 */ virtual Gdiplus::RectF GetGuideBounds() const;

    // --- plain operations ----------------------------------------------------------------------
    Gdiplus::RectF GetLayoutRect() const { return m_rcLayout; }
    // The square of side 2 x m_fHandleSize around handle n.
    Gdiplus::RectF GetHandleRect(int n, int mode) const;
    void MultiplyTransform(const Gdiplus::Matrix& matrix);
    // Through the world matrix; the inverse forms use a copy of the world matrix (a matrix that
    // cannot be undone within GeometryLimits, a figure squashed flat among them, leaves the point as
    // it was and answers false).
    void TransformPoint(Gdiplus::PointF& pt) const;
    bool InverseTransformPoint(Gdiplus::PointF& pt) const;
    bool InverseTransformVuvuva(Gdiplus::PointF& vector) const;
    // Signed angle in radians, in [-pi, pi], swept about the rotation centre from 'from' to 'to'.
    double GetRotateAngle(Gdiplus::PointF from, Gdiplus::PointF to) const;

    uint32_t GetFillColorRef() const;
    uint32_t GetPatternColorRef() const;
    double GetFillAlpha() const;
    uint32_t GetShadowFillColorRef() const;
    uint32_t GetShadowPatternColorRef() const;
    double GetShadowFillAlpha() const;
    void SetShadowXOffset(float v);
    void SetShadowYOffset(float v);
    std::string GetName() const { return m_strTypeName; }
    std::string GetText() const;
    std::string GetFontName() const;
    // The SetPropertyValue of figures without named properties of their own: CDrawObj's, with a copy
    // of the value, answering what it answers.
    int ForwardSetPropertyValue(const std::string& name, const PropertyValue& value) {
        const PropertyValue copy = value;
        return CDrawObj::SetPropertyValue(name, copy);
    }

protected:
    // The new object of a class's Clone, made on its new owner by the class's owner constructor. A
    // copy that is to keep the original's GUID (copyGuid) gets none of its own made for it.
    template <class T> static T* NewCopy(CDrawObj* owner, int copyGuid) {
        static_assert(alignof(T) <= alignof(CDrawObj), "operator new aligns for CDrawObj only");
        std::optional<StoredGuidScope> keep;
        if (copyGuid) keep.emplace();
        return new T(owner);
    }
    // After a load: throws GeometryLimits::BeyondReach when the common record's geometry lies beyond
    // GeometryLimits.
    void CheckLoadedGeometry() const;
    // The saved bounds in a record: m_rcSaved, or as the layer's rebuild before a save leaves them
    // while a StoreAsRebuilt is in force.
    void ExchangeSavedBounds(CArchive& ar);
    // The base part of every class's Clone: copies what the cloning contract names from this object
    // into 'copy' (made on its new owner by the class's owner constructor).
    void CopyCommonTo(CDrawObj& copy, int copyGuid) const;
    // The point of box handle n (1 to 8: the corners and edge middles clockwise from the top left)
    // on 'r' into 'p'; false for other numbers, leaving 'p' as it was.
    static bool BoxHandlePoint(const Gdiplus::RectF& r, int n, Gdiplus::PointF& p);

public:
    // --- members ---------------------------------------------------------------------------------
    // Laid out so that nothing is padded between them: a drawing holds one object per figure, and
    // every edit that changes figures holds the other version of each.
    CDrawObj* m_pCanvas = nullptr;            // the layer or group that holds the object; not owned
    struct RichEditDeleter {
        void operator()(CDrawEditEx* edit) const;
    };
    // What few figures have, held apart so that the others do not carry room for it.
    struct Extras {
        std::vector<LinkFigure> m_arrLinkFigures;                  // connectors attached to the object
        std::unique_ptr<CDrawEditEx, RichEditDeleter> m_editRich;  // RTF renderer, made by the rich-text pass
        std::optional<Gdiplus::RectF> m_rcAux;                     // spare rectangle (none: empty)
        float m_fScaleFactor = 1.0f;                               // GetScaleFactor
    };
    std::unique_ptr<Extras> m_extras;         // none until one of them is wanted
    // The attribute records, shared with the object's copies until one of them changes its own: read
    // them through ->, change them through Edit().
    SharedRecord<FillStruct> m_fill;
    SharedRecord<ShadowStruct> m_shadow;
    SharedRecord<TextStruct> m_text;
    SharedRecord<LineStruct> m_line;
    SharedRecord<LOGFONTA> m_logFont;         // font of the text-on-path shapes
    double m_dAngle = 0;                      // accumulated rotation, radians
    TypeName m_strTypeName;                   // "图形名称"; each class sets its own
    GUID m_guid;                              // object id
    Gdiplus::Matrix m_matTransform;           // world transform
    Gdiplus::Matrix m_matShadow;              // shear preview and shadow bounds, in the object frame
    Gdiplus::Matrix m_matRotate;              // rotation-only companion; frame of m_rcLayout
    Gdiplus::RectF m_rcBound;                 // bounds before the world transform
    Gdiplus::RectF m_rcShadow;                // area covered by the shadow, kept by the shadow passes
    Gdiplus::RectF m_rcLayout;                // fill frame, in the frame of m_matRotate
    Gdiplus::RectF m_rcReference;             // frame of the handles and the rotation centre
    Gdiplus::RectF m_rcSaved;                 // bounds saved before an edit
    Gdiplus::PointF m_ptRotateCenter;         // in the frame of m_rcReference
    Gdiplus::PointF m_ptRotateHandle;         // in the frame of m_rcReference
    Gdiplus::Color m_clrFrame{0xC8FF00FF};    // feedback frame colour
    Gdiplus::Color m_clrFrameInner{0xC8FFFFFF};  // thin frame over the wide one while selected
    int m_bFillAdjusted = 0;                  // m_rcLayout was set on its own and no longer follows the bounds
    int m_bPrintable = 1;                     // "打印"
    int m_bVisible = 1;                       // "显示"
    int m_bPlaced = 0;                        // 0 while the creating drag lays the bounds out
    float m_fTension = 0.6f;                  // "曲线拉紧"
    float m_fPickDistance = 6.0f;             // "拾取距离"
    int m_bOutline = 0;                       // "轮廓"
    float m_fHandleSize = 3.0f;               // half side of a handle square
    int m_n3DStyle = 1;                       // "三维样式" of the text-on-path shapes
    int m_n3DDepth = 8;                       // "深度" of the text-on-path shapes
    int m_nTextOption = 0;                    // third setting of the text-on-path shapes
    // Settings that are never stored and take a few small values, last, in the bytes they need: the
    // members of the shape classes take the room left after them.
    int16_t m_nLockFlags = LOCK_DISSOLVE;     // LockFlag bits
    int8_t m_nObjectKind = 0;                 // type code; each class sets its own
    int8_t m_nSmoothingMode = 2;              // smoothing of every drawing pass (high quality)
    int8_t m_nFrameStyle = 1;                 // line style of the feedback frame
    int8_t m_bShowMarks = 0;                  // draw a small cross on each handle
    int8_t m_bSelected = 0;                   // in a selection group: the reference member
};

// --- free geometry helpers -----------------------------------------------------------------------

// A negative width becomes positive with X moved to the other edge; the same for the height.
void NormalizeRectF(Gdiplus::RectF& rc);
// Carries a point from one rectangle into another, per axis; a zero source extent gives the target's
// origin on that axis.
Gdiplus::PointF MapPointBetweenRects(Gdiplus::PointF pt, const Gdiplus::RectF& from, const Gdiplus::RectF& to);
// Grows the integer rectangle (left, top, right, bottom) to hold (x, y).
void RectUnionPoint(int& left, int& top, int& right, int& bottom, int x, int y);
double PointDistance(double x1, double y1, double x2, double y2);
// True when p lies on the positive side of the line a-b: (p - a) ^ (b - a) > 0.
bool PointSideOfLine(Gdiplus::PointF a, Gdiplus::PointF b, Gdiplus::PointF p);
// The same for the line through the line's P1 and P2.
bool PointSideOfLine(const RazevoVari::Line2D& line, Gdiplus::PointF p);
// Direction code of the step from (x1, y1) to (x2, y2).
int GetDirectionCode(double x1, double y1, double x2, double y2);
// The smallest rectangle of whole units that holds rc.
Gdiplus::RectF RoundRectOutward(const Gdiplus::RectF& rc);
// Angle of (b - centre) minus the angle of (a - centre), brought into [-pi, pi].
double CalcTurnAngle(Gdiplus::PointF centre, Gdiplus::PointF a, Gdiplus::PointF b);
// The largest factor by which the matrix stretches a vector (its largest singular value).
double MaxStretch(const Gdiplus::Matrix& m);
// How far arrow cap 'style' (1 to 42) reaches from the line's end, in pen widths before its size
// factor; 0 for other styles.
double ArrowCapReach(int style);
// The bounding rectangle of the four corners of 'rc' under 'first' (may be null) and then 'm'.
Gdiplus::RectF TransformRectBounds(const Gdiplus::RectF& rc, const Gdiplus::Matrix* first, const Gdiplus::Matrix& m);

// The paint of the letters of a text record over the layout rectangle 'r', by its fill source (brush,
// picture, custom gradient); null when the source gives none.
std::unique_ptr<Gdiplus::Brush> CreateLetterBrush(const TextStruct& text, const Gdiplus::RectF& r);

// One cubic Bezier segment.
struct BezierSeg {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    double MinX() const;
    double MaxX() const;
    double MinY() const;
    double MaxY() const;
    // de Casteljau at t; either output may be this segment.
    void Split(BezierSeg& left, BezierSeg& right, double t) const;
};
