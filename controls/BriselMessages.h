#pragma once
// Notifications the controls send to their parents (registered window messages on other systems).
// The event's client data or GetEventObject() names the sending control.
#include <wx/event.h>

wxDECLARE_EXPORTED_EVENT(, WM_EXTLISTCTRL_COMBO_SELECTION, wxCommandEvent);
wxDECLARE_EXPORTED_EVENT(, WM_EXTLISTCTRL_EDIT_END, wxCommandEvent);
wxDECLARE_EXPORTED_EVENT(, WM_EXTLISTCTRL_CHECKBOX_CLICKED, wxCommandEvent);
wxDECLARE_EXPORTED_EVENT(, WM_XEDIT_KILL_FOCUS, wxCommandEvent);
wxDECLARE_EXPORTED_EVENT(, WM_XEDIT_VK_ESCAPE, wxCommandEvent);
wxDECLARE_EXPORTED_EVENT(, WM_DRAWEDIT_KILL_FOCUS, wxCommandEvent);
wxDECLARE_EXPORTED_EVENT(, WM_DRAWEDIT_VK_ESCAPE, wxCommandEvent);
