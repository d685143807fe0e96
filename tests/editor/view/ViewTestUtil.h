#pragma once
// Helpers of the view tests: a drawing view on a new drawing of its own (no window), with the data
// folder and the document services of the document tests.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <memory>
#include <ostream>

#include "../model/DrawDocTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/view/DrawView.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusImage.h"

class ViewTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        m_doc = new CDrawDoc;
        ASSERT_TRUE(m_doc->OnNewDocument());
        // The page of the tests, whatever the printer: 820 x 1122 on a canvas of 984 x 1346.
        m_doc->SetPageSize(820, 1122);
        m_doc->SetCanvasSize(984, 1346);
        m_view = new CDrawView;
        m_view->SetDocument(m_doc);
        m_view->SetClientSize(wxSize(800, 600));
        m_view->OnInitialUpdate();
    }
    void TearDown() override {
        // The document would close itself when its last view goes: detach first.
        m_doc->GetViews().DeleteObject(m_view);
        m_view->SetDocument(nullptr);
        delete m_view;
        m_doc->Modify(false);
        delete m_doc;
        DocTest::TearDown();
    }
    CCanvas* Layer() const { return m_doc->GetCurrentLayer(); }
    // A test rectangle on the current layer.
    TestRect* AddRect(float x, float y, float w, float h, uint32_t argb = 0xFF2040C0) {
        TestRect* r = MakeRect(Layer(), x, y, w, h);
        r->m_fill.Edit().m_Brush.SetFillColor(Gdiplus::Color(argb));
        Layer()->AddObject(r);
        return r;
    }
    // Paints the client area (or a rectangle of it) as the window would, into a bitmap of the
    // client's size.
    std::unique_ptr<Gdiplus::Bitmap> PaintClient() {
        const wxSize size = m_view->GetClientSize();
        auto bmp = std::make_unique<Gdiplus::Bitmap>(size.x, size.y);
        Gdiplus::Graphics g(bmp.get());
        m_view->Paint(g, m_view->ScreenTarget(CRect(0, 0, size.x, size.y)));
        return bmp;
    }
    CPoint ToClient(int x, int y) const {
        CPoint p(x, y);
        m_view->LPtoDP(p);
        return p;
    }

    CDrawDoc* m_doc = nullptr;
    CDrawView* m_view = nullptr;
};

// Writes a PNG into <build>/test-output/ (the tests run in the build folder) for people to look at.
inline void SaveTestPng(Gdiplus::Bitmap& bmp, const std::string& name) {
    std::vector<Gdiplus::ImageCodecInfo> codecs;
    Gdiplus::UINT n = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&n, &size);
    codecs.resize(n);
    Gdiplus::GetImageEncoders(n, size, codecs.data());
    std::filesystem::create_directories("test-output");
    for (const auto& c : codecs)
        if (std::wcscmp(c.MimeType, L"image/png") == 0) bmp.Save(("test-output/" + name).c_str(), &c.Clsid);
}

// Points read as points in the tests' messages.
inline void PrintTo(const CPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

inline uint32_t Pixel(const Gdiplus::Bitmap& bmp, int x, int y) {
    Gdiplus::Color c;
    bmp.GetPixel(x, y, &c);
    return c.GetValue() & 0xFFFFFF;
}
// 0xRRGGBB of a colour reference 0x00BBGGRR.
constexpr uint32_t Rgb(uint32_t colorRef) {
    return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}
