// Window messages that pass between the frame, its dialogs and the panels.
#pragma once
#include <windows.h>

// Dialogs, panels and the loading thread to the main frame; lParam is the
// code (1000 detection result, 1001 Connection dialog closed, 1003..1005
// panels closed, 1006 loading finished, 1007 overview empty, 1008 firmware).
constexpr UINT WM_EQUIPMENT_EVENT = WM_USER + 1;

// A device window's form view got the focus: lParam is its device number.
constexpr UINT WM_SET_ACTIVE_DEVICE = WM_USER + 3;
// A loading thread asks the frame (sent) to open a window for a data-log
// file: wParam a device number of the file's category, lParam the model code
// or old model index.
constexpr UINT WM_OPEN_LOADED_FILE = WM_USER + 4;

// Posted to a device window's form view when a loading thread has added the
// last record of a file: the graphs take the store's count.
constexpr UINT WM_SAMPLES_LOADED = WM_APP + 0x110;
