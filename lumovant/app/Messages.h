// Window messages that pass between the frame, its dialogs and the panels.
#pragma once
#include <windows.h>

// Dialogs, panels and the loading thread to the main frame; lParam is one of
// the event codes below, wParam what that code carries.
constexpr UINT WM_EQUIPMENT_EVENT = WM_USER + 1;

// WM_EQUIPMENT_EVENT codes.
// Detection ended: wParam a new core::DetectionResult (the frame deletes it),
// or 0 when nothing known was found.
constexpr LPARAM kEventDetectionEnd = 1000;
// The Connection dialog is done: wParam the port it opened, 0 cancelled,
// kConnectionOpenFailed (DlgSetComm.h) when the port would not open.
constexpr LPARAM kEventConnectionClosed = 1001;
// A device's main, timer or program panel closed: wParam its device number.
constexpr LPARAM kEventMainPanelClosed = 1003;
constexpr LPARAM kEventTimerPanelClosed = 1004;
constexpr LPARAM kEventProgramPanelClosed = 1005;
// A data-log loading thread finished: wParam 0.
constexpr LPARAM kEventLoadFinished = 1006;
// The all-states overview closed, or lost its last tile: wParam 0.
constexpr LPARAM kEventOverviewClosed = 1007;
// The firmware dialog closed: wParam the device's port, or 0.
constexpr LPARAM kEventFirmwareClosed = 1008;

// A device window's form view got the focus: lParam is its device number.
constexpr UINT WM_SET_ACTIVE_DEVICE = WM_USER + 3;
// A loading thread asks the frame (sent) to open a window for a data-log
// file: wParam a device number of the file's category, lParam the model code
// or old model index.
constexpr UINT WM_OPEN_LOADED_FILE = WM_USER + 4;

// Posted to a device window's form view when a loading thread has added the
// last record of a file: the graphs take the store's count.
constexpr UINT WM_SAMPLES_LOADED = WM_APP + 0x110;
