// The layer manager on a drawing view: rows with the layers' flags, add, delete and reorder at once,
// names and flags at "应用", and the transparency slider.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/slider.h>

#include "../../view/ViewTestUtil.h"
#include "controls/ExtListCtrl.h"
#include "editor/shell/dialogs/DlgLayerManger.h"
#include "editor/view/DrawTool.h"
#include "editor/view/ViewCommands.h"

namespace {

class LayerManagerTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Three layers: the first is the drawing's own, the middle one current and hidden, the top
        // one locked and not printable.
        m_layers.push_back(Layer());
        m_layers.push_back(m_doc->AddLayer());
        m_layers.push_back(m_doc->AddLayer());
        m_layers[0]->m_strTypeName = "底";
        m_layers[1]->m_strTypeName = "中";
        m_layers[2]->m_strTypeName = "顶";
        for (CCanvas* layer : m_layers) layer->m_bCurrent = layer == m_layers[1];
        m_layers[1]->m_bVisible = 0;
        m_layers[2]->m_bLocked = 1;
        m_layers[2]->m_bPrintable = 0;
        m_doc->SetCurrentLayer(m_layers[1]);
        m_view->SetSelectTool();
        m_doc->Modify(false);
        m_dialog = new CDlgLayerManger(m_view);
    }
    void TearDown() override {
        m_dialog->Destroy();
        m_dialog = nullptr;
        ViewTest::TearDown();
    }
    CExtListCtrl& List() { return *m_dialog->GetList(); }
    // The rows: name and the five boxes.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int row = 0; row < List().GetItemCount(); ++row) {
            std::string text = List().GetItemText(row, 0) + ":";
            for (int c = 1; c <= 5; ++c) text += std::to_string(List().GetCheckbox(row, c));
            rows.push_back(text);
        }
        return rows;
    }
    // The layers' names and flags (visible, printable, active, locked, current) in drawing order.
    std::vector<std::string> Layers() {
        std::vector<std::string> layers;
        for (CCanvas* l : m_doc->GetLayers())
            layers.push_back(l->GetName() + ":" + std::to_string(l->m_bVisible) + std::to_string(l->m_bPrintable) +
                             std::to_string(l->m_bActive) + std::to_string(l->m_bLocked) + std::to_string(l->m_bCurrent));
        return layers;
    }

    std::vector<CCanvas*> m_layers;
    CDlgLayerManger* m_dialog = nullptr;
};

TEST_F(LayerManagerTest, RowsShowTheLayersBottomFirstWithTheirFlags) {
    EXPECT_EQ(m_dialog->GetTitle(), wxString::FromUTF8("图层管理"));
    EXPECT_EQ(List().GetColumns(), 6);
    const char* headers[] = {"图层名称", "可见", "打印", "活动", "锁定", "当前活动"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(List().Logic().Column(c)->text, headers[c]);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"底:11100", "中:01101", "顶:10110"}));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(List().GetItemCanvasID(row), m_layers[size_t(row)]->m_guid);
        EXPECT_TRUE(List().Logic().CanEdit(row, 0));
    }
}

TEST_F(LayerManagerTest, AddAppendsACanvasThatIsNotCurrent) {
    m_dialog->OnAdd();
    ASSERT_EQ(m_doc->GetLayers().size(), 4u);
    CCanvas* added = m_doc->GetLayers().back();
    EXPECT_EQ(added->GetName(), "Canvas");
    EXPECT_EQ(added->m_bCurrent, 0);
    EXPECT_EQ(added->m_nTransparency, 0);
    EXPECT_EQ(Rows().back(), "Canvas:11100");
    EXPECT_EQ(List().GetItemCanvasID(3), added->m_guid);
    EXPECT_EQ(m_doc->GetCurrentLayer(), m_layers[1]);
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(LayerManagerTest, DeleteRemovesExactlyTheSelectedLayerAndKeepsOne) {
    // Nothing selected: nothing happens.
    m_dialog->OnDelete();
    EXPECT_EQ(m_doc->GetLayers().size(), 3u);
    // The middle row, which is the current layer: the drawing chooses another, flagged and shown.
    List().SetCurSel(1);
    const GUID bottom = m_layers[0]->m_guid, top = m_layers[2]->m_guid;
    m_dialog->OnDelete();
    ASSERT_EQ(m_doc->GetLayers().size(), 2u);
    EXPECT_EQ(m_doc->GetLayers().front()->m_guid, bottom);
    EXPECT_EQ(m_doc->GetLayers().back()->m_guid, top);
    CCanvas* current = m_doc->GetCurrentLayer();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->m_bCurrent, 1);
    EXPECT_EQ(m_view->GetTool()->m_pLayer, current);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"底:11100", "顶:10111"}));
    EXPECT_TRUE(m_doc->IsModified());
    // Down to one layer, which stays.
    List().SetCurSel(0);
    m_dialog->OnDelete();
    List().SetCurSel(0);
    m_dialog->OnDelete();
    ASSERT_EQ(m_doc->GetLayers().size(), 1u);
    EXPECT_EQ(List().GetItemCount(), 1);
    EXPECT_EQ(m_doc->GetCurrentLayer(), m_doc->GetLayers().front());
    EXPECT_EQ(m_view->GetTool()->m_pLayer, m_doc->GetCurrentLayer());
}

TEST_F(LayerManagerTest, ApplyWritesNamesAndFlagsAndOneCurrentLayer) {
    // Clicks as the user makes them: "打印" off on the bottom row, "可见" on for the middle one,
    // "当前活动" on the top row (the radio column clears the others).
    List().Logic().LeftDown(0, 2);
    List().Logic().LeftDown(1, 1);
    List().Logic().LeftDown(2, 5);
    List().SetItemText(1, 0, "背景");
    // Nothing reaches the layers before "应用".
    EXPECT_EQ(Layers(), (std::vector<std::string>{"底:11100", "中:01101", "顶:10110"}));
    m_dialog->OnApply();
    EXPECT_EQ(Layers(), (std::vector<std::string>{"底:10100", "背景:11100", "顶:10111"}));
    EXPECT_EQ(m_doc->GetCurrentLayer(), m_layers[2]);
    EXPECT_EQ(m_view->GetTool()->m_pLayer, m_layers[2]);
    EXPECT_TRUE(m_doc->IsModified());

    // Two rows checked current (as no click can make them): the later one wins and alone keeps
    // the flag.
    List().SetCheckbox(0, 5, 1);
    List().SetCheckbox(1, 5, 1);
    List().SetCheckbox(2, 5, 0);
    m_dialog->OnApply();
    EXPECT_EQ(m_doc->GetCurrentLayer(), m_layers[1]);
    EXPECT_EQ(Layers(), (std::vector<std::string>{"底:10100", "背景:11101", "顶:10110"}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"底:10100", "背景:11101", "顶:10110"}));
    // None checked: the current layer stays and keeps its flag.
    List().SetCheckbox(1, 5, 0);
    m_dialog->OnApply();
    EXPECT_EQ(m_doc->GetCurrentLayer(), m_layers[1]);
    EXPECT_EQ(m_layers[1]->m_bCurrent, 1);
}

TEST_F(LayerManagerTest, EditedCellsTurnRedAndTheTitleSaysSo) {
    ASSERT_TRUE(List().Logic().BeginEdit(0, 0));
    List().Logic().CommitEdit("新名");
    uint32_t text = 0, back = 0;
    ASSERT_TRUE(List().GetItemColors(0, 0, text, back));
    EXPECT_EQ(text, CDlgLayerManger::kModifiedColor);
    EXPECT_EQ(m_dialog->GetTitle(), "Korvo *");
    List().Logic().LeftDown(1, 3);
    ASSERT_TRUE(List().GetItemColors(1, 3, text, back));
    EXPECT_EQ(text, CDlgLayerManger::kModifiedColor);
    EXPECT_EQ(m_layers[0]->GetName(), "底");  // until "应用"
}

TEST_F(LayerManagerTest, TheSliderShowsItsPercentAndSetsTheSelectedLayersTransparency) {
    m_dialog->GetSlider()->SetValue(40);
    m_dialog->OnSliderReleased();
    EXPECT_EQ(m_dialog->GetPercentText(), "40%");
    for (CCanvas* layer : m_layers) EXPECT_EQ(layer->m_nTransparency, 0);
    EXPECT_FALSE(m_doc->IsModified());

    List().SetCurSel(2);
    m_dialog->GetSlider()->SetValue(65);
    m_dialog->OnSliderDraw();
    EXPECT_EQ(m_dialog->GetPercentText(), "65%");
    EXPECT_EQ(m_layers[2]->m_nTransparency, 0);  // moving alone changes no layer
    m_dialog->OnSliderReleased();
    EXPECT_EQ(m_layers[2]->m_nTransparency, 65);
    EXPECT_EQ(m_layers[0]->m_nTransparency, 0);
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(LayerManagerTest, TopAndBottomReorderTheLayersButNotTheRows) {
    List().SetCurSel(0);
    m_dialog->OnToTop();
    EXPECT_EQ(std::vector<CCanvas*>(m_doc->GetLayers().begin(), m_doc->GetLayers().end()),
              (std::vector<CCanvas*>{m_layers[1], m_layers[2], m_layers[0]}));
    List().SetCurSel(2);
    m_dialog->OnToBottom();
    EXPECT_EQ(std::vector<CCanvas*>(m_doc->GetLayers().begin(), m_doc->GetLayers().end()),
              (std::vector<CCanvas*>{m_layers[2], m_layers[1], m_layers[0]}));
    EXPECT_EQ(List().GetItemText(0, 0), "底");
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(LayerManagerTest, TheViewsCommandRunsTheDialog) {
    // The dialog opens modally; it is closed from inside its own loop with "取消".
    bool seen = false;
    wxTheApp->CallAfter([&seen] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<CDlgLayerManger*>(w); dialog && dialog->IsModal()) {
                seen = dialog->GetList()->GetItemCount() == 3;
                wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
                cancel.SetEventObject(dialog);
                dialog->ProcessWindowEvent(cancel);
            }
    });
    wxCommandEvent command(wxEVT_MENU, ViewCmd::kLayerProperties);
    m_view->ProcessEvent(command);
    EXPECT_TRUE(seen);
}

}  // namespace
