// Drawings and figure data from outside: pictures that are refused load as no picture with the
// rest intact and one message; figure data with coordinates beyond any page is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/model/DrawCombo.h"
#include "platform/Gdiplus.h"
#include "DrawDocTestUtil.h"

namespace {

// Sends small drawings and figure groups through storing, a file and loading, with either the
// bytes or the coordinates made bad in between. One helper makes the bitmap the tests put into
// textures, the other breaks its stored form and returns a count, by which a test knows the damage
// hit what it meant to hit. Messages gather in m_services across the loads of one test, so the
// list is cleared before a later load is judged.
std::unique_ptr<Gdiplus::Bitmap> Picture() {
    auto b = std::make_unique<Gdiplus::Bitmap>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            b->SetPixel(x, y, Gdiplus::Color(0xFF2050A0));
    return b;
}

// Turns every stored JPEG in 'bytes' into bytes of the same length that are no picture.
int SpoilPictures(std::vector<uint8_t>& bytes) {
    int n = 0;
    // The sum on the left keeps an empty buffer out of the loop, where size() - 3 would wrap
    // around.
    for (size_t i = 0; i + 3 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xD8 && bytes[i + 2] == 0xFF) {
            // One byte of the start marker is enough, and as no length changes, whatever follows
            // the picture stays at its offset.
            bytes[i] = 'X';
            ++n;
        }
    return n;
}

using OutsideBytesTest = DocTest;

}  // namespace

TEST_F(OutsideBytesTest, RefusedPicturesLoadAsNoPictureWithTheRestOfTheDrawing) {
    auto doc = NewDoc();
    CCanvas* layer = doc->GetCurrentLayer();
    auto picture = Picture();
    TestRect* rect = MakeRect(layer, 10, 10, 20, 20, 7);
    rect->m_fill.Edit().m_Texture.SetBitmap(picture.get());
    rect->m_line.Edit().m_Texture.SetBitmap(picture.get());
    layer->AppendMember(rect);
    layer->AppendMember(MakeRect(layer, 50, 50, 5, 5, 8));
    CCanvas* second = doc->AddLayer();
    second->m_fill.Edit().m_Texture.SetBitmap(picture.get());
    std::vector<uint8_t> bytes = doc->StoreDrawing();
    // Fill and line of figure 7 plus the fill of the second layer make 3; a chance match of the
    // marker elsewhere would raise the count.
    ASSERT_EQ(SpoilPictures(bytes), 3);
    const std::string path = Path("spoilt.vec");
    WriteBytes(path, bytes);

    auto loaded = std::make_unique<CDrawDoc>();
    ASSERT_TRUE(loaded->OnOpenDocument(path));
    EXPECT_EQ(m_services.m_messages, std::vector<std::string>{CDrawDoc::kMsgPictureRefused});
    ASSERT_EQ(loaded->GetLayers().size(), 2u);
    CCanvas* first = loaded->GetLayers().front();
    // Figure 8 was added after the one with the spoilt pictures, so its tag shows that reading
    // went on in step.
    EXPECT_EQ(Tags(first->m_lstMembers), (std::vector<int>{7, 8}));
    auto* back = dynamic_cast<TestRect*>(first->GetMemberAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_fill->m_Texture.PeekBitmap(), nullptr);
    EXPECT_EQ(back->m_line->m_Texture.PeekBitmap(), nullptr);
    EXPECT_EQ(loaded->GetLayers().back()->m_fill->m_Texture.PeekBitmap(), nullptr);
    EXPECT_EQ(back->m_rcBound.X, 10.0f);

    // The same drawing unspoilt loads its pictures and says nothing.
    m_services.m_messages.clear();
    // Only the byte copy was spoilt; doc still holds its pictures and can be stored again.
    WriteBytes(path, doc->StoreDrawing());
    ASSERT_TRUE(loaded->OnOpenDocument(path));
    EXPECT_TRUE(m_services.m_messages.empty());
    back = dynamic_cast<TestRect*>(loaded->GetLayers().front()->GetMemberAt(0));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->m_fill->m_Texture.PeekBitmap(), nullptr);
    EXPECT_EQ(back->m_fill->m_Texture.PeekBitmap()->GetWidth(), 4u);
}

TEST_F(OutsideBytesTest, FigureDataBeyondAnyPageIsRefused) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct {
        // NaN needs rows of its own because it compares false with every limit. The row with -3e8
        // passes and those with 1e20 fail, so the limit lies between.
        float x, w;
        bool accepted;
    } cases[] = {{10, 20, true}, {1e20f, 20, false}, {-1e20f, 20, false}, {10, 1e20f, false},
                 {nan, 20, false}, {inf, 20, false}, {10, nan, false}, {-3e8f, 20, true}};
    auto doc = NewDoc();
    const std::string path = Path("figure.vsc");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // x alone does not name a row, since 10 occurs with three widths.
        SCOPED_TRACE(c.w);
        CDrawCombo group;
        group.AddMember(MakeRect(&group, c.x, 0, c.w, 20, 1));
        WriteBytes(path, CDrawDoc::StoreFigureData(group));
        m_services.m_messages.clear();
        EXPECT_EQ(doc->ImportVuvuvaFile(path, 100, 100, nullptr) != nullptr, c.accepted);
        // A figure refused is said as such, once.
        EXPECT_EQ(m_services.m_messages,
                  c.accepted ? std::vector<std::string>{} : std::vector<std::string>{CDrawDoc::kMsgDropBeyondReach});
    }
    // A drop point beyond any page is refused too (no stencil of the user's is at fault).
    m_services.m_messages.clear();
    // The file still holds the last row, which was accepted at (100, 100), so only the drop point
    // can cause this refusal. Keep an accepted row last.
    EXPECT_EQ(doc->ImportVuvuvaFile(path, 1e30f, 0, nullptr), nullptr);
    EXPECT_TRUE(m_services.m_messages.empty());
}

TEST_F(OutsideBytesTest, FigureDataWithARefusedPictureSaysSoOnce) {
    auto picture = Picture();
    CDrawCombo group;
    TestRect* rect = MakeRect(&group, 0, 0, 20, 20, 1);
    rect->m_fill.Edit().m_Texture.SetBitmap(picture.get());
    group.AddMember(rect);
    std::vector<uint8_t> bytes = CDrawDoc::StoreFigureData(group);
    ASSERT_EQ(SpoilPictures(bytes), 1);
    const std::string path = Path("figure.vsc");
    WriteBytes(path, bytes);
    auto doc = NewDoc();
    std::unique_ptr<CDrawCombo> imported = doc->ImportVuvuvaFile(path, 0, 0, nullptr);
    // Unlike a bad coordinate, a refused picture does not cost the figure.
    ASSERT_NE(imported, nullptr);
    ASSERT_EQ(imported->m_lstMembers.size(), 1u);
    // Nothing cleared the list before, so storing and NewDoc must have been silent too.
    EXPECT_EQ(m_services.m_messages, std::vector<std::string>{CDrawDoc::kMsgPictureRefused});
}
