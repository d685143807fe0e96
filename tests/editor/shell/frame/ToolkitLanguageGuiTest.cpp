// The toolkit speaks Chinese: its own texts come from its Simplified Chinese catalogue without a
// Chinese system locale, while numbers keep the point the files are written with.
#include <gtest/gtest.h>

#include <cstdio>

#include <wx/docview.h>
#include <wx/stockitem.h>
#include <wx/translation.h>

#include "editor/shell/frame/ToolkitLanguage.h"

namespace {

wxString U(const char* text) { return wxString::FromUTF8(text); }

TEST(ToolkitLanguage, TheToolkitsOwnTextsComeOutInChinese) {
    ASSERT_TRUE(InstallToolkitCatalogue());
    // Texts the toolkit shows by itself: the question before a modified drawing closes, its buttons,
    // the print preview's title, a new drawing's name.
    struct Case {
        wxString shown;
        const char* chinese;
    };
    wxDocManager manager(0, false);
    const Case cases[] = {
        {wxString::Format(wxGetTranslation("Do you want to save changes to %s?"), manager.MakeNewDocumentName()),
         "是否保存修改至 未命名1？"},
        {wxGetStockLabel(wxID_YES), "是(&Y)"},
        {wxGetStockLabel(wxID_NO), "否(&N)"},
        {wxGetStockLabel(wxID_CANCEL), "取消(&C)"},
        {wxGetStockLabel(wxID_OK), "确认(&O)"},
        {wxGetStockLabel(wxID_APPLY, wxSTOCK_NOFLAGS), "应用"},
        {wxGetTranslation("Print Preview"), "预览打印"},
        {wxGetTranslation("Save As"), "另存为"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, U(c.chinese));

    // Numbers are written as before.
    char number[16];
    std::snprintf(number, sizeof number, "%.2f", 1.25);
    EXPECT_STREQ(number, "1.25");
    EXPECT_EQ(wxString::Format("%.1f", 2.5), "2.5");

    wxTranslations::Set(nullptr);  // deletes the catalogue: the other tests see the toolkit as it starts
}

}  // namespace
