// The account dialog of the Server page: a new master account's ID and
// password (mode 2), new data for a slave or the logged-in slave (mode 1),
// or the master's new own password (mode 0). OK is enabled only while the
// input is good; input longer than an account block carries is refused
// with a message and the dialog stays open.
#pragma once
#include <windows.h>

#include <string>

#include "Wnd.h"
#include "options/account_input.h"
#include "skin/BtnSkin.h"
#include "skin/DlgSkin.h"

class CServerSetPage;

class CDlgChangePasswd : public CDlgSkin {
public:
  enum : UINT {
    kIdCancel = 1940,
    kIdOk = 1941,
    kIdFirst = 1950,
    kIdSecond = 1951,
    kIdSelectedId = 1952,
    kIdShow = 1960,
    kIdControl = 1961,
  };

  // page: the Server page whose boxes and fields seed mode 1.
  CDlgChangePasswd(CServerSetPage* page, int mode);
  ~CDlgChangePasswd() override;

  const std::wstring& GetPassword() const { return m_strPassword; }
  const std::wstring& GetID() const { return m_strId; }
  int Mode() const { return m_nMode; }
  // Mode 1 only: 1 when the box was checked.
  BOOL m_bShow = FALSE;
  BOOL m_bControl = FALSE;

  // Whether OK may be pressed now.
  bool IsOkEnabled() const;

protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  // The refusal of over-long input; tests count it instead.
  virtual void ShowRefusal(const std::wstring& text);

private:
  void OnButton(UINT id);
  void OnEditChange(UINT id);
  void OnCheckBoxClicked();
  void EnableOk(bool enable);
  std::string AnsiText(const fw::CWnd& edit) const;

  CServerSetPage* m_pPage;  // not owned
  int m_nMode;
  std::wstring m_strPassword;
  std::wstring m_strId;
  fw::CWnd m_edtFirst, m_edtSecond, m_edtSelectedId;
  fw::CWnd m_chkShow, m_chkControl;
  fw::CWnd m_lbl[3];
  CBtnSkin m_btnOk{kIdOk};
  CBtnSkin m_btnCancel{kIdCancel};
  bool m_bOkEnabled = false;
};
