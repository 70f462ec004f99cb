// Ferrow.dll: a TCP client for the data-server link. One manager per
// process; connections are numbered from 1. Received bytes wait in the
// library until fetched; an arrival posts WM_NETMNGR_DATA (lParam = the
// connection id) to the window given at connect, and a fetch that leaves
// bytes behind posts it again, so one notice is outstanding while anything
// waits. Sends never block the caller: bytes that the socket does not take
// at once wait in a bounded outgoing store that the library's thread drains
// whenever the socket is writable. The library's own threads only move
// bytes between their sockets and these stores, and post.
#pragma once

#include <windows.h>

#ifdef FERROW_BUILD
#define FERROW_API __declspec(dllexport)
#else
#define FERROW_API __declspec(dllimport)
#endif

#define WM_NETMNGR_DATA (WM_APP + 0x834)
#define WM_NETMNGR_NOTIFY1 (WM_APP + 0x835)
#define WM_NETMNGR_NOTIFY2 (WM_APP + 0x836)

// What NetMngr_GetData returns when nothing was waiting.
#define NETMNGR_NOTHING_WAITING 0xCCCCCCCCu
// At most this many bytes a fetch; the rest waits for the next.
#define NETMNGR_FETCH_MAX 1024
// Bytes a connection holds for sending beyond what its socket took.
#define NETMNGR_OUTGOING_MAX 65536
// How long NetMngr_Connect waits for the server before it gives up.
#define NETMNGR_CONNECT_LIMIT_MS 3000

#ifdef __cplusplus
extern "C" {
#endif

FERROW_API void NetMngr_CreateManager(void);
// host: ANSI host name or dotted address. Returns once connected (a
// connection id, never -1) or failed (-1), at the latest after
// NETMNGR_CONNECT_LIMIT_MS plus the name look-up.
FERROW_API int NetMngr_Connect(HWND notify, const char* host, unsigned int port);
// Takes all count bytes for sending, in order, as one piece, without
// waiting: non-zero when they were taken, 0 when the connection is unknown
// or broken, or its outgoing store has no room for the whole piece (then
// none of it goes out, and no piece is taken until the store has drained
// to half).
FERROW_API int NetMngr_SendData(int connection, const unsigned char* bytes, unsigned int count);
// Copies up to NETMNGR_FETCH_MAX received bytes into buffer; returns their
// count, or NETMNGR_NOTHING_WAITING.
FERROW_API unsigned int NetMngr_GetData(int connection, unsigned char* buffer);
// Closes the connection, or every one for -1.
FERROW_API void NetMngr_Disconnect(int connection);
FERROW_API void NetMngr_DeleteeManager(void);

#ifdef __cplusplus
}
#endif
