#pragma once
// The rules of the attribute sheets and pages that need no window: which record group a page feeds,
// what OK and Apply send and in which order, and the small value rules of the pages.
#include <string>
#include <vector>

#include <wx/event.h>

#include "attributes/records/AttributeRecords.h"

// Page indices of the object property sheet.
enum ObjectSheetPage { kTextPage = 0, kPatternPage = 1, kShadowPage = 2, kPicPage = 3, kLinePage = 4, kCustomPage = 5 };

// The four record groups of the object property sheet and their changed flags. A page's modified
// notice copies the page's record into its group (a fill page also decides FillType); OK and Apply
// send the changed groups in the order fill, shadow, line, text and clear their flags.
class CObjectSheetRecords {
public:
    void TakeText(const TextStruct& r);
    void TakeBrush(const BrushStruct& r);
    void TakeShadow(const ShadowStruct& r);
    void TakeTexture(const TextureStruct& r);
    void TakeLine(const LineStruct& r);
    void TakeCustom(const CustomStruct& r);
    // The messages OK or Apply sends now, in order; the flags are cleared. Cancel sends nothing.
    std::vector<wxEventType> TakeSends();
    bool AnyChanged() const { return m_bFillChanged || m_bShadowChanged || m_bLineChanged || m_bTextChanged; }

    FillStruct m_FillStruct;
    ShadowStruct m_ShadowStruct;
    LineStruct m_LineStruct;
    TextStruct m_TextStruct;
    int m_bFillChanged = 0;
    int m_bShadowChanged = 0;
    int m_bLineChanged = 0;
    int m_bTextChanged = 0;
};

// The changed page of a one-page sheet or of the fill chooser (-1: nothing changed).
class COnePageState {
public:
    void PageChanged(int activePage) { m_nChangedPage = activePage; }
    // OK or Apply (isOk false) or Cancel (isCancel): the page index to send, or -1 for no message.
    // OK keeps the change, Apply and Cancel forget it.
    int Button(bool isOk, bool isCancel);
    int m_nChangedPage = -1;
};

namespace PageRules {

// The custom fill page's shape well: cell n gives FillType n + 53; cells 9 and 10 show the centre
// picker (shape 62, 63), cell 11 the rotation dial and the angle edit; the others hide them all.
struct CustomCell {
    int fillType = 53;
    bool showPicker = false;
    int pickerShape = 0;
    bool showDial = false;
};
CustomCell CustomWellCell(int cell);

// The alpha of a colour added on the custom fill page at a transparency percentage.
int CustomAlpha(int percent);

// A number the user typed into a numeric field: the whole text must be one number.
bool ParseNumber(const std::string& text, double& value);
// A font size typed or chosen in the size box: a whole number from 1 to 1638 (the part after a
// decimal point is dropped); false for anything else.
bool ParseFontSize(const std::string& text, int& size);
// The shadow zoom text ("%.f %%").
std::string ZoomText(double zoom);

}  // namespace PageRules
