// Window messages that pass between the frame, its dialogs and the panels.
#pragma once
#include <windows.h>

// Dialogs, panels and the loading thread to the main frame; lParam is the
// code (1000 detection result, 1001 Connection dialog closed, 1003..1005
// panels closed, 1006 loading finished, 1007 overview empty, 1008 firmware).
constexpr UINT WM_EQUIPMENT_EVENT = WM_USER + 1;
