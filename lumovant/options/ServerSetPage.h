// The "Server" page of the Options sheet, present while the data-server
// link stands: log in with an e-mail address, create a master account, and
// as a master list, add, modify and delete up to 20 slaves, or change the
// own password. Every request goes through the link's queue with the sheet
// disabled until its answer; a success text is shown only once the server
// has said so.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Gdi.h"
#include "Wnd.h"
#include "options/ListSlave.h"
#include "skin/BtnSkin.h"
#include "skin/PropertySheetEx.h"

class CMainFrame;
class CDlgOptions;

class CServerSetPage : public CPropertyPageEx {
public:
  enum : UINT {
    kIdLoginId = 1900,
    kIdPassword = 1901,
    kIdSlaveId = 1902,
    kIdSlavePassword = 1903,
    kIdAdd = 1910,
    kIdDelete = 1911,
    kIdJoin = 1912,
    kIdLogin = 1913,
    kIdChangePassword = 1914,
    kIdSlaveList = 1920,
    kIdControl = 1930,
    kIdShow = 1931,
    kIdSaveId = 1932,
  };
  enum ViewMode : uint16_t { kLoggedOut = 0, kAddingSlave = 1, kLoggedIn = 2 };

  CServerSetPage(CMainFrame* frame, CDlgOptions* sheet);
  ~CServerSetPage() override;

  void SetViewMode(uint16_t mode);
  uint16_t ViewMode() const { return m_nViewMode; }
  // From the link (id in ANSI bytes): a row as a master, the two boxes as a
  // slave.
  void AddSlaveEntry(const std::string& id, bool control, bool show);
  void ClearSlaveList();
  void SetStatusText(const std::wstring& text);
  std::wstring GetStatusText() const;
  std::wstring GetIDText() const;
  bool IsSaveIdChecked() const;
  uint16_t SlaveCount() const { return m_nSlaveCount; }
  int SelectedRow() const { return m_nSelectedRow; }
  CListSlave& SlaveList() { return m_list; }
  // The sheet's hooks pass on the link's news of the page's request.
  void OnRequestAnswered(uint8_t command, uint8_t result, uint8_t detail);
  void OnRequestTimedOut(uint8_t command);

  // What the account dialog starts from in mode 1: the chosen slave's ID
  // for a master, the own login ID for a slave, and the two boxes.
  bool IsSlaveView() const { return !IsMaster(); }
  std::wstring AccountDialogId() const;
  bool ShowChecked() const { return Checked(m_chkShow); }
  bool ControlChecked() const { return Checked(m_chkControl); }

  // The main frame's login ID (empty while nobody is logged in).
  static std::wstring GetLoginID(CMainFrame* frame);

protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Modal messages over the page; tests answer them instead.
  virtual int AskUser(const std::wstring& text, const wchar_t* caption, UINT type);
  // The account dialog in mode; false on Cancel. Tests fill it instead.
  struct AccountInput {
    std::wstring id, password;
    bool show = false, control = false;
  };
  virtual bool RunAccountDialog(int mode, AccountInput* input);

private:
  // What the page waits for: the request's command, and the texts its
  // answer brings (empty: the link's own texts stand).
  struct Pending {
    uint8_t command = 0;
    std::wstring success, failure;
  };

  void CreateLabels();
  void CreateButtons();
  void CreateEdits();
  void CreateCheckBoxes();
  void OnEditChange(UINT id);
  void OnCommand(UINT id);
  void OnSlaveListClick();
  void OnJoin();
  void OnChangePassword();
  void OnDeleteSlave();
  // Builds and queues an account frame; the sheet waits for the answer.
  bool SendAccount(uint8_t command, const std::wstring& id, const std::wstring& password, bool withFlags, bool control,
                   bool show, Pending pending, const wchar_t* waiting);
  bool Queue(const std::vector<uint8_t>& frame, Pending pending, const wchar_t* waiting);
  void SetSheetEnabled(bool enabled);
  bool IsMaster() const;
  void ShowCtl(fw::CWnd& wnd, bool show);
  void EnableCtl(fw::CWnd& wnd, bool enable);
  void ShowBtn(CBtnSkin& btn, bool show);
  void EnableBtn(CBtnSkin& btn, bool enable);
  void SetBtnText(CBtnSkin& btn, const wchar_t* text);
  bool Checked(const fw::CWnd& box) const;
  void Check(fw::CWnd& box, bool checked);
  std::wstring Text(const fw::CWnd& wnd) const;

  CMainFrame* m_pFrame;   // not owned
  CDlgOptions* m_pSheet;  // not owned: the sheet that holds the page
  uint16_t m_nViewMode = kLoggedOut;
  uint16_t m_nSlaveCount = 0;
  int m_nSelectedRow = 0;  // "No." of the chosen row, 0 none
  bool m_bRemember = false;
  std::wstring m_strRememberedId;
  Pending m_pending;
  fw::CFont m_fontStatus;
  fw::CWnd m_lblHeading, m_lblLine, m_lblId, m_lblPassword, m_lblSlaveId, m_lblSlavePassword, m_lblStatus;
  fw::CWnd m_edtId, m_edtPassword, m_edtSlaveId, m_edtSlavePassword;
  fw::CWnd m_chkControl, m_chkShow, m_chkSaveId;
  CBtnSkin m_btnAdd{kIdAdd}, m_btnDelete{kIdDelete}, m_btnJoin{kIdJoin}, m_btnLogin{kIdLogin},
      m_btnChangePassword{kIdChangePassword};
  CListSlave m_list;
};
