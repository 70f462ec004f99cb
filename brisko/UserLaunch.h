// Starts the program the user picked with the user's own rights. The updater
// runs elevated; a program it started directly would inherit its
// administrator token. The desktop's shell runs with the user's rights, so
// the program is handed to it: the shell window of the desktop is asked,
// through the shell's automation interfaces, to open the file itself.
//
// When the desktop shell cannot be reached (no shell running, an interface
// missing), the program is opened from here instead, and the reason is kept
// for the user to be told.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

struct LaunchOutcome {
  bool throughShell = false;  // the desktop shell opened it
  bool started = false;       // as far as the start call can tell
  std::wstring reason;        // why the shell could not, when it could not
};

class CUserLaunch {
public:
  // The two ways of starting; the defaults are the system's. A test may put
  // others in their place.
  using ShellOpen = std::function<HRESULT(const std::wstring& path, std::wstring* step)>;
  using DirectOpen = std::function<bool(const std::wstring& path)>;

  CUserLaunch();
  CUserLaunch(ShellOpen shell, DirectOpen direct);

  // Opens path ("open" verb, no arguments, no working folder, shown normally).
  LaunchOutcome Start(const std::wstring& path) const;

  // The text that tells the user the program was started without the shell.
  static std::wstring FallbackText(const std::wstring& path, const std::wstring& reason);

  // The system's: the desktop shell's ShellExecute, and ShellExecuteW here.
  static HRESULT OpenThroughDesktopShell(const std::wstring& path, std::wstring* step);
  static bool OpenDirectly(const std::wstring& path);

private:
  ShellOpen m_shell;
  DirectOpen m_direct;
};
