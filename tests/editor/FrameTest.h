#pragma once
// The real main frame with the drawing template under a display, for the tests that drive the running
// editor: a data folder of the test's own (KORVO_HOME below it), document services set for the test,
// the first-start layout, and the frame opened and closed as the program opens and ends it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>

#include <stdlib.h>

#include <wx/docview.h>

#include "GuiCapture.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/frame/ChildFrame.h"
#include "editor/shell/frame/DrawDocManager.h"
#include "editor/shell/frame/MainFrame.h"

// 'Services' are the document services the drawings report through: quiet ones by default, made with
// their recovery store at StorePath().
template <class Services = QuietServices> class FrameTest : public ::testing::Test {
protected:
    // 'tag' names the data folder: /tmp/korvo-<tag>-XXXXXX.
    explicit FrameTest(std::string tag) : m_tag(std::move(tag)) {}

    void SetUp() override {
        std::string pattern = "/tmp/korvo-" + m_tag + "-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        setenv("KORVO_HOME", (m_dir / "home").c_str(), 1);
        // Each test starts from the first-start layout, not one an earlier test's frame saved.
        CDrawXmlSetting::UserRoot().Clear();
        if constexpr (std::is_constructible_v<Services, std::string>)
            m_services = std::make_unique<Services>(StorePath());
        else
            m_services = std::make_unique<Services>();
        m_previous = SetDocServices(m_services.get());
    }
    void TearDown() override {
        CloseFrame();
        // The recovery writer ends its jobs in the test's folder before the folder goes.
        CDrawDoc::FinishBackups();
        SetDocServices(m_previous);
        CDrawXmlSetting::UserRoot().Clear();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    virtual std::string StorePath() const { return (m_dir / "store.korvo").string(); }

    void OpenFrame(int width = 1100, int height = 850) {
        m_manager = new CDrawDocManager;
        m_frame = new CMainFrame(m_manager);
        new CDrawDocTemplate(m_manager, m_frame);
        m_frame->SetSize(0, 0, width, height);  // no window manager under Xvfb: no maximising
        m_frame->Show();
        Settle();
    }
    // As the program ends: the frame closes (saving its layout) or, with 'destroy', goes without
    // closing. A modified drawing would ask whether to save it (a modal message box no one answers
    // here): changes are dropped.
    void CloseFrame(bool destroy = false) {
        if (!m_frame) return;
        for (wxDocument* doc : m_manager->GetDocumentsVector()) doc->Modify(false);
        m_manager->CloseDocuments(true);
        if (destroy)
            m_frame->Destroy();
        else
            m_frame->Close(true);
        Settle();
        delete m_manager;
        m_manager = nullptr;
        m_frame = nullptr;
    }

    // The settings file a frame's layout and customisation go to at the end of a run.
    std::string SettingsFile() const { return (m_dir / "DrawInterface.xml").string(); }
    // As the program ends and starts again: the frame closes, the settings file is written and read
    // back afresh, and a new frame opens on it.
    void Restart() {
        CloseFrame();
        ASSERT_TRUE(CDrawXmlSetting::SaveXml(0, SettingsFile()));
        CDrawXmlSetting::UserRoot().Clear();
        ASSERT_TRUE(CDrawXmlSetting::LoadXml(0, SettingsFile()));
        OpenFrame();
    }
    // A menu command as the menu bar sends it: to the frame, which routes it to the active view.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
        Settle();
    }

    std::filesystem::path m_dir;
    std::unique_ptr<Services> m_services;
    IDocServices* m_previous = nullptr;
    wxDocManager* m_manager = nullptr;
    CMainFrame* m_frame = nullptr;

private:
    std::string m_tag;
};
