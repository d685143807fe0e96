// Entry point of the tests that need a display: wx is started (under xvfb-run) before the tests run.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) return 1;
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    int rc = RUN_ALL_TESTS();
    wxEntryCleanup();
    return rc;
}
