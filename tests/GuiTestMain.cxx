// Entry point of the tests that need a display: wx is started (under xvfb-run) before the tests run.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/image.h>
#include <wx/init.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) return 1;
    wxTheApp->CallOnInit();
    // A failed check of the toolkit (or of ours through its macros) fails the running test, rather than
    // waiting for an answer to the toolkit's dialog.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        ADD_FAILURE() << "assertion failed: " << file.utf8_string() << "(" << line << ") in "
                      << func.utf8_string() << "(): " << cond.utf8_string() << " " << msg.utf8_string();
    });
    wxInitAllImageHandlers();
    int rc = RUN_ALL_TESTS();
    wxEntryCleanup();
    return rc;
}
