// The "Connection" popup of Port > Connection: the user picks a free serial
// port and its line settings; Open opens the port and starts its reader.
//
// The outcome goes to the parent once per button press, as
// WM_EQUIPMENT_EVENT with lParam 1001 and wParam the port now open, 10000
// when the selections were refused or the open failed, 0 on close or Cancel.
// The dialog never destroys itself: the parent destroys and deletes it on
// that message and starts detection for a port other than 0 and 10000.
#pragma once
#include "app/Messages.h"
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Wnd.h"
#include "skin/BtnSkin.h"
#include "skin/ColorStatic.h"
#include "skin/DlgSkin.h"
#include "shell/comm_settings.h"

// lParam of the Connection dialog's result, and its wParam on failure.
constexpr LPARAM kConnectionResultCode = kEventConnectionClosed;
constexpr WPARAM kConnectionOpenFailed = 10000;

class CDlgSetComm : public CDlgSkin {
public:
  enum : UINT {
    kIdClose = 1000,
    kIdOpen = 1001,
    kIdCancel = 1002,
    kIdPortList = 1010,
    kIdBaudList = 1011,
    kIdByteSizeList = 1012,
    kIdParityList = 1013,
    kIdStopBitsList = 1014,
  };
  static constexpr int kWidth = 250;
  static constexpr int kHeight = 240;

  explicit CDlgSetComm(fw::CWnd* parent);
  ~CDlgSetComm() override;

  // Makes the window (modeless, template 311) and shows it. False when the
  // window could not be made.
  bool CreateShown();

  // Reads the selections, opens the port with its reader when they are good
  // and shows the refusal otherwise. True when the port is open.
  bool OpenSelectedPort();
  // The port opened by the last successful Open (0 before).
  uint16_t GetPort() const { return m_nPort; }

protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // A plain OK message box with the application's title; tests replace it.
  virtual void ShowMessage(const wchar_t* text);

private:
  void FillPortList();
  void FillSettingLists();
  void OnButton(UINT id);
  void PostResult(WPARAM port);
  void DrawPortItem(const DRAWITEMSTRUCT& dis);
  core::CommSelection ReadSelection() const;
  void DestroyControls();

  fw::CWnd* m_pParent;
  CBtnSkin m_btnClose{kIdClose};
  CBtnSkin m_btnOpen{kIdOpen};
  CBtnSkin m_btnCancel{kIdCancel};
  fw::CWnd m_cmbPort, m_cmbBaud, m_cmbByteSize, m_cmbParity, m_cmbStopBits;
  CColorStatic m_lblPort, m_lblBaud, m_lblByteSize, m_lblParity, m_lblStopBits;
  uint16_t m_nPort = 0;
};

// Port > Connection: creates the Connection dialog for owner and shows it.
// The caller keeps the pointer, and destroys and deletes the dialog when
// WM_EQUIPMENT_EVENT 1001 arrives. Null when the window could not be made.
CDlgSetComm* ShowConnectionDialog(fw::CWnd* owner);
