// The UM key pad: covers the dialog's page while one value is entered. The
// key pad logic (core::UmKeyPad) holds the entry boxes, the digit rules and
// the writes each key asks for; this window draws the boxes and the keys
// and carries the writes out through its owner. Its children are reached
// by pointer, never by id: value field 10 and the digit-0 key share 3520.
#pragma once
#include <windows.h>

#include <array>
#include <memory>

#include "Wnd.h"
#include "panels/WndUMTypePanel.h"
#include "panels/um_dialog.h"
#include "panels/um_keypad.h"
#include "skin/BtnSkin.h"

// What the key pad asks of the dialog it covers.
class IUmKeyPadOwner : public IUmPanelOwner {
public:
  // Frames one request; false when none could be made.
  virtual bool KeyPadRequest(const core::um::Request& request) = 0;
  virtual void OpenNotify(uint16_t code) = 0;
};

class CWndUMTypeKeyPad : public fw::CWnd {
public:
  static constexpr UINT kControlId = 3500;
  static constexpr UINT_PTR kIdleTimer = 1;

  // owner: borrowed; it outlives the key pad's window, and a key pad whose
  // handler still runs when the owner lets go of it is told so first
  // (Abandon), so it touches the owner no more.
  CWndUMTypeKeyPad(uint16_t mode, const core::StatusRecord& status, double value, const core::UmKeyPadEnv& env,
                   IUmKeyPadOwner* owner);
  ~CWndUMTypeKeyPad() override;

  bool Create(HWND parent, const RECT& rc, HMODULE commonLibrary);

  void OnStatus(const core::StatusRecord& status);
  void OnKeyboardKey(uint32_t vk);
  void OnValueBoxClicked(uint32_t id);
  BOOL PreTranslateMessage(MSG* msg) override;

  // True while one of its handlers runs (it may wait with the message pump).
  bool IsBusy() const { return m_guard.Busy(); }
  // The owner lets go: nothing more is written or posted.
  void Abandon();

  core::UmKeyPad& Logic() { return m_logic; }
  CWndUMTypePanel* FieldWindow(int i) const;
  CBtnSkin* Button(int i) const;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

private:
  void Carry(const core::UmKeyPad::Result& result);
  void ShowState();
  void Paint(HDC dc, const RECT& rc);
  CWndUMTypePanel* ActiveBox() const;

  core::UmKeyPad m_logic;
  IUmKeyPadOwner* m_pOwner;
  core::UmHandlerGuard m_guard;
  std::array<std::unique_ptr<CWndUMTypePanel>, core::UmKeyPad::kFields> m_fields;
  std::array<std::unique_ptr<CBtnSkin>, core::UmKeyPad::kButtons> m_buttons;
  HMODULE m_hCommon = nullptr;  // borrowed from the dialog
  bool m_bFahrenheit = false;
};
