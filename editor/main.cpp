#include "editor/shell/DrawApp.h"

wxIMPLEMENT_APP(CDrawApp);
