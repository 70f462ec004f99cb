// Process-wide objects that exist before start-up and outlive the frame.
#pragma once
#include <windows.h>

#include <array>
#include <string>

#include "platform/os_version.h"

constexpr int kMaxComPort = 260;  // COM port numbers are 1..260

// The Connection dialog's lists.
extern const std::array<std::wstring, 15> g_strBaudRate;
extern const std::array<std::wstring, 5> g_strParity;
extern const std::array<std::wstring, 3> g_strStopBits;

// One auto-reset stop event per COM port (element port - 1): set by whoever
// closes the port, waited on by its reader thread.
class CPortStopEvents {
public:
  CPortStopEvents();
  ~CPortStopEvents();
  CPortStopEvents(const CPortStopEvents&) = delete;
  CPortStopEvents& operator=(const CPortStopEvents&) = delete;
  // The event of a port number 1..260, or null outside that range.
  HANDLE ForPort(int port) const;
  HANDLE operator[](size_t index) const { return index < m_events.size() ? m_events[index] : nullptr; }

private:
  std::array<HANDLE, kMaxComPort> m_events{};
};
extern CPortStopEvents g_evtPortStop;

extern core::OSVersionInfo g_osVersion;
