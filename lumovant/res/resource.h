// Resource ids of the main program.
#pragma once

#define IDR_MAINFRAME 128     // icon
#define IDR_TOOLBAR_MAIN 129  // toolbar and its high-colour bitmap
#define IDR_MENU_MAIN 130     // menu, accelerators and the title string
#define IDD_ABOUTBOX 100
#define IDB_MDI_BACKGROUND 344      // the picture on the empty MDI background
#define IDB_OUTLOOK_TABS_LARGE 321  // Outlook bar pane tabs, 24 x 24
#define IDB_OUTLOOK_TABS_SMALL 322  // the same, 16 x 16
#define IDB_CONTROL_IMAGES 328      // Control List images, 32 x 32, by entry
#define IDB_EQUIPMENT_IMAGES 329    // Equipment List images, 32 x 32, by panel kind

#define IDS_OLE_INIT_FAILED 100
#define IDS_SOCKETS_INIT_FAILED 104
#define IDS_TOOLBAR_STANDARD 124
#define IDS_TOOLBAR_CUSTOMIZE 125
#define IDS_APP_TITLE 130
#define IDS_WINDOWS_MANAGER 132
#define IDS_OUTLOOKBAR 133
#define IDS_EQUIPMENT_LIST 134
#define IDS_CONTROL_LIST 135
#define IDS_IDLE_MESSAGE 57345  // "Ready"

// Bars.
#define ID_VIEW_MENUBAR 0xE806
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801
#define ID_INDICATOR_CAPS 0xE041
#define ID_INDICATOR_NUM 0xE042
#define ID_INDICATOR_SCRL 0xE043

// Commands.
#define ID_VIEW_CUSTOMIZE 126
#define ID_WINDOW_MANAGER 131
#define ID_PORT_CONNECTION 32771
#define ID_PORT_DISCONNECTION 32772
#define ID_VIEW_OUTLOOKBAR 32773
#define ID_OUTLOOK_LABELS 32774
#define ID_OUTLOOK_ANIMATION 32775
#define IDR_OUTLOOK_POPUP 323  // the Outlook bar's context menu
#define ID_FILE_EXPORT 32779
#define ID_TOOLS_SEE_ALL_STATES 32782
#define ID_TOOLS_OPTIONS 32784
#define ID_TOOLS_BROWSE_FOLDER 32810
#define ID_TOOLS_FIRMWARE_UPGRADE 32816
#define ID_VIEW_RESET_LAYOUT 32818
#define ID_FILE_OPEN 57601
#define ID_FILE_SAVE 57603
#define ID_WINDOW_ARRANGE 57649
#define ID_WINDOW_CASCADE 57650
#define ID_WINDOW_TILE_HORZ 57651
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665

#define IDC_ABOUT_ICON 1000
#define IDC_ABOUT_NAME 1001
#define IDC_ABOUT_VERSION 1002
