#pragma once
// CDlgExport ("图片属性"): the picture export dialog. The user chooses the unit and size of the
// picture, the part of the drawing (the selection's first entry, the current layer, all layers),
// whether the shapes keep their size or are fitted to it, and page mode; a live preview
// (CPrevStatic) shows the result. The export command reads the settings after OK; the dialog
// writes no file. It starts on the selection only when something is selected, and OK on a part
// without figures says so instead of closing the dialog.
//
// ExportSizes keeps the size apart from the window: a reference size in pixels, shown in the unit
// (pixels "%.f", centimetres and inches "%.2f"). A change of unit first takes what the user typed
// in the old unit, so typed sizes survive it.
#include <memory>
#include <string>

#include <wx/control.h>
#include <wx/dialog.h>

#include "editor/view/PictureCommands.h"

class CDrawDoc;
class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;
namespace Gdiplus {
class Bitmap;
class Graphics;
}

class ExportSizes {
public:
    enum Unit : int { kPixels = 0, kCentimetres = 1, kInches = 2 };
    // Pixels a unit.
    static float ScaleOf(int unit);

    void SetPixels(float width, float height) {
        m_pixelWidth = width;
        m_pixelHeight = height;
    }
    // What the user typed, in the current unit.
    void SetTyped(float width, float height) { SetPixels(width * GetScale(), height * GetScale()); }
    void SetUnit(int unit) { m_unit = unit >= kPixels && unit <= kInches ? unit : kPixels; }
    int GetUnit() const { return m_unit; }
    float GetScale() const { return ScaleOf(m_unit); }
    float GetPixelWidth() const { return m_pixelWidth; }
    float GetPixelHeight() const { return m_pixelHeight; }
    float GetWidth() const { return m_pixelWidth / GetScale(); }
    float GetHeight() const { return m_pixelHeight / GetScale(); }
    std::string WidthText() const { return Format(GetWidth()); }
    std::string HeightText() const { return Format(GetHeight()); }
    std::string Format(float value) const;

private:
    float m_pixelWidth = 0;
    float m_pixelHeight = 0;
    int m_unit = kPixels;
};

// The preview control: its picture stretched into the client area less one pixel on every side, on
// a frame of RGB(80, 80, 120).
class CPrevStatic : public wxControl {
public:
    static constexpr uint32_t kFrameColor = 0xFF505078;  // ARGB of RGB(80, 80, 120)

    CPrevStatic(wxWindow* parent, wxWindowID id, const wxSize& size);
    ~CPrevStatic() override;

    // Takes the picture (null: none) and redraws.
    void SetImage(std::unique_ptr<Gdiplus::Bitmap> image);
    Gdiplus::Bitmap* GetImage() const { return m_image.get(); }
    // Redraw now.
    void Redraw();
    // The painting of a w x h client area.
    void Paint(Gdiplus::Graphics& g, int width, int height) const;

private:
    void OnPaint(wxPaintEvent&);
    std::unique_ptr<Gdiplus::Bitmap> m_image;
};

class CDlgExport : public wxDialog {
public:
    // Control ids.
    enum : int {
        kWidth = 1029, kHeight = 1030, kUnitPixel = 1031, kUnitCentimetre = 1022, kUnitInch = 1033,
        kScopeSelection = 1034, kScopeLayer = 1035, kScopeAllLayers = 1036, kOriginalSize = 1038, kFitArea = 1039,
        kDefault = 1041, kCurrentPage = 1043, kPreviewButton = 1044, kPreview = 1045,
    };

    CDlgExport(wxWindow* parent, CDrawDoc& doc);
    ~CDlgExport() override;

    // Handlers of the controls.
    void OnUnit(int unit);
    void OnScope(int scope);
    void OnFit(int fit);
    void OnDefault();
    void OnCurrentPage();
    // Renders the chosen part into the preview (nothing when the current layer is empty).
    void RenderPreview();
    // Whether the chosen scope has figures; when it has none, says so (OK then keeps the dialog open).
    bool ConfirmScope();

    // The settings read from the controls (as at OK).
    PictureCommands::ExportSettings GetSettings();
    const ExportSizes& GetSizes() const { return m_sizes; }
    wxTextCtrl* GetWidthEdit() const { return m_pWidth; }
    wxTextCtrl* GetHeightEdit() const { return m_pHeight; }
    CPrevStatic* GetPreview() const { return m_pPreview; }
    wxRadioButton* GetUnitRadio(int unit) const { return m_pUnit[unit]; }
    wxRadioButton* GetScopeRadio(int scope) const { return m_pScope[scope]; }
    wxCheckBox* GetPageCheck() const { return m_pPage; }

private:
    void BuildControls();
    void OnOK(wxCommandEvent& event);
    void ReadControls();
    void ShowSizes();
    // Sizes from the bounds of the scope; false (nothing changed) when the scope is empty.
    bool SizesFromScope();

    CDrawDoc& m_doc;
    ExportSizes m_sizes;
    int m_nScope = 0;
    int m_nFit = 0;
    int m_bPage = 0;
    wxTextCtrl* m_pWidth = nullptr;
    wxTextCtrl* m_pHeight = nullptr;
    wxRadioButton* m_pUnit[3] = {};
    wxRadioButton* m_pScope[3] = {};
    wxRadioButton* m_pFit[2] = {};
    wxCheckBox* m_pPage = nullptr;
    CPrevStatic* m_pPreview = nullptr;
};
