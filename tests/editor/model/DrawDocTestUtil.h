#pragma once
// Helpers of the document tests: a fixture with its own data folder, application services
// that record what the document shows and asks, and file helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include <array>

#include <wx/docview.h>

#include "controls/StorageFile.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/DrawingView.h"
#include "ModelTestShapes.h"

class FakeDocServices : public IDocServices {
public:
    bool GetDefaultPrinterPage(int& widthMm, int& heightMm) override {
        if (!m_hasPrinter)
            return false;
        widthMm = m_printerMm.x;
        heightMm = m_printerMm.y;
        return true;
    }
    std::string GetRecoveryStorePath() override { return m_storePath; }
    CStorageFile& GetRecoveryStore() override { return m_store; }
    void ShowMessage(const std::string& text) override { m_messages.push_back(text); }
    std::string PromptSaveFileName(const std::string& proposed, bool replace) override {
        m_proposed.push_back(proposed);
        return m_promptAnswer;
    }

    bool m_hasPrinter = false;
    wxSize m_printerMm;
    std::string m_storePath;
    CStorageFile m_store;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_proposed;
    std::string m_promptAnswer;  // "" cancels the prompt
};

class DocTest : public ::testing::Test {
protected:
    void SetUp() override {
        // In memory where possible: the tests write many small files.
        const bool shm = access("/dev/shm", W_OK) == 0;
        std::string pattern = std::string(shm ? "/dev/shm" : "/tmp") + "/korvo-doc-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        setenv("KORVO_HOME", (m_dir / "home").c_str(), 1);
        m_services.m_storePath = (m_dir / "home" / "Library" / "file.korvo").string();
        m_previous = SetDocServices(&m_services);
    }
    void TearDown() override {
        // The recovery writer ends its jobs in the test's folder before the folder goes.
        CDrawDoc::FinishBackups();
        SetDocServices(m_previous);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    static std::vector<uint8_t> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // A new drawing with one layer.
    static std::unique_ptr<CDrawDoc> NewDoc() {
        auto doc = std::make_unique<CDrawDoc>();
        EXPECT_TRUE(doc->OnNewDocument());
        return doc;
    }

    std::filesystem::path m_dir;
    FakeDocServices m_services;
    IDocServices* m_previous = nullptr;
    ScopedTestKind m_kind;
};

// Little-endian byte builders for files put together by hand.
inline void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
inline void PutF32(std::vector<uint8_t>& b, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(b, v);
}
inline void PutShortString(std::vector<uint8_t>& b, const std::string& s) {
    b.push_back(uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}

// A drawing view standing in for the editing view: client point (x, y) is document point
// (2x + 1000, 2y + 2000).
class FakeView : public wxView, public IDrawingView {
public:
    ~FakeView() override {
        // Leave the document without letting it close itself.
        if (m_viewDocument)
            m_viewDocument->GetViews().DeleteObject(this);
        m_viewDocument = nullptr;
    }
    void OnDraw(wxDC*) override {}
    void ClientToDoc(Gdiplus::Point& pt) const override {
        pt.X = pt.X * 2 + 1000;
        pt.Y = pt.Y * 2 + 2000;
    }
    int GetZoom() const override { return m_zoom; }
    void SetZoomScale(const wxSize& logical, const wxSize& page, const wxSize& line) override {
        m_scales.push_back({logical, page, line});
    }
    int m_zoom = 1;
    std::vector<std::array<wxSize, 3>> m_scales;
};
