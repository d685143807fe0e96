#pragma once
// A main frame with the drawing template for the shell's tests under a display: a data folder of its
// own, quiet document services, the first-start layout, and drawings opened as the program opens them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <wx/aui/auibook.h>
#include <wx/combobox.h>
#include <wx/docview.h>

#include "../GuiCapture.h"
#include "../model/ModelTestShapes.h"
#include "editor/model/Canvas.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/shell/ChildFrame.h"
#include "editor/shell/DrawXmlSetting.h"
#include "editor/shell/MainFrame.h"
#include "editor/view/DrawView.h"
#include "editor/view/ViewCommands.h"

namespace {

class ShellFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        CDrawXmlSetting::UserRoot().Clear();
        std::string pattern = "/tmp/korvo-shell-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        setenv("KORVO_HOME", (m_dir / "home").c_str(), 1);
        m_services = std::make_unique<QuietServices>((m_dir / "store.korvo").string());
        m_previous = SetDocServices(m_services.get());
        m_manager = new wxDocManager;
        m_frame = new CMainFrame(m_manager);
        new CDrawDocTemplate(m_manager, m_frame);
        m_frame->SetSize(0, 0, 1100, 850);
        m_frame->Show();
        Settle();
    }
    void TearDown() override {
        // Nothing may ask whether to save: no one answers a message box here.
        for (wxDocument* doc : m_manager->GetDocumentsVector()) doc->Modify(false);
        m_manager->CloseDocuments(true);
        m_frame->Destroy();
        Settle();
        delete m_manager;
        SetDocServices(m_previous);
        CDrawXmlSetting::UserRoot().Clear();
        std::filesystem::remove_all(m_dir);
    }
    // A new empty drawing ("" ) or the drawing at 'path', shown in its tab.
    CDrawView* Open(const std::string& path = "") {
        wxDocument* doc = OpenStartupDrawing(*m_manager, wxString::FromUTF8(path));
        EXPECT_NE(doc, nullptr);
        Settle();
        return doc ? dynamic_cast<CDrawView*>(doc->GetFirstView()) : nullptr;
    }
    std::string WriteDrawing(const std::string& name) {
        CDrawDoc doc;
        doc.OnNewDocument();
        CCanvas* layer = doc.GetCurrentLayer();
        TestRect* shape = MakeRect(layer, -150, -100, 300, 200);
        shape->m_fill.m_Brush.SetFillColor(Gdiplus::Color(0xFF2060D0));
        layer->AddObject(shape);
        const std::string path = (m_dir / name).string();
        EXPECT_TRUE(doc.WriteDocFile(path));
        doc.Modify(false);
        return path;
    }
    wxComboBox* Combo(int id) const { return dynamic_cast<wxComboBox*>(wxWindow::FindWindowById(id, m_frame)); }
    // A frame command as the menu sends it.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
        Settle();
    }
    wxAuiNotebook* Book() const { return m_frame->GetNotebook(); }
    void SaveShot(wxWindow* window, const std::string& name) {
        const wxImage shot = Capture(window);
        std::filesystem::create_directories("test-output");
        EXPECT_TRUE(shot.SaveFile("test-output/" + name, wxBITMAP_TYPE_PNG));
    }

    std::filesystem::path m_dir;
    std::unique_ptr<QuietServices> m_services;
    IDocServices* m_previous = nullptr;
    wxDocManager* m_manager = nullptr;
    CMainFrame* m_frame = nullptr;
    ScopedTestKind m_kind;
};

}  // namespace
