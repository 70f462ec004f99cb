#include "shell/FirmwareDialogHost.h"

#include <cstdint>

#include "Portuna.h"
#include "serial/PortRx.h"
#include "shell/FirmwareDlg.h"
#include "ymodem/launcher_rx.h"

bool CFirmwareDialogHost::IsOpen() const { return m_pDialog && m_pDialog->m_hWnd; }

bool CFirmwareDialogHost::ShowExisting() {
  if (!IsOpen()) return false;
  m_pDialog->ShowAndDisableOwner();
  return true;
}

bool CFirmwareDialogHost::Open(fw::CWnd* frame, core::SerialRouter& router, uint32_t deviceNumber, int port) {
  if (ShowExisting()) return true;
  if (!core::IsValidComPort(port)) return false;
  auto* dlg = new CFirmwareDlg(router, deviceNumber, port);
  if (!dlg->Create(frame)) {
    delete dlg;
    return false;
  }
  m_pDialog = dlg;
  return true;
}

void CFirmwareDialogHost::OnClosed(WPARAM port) {
  const auto com = static_cast<int>(static_cast<intptr_t>(port));
  if (core::IsValidComPort(com)) Portuna_WriteChar(com, core::FW_CMD_FINISH, 4);
  Destroy();
}

void CFirmwareDialogHost::Destroy() {
  // Closed under one of its own boxes or its file dialog (the program
  // ends meanwhile), it is deleted once that loop has returned.
  fw::DestroyAndDelete(m_pDialog);
}
