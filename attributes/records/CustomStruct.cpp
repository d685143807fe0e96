#include "attributes/records/CustomStruct.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "attributes/records/RecordArchive.h"

namespace {

// The default stops, shared by every record that keeps them. The seventh stop sits at 0.80, not 0.90.
const CustomStruct::ColorList kDefaultColors = {0xFFFF0000, 0xFFFFA500, 0xFFFFFF00, 0xFF008000,
                                                0xFF00FFFF, 0xFF0000FF, 0xFF800080, 0xFFFF00FF};
const CustomStruct::RealList kDefaultPositions = {0.0f, 0.15f, 0.30f, 0.45f, 0.60f, 0.75f, 0.80f, 1.0f};
const CustomStruct::RealList kDefaultDcPositions = {0.0f, 0.5f, 0.8f, 1.0f};

// Bit for bit the same values.
template <class T> bool SameList(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

const CustomStruct::SharedStops& CustomStruct::DefaultStops() {
    static const SharedStops stops = std::make_shared<const Stops>(Stops{kDefaultColors, kDefaultPositions, kDefaultDcPositions});
    return stops;
}

CustomStruct::CustomStruct()
    : m_Style(0), m_FillType(0), m_FillXCenter(50), m_FillYCenter(50), m_RotAngle(0),
      m_FillColor(0xFF000000), m_PatternColor(0xFFFFFFFF), m_Stops(DefaultStops()) {}

void CustomStruct::SetStops(ColorList colors, RealList positions, RealList dcPositions) {
    const SharedStops& def = DefaultStops();
    if (SameList(colors, def->colors) && SameList(positions, def->positions) && SameList(dcPositions, def->dcPositions))
        m_Stops = def;
    else
        m_Stops = std::make_shared<const Stops>(Stops{std::move(colors), std::move(positions), std::move(dcPositions)});
}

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
    const Stops& own = *m_Stops;
    if (!own.colors.empty() && !own.positions.empty() && !own.dcPositions.empty())
        copy->m_Stops = m_Stops;
    else
        copy->SetStops(own.colors.empty() ? kDefaultColors : own.colors, own.positions.empty() ? kDefaultPositions : own.positions,
                       own.dcPositions.empty() ? kDefaultDcPositions : own.dcPositions);
    return copy;
}

bool CustomStruct::CloneColorArray(const ColorList* src) {
    if (!src || src->empty()) return true;
    if (src->size() != m_Stops->positions.size()) return false;
    if (src != &m_Stops->colors) SetStops(*src, m_Stops->positions, m_Stops->dcPositions);
    return true;
}

bool CustomStruct::CloneRealArray(const RealList* src) {
    if (!src || src->empty()) return true;
    if (src->size() != m_Stops->colors.size()) return false;
    if (src != &m_Stops->positions) SetStops(m_Stops->colors, *src, m_Stops->dcPositions);
    return true;
}

bool CustomStruct::CloneDCRealArray(const RealList* src) {
    if (src && !src->empty() && src != &m_Stops->dcPositions) SetStops(m_Stops->colors, m_Stops->positions, *src);
    return true;
}

bool CustomStruct::SetColorStops(const ColorList& colors, const RealList& positions) {
    if (colors.size() != positions.size()) return false;
    SetStops(colors, positions, m_Stops->dcPositions);
    return true;
}

void CustomStruct::AppendStop(Gdiplus::Color c) {
    ColorList colors = m_Stops->colors;
    colors.push_back(c);
    const size_t n = colors.size();
    RealList positions(n, 0.0f);
    for (size_t i = 0; i + 1 < n; ++i) positions[i] = static_cast<float>(i) / static_cast<float>(n);
    positions[n - 1] = 1.0f;
    SetStops(std::move(colors), std::move(positions), m_Stops->dcPositions);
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
    if (i < 0 || static_cast<size_t>(i) >= m_Stops->colors.size() || static_cast<size_t>(i) >= m_Stops->positions.size())
        throw std::invalid_argument("colour stop index out of range");
    ColorList colors = m_Stops->colors;
    RealList positions = m_Stops->positions;
    colors.erase(colors.begin() + i);
    positions.erase(positions.begin() + i);
    SetStops(std::move(colors), std::move(positions), m_Stops->dcPositions);
}

void CustomStruct::ChangeColorPos(int i, float pos) {
    const bool blend = m_Style != 0;
    const RealList& shared = blend ? m_Stops->dcPositions : m_Stops->positions;
    if (i < 0 || static_cast<size_t>(i) >= shared.size())
        throw std::invalid_argument("stop position index out of range");
    RealList list = shared;
    list[i] = pos;
    if (blend)
        SetStops(m_Stops->colors, m_Stops->positions, std::move(list));
    else
        SetStops(m_Stops->colors, std::move(list), m_Stops->dcPositions);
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

Gdiplus::Color ReadEntry(CArchive& ar, Gdiplus::Color*) { return RecordArchive::ReadColor(ar); }
float ReadEntry(CArchive& ar, float*) {
    float v;
    ar >> v;
    return v;
}

// A stored list; its count is checked against what the input still holds.
template <class T> std::vector<T> ReadList(CArchive& ar) {
    std::vector<T> list(ReadEntryCount(ar, 4));
    for (T& v : list) v = ReadEntry(ar, static_cast<T*>(nullptr));
    return list;
}

// The stored form of the three stop lists, each a 4-byte count and its entries: a colour as its
// bytes alpha, red, green, blue; a position as a 4-byte float. Made in one piece and written at once.
void AppendCount(std::vector<uint8_t>& out, size_t count) {
    const auto n = static_cast<int32_t>(count);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&n);  // the archive is little-endian
    out.insert(out.end(), bytes, bytes + 4);
}
void AppendReals(std::vector<uint8_t>& out, const CustomStruct::RealList& list) {
    AppendCount(out, list.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(list.data());
    out.insert(out.end(), bytes, bytes + list.size() * sizeof(float));
}
std::vector<uint8_t> StoredStops(const CustomStruct::ColorList& colors, const CustomStruct::RealList& positions,
                                 const CustomStruct::RealList& dcPositions) {
    std::vector<uint8_t> out;
    out.reserve(12 + 4 * (colors.size() + positions.size() + dcPositions.size()));
    AppendCount(out, colors.size());
    for (const Gdiplus::Color& c : colors) out.insert(out.end(), {c.GetA(), c.GetR(), c.GetG(), c.GetB()});
    AppendReals(out, positions);
    AppendReals(out, dcPositions);
    return out;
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
    // Nearly every record keeps the default stops: their stored form is made once.
    static const std::vector<uint8_t> defaults = StoredStops(kDefaultColors, kDefaultPositions, kDefaultDcPositions);
    if (ar.IsStoring()) {
        if (m_Stops == DefaultStops()) {
            ar.Write(defaults.data(), defaults.size());
        } else {
            const std::vector<uint8_t> stops = StoredStops(m_Stops->colors, m_Stops->positions, m_Stops->dcPositions);
            ar.Write(stops.data(), stops.size());
        }
        return;
    }
    if (ar.SkipIfNext(defaults.data(), defaults.size())) {
        m_Stops = DefaultStops();
        return;
    }
    // Both arrays are kept as stored, even when their lengths differ, so that the record is written
    // back as it came; drawing takes stops whose counts differ for no blend.
    auto colors = ReadList<Gdiplus::Color>(ar);
    auto positions = ReadList<float>(ar);
    auto dcPositions = ReadList<float>(ar);
    SetStops(std::move(colors), std::move(positions), std::move(dcPositions));
}
