// The notice popup of the PT dialog: over the page rectangle, the notice
// library's background (101) with the picture of the notice code (102 + code
// for codes 0 to 2) at (13, 31) and one OK key (2890, common bitmap 299).
// OK arms the owner's timer 0 (100 ms: the acknowledgement) and posts code
// 2880; the owner destroys the popup. Its destruction tells the owner, which
// removes the popup's own code from the notice queue.
#pragma once
#include <windows.h>

#include <cstdint>

#include "Gdi.h"
#include "Wnd.h"

class CBtnSkin;
class CDlgProgTypeBase;

class CWndProgTypeNotify : public fw::CWnd {
public:
  static constexpr int kOkKey = 2890;

  CWndProgTypeNotify(uint16_t code, CDlgProgTypeBase* owner);
  ~CWndProgTypeNotify() override;

  bool Create(fw::CWnd* parent, UINT id, const RECT& rc);
  uint16_t Code() const { return m_nCode; }
  CBtnSkin* OkKey() const { return m_pOk; }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void OnCreate();
  void SetNoticePicture(uint16_t code);
  void OnPaint();
  void OnOk();
  void OnDestroy();
  void FreeLibrary();

  CDlgProgTypeBase* m_pOwner;  // not owned
  CBtnSkin* m_pOk = nullptr;   // owned
  HMODULE m_hLibrary = nullptr;
  fw::CBitmap m_bmpBackground;
  fw::CBitmap m_bmpPicture;
  bool m_bLoaded = false;
  const uint16_t m_nCode;
};
