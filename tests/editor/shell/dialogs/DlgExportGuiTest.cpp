// The picture export dialog: sizes in the three units, scopes and page mode, the settings it hands
// to the export, and the preview control with its frame.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "../../shapes/closed/ClosedShapeTestUtil.h"
#include "../../view/ViewTestUtil.h"
#include "editor/shapes/closed/DrawEllipse.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shell/dialogs/DlgExport.h"

namespace {

class DlgExportTest : public ViewTest {
protected:
    void TearDown() override {
        if (m_dialog) m_dialog->Destroy();
        m_dialog = nullptr;
        ViewTest::TearDown();
    }
    // A test rectangle on the current layer. It paints no outline: its line record says so, as the
    // export sizes strokes from it.
    TestRect* AddRect(float x, float y, float w, float h, uint32_t argb = 0xFF2040C0) {
        TestRect* r = ViewTest::AddRect(x, y, w, h, argb);
        r->m_line.Edit().SetLineStyle(0);
        return r;
    }
    CDlgExport& Open() {
        m_dialog = new CDlgExport(nullptr, *m_doc);
        return *m_dialog;
    }
    std::string WidthText() const { return m_dialog->GetWidthEdit()->GetValue().utf8_string(); }
    std::string HeightText() const { return m_dialog->GetHeightEdit()->GetValue().utf8_string(); }
    // Dark pixels of the preview's picture between the columns x0 and x1 (exclusive).
    int DarkInPreview(int x0, int x1) const {
        const Gdiplus::Bitmap* image = m_dialog->GetPreview()->GetImage();
        if (!image) return 0;
        int n = 0;
        for (int y = 0; y < int(image->GetHeight()); ++y)
            for (int x = x0; x < x1; ++x) {
                Gdiplus::Color c;
                image->GetPixel(x, y, &c);
                n += c.GetR() + c.GetG() + c.GetB() < 3 * 128;
            }
        return n;
    }
    CDlgExport* m_dialog = nullptr;
};

TEST(ExportSizesTest, UnitsAndTheirTexts) {
    ExportSizes s;
    s.SetPixels(378, 96);
    struct Case {
        int unit;
        const char* width;
        const char* height;
    } cases[] = {{ExportSizes::kPixels, "378", "96"}, {ExportSizes::kCentimetres, "10.00", "2.54"},
                 {ExportSizes::kInches, "3.94", "1.00"}};
    for (const auto& c : cases) {
        s.SetUnit(c.unit);
        EXPECT_EQ(s.WidthText(), c.width) << c.unit;
        EXPECT_EQ(s.HeightText(), c.height) << c.unit;
    }
    EXPECT_FLOAT_EQ(ExportSizes::ScaleOf(ExportSizes::kInches), 96.0f);
    // Typed in inches, then shown in pixels.
    s.SetTyped(2, 1);
    s.SetUnit(ExportSizes::kPixels);
    EXPECT_EQ(s.WidthText(), "192");
    EXPECT_EQ(s.HeightText(), "96");
}

TEST_F(DlgExportTest, NothingSelectedGivesOneHundredPixels) {
    Open();
    EXPECT_EQ(WidthText(), "100");
    EXPECT_EQ(HeightText(), "100");
    EXPECT_TRUE(m_dialog->GetUnitRadio(0)->GetValue());
    const auto s = m_dialog->GetSettings();
    EXPECT_EQ(s.scope, 0);
    EXPECT_EQ(s.fit, 0);
    EXPECT_EQ(s.page, 0);
    EXPECT_FLOAT_EQ(s.scale, 1.0f);
    // An empty layer gives no preview picture.
    EXPECT_EQ(m_dialog->GetPreview()->GetImage(), nullptr);
}

TEST_F(DlgExportTest, TheSelectionIsOfferedOnlyWhenSomethingIsSelected) {
    // On the first layer: a 40 x 30 rectangle and one of 20 x 20 reaching to (120, 120).
    TestRect* r = AddRect(0, 0, 40, 30);
    AddRect(100, 100, 20, 20);
    CCanvas* first = Layer();
    CCanvas* second = m_doc->AddLayer();
    struct Case {
        const char* what;
        bool selected;      // the 40 x 30 rectangle selected
        CCanvas* current;   // the current layer
        int scope;          // the scope offered
        const char* width;  // the size proposed
        const char* height;
    };
    const Case cases[] = {
        {"a selection", true, first, 0, "40", "30"},
        {"nothing selected", false, first, 1, "120", "120"},
        {"an empty current layer", false, second, 2, "120", "120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_doc->SetCurrentLayer(c.current));
        first->ClearSelection();
        if (c.selected) first->AddToSelection(r);
        Open();
        for (int scope = 0; scope < 3; ++scope) EXPECT_EQ(m_dialog->GetScopeRadio(scope)->GetValue(), scope == c.scope) << scope;
        EXPECT_EQ(m_dialog->GetSettings().scope, c.scope);
        EXPECT_EQ(WidthText(), c.width);
        EXPECT_EQ(HeightText(), c.height);
        m_dialog->Destroy();
        m_dialog = nullptr;
    }
}

TEST_F(DlgExportTest, OkOnAScopeWithoutFiguresSaysSoAndKeepsTheDialog) {
    AddRect(0, 0, 40, 30);
    CCanvas* first = Layer();
    CCanvas* second = m_doc->AddLayer();
    struct Case {
        const char* what;
        CCanvas* current;
        int scope;              // chosen by the user
        const char* message;    // null: the dialog closes with OK
    };
    const Case cases[] = {
        {"the selection, nothing selected", first, 0, PictureCommands::kMsgNothingSelected},
        {"an empty current layer", second, 1, PictureCommands::kMsgEmptyLayer},
        {"the current layer", first, 1, nullptr},
        {"all layers", second, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_doc->SetCurrentLayer(c.current));
        m_services.m_messages.clear();
        Open();
        m_dialog->Show();
        m_dialog->GetScopeRadio(c.scope)->SetValue(true);
        m_dialog->OnScope(c.scope);
        auto* ok = wxWindow::FindWindowById(wxID_OK, m_dialog);
        ASSERT_NE(ok, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(ok);
        ok->ProcessWindowEvent(click);
        if (c.message) {
            EXPECT_EQ(m_services.m_messages, std::vector<std::string>{c.message});
            EXPECT_TRUE(m_dialog->IsShown());
        } else {
            EXPECT_TRUE(m_services.m_messages.empty());
            EXPECT_FALSE(m_dialog->IsShown());
        }
        m_dialog->Destroy();
        m_dialog = nullptr;
    }
}

// All layers of a drawing without figures (two empty layers): OK says the drawing has none and
// keeps the dialog; so do the other scopes, each with its own words.
TEST_F(DlgExportTest, OkOnAllLayersOfAnEmptyDrawingSaysSoAndKeepsTheDialog) {
    m_doc->AddLayer();
    const struct {
        int scope;
        const char* message;
    } cases[] = {
        {2, PictureCommands::kMsgEmptyDrawing},
        {1, PictureCommands::kMsgEmptyLayer},
        {0, PictureCommands::kMsgNothingSelected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope);
        m_services.m_messages.clear();
        Open();
        m_dialog->Show();
        m_dialog->GetScopeRadio(c.scope)->SetValue(true);
        m_dialog->OnScope(c.scope);
        auto* ok = wxWindow::FindWindowById(wxID_OK, m_dialog);
        ASSERT_NE(ok, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(ok);
        ok->ProcessWindowEvent(click);
        EXPECT_EQ(m_services.m_messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(m_dialog->IsShown());
        m_dialog->Destroy();
        m_dialog = nullptr;
    }
}

TEST_F(DlgExportTest, CentimetresOfASelectionAndTypedSizesSurviveTheUnit) {
    TestRect* r = AddRect(0, 0, 378, 189);
    Layer()->AddToSelection(r);
    Open();
    EXPECT_EQ(WidthText(), "378");
    m_dialog->OnUnit(ExportSizes::kCentimetres);
    EXPECT_EQ(WidthText(), "10.00");
    EXPECT_EQ(HeightText(), "5.00");
    // Typed in centimetres, then switched to inches: the typed size is converted, not dropped.
    m_dialog->GetWidthEdit()->ChangeValue("2.54");
    m_dialog->OnUnit(ExportSizes::kInches);
    EXPECT_EQ(WidthText(), "1.00");
    const auto s = m_dialog->GetSettings();
    EXPECT_FLOAT_EQ(s.scale, 96.0f);
    EXPECT_NEAR(s.width * s.scale, 96.0f, 0.01f);
}

TEST_F(DlgExportTest, PageModeAndScopes) {
    m_doc->SetPageSize(850, 1100);
    TestRect* r = AddRect(0, 0, 40, 30);
    AddRect(100, 100, 20, 20);
    Layer()->AddToSelection(r);
    Open();
    m_dialog->OnScope(1);
    EXPECT_EQ(WidthText(), "120");
    EXPECT_EQ(HeightText(), "120");
    m_dialog->OnCurrentPage();
    EXPECT_TRUE(m_dialog->GetPageCheck()->GetValue());
    EXPECT_EQ(WidthText(), "850");
    EXPECT_EQ(HeightText(), "1100");
    // In page mode a scope keeps the page's size.
    m_dialog->OnScope(0);
    EXPECT_EQ(WidthText(), "850");
    m_dialog->OnCurrentPage();
    EXPECT_EQ(WidthText(), "40");
    EXPECT_EQ(m_dialog->GetSettings().page, 0);
}

TEST_F(DlgExportTest, ProposedSizesHoldWholeStrokesAndThePreviewShowsTheFigures) {
    // An ellipse and a rectangle as the tools leave them (one-unit black outlines), 200 x 150 each,
    // on the upper left of the page; the ellipse selected.
    CDrawEllipse* ellipse = ClosedShapeTest::Dragged<CDrawEllipse>(*Layer(), Gdiplus::RectF(-250, -100, 200, 150)).release();
    Layer()->AddObject(ellipse);
    auto* rect = new CDrawRect(Layer());
    rect->CreateRect(Gdiplus::RectF(50, -100, 200, 150));
    Layer()->AddObject(rect);
    Layer()->ClearSelection();
    Layer()->AddToSelection(ellipse);
    Open();
    // 200 units of outline hold 201 pixel centres.
    EXPECT_EQ(WidthText(), "201");
    EXPECT_EQ(HeightText(), "151");
    ASSERT_NE(m_dialog->GetPreview()->GetImage(), nullptr);
    const int w = int(m_dialog->GetPreview()->GetImage()->GetWidth());
    EXPECT_GT(DarkInPreview(0, w), 100) << "the selected ellipse is missing from the preview";

    m_dialog->OnScope(2);
    EXPECT_EQ(WidthText(), "501");
    EXPECT_EQ(HeightText(), "151");
    EXPECT_GT(DarkInPreview(0, w * 2 / 5), 100) << "the ellipse is missing from the preview";
    EXPECT_GT(DarkInPreview(w * 3 / 5, w), 100) << "the rectangle is missing from the preview";
}

TEST_F(DlgExportTest, PreviewIsMadeAtTheControlsSizeInsideItsFrame) {
    TestRect* r = AddRect(0, 0, 40, 30, 0xFFFF0000);
    Layer()->AddToSelection(r);
    Open();
    // A huge typed size does not make a huge picture.
    m_dialog->GetWidthEdit()->ChangeValue("30000");
    m_dialog->GetHeightEdit()->ChangeValue("20000");
    m_dialog->OnFit(1);
    CPrevStatic* preview = m_dialog->GetPreview();
    const wxSize client = preview->GetClientSize();
    ASSERT_NE(preview->GetImage(), nullptr);
    EXPECT_EQ(int(preview->GetImage()->GetWidth()), client.x - 2);
    EXPECT_EQ(int(preview->GetImage()->GetHeight()), client.y - 2);

    Gdiplus::Bitmap painted(client.x, client.y);
    {
        Gdiplus::Graphics g(&painted);
        preview->Paint(g, client.x, client.y);
    }
    auto at = [&](int x, int y) {
        Gdiplus::Color c;
        painted.GetPixel(x, y, &c);
        return c.GetValue();
    };
    for (auto [x, y] : {std::pair{0, 0}, {client.x - 1, 0}, {0, client.y - 1}, {client.x - 1, client.y - 1}, {client.x / 2, 0}})
        EXPECT_EQ(at(x, y), 0xFF505078u) << x << "," << y;
    // Fitted: the red rectangle fills the picture inside the frame.
    EXPECT_EQ(at(1, 1), 0xFFFF0000u);
    EXPECT_EQ(at(client.x - 2, client.y - 2), 0xFFFF0000u);
    EXPECT_EQ(at(client.x / 2, client.y / 2), 0xFFFF0000u);
}

}  // namespace
