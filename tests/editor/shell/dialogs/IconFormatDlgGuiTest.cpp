// The add-icon dialog's sliders and check boxes as the user moves them, and its results.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/slider.h>

#include "editor/shell/dialogs/IconFormatDlg.h"

namespace {

// Drives a real CIconFormatDlg through its sliders and check boxes and reads back the labels,
// slider positions and result fields. Each test gets a new dialog, shown without a modal loop, so
// OnOK can be called directly and the members read while the dialog still exists. Move and Check
// change a control and then send its event, and Value and Label read what the dialog made of it.
class IconFormatDialog : public ::testing::Test {
protected:
    void SetUp() override {
        m_dialog = new CIconFormatDlg(nullptr);
        m_dialog->Show();
        wxYield();
    }
    void TearDown() override {
        m_dialog->Destroy();
        // Destroy on a top-level window only queues the deletion; the yield gives it its turn
        // before the next test.
        wxYield();
    }
    // The slider moved to 'value' as the user moves it.
    void Move(int id, int value) {
        wxSlider* slider = m_dialog->GetSlider(id);
        slider->SetValue(value);
        // SetValue sends no event by itself, so the dialog's handler runs only because this one is
        // sent.
        wxCommandEvent moved(wxEVT_SLIDER, id);
        moved.SetInt(value);
        moved.SetEventObject(slider);
        slider->ProcessWindowEvent(moved);
    }
    void Check(int id) {
        auto* box = dynamic_cast<wxCheckBox*>(m_dialog->FindWindow(id));
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(box, nullptr);
        box->SetValue(!box->GetValue());
        wxCommandEvent clicked(wxEVT_CHECKBOX, id);
        clicked.SetEventObject(box);
        box->ProcessWindowEvent(clicked);
    }
    int Value(int id) const { return m_dialog->GetSlider(id)->GetValue(); }
    std::string Label(int id) const { return m_dialog->GetLabelText(id).utf8_string(); }

    CIconFormatDlg* m_dialog = nullptr;
};

TEST_F(IconFormatDialog, OkUntouchedGives16By16At8Bits) {
    EXPECT_EQ(m_dialog->GetTitle(), wxString::FromUTF8("添加图标"));
    EXPECT_EQ(Label(CIconFormatDlg::kWidthLabel), "宽度 16 ");
    EXPECT_EQ(Label(CIconFormatDlg::kDepthLabel), "256 色 (8bpp)");
    // The size and depth results are read only after OnOK.
    m_dialog->OnOK();
    EXPECT_EQ(m_dialog->m_nWidth, 16);
    EXPECT_EQ(m_dialog->m_nHeight, 16);
    EXPECT_EQ(m_dialog->m_nBitCount, 8);
    EXPECT_FALSE(m_dialog->IsTransparent());
}

TEST_F(IconFormatDialog, WidthSliderMovesTheHeightWhileLinked) {
    Move(CIconFormatDlg::kWidthSlider, 48);
    EXPECT_EQ(Value(CIconFormatDlg::kHeightSlider), 48);
    EXPECT_EQ(Label(CIconFormatDlg::kWidthLabel), " 宽度 48");
    EXPECT_EQ(Label(CIconFormatDlg::kHeightLabel), " 高度 48");

    Check(CIconFormatDlg::kLinkSize);  // off
    Move(CIconFormatDlg::kWidthSlider, 128);
    EXPECT_EQ(Value(CIconFormatDlg::kWidthSlider), 128);
    // The height keeps 48, the last value it got while linked.
    EXPECT_EQ(Value(CIconFormatDlg::kHeightSlider), 48);
    EXPECT_EQ(Label(CIconFormatDlg::kHeightLabel), " 高度 48");

    // Position 4 of the depth slider stands for 24 bits, which m_nBitCount gives after OnOK.
    Move(CIconFormatDlg::kDepthSlider, 4);
    EXPECT_EQ(Label(CIconFormatDlg::kDepthLabel), "24 位色彩");
    Check(CIconFormatDlg::kTransparent);
    m_dialog->OnOK();
    EXPECT_EQ(m_dialog->m_nWidth, 128);
    EXPECT_EQ(m_dialog->m_nHeight, 48);
    EXPECT_EQ(m_dialog->m_nBitCount, 24);
    EXPECT_TRUE(m_dialog->IsTransparent());
}

}  // namespace
