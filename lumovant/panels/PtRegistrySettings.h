// The PT family's settings, DWORD values under the program's key
// HKEY_CURRENT_USER\Software\Lumova\Lumovant (beside LogPassword):
//   PtPidKey      the function key that opens the hidden PID dialog (F1-F24,
//                 0x70-0x87; default F9)
//   PtPidPresses  how many presses open it (1-50; default 5)
//   FwUpdateGuard the word written to register 1336 to start the boot
//                 loader (1-0xFFFF; default the controller's own value)
// An absent value, one of another type or one out of bounds takes the default.
#pragma once

#include "panels/pt_host.h"

core::PtSettings GetPtSettings();
