#pragma once
// How colours and transparencies move between the pages' controls and the records.
//
// The colour bars speak colour references (0x00BBGGRR); the records hold 0xAARRGGBB colours. A
// chosen colour enters a record as its red, green and blue under the alpha the page keeps. A
// transparency slider runs 0..255 and stands at p = 255 - alpha; the percentage beside it is
// p x 100 / 255, truncated.
#include <cstdint>
#include <string>

#include "platform/FrameworkTypes.h"
#include "platform/GdiplusTypes.h"

// The 40 colours of the colour bars, in their order (colour references).
constexpr int kPaletteSize = 40;
extern const COLORREF kColorBarPalette[kPaletteSize];

// The colour reference of a record colour's red, green and blue.
COLORREF ColorRefOf(Gdiplus::Color c);
// A record colour from a colour reference under the given alpha.
Gdiplus::Color ColorFromRef(COLORREF ref, uint8_t alpha);
// The text beside a colour bar: "r,g,b".
std::string ColorText(COLORREF ref);

// Slider position of an alpha, and the alpha of a slider position (clamped to 0..255).
int SliderOfAlpha(int alpha);
uint8_t AlphaOfSlider(int position);
// The percentage shown beside a slider at that position (truncated).
int PercentOfSlider(int position);
// A percentage typed by the user, held to 0..100.
int ClampPercent(int percent);
