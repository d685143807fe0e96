// Named properties of every drawable object: the labels of the property bar, read and written by name.
#include <cmath>
#include <memory>

#include "editor/model/DrawObj.h"

namespace {

struct LockName {
    const char* name;
    int bit;
};

// In the order the get operation compares them ("打印" and "显示" stand between "删除" and "分解").
constexpr LockName kLockNames[] = {
    {"宽度", LOCK_WIDTH}, {"高度", LOCK_HEIGHT}, {"纵横比", LOCK_ASPECT}, {"放缩", LOCK_SCALE},
    {"X方向", LOCK_X},    {"Y方向", LOCK_Y},     {"旋转", LOCK_ROTATE},   {"删除", LOCK_DELETE},
    {"分解", LOCK_DISSOLVE},
};

const int* FindLockBit(const std::string& name) {
    for (const LockName& l : kLockNames)
        if (name == l.name) return &l.bit;
    return nullptr;
}

// Texture placements by their names in the property bar.
constexpr const char* kTextureStyleNames[] = {"贴片", "水平翻转", "竖直翻转", "水平且竖直翻转", "居中", "拉伸"};

int TextureStyleOf(const std::string& text) {
    for (int i = 0; i < 6; ++i)
        if (text == kTextureStyleNames[i]) return i;
    return -1;
}

}  // namespace

int CDrawObj::GetPropertyValue(const std::string& name, PropertyValue& value) const {
    if (name == "图形名称") {
        value = m_strTypeName.str();
        return 1;
    }
    if (const int* bit = FindLockBit(name)) {
        value = m_nLockFlags & *bit;
        return 1;
    }
    if (name == "打印") { value = m_bPrintable; return 1; }
    if (name == "显示") { value = m_bVisible; return 1; }
    if (name == "填充透明度") { value = float(GetFillAlpha()); return 1; }
    if (name == "阴影填充透明度") { value = float(GetShadowFillAlpha()); return 1; }
    if (name == "填充颜色") { value = int(GetFillColorRef()); return 1; }
    if (name == "图案颜色") { value = int(GetPatternColorRef()); return 1; }
    if (name == "阴影填充颜色") { value = int(GetShadowFillColorRef()); return 1; }
    if (name == "阴影图案颜色") { value = int(GetShadowPatternColorRef()); return 1; }
    if (name == "拾取距离") { value = m_fPickDistance; return 1; }
    if (name == "曲线拉紧") { value = m_fTension; return 1; }
    if (name == "文字") { value = GetText(); return 1; }
    if (name == "图片填充模式") { value = m_fill->m_Texture.GetTextureStyle(); return 1; }
    if (name == "阴影偏移X") { value = m_shadow->GetXOffsert(); return 1; }
    if (name == "阴影偏移Y") { value = m_shadow->GetYOffsert(); return 1; }
    if (name == "轮廓") { value = m_bOutline; return 1; }
    if (name == "线条宽度") { value = m_line->GetLineWidth(); return 1; }
    if (name == "线条颜色") {
        // The line is painted by its brush when that is its source (the stored form keeps only the brush).
        const Gdiplus::Color c = m_line->GetUsedType() == 0 ? m_line->m_Brush.GetFillColor() : m_line->GetLineColor();
        value = int(MakeColorRef(c.GetR(), c.GetG(), c.GetB()));
        return 1;
    }
    return 0;
}

int CDrawObj::SetPropertyValue(const std::string& name, const PropertyValue& value) {
    using namespace PropertyConv;
    if (name == "图形名称") {
        auto text = ToText(value);
        if (!text) return 0;
        m_strTypeName = *text;
        return 1;
    }
    if (const int* bit = FindLockBit(name)) {
        auto on = ToInt(value);
        if (!on) return 0;
        if (*on) AddLockFlags(*bit);
        else m_nLockFlags &= ~*bit;
        return 1;
    }
    if (name == "打印" || name == "显示") {
        auto v = ToInt(value);
        if (!v) return 0;
        (name == "打印" ? m_bPrintable : m_bVisible) = *v;
        return 1;
    }
    if (name == "填充透明度" || name == "阴影填充透明度") {
        auto a = ToFloat(value);
        if (!a) return 0;
        if (name == "填充透明度") SetFillAlpha(*a);
        else SetShadowFillAlpha(*a);
        return 1;
    }
    if (name == "填充颜色" || name == "图案颜色" || name == "阴影填充颜色" || name == "阴影图案颜色") {
        auto c = ToColorRef(value);
        if (!c) return 0;
        if (name == "填充颜色") SetFillColor(*c);
        else if (name == "图案颜色") SetPatternColor(*c);
        else if (name == "阴影填充颜色") SetShadowFillColor(*c);
        else SetShadowPatternColor(*c);
        return 1;
    }
    if (name == "拾取距离") {
        auto d = ToFloat(value);
        if (!d || *d < 0) return 0;  // a negative margin would shrink the pick area
        m_fPickDistance = *d;
        return 1;
    }
    if (name == "曲线拉紧") {
        auto t = ToFloat(value);
        if (!t || *t < 0) return 0;
        m_fTension = *t;
        RecalcPath();
        return 1;
    }
    if (name == "文字") {
        auto text = ToText(value);
        if (!text) return 0;
        SetTextString(*text);
        return 1;
    }
    if (name == "文件") {
        auto path = ToText(value);
        if (!path) return 0;
        auto bitmap = std::make_unique<Gdiplus::Bitmap>(path->c_str());
        // A picture that does not load leaves the texture as it was; the name was still handled.
        if (bitmap->GetLastStatus() == Gdiplus::Ok && bitmap->GetWidth() > 0) SetTextureBitmap(bitmap.release());
        return 1;
    }
    if (name == "图片填充模式") {
        auto text = ToText(value);
        if (!text) return 0;
        const int style = TextureStyleOf(*text);
        if (style < 0) return 0;  // not one of the six placements
        SetTextureStyle(style);
        return 1;
    }
    if (name == "阴影偏移X" || name == "阴影偏移Y") {
        auto d = ToFloat(value);
        if (!d) return 0;
        if (name == "阴影偏移X") SetShadowXOffset(*d);
        else SetShadowYOffset(*d);
        return 1;
    }
    if (name == "轮廓") {
        auto v = ToInt(value);
        if (!v) return 0;
        m_bOutline = *v;
        return 1;
    }
    // The outline's width and colour, as the format bar sets them.
    if (name == "线条宽度") {
        auto w = ToFloat(value);
        if (!w || !(*w >= 0) || *w > 1000) return 0;
        SetLineWidth(*w);
        return 1;
    }
    if (name == "线条颜色") {
        auto c = ToColorRef(value);
        if (!c) return 0;
        SetLineColor(*c);
        return 1;
    }
    return 0;
}
