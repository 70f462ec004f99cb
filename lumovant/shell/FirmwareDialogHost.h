// The frame's hold on the firmware dialog: the one dialog, shown again when
// asked for while open, and what its end does to the device's port. The
// frame owns one and forwards Tools > Firmware upgrade and code 1008 to it.
#pragma once
#include <windows.h>

namespace fw {
class CDialog;
}

class CFirmwareDialogHost {
public:
  CFirmwareDialogHost() = default;
  ~CFirmwareDialogHost() { Destroy(); }
  CFirmwareDialogHost(const CFirmwareDialogHost&) = delete;
  CFirmwareDialogHost& operator=(const CFirmwareDialogHost&) = delete;

  bool IsOpen() const;
  // Brings an open dialog to the front. True when one was open.
  bool ShowExisting();
  // The dialog's end (code 1008, wParam the device's port or 0): a port
  // above 0 is told to leave its update mode; then the dialog goes.
  void OnClosed(WPARAM port);
  // Destroys and deletes the dialog, if any.
  void Destroy();

private:
  fw::CDialog* m_pDialog = nullptr;  // owned
};
