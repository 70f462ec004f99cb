// The frame's hold on the firmware dialog: the one dialog, made for the
// active device window and shown again when asked for while open, and what
// its end does to the device's port. The frame owns one and forwards Tools >
// Firmware upgrade and code 1008 to it.
#pragma once
#include <windows.h>

#include <cstdint>

namespace fw {
class CWnd;
}
namespace core {
class SerialRouter;
}
class CFirmwareDlg;

class CFirmwareDialogHost {
public:
  CFirmwareDialogHost() = default;
  ~CFirmwareDialogHost() { Destroy(); }
  CFirmwareDialogHost(const CFirmwareDialogHost&) = delete;
  CFirmwareDialogHost& operator=(const CFirmwareDialogHost&) = delete;

  bool IsOpen() const;
  // Brings an open dialog to the front (shown, the frame disabled behind
  // it). True when one was open.
  bool ShowExisting();
  // Tools > Firmware upgrade: the open dialog is shown; otherwise one is
  // made, hidden, for the device on port (a device with no port gets
  // none). It shows itself once the boot loader answers. False when none
  // could be made.
  bool Open(fw::CWnd* frame, core::SerialRouter& router, uint32_t deviceNumber, int port);
  // The dialog's end (code 1008, wParam the device's port or 0): a port
  // above 0 is told to leave its update mode; then the dialog goes.
  void OnClosed(WPARAM port);
  // Destroys and deletes the dialog, if any.
  void Destroy();
  CFirmwareDlg* Dialog() const { return m_pDialog; }

private:
  CFirmwareDlg* m_pDialog = nullptr;  // owned
};
