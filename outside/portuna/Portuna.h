// Portuna.dll: serial ports addressed by COM port number (1..260).
//
// Every call takes the port number first. A number outside 1..260, or a port
// that is not open, makes a call do nothing and return 0 (-1 for
// Portuna_WaitReadChar).
//
// Threads: each port has its own locks, so a write on one thread and a count
// or read on another thread of the same port never wait for each other, and
// traffic on one port never waits for another port. Writes are serialised
// among themselves, and so are reads; Open and Close wait for the calls in
// flight on that port (a write is bounded, see Portuna_WriteChar).
#pragma once

#ifdef PORTUNA_BUILD
#define PORTUNA_API __declspec(dllexport)
#else
#define PORTUNA_API __declspec(dllimport)
#endif

#define PORTUNA_MAX_PORT 260

// Parity codes of Portuna_Open.
#define PORTUNA_PARITY_NONE 0
#define PORTUNA_PARITY_ODD 1
#define PORTUNA_PARITY_EVEN 2
#define PORTUNA_PARITY_MARK 3
#define PORTUNA_PARITY_SPACE 4
// Stop-bit codes of Portuna_Open.
#define PORTUNA_STOP_ONE 0
#define PORTUNA_STOP_ONE_HALF 1
#define PORTUNA_STOP_TWO 2

#ifdef __cplusplus
extern "C" {
#endif

// Opens \\.\COM<port> with the given line settings: baud above 0, byte size
// 4..8, parity and stop-bit codes as above. Returns the port number (the
// number to use in every later call) on success, 0 on failure: bad
// arguments, no such port, the port in use by another program, or settings
// the port refuses.
// A port that this library already has open is refused (0) and stays open
// with its old settings: exactly one owner may read a port, and the callers
// ask Portuna_IsOpened first wherever the port may already be open.
PORTUNA_API int Portuna_Open(int port, int baud, int byteSize, int parity, int stopBits);

// Releases the port, its handle and its events; a read or write in flight
// on another thread is cancelled first. 1 when the port was open, else 0.
PORTUNA_API int Portuna_Close(int port);

// Non-zero while the port is open.
PORTUNA_API int Portuna_IsOpened(int port);

// Number of received bytes waiting to be read; 0 when none or on failure.
PORTUNA_API int Portuna_HowManyInQue(int port);

// Copies up to count waiting bytes into buffer and removes them from the
// queue; never waits for bytes still to come. Returns the number copied
// (0 for a null buffer or a count of 0 or less).
PORTUNA_API int Portuna_ReadChar(int port, unsigned char* buffer, int count);

// Waits until at least one byte has arrived, then copies it and up to
// count - 1 more of those already waiting into buffer and removes them from
// the queue; does not wait for the rest of a reply still to come. While it
// waits it costs nothing: no polling, no time-out.
// Returns the number copied (1..count). 0 when the wait ended with nothing
// read because wakeEvent was set or Portuna_ClearReceiveBuff was called
// (which stops a waiting read so that it never holds the purge up); call
// again to go on waiting. -1 for a null buffer or a count of 0 or less, a
// port that is not open or is closed during the wait (Portuna_Close ends the
// wait at once), or a read that fails, as it does at once and every time
// when the device behind the port has gone: a caller that loops must pause
// after -1.
// wakeEvent is an event HANDLE, or null for none. It is watched, not
// consumed: an auto-reset event that ends the wait is set again before the
// call returns, so its owner still sees it. A byte that arrives just as the
// event ends the wait is returned, not lost.
// Serialised with Portuna_ReadChar: one read of a port at a time.
PORTUNA_API int Portuna_WaitReadChar(int port, unsigned char* buffer, int count, void* wakeEvent);

// Sends count bytes in order as one frame. Waits at most one second plus
// twice the time the bytes take on the line at the port's baud (10 s at
// most); a write that has not finished by then is cancelled, so a stuck
// device never hangs the caller. Non-zero when every byte was written.
PORTUNA_API int Portuna_WriteChar(int port, const unsigned char* bytes, int count);

// Discards the bytes received so far. Non-zero on success.
PORTUNA_API int Portuna_ClearReceiveBuff(int port);

#ifdef __cplusplus
}
#endif
