/*
 * Supplies the program's entry point, through which wxWidgets creates and runs CDrawApp.
 */
#include "editor/shell/frame/DrawApp.h"

wxIMPLEMENT_APP(CDrawApp);
