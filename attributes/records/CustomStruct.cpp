#include "attributes/records/CustomStruct.h"

#include <algorithm>
#include <stdexcept>

#include "attributes/records/RecordArchive.h"

CustomStruct::CustomStruct()
    : m_Style(0), m_FillType(0), m_FillXCenter(50), m_FillYCenter(50), m_RotAngle(0),
      m_ColorArray{0xFFFF0000, 0xFFFFA500, 0xFFFFFF00, 0xFF008000, 0xFF00FFFF, 0xFF0000FF, 0xFF800080, 0xFFFF00FF},
      // The seventh stop sits at 0.80, not 0.90.
      m_RealArray{0.0f, 0.15f, 0.30f, 0.45f, 0.60f, 0.75f, 0.80f, 1.0f},
      m_FillColor(0xFF000000), m_PatternColor(0xFFFFFFFF), m_DcRealArray{0.0f, 0.5f, 0.8f, 1.0f} {}

CustomStruct* CustomStruct::Clone() const {
    auto* copy = new CustomStruct;
    copy->m_Style = m_Style;
    copy->m_FillType = m_FillType;
    copy->m_FillXCenter = m_FillXCenter;
    copy->m_FillYCenter = m_FillYCenter;
    copy->m_RotAngle = m_RotAngle;
    copy->m_FillColor = m_FillColor;
    copy->m_PatternColor = m_PatternColor;
    // Empty source arrays leave the new record's default stops in place; the others are copied as
    // they stand, whether or not their lengths agree.
    if (!m_ColorArray.empty()) copy->m_ColorArray = m_ColorArray;
    if (!m_RealArray.empty()) copy->m_RealArray = m_RealArray;
    copy->CloneDCRealArray(&m_DcRealArray);
    return copy;
}

bool CustomStruct::CloneColorArray(const ColorList* src) {
    if (!src || src->empty()) return true;
    if (src->size() != m_RealArray.size()) return false;
    m_ColorArray = *src;
    return true;
}

bool CustomStruct::CloneRealArray(const RealList* src) {
    if (!src || src->empty()) return true;
    if (src->size() != m_ColorArray.size()) return false;
    m_RealArray = *src;
    return true;
}

bool CustomStruct::CloneDCRealArray(const RealList* src) {
    if (src && !src->empty()) m_DcRealArray = *src;
    return true;
}

bool CustomStruct::SetColorStops(const ColorList& colors, const RealList& positions) {
    if (colors.size() != positions.size()) return false;
    m_ColorArray = colors;
    m_RealArray = positions;
    return true;
}

void CustomStruct::AppendStop(Gdiplus::Color c) {
    m_ColorArray.push_back(c);
    const size_t n = m_ColorArray.size();
    m_RealArray.assign(n, 0.0f);
    for (size_t i = 0; i + 1 < n; ++i) m_RealArray[i] = static_cast<float>(i) / static_cast<float>(n);
    m_RealArray[n - 1] = 1.0f;
}

void CustomStruct::AddColorPrev(Gdiplus::Color c) {
    if (m_Style != 0) m_FillColor = c;
    else AppendStop(c);
}

void CustomStruct::AddColorNext(Gdiplus::Color c) {
    if (m_Style != 0) m_PatternColor = c;
    else AppendStop(c);
}

void CustomStruct::DeleteColor(int i) {
    if (m_Style != 0) return;
    if (i < 0 || static_cast<size_t>(i) >= m_ColorArray.size() || static_cast<size_t>(i) >= m_RealArray.size())
        throw std::invalid_argument("colour stop index out of range");
    m_ColorArray.erase(m_ColorArray.begin() + i);
    m_RealArray.erase(m_RealArray.begin() + i);
}

void CustomStruct::ChangeColorPos(int i, float pos) {
    RealList& list = m_Style != 0 ? m_DcRealArray : m_RealArray;
    if (i < 0 || static_cast<size_t>(i) >= list.size()) throw std::invalid_argument("stop position index out of range");
    list[i] = pos;
}

namespace {

// A 4-byte signed count; zero or less means no entries. The entries must fit in what remains.
size_t ReadEntryCount(CArchive& ar, size_t entrySize) {
    int32_t count;
    ar >> count;
    if (count <= 0) return 0;
    ar.CheckCount(static_cast<uint64_t>(count), entrySize);
    return static_cast<size_t>(count);
}

CustomStruct::RealList ReadReals(CArchive& ar) {
    CustomStruct::RealList list(ReadEntryCount(ar, 4));
    for (float& v : list) ar >> v;
    return list;
}

void WriteReals(CArchive& ar, const CustomStruct::RealList& list) {
    ar << static_cast<int32_t>(list.size());
    for (float v : list) ar << v;
}

}  // namespace

void CustomStruct::Serialize(CArchive& ar) {
    using RecordArchive::Exchange;
    Exchange(ar, m_Style);
    Exchange(ar, m_FillType);
    Exchange(ar, m_FillXCenter);
    Exchange(ar, m_FillYCenter);
    Exchange(ar, m_RotAngle);
    Exchange(ar, m_FillColor);
    Exchange(ar, m_PatternColor);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_ColorArray.size());
        for (const Gdiplus::Color& c : m_ColorArray) RecordArchive::WriteColor(ar, c);
        WriteReals(ar, m_RealArray);
        WriteReals(ar, m_DcRealArray);
        return;
    }
    ColorList colors(ReadEntryCount(ar, 4));
    for (Gdiplus::Color& c : colors) c = RecordArchive::ReadColor(ar);
    RealList positions = ReadReals(ar);
    // Both arrays are kept as stored, even when their lengths differ, so that the record is written
    // back as it came; drawing takes stops whose counts differ for no blend.
    m_ColorArray = std::move(colors);
    m_RealArray = std::move(positions);
    m_DcRealArray = ReadReals(ar);
}
