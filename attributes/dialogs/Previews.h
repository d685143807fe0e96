#pragma once
// The previews of the attribute pages. Each keeps its own copy of the values it shows, which the
// page writes before it repaints the control; none of them takes input or sends anything.
//   CCustomPrevWnd   the custom gradient (custom fill page)
//   CTexturePrevWnd  the picture fill with its tiling and transparency (texture page)
//   CShadowPrevWnd   a sample figure with the shadow of a shadow record (shadow page)
//   CPrevLineObject  a stepped sample line of a line record (line page)
//   CPrevObject      a fill of a brush, texture or custom record (line, pattern, shadow, text pages)
// The painting of each lives in a plain class (the ...Model classes) and is drawn into a Graphics.
#include <memory>

#include "attributes/dialogs/DialogPaint.h"
#include "attributes/dialogs/GradientStops.h"
#include "attributes/records/AttributeRecords.h"

class CCustomPrevModel : public CGradientStops {
public:
    // Style 0: position i of the stops; other styles: blend value i. Does not repaint.
    // Throws std::invalid_argument for an index outside that list.
    void ChangeColorPos(int i, float position);
    // Style 0 only: stop i goes (the new first stop, when the first went, moves to 0) and the
    // preview repaints. Throws std::invalid_argument for an index outside the stops.
    void DeleteColor(int i);
    void Paint(Gdiplus::Graphics& g, const CRect& item) const;

    int m_FillType = 0;
    float m_FillXCenter = 50;
    float m_FillYCenter = 50;
    float m_RotAngle = 0;
    IControlHost* m_host = nullptr;

protected:
    void Changed() override {
        if (m_host) m_host->Invalidate();
    }
};

class CTexturePrevModel {
public:
    virtual ~CTexturePrevModel();
    // Null: nothing. Otherwise the preview keeps a 32-bit copy of the whole picture and repaints.
    void SetBitmap(const Gdiplus::Bitmap* picture);
    void Paint(Gdiplus::Graphics& g, const CRect& item) const;

    int m_TextureStyle = 0;  // 0 tile, 1..3 mirrored tiles, 4 centred, 5 stretched
    std::unique_ptr<Gdiplus::Bitmap> m_Bitmap;
    float m_TransPercent = 0;  // 0 opaque .. 100 invisible
    IControlHost* m_host = nullptr;
};

class CShadowPrevModel {
public:
    static constexpr Gdiplus::ARGB kFigureColor = 0xFF8080C0;
    static constexpr Gdiplus::ARGB kOutlineColor = 0xC8000000;

    // The shadow's outline for the figure R (styles 1..5) and the rectangle its fill refers to.
    // False for the styles without a shadow.
    bool ShadowGeometry(const Gdiplus::RectF& r, Gdiplus::GraphicsPath& area, Gdiplus::RectF& brushRect) const;
    // The transform that fits figure and shadow (15 units of margin) into R.
    static Gdiplus::Matrix Fit(const Gdiplus::RectF& r, const Gdiplus::RectF& brushRect);
    void Paint(Gdiplus::Graphics& g, const CRect& item) const;

    ShadowStruct m_ShadowStruct;
};

class CPrevLineModel {
public:
    void Paint(Gdiplus::Graphics& g, const CRect& item) const;
    LineStruct m_LineStruct;
};

class CPrevObjectModel {
public:
    void Paint(Gdiplus::Graphics& g, const CRect& item) const;

    int m_nFillType = 0;  // 0 brush, 1 texture, 2 custom gradient, others nothing
    BrushStruct m_BrushStruct;
    TextureStruct m_TextureStruct;
    CustomStruct m_CustomStruct;
};

// The windows: each paints its model through the off-screen picture.
using CCustomPrevWnd = CModelWnd<CCustomPrevModel>;
using CTexturePrevWnd = CModelWnd<CTexturePrevModel>;
using CShadowPrevWnd = CModelWnd<CShadowPrevModel>;
using CPrevLineObject = CModelWnd<CPrevLineModel>;
using CPrevObject = CModelWnd<CPrevObjectModel>;
