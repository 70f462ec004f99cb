// Haldor.dll: Modbus RTU framing. MakeMODBusPacket appends the CRC-16 to a
// request and hands the finished frame to the window that asked for it;
// GetCRCCheck tests the CRC of a received frame.
#pragma once

#include <windows.h>

#ifdef HALDOR_BUILD
#define HALDOR_API __declspec(dllexport)
#else
#define HALDOR_API __declspec(dllimport)
#endif

// The finished frame: wParam = const unsigned char* to the frame bytes,
// lParam = frame length. The bytes are valid only while the handler runs; a
// handler that keeps them copies them at once.
#define WM_MODBUS_PACKET (WM_USER + 1000)

// Shortest frame: an address byte and the two CRC bytes.
#define HALDOR_MIN_FRAME 3
// Longest frame the programs build or accept; handlers copy frames into
// buffers of this size.
#define HALDOR_MAX_FRAME 200

#ifdef __cplusplus
extern "C" {
#endif

// request: frameLength - 2 bytes (address, function, data) without the CRC.
// Builds request + CRC-16 (low byte first) and sends it to owner as
// WM_MODBUS_PACKET before returning: exactly once per call, in call order.
// Returns non-zero when the frame was delivered. Delivers nothing and
// returns 0 when request is null, owner is not a window, or frameLength is
// outside HALDOR_MIN_FRAME..HALDOR_MAX_FRAME.
HALDOR_API int MakeMODBusPacket(HWND owner, const unsigned char* request, int frameLength);

// Non-zero when the last two of the length bytes are the Modbus CRC-16 (low
// byte first) of the bytes before them; 0 otherwise, and for a null frame
// or a length below HALDOR_MIN_FRAME.
HALDOR_API int GetCRCCheck(const unsigned char* bytes, int length);

#ifdef __cplusplus
}
#endif
