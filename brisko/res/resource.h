// Resource ids of the updater.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_BRISKO_DIALOG 102
#define IDS_SOCKETS_INIT_FAILED 103
#define IDR_MAINFRAME 131
#define IDB_BTN_CLOSE 134
#define IDB_BACKGROUND 135
#define IDB_BTN_START 136
#define IDB_BTN_MINIMIZE 138
