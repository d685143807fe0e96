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

#include "../FrameTest.h"
#include "../GuiCapture.h"
#include "../model/ModelTestShapes.h"
#include "editor/model/Canvas.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/frame/ChildFrame.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/view/DrawView.h"
#include "editor/view/ViewCommands.h"

namespace {

// A drawing file at 'path' holding one blue rectangle around the origin, saved and unmodified.
inline std::string WriteRectangleDrawing(const std::string& path) {
    CDrawDoc doc;
    doc.OnNewDocument();
    CCanvas* layer = doc.GetCurrentLayer();
    TestRect* shape = MakeRect(layer, -150, -100, 300, 200);
    shape->m_fill.Edit().m_Brush.SetFillColor(Gdiplus::Color(0xFF2060D0));
    layer->AddObject(shape);
    EXPECT_TRUE(doc.WriteDocFile(path));
    doc.Modify(false);
    return path;
}

class ShellFrameTest : public FrameTest<> {
protected:
    ShellFrameTest() : FrameTest("shell") {}
    void SetUp() override {
        FrameTest::SetUp();
        OpenFrame();
    }
    void TearDown() override {
        CloseFrame(/*destroy=*/true);
        FrameTest::TearDown();
    }
    // A new empty drawing ("" ) or the drawing at 'path', shown in its tab.
    CDrawView* Open(const std::string& path = "") {
        wxDocument* doc = OpenStartupDrawing(*m_manager, wxString::FromUTF8(path));
        EXPECT_NE(doc, nullptr);
        Settle();
        return doc ? dynamic_cast<CDrawView*>(doc->GetFirstView()) : nullptr;
    }
    std::string WriteDrawing(const std::string& name) { return WriteRectangleDrawing((m_dir / name).string()); }
    wxComboBox* Combo(int id) const { return dynamic_cast<wxComboBox*>(wxWindow::FindWindowById(id, m_frame)); }
    wxAuiNotebook* Book() const { return m_frame->GetNotebook(); }
    void SaveShot(wxWindow* window, const std::string& name) {
        const wxImage shot = Capture(window);
        std::filesystem::create_directories("test-output");
        EXPECT_TRUE(shot.SaveFile("test-output/" + name, wxBITMAP_TYPE_PNG));
    }

    ScopedTestKind m_kind;
};

}  // namespace
