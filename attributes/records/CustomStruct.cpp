#include "attributes/records/CustomStruct.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "attributes/records/RecordArchive.h"

namespace {

template <class T> std::shared_ptr<const std::vector<T>> SharedList(std::vector<T> list) {
    return std::make_shared<const std::vector<T>>(std::move(list));
}

// The default stops, shared by every record that keeps them.
const std::shared_ptr<const CustomStruct::ColorList>& DefaultColors() {
    static const auto list = SharedList<Gdiplus::Color>(
        {0xFFFF0000, 0xFFFFA500, 0xFFFFFF00, 0xFF008000, 0xFF00FFFF, 0xFF0000FF, 0xFF800080, 0xFFFF00FF});
    return list;
}
const std::shared_ptr<const CustomStruct::RealList>& DefaultPositions() {
    // The seventh stop sits at 0.80, not 0.90.
    static const auto list = SharedList<float>({0.0f, 0.15f, 0.30f, 0.45f, 0.60f, 0.75f, 0.80f, 1.0f});
    return list;
}
const std::shared_ptr<const CustomStruct::RealList>& DefaultDcPositions() {
    static const auto list = SharedList<float>({0.0f, 0.5f, 0.8f, 1.0f});
    return list;
}

// 'list' shared: the default's own when it holds the same values (bit for bit), else a new one.
template <class T>
std::shared_ptr<const std::vector<T>> ShareList(std::vector<T> list, const std::shared_ptr<const std::vector<T>>& def) {
    if (list.size() == def->size() && (list.empty() || std::memcmp(list.data(), def->data(), list.size() * sizeof(T)) == 0))
        return def;
    return SharedList(std::move(list));
}

}  // namespace

CustomStruct::CustomStruct()
    : m_Style(0), m_FillType(0), m_FillXCenter(50), m_FillYCenter(50), m_RotAngle(0),
      m_ColorArray(DefaultColors()), m_RealArray(DefaultPositions()),
      m_FillColor(0xFF000000), m_PatternColor(0xFFFFFFFF), m_DcRealArray(DefaultDcPositions()) {}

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
    if (!m_ColorArray->empty()) copy->m_ColorArray = m_ColorArray;
    if (!m_RealArray->empty()) copy->m_RealArray = m_RealArray;
    if (!m_DcRealArray->empty()) copy->m_DcRealArray = m_DcRealArray;
    return copy;
}

bool CustomStruct::CloneColorArray(const ColorList* src) {
    if (!src || src->empty()) return true;
    if (src->size() != m_RealArray->size()) return false;
    if (src != m_ColorArray.get()) m_ColorArray = ShareList(*src, DefaultColors());
    return true;
}

bool CustomStruct::CloneRealArray(const RealList* src) {
    if (!src || src->empty()) return true;
    if (src->size() != m_ColorArray->size()) return false;
    if (src != m_RealArray.get()) m_RealArray = ShareList(*src, DefaultPositions());
    return true;
}

bool CustomStruct::CloneDCRealArray(const RealList* src) {
    if (src && !src->empty() && src != m_DcRealArray.get()) m_DcRealArray = ShareList(*src, DefaultDcPositions());
    return true;
}

bool CustomStruct::SetColorStops(const ColorList& colors, const RealList& positions) {
    if (colors.size() != positions.size()) return false;
    m_ColorArray = ShareList(colors, DefaultColors());
    m_RealArray = ShareList(positions, DefaultPositions());
    return true;
}

void CustomStruct::AppendStop(Gdiplus::Color c) {
    ColorList colors = *m_ColorArray;
    colors.push_back(c);
    const size_t n = colors.size();
    RealList positions(n, 0.0f);
    for (size_t i = 0; i + 1 < n; ++i) positions[i] = static_cast<float>(i) / static_cast<float>(n);
    positions[n - 1] = 1.0f;
    m_ColorArray = SharedList(std::move(colors));
    m_RealArray = SharedList(std::move(positions));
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
    if (i < 0 || static_cast<size_t>(i) >= m_ColorArray->size() || static_cast<size_t>(i) >= m_RealArray->size())
        throw std::invalid_argument("colour stop index out of range");
    ColorList colors = *m_ColorArray;
    RealList positions = *m_RealArray;
    colors.erase(colors.begin() + i);
    positions.erase(positions.begin() + i);
    m_ColorArray = SharedList(std::move(colors));
    m_RealArray = SharedList(std::move(positions));
}

void CustomStruct::ChangeColorPos(int i, float pos) {
    Shared<float>& shared = m_Style != 0 ? m_DcRealArray : m_RealArray;
    if (i < 0 || static_cast<size_t>(i) >= shared->size())
        throw std::invalid_argument("stop position index out of range");
    RealList list = *shared;
    list[i] = pos;
    shared = SharedList(std::move(list));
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

// A stored list, shared with the default when it holds the same values. Lists as short as the
// defaults are read into place first, so that the usual record allocates nothing.
template <class T>
std::shared_ptr<const std::vector<T>> ReadShared(CArchive& ar, const std::shared_ptr<const std::vector<T>>& def) {
    const size_t count = ReadEntryCount(ar, 4);
    constexpr size_t kShort = 16;
    if (count > kShort) {
        std::vector<T> list(count);
        for (T& v : list) v = ReadEntry(ar, static_cast<T*>(nullptr));
        return SharedList(std::move(list));
    }
    T entries[kShort];
    for (size_t i = 0; i < count; ++i) entries[i] = ReadEntry(ar, static_cast<T*>(nullptr));
    if (count == def->size() && (count == 0 || std::memcmp(entries, def->data(), count * sizeof(T)) == 0))
        return def;
    return SharedList(std::vector<T>(entries, entries + count));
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
    static const std::vector<uint8_t> defaults = StoredStops(*DefaultColors(), *DefaultPositions(), *DefaultDcPositions());
    if (ar.IsStoring()) {
        if (m_ColorArray == DefaultColors() && m_RealArray == DefaultPositions() && m_DcRealArray == DefaultDcPositions()) {
            ar.Write(defaults.data(), defaults.size());
        } else {
            const std::vector<uint8_t> stops = StoredStops(*m_ColorArray, *m_RealArray, *m_DcRealArray);
            ar.Write(stops.data(), stops.size());
        }
        return;
    }
    if (ar.SkipIfNext(defaults.data(), defaults.size())) {
        m_ColorArray = DefaultColors();
        m_RealArray = DefaultPositions();
        m_DcRealArray = DefaultDcPositions();
        return;
    }
    // Both arrays are kept as stored, even when their lengths differ, so that the record is written
    // back as it came; drawing takes stops whose counts differ for no blend.
    auto colors = ReadShared(ar, DefaultColors());
    auto positions = ReadShared(ar, DefaultPositions());
    auto dcPositions = ReadShared(ar, DefaultDcPositions());
    m_ColorArray = std::move(colors);
    m_RealArray = std::move(positions);
    m_DcRealArray = std::move(dcPositions);
}
