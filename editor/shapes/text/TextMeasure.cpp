/*
 * Measurements go through one process-wide function slot that starts out holding the platform
 * measurer; a ScopedMeasurer swaps it and puts the old one back, so nested guards must end in
 * reverse order.
 */
#include "editor/shapes/text/TextMeasure.h"

#include "platform/PlainText.h"
#include "platform/TextCodec.h"

namespace TextMeasure {

namespace {

Gdiplus::SizeF PlatformMeasure(const std::u16string& line, const Font& font) {
    if (line.empty()) return Gdiplus::SizeF(0, 0);
    const PlainText::FontSpec spec{font.face, static_cast<float>(font.points), font.style};
    return PlainText::MeasureString(TextCodec::Utf16ToUtf8(line), spec, 0);
}

Measurer& Current() {
    static Measurer measurer = PlatformMeasure;
    return measurer;
}

}  // namespace

Gdiplus::SizeF Measure(const std::u16string& line, const Font& font) { return Current()(line, font); }

float LineHeight(const Font& font) { return Measure(u"Q", font).Height; }

// The initialiser moves the current measurer out before the body overwrites the slot.
ScopedMeasurer::ScopedMeasurer(Measurer m) : m_previous(std::move(Current())) { Current() = std::move(m); }

ScopedMeasurer::~ScopedMeasurer() { Current() = std::move(m_previous); }

}  // namespace TextMeasure
