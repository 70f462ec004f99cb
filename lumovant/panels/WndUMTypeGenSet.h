// Page 1 of the UM dialog: settings A (register 27) and B (register 24),
// each a pair of keys; the key of the value the device holds is disabled.
// The page logic (core::UmGeneralSettings) says what each reply shows and
// which read follows; the page carries the reads and writes out through
// its owner.
#pragma once
#include <windows.h>

#include <array>
#include <memory>

#include "Wnd.h"
#include "panels/WndUMTypeKeyPad.h"
#include "panels/um_pages.h"
#include "skin/BtnSkin.h"

// What the settings pages ask of their dialog.
class IUmPageOwner : public IUmKeyPadOwner {
public:
  // The external start/stop key setting the device holds (register 35).
  virtual void SetStartStopKeySetting(uint8_t setting) = 0;
  // Temperatures show in Fahrenheit.
  virtual bool Fahrenheit() const = 0;
};

// A 4-state key of a page library at (x, y), or null when the strip or the
// window could not be made.
std::unique_ptr<CBtnSkin> MakeUmKey(HMODULE library, int strip, fw::CWnd* parent, UINT id, int x, int y);
// Of a row of value keys the one of value current is disabled, the others
// enabled; a value outside the row leaves all enabled.
void ShowUmChoice(CBtnSkin* const* keys, int count, int current);

class CWndUMTypeGenSet : public fw::CWnd {
public:
  static constexpr UINT kControlId = 3200;

  explicit CWndUMTypeGenSet(IUmPageOwner* owner) : m_pOwner(owner) {}
  ~CWndUMTypeGenSet() override;

  bool Create(HWND parent, const RECT& rc, HMODULE pageLibrary);
  // Kinds 5 to 7.
  void OnReadReply(uint16_t kind, const core::um::Reply& reply);

  const core::UmGeneralSettings& Logic() const { return m_logic; }
  CBtnSkin* Key(int i) const { return i >= 0 && i < 4 ? m_keys[i].get() : nullptr; }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void Run(const core::um::Requests& requests);
  void ShowKeys();

  IUmPageOwner* m_pOwner;  // borrowed
  core::UmGeneralSettings m_logic;
  std::array<std::unique_ptr<CBtnSkin>, 4> m_keys;
  HMODULE m_hPage = nullptr;  // borrowed from the dialog
};
