// Small helpers that many windows of the main program call.
#pragma once
#include <windows.h>

#include <string>

#include "helpers/ProgramFolder.h"

// GetPrivateProfileString of key in section of path into buffer (260
// characters with the terminator), empty default; returns the characters
// copied. Any thread.
int ReadIniString(wchar_t (&buffer)[260], const std::wstring& path, const std::wstring& section,
                  const std::wstring& key);
// WritePrivateProfileString; the file and the section are created when missing.
BOOL WriteIniString(const std::wstring& path, const std::wstring& section, const std::wstring& key,
                    const std::wstring& value);

// A short inverted-outline zoom between two screen rectangles.
void DrawZoomRectAnimation(const RECT* from, const RECT* to);

// Waits ms milliseconds while dispatching the UI thread's messages.
void WaitWithMessagePump(DWORD ms);

// The file version of the running executable as "a.b.c.d" ("" when it has none).
std::wstring GetProgramVersion();
// The FileVersion text of the program's version resource, under the
// language and code page of its translation table (or the user's default
// language with code page 04B0); empty when there is none.
std::wstring GetProgramFileVersion();

// Text in the system's ANSI code page and back (IDs, passwords and the
// version travel so).
std::string ToAnsi(const std::wstring& w);
std::wstring FromAnsi(const std::string& s);
