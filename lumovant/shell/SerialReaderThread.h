// One reader thread per open serial port.
//
// A reader only reads: while its port's open flag is set, it sleeps in a
// read until bytes arrive, takes at most 1024 of them a pass and posts a
// heap copy to the serial-data target window (the frame) as WM_SERIAL_DATA,
// as soon as they are there (a reply may come in several chunks; the
// dispatcher assembles it). Routing, parsing and everything that follows run
// on that window's thread. The read also wakes on the port's stop event, so
// the reader costs nothing while idle and ends as soon as the event is set.
// A port that fails (its device gone) or whose open flag is clear is tried
// again every 100 ms. When the reader ends it clears the port's open flag.
//
// The start and stop helpers are for the UI thread (the code that opens or
// closes a port).
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

// Bytes of one read, posted to the serial-data target.
//   wParam = port number, lParam = SerialChunk* (take it with
//   fw::TakePayload<SerialChunk>; the receiver owns it).
constexpr UINT WM_SERIAL_DATA = WM_APP + 0x104;

struct SerialChunk {
  int port = 0;
  std::vector<uint8_t> bytes;  // 1..1024
  DWORD readAtMs = ::GetTickCount();  // when the read returned them (made right after it)
};

// Time between two tries of a failed port, and the most a stop waits for its
// reader.
constexpr DWORD kReaderPassMs = 100;
constexpr DWORD kReaderStopWaitMs = 500;

// The window the readers post to; null makes them drop what they read (the
// frame clears it when it starts closing). Any thread.
void SetSerialDataTarget(HWND target);
HWND GetSerialDataTarget();

// The thread procedure; param is the port number. Returns 1, or 0 at once
// for a port outside 1..260.
DWORD WINAPI SerialReaderThread(LPVOID param);

// Resets the port's stop event (a stop left over from an earlier close must
// not end the new reader) and starts its reader. False for a port outside
// 1..260, while an earlier reader of the port still runs, or when the thread
// cannot be made.
bool StartSerialReader(int port);
// Sets the port's stop event and waits up to waitMs for its reader to end.
// True when no reader of the port runs any more.
bool StopSerialReader(int port, DWORD waitMs = kReaderStopWaitMs);
bool IsSerialReaderRunning(int port);
// True while at least one reader runs (the frame's reader-active flag).
bool IsAnySerialReaderActive();

// Opens the port with these settings, empties its receive buffer, sets its
// open flag and starts its reader. Returns the port number, or 0 when the
// port is out of range, an earlier reader still runs, the open fails (the
// port may already be open) or the reader cannot start (the port is closed
// again).
int OpenPortWithReader(int port, int baud, int byteSize, int parity, int stopBits);
// The line settings a port was last opened with by OpenPortWithReader, so a
// caller that takes the port over for a while can give it back as it was.
// 9600 baud, 8 data bits, no parity, one stop bit for a port never opened.
struct PortLineSettings {
  int baud = 9600;
  int byteSize = 8;
  int parity = 0;
  int stopBits = 0;
};
PortLineSettings GetPortLineSettings(int port);

// Clears the port's open flag, stops its reader (waiting up to 500 ms for it
// to end) and closes the port when it is open. True when the reader ended.
bool StopReaderAndClosePort(int port);

// Program end: stops every reader, waiting up to waitMs in all, and closes
// the ports they read that are still open. Returns how many readers did not
// end in time (0 normally).
int StopAllSerialReaders(DWORD waitMs = kReaderStopWaitMs);
