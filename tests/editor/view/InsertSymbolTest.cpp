// A symbol inserted by the view: the character of the chosen cell (code = cell + 32) in the chosen face
// and size as a symbol shape whose glyph outline is not empty, one undo step.
#include <gtest/gtest.h>

#include "SymbolTestUtil.h"
#include "ViewTestUtil.h"
#include "controls/CharCodeMap.h"
#include "editor/shapes/text/DrawChar.h"
#include "platform/TextCodec.h"
#include "editor/view/InsertCommands.h"
#include "platform/IconImage.h"

namespace {

class InsertSymbolTest : public ViewTest {
protected:
    std::list<std::string> Steps() const {
        std::list<std::string> names;
        Layer()->GetUndoNames(names);
        return names;
    }
};

TEST_F(InsertSymbolTest, CellThirtyThreeInsertsTheGlyphOfA) {
    const size_t steps = Steps().size();
    ASSERT_TRUE(m_view->InsertSymbol(33, L"Webdings", 100));
    ASSERT_EQ(Layer()->GetMemberCount(), 1);
    ExpectWebdingsA(Layer()->GetMemberAt(0));
    if (HasFatalFailure()) return;
    auto* symbol = static_cast<CDrawChar*>(Layer()->GetMemberAt(0));
    Gdiplus::RectF glyph;
    symbol->GetGlyphPath()->GetBounds(&glyph);
    EXPECT_GT(glyph.Width, 10);
    EXPECT_GT(glyph.Height, 10);
    // The bounds are the glyph's, where the layout put it near the origin.
    EXPECT_FLOAT_EQ(symbol->m_rcBound.Width, glyph.Width);
    EXPECT_LT(symbol->m_rcBound.X, 200);
    EXPECT_EQ(Steps().size(), steps + 1);
    EXPECT_EQ(Steps().front(), "添加图形");
    EXPECT_TRUE(m_doc->IsModified());

    // A rebuild from the stored string and font gives the same outline.
    std::unique_ptr<CDrawObj> loaded;
    {
        CArchive out;
        symbol->Serialize(out);
        CArchive in(out.GetBuffer());
        loaded = std::make_unique<CDrawChar>(Layer());
        loaded->Serialize(in);
        loaded->RecalcPath();
    }
    Gdiplus::RectF rebuilt;
    static_cast<CDrawChar&>(*loaded).GetGlyphPath()->GetBounds(&rebuilt);
    EXPECT_NEAR(rebuilt.Width, glyph.Width, 0.01);
    EXPECT_NEAR(rebuilt.Height, glyph.Height, 0.01);
}

TEST_F(InsertSymbolTest, NoCellOrNoSizeInsertsNothing) {
    for (auto [cell, size] : {std::pair{-1, 100}, {224, 100}, {10, 0}}) {
        EXPECT_FALSE(m_view->InsertSymbol(cell, L"Webdings", size)) << cell << " " << size;
    }
    EXPECT_EQ(Layer()->GetMemberCount(), 0);
    EXPECT_TRUE(Steps().empty());
}

TEST_F(InsertSymbolTest, SymbolFaceShowsTheCharacterOfItsCode) {
    // "Webdings" draws code 65 as its own symbol (its symbol map, or an installed substitute), not
    // as the letter.
    const CharCodeMap map("Webdings");
    const auto symbol = CDrawChar::BuildGlyphPath(u"A", "Webdings", 100);
    const auto shown = CDrawChar::BuildGlyphPath(TextCodec::Utf8ToUtf16(map.ToUtf8('A')), map.DrawFace(), 100);
    const auto letter = CDrawChar::BuildGlyphPath(u"A", "DejaVu Sans", 100);
    ASSERT_GT(symbol->GetPointCount(), 0);
    EXPECT_EQ(symbol->GetPointCount(), shown->GetPointCount());
    EXPECT_NE(symbol->GetPointCount(), letter->GetPointCount());
}

// The view's add-icon path: nothing selected, a new format, the same format again.
TEST_F(InsertSymbolTest, AddIconFormatOfTheSelection) {
    EXPECT_FALSE(m_view->AddIconFormat(32, 32, 8, false));
    EXPECT_EQ(m_services.m_messages, std::vector<std::string>{InsertCommands::kMsgNothingSelected});
    TestRect* r = AddRect(100, 100, 60, 40);
    Layer()->AddToSelection(r);
    EXPECT_TRUE(m_view->AddIconFormat(32, 32, 8, false));
    EXPECT_FALSE(m_view->AddIconFormat(32, 32, 8, false));
    EXPECT_EQ(m_services.m_messages.back(), InsertCommands::kMsgFormatExists);
    EXPECT_EQ(m_doc->GetIconFormats().GetCount(), 1);
    // Two selected figures travel as one selection group, rendered together.
    Layer()->AddToSelection(AddRect(300, 100, 40, 40));
    EXPECT_TRUE(m_view->AddIconFormat(64, 32, 24, true));
    EXPECT_EQ(m_doc->GetIconFormats().GetCount(), 2);
    EXPECT_EQ(m_view->GetIconFormatWindow(false), nullptr);  // no window without the view's own
}

}  // namespace
