#pragma once
// The six attribute pages. Each page holds one public record that its handlers edit in place, and
// reports every edit to its sheet only by marking itself modified (SetModified). The handlers carry
// the names the sheets' callers know and are public, so a caller (or a test) can drive a page the
// way its controls do.
//   CObjectTextPage        TextStruct    "文本"
//   CObjectLinePage        LineStruct    "线条"
//   CObjectPatternPage     BrushStruct   "图案填充"
//   CObjectPicPage         TextureStruct "纹理填充"
//   CObjectShadowPage      ShadowStruct  "阴影填充"
//   CObjectCustomFillPage  CustomStruct  "自定义颜色"
// The line, shadow and text pages choose the fill embedded in their record through the fill
// chooser (CObjectPatternSheet): its notice WM_ATTR_FILLSOURCE makes the page take the chooser's
// changed record and set the fill source to its index.
#include <functional>
#include <string>

#include <wx/panel.h>

#include "attributes/dialogs/ColorBar.h"
#include "attributes/dialogs/ColorStopBar.h"
#include "attributes/dialogs/DigitalEdit.h"
#include "attributes/dialogs/FontCombo.h"
#include "attributes/dialogs/LineCombos.h"
#include "attributes/dialogs/Pickers.h"
#include "attributes/dialogs/Previews.h"
#include "attributes/dialogs/RichEditEx.h"
#include "attributes/dialogs/StyleWells.h"
#include "attributes/records/AttributeRecords.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxRadioButton;
class wxSlider;
class wxSpinButton;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;
class CObjectPatternSheet;

class CAttrPage : public wxPanel {
public:
    CAttrPage(wxWindow* parent, const wxString& title);
    const wxString& GetTitle() const { return m_title; }

    // Shows the record in the controls; the sheet calls it once its records are in the page.
    virtual void InitPage() = 0;
    // Whether every numeric field holds a number; otherwise 'field' names the first that does not.
    virtual bool CheckFields(std::string& field) const { return true; }
    // Tells the sheet that the record changed.
    void SetModified();
    bool IsModified() const { return m_bModified; }

    std::function<void(CAttrPage*)> m_onModified;
    // The message box of the page (replaceable: tests record the text instead).
    std::function<void(const std::string&)> m_showMessage;

protected:
    void Message(const std::string& text);
    static bool NumberIn(const wxTextCtrl* edit);

private:
    wxString m_title;
    bool m_bModified = false;
};

// A page whose record embeds a fill of its own, chosen through the fill chooser.
class CFillSourcePage : public CAttrPage {
public:
    using CAttrPage::CAttrPage;
    // Button handler: runs the fill chooser on the record's fill (m_runChooser when set, else modally).
    void OpenFillChooser();
    // The chooser's notice: take its changed page's record, set the fill source to lParam.
    void SelectFillTypeChanged(CAttrMessageEvent& event);
    // Opening the chooser: build it with the record's fills (the caller owns it), as the button does.
    void PrepareChooser(CObjectPatternSheet& chooser) const;

    std::function<void(CObjectPatternSheet&)> m_runChooser;

protected:
    virtual BrushStruct& FillBrush() = 0;
    virtual TextureStruct& FillTexture() = 0;
    virtual CustomStruct& FillCustom() = 0;
    virtual int FillSource() const = 0;
    virtual void SetFillSource(int source) = 0;
    // After a new fill: the line and shadow pages hand their whole record to their preview.
    virtual void FillTaken() {}
    // The fill preview shows the record's fill.
    void ShowFill();
    void BindFillSource();
    CPrevObject* m_fillPreview = nullptr;
};

class CObjectTextPage : public CFillSourcePage {
public:
    explicit CObjectTextPage(wxWindow* parent);
    void InitPage() override;
    bool CheckFields(std::string& field) const override;

    void OnCbnSelchangeComboFont();
    // A size chosen from the list is taken. A size typed into the box is taken on Enter or when the
    // box is left, when it differs from the record's (leaving the box as it was is no edit).
    void OnCbnSelchangeComboFontsize(const std::string& text);
    void OnFontSizeText(const std::string& text);
    void OnCbnSelchangeComboHorzsite(int index);
    void OnCbnSelchangeComboVertsite(int index);
    // Check boxes 1078..1082, 1086, 1095, 1083, 1084 by control id.
    void OnCheck(int id);
    void OnSetTextColor(COLORREF ref);
    void OnSetTextBackColor(COLORREF ref);
    void OnHScroll(int id, int position);
    void OnCharChanged();

    TextStruct m_TextStruct;
    int m_nTextPercent = 0;
    int m_nBackPercent = 0;
    std::string m_strTextColor, m_strBackColor;

    CFontCombo* m_fontCombo;
    wxComboBox* m_sizeCombo;
    wxChoice* m_horz;
    wxChoice* m_vert;
    wxCheckBox* m_checks[9];  // 1078..1082, 1083, 1084, 1086, 1095
    CColorBar* m_textColorBar;
    CColorBar* m_backColorBar;
    wxStaticText* m_textColorText;
    wxStaticText* m_backColorText;
    wxSlider* m_textSlider;
    wxSlider* m_backSlider;
    wxTextCtrl* m_textPercent;
    wxTextCtrl* m_backPercent;
    CRichEditEx m_richEdit;
    wxButton* m_fillButton;

protected:
    BrushStruct& FillBrush() override { return m_TextStruct.m_Brush; }
    TextureStruct& FillTexture() override { return m_TextStruct.m_Texture; }
    CustomStruct& FillCustom() override { return m_TextStruct.m_Custom; }
    int FillSource() const override { return m_TextStruct.GetUsedType(); }
    void SetFillSource(int s) override { m_TextStruct.SetUsedType(s); }

private:
    void TakeFontSize(const std::string& text, bool chosen);
    // The text colour (and its transparency) also paints the letters: it goes into the brush.
    void PaintLetters(Gdiplus::Color c);
    void UpdateControls();
    bool m_bLoading = false;
};

class CObjectLinePage : public CFillSourcePage {
public:
    explicit CObjectLinePage(wxWindow* parent);
    void InitPage() override;

    void OnCbnSelchangeComboLinestyle(int index);
    void CustSelectWidthOk(int width);
    void OnCbnSelchangeComboLineshape(int index);
    void OnCbnSelchangeComboLinestart(int index);
    void OnCbnSelchangeComboLineend(int index);
    void OnCbnSelchangeComboLinearrowsizeb(int index);
    void OnCbnSelchangeComboLinearrowsizee(int index);

    LineStruct m_LineStruct;
    CLineStyleComboBox* m_styleCombo;
    CLineWidthComboBox* m_widthCombo;
    wxChoice* m_capCombo;
    CLineStartArrowComboBox* m_startCombo;
    CLineEndArrowComboBox* m_endCombo;
    wxChoice* m_startSize;
    wxChoice* m_endSize;
    wxButton* m_fillButton;
    CPrevLineObject* m_linePreview;

protected:
    BrushStruct& FillBrush() override { return m_LineStruct.m_Brush; }
    TextureStruct& FillTexture() override { return m_LineStruct.m_Texture; }
    CustomStruct& FillCustom() override { return m_LineStruct.m_Custom; }
    int FillSource() const override { return m_LineStruct.GetUsedType(); }
    void SetFillSource(int s) override { m_LineStruct.SetUsedType(s); }
    void FillTaken() override;

private:
    void LineChanged();
};

class CObjectPatternPage : public CAttrPage, public IDigitalEditPage {
public:
    explicit CObjectPatternPage(wxWindow* parent);
    void InitPage() override;
    bool CheckFields(std::string& field) const override;

    void OnSelPatternTypeEndOK(int cell);
    void OnFillColorBar(COLORREF ref);
    void OnPatternColorBar(COLORREF ref);
    void OnHScroll(int id, int position);
    void OnSelPatternDigital(wxTextCtrl* edit) override;
    void OnSelPatternRotAngle(int angle);
    void OnSelPatternCenter(int x, int y);

    BrushStruct m_BrushStruct;
    float m_fAngle = 0;
    int m_nFillPercent = 0;
    int m_nPatternPercent = 0;

    CHatchWellWnd* m_well;
    CPrevObject* m_preview;
    CCenterPoint* m_center;
    CRotAngleWnd* m_dial;
    CColorBar* m_fillBar;
    CColorBar* m_patternBar;
    wxStaticText* m_fillText;
    wxStaticText* m_patternText;
    wxSlider* m_fillSlider;
    wxSlider* m_patternSlider;
    CDigitalEdit* m_fillPercent;
    CDigitalEdit* m_patternPercent;
    CDigitalEdit* m_angleEdit;

private:
    void ShowPreview();
    void UpdateControls();
    bool m_bLoading = false;
};

class CObjectPicPage : public CAttrPage {
public:
    explicit CObjectPicPage(wxWindow* parent);
    void InitPage() override;
    bool CheckFields(std::string& field) const override;

    void OnRadio(int style);
    void OnHScroll(int id, int position);
    void OnSelTextureTypeEndOK(int cell);
    // The "选择其他图片" button: asks for a file (m_askFile when set), then LoadPicture.
    void OnBnClickedButtonSelectfile();
    // Loads a picture file into record and preview. A file that is no picture shows "非法文件格式!"
    // and changes nothing. The current folder is the same afterwards in both cases.
    bool LoadPicture(const std::string& path);

    TextureStruct m_TextureStruct;
    int m_nStyle = 0;
    int m_nPercent = 0;
    std::function<bool(std::string&)> m_askFile;

    CTextTureStyleWnd* m_well;
    CTexturePrevWnd* m_preview;
    wxRadioButton* m_radios[6];
    wxButton* m_fileButton;
    wxSlider* m_slider;
    wxTextCtrl* m_percent;

private:
    void UpdateControls();
};

class CObjectShadowPage : public CFillSourcePage, public IDigitalEditPage {
public:
    explicit CObjectShadowPage(wxWindow* parent);
    void InitPage() override;
    bool CheckFields(std::string& field) const override;

    void OnSelShadowTypeEndOK(int cell);
    void OnSelPatternDigital(wxTextCtrl* edit) override;
    void OnSelShadowRotAngle(int angle);
    void OnHScroll(int id, int position);
    // An up-down control stepped: it writes its position into its buddy edit.
    void OnSpin(int id, int position);

    ShadowStruct m_ShadowStruct;
    float m_fX = 0, m_fY = 0, m_fAngle = 0;
    std::string m_strZoom = "100%";

    CShadowStyleWnd* m_well;
    wxButton* m_fillButton;
    CShadowPrevWnd* m_shadowPreview;
    CDigitalEdit* m_xEdit;
    CDigitalEdit* m_yEdit;
    wxSpinButton* m_xSpin;
    wxSpinButton* m_ySpin;
    CRotAngleWnd* m_dial;
    CDigitalEdit* m_angleEdit;
    wxSpinButton* m_angleSpin;
    wxSlider* m_zoomSlider;
    wxTextCtrl* m_zoomText;

protected:
    BrushStruct& FillBrush() override { return m_ShadowStruct.m_Brush; }
    TextureStruct& FillTexture() override { return m_ShadowStruct.m_Texture; }
    CustomStruct& FillCustom() override { return m_ShadowStruct.m_Custom; }
    int FillSource() const override { return m_ShadowStruct.GetShadowType(); }
    void SetFillSource(int s) override { m_ShadowStruct.SetShadowType(s); }
    void FillTaken() override;

private:
    void UpdateControls();
    bool m_bLoading = false;
};

class CObjectCustomFillPage : public CAttrPage, public IDigitalEditPage {
public:
    explicit CObjectCustomFillPage(wxWindow* parent);
    void InitPage() override;
    bool CheckFields(std::string& field) const override;

    void OnRadioStyle(int style);
    void OnSelPatternTypeEndOK(int cell);
    void OnCustomColorBar1(COLORREF ref);
    void OnCustomColorBar2(COLORREF ref);
    void OnMessageDeleteColor(int stop);
    void OnMessageChangeColor(int thousandths, int stop);
    void OnSelCustomCenter(int x, int y);
    void OnSelCustomRotAngle(int angle);
    void OnHScroll(int id, int position);
    void OnSelPatternDigital(wxTextCtrl* edit) override;

    CustomStruct m_CustomStruct;
    int m_nStyle = 0;
    float m_fAngle = 0;
    int m_nPercent = 0;

    CCustomPrevWnd* m_preview;
    CCustomStyleWnd* m_well;
    CCustomAdjustWnd* m_stopBar;
    CCenterPoint* m_center;
    CRotAngleWnd* m_dial;
    CColorBar* m_bar1;
    CColorBar* m_bar2;
    wxStaticText* m_text1;
    wxStaticText* m_text2;
    wxRadioButton* m_radios[3];
    wxSlider* m_slider;
    CDigitalEdit* m_percentEdit;
    CDigitalEdit* m_angleEdit;

private:
    // The stop bar and the preview take the record's stops and blend (one list for all three).
    void SyncStops();
    void UpdateControls();
    bool m_bLoading = false;
};
