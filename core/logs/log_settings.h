// Settings of the data-log files.
#pragma once

namespace core {

// Default of the data-log password setting. Every log file written so far
// was enciphered under it, so changing it makes those files unreadable: a
// user who changes the setting must keep the old value to open old logs.
// Only the first four letters reach the key (see LogKeyMaterial).
constexpr const wchar_t* kDefaultLogPassword = L"lumovant";

}  // namespace core
