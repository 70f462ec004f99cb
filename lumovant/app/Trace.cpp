#include "app/Trace.h"

#include <windows.h>

#include <memory>

namespace trace {

bool g_bOn = false;

namespace {

// About 6 MB: two events a second for each of 250 devices fill it in
// about four minutes, and then one write empties it.
constexpr size_t kCapacity = 1u << 18;

struct State {
  std::wstring path;
  std::unique_ptr<core::ReceiptTraceBuffer> buffer;  // made only when the trace is on
  bool started = false;
  bool writeFailed = false;
};

State& TheState() {
  static State state;
  return state;
}

using PreciseTimeFn = VOID(WINAPI*)(LPFILETIME);
PreciseTimeFn g_preciseTime = nullptr;

int64_t NowUnixNs() {
  FILETIME ft{};
  if (g_preciseTime)
    g_preciseTime(&ft);
  else
    ::GetSystemTimeAsFileTime(&ft);
  return core::UnixNsFromFileTime((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

// Appends the buffered events to the file; the first write of a run starts
// the file afresh.
void WriteOut(State& s) {
  if (!s.buffer) return;
  const std::string text = s.buffer->TakeText();
  if (text.empty() || s.writeFailed) return;
  HANDLE file = ::CreateFileW(s.path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    s.writeFailed = true;
    return;
  }
  DWORD written = 0;
  if (!::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written != text.size())
    s.writeFailed = true;
  ::CloseHandle(file);
}

}  // namespace

void Start(const std::wstring& registryKey) {
  State& s = TheState();
  if (s.started) return;
  s.started = true;
  wchar_t path[MAX_PATH] = {};
  DWORD size = sizeof path;
  if (::RegGetValueW(HKEY_CURRENT_USER, registryKey.c_str(), L"Trace", RRF_RT_REG_SZ, nullptr, path, &size) !=
          ERROR_SUCCESS ||
      path[0] == L'\0')
    return;
  s.path = path;
  s.buffer = std::make_unique<core::ReceiptTraceBuffer>(kCapacity);
  // An old file would mix another run's events with this one's.
  ::DeleteFileW(s.path.c_str());
  if (HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll"))
    g_preciseTime = reinterpret_cast<PreciseTimeFn>(
        reinterpret_cast<void*>(::GetProcAddress(kernel, "GetSystemTimePreciseAsFileTime")));
  g_bOn = true;
}

void Record(core::ReceiptKind kind, int port, int slave) {
  State& s = TheState();
  if (s.buffer->Add(kind, static_cast<uint16_t>(port), static_cast<uint8_t>(slave), NowUnixNs())) WriteOut(s);
}

void Finish() {
  if (!g_bOn) return;
  g_bOn = false;
  WriteOut(TheState());
}

}  // namespace trace
