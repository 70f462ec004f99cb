#include "shell/FirmwareDialogHost.h"

#include <cstdint>

#include "Dialog.h"
#include "Portuna.h"

bool CFirmwareDialogHost::IsOpen() const { return m_pDialog && m_pDialog->m_hWnd; }

bool CFirmwareDialogHost::ShowExisting() {
  if (!IsOpen()) return false;
  m_pDialog->ShowWindow(SW_SHOW);
  ::SetFocus(m_pDialog->m_hWnd);
  return true;
}

void CFirmwareDialogHost::OnClosed(WPARAM port) {
  const auto com = static_cast<int>(static_cast<intptr_t>(port));
  if (com > 0 && com <= 260) {
    static const uint8_t kLeaveUpdateMode[] = {0x02, 0x35, 0x00, 0x03};
    Portuna_WriteChar(com, kLeaveUpdateMode, 4);
  }
  Destroy();
}

void CFirmwareDialogHost::Destroy() { fw::DestroyAndDelete(m_pDialog); }
