// Strings from the program's string table.
#pragma once
#include <windows.h>

#include <string>

namespace fw {

// The string id of the executable's string table; empty when missing.
std::wstring LoadResString(UINT id);

// A command's string is "prompt\ntip": the prompt goes to the status bar,
// the tip to the tooltip. CommandString(id, 0) is the prompt, (id, 1) the tip (the prompt
// again when the string has no tip).
std::wstring CommandString(UINT id, int part);

}  // namespace fw
