#include "editor/shell/bars/ObjPropertyBar.h"
#include "editor/shell/bars/PropertyRowRules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/props.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>
#include <wx/toolbar.h>

#include "attributes/records/PenAndBrush.h"
#include "editor/model/Canvas.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/text/DrawText.h"
#include "editor/shell/lzari/Lzari.h"
#include "editor/view/ObjectPropertyEdit.h"
#include "platform/Archive.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusImage.h"
#include "platform/TextCodec.h"

namespace fs = std::filesystem;

namespace {

wxString U(const char* s) { return wxString::FromUTF8(s); }

// Answers every modal dialog with OK instead of showing it, keeping the title and text of each
// message box.
class MessageRecorder : public wxModalDialogHook {
public:
    MessageRecorder() { Register(); }
    std::vector<std::string> m_shown;  // "title: message"

protected:
    int Enter(wxDialog* dialog) override {
        const auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        m_shown.push_back(dialog->GetTitle().utf8_string() + ": " + (box ? box->GetMessage().utf8_string() : ""));
        return wxID_OK;
    }
};

class PropertyBarTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("korvo-bar-" + std::to_string(::getpid()) + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // Placed off the screenshots other tests take of the top left of the screen.
        m_frame = new wxFrame(nullptr, wxID_ANY, "bar", wxPoint(900, 300), wxSize(320, 640));
    }
    void TearDown() override {
        // Hidden at once: Destroy only deletes at the next idle time, and a later test's screenshot
        // must not see this frame.
        m_frame->Hide();
        m_frame->Destroy();
        fs::remove_all(m_dir);
    }
    void WriteStencil(const std::string& name, const std::string& utf8) {
        std::ofstream(m_dir / name, std::ios::binary) << LZARI().Encode(TextCodec::Utf8ToGbk(utf8));
    }
    CObjPropertyBar* MakeBar(CObjPropertyBar::EditSink sink = {}) {
        auto* bar = new CObjPropertyBar(m_frame, m_dir.string(), std::move(sink));
        m_frame->Show();
        m_frame->Layout();
        return bar;
    }
    CDrawRect* AddRect() {
        auto* r = new CDrawRect(&m_layer);
        r->CreateRect(Gdiplus::RectF(10, 10, 100, 60));
        m_layer.AppendMember(r);
        m_layer.AddToSelection(r);
        return r;
    }

    // Types 'typed' into the row's text editor and commits it as the user's Enter does; the row is
    // left unselected. False when the row has no text editor.
    static bool TypeInto(wxPropertyGrid* pg, wxPGProperty* p, const char* typed) {
        EXPECT_TRUE(pg->SelectProperty(p, true));
        auto* editor = dynamic_cast<wxTextCtrl*>(pg->GetEditorControl());
        if (!editor) return false;
        editor->SetValue(U(typed));
        pg->EditorsValueWasModified();
        pg->CommitChangesFromEditor();
        wxTheApp->ProcessPendingEvents();
        pg->ClearSelection();
        return true;
    }

    fs::path m_dir;
    wxFrame* m_frame = nullptr;
    CCanvas m_layer;
};

TEST_F(PropertyBarTest, RowKindsEnabledFlagsOptionsAndCollapsedLock) {
    WriteStencil("all.stencil",
                 "StencilName all\nStencilID 0\nv\nExtendFileName NULL\n"
                 "类 0 0 - c 0\n"
                 "打印 1 0 - b 1\n"
                 "拾取距离 2 0 - f 1\n"
                 "整数 3 1 - i 1\n"
                 "图形名称 4 0 - t 1\n"
                 "填充颜色 5 0 - c 1\n"
                 "锚类型 6 0 - o 1\n"
                 "图片填充模式 6 1 - o 1\n"
                 "别的 6 1 - none 1\n"
                 "第八 8 1 - none 1\n"
                 "文件 7 0 - f 1\n"
                 "锁定 0 1 - lock 0\n"
                 "宽度 1 1 - w 1\n");
    CObjPropertyBar* bar = MakeBar();
    CDrawRect* rect = AddRect();
    rect->SetFillColor(0x00336699);
    bar->SetObject(rect);

    struct Row {
        const char* name;
        bool (*isType)(wxPGProperty*);
        bool enabled;
    };
    const Row rows[] = {
        {"打印", [](wxPGProperty* p) { return dynamic_cast<wxBoolProperty*>(p) != nullptr; }, false},
        {"拾取距离", [](wxPGProperty* p) { return dynamic_cast<wxFloatProperty*>(p) != nullptr; }, false},
        {"整数", [](wxPGProperty* p) { return dynamic_cast<wxIntProperty*>(p) != nullptr; }, true},
        {"图形名称", [](wxPGProperty* p) { return dynamic_cast<wxStringProperty*>(p) != nullptr; }, false},
        {"填充颜色", [](wxPGProperty* p) { return dynamic_cast<wxColourProperty*>(p) != nullptr; }, false},
        {"锚类型", [](wxPGProperty* p) { return dynamic_cast<wxEditEnumProperty*>(p) != nullptr; }, true},
        {"文件", [](wxPGProperty* p) { return dynamic_cast<wxFileProperty*>(p) != nullptr; }, false},
        {"类", [](wxPGProperty* p) { return p->IsCategory(); }, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        wxPGProperty* p = bar->FindRow(r.name);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(r.isType(p));
        EXPECT_EQ(p->IsEnabled(), r.enabled);
    }
    EXPECT_EQ(bar->FindRow("别的"), nullptr);
    EXPECT_EQ(bar->FindRow("第八"), nullptr);
    EXPECT_EQ(bar->FindRow("锚类型")->GetValueAsString(), U("无"));
    EXPECT_EQ(bar->FindRow("图片填充模式")->GetValueAsString(), U("贴片"));
    EXPECT_EQ(bar->FindRow("整数")->GetValue().GetLong(), 0);  // a name the figure does not know
    wxColour fill = static_cast<wxColourProperty*>(bar->FindRow("填充颜色"))->GetVal().m_colour;
    EXPECT_EQ(fill.GetRGB() & 0xFFFFFF, 0x00336699u);
    EXPECT_FALSE(bar->FindRow("锁定")->IsExpanded());
    EXPECT_TRUE(bar->FindRow("类")->IsExpanded());

    // Exactly one of the two buttons is pressed.
    wxToolBar* tb = bar->GetToolBar();
    EXPECT_TRUE(tb->GetToolState(CObjPropertyBar::kCategorized));
    bar->SetAlphabeticMode(true);
    EXPECT_TRUE(tb->GetToolState(CObjPropertyBar::kAlphabetic));
    EXPECT_FALSE(tb->GetToolState(CObjPropertyBar::kCategorized));
    bar->SetAlphabeticMode(false);

    wxYield();
    fs::create_directories("test-output");
    wxBitmap shot(m_frame->GetClientSize());
    {
        wxMemoryDC dc(shot);
        wxScreenDC screen;
        const wxPoint at = m_frame->ClientToScreen(wxPoint(0, 0));
        dc.Blit(0, 0, shot.GetWidth(), shot.GetHeight(), &screen, at.x, at.y);
    }
    shot.SaveFile("test-output/obj_property_bar.png", wxBITMAP_TYPE_PNG);

    bar->SetObject(nullptr);
    EXPECT_EQ(bar->GetObject(), nullptr);
    EXPECT_EQ(bar->GetGrid()->GetGrid()->GetRoot()->GetChildCount(), 0u);
}

TEST_F(PropertyBarTest, TheOpeningCategoryStaysUntilAFigureIsShown) {
    InstallStencilFiles(m_dir.string());
    CObjPropertyBar* bar = MakeBar();
    wxPropertyGrid* grid = bar->GetGrid()->GetGrid();
    const auto opening = [grid] {
        return grid->GetRoot()->GetChildCount() == 1 && grid->GetRoot()->Item(0)->GetLabel() == U("调整 选择图形的属性");
    };
    ASSERT_TRUE(opening());
    // An empty selection before any figure (a drawing opened or clicked on) leaves it.
    bar->SetObject(nullptr);
    EXPECT_TRUE(opening());
    bar->SetObject(AddRect());
    EXPECT_FALSE(opening());
    EXPECT_GT(grid->GetRoot()->GetChildCount(), 0u);
    // Once a figure was shown, an empty selection shows nothing.
    bar->SetObject(nullptr);
    EXPECT_EQ(grid->GetRoot()->GetChildCount(), 0u);
}

TEST_F(PropertyBarTest, NoDescriptionsLeavesTheBarAsCreated) {
    CObjPropertyBar* bar = MakeBar();
    CDrawRect* rect = AddRect();
    bar->SetObject(rect);
    EXPECT_EQ(bar->GetObject(), nullptr);
    EXPECT_EQ(bar->GetGrid()->GetGrid()->GetRoot()->GetChildCount(), 1u);
}

TEST_F(PropertyBarTest, LongTextIsShownIntact) {
    InstallStencilFiles(m_dir.string());
    CObjPropertyBar* bar = MakeBar();
    CDrawRect* rect = AddRect();
    std::string name;
    for (int i = 0; i < 120; ++i) name += "名";  // 360 bytes
    rect->SetPropertyValue("图形名称", name);
    bar->SetObject(rect);
    ASSERT_NE(bar->FindRow("图形名称"), nullptr);
    EXPECT_EQ(std::string(bar->FindRow("图形名称")->GetValueAsString().utf8_str()), name);
}

TEST_F(PropertyBarTest, AnEditChangesTheSelectedFigureAndUndoRestoresIt) {
    InstallStencilFiles(m_dir.string());
    std::vector<std::pair<std::string, PropertyValue>> edits;
    CObjPropertyBar* bar = MakeBar([&](const std::string& name, const PropertyValue& v, const TookValue& took) {
        edits.emplace_back(name, v);
        return ApplyObjectProperty(m_layer, name, v, took);
    });
    CDrawRect* rect = AddRect();
    rect->SetFillColor(0x000000FF);
    bar->SetObject(rect);
    EXPECT_EQ(bar->GetCurrentStencil()->m_strName, "general");

    wxPropertyGrid* pg = bar->GetGrid()->GetGrid();
    ASSERT_TRUE(pg->ChangePropertyValue(bar->FindRow("填充颜色"), WXVARIANT(wxColour(0x00FF00u))));
    ASSERT_TRUE(pg->ChangePropertyValue(bar->FindRow("拾取距离"), WXVARIANT(7.5)));
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].first, "填充颜色");
    EXPECT_EQ(std::get<int>(edits[0].second), 0x00FF00);
    EXPECT_EQ(std::get<float>(edits[1].second), 7.5f);

    CDrawObj* now = m_layer.m_lstSelection.front();
    EXPECT_NE(now, rect);
    EXPECT_EQ(now->GetFillColorRef() & 0xFFFFFF, 0x00FF00u);
    PropertyValue pick;
    now->GetPropertyValue("拾取距离", pick);
    EXPECT_EQ(std::get<float>(pick), 7.5f);
    std::list<std::string> titles;
    m_layer.GetUndoNames(titles);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), "属性调整");

    m_layer.Undo();
    m_layer.Undo();
    ASSERT_EQ(m_layer.GetMemberCount(), 1);
    CDrawObj* back = m_layer.m_lstMembers.front();
    EXPECT_EQ(back->GetFillColorRef() & 0xFFFFFF, 0x0000FFu);
}

TEST_F(PropertyBarTest, APictureFileThatLoadsBecomesTheFillAsOneStepThatUndoTakesBack) {
    // A 7 x 5 picture in one colour.
    const std::string path = (m_dir / "fill.png").string();
    {
        Gdiplus::Bitmap picture(7, 5);
        {
            Gdiplus::Graphics g(&picture);
            g.Clear(Gdiplus::Color(0xFF2060C0));
        }
        CLSID png;
        ASSERT_GE(GetEncoderClsid(L"image/png", &png), 0);
        ASSERT_EQ(picture.Save(path.c_str(), &png), Gdiplus::Ok);
    }
    InstallStencilFiles(m_dir.string());
    CObjPropertyBar* bar = MakeBar([&](const std::string& name, const PropertyValue& v, const TookValue& took) {
        return ApplyObjectProperty(m_layer, name, v, took);
    });
    CDrawRect* rect = AddRect();
    rect->SetFillColor(0x000000FF);
    bar->SetObject(rect);
    const auto recordOf = [](CDrawObj& figure) {
        CArchive ar;
        figure.Serialize(ar);
        return ar.GetBuffer();
    };
    const std::vector<uint8_t> before = recordOf(*rect);
    ASSERT_NE(rect->m_fill->GetFillType(), 1);  // no picture fill yet
    MessageRecorder messages;

    // The row shows the file's name; the edit takes the whole path the grid holds.
    wxPGProperty* file = bar->FindRow("文件");
    ASSERT_NE(file, nullptr);
    const size_t steps = m_layer.m_lstUndoTitles.size();
    EXPECT_TRUE(bar->GetGrid()->GetGrid()->ChangePropertyValue(file, wxVariant(wxString::FromUTF8(path))));
    EXPECT_TRUE(messages.m_shown.empty());
    ASSERT_EQ(m_layer.m_lstUndoTitles.size(), steps + 1);
    EXPECT_EQ(m_layer.m_lstUndoTitles.front(), "属性调整");
    // The selected figure is a changed copy, filled with the picture.
    CDrawObj* now = m_layer.m_lstSelection.front();
    ASSERT_NE(now, rect);
    EXPECT_EQ(now->m_guid, rect->m_guid);
    EXPECT_EQ(now->m_fill->GetFillType(), 1);
    std::unique_ptr<Gdiplus::Bitmap> held(now->m_fill->m_Texture.GetBitmap());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->GetWidth(), 7u);
    EXPECT_EQ(held->GetHeight(), 5u);
    Gdiplus::Color c;
    held->GetPixel(3, 2, &c);
    EXPECT_NEAR(c.GetR(), 0x20, 8);
    EXPECT_NEAR(c.GetG(), 0x60, 8);
    EXPECT_NEAR(c.GetB(), 0xC0, 8);

    // One undo gives the old record back.
    m_layer.Undo();
    ASSERT_EQ(m_layer.GetMemberCount(), 1);
    EXPECT_EQ(m_layer.m_lstUndoTitles.size(), steps);
    EXPECT_EQ(recordOf(*m_layer.m_lstMembers.front()), before);
}

TEST_F(PropertyBarTest, AValueTheFigureRefusesIsRefusedAsLettersAreAndRecordsNothing) {
    InstallStencilFiles(m_dir.string());
    CObjPropertyBar* bar = MakeBar([&](const std::string& name, const PropertyValue& v, const TookValue& took) {
        return ApplyObjectProperty(m_layer, name, v, took);
    });
    AddRect();
    bar->SetObject(m_layer.m_lstSelection.front());
    wxPropertyGrid* pg = bar->GetGrid()->GetGrid();
    MessageRecorder messages;

    // What the grid says to letters typed into a number row: its editor lets no letter in, and the
    // empty number left is refused with the grid's message.
    wxPGProperty* width = bar->FindRow("线条宽度");
    ASSERT_NE(width, nullptr);
    ASSERT_TRUE(pg->SelectProperty(width, true));
    auto* editor = dynamic_cast<wxTextCtrl*>(pg->GetEditorControl());
    ASSERT_NE(editor, nullptr);
    editor->SetValue(wxString());
    pg->EditorsValueWasModified();
    pg->CommitChangesFromEditor();
    ASSERT_EQ(messages.m_shown.size(), 1u);
    const std::string letters = messages.m_shown.front();
    EXPECT_EQ(letters.rfind(wxGetTranslation("Property Error").utf8_string() + ": ", 0), 0u) << letters;
    pg->ClearSelection();

    // Values outside a row's own range (a negative width, a transparency beyond the alpha byte that
    // the figure would take modulo 256), with the message that names the range; a text that names no
    // placement, which the figure refuses, with the grid's message; and shadow offsets that would
    // carry the figure beyond the drawing's reach (saved, it would not open again), with a message
    // that says so.
    const std::string prefix = wxGetTranslation("Property Error").utf8_string() + ": ";
    const std::string beyondReach = prefix + kMsgEditBeyondReach;
    const std::string widthRange = prefix + "线条宽度必须在0到1000之间，无法修改!";
    const std::string pick = prefix + "拾取距离必须在0到1000之间，无法修改!";
    const std::string alpha = prefix + "填充透明度必须是0到255之间的整数，无法修改!";
    struct Refused {
        const char* row;
        wxVariant value;
        const std::string& message;
    };
    const Refused refused[] = {
        {"线条宽度", wxVariant(-3.0), widthRange},
        {"拾取距离", wxVariant(-1.0), pick},
        {"填充透明度", wxVariant(300.0), alpha},
        {"图片填充模式", wxVariant(U("旋转")), letters},
        {"阴影偏移X", wxVariant(1e30), beyondReach},
        {"阴影偏移Y", wxVariant(-6e8), beyondReach},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.row);
        messages.m_shown.clear();
        wxPGProperty* p = bar->FindRow(c.row);
        ASSERT_NE(p, nullptr);
        CDrawObj* figure = m_layer.m_lstSelection.front();
        PropertyValue before;
        ASSERT_EQ(figure->GetPropertyValue(c.row, before), 1);
        const wxString shown = p->GetValueAsString();
        const size_t steps = m_layer.m_lstUndoTitles.size();

        EXPECT_FALSE(pg->ChangePropertyValue(p, c.value));
        EXPECT_EQ(messages.m_shown, std::vector<std::string>{c.message});
        // The row shows the figure's value, the figure keeps it, and no step was recorded.
        EXPECT_EQ(p->GetValueAsString(), shown);
        EXPECT_EQ(m_layer.m_lstSelection.front(), figure);
        PropertyValue after;
        figure->GetPropertyValue(c.row, after);
        EXPECT_EQ(after, before);
        EXPECT_EQ(m_layer.m_lstUndoTitles.size(), steps);
    }

    // The figure's own value again records nothing either.
    messages.m_shown.clear();
    const size_t steps = m_layer.m_lstUndoTitles.size();
    pg->ChangePropertyValue(width, wxVariant(double(m_layer.m_lstSelection.front()->m_line->GetLineWidth())));
    EXPECT_EQ(m_layer.m_lstUndoTitles.size(), steps);

    // Values the figure takes, in rows of each kind, are one step each.
    struct Case {
        const char* row;
        wxVariant value;
    };
    const Case taken[] = {
        {"线条宽度", wxVariant(4.0)},
        {"填充透明度", wxVariant(100.0)},
        {"打印", wxVariant(false)},
        {"图形名称", wxVariant(U("名字"))},
        {"文字", wxVariant(U("文字 两行"))},
        {"填充颜色", WXVARIANT(wxColour(0x00336699u))},
        {"图片填充模式", wxVariant(U("拉伸"))},
    };
    for (const Case& c : taken) {
        SCOPED_TRACE(c.row);
        wxPGProperty* p = bar->FindRow(c.row);
        ASSERT_NE(p, nullptr);
        const size_t before = m_layer.m_lstUndoTitles.size();
        EXPECT_TRUE(pg->ChangePropertyValue(p, c.value));
        EXPECT_TRUE(messages.m_shown.empty());
        ASSERT_EQ(m_layer.m_lstUndoTitles.size(), before + 1);
        EXPECT_EQ(m_layer.m_lstUndoTitles.front(), "属性调整");
    }
    CDrawObj* figure = m_layer.m_lstSelection.front();
    EXPECT_FLOAT_EQ(figure->m_line->GetLineWidth(), 4.0f);
    EXPECT_EQ(figure->GetFillAlpha(), 100);
    EXPECT_EQ(figure->m_bPrintable, 0);
    EXPECT_EQ(figure->GetName(), "名字");
    EXPECT_EQ(figure->GetText(), "文字 两行");
    EXPECT_EQ(figure->GetFillColorRef() & 0xFFFFFF, 0x00336699u);
    EXPECT_EQ(figure->m_fill->m_Texture.GetTextureStyle(), 5);
}

// Numbers typed into the rows, as Return hands them to the grid. Every number row reads them by one
// rule: a number written in full with a point for its fraction ("2.5", "-3", "1e2"); anything else
// ("2,5", which the toolkit read as 25, "1 000", "0x10", letters) is refused with the grid's message
// for letters and the row keeps the figure's value; and a value outside the row's range is refused
// whichever figure is shown, with the message of the row's rule.
TEST_F(PropertyBarTest, NumberRowsReadTypedNumbersByOneRuleForEveryFigure) {
    InstallStencilFiles(m_dir.string());
    CObjPropertyBar* bar = MakeBar([&](const std::string& name, const PropertyValue& v, const TookValue& took) {
        return ApplyObjectProperty(m_layer, name, v, took);
    });
    wxPropertyGrid* pg = bar->GetGrid()->GetGrid();
    MessageRecorder messages;
    const std::string prefix = wxGetTranslation("Property Error").utf8_string() + ": ";
    // The grid's message for a number row left empty (its editor lets no letter in).
    auto type = [&](wxPGProperty* p, const char* typed) {
        messages.m_shown.clear();
        if (!TypeInto(pg, p, typed)) ADD_FAILURE() << "no text editor";
    };
    AddRect();
    bar->SetObject(m_layer.m_lstSelection.front());
    type(bar->FindRow("线条宽度"), "");
    ASSERT_EQ(messages.m_shown.size(), 1u);
    const std::string letters = messages.m_shown.front();
    const std::string beyondReach = prefix + kMsgEditBeyondReach;
    const std::string pick = prefix + "拾取距离必须在0到1000之间，无法修改!";

    auto rectangle = [&]() -> CDrawObj* {
        auto* r = new CDrawRect(&m_layer);
        r->CreateRect(Gdiplus::RectF(10, 10, 100, 60));
        return r;
    };
    auto text = [&]() -> CDrawObj* {
        auto* t = new CDrawText(&m_layer);
        t->SetTextString("文字");
        t->SetBoundRect(Gdiplus::RectF(10, 10, 100, 30));
        t->RecalcLayout();
        return t;
    };
    struct Case {
        const char* figure;
        const char* row;
        const char* typed;
        std::optional<float> taken;       // the value the figure holds after; none: refused
        const std::string* message;       // the message of a refusal
    };
    const Case cases[] = {
        {"rect", "线条宽度", "2,5", {}, &letters},
        {"rect", "线条宽度", "2.5", 2.5f, nullptr},
        {"rect", "线条宽度", "1 000", {}, &letters},
        {"rect", "拾取距离", "2,5", {}, &letters},
        {"rect", "拾取距离", "99999999999", {}, &pick},
        {"rect", "拾取距离", "1e2", 100.0f, nullptr},
        {"rect", "曲线拉紧", "0,5", {}, &letters},
        {"rect", "曲线拉紧", "0.5", 0.5f, nullptr},
        {"text", "线条宽度", "2,5", {}, &letters},
        {"text", "线条宽度", "3", 3.0f, nullptr},
        {"text", "拾取距离", "2,5", {}, &letters},
        {"text", "拾取距离", "99999999999", {}, &pick},
        {"text", "拾取距离", "-1e12", {}, &pick},
        {"text", "拾取距离", "4", 4.0f, nullptr},
        {"text", "曲线拉紧", "0,5", {}, &letters},
        {"text", "阴影偏移X", "1e30", {}, &beyondReach},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.figure) + " " + c.row + " \"" + c.typed + "\"");
        m_layer.ClearSelection();
        CDrawObj* figure = std::string(c.figure) == "rect" ? rectangle() : text();
        m_layer.AppendMember(figure);
        m_layer.AddToSelection(figure);
        bar->SetObject(figure);
        wxPGProperty* p = bar->FindRow(c.row);
        ASSERT_NE(p, nullptr);
        PropertyValue before;
        ASSERT_EQ(figure->GetPropertyValue(c.row, before), 1);
        const wxString shown = p->GetValueAsString();
        const size_t steps = m_layer.m_lstUndoTitles.size();
        type(p, c.typed);
        PropertyValue after;
        ASSERT_EQ(m_layer.m_lstSelection.front()->GetPropertyValue(c.row, after), 1);
        if (c.taken) {
            EXPECT_TRUE(messages.m_shown.empty());
            EXPECT_EQ(std::get<float>(after), *c.taken);
            EXPECT_EQ(m_layer.m_lstUndoTitles.size(), steps + 1);
            continue;
        }
        EXPECT_EQ(messages.m_shown, std::vector<std::string>{*c.message});
        EXPECT_EQ(after, before);
        EXPECT_EQ(m_layer.m_lstUndoTitles.size(), steps);
        EXPECT_EQ(bar->FindRow(c.row)->GetValueAsString(), shown);
    }
}

// The rule itself, the same for the rows of both number kinds: what a row reads from a text.
TEST_F(PropertyBarTest, NumberRowsOfBothKindsReadTextsAlike) {
    WriteStencil("numbers.stencil",
                 "StencilName numbers\nStencilID 0\nv\nExtendFileName NULL\n"
                 "类 0 1 - c 0\n"
                 "拾取距离 2 1 - f 1\n"
                 "整数 3 1 - i 1\n");
    CObjPropertyBar* bar = MakeBar();
    AddRect();
    bar->SetObject(m_layer.m_lstSelection.front());
    struct Case {
        const char* row;
        const char* text;
        std::optional<double> read;  // none: not a number the row takes
    };
    const Case cases[] = {
        {"拾取距离", "2.5", 2.5},    {"拾取距离", " 2.5 ", 2.5}, {"拾取距离", "-3", -3.0},   {"拾取距离", "1e2", 100.0},
        {"拾取距离", "2,5", {}},     {"拾取距离", "1,000", {}},  {"拾取距离", "1 000", {}},  {"拾取距离", "2.5.1", {}},
        {"拾取距离", "abc", {}},     {"拾取距离", "0x10", {}},   {"拾取距离", "inf", {}},    {"拾取距离", "nan", {}},
        {"拾取距离", "1e400", {}},   {"拾取距离", "+", {}},
        {"整数", "12", 12.0},        {"整数", "-7", -7.0},       {"整数", " 12", 12.0},      {"整数", "2,5", {}},
        {"整数", "1,000", {}},       {"整数", "2.5", {}},        {"整数", "abc", {}},        {"整数", "0x10", {}},
        {"整数", "1e2", {}},         {"整数", "99999999999", 99999999999.0},  // the range is the edit's rule
        // One sign at most, before the number.
        {"拾取距离", "+-3", {}},     {"拾取距离", "++3", {}},    {"拾取距离", "-+3", {}},    {"拾取距离", "+4", 4.0},
        {"整数", "+-3", {}},         {"整数", "++3", {}},        {"整数", "-+3", {}},        {"整数", "+4", 4.0},
    };
    // The editor of either kind lets in what it takes to type the texts (a comma too, which the
    // toolkit's editor dropped, so that "2,5" became 25), and no letters.
    for (const char* row : {"拾取距离", "整数"}) {
        SCOPED_TRACE(row);
        auto* validator = dynamic_cast<wxTextValidator*>(bar->FindRow(row)->GetValidator());
        ASSERT_NE(validator, nullptr);
        for (const char* typed : {"2,5", "1 000", "-2.5e3", "+4"}) EXPECT_TRUE(validator->IsValid(U(typed)).empty()) << typed;
        for (const char* typed : {"abc", "x"}) EXPECT_FALSE(validator->IsValid(U(typed)).empty()) << typed;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " \"" + c.text + "\"");
        wxPGProperty* p = bar->FindRow(c.row);
        ASSERT_NE(p, nullptr);
        wxVariant v = p->GetValue();
        const bool read = p->StringToValue(v, U(c.text), wxPG_FULL_VALUE | wxPG_EDITABLE_VALUE);
        if (!c.read) {
            EXPECT_FALSE(read && !v.IsNull());
            continue;
        }
        ASSERT_TRUE(read || v.GetDouble() == *c.read);
        EXPECT_EQ(v.GetDouble(), *c.read);
    }
}

// Whole-number rows take a number typed only within the range a figure may hold, as the number rows
// do: beyond it the number would not even reach the figure whole (it would wrap in the conversion to
// the row's int). Refused with a message, the figure and the undo history stay as they were; a
// number within the range is one step.
TEST_F(PropertyBarTest, WholeNumberRowsRefuseNumbersBeyondTheRange) {
    WriteStencil("whole.stencil",
                 "StencilName whole\nStencilID 0\nv\nExtendFileName NULL\n"
                 "类 0 1 - c 0\n"
                 "打印 3 1 - p 1\n"
                 "拾取距离 3 1 - d 1\n"
                 "阴影偏移X 3 1 - x 1\n");
    CObjPropertyBar* bar = MakeBar([&](const std::string& name, const PropertyValue& v, const TookValue& took) {
        return ApplyObjectProperty(m_layer, name, v, took);
    });
    CDrawRect* rect = AddRect();
    bar->SetObject(rect);
    wxPropertyGrid* pg = bar->GetGrid()->GetGrid();
    MessageRecorder messages;
    const std::string prefix = wxGetTranslation("Property Error").utf8_string() + ": ";
    auto type = [&](wxPGProperty* p, const char* typed) {
        messages.m_shown.clear();
        if (!TypeInto(pg, p, typed)) ADD_FAILURE() << "no text editor";
    };
    for (const char* row : {"打印", "拾取距离", "阴影偏移X"})
        for (const char* typed : {"99999999999", "-99999999999"}) {
            SCOPED_TRACE(std::string(row) + " \"" + typed + "\"");
            wxPGProperty* p = bar->FindRow(row);
            ASSERT_NE(p, nullptr);
            CDrawObj* figure = m_layer.m_lstSelection.front();
            const std::vector<uint8_t> record = [&] {
                CArchive ar;
                figure->Serialize(ar);
                return ar.GetBuffer();
            }();
            PropertyValue before;
            ASSERT_EQ(figure->GetPropertyValue(row, before), 1);
            const wxString shown = p->GetValueAsString();
            const size_t steps = m_layer.m_lstUndoTitles.size();
            type(p, typed);
            ASSERT_EQ(messages.m_shown.size(), 1u);
            EXPECT_EQ(messages.m_shown.front().rfind(prefix, 0), 0u) << messages.m_shown.front();
            ASSERT_EQ(m_layer.m_lstSelection.front(), figure);
            PropertyValue after;
            ASSERT_EQ(figure->GetPropertyValue(row, after), 1);
            EXPECT_EQ(after, before);
            CArchive ar;
            figure->Serialize(ar);
            EXPECT_EQ(ar.GetBuffer(), record);
            EXPECT_EQ(m_layer.m_lstUndoTitles.size(), steps);
            EXPECT_EQ(bar->FindRow(row)->GetValueAsString(), shown);
        }
    // Within the range: taken, one step.
    const size_t steps = m_layer.m_lstUndoTitles.size();
    type(bar->FindRow("打印"), "0");
    EXPECT_TRUE(messages.m_shown.empty());
    EXPECT_EQ(m_layer.m_lstUndoTitles.size(), steps + 1);
    EXPECT_EQ(m_layer.m_lstSelection.front()->m_bPrintable, 0);
}

TEST_F(PropertyBarTest, AfterTheMessageForAValueNotTakenTheRowShowsTheFiguresValueUnmarked) {
    InstallStencilFiles(m_dir.string());
    CObjPropertyBar* bar = MakeBar([&](const std::string& name, const PropertyValue& v, const TookValue& took) {
        return ApplyObjectProperty(m_layer, name, v, took);
    });
    CDrawRect* rect = AddRect();
    rect->m_line.Edit().SetLineWidth(5.0f);
    bar->SetObject(rect);
    wxPropertyGrid* pg = bar->GetGrid()->GetGrid();
    wxPGProperty* width = bar->FindRow("线条宽度");
    ASSERT_NE(width, nullptr);
    const wxString shown = width->GetValueAsString();
    const wxColour background = width->GetCell(1).GetBgCol();
    MessageRecorder messages;
    // What is left in the row's editor when Return is pressed: letters (the editor lets none in, so
    // the number is gone) and a width the figure refuses.
    for (const char* typed : {"", "-3"}) {
        SCOPED_TRACE(std::string("typed \"") + typed + "\"");
        messages.m_shown.clear();
        ASSERT_TRUE(pg->SelectProperty(width, true));
        auto* editor = dynamic_cast<wxTextCtrl*>(pg->GetEditorControl());
        ASSERT_NE(editor, nullptr);
        editor->SetValue(typed);
        pg->EditorsValueWasModified();
        wxCommandEvent enter(wxEVT_TEXT_ENTER, editor->GetId());
        enter.SetEventObject(editor);
        enter.SetString(typed);
        editor->GetEventHandler()->ProcessEvent(enter);
        wxTheApp->ProcessPendingEvents();
        wxYield();
        EXPECT_EQ(messages.m_shown.size(), 1u);
        // The row, its open editor too, shows the figure's width without the red of a refused value.
        EXPECT_EQ(pg->GetSelection(), width);
        EXPECT_EQ(width->GetValueAsString(), shown);
        ASSERT_EQ(pg->GetEditorControl(), editor);
        EXPECT_EQ(editor->GetValue(), shown);
        EXPECT_FALSE(pg->IsEditorsValueModified());
        EXPECT_FALSE(width->HasFlag(wxPG_PROP_INVALID_VALUE));
        EXPECT_EQ(width->GetCell(1).GetBgCol(), background);
        EXPECT_NE(editor->GetBackgroundColour(), *wxRED);
        pg->ClearSelection();
        // Nothing was recorded, the figure keeps its width.
        EXPECT_TRUE(m_layer.m_lstUndoTitles.empty());
        EXPECT_FLOAT_EQ(m_layer.m_lstSelection.front()->m_line->GetLineWidth(), 5.0f);
    }
}

// Values typed into the number rows, each held against its row's own rule: a row that moves the
// figure (the shadow's offsets) refuses what would carry it beyond the drawing's reach with the
// message that says so; the other rows refuse what lies outside their own range with a message that
// names the row and the range, not the one about coordinates ("1e11" in 填充透明度 once said the
// figure's coordinates would leave the drawing, "300" there that the value was invalid). The figure
// and the undo history stay as they were; a value within the range is taken as one step.
TEST_F(PropertyBarTest, AnOutOfRangeValueIsRefusedWithTheMessageOfItsRowsRule) {
    InstallStencilFiles(m_dir.string());
    CObjPropertyBar* bar = MakeBar([&](const std::string& name, const PropertyValue& v, const TookValue& took) {
        return ApplyObjectProperty(m_layer, name, v, took);
    });
    wxPropertyGrid* pg = bar->GetGrid()->GetGrid();
    MessageRecorder messages;
    const std::string prefix = wxGetTranslation("Property Error").utf8_string() + ": ";
    const std::string coordinates = prefix + kMsgEditBeyondReach;
    const std::string alpha = prefix + "填充透明度必须是0到255之间的整数，无法修改!";
    const std::string shadowAlpha = prefix + "阴影填充透明度必须是0到255之间的整数，无法修改!";
    const std::string pick = prefix + "拾取距离必须在0到1000之间，无法修改!";
    const std::string tension = prefix + "曲线拉紧必须在0到10之间，无法修改!";
    const std::string width = prefix + "线条宽度必须在0到1000之间，无法修改!";
    struct Case {
        const char* row;
        const char* typed;
        const std::string* message;  // null: taken
    };
    const Case cases[] = {
        {"填充透明度", "1e11", &alpha},       {"填充透明度", "300", &alpha},          {"填充透明度", "256", &alpha},
        {"填充透明度", "-1", &alpha},         {"填充透明度", "127.5", &alpha},        {"填充透明度", "255", nullptr},
        {"填充透明度", "0", nullptr},         {"阴影填充透明度", "1e11", &shadowAlpha}, {"阴影填充透明度", "300", &shadowAlpha},
        {"阴影填充透明度", "17", nullptr},    {"拾取距离", "1e11", &pick},            {"拾取距离", "1001", &pick},
        {"拾取距离", "-1", &pick},            {"拾取距离", "1000", nullptr},          {"曲线拉紧", "1e11", &tension},
        {"曲线拉紧", "10.5", &tension},       {"曲线拉紧", "-0.5", &tension},         {"曲线拉紧", "10", nullptr},
        {"线条宽度", "1e11", &width},         {"线条宽度", "1000.5", &width},         {"线条宽度", "-3", &width},
        {"线条宽度", "7.5", nullptr},         {"阴影偏移X", "1e11", &coordinates},    {"阴影偏移X", "-6e8", &coordinates},
        {"阴影偏移X", "1e30", &coordinates},  {"阴影偏移Y", "1e11", &coordinates},    {"阴影偏移Y", "-40", nullptr},
    };
    CDrawRect* rect = AddRect();
    bar->SetObject(rect);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " \"" + c.typed + "\"");
        CDrawObj* figure = m_layer.m_lstSelection.front();
        bar->SetObject(figure);
        wxPGProperty* p = bar->FindRow(c.row);
        ASSERT_NE(p, nullptr);
        PropertyValue before;
        ASSERT_EQ(figure->GetPropertyValue(c.row, before), 1);
        const wxString shown = p->GetValueAsString();
        const size_t steps = m_layer.m_lstUndoTitles.size();
        messages.m_shown.clear();
        ASSERT_TRUE(TypeInto(pg, p, c.typed)) << "no text editor";
        PropertyValue after;
        ASSERT_EQ(m_layer.m_lstSelection.front()->GetPropertyValue(c.row, after), 1);
        if (!c.message) {
            EXPECT_TRUE(messages.m_shown.empty()) << (messages.m_shown.empty() ? "" : messages.m_shown.front());
            EXPECT_EQ(m_layer.m_lstUndoTitles.size(), steps + 1);
            continue;
        }
        EXPECT_EQ(messages.m_shown, std::vector<std::string>{*c.message});
        EXPECT_EQ(m_layer.m_lstSelection.front(), figure);
        EXPECT_EQ(after, before);
        EXPECT_EQ(m_layer.m_lstUndoTitles.size(), steps);
        EXPECT_EQ(bar->FindRow(c.row)->GetValueAsString(), shown);
    }
}

// The rules themselves, for every number row the editor's descriptions list and for a row it does
// not know: the range, whether only whole numbers, and the message that names it.
TEST(PropertyRowRules, EachNumberRowHasItsOwnRangeAndMessage) {
    struct Case {
        const char* row;
        int kind;
        double inside, outside;
        const char* message;  // null: the message about the drawing's reach
    };
    const Case cases[] = {
        {"填充透明度", 2, 255, 255.5, "填充透明度必须是0到255之间的整数，无法修改!"},
        {"填充透明度", 2, 0, -1, "填充透明度必须是0到255之间的整数，无法修改!"},
        {"阴影填充透明度", 2, 128, 1e11, "阴影填充透明度必须是0到255之间的整数，无法修改!"},
        {"拾取距离", 2, 0, -0.5, "拾取距离必须在0到1000之间，无法修改!"},
        {"拾取距离", 2, 999.5, 1e11, "拾取距离必须在0到1000之间，无法修改!"},
        {"曲线拉紧", 2, 0.6, 1e11, "曲线拉紧必须在0到10之间，无法修改!"},
        {"线条宽度", 2, 1000, 1000.25, "线条宽度必须在0到1000之间，无法修改!"},
        {"旋转角度", 2, -360, 361, "旋转角度必须在-360到360之间，无法修改!"},
        {"深度", 2, 1000, 12.5, "深度必须是0到1000之间的整数，无法修改!"},
        {"阴影偏移X", 2, -5e8, 6e8, nullptr},
        {"阴影偏移Y", 2, 5e8, -1e11, nullptr},
        {"间距", 2, 1e8, 1e30, nullptr},
        {"半径", 2, 1e8, -1e11, nullptr},
        {"边/角数", 3, 7, 99999999999.0, nullptr},
        {"边/角数", 3, -7, -99999999999.0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.inside << " / " << c.outside);
        EXPECT_EQ(PropertyRowRules::Check(c.row, c.kind, c.inside), std::nullopt);
        const std::optional<std::string> refused = PropertyRowRules::Check(c.row, c.kind, c.outside);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(*refused, c.message ? std::string(c.message) : std::string(kMsgEditBeyondReach));
    }
}

}  // namespace
