// Page 2 of the UM dialog: a menu of two sub-pages, the deviation-limit
// page (registers 28, 32, 33, 34, edited through the key pad) and the
// external start/stop key page (register 35). The page logic
// (core::UmDeviationLimits, core::UmStartStopKey) says what each reply shows
// and which read follows; these windows draw and forward.
#pragma once
#include <windows.h>

#include <array>
#include <memory>

#include "Wnd.h"
#include "panels/WndUMTypeGenSet.h"
#include "panels/WndUMTypePanel.h"
#include "panels/um_pages.h"
#include "skin/BtnSkin.h"

class CWndUMTypeSysSetDeviLimit : public fw::CWnd {
public:
  static constexpr UINT kControlId = 3350;
  static constexpr UINT kBackId = 3360;

  explicit CWndUMTypeSysSetDeviLimit(IUmPageOwner* owner, bool fahrenheit);
  ~CWndUMTypeSysSetDeviLimit() override;
  bool Create(HWND parent, const RECT& rc, HMODULE commonLibrary, HMODULE pageLibrary);
  // index 0..3 for registers 28, 32, 33, 34; returns the reads that follow.
  core::um::Requests OnReadReply(int index, const core::um::Reply& reply);
  CWndUMTypePanel* FieldWindow(int i) const { return i >= 0 && i < 4 ? m_fields[i].get() : nullptr; }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  IUmPageOwner* m_pOwner;  // borrowed
  bool m_bFahrenheit;
  core::UmDeviationLimits m_logic;
  std::array<std::unique_ptr<CWndUMTypePanel>, 4> m_fields;
  std::unique_ptr<CBtnSkin> m_pBack;
  HMODULE m_hCommon = nullptr, m_hPage = nullptr;  // borrowed
};

class CWndUMTypeSysSetExStartStopKey : public fw::CWnd {
public:
  static constexpr UINT kControlId = 3400;
  static constexpr UINT kBackId = 3413;

  explicit CWndUMTypeSysSetExStartStopKey(IUmPageOwner* owner) : m_pOwner(owner) {}
  ~CWndUMTypeSysSetExStartStopKey() override;
  bool Create(HWND parent, const RECT& rc, HMODULE commonLibrary, HMODULE pageLibrary);
  core::um::Requests OnReadReply(const core::um::Reply& reply);
  const core::UmStartStopKey& Logic() const { return m_logic; }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  IUmPageOwner* m_pOwner;  // borrowed
  core::UmStartStopKey m_logic;
  std::array<std::unique_ptr<CBtnSkin>, 4> m_keys;  // values 0..2, back
  HMODULE m_hPage = nullptr;                        // borrowed
};

class CWndUMTypeSysSet : public fw::CWnd {
public:
  static constexpr UINT kControlId = 3300;
  static constexpr uint32_t kCodeDeviationBack = 1221, kCodeStartStopBack = 1222;

  explicit CWndUMTypeSysSet(IUmPageOwner* owner) : m_pOwner(owner) {}
  ~CWndUMTypeSysSet() override;
  bool Create(HWND parent, const RECT& rc, HMODULE commonLibrary, HMODULE pageLibrary);
  // Kinds 8 to 14; replies for a closed sub-page are dropped.
  void OnReadReply(uint16_t kind, const core::um::Reply& reply);

  CWndUMTypeSysSetDeviLimit* DeviationPage() const { return m_pDeviation.get(); }
  CWndUMTypeSysSetExStartStopKey* StartStopPage() const { return m_pStartStop.get(); }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void Run(const core::um::Requests& requests);
  void ShowMenu(bool shown);
  void OnChildClosed(uint32_t code);

  IUmPageOwner* m_pOwner;  // borrowed
  std::unique_ptr<CBtnSkin> m_pDeviationKey, m_pStartStopKey;
  std::unique_ptr<CWndUMTypeSysSetDeviLimit> m_pDeviation;
  std::unique_ptr<CWndUMTypeSysSetExStartStopKey> m_pStartStop;
  HMODULE m_hCommon = nullptr, m_hPage = nullptr;  // borrowed
};
