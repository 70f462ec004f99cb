// Small helpers the Options pages share for the controls they make in code.
#pragma once
#include <windows.h>

#include <string>

#include "Wnd.h"

namespace options {

// The caption of the pages' message boxes.
constexpr wchar_t kAppTitle[] = L"Lumovant";

// The application's 10-point control font (the GUI font before it exists).
HFONT ControlFont();
// A child control of class at rc with the control font, made only when
// wnd has no window yet.
void MakeControl(fw::CWnd& wnd, LPCWSTR cls, LPCWSTR text, DWORD style, const RECT& rc, fw::CWnd* parent, UINT id,
                 DWORD exStyle = 0);
void MakeLabel(fw::CWnd& wnd, LPCWSTR text, DWORD style, const RECT& rc, fw::CWnd* parent);
std::wstring WindowText(HWND wnd);
// The four-state button strip of resource id made width pixels wide per
// state: the edges copied, the middle stretched. Null when the strip is
// missing. The caller owns the bitmap (CBtnSkin::CreateStates takes it).
HBITMAP WidenButtonStrip(UINT id, int width);

// Overwrites and empties a text that held a password.
void Wipe(std::wstring* s);
void Wipe(std::string* s);
// "Config\<name>" of the frame's program folder.
std::wstring ConfigPath(const std::wstring& programFolder, const wchar_t* name);

}  // namespace options
