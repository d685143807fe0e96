#include "editor/shell/frame/ToolkitLanguage.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include <wx/intl.h>
#include <wx/translation.h>

namespace {
constexpr wxLanguage kLanguage = wxLANGUAGE_CHINESE_SIMPLIFIED;
}  // namespace

void PrepareToolkitLanguage() {
    // GTK asks gettext, which takes the language list from LANGUAGE before the locale's own. No
    // locale for the language itself is needed (machines often have none generated).
    setenv("LANGUAGE", "zh_CN", 1);
}

bool InstallToolkitCatalogue() {
    // gettext ignores LANGUAGE under the plain "C" locale; its UTF-8 form lets it through without
    // changing anything else.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (messages && (std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0))
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    // The catalogue is read by the toolkit itself, so no system locale for the language is needed.
    auto* translations = new wxTranslations;
    translations->SetLanguage(kLanguage);
    const bool loaded = translations->AddStdCatalog();
    wxTranslations::Set(translations);  // takes ownership
    return loaded;
}
