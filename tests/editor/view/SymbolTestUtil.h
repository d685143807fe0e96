#pragma once
// Shared by the insert-symbol tests: the symbol of cell 33 ("A") in "Webdings" at 100 points.
#include <gtest/gtest.h>

#include "editor/shapes/text/DrawChar.h"
#include "platform/GdiplusPath.h"

inline void ExpectWebdingsA(const CDrawObj* obj) {
    auto* symbol = dynamic_cast<const CDrawChar*>(obj);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->GetString(), u"A");
    EXPECT_EQ(symbol->m_text->GetFontName(), "Webdings");
    EXPECT_EQ(symbol->m_text->GetTextFontSize(), 100);
    ASSERT_NE(symbol->GetGlyphPath(), nullptr);
    EXPECT_GT(symbol->GetGlyphPath()->GetPointCount(), 0);
}
