// The view's insert commands without a window: a figure file inserted as one step with fresh GUIDs,
// and icon formats rendered from a figure, refused when they exist, written as an icon file.
#include <gtest/gtest.h>

#include <set>

#include "RectAndLineTest.h"
#include "editor/view/InsertCommands.h"
#include "editor/view/SheetCommands.h"
#include "platform/IconImage.h"

using namespace InsertCommands;

namespace {

class InsertCommandsTest : public RectAndLineTest {
protected:
    std::list<std::string> Steps() const {
        std::list<std::string> names;
        layer->GetUndoNames(names);
        return names;
    }
    // Every GUID of the layer's figures.
    std::set<GUID> Guids() const {
        std::set<GUID> guids;
        for (CDrawObj* obj : layer->m_lstMembers) guids.insert(obj->m_guid);
        return guids;
    }
    // A figure file of the layer's two figures.
    std::string WriteTwoFigures() {
        layer->AddToSelection(rect);
        layer->AddToSelection(line);
        const std::string path = Path("two.vsc");
        EXPECT_TRUE(SheetCommands::WriteFigureFile(*layer, path));
        layer->ClearSelection();
        return path;
    }
    // Runs the command on a chosen path; the messages it showed.
    bool Insert(const std::string& chosen, std::vector<std::string>& shown) {
        return InsertFigureFile(*layer, [&](std::string& p) { p = chosen; return true; },
                                [&](const std::string& m) { shown.push_back(m); });
    }
};

TEST_F(InsertCommandsTest, FigureFileInsertedTwiceIsOneStepEachWithNewGuids) {
    const std::string path = WriteTwoFigures();
    const size_t stepsBefore = Steps().size();
    std::vector<std::string> shown;
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(Insert(Path("two"), shown));  // ".vsc" is added to a name without an extension
        EXPECT_EQ(layer->GetMemberCount(), 2 + 2 * round);
        EXPECT_EQ(Guids().size(), size_t(2 + 2 * round));  // nothing took the place of a figure
        EXPECT_EQ(Steps().size(), stepsBefore + size_t(round));
        EXPECT_EQ(Steps().front(), "添加图形");
    }
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(layer->m_lstSelection.empty());
    // The figures keep where they were, in the file's order (the top figure first).
    EXPECT_EQ(layer->GetMemberAt(2)->m_rcBound.X, line->m_rcBound.X);
    EXPECT_EQ(layer->GetMemberAt(3)->m_rcBound.X, rect->m_rcBound.X);
    // One undo takes the whole second insert away.
    layer->Undo();
    EXPECT_EQ(layer->GetMemberCount(), 4);
}

TEST_F(InsertCommandsTest, FailedFigureInsertsLeaveTheLayerAsItWas) {
    const std::string good = WriteTwoFigures();
    std::vector<uint8_t> bytes = ReadBytes(good);
    WriteBytes(Path("cut.vsc"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(bytes.size() / 2)));
    std::vector<uint8_t> wrong = bytes;
    wrong[1] = 'X';  // "ZXMBA_VUVUVA"
    WriteBytes(Path("wrong.vsc"), wrong);
    layer->AddToSelection(rect);
    struct Case {
        std::string chosen;
        std::vector<std::string> shown;
    } cases[] = {
        {Path("missing.vsc"), {}},  // not opened: silent
        {Path("wrong.vsc"), {kMsgUnexpectedFormat}},
        {Path("cut.vsc"), {kMsgUnexpectedFormat}},
    };
    const auto steps = Steps();
    for (const Case& c : cases) {
        std::vector<std::string> shown;
        EXPECT_FALSE(Insert(c.chosen, shown)) << c.chosen;
        EXPECT_EQ(shown, c.shown) << c.chosen;
        EXPECT_EQ(layer->GetMemberCount(), 2);
        EXPECT_EQ(Steps(), steps);
        ASSERT_EQ(layer->m_lstSelection.size(), 1u);
        EXPECT_EQ(layer->m_lstSelection.front(), rect);
    }
    std::vector<std::string> shown;
    EXPECT_FALSE(InsertFigureFile(*layer, [](std::string&) { return false; }, [&](const std::string& m) { shown.push_back(m); }));
    EXPECT_TRUE(shown.empty());
}

// --- icon formats -------------------------------------------------------------------------------------

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

class IconFormatsTest : public InsertCommandsTest {
protected:
    // Adds a format rendered from the rectangle; the messages shown go to 'shown'.
    bool Add(int w, int h, int bits, bool transparent = false) {
        return AddIconFormat(list, IconRequest{w, h, bits, transparent},
                             [this](IconFormatImage& image) { return RenderIconImage(*rect, image); },
                             [this](const std::string& m) { shown.push_back(m); });
    }
    IconFormatList list;
    std::vector<std::string> shown;
};

TEST_F(IconFormatsTest, SameFormatTwiceIsRefusedAnotherDepthIsNew) {
    ASSERT_TRUE(Add(32, 32, 8));
    EXPECT_FALSE(Add(32, 32, 8));
    EXPECT_EQ(shown, std::vector<std::string>{kMsgFormatExists});
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_TRUE(Add(32, 32, 4));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(IconFormatName(32, 32, 4), "32x32, 4 位颜色");
}

TEST_F(IconFormatsTest, FailedRenderingAppendsNothing) {
    bool rendered = false;
    EXPECT_FALSE(AddIconFormat(list, IconRequest{48, 48, 32, false},
                               [&](IconFormatImage& image) {
                                   rendered = image.HasBlock();  // allocated before rendering
                                   return false;
                               },
                               [&](const std::string& m) { shown.push_back(m); }));
    EXPECT_TRUE(rendered);
    EXPECT_EQ(shown, std::vector<std::string>{kMsgRenderFailed});
    EXPECT_EQ(list.GetCount(), 0);
    // A size no icon can have gets no block.
    EXPECT_FALSE(Add(0, 16, 8));
    EXPECT_FALSE(Add(16, 300, 8));
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(IconFormatsTest, RenderingStretchesTheFigureAndWhiteBecomesTheMask) {
    // The rectangle red inside a blue outline; a white one for the mask rule.
    ASSERT_TRUE(Add(32, 32, 24));
    const IconFormatImage& red = list.m_images[0];
    EXPECT_EQ(IconImagePixel(red, 16, 16), 0xFF0000u);
    EXPECT_EQ(IconImagePixel(red, 0, 0), kIconBackground);  // the margin
    EXPECT_FALSE(IconImageTransparent(red, 16, 16));

    ShapeTest::Paint(*rect, ShapeTest::kWhite, ShapeTest::kBlue, 3);
    ASSERT_TRUE(Add(32, 32, 32, /*transparent=*/true));
    const IconFormatImage& white = list.m_images[1];
    EXPECT_TRUE(IconImageTransparent(white, 16, 16));
    EXPECT_EQ(IconImagePixel(white, 16, 16), 0x000000u);  // transparent pixels are black
    EXPECT_FALSE(IconImageTransparent(white, 0, 0));  // near white stays
    EXPECT_EQ(IconImagePixel(white, 0, 0), kIconBackground);
}

TEST_F(IconFormatsTest, IconFileOffsetsAndTheSize256) {
    ASSERT_TRUE(Add(16, 16, 4));
    ASSERT_TRUE(Add(256, 256, 32));
    const std::vector<uint8_t> bytes = IconFileBytes(list);
    const size_t s1 = list.m_images[0].GetBlockSize(), s2 = list.m_images[1].GetBlockSize();
    ASSERT_EQ(bytes.size(), 38 + s1 + s2);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6), (std::vector<uint8_t>{0, 0, 1, 0, 2, 0}));
    // First entry: 16 x 16, 16 colours, 1 plane, 4 bits, its size, at 38.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 6, bytes.begin() + 14), (std::vector<uint8_t>{16, 16, 16, 0, 1, 0, 4, 0}));
    EXPECT_EQ(U32(bytes, 14), s1);
    EXPECT_EQ(U32(bytes, 18), 38u);
    // Second: 256 written as 0, at 38 + S1.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 22, bytes.begin() + 30), (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 32, 0}));
    EXPECT_EQ(U32(bytes, 30), s2);
    EXPECT_EQ(U32(bytes, 34), 38u + s1);
    // Each stored header says 40 bytes and twice the height, with an image size of 0.
    EXPECT_EQ(U32(bytes, 38), 40u);
    EXPECT_EQ(U32(bytes, 38 + 8), 32u);
    EXPECT_EQ(U32(bytes, 38 + 20), 0u);
    EXPECT_EQ(U32(bytes, 38 + s1 + 8), 512u);
}

}  // namespace
