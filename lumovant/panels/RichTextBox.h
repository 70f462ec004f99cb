// The black rich edit boxes of the program editor, and how coloured text is
// added to them: at the end, in its own character format, then scrolled into
// view by one line.
#pragma once
#include <windows.h>

#include <string>

namespace rich_text {

// A rich edit 2.0 child with a black background and white, not bold text;
// null when the class cannot be made.
HWND CreateBox(HWND parent, UINT id, const RECT& rc, DWORD style, HFONT font);

// Appends text in colour, face "Microsoft Sans Serif" at points, not bold
// nor underlined; hides the selection and scrolls down one line.
void Append(HWND box, const std::wstring& text, COLORREF colour, int points = 10);

// Scrolls the box to its last line (a line that wraps is more than the one
// line Append scrolls).
void ScrollToEnd(HWND box);

// Tab stops through the whole text, the first at `first` twips, then every
// `step`: a tab then ends at a column of its own.
void SetTabStops(HWND box, int first, int step);

// The box's whole text (line breaks as the control keeps them).
std::wstring Text(HWND box);

}  // namespace rich_text
