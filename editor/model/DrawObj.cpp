/*
 * Keeps a figure as an untransformed rectangle, m_rcBound, and a matrix, m_matTransform, that
 * carries it into the drawing, and does the editing, hit testing and storing that follow from the
 * two. Points from the mouse go back through the inverse matrix into the figure's own frame, where
 * a new rectangle is worked out and handed to MoveTo; handles and bounds go the other way. The
 * rotation centre and handles are kept relative to m_rcReference and mapped onto the current
 * bounds when asked for, so they follow a resize. Fill, line, shadow and text are records that
 * several figures may share, so the setters change them through Edit(). Serialize writes and reads
 * everything in one fixed order and checks the geometry after a load.
 */
#include "editor/model/DrawObj.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

#include "attributes/records/GuidText.h"
#include "editor/model/GeometryLimits.h"
#include "editor/model/StoreAsRebuilt.h"
#include "geometry/Edge2D.h"
#include "geometry/Vuvuva2D.h"
#include "platform/Archive.h"

#if __has_include("controls/DrawEditEx.h")
#include "controls/DrawEditEx.h"
// Deleting the edit control needs its complete class, so RichEditDeleter deletes only in builds
// that have the header.
#define KORVO_HAVE_DRAWEDITEX 1
#endif

using Gdiplus::Color;
using Gdiplus::Matrix;
using Gdiplus::MatrixOrderAppend;
using Gdiplus::MatrixOrderPrepend;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

constexpr float kHandleLift = 20.0f;      // the rotation handle stands this far above the top edge
constexpr float kLooseMargin = 10.0f;     // HitTestLoose
constexpr float kVertexHalfBox = 8.0f;    // HitTestVertex: a 16 x 16 box
// IntersectsRect wants an overlap larger than this in both directions, so two rectangles that
// merely share an edge do not count as meeting.
constexpr float kSingleEpsilon = 1.1920929e-7f;

// Direction of a vector in radians by the geometry library's rule.
double AngleOf(double x, double y) { return RazevoVari::Vuvuva2D(x, y).GetAngle(); }

// Brings the difference of two angles back to -pi to pi by adding or taking off one turn at most.
// That is enough when both angles come from the same one-turn range; a difference of 3.5 becomes
// about -2.78.
double WrapPi(double d) {
    if (d < -kPi) d += kTwoPi;
    else if (d > kPi) d -= kTwoPi;
    return d;
}

// A COLORREF holds red in its lowest byte, then green, then blue, and has no alpha, so the old
// colour's alpha is kept: 0x0000FF sets red to 255 and the other two to 0.
Color WithRgbOf(Color old, uint32_t colorRef) {
    return Color(old.GetA(), colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

// The alpha is widened to ARGB before the shift; as a plain int, a value of 128 or more would be
// shifted into the sign bit.
Color WithAlpha(Color old, uint8_t alpha) { return Color((Gdiplus::ARGB(alpha) << 24) | (old.GetValue() & 0x00FFFFFF)); }

// Float alphas are truncated toward zero and keep their low 8 bits (300 gives 44, -1 gives 255).
uint8_t AlphaOf(float a) {
    // NaN and the infinities have no whole part to keep, and converting them to an integer would
    // be undefined.
    if (!std::isfinite(a)) return 0;
    double t = std::trunc(static_cast<double>(a));
    double m = std::fmod(t, 256.0);
    // fmod keeps the sign of its first operand, so a negative remainder is lifted into 0 to 255:
    // -300 leaves -44, which becomes 212.
    if (m < 0) m += 256.0;
    return static_cast<uint8_t>(m);
}

// Works on a copy: m_rcBound itself may keep a negative width or height from a drag, and the hit
// tests and bounds need it the right way round.
RectF Normalized(RectF rc) {
    NormalizeRectF(rc);
    return rc;
}

}  // namespace

// The largest factor by which the matrix stretches a vector (its largest singular value).
double MaxStretch(const Matrix& m) {
    // Uses the four linear elements and ignores the translation. The squares of the two stretches
    // add up to s and multiply to det squared, so they are the roots of a quadratic and the larger
    // one is taken. For a scale of 3 by 1, s is 10, det is 3 and disc is 64, which gives sqrt((10
    // + 8) / 2) = 3.
    const float* e = m.Data();
    double a = e[0], b = e[1], c = e[2], d = e[3];
    double s = a * a + b * b + c * c + d * d;
    double det = a * d - b * c;
    // For a pure rotation both stretches are equal and the exact value is 0; rounding can take it
    // just below, and the square root would then be NaN.
    double disc = std::max(0.0, s * s - 4 * det * det);
    return std::sqrt((s + std::sqrt(disc)) * 0.5);
}

// How far an arrow cap reaches from the line's end, in pen widths before its size factor: the
// farthest point of the cap's figure from the origin, rounded up.
double ArrowCapReach(int style) {
    // Indexed directly by the arrow style, so the entries must stay in style order. GetDrawBounds
    // relies on them: too small a value leaves the tip of a cap outside the bounds.
    static const unsigned char reach[43] = {
        0,                                    // 0: none
        7, 5, 7, 7, 11, 11, 6, 9, 12,         // 1-9: adjustable arrows
        8, 8, 6, 6, 9, 8, 13, 12, 5, 3,       // 10-19
        8, 6, 12, 12, 24, 17, 17, 17, 30, 15,  // 20-29
        16, 16, 13, 6, 8, 9, 9, 9, 8, 9,      // 30-39
        14, 9, 14,                            // 40-42
    };
    return style >= 0 && style <= 42 ? reach[style] : 0;
}

// --- construction -----------------------------------------------------------------------------

void CDrawObj::RichEditDeleter::operator()(CDrawEditEx* edit) const {
#ifdef KORVO_HAVE_DRAWEDITEX
    delete edit;
#else
    (void)edit;  // never made without the control
#endif
}

CDrawObj::CDrawObj() : m_guid(NewGuidUnlessStored()) {}

// A new figure starts with its owner's look and state. Without an owner it keeps the members'
// defaults apart from the three set first.
CDrawObj::CDrawObj(CDrawObj* owner) : m_guid(NewGuidUnlessStored()) {
    m_clrFrameInner = Color(0xFF000000);
    m_nObjectKind = 10;
    m_pCanvas = owner;
    if (!owner) return;
    m_clrFrame = owner->m_clrFrame;
    m_nFrameStyle = owner->m_nFrameStyle;
    m_bSelected = owner->IsSelected();
    m_nSmoothingMode = owner->m_nSmoothingMode;
    m_fTension = owner->m_fTension;
    m_bOutline = owner->m_bOutline;
    m_dAngle = owner->m_dAngle;
    m_fPickDistance = owner->m_fPickDistance;
    m_bPlaced = owner->m_bPlaced;
    m_nLockFlags = owner->m_nLockFlags;
    m_fHandleSize = owner->m_fHandleSize;
    // A factor of 1 is what GetScaleFactor answers without an Extras block, so none is needed for
    // it.
    if (owner->GetScaleFactor() != 1.0f) CDrawObj::SetScaleFactor(owner->GetScaleFactor());
    m_n3DStyle = owner->m_n3DStyle;
    m_n3DDepth = owner->m_n3DDepth;
    m_nTextOption = owner->m_nTextOption;
    m_bPrintable = owner->m_bPrintable;
    m_bVisible = owner->m_bVisible;
    m_bShowMarks = owner->m_bShowMarks;
    m_bFillAdjusted = owner->m_bFillAdjusted;
    // The four records are taken over as shared ones. LoadRecord builds on this: figures of one
    // owner start from the same record, and that is how it recognises them.
    m_fill = owner->m_fill;
    m_line = owner->m_line;
    m_shadow = owner->m_shadow;
    m_text = owner->m_text;
}

CDrawObj::~CDrawObj() = default;

// A plain CDrawObj makes no copy of itself, so a caller has to expect null.
CDrawObj* CDrawObj::Clone(CDrawObj* /*owner*/, int /*copyGuid*/) const { return nullptr; }

// Brings an existing object to this one's geometry, state and attribute records. The owner, the
// handle size, the scale factor and the 3D text values are not among them; the copy keeps its own.
void CDrawObj::CopyCommonTo(CDrawObj& copy, int copyGuid) const {
    copy.m_nSmoothingMode = m_nSmoothingMode;
    copy.m_strTypeName = m_strTypeName;
    // Without copyGuid the copy keeps the GUID it was constructed with, so that two figures of a
    // drawing do not answer to the same one.
    if (copyGuid) copy.m_guid = m_guid;
    copy.SetPosition(m_rcBound);
    copy.m_rcShadow = m_rcShadow;
    copy.m_rcSaved = m_rcSaved;
    copy.m_rcReference = m_rcReference;
    copy.m_ptRotateCenter = m_ptRotateCenter;
    copy.m_ptRotateHandle = m_ptRotateHandle;
    copy.m_bPlaced = m_bPlaced;
    copy.m_bFillAdjusted = m_bFillAdjusted;
    copy.m_rcLayout = m_rcLayout;
    if (m_extras && m_extras->m_rcAux) {
        const RectF& aux = *m_extras->m_rcAux;
        copy.SetAuxRect(aux.X, aux.Y, aux.Width, aux.Height);
    }
    copy.m_matTransform.Reset();
    copy.m_matTransform.Multiply(&m_matTransform);
    copy.m_matShadow.Reset();
    copy.m_matShadow.Multiply(&m_matShadow);
    copy.m_matRotate.Reset();
    copy.m_matRotate.Multiply(&m_matRotate);
    copy.SetColor(m_clrFrame);
    copy.SetOption(m_nFrameStyle);
    copy.m_bSelected = IsSelected();
    copy.m_clrFrameInner = m_clrFrameInner;
    // AddLockFlags only adds, so locks the copy has already stay set beside the ones taken over.
    copy.AddLockFlags(m_nLockFlags);
    copy.m_dAngle = m_dAngle;
    copy.m_fPickDistance = m_fPickDistance;
    copy.m_bPrintable = m_bPrintable;
    copy.m_bVisible = m_bVisible;
    copy.m_bShowMarks = m_bShowMarks;
    copy.m_fill = m_fill;
    copy.m_shadow = m_shadow;
    copy.m_text = m_text;
    copy.m_line = m_line;
}

// --- common object record ---------------------------------------------------------------------

namespace {

// Storing writes a record and changes nothing of it, shared or not.
template <class T> void StoreRecord(CArchive& ar, const SharedRecord<T>& record) {
    // Serialize is one non-const method for both directions, hence the cast. Going through Edit()
    // would ask for a record to change, although a shared one can be written out as it is.
    const_cast<T&>(*record).Serialize(ar);
}

// The figures of a drawing mostly carry the same few records. While a group reads its members
// (SharedRecordLoads), a record read over the same record as the figure read just before (the
// owner's, which every new figure starts from) to the same stored bytes is that figure's record: the
// two share it. Elsewhere (a single figure read back, as the edits check it) a figure reads into a
// record of its own. 'settle' completes what the stored form leaves out. A read that fails leaves the
// record as far as it got, like a read in place.
template <class T> struct LastLoaded {
    // 'start' is the record the last figure held before its read, 'loaded' the one it ended with,
    // and 'bytes' the stored form of 'loaded', used to compare the next one.
    SharedRecord<T> start, loaded;
    std::vector<uint8_t> bytes;
};

// What one load remembers of the figure it read last, by record kind. It lives while a thread reads
// a group's members (the groups inside it are the same load) and goes when that reading ends, with
// every record it held: no record of a load outlives it (a closed drawing's, a picture fill's), and
// none reaches the figures another load reads later. Each thread that reads has its own.
struct LoadMemory {
    // Counts the SharedRecordLoads alive on this thread; a group inside a group raises it, and the
    // memory goes when it is back at 0.
    int depth = 0;
    std::tuple<LastLoaded<FillStruct>, LastLoaded<ShadowStruct>, LastLoaded<TextStruct>, LastLoaded<LineStruct>> last;
};

// Null while no group is being read, which makes LoadRecord read straight into the figure's own
// record.
thread_local LoadMemory* t_load = nullptr;

// With a LoadMemory the record is read into a copy, settled, and stored again to get bytes to
// compare. Two figures of one owner both start from its record R: the first leaves R, its bytes
// and its result behind, and the second, reading the same bytes over R, takes that result. Just
// one figure is remembered, so a different one in between ends the sharing.
template <class T, class Settle> void LoadRecord(CArchive& ar, SharedRecord<T>& record, Settle settle) {
    if (!t_load) {
        T& own = record.Edit();
        own.Serialize(ar);
        settle(own);
        return;
    }
    T loaded = *record;
    try {
        loaded.Serialize(ar);
    } catch (...) {
        // Keeps what was read before the failure, so the figure ends up as it would after a failed
        // read in place.
        record = loaded;
        throw;
    }
    settle(loaded);
    CArchive stored;
    loaded.Serialize(stored);
    LastLoaded<T>& last = std::get<LastLoaded<T>>(t_load->last);
    // Both conditions are needed. What the stored form leaves out still comes from the record read
    // over, so equal bytes prove equal records only when both reads began with the same one.
    if (last.start.SharesWith(record) && last.bytes == stored.GetBuffer()) {
        record = last.loaded;
        return;
    }
    // Has to come before 'record' is replaced below. Taken afterwards it would be the loaded
    // record, and the next figure, which starts from the owner's, would not match it.
    last.start = record;
    last.bytes = stored.GetBuffer();
    record = loaded;
    last.loaded = record;
}

// The archive holds 32 bits whatever the size of int, and the value passes through a temporary of
// exactly that type when read.
void ExchangeInt(CArchive& ar, int& v) {
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(v);
    } else {
        int32_t t;
        ar >> t;
        v = t;
    }
}

void ExchangeFloat(CArchive& ar, float& v) {
    if (ar.IsStoring()) ar << v;
    else ar >> v;
}

void ExchangeRect(CArchive& ar, RectF& rc) {
    ExchangeFloat(ar, rc.X);
    ExchangeFloat(ar, rc.Y);
    ExchangeFloat(ar, rc.Width);
    ExchangeFloat(ar, rc.Height);
}

// Six floats in the order of GetElements, the translation last. On loading, all six are read
// before the matrix is set, so a read that throws leaves the matrix as it was.
void ExchangeMatrix(CArchive& ar, Matrix& m) {
    float e[6];
    if (ar.IsStoring()) {
        m.GetElements(e);
        for (float f : e) ar << f;
    } else {
        for (float& f : e) ar >> f;
        m.SetElements(e[0], e[1], e[2], e[3], e[4], e[5]);
    }
}

// A colour as its bytes alpha, red, green, blue.
void ExchangeColor(CArchive& ar, Color& c) {
    if (ar.IsStoring()) {
        ar << c.GetA() << c.GetR() << c.GetG() << c.GetB();
    } else {
        uint8_t a, r, g, b;
        ar >> a >> r >> g >> b;
        c = Color(a, r, g, b);
    }
}

}  // namespace

// Declared where groups read their members (DrawCombo.cpp).
struct SharedRecordLoads {
    // A scope object: while one lives, the records read on its thread can be shared. Its
    // declaration is repeated elsewhere, and the two must stay the same.
    SharedRecordLoads();
    ~SharedRecordLoads();
};
// The outermost scope makes the memory, and the ones inside it join in by raising the depth.
SharedRecordLoads::SharedRecordLoads() {
    if (!t_load) t_load = new LoadMemory;
    ++t_load->depth;
}
// Must run on the thread that made the scope, since t_load belongs to the thread. It also runs
// when a load throws, so a failed load leaves no memory behind. t_load is null before the
// remembered records are destroyed.
SharedRecordLoads::~SharedRecordLoads() {
    if (--t_load->depth == 0) delete std::exchange(t_load, nullptr);
}

// The order of the calls is the stored format, for writing and reading alike, and no field carries
// a tag or a length here. Moving, adding or dropping one makes drawings stored earlier read
// wrongly from that point on.
void CDrawObj::Serialize(CArchive& ar) {
    // GUID text is ASCII, the same bytes in every code page: no conversion either way.
    if (ar.IsStoring())
        ar.WriteRawString(MakeUuidToString(&m_guid));
    else
        m_guid = MakeStringToUuid(ar.ReadRawString());
    ExchangeInt(ar, m_bPlaced);
    ExchangeRect(ar, m_rcBound);
    ExchangeSavedBounds(ar);
    ExchangeRect(ar, m_rcReference);
    ExchangeFloat(ar, m_ptRotateCenter.X);
    ExchangeFloat(ar, m_ptRotateCenter.Y);
    ExchangeFloat(ar, m_fHandleSize);
    ExchangeMatrix(ar, m_matTransform);
    ExchangeInt(ar, m_bFillAdjusted);
    ExchangeRect(ar, m_rcLayout);
    ExchangeMatrix(ar, m_matRotate);
    ExchangeInt(ar, m_bPrintable);
    ExchangeInt(ar, m_bVisible);
    ExchangeColor(ar, m_clrFrame);
    ExchangeColor(ar, m_clrFrameInner);
    ExchangeInt(ar, m_bFillAdjusted);  // stored twice; the second value is the one kept
    // The records come last and in this order, which the loads below repeat. Storing ends here,
    // since settling and checking concern loaded values only.
    if (ar.IsStoring()) {
        StoreRecord(ar, m_fill);
        StoreRecord(ar, m_shadow);
        StoreRecord(ar, m_text);
        StoreRecord(ar, m_line);
        return;
    }
    LoadRecord(ar, m_fill, [](FillStruct&) {});
    LoadRecord(ar, m_shadow, [](ShadowStruct&) {});
    LoadRecord(ar, m_text, [](TextStruct&) {});
    // The line record's stored form has no colour of its own; a line painted by a solid brush gets
    // its colour back from that brush, so the colour setters and readers agree after a load.
    LoadRecord(ar, m_line, [](LineStruct& line) {
        // Used type 0 with brush type 1 is exactly what PaintLineSolid sets, so a line coloured by
        // SetLineColor or SetLineAlpha shows the same colour after a load.
        if (line.GetUsedType() == 0 && line.m_Brush.GetFillType() == 1) line.SetLineColor(line.m_Brush.GetFillColor());
    });
    // Waits until every field is in, so that a figure is judged as a whole, records included.
    CheckLoadedGeometry();
}

// Loading and ordinary storing exchange m_rcSaved itself. While StoreAsRebuilt is active, the
// current bounds are written in its place, at the same position and size in the record.
void CDrawObj::ExchangeSavedBounds(CArchive& ar) {
    if (!ar.IsStoring() || !StoreAsRebuilt::Active()) {
        ExchangeRect(ar, m_rcSaved);
        return;
    }
    // What the rebuild of the layer before a save makes them (SaveBoundRect).
    RectF saved = m_rcBound;
    // A local copy goes into the archive, so storing leaves the figure's own m_rcSaved alone.
    ExchangeRect(ar, saved);
}

// Covers what Serialize reads into the geometry, and the two record values that reach beyond the
// outline. m_rcShadow and m_matShadow are not stored, so they are not looked at here.
void CDrawObj::CheckLoadedGeometry() const {
    using GeometryLimits::InRange;
    GeometryLimits::Require(InRange(m_rcBound) && InRange(m_rcSaved) && InRange(m_rcReference) && InRange(m_rcLayout),
                            "figure: a rectangle");
    GeometryLimits::Require(InRange(m_ptRotateCenter) && InRange(m_fHandleSize), "figure: the rotation centre");
    GeometryLimits::Require(InRange(m_matTransform) && InRange(m_matRotate), "figure: a matrix");
    GeometryLimits::Require(InRange(m_line), "figure: the line width");
    GeometryLimits::Require(InRange(m_shadow), "figure: the shadow offset");
}

// --- state accessors ----------------------------------------------------------------------------

int CDrawObj::HasFill() const { return m_fill->GetFillType() >= 0 ? 1 : 0; }
int CDrawObj::IsSelected() const { return m_bSelected; }
void CDrawObj::Select(int selected) { m_bSelected = selected; }
void CDrawObj::SetOption(int frameStyle) { m_nFrameStyle = frameStyle; }
void CDrawObj::SetColor(Color frame) { m_clrFrame = frame; }
void CDrawObj::SetColorAlpha(uint8_t alpha) { m_clrFrame = WithAlpha(m_clrFrame, alpha); }

// Keeps the size of the factor without its sign and answers 1 when it changed: after -2, setting 2
// answers 0. The Extras block is made with the first factor other than 1.
int CDrawObj::SetScaleFactor(float factor) {
    float v = std::fabs(factor);
    if (v == GetScaleFactor()) return 0;
    if (!m_extras) m_extras = std::make_unique<Extras>();
    m_extras->m_fScaleFactor = v;
    return 1;
}
float CDrawObj::GetScaleFactor() const { return m_extras ? m_extras->m_fScaleFactor : 1.0f; }
int CDrawObj::QueryReserved() const { return 0; }
int CDrawObj::IsLinkable() const { return 1; }

// A plain figure knows only itself.
CDrawObj* CDrawObj::FindByGuid(const GUID& guid) { return guid == m_guid ? this : nullptr; }

// --- transforms ------------------------------------------------------------------------------------

void CDrawObj::SetShadowTransform(const Matrix& matrix) {
    // The turn collected for the fill frame starts afresh here; SetShadowSkew, by contrast, sets
    // m_matShadow alone.
    m_matRotate.Reset();
    float e[6];
    matrix.GetElements(e);
    m_matShadow.SetElements(e[0], e[1], e[2], e[3], e[4], e[5]);
}

// Without an order GDI+ prepends, so 'matrix' acts in the figure's own frame, before the transform
// already there.
void CDrawObj::MultiplyTransform(const Matrix& matrix) { m_matTransform.Multiply(&matrix); }

void CDrawObj::TransformPoint(PointF& pt) const { m_matTransform.TransformPoints(&pt, 1); }

// Takes a point of the drawing into the figure's frame. A matrix without an inverse gives false
// and leaves the point unchanged; callers then report no hit or make no move.
bool CDrawObj::InverseTransformPoint(PointF& pt) const {
    Matrix inv;
    if (!GeometryLimits::Inverse(m_matTransform, inv)) return false;
    inv.TransformPoints(&pt, 1);
    return true;
}

// For distances rather than places: the matrix's translation has no part in it.
bool CDrawObj::InverseTransformVuvuva(PointF& vector) const {
    Matrix inv;
    if (!GeometryLimits::Inverse(m_matTransform, inv)) return false;
    inv.TransformVectors(&vector, 1);
    return true;
}

// Turns about the centre as it stands in the drawing, so each step is appended after the existing
// transform. m_matRotate gets the same turn for the fill frame, and m_dAngle adds it up without
// wrapping. A figure locked against rotation is left alone.
void CDrawObj::Rotate(double radians) {
    if (m_nLockFlags & LOCK_ROTATE) return;
    const float degrees = static_cast<float>(radians / kRadiansPerDegree);
    PointF c = GetRotateCenter();
    m_matTransform.Translate(-c.X, -c.Y, MatrixOrderAppend);
    m_matTransform.Rotate(degrees, MatrixOrderAppend);
    m_matTransform.Translate(c.X, c.Y, MatrixOrderAppend);
    // The centre is the fixed point of the turn just made, so this is the same point again, up to
    // rounding.
    c = GetRotateCenter();
    m_matRotate.Translate(-c.X, -c.Y, MatrixOrderAppend);
    m_matRotate.Rotate(degrees, MatrixOrderAppend);
    m_matRotate.Translate(c.X, c.Y, MatrixOrderAppend);
    m_dAngle += radians;
}

// Turns m_matTransform alone, about any point. Unlike Rotate it looks at no lock and leaves
// m_matRotate and m_dAngle as they are.
void CDrawObj::RotateAt(double radians, float x, float y) {
    const float degrees = static_cast<float>(radians / kRadiansPerDegree);
    m_matTransform.Translate(-x, -y, MatrixOrderAppend);
    m_matTransform.Rotate(degrees, MatrixOrderAppend);
    m_matTransform.Translate(x, y, MatrixOrderAppend);
}

void CDrawObj::SetRotation(double degrees) {
    if (m_nLockFlags & LOCK_ROTATE) return;
    // The fill frame turns by the change of angle only, so that setting the same angle twice leaves
    // the fill where it is.
    const double before = GetPointAngle();
    // This centre is in the figure's own frame. The matrix is rebuilt as a pure rotation about it,
    // so the same coordinates hold in the drawing and serve for m_matRotate too.
    const PointF c = MapPointBetweenRects(m_ptRotateCenter, m_rcReference, m_rcBound);
    // The old angle must be measured before this, since GetPointAngle reads the matrix. Whatever
    // scale or shear the matrix held goes with the reset.
    m_matTransform.Reset();
    m_matTransform.Translate(-c.X, -c.Y, MatrixOrderAppend);
    m_matTransform.Rotate(static_cast<float>(degrees), MatrixOrderAppend);
    m_matTransform.Translate(c.X, c.Y, MatrixOrderAppend);
    m_matRotate.Translate(-c.X, -c.Y, MatrixOrderAppend);
    // From 30 to 90 degrees the transform gets 90 and the fill frame 60 more.
    m_matRotate.Rotate(static_cast<float>(degrees - before), MatrixOrderAppend);
    m_matRotate.Translate(c.X, c.Y, MatrixOrderAppend);
    m_dAngle = degrees * kRadiansPerDegree;
}

namespace {

// The shear's target b kept at least one unit of the world frame away from the line through o along
// 'along' (the dragged edge's direction): nearer, it is taken one unit from the line, on its own side
// (on the side of a, the press, when it lies on the line).
PointF OffTheAnchorLine(PointF o, PointF a, PointF b, PointF along) {
    const double length = std::hypot(double(along.X), double(along.Y));
    // Written this way round so that a NaN length, like a zero one, leaves b alone; without a
    // direction there is no line to keep away from.
    if (!(length > 0)) return b;
    const double nx = -along.Y / length, ny = along.X / length;
    // Signed distance of b from the line, measured along the unit normal. With o at (0, 0),
    // 'along' (1, 0) and b at (5, 0.25) it is 0.25, and b is moved to (5, 1).
    const double side = (b.X - o.X) * nx + (b.Y - o.Y) * ny;
    if (std::fabs(side) >= 1.0) return b;
    double to = side > 0 ? 1.0 : side < 0 ? -1.0 : 0.0;
    if (to == 0) to = (a.X - o.X) * nx + (a.Y - o.Y) * ny < 0 ? -1.0 : 1.0;
    return PointF(float(b.X + nx * (to - side)), float(b.Y + ny * (to - side)));
}

// A distance in the object's frame truncated toward zero, but never to 0 where 'from' (the distance
// the dragged edge had) is not: one unit on the side of 'raw', or of 'from' when 'raw' is 0.
int ShortOfZero(float raw, int from) {
    // With 'from' 30, a raw distance of 0.4 truncates to 0 and becomes 1, and -0.7 becomes -1.
    const int d = static_cast<int>(raw);
    if (d != 0 || from == 0) return d;
    return raw > 0 ? 1 : raw < 0 ? -1 : (from > 0 ? 1 : -1);
}

}  // namespace

// Works out the shear and scale that carry the dragged edge from the press a to the current point
// b while o stays put. Bit 2 of 'mode' means a horizontal edge is dragged, otherwise a vertical
// one. The result goes into m_matShadow; the figure's own matrix is not changed here.
void CDrawObj::SetShadowSkew(PointF o, PointF a, PointF b, unsigned mode, unsigned keys) {
    // The dragged edge stops short of the opposite one, which the scale would squash it onto: a
    // figure squashed flat could not be undone, and then not be moved, hit or edited any more. Short
    // of it by a unit of the world (so that squashing again what is one unit thin already leaves it
    // so), and by a unit of its own frame. Without the scale (Shift) the edge keeps its distance.
    const bool scaled = !(keys & kKeyShift);
    if (scaled) {
        PointF along((mode & 2) ? 1.0f : 0.0f, (mode & 2) ? 0.0f : 1.0f);
        // o, a and b are still points of the drawing at this stage, so the edge's direction is
        // taken there as well.
        m_matTransform.TransformVectors(&along, 1);
        b = OffTheAnchorLine(o, a, b, along);
    }
    // From here on everything is in the figure's own frame, which is why the one-unit distance in
    // the drawing had to be secured first. A matrix without an inverse leaves m_matShadow as it
    // was.
    if (!InverseTransformPoint(o) || !InverseTransformPoint(a) || !InverseTransformPoint(b)) return;
    const int dx2 = static_cast<int>(a.X - o.X), dy2 = static_cast<int>(a.Y - o.Y);
    int dx3 = static_cast<int>(b.X - o.X), dy3 = static_cast<int>(b.Y - o.Y);
    double shx = 0, shy = 0, sx = 1, sy = 1;
    // Without Shift and with no transform, o (0, 0), a (0, 100) and b (50, 200) give sy = 200 /
    // 100 = 2 and shx = 50 / 200 = 0.25. The scale takes a to (0, 200) and the shear then to (50,
    // 200), which is b. The shear is divided by the new distance because it acts after the scale.
    if (mode & 2) {
        if (scaled) dy3 = ShortOfZero(b.Y - o.Y, dy2);
        if (dy3 != 0) shx = double(dx3) / dy3;
        if (dy2 != 0) sy = double(dy3) / dy2;
    } else {
        if (scaled) dx3 = ShortOfZero(b.X - o.X, dx2);
        if (dx3 != 0) shy = double(dy3) / dx3;
        if (dx2 != 0) sx = double(dx3) / dx2;
    }
    Matrix skew;
    // Everything happens with o at the origin, and the last step moves it back, so o keeps its
    // place.
    skew.Translate(-o.X, -o.Y, MatrixOrderPrepend);
    if (scaled) skew.Scale(float(sx), float(sy), MatrixOrderAppend);
    skew.Shear(float(shx), float(shy), MatrixOrderAppend);
    skew.Translate(o.X, o.Y, MatrixOrderAppend);
    // Nor is a shear taken that the figure, folded into its matrix, could not be undone with (one
    // that squashes a figure already far thinner than its own frame); the last one taken stays.
    Matrix folded = m_matTransform;
    // Prepended, because the skew acts in the figure's frame before its transform, in the same
    // order as GetShadowBounds applies the two.
    folded.Multiply(&skew, Gdiplus::MatrixOrderPrepend);
    if (GeometryLimits::Invertible(folded)) m_matShadow = skew;
}

// Appended, so it scales along the drawing's axes and about the drawing's origin: by a factor of
// 2, a point at x 100 goes to 200.
void CDrawObj::Scale(double sx, double sy) { m_matTransform.Scale(float(sx), float(sy), MatrixOrderAppend); }
void CDrawObj::Scale(float sx, float sy) { m_matTransform.Scale(sx, sy, MatrixOrderAppend); }

// Reads the rotation out of the matrix. Taking any two points back through the inverse turns the
// line between them by minus the figure's angle, so the difference of its directions before and
// after is that angle. The answer lies from 0 up to, but not including, 360; a matrix without an
// inverse gives 0.
double CDrawObj::GetPointAngle() const {
    PointF p(m_rcBound.X, m_rcBound.Y);
    PointF c = GetRotateCenter();
    const double a1 = AngleOf(p.X - c.X, p.Y - c.Y);
    if (!InverseTransformPoint(p) || !InverseTransformPoint(c)) return 0;
    const double a2 = AngleOf(p.X - c.X, p.Y - c.Y);
    double degrees = WrapPi(a1 - a2) / kPi * 180.0;
    if (degrees < 0) degrees += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which has to read as 0.
    if (degrees >= 360.0) degrees -= 360.0;
    return degrees;
}

double CDrawObj::GetRotateAngle(PointF from, PointF to) const { return CalcTurnAngle(GetRotateCenter(), from, to); }

// --- positions -----------------------------------------------------------------------------------

PointF CDrawObj::GetRotateCenter() const {
    // The stored centre belongs to the reference frame. With a reference of 100 by 100 at the
    // origin, centre (50, 50), and bounds stretched to 200 by 100, it maps to (100, 50) before the
    // transform.
    PointF c = MapPointBetweenRects(m_ptRotateCenter, m_rcReference, m_rcBound);
    TransformPoint(c);
    return c;
}

PointF CDrawObj::GetCenter() const {
    return PointF(m_rcBound.X + m_rcBound.Width * 0.5f, m_rcBound.Y + m_rcBound.Height * 0.5f);
}
PointF CDrawObj::GetBoundsCenter() const { return GetCenter(); }

PointF CDrawObj::GetRotateHandlePos() const {
    PointF p = MapPointBetweenRects(PointF(m_rcReference.X + m_rcReference.Width * 0.5f, m_rcReference.Y),
                                    m_rcReference, m_rcBound);
    TransformPoint(p);
    // Lifted after the transform, so this point is straight above the edge's middle in the drawing
    // however the figure is turned. GetHandle(10) lifts before the transform, and its handle turns
    // with the figure.
    p.Y -= kHandleLift;
    return p;
}

// Handles 1 to 8 sit on the box, 9 is the rotation centre and 10 the rotation handle. HitTest
// tries them in that order.
int CDrawObj::GetHandleCount(int /*mode*/) const { return 10; }

// Runs clockwise from the top left corner: odd numbers are corners, even ones the middles of the
// sides. For other numbers p is not touched.
bool CDrawObj::BoxHandlePoint(const RectF& r, int n, PointF& p) {
    const float cx = r.X + r.Width * 0.5f, cy = r.Y + r.Height * 0.5f;
    const float right = r.X + r.Width, bottom = r.Y + r.Height;
    switch (n) {
    case 1: p = PointF(r.X, r.Y); return true;
    case 2: p = PointF(cx, r.Y); return true;
    case 3: p = PointF(right, r.Y); return true;
    case 4: p = PointF(right, cy); return true;
    case 5: p = PointF(right, bottom); return true;
    case 6: p = PointF(cx, bottom); return true;
    case 7: p = PointF(r.X, bottom); return true;
    case 8: p = PointF(r.X, cy); return true;
    default: return false;
    }
}

// Handles are placed on the reference frame, mapped to the current bounds and then into the
// drawing. An unknown number gives (0, 0), the same as a real handle there would, so callers
// should keep to GetHandleCount.
PointF CDrawObj::GetHandle(int n, int /*mode*/) const {
    const RectF& r = m_rcReference;
    if (n == 9)
        return GetRotateCenter();
    PointF p;
    if (n == 10) {
        p = MapPointBetweenRects(PointF(m_ptRotateCenter.X, r.Y), m_rcReference, m_rcBound);
        p.Y -= kHandleLift;
        TransformPoint(p);
        return p;
    }
    if (!BoxHandlePoint(r, n, p))
        return PointF(0, 0);
    p = MapPointBetweenRects(p, m_rcReference, m_rcBound);
    TransformPoint(p);
    return p;
}

RectF CDrawObj::GetHandleRect(int n, int mode) const {
    const PointF h = GetHandle(n, mode);
    const float s = m_fHandleSize;
    return RectF(h.X - s, h.Y - s, 2 * s, 2 * s);
}

// -1 stands for a figure without vertices; the loop in HitTestVertex then does not run at all.
int CDrawObj::GetVertexCount(int /*mode*/) const { return -1; }
PointF CDrawObj::GetVertex(int /*n*/, int /*mode*/) const { return PointF(0, 0); }

// Opposite handles share a cursor, so four shapes serve all eight, and each 45 degrees of rotation
// moves one shape on.
CursorSlot CDrawObj::GetHandleCursor(int n, int /*mode*/) const {
    using S = CursorSlot::System;
    static constexpr S cycle[4] = {S::SizeNWSE, S::SizeNS, S::SizeNESW, S::SizeWE};
    if (n >= 1 && n <= 8) {
        // The angle comes from single-precision matrices: round away the last digits so that a
        // rotation set to a sector border lands on it.
        const double a = std::round(GetPointAngle() * 1e4) / 1e4;
        // The sectors are centred on multiples of 45 degrees. For handle 2 at 90 degrees, k =
        // int(67.5 / 45) + 1 = 2 and base = 1, so the vertical arrow becomes the horizontal one.
        int k = 0;
        if (a >= 22.5 && a < 337.5) k = static_cast<int>((a - 22.5) / 45.0) + 1;
        const int base = (n - 1) % 4;
        return CursorSlot::Sys(cycle[(base + k) % 4]);
    }
    if (n == 9) return CursorSlot::Table(12);
    if (n == 10) return CursorSlot::Table(11);
    return CursorSlot::Sys(S::Cross);
}

// --- rectangles ----------------------------------------------------------------------------------

void CDrawObj::SetBoundRect(const RectF& rc) {
    // With all frames equal, mapping from the reference frame to the bounds changes nothing until
    // the figure is resized. Clearing m_bPlaced makes the next handle move a creating drag.
    m_rcBound = m_rcSaved = m_rcReference = m_rcLayout = rc;
    m_bPlaced = 0;
    m_bFillAdjusted = 0;
}
void CDrawObj::SaveBoundRect() { m_rcSaved = m_rcBound; }
RectF CDrawObj::GetSavedBoundRect() const { return m_rcSaved; }
// Sets the bounds alone; MoveTo is the one that also carries the fill's layout frame along.
void CDrawObj::SetPosition(const RectF& rc) { m_rcBound = rc; }
RectF CDrawObj::GetPosition() const { return m_rcBound; }
RectF CDrawObj::GetAuxRect() const { return m_extras && m_extras->m_rcAux ? *m_extras->m_rcAux : RectF(); }
void CDrawObj::SetAuxRect(float x, float y, float width, float height) {
    if (!m_extras) m_extras = std::make_unique<Extras>();
    m_extras->m_rcAux = RectF(x, y, width, height);
}
RectF CDrawObj::GetReferenceRect() const { return m_rcReference; }
void CDrawObj::SetReferenceRect(float x, float y, float width, float height) {
    m_rcReference = RectF(x, y, width, height);
}

// --- bounds ----------------------------------------------------------------------------------------

RectF CDrawObj::GetWorldBounds() const { return TransformRectBounds(Normalized(m_rcBound), nullptr, m_matTransform); }

RectF CDrawObj::GetShadowBounds() const {
    // The shadow's rectangle is joined in while both are still in the figure's frame; the result
    // then goes through m_matShadow first and the transform second.
    RectF rc = Normalized(m_rcBound);
    if (m_shadow->GetShadowStyle() > 0) RectF::Union(rc, rc, Normalized(m_rcShadow));
    return TransformRectBounds(rc, &m_matShadow, m_matTransform);
}

RectF CDrawObj::GetGuideBounds() const { return RectF(); }

// Meant to err on the large side: handles, pen and arrow caps are each allowed for in full, and
// their margins add up.
RectF CDrawObj::GetDrawBounds() const {
    RectF rc = GetShadowBounds();
    const float h = m_fHandleSize;
    // The pen is stretched along with the figure, so its width is taken in the direction of the
    // strongest stretch.
    const double stretch = MaxStretch(m_matTransform);
    const double width = std::fabs(m_line->GetLineWidth()) * stretch;
    rc.Inflate(h * 0.5f, h * 0.5f);
    rc.Inflate(float(width), float(std::max<double>(h, width * 0.5)));
    // An arrow cap is drawn in pen widths times its size factor; a stroked cap adds one pen width.
    auto arrowReach = [&](int style, float size) {
        // For a cap reaching 5 pen widths at size 1 and a pen 2 wide this is 2 * (5 + 1) = 12. The
        // size alone is the least it can be, and all there is for styles outside the table.
        double reach = std::fabs(size);
        if (style >= 1 && style <= 42)
            reach = std::max(reach, width * (std::fabs(size) * ArrowCapReach(style) + 1.0));
        return float(reach);
    };
    const float endReach = arrowReach(m_line->GetLineEndArrowStyle(), m_line->GetLineEndArrowSize());
    const float startReach = arrowReach(m_line->GetLineStartArrowStyle(), m_line->GetLineStartArrowSize());
    rc.Inflate(endReach, endReach);
    rc.Inflate(startReach, startReach);
    return rc;
}

std::vector<PointF> CDrawObj::GetOutlinePoints() const {
    Gdiplus::GraphicsPath path;
    path.AddRectangle(Normalized(m_rcBound));
    // Transformed before it is flattened, so the tolerance below counts in drawing units and not
    // in those of a possibly stretched frame.
    path.Transform(&m_matTransform);
    path.Flatten(nullptr, 0.05f);
    return path.Points();
}

std::unique_ptr<Gdiplus::GraphicsPath> CDrawObj::GetTransformedPath() const { return nullptr; }

// --- moving ----------------------------------------------------------------------------------------

int CDrawObj::MoveTo(const RectF& rc) {
    // 0 says that nothing changed, 1 that the bounds are new; the handle moves pass this answer
    // on.
    if (rc.Equals(m_rcBound)) return 0;
    // The growth has to be taken before m_rcBound is overwritten.
    const float dW = rc.Width - m_rcBound.Width, dH = rc.Height - m_rcBound.Height;
    m_rcBound = rc;
    if (!m_bFillAdjusted) {
        m_rcLayout = rc;
    } else {
        // Half the growth is how far the centre shifts through resizing. A width going from 100 to
        // 140 gives (20, 0), which is turned into the drawing and from there into the fill's
        // frame. The change of X and Y itself is not included.
        PointF v(dW * 0.5f, dH * 0.5f);
        m_matTransform.TransformVectors(&v, 1);
        Matrix inv;
        if (GeometryLimits::Inverse(m_matRotate, inv)) {
            inv.TransformVectors(&v, 1);
            m_rcLayout.X += v.X;
            m_rcLayout.Y += v.Y;
        }
    }
    return 1;
}

// The distance is given in the drawing, while the bounds and the fill's layout each live in a
// frame of their own, so it is taken back through each matrix separately. For a figure turned by
// 90 degrees, a move of (10, 0) lowers m_rcBound.Y by 10. The matrices stay as they are.
void CDrawObj::MoveBy(double dx, double dy) {
    PointF v{float(dx), float(dy)};
    // A figure squashed flat has no frame to move in; its fill frame stays with it.
    if (!InverseTransformVuvuva(v)) return;
    m_rcBound.X += v.X;
    m_rcBound.Y += v.Y;
    PointF w{float(dx), float(dy)};
    Matrix inv;
    if (GeometryLimits::Inverse(m_matRotate, inv)) {
        inv.TransformVectors(&w, 1);
        m_rcLayout.X += w.X;
        m_rcLayout.Y += w.Y;
    }
}

// Adds the distance directly in the figure's own frame, without the matrices MoveBy goes through.
void CDrawObj::Offset(double dx, double dy) {
    m_rcBound.X += float(dx);
    m_rcBound.Y += float(dy);
    m_rcLayout.X += float(dx);
    m_rcLayout.Y += float(dy);
}

// The plain object has no path to rebuild, and 0 says so.
int CDrawObj::RecalcPath() { return 0; }
void CDrawObj::RecalcBounds() { RecalcPath(); }
void CDrawObj::OnEditProperties() {}
void CDrawObj::OnOpen() { OnEditProperties(); }

namespace {

// The creating drag: the bottom-right corner follows the point, the reference frame and the
// rotation centre follow the bounds.
void LayOutFromDrag(CDrawObj& o, const PointF& p, float handleLift) {
    // The sizes keep their sign: a drag from (100, 100) to (60, 80) gives -40 and -20. The start
    // corner so stays fixed throughout the drag, and readers normalise a copy.
    o.m_rcBound.Width = p.X - o.m_rcBound.X;
    o.m_rcBound.Height = p.Y - o.m_rcBound.Y;
    o.m_rcSaved = o.m_rcBound;
    o.m_rcReference = o.m_rcBound;
    o.m_ptRotateCenter = PointF(o.m_rcReference.X + o.m_rcReference.Width * 0.5f,
                                o.m_rcReference.Y + o.m_rcReference.Height * 0.5f);
    o.m_ptRotateHandle = PointF(o.m_ptRotateCenter.X, o.m_rcReference.Y - handleLift * o.m_fHandleSize);
    if (!o.m_bFillAdjusted) o.m_rcLayout = o.m_rcBound;
}

// The start every handle move shares: the creating drag, a point that does not map back into the
// object's frame, and the rotation centre (9) and handle (10) each end the move with the answer
// given; otherwise 'p' receives the point in the object's frame and nothing is answered.
std::optional<int> MoveHandleStart(CDrawObj& o, int n, const PointF& pt, float handleLift, PointF& p) {
    // As long as the figure is not placed, every handle number means the creating drag, and the
    // point is used without mapping it back.
    if (!o.m_bPlaced) {
        LayOutFromDrag(o, pt, handleLift);
        return 1;
    }
    p = pt;
    if (!o.InverseTransformPoint(p)) return 0;
    if (n == 9) {
        // The opposite of the mapping in GetRotateCenter, so that the centre reads back where it
        // was dropped. The answer is 0 because the bounds did not change.
        o.m_ptRotateCenter = MapPointBetweenRects(p, o.m_rcBound, o.m_rcReference);
        o.m_ptRotateHandle.X = o.m_ptRotateCenter.X;
        return 0;
    }
    if (n == 10) {
        o.m_ptRotateHandle = MapPointBetweenRects(p, o.m_rcBound, o.m_rcReference);
        return 0;
    }
    return std::nullopt;
}

}  // namespace

// Moves the sides that belong to the handle and leaves the opposite ones in place. Dragging past
// the opposite side makes the size negative, which is allowed.
int CDrawObj::MoveHandleTo(int n, const PointF& pt, int /*mode*/) {
    PointF p;
    if (const std::optional<int> done = MoveHandleStart(*this, n, pt, 2.0f, p)) return *done;
    RectF r = m_rcBound;
    switch (n) {
    case 2:
        // The height comes first because it needs the old Y. With Y 10 and height 50, dragging to
        // 0 gives height 60 and Y 0, so the bottom stays at 60.
        r.Height = r.Y - p.Y + r.Height;
        r.Y = p.Y;
        break;
    case 3:
        r.Height = r.Y + r.Height - p.Y;
        r.Y = p.Y;
        r.Width = p.X - r.X;
        break;
    case 4: r.Width = p.X - r.X; break;
    case 5:
        r.Width = p.X - r.X;
        r.Height = p.Y - r.Y;
        break;
    case 6: r.Height = p.Y - r.Y; break;
    case 7:
        r.Width = r.X - p.X + r.Width;
        r.X = p.X;
        r.Height = p.Y - r.Y;
        break;
    case 8:
        r.Width = r.X - p.X + r.Width;
        r.X = p.X;
        break;
    default:  // 1 and any number outside 1 to 10
        r.Width = r.X - p.X + r.Width;
        r.Height = r.Y - p.Y + r.Height;
        r.X = p.X;
        r.Y = p.Y;
        break;
    }
    return MoveTo(r);
}

// With Control held the figure is resized about its middle: the opposite side moves as far the
// other way. Without it this is MoveHandleTo.
int CDrawObj::MoveHandleToWithKeys(int n, const PointF& pt, int mode, unsigned keys) {
    if (!(keys & kKeyControl)) return MoveHandleTo(n, pt, mode);
    PointF p;
    if (const std::optional<int> done = MoveHandleStart(*this, n, pt, 2.5f, p)) return *done;
    // Treated as handle 1, as the default case of MoveHandleTo does.
    if (n < 1 || n > 8) n = 1;
    RectF r = m_rcBound;
    const bool left = n == 1 || n == 7 || n == 8;
    const bool right = n == 3 || n == 4 || n == 5;
    const bool top = n == 1 || n == 2 || n == 3;
    const bool bottom = n == 5 || n == 6 || n == 7;
    if (left) {
        const float d = r.X - p.X;
        r.X = p.X;
        r.Width += 2 * d;
    }
    if (right) {
        // With X 0 and width 100, dragging the right side to 120 gives d = 20, X -20 and width
        // 140; the middle stays at 50.
        const float d = p.X - (r.X + r.Width);
        r.X -= d;
        r.Width += 2 * d;
    }
    if (top) {
        const float d = r.Y - p.Y;
        r.Y = p.Y;
        r.Height += 2 * d;
    }
    if (bottom) {
        const float d = p.Y - (r.Y + r.Height);
        r.Y -= d;
        r.Height += 2 * d;
    }
    return MoveTo(r);
}

// --- hit tests ---------------------------------------------------------------------------------------

int CDrawObj::HitTest(const PointF& pt, int mode) const {
    // Mode 0 asks whether the point is on the figure, answered 1 or 0 with a margin of the handle
    // size in the figure's frame. Other modes answer the number of the handle hit, or 0, and
    // compare in the drawing's coordinates.
    if (mode == 0) {
        PointF p = pt;
        if (!InverseTransformPoint(p)) return 0;
        RectF r = Normalized(m_rcBound);
        r.Inflate(m_fHandleSize, m_fHandleSize);
        return r.Contains(p) ? 1 : 0;
    }
    const int count = GetHandleCount(mode);
    const float s = m_fHandleSize;
    // Where handles overlap, as on a very small figure, the lowest number wins.
    for (int i = 1; i <= count; ++i) {
        const PointF h = GetHandle(i, mode);
        if (RectF(h.X - s, h.Y - s, 2 * s, 2 * s).Contains(pt)) return i;
    }
    return 0;
}

int CDrawObj::HitTestLoose(const PointF& pt, int /*unused*/) const {
    // Tests the upright box around the transformed figure, so the empty corners beside a turned
    // figure count as hits too.
    RectF r = GetWorldBounds();
    r.Inflate(kLooseMargin, kLooseMargin);
    return r.Contains(pt) ? 1 : 0;
}

int CDrawObj::HitTestOutline(const PointF& /*pt*/, int /*mode*/) const { return 0; }

int CDrawObj::HitTestPick(const PointF& pt, int mode) const {
    if (mode != 0) return 1;
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    RectF r = Normalized(m_rcBound);
    // Half the pick distance plus one unit, so even a figure without a pick distance can be picked
    // a little beside its edge.
    const float m = m_fPickDistance * 0.5f + 1.0f;
    r.Inflate(m, m);
    return r.Contains(p) ? 1 : 0;
}

// On a hit the caller's point is moved onto the vertex and its number, counted from 1, is
// returned; -1 means none and leaves the point alone.
int CDrawObj::HitTestVertex(PointF& pt) const {
    const int count = GetVertexCount(0);
    for (int v = 1; v <= count; ++v) {
        const PointF q = GetVertex(v, 0);
        if (q.X - kVertexHalfBox <= pt.X && pt.X < q.X + kVertexHalfBox && q.Y - kVertexHalfBox <= pt.Y &&
            pt.Y < q.Y + kVertexHalfBox) {
            pt = q;
            return v;
        }
    }
    return -1;
}

int CDrawObj::GetNearestOutlinePoint(PointF& /*pt*/) const { return 0; }

int CDrawObj::IntersectsRect(const RectF& rc) const {
    const RectF r = Normalized(rc);
    const RectF b = GetWorldBounds();
    // Tested on its own because a figure without width or height, such as a level line, has no
    // overlap area and would fail the test below even when it lies wholly inside.
    if (b.X >= r.X && b.Y >= r.Y && b.GetRight() <= r.GetRight() && b.GetBottom() <= r.GetBottom()) return 1;
    const float w = std::min(b.GetRight(), r.GetRight()) - std::max(b.X, r.X);
    const float h = std::min(b.GetBottom(), r.GetBottom()) - std::max(b.Y, r.Y);
    return w > kSingleEpsilon && h > kSingleEpsilon ? 1 : 0;
}

int CDrawObj::IsNearSegment(PointF a, PointF b, PointF p, int width) const {
    // The division is a whole-number one: widths below 2 get a tolerance of 1, and a width of 3
    // gets 1.5.
    const double t = width / 2 < 1 ? 1.0 : width * 0.5;
    const double vx = double(b.X) - a.X, vy = double(b.Y) - a.Y;
    const double wx = double(p.X) - a.X, wy = double(p.Y) - a.Y;
    const double len2 = vx * vx + vy * vy;
    double u = len2 > 0 ? (wx * vx + wy * vy) / len2 : 0;
    // Keeps the nearest point on the segment rather than on its endless line. From (0, 0) to (10,
    // 0) with p at (12, 1), u is 1.2 and becomes 1; the distance is about 2.24, a miss for width
    // 4. For equal ends u is 0, and the distance to a counts.
    u = std::clamp(u, 0.0, 1.0);
    const double dx = wx - u * vx, dy = wy - u * vy;
    return std::sqrt(dx * dx + dy * dy) <= t ? 1 : 0;
}

std::optional<PointF> CDrawObj::SegmentsIntersect(PointF a1, PointF a2, PointF b1, PointF b2) const {
    using RazevoVari::LineSeg2D;
    using RazevoVari::Vuvuva2D;
    const LineSeg2D a(Vuvuva2D(a1.X, a1.Y), Vuvuva2D(a2.X, a2.Y));
    const LineSeg2D b(Vuvuva2D(b1.X, b1.Y), Vuvuva2D(b2.X, b2.Y));
    Vuvuva2D r;
    // Any answer other than 1 is treated as no single crossing, and r is not used.
    if (a.LineSegLineSegInters(&b, r) != 1) return std::nullopt;
    return PointF(float(r.x), float(r.y));
}

// --- attribute setters ----------------------------------------------------------------------------

void CDrawObj::SetLineStyle(int style) { m_line.Edit().SetLineStyle(style); }
// The attribute setters write through Edit(), so that a record shared with other figures does not
// change for them as well.
void CDrawObj::SetLineWidth(float width) { m_line.Edit().SetLineWidth(width); }

namespace {

// The line is painted by its brush as a solid colour, so the colour is part of the stored record.
void PaintLineSolid(LineStruct& line, Color c) {
    // The colour goes into both places: the line's own colour, which the getters read, and the
    // brush, which is what survives storing. Serialize restores the first from the second.
    line.SetLineColor(c);
    line.SetUsedType(0);
    line.m_Brush.SetFillType(1);
    line.m_Brush.SetFillColor(c);
}

}  // namespace

// The line's alpha is kept, and a line painted some other way becomes a solid one, as it does in
// SetLineAlpha.
void CDrawObj::SetLineColor(uint32_t colorRef) { PaintLineSolid(m_line.Edit(), WithRgbOf(m_line->GetLineColor(), colorRef)); }
void CDrawObj::SetLineAlpha(uint8_t alpha) { PaintLineSolid(m_line.Edit(), WithAlpha(m_line->GetLineColor(), alpha)); }

void CDrawObj::SetStartArrow(int style, float size) {
    m_line.Edit().SetLineStartArrowStyle(style);
    m_line.Edit().SetLineStartArrowSize(size);
}
void CDrawObj::SetEndArrow(int style, float size) {
    m_line.Edit().SetLineEndArrowStyle(style);
    m_line.Edit().SetLineEndArrowSize(size);
}

// Sets the kind of the brush inside the fill. Which of brush, texture or custom fill is in use is
// a separate value, set by SetBrush, SetTexture and SetCustom and read by HasFill.
void CDrawObj::SetFillType(int kind) { m_fill.Edit().m_Brush.SetFillType(kind); }
void CDrawObj::SetFillColor(uint32_t c) { m_fill.Edit().m_Brush.SetFillColor(WithRgbOf(m_fill->m_Brush.GetFillColor(), c)); }
void CDrawObj::SetPatternColor(uint32_t c) {
    m_fill.Edit().m_Brush.SetPatternColor(WithRgbOf(m_fill->m_Brush.GetPatternColor(), c));
}
// The alpha runs from 0 to 255 here, not from 0 to 1: AlphaOf would cut 0.5 down to 0.
void CDrawObj::SetFillAlpha(float a) { m_fill.Edit().m_Brush.SetFillColor(WithAlpha(m_fill->m_Brush.GetFillColor(), AlphaOf(a))); }
void CDrawObj::SetPatternAlpha(float a) {
    m_fill.Edit().m_Brush.SetPatternColor(WithAlpha(m_fill->m_Brush.GetPatternColor(), AlphaOf(a)));
}

void CDrawObj::SetShadowFillType(int kind) { m_shadow.Edit().m_Brush.SetFillType(kind); }
void CDrawObj::SetShadowFillColor(uint32_t c) {
    m_shadow.Edit().m_Brush.SetFillColor(WithRgbOf(m_shadow->m_Brush.GetFillColor(), c));
}
void CDrawObj::SetShadowPatternColor(uint32_t c) {
    m_shadow.Edit().m_Brush.SetPatternColor(WithRgbOf(m_shadow->m_Brush.GetPatternColor(), c));
}
void CDrawObj::SetShadowFillAlpha(float a) {
    m_shadow.Edit().m_Brush.SetFillColor(WithAlpha(m_shadow->m_Brush.GetFillColor(), AlphaOf(a)));
}
void CDrawObj::SetShadowPatternAlpha(float a) {
    m_shadow.Edit().m_Brush.SetPatternColor(WithAlpha(m_shadow->m_Brush.GetPatternColor(), AlphaOf(a)));
}

void CDrawObj::SetLogFont(LOGFONTA font) {
    // The face name is a fixed array that may be filled to its last byte; ending it here keeps
    // later string reads inside it.
    font.lfFaceName[sizeof font.lfFaceName - 1] = '\0';
    m_logFont = font;
}
void CDrawObj::SetPitchAndFamily(uint8_t v) { m_logFont.Edit().lfPitchAndFamily = v; }
void CDrawObj::SetCharSet(uint8_t v) { m_logFont.Edit().lfCharSet = v; }

void CDrawObj::SetTextFontSize(int size) { m_text.Edit().SetTextFontSize(size); }
void CDrawObj::SetFontName(const std::string& name) { m_text.Edit().SetFontName(name); }
void CDrawObj::SetTextUpper(int v) { m_text.Edit().SetTextUpper(v); }
void CDrawObj::SetTextHorzSite(int v) { m_text.Edit().SetTextHorzSite(v); }
void CDrawObj::SetTextVertSite(int v) { m_text.Edit().SetTextVertSite(v); }
void CDrawObj::SetTextUpRight(int v) { m_text.Edit().SetTextUpRight(v); }
void CDrawObj::SetTextString(const std::string& text) { m_text.Edit().SetTextString(text); }
void CDrawObj::SetRtfTextString(const std::string& rtf) { m_text.Edit().SetRtfTextString(rtf); }
void CDrawObj::SetTextBkColor(uint32_t c) { m_text.Edit().m_Brush.SetFillColor(WithRgbOf(m_text->m_Brush.GetFillColor(), c)); }
void CDrawObj::SetTextAlpha(uint8_t alpha) { m_text.Edit().SetTextColor(WithAlpha(m_text->GetTextColor(), alpha)); }
void CDrawObj::SetTextBkFill(int v) { m_text.Edit().SetTextBkFill(v); }
void CDrawObj::SetTextFrame(int v) { m_text.Edit().SetTextFrame(v); }
void CDrawObj::SetTextBlock(int v) { m_text.Edit().SetTextBlock(v); }
void CDrawObj::SetTextBlockColor(uint32_t c) { m_text.Edit().SetTextBlockColor(WithRgbOf(m_text->GetTextBlockColor(), c)); }
void CDrawObj::SetTextRegular(int v) { m_text.Edit().SetTextRegular(v); }
void CDrawObj::SetTextBold(int v) { m_text.Edit().SetTextBold(v); }
void CDrawObj::SetTextItalic(int v) { m_text.Edit().SetTextItalic(v); }
void CDrawObj::SetTextBoldItalic(int v) { m_text.Edit().SetTextBoldItalic(v); }
void CDrawObj::SetTextUnderLine(int v) { m_text.Edit().SetTextUnderLine(v); }
void CDrawObj::SetTextStrikeout(int v) { m_text.Edit().SetTextStrikeout(v); }

void CDrawObj::SetBrush(BrushStruct brush) {
    // Each of these three setters stores its part and then switches the fill to it: 0 for the
    // brush, 1 for the texture, 2 for the custom fill.
    m_fill.Edit().m_Brush = brush;
    m_fill.Edit().SetFillType(0);
}
void CDrawObj::SetTexture(TextureStruct texture) {
    m_fill.Edit().m_Texture = texture;
    m_fill.Edit().SetFillType(1);
}
void CDrawObj::SetCustom(CustomStruct custom) {
    m_fill.Edit().m_Custom = custom;
    m_fill.Edit().SetFillType(2);
}
void CDrawObj::SetLine(LineStruct line) { m_line = line; }
void CDrawObj::SetShadow(ShadowStruct shadow) { m_shadow = shadow; }
void CDrawObj::SetFill(FillStruct fill) { m_fill = fill; }
void CDrawObj::SetText(TextStruct text) { m_text = text; }

void CDrawObj::SetTextureBitmap(Gdiplus::Bitmap* bitmap) {
    m_fill.Edit().SetFillType(1);
    m_fill.Edit().m_Texture.SetBitmap(bitmap);
    // The bitmap passes to this method, so it must come from new, and the caller may neither use
    // nor delete it afterwards.
    delete bitmap;
}
void CDrawObj::SetTextureStyle(int style) { m_fill.Edit().m_Texture.SetTextureStyle(style); }

int CDrawObj::GetTextStyle3D() const { return m_n3DStyle; }
void CDrawObj::SetTextStyle3D(int v) { m_n3DStyle = v; }
int CDrawObj::GetTextDepth3D() const { return m_n3DDepth; }
void CDrawObj::SetTextDepth3D(int v) { m_n3DDepth = v; }
int CDrawObj::GetTextOption() const { return m_nTextOption; }
void CDrawObj::SetTextOption(int v) { m_nTextOption = v; }
void CDrawObj::AddLockFlags(int flags) { m_nLockFlags |= flags; }

// --- plain getters ---------------------------------------------------------------------------------

uint32_t CDrawObj::GetFillColorRef() const { return m_fill->m_Brush.GetFillColor().ToCOLORREF(); }
uint32_t CDrawObj::GetPatternColorRef() const { return m_fill->m_Brush.GetPatternColor().ToCOLORREF(); }
double CDrawObj::GetFillAlpha() const { return m_fill->m_Brush.GetFillColor().GetA(); }
uint32_t CDrawObj::GetShadowFillColorRef() const { return m_shadow->m_Brush.GetFillColor().ToCOLORREF(); }
uint32_t CDrawObj::GetShadowPatternColorRef() const { return m_shadow->m_Brush.GetPatternColor().ToCOLORREF(); }
double CDrawObj::GetShadowFillAlpha() const { return m_shadow->m_Brush.GetFillColor().GetA(); }
void CDrawObj::SetShadowXOffset(float v) { m_shadow.Edit().SetXOffsert(v); }
void CDrawObj::SetShadowYOffset(float v) { m_shadow.Edit().SetYOffsert(v); }
std::string CDrawObj::GetText() const { return m_text->GetTextString(); }
std::string CDrawObj::GetFontName() const { return m_text->GetFontName(); }

// --- free helpers ----------------------------------------------------------------------------------

void NormalizeRectF(RectF& rc) {
    // The rectangle still covers the same area: X 100 with width -40 becomes X 60 with width 40.
    if (rc.Width < 0) {
        rc.X += rc.Width;
        rc.Width = -rc.Width;
    }
    if (rc.Height < 0) {
        rc.Y += rc.Height;
        rc.Height = -rc.Height;
    }
}

PointF MapPointBetweenRects(PointF pt, const RectF& from, const RectF& to) {
    // Keeps the point's share of the width and height, also for points outside the rectangle. A
    // side of length 0 has no shares, so the point goes to the left or top edge of 'to' instead of
    // dividing by 0.
    const double fx = from.Width != 0 ? (double(pt.X) - from.X) / from.Width : 0.0;
    const double fy = from.Height != 0 ? (double(pt.Y) - from.Y) / from.Height : 0.0;
    return PointF(float(to.X + fx * to.Width), float(to.Y + fy * to.Height));
}

// Needs left <= right and top <= bottom on entry, for instance both set to the first point.
// Starting from an inverted, empty range would fail: because of the 'else', one point could then
// set only one of the two sides.
void RectUnionPoint(int& left, int& top, int& right, int& bottom, int x, int y) {
    if (x < left) left = x;
    else if (x > right) right = x;
    if (y < top) top = y;
    else if (y > bottom) bottom = y;
}

double PointDistance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

bool PointSideOfLine(const RazevoVari::Line2D& line, PointF p) {
    return PointSideOfLine(PointF(float(line.P1.x), float(line.P1.y)), PointF(float(line.P2.x), float(line.P2.y)), p);
}

// The sign of the cross product tells the side. With a (0, 0) and b (10, 0), the point (0, -5)
// gives 50 and true; a point exactly on the line gives false.
bool PointSideOfLine(PointF a, PointF b, PointF p) {
    const double px = double(p.X) - a.X, py = double(p.Y) - a.Y;
    const double bx = double(b.X) - a.X, by = double(b.Y) - a.Y;
    return px * by - py * bx > 0;
}

// Slanting moves get 1 to 4 by the signs of their x and y steps: (0, 0) to (5, 5) is 1 and (0, 5)
// to (5, 0) is 4. The tests rely on their order, and -4 is what remains when none applied, as for
// two equal points.
int GetDirectionCode(double x1, double y1, double x2, double y2) {
    if (x1 < x2 && y2 > y1) return 1;
    if (x1 < x2 && y2 < y1) return 4;
    if (x1 < x2 && y2 == y1 && y1 != 0) return -1;
    if (x2 < x1 && y2 > y1) return 2;
    if (x2 < x1 && y2 < y1) return 3;
    if (x2 < x1 && y2 == y1 && y1 != 0) return -3;
    if (x2 < x1 && y2 == y1 && y1 == 0) return -6;
    if (y2 > y1) return -2;
    return -4;
}

RectF RoundRectOutward(const RectF& rc) {
    // Rounds the edges, not the size: X 1.2 with width 2.5 ends at 3.7, so the result runs from 1
    // to 4 and is 3 wide. Rounding the width by itself could cut off the right edge.
    const float x = std::floor(rc.X), y = std::floor(rc.Y);
    return RectF(x, y, std::ceil(rc.X + rc.Width) - x, std::ceil(rc.Y + rc.Height) - y);
}

// The signed turn from a to b by the shorter way round. From a direction of 350 degrees to one of
// 10 the plain difference is -340, which becomes 20.
double CalcTurnAngle(PointF centre, PointF a, PointF b) {
    return WrapPi(AngleOf(double(b.X) - centre.X, double(b.Y) - centre.Y) -
                  AngleOf(double(a.X) - centre.X, double(a.Y) - centre.Y));
}

RectF TransformRectBounds(const RectF& rc, const Matrix* first, const Matrix& second) {
    // All four corners are needed, since after a rotation any of them can be the outermost. A
    // square of 10 turned by 45 degrees gets a box about 14.14 wide. 'first' may be null and is
    // applied before 'second'.
    PointF pts[4] = {{rc.X, rc.Y}, {rc.X + rc.Width, rc.Y}, {rc.X + rc.Width, rc.Y + rc.Height},
                     {rc.X, rc.Y + rc.Height}};
    if (first) first->TransformPoints(pts, 4);
    second.TransformPoints(pts, 4);
    float l = pts[0].X, t = pts[0].Y, r = l, b = t;
    for (const PointF& p : pts) {
        l = std::min(l, p.X);
        r = std::max(r, p.X);
        t = std::min(t, p.Y);
        b = std::max(b, p.Y);
    }
    return RectF(l, t, r - l, b - t);
}

// A Bezier curve stays within the hull of its control points, so these limits enclose it but can
// be wider: with y values 0, 10, 10, 0 the curve peaks at 7.5 while MaxY gives 10.
double BezierSeg::MinX() const { return std::min({x0, x1, x2, x3}); }
double BezierSeg::MaxX() const { return std::max({x0, x1, x2, x3}); }
double BezierSeg::MinY() const { return std::min({y0, y1, y2, y3}); }
double BezierSeg::MaxY() const { return std::max({y0, y1, y2, y3}); }

// Splits by repeated interpolation between neighbouring points (de Casteljau). With x values 0, 0,
// 10, 10 and t 0.5, the left part gets 0, 0, 2.5, 5 and the right part 5, 7.5, 10, 10. Both use
// the same computed middle point, so no gap can open between them.
void BezierSeg::Split(BezierSeg& left, BezierSeg& right, double t) const {
    auto lerp = [t](double p, double q) { return p + (q - p) * t; };
    const BezierSeg s = *this;  // either output may be this segment
    const double x01 = lerp(s.x0, s.x1), y01 = lerp(s.y0, s.y1);
    const double x12 = lerp(s.x1, s.x2), y12 = lerp(s.y1, s.y2);
    const double x23 = lerp(s.x2, s.x3), y23 = lerp(s.y2, s.y3);
    const double x012 = lerp(x01, x12), y012 = lerp(y01, y12);
    const double x123 = lerp(x12, x23), y123 = lerp(y12, y23);
    const double x0123 = lerp(x012, x123), y0123 = lerp(y012, y123);
    left = BezierSeg{s.x0, s.y0, x01, y01, x012, y012, x0123, y0123};
    right = BezierSeg{x0123, y0123, x123, y123, x23, y23, s.x3, s.y3};
}
