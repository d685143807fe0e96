#pragma once
// Shared by the recovery tests under a display: a main frame with the drawing template in a data
// folder of the test's own, drawing files with real rectangles, and recovery stores put together by
// hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

#include <wx/defs.h>
#include <wx/docview.h>

#include "../../FrameTest.h"
#include "../../GuiCapture.h"
#include "controls/HtmlListCtrl.h"
#include "controls/StorageFile.h"
#include "editor/model/Canvas.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/frame/ChildFrame.h"
#include "editor/shell/frame/MainFrame.h"
#include "platform/Archive.h"
#include "platform/CompoundStorage.h"
#include "platform/TextCodec.h"
#include "tests/editor/view/ToolTestFigures.h"

// Clicks a row of an HTML list as the user does.
inline void SelectRow(CHtmlListCtrl& list, int row) {
    list.Logic().PlaceItems();
    list.Logic().ButtonDown(list.GetItemRect(row).GetPosition() + wxSize(5, 5), false);
    ASSERT_EQ(list.GetSelectedItem(), row);
}

class RecoveryTest : public FrameTest<> {
protected:
    RecoveryTest() : FrameTest("recovery") {}

    // The recovery store where the program keeps it, in the data folder.
    std::string StorePath() const override { return (m_dir / "home" / "Library" / "file.korvo").string(); }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    size_t DocCount() const { return m_manager->GetDocumentsVector().size(); }

    // A rectangle on the layer, as the rectangle tool leaves it.
    static CDrawRect* AddRect(CCanvas& layer, float x, float y, float w, float h) { return AddFigure(layer, x, y, w, h); }
    // Three layers, the middle one current and named, the top one locked and 30 % transparent, with
    // one, two and no rectangles; a page set-up of its own. Answers the drawing file's bytes as a
    // drawing read from them stores them again (a loaded drawing's handles have their own size).
    static std::vector<uint8_t> ThreeLayerDrawing() {
        std::vector<uint8_t> bytes = MakeThreeLayers();
        CDrawDoc loaded;
        CArchive ar(bytes);
        loaded.Serialize(ar);
        bytes = loaded.StoreDrawing();
        loaded.Modify(false);
        return bytes;
    }
    static std::vector<uint8_t> MakeThreeLayers() {
        CDrawDoc doc;
        doc.OnNewDocument();
        doc.SetPaperColor(0xE0F0FF);
        doc.SetPageSize(700, 900);
        doc.SetCanvasSize(840, 1080);
        doc.SetScale(2.0f);
        CCanvas* bottom = doc.GetCurrentLayer();
        AddRect(*bottom, -100, -80, 120, 60);
        CCanvas* middle = doc.AddLayer();
        middle->m_strTypeName = "中间 <层>";
        AddRect(*middle, 10, 20, 50, 40);
        AddRect(*middle, 200, 100, 30, 90);
        CCanvas* top = doc.AddLayer();
        top->m_bLocked = 1;
        top->m_bPrintable = 0;
        top->m_nTransparency = 30;
        for (CCanvas* layer : doc.GetLayers()) layer->m_bCurrent = layer == middle;
        std::vector<uint8_t> bytes = doc.StoreDrawing();
        doc.Modify(false);
        return bytes;
    }
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static std::vector<uint8_t> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    // One recovery entry: its streams by name (a stream left out is not made). Texts are UTF-8 here
    // and stored as GBK, as the autosave stores them.
    struct Entry {
        std::string name;
        std::map<std::string, std::string> texts;  // "FileName", "SaveTime"
        std::vector<uint8_t> content;
        bool hasContent = true;
    };
    void WriteStore(const std::vector<Entry>& entries) {
        std::filesystem::create_directories(std::filesystem::path(StorePath()).parent_path());
        auto root = Stg::Storage::OpenFile(StorePath(), Stg::ReadWrite | Stg::ShareExclusive);
        if (!root) root = Stg::Storage::CreateFile(StorePath(), Stg::ReadWrite | Stg::ShareExclusive | Stg::Create);
        ASSERT_TRUE(root);
        for (const Entry& e : entries) {
            auto storage = root->CreateStorage(e.name, Stg::ReadWrite | Stg::ShareExclusive | Stg::Create);
            ASSERT_TRUE(storage) << e.name;
            for (const auto& [stream, text] : e.texts)
                storage->CreateStream(stream, Stg::ReadWrite | Stg::ShareExclusive | Stg::Create)
                    ->WriteAll(TextCodec::Utf8ToGbk(text));
            if (e.hasContent)
                storage->CreateStream("FileContent", Stg::ReadWrite | Stg::ShareExclusive | Stg::Create)
                    ->WriteAll(std::string(e.content.begin(), e.content.end()));
        }
        ASSERT_EQ(root->Commit(), Stg::Error::None);
    }
    // The names of the storages at the store's root.
    std::vector<std::string> StoreEntries() const {
        std::vector<std::string> names;
        auto root = Stg::Storage::OpenFile(StorePath(), Stg::Read);
        if (!root) return names;
        for (const Stg::ElementStat& e : root->EnumElements())
            if (e.type == Stg::ElementType::Storage) names.push_back(e.name);
        return names;
    }
};
