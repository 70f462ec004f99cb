// A message box shown once the message loop turns, from a window that lives
// as long as the program. A page that would show the box from its own key
// handler could be destroyed by its owner while the box runs; this way no
// page is on the stack under the box, and a box whose owner goes is closed
// with it.
#pragma once
#include <windows.h>

#include <string>

// Posts the message; false when it could not be posted. owner may be null.
bool ShowMessageLater(HWND owner, const std::wstring& text, const std::wstring& caption);
