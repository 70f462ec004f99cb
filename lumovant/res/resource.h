// Resource ids of the main program.
#pragma once

#define IDR_MAINFRAME 128        // icon
#define IDR_MENU_MAIN 130        // menu, accelerators and the title string
#define IDD_ABOUTBOX 100

#define IDS_OLE_INIT_FAILED 100
#define IDS_SOCKETS_INIT_FAILED 104
#define IDS_APP_TITLE 130

#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_FILE_OPEN 57601

#define IDC_ABOUT_ICON 1000
#define IDC_ABOUT_NAME 1001
#define IDC_ABOUT_VERSION 1002
