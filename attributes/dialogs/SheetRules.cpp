/*
 * Keeps track of what the attribute sheets have changed and converts between the pages' inputs and
 * record values. The Take functions store a page's record and raise its group's flag; TakeSends
 * later turns the raised flags into an ordered list of messages and lowers them.
 */
#include "attributes/dialogs/SheetRules.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "attributes/dialogs/AttrMessages.h"
#include "attributes/dialogs/ColorRules.h"

void CObjectSheetRecords::TakeText(const TextStruct& r) {
    m_TextStruct = r;
    m_bTextChanged = 1;
}
// Three pages share the fill group, and the last one to report decides the fill type. The other
// two records stay stored, and several changes still lead to one fill message.
void CObjectSheetRecords::TakeBrush(const BrushStruct& r) {
    m_FillStruct.m_Brush = r;
    m_FillStruct.SetFillType(0);
    m_bFillChanged = 1;
}
void CObjectSheetRecords::TakeShadow(const ShadowStruct& r) {
    m_ShadowStruct = r;
    m_bShadowChanged = 1;
}
void CObjectSheetRecords::TakeTexture(const TextureStruct& r) {
    m_FillStruct.m_Texture = r;
    m_FillStruct.SetFillType(1);
    m_bFillChanged = 1;
}
void CObjectSheetRecords::TakeLine(const LineStruct& r) {
    m_LineStruct = r;
    m_bLineChanged = 1;
}
void CObjectSheetRecords::TakeCustom(const CustomStruct& r) {
    m_FillStruct.m_Custom = r;
    m_FillStruct.SetFillType(2);
    m_bFillChanged = 1;
}

std::vector<wxEventType> CObjectSheetRecords::TakeSends() {
    std::vector<wxEventType> out;
    auto take = [&out](int& flag, wxEventType type) {
        if (!flag) return;
        flag = 0;
        out.push_back(type);
    };
    take(m_bFillChanged, OBJECTM_RESET_FILLATTR);
    take(m_bShadowChanged, OBJECTM_RESET_SHADOWATTR);
    take(m_bLineChanged, OBJECTM_RESET_LINEATTR);
    take(m_bTextChanged, OBJECTM_RESET_TEXTATTR);
    return out;
}

int COnePageState::Button(bool isOk, bool isCancel) {
    if (isCancel) {
        m_nChangedPage = -1;
        return -1;
    }
    const int send = m_nChangedPage;
    if (!isOk) m_nChangedPage = -1;
    return send;
}

namespace PageRules {

CustomCell CustomWellCell(int cell) {
    CustomCell c;
    c.fillType = cell + 53;
    if (cell == 9 || cell == 10) {
        c.showPicker = true;
        c.pickerShape = cell == 9 ? 62 : 63;
    } else if (cell == 11) {
        c.showDial = true;
    }
    return c;
}

// Multiplying before dividing keeps the precision: 50 percent gives 12750 / 100 = 127, 0 gives
// 255.
int CustomAlpha(int percent) { return (100 - ClampPercent(percent)) * 255 / 100; }

bool ParseNumber(const std::string& text, double& value) {
    // Shuts out what strtod would accept: leading blanks, hexadecimal, "inf" and "nan".
    if (text.empty() || text.find_first_not_of("0123456789.-+eE") != std::string::npos) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    // "1e" fails because parsing stops before the e. The output is left alone on failure.
    if (end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool ParseFontSize(const std::string& text, int& size) {
    double v = 0;
    // The limits apply before the fraction is dropped: 1638.9 gives 1638, but 0.9 is refused.
    if (!ParseNumber(text, v) || v < 1 || v >= 1639) return false;
    size = static_cast<int>(v);
    return true;
}

std::string ZoomText(double zoom) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.f %%", zoom);
    return buf;
}

}  // namespace PageRules
