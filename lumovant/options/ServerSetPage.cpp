#include "options/ServerSetPage.h"

#include "app/AppHelpers.h"
#include "app/LumovaApp.h"
#include "options/DlgChangePasswd.h"
#include "options/DlgOptions.h"
#include "options/OptionsControls.h"
#include "options/email_address.h"
#include "server/account_frames.h"
#include "server/server_frame.h"
#include "shell/MainFrame.h"

namespace {

constexpr int kButtonX = 290;
constexpr int kWideButton = 136;
constexpr size_t kMinPasswordChars = 4;

bool ValidLoginInput(const std::wstring& id, const std::wstring& password) {
  return core::IsValidEmailAddress(ToAnsi(id)) && password.size() >= kMinPasswordChars;
}

}  // namespace

CServerSetPage::CServerSetPage(CMainFrame* frame, CDlgOptions* sheet) : m_pFrame(frame), m_pSheet(sheet) {
  // The remembered ID; never a password: none is ever written.
  const std::wstring ini = options::ConfigPath(frame ? frame->ProgramFolder() : std::wstring(), L"ServerSetPage.ini");
  wchar_t id[128] = {};
  ::GetPrivateProfileStringW(L"CONNECT_INFO", L"LOGIN_ID", L"", id, 128, ini.c_str());
  wchar_t check[8] = {};
  ::GetPrivateProfileStringW(L"CONNECT_INFO", L"LOGIN_CHECKBOX", L"", check, 8, ini.c_str());
  m_strRememberedId = id;
  m_bRemember = std::wstring(check) == L"1";
}

CServerSetPage::~CServerSetPage() {
  if (IsWindow()) DestroyWindow();
}

std::wstring CServerSetPage::GetLoginID(CMainFrame* frame) {
  return frame ? frame->Server().Link().LoginId() : std::wstring();
}

std::wstring CServerSetPage::AccountDialogId() const { return IsMaster() ? Text(m_edtSlaveId) : GetLoginID(m_pFrame); }

bool CServerSetPage::IsMaster() const { return m_pFrame && m_pFrame->Server().Link().Master(); }

BOOL CServerSetPage::OnInitDialog() {
  m_fontStatus.Reset(::CreateFontW(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"굴림"));
  if (!m_list.IsWindow()) m_list.CreateList(RECT{10, 112, 420, 292}, this, kIdSlaveList, options::ControlFont());
  CreateLabels();
  CreateButtons();
  CreateEdits();
  CreateCheckBoxes();
  m_nSlaveCount = 0;  // the list is empty until the server's list fills it
  if (!GetLoginID(m_pFrame).empty()) {
    SetViewMode(kLoggedIn);
    if (m_pSheet && !m_pSheet->IsClosing() && m_pFrame) m_pFrame->Server().Link().SendServerFlag(!IsMaster());
  } else {
    SetViewMode(kLoggedOut);
  }
  if (m_bRemember) {
    m_edtId.SetWindowText(m_strRememberedId.c_str());
    Check(m_chkSaveId, true);
  }
  return TRUE;
}

void CServerSetPage::CreateLabels() {
  options::MakeLabel(m_lblHeading, L"Server Set", SS_LEFT, RECT{5, 10, 90, 30}, this);
  options::MakeLabel(m_lblLine, L"", SS_GRAYFRAME, RECT{95, 18, 420, 20}, this);
  options::MakeLabel(m_lblId, L"ID(email)", SS_LEFT, RECT{10, 37, 90, 55}, this);
  options::MakeLabel(m_lblPassword, L"Password", SS_LEFT, RECT{10, 62, 90, 80}, this);
  options::MakeLabel(m_lblSlaveId, L"ID(email)", SS_LEFT, RECT{10, 304, 90, 322}, this);
  options::MakeLabel(m_lblSlavePassword, L"Password", SS_LEFT, RECT{10, 329, 90, 347}, this);
  options::MakeLabel(m_lblStatus, L"", SS_LEFT | SS_NOPREFIX, RECT{10, 88, 295, 106}, this);
  if (m_fontStatus) m_lblStatus.SetFont(m_fontStatus, FALSE);
}

void CServerSetPage::CreateButtons() {
  const struct {
    CBtnSkin* btn;
    UINT bitmap;
    int x, y;
    const wchar_t* text;
  } buttons[] = {
      {&m_btnLogin, 313, kButtonX, 33, L"Login"},
      {&m_btnJoin, 313, kButtonX, 58, L"New account"},
      {&m_btnChangePassword, 313, kButtonX, 83, L"Change password"},
      {&m_btnAdd, 312, kButtonX, 300, L"Add"},
      {&m_btnDelete, 312, kButtonX + 60, 300, L"Delete"},
  };
  for (const auto& b : buttons) {
    if (b.btn->IsWindow()) continue;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // The long captions ("Modify Group ID", "Change password") take a
    // wider face than the large button's.
    HBITMAP wide = b.bitmap == 313 ? options::WidenButtonStrip(313, kWideButton) : nullptr;
    if (wide)
      b.btn->CreateStates(wide, 4, style, this, b.btn->GetNotifyId(), b.x, b.y);
    else
      b.btn->Create(b.bitmap, style, this, b.btn->GetNotifyId(), b.x, b.y);
    SetBtnText(*b.btn, b.text);
  }
}

void CServerSetPage::CreateEdits() {
  const DWORD style = WS_TABSTOP | ES_AUTOHSCROLL;
  options::MakeControl(m_edtId, L"EDIT", L"", style, RECT{95, 35, 284, 55}, this, kIdLoginId, WS_EX_CLIENTEDGE);
  options::MakeControl(m_edtPassword, L"EDIT", L"", style | ES_PASSWORD, RECT{95, 60, 284, 80}, this, kIdPassword,
                       WS_EX_CLIENTEDGE);
  options::MakeControl(m_edtSlaveId, L"EDIT", L"", style, RECT{95, 302, 284, 322}, this, kIdSlaveId, WS_EX_CLIENTEDGE);
  options::MakeControl(m_edtSlavePassword, L"EDIT", L"", style | ES_PASSWORD, RECT{95, 327, 284, 347}, this,
                       kIdSlavePassword, WS_EX_CLIENTEDGE);
  m_edtPassword.SendMessage(EM_SETPASSWORDCHAR, L'*');
  m_edtSlavePassword.SendMessage(EM_SETPASSWORDCHAR, L'*');
  // The account block carries no more; longer input is refused as typed.
  m_edtId.SendMessage(EM_LIMITTEXT, core::kMaxAccountIdBytes);
  m_edtSlaveId.SendMessage(EM_LIMITTEXT, core::kMaxAccountIdBytes);
  m_edtPassword.SendMessage(EM_LIMITTEXT, core::kMaxAccountPasswordBytes);
  m_edtSlavePassword.SendMessage(EM_LIMITTEXT, core::kMaxAccountPasswordBytes);
  if (HFONT panel = theApp.m_fontPanel) m_edtPassword.SetFont(panel, FALSE);
}

void CServerSetPage::CreateCheckBoxes() {
  const DWORD style = WS_TABSTOP | BS_AUTOCHECKBOX;
  options::MakeControl(m_chkControl, L"BUTTON", L"Equipment control", style, RECT{95, 352, 245, 372}, this, kIdControl);
  options::MakeControl(m_chkShow, L"BUTTON", L"Show equipment", style, RECT{250, 352, 400, 372}, this, kIdShow);
  options::MakeControl(m_chkSaveId, L"BUTTON", L"Save ID", style, RECT{95, 84, 200, 104}, this, kIdSaveId);
  // The status line sits where "Save ID" is while logged out.
}

// ---- small control helpers ---------------------------------------------------

void CServerSetPage::ShowCtl(fw::CWnd& wnd, bool show) {
  if (wnd.IsWindow()) wnd.ShowWindow(show ? SW_SHOW : SW_HIDE);
}
void CServerSetPage::EnableCtl(fw::CWnd& wnd, bool enable) {
  if (wnd.IsWindow()) wnd.EnableWindow(enable ? TRUE : FALSE);
}
void CServerSetPage::ShowBtn(CBtnSkin& btn, bool show) { ShowCtl(btn, show); }
void CServerSetPage::EnableBtn(CBtnSkin& btn, bool enable) {
  btn.m_bEnabled = enable ? TRUE : FALSE;
  EnableCtl(btn, enable);
  if (btn.IsWindow()) btn.Invalidate();
}
void CServerSetPage::SetBtnText(CBtnSkin& btn, const wchar_t* text) {
  if (!btn.IsWindow()) return;
  btn.SetWindowText(text);
  btn.SetCaption(text, 0, 0, btn.GetStateWidth(), btn.GetStateHeight(), RGB(255, 255, 255), 9, TRUE, FALSE, TRUE);
}
bool CServerSetPage::Checked(const fw::CWnd& box) const {
  return box.IsWindow() && box.SendMessage(BM_GETCHECK) == BST_CHECKED;
}
void CServerSetPage::Check(fw::CWnd& box, bool checked) {
  if (box.IsWindow()) box.SendMessage(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
}
std::wstring CServerSetPage::Text(const fw::CWnd& wnd) const { return options::WindowText(wnd.m_hWnd); }

// ---- view modes ---------------------------------------------------------------

void CServerSetPage::SetViewMode(uint16_t mode) {
  m_nViewMode = mode;
  if (!IsWindow()) return;
  if (mode == kLoggedOut) {
    EnableCtl(m_edtId, true);
    m_edtPassword.SetWindowText(L"");
    ShowCtl(m_edtPassword, true);
    EnableCtl(m_edtPassword, true);
    ShowCtl(m_lblPassword, true);
    m_edtSlaveId.SetWindowText(L"");
    m_edtSlavePassword.SetWindowText(L"");
    for (fw::CWnd* w : {&m_edtSlaveId, &m_edtSlavePassword, &m_lblSlaveId, &m_lblSlavePassword, &m_chkControl,
                        &m_chkShow, static_cast<fw::CWnd*>(&m_list)})
      ShowCtl(*w, false);
    ShowBtn(m_btnAdd, false);
    ShowBtn(m_btnDelete, false);
    ShowBtn(m_btnChangePassword, false);
    SetBtnText(m_btnLogin, L"Login");
    EnableBtn(m_btnLogin, ValidLoginInput(Text(m_edtId), Text(m_edtPassword)));
    SetBtnText(m_btnJoin, L"New account");
    EnableBtn(m_btnJoin, true);
    ShowCtl(m_chkSaveId, true);
    EnableCtl(m_chkSaveId, true);
    SetStatusText(L"");
  } else if (mode == kAddingSlave) {
    m_list.ClearSelection();
    m_edtSlaveId.SetWindowText(L"");
    m_edtSlavePassword.SetWindowText(L"");
    for (fw::CWnd* w : {&m_edtSlaveId, &m_edtSlavePassword, &m_chkControl, &m_chkShow}) {
      ShowCtl(*w, true);
      EnableCtl(*w, true);
    }
    ShowCtl(m_lblSlaveId, true);
    ShowCtl(m_lblSlavePassword, true);
    Check(m_chkControl, true);
    Check(m_chkShow, true);
    ShowBtn(m_btnAdd, false);
    ShowBtn(m_btnDelete, false);
    SetBtnText(m_btnLogin, L"Save");
    EnableBtn(m_btnLogin, false);
    SetBtnText(m_btnJoin, L"Cancel");
    EnableBtn(m_btnJoin, true);
    ShowCtl(m_chkSaveId, false);
  } else {
    if (Text(m_edtId).empty()) m_edtId.SetWindowText(GetLoginID(m_pFrame).c_str());
    EnableCtl(m_edtId, false);
    // The password is not kept in a hidden field once it has done its work.
    m_edtPassword.SetWindowText(L"");
    ShowCtl(m_edtPassword, false);
    EnableCtl(m_edtPassword, false);
    ShowCtl(m_lblPassword, false);
    ShowCtl(m_chkSaveId, false);
    SetBtnText(m_btnLogin, L"Logout");
    EnableBtn(m_btnLogin, true);
    const bool master = IsMaster();
    ShowCtl(m_list, master);
    ShowBtn(m_btnAdd, master);
    ShowBtn(m_btnDelete, master);
    ShowBtn(m_btnChangePassword, master);
    ShowCtl(m_lblSlavePassword, false);
    ShowCtl(m_edtSlavePassword, false);
    if (master) {
      EnableBtn(m_btnAdd, true);
      EnableBtn(m_btnDelete, false);
      SetBtnText(m_btnJoin, L"Modify Group ID");
      EnableBtn(m_btnJoin, false);
      m_edtSlaveId.SetWindowText(L"");
      ShowCtl(m_edtSlaveId, true);
      ShowCtl(m_lblSlaveId, true);
      EnableCtl(m_edtSlaveId, false);
      ShowCtl(m_chkControl, false);
      ShowCtl(m_chkShow, false);
      EnableBtn(m_btnChangePassword, true);
      m_list.ClearSelection();
      m_nSelectedRow = 0;
    } else {
      ShowCtl(m_edtSlaveId, false);
      ShowCtl(m_lblSlaveId, false);
      SetBtnText(m_btnJoin, L"Modify");
      EnableBtn(m_btnJoin, true);
      ShowCtl(m_chkShow, true);
      EnableCtl(m_chkShow, false);
      ShowCtl(m_chkControl, false);
    }
  }
  Invalidate();
}

// ---- what the link tells ------------------------------------------------------

void CServerSetPage::AddSlaveEntry(const std::string& id, bool control, bool show) {
  if (IsMaster()) {
    if (m_nSlaveCount >= CListSlave::kRows) return;  // the list shows 20 at most
    if (m_list.IsWindow()) m_list.FillRow(m_nSlaveCount, FromAnsi(id), control, show);
    ++m_nSlaveCount;
  } else {
    Check(m_chkControl, control);
    Check(m_chkShow, show);
  }
}

void CServerSetPage::ClearSlaveList() {
  if (m_list.IsWindow()) m_list.InsertEmptyRows();
  m_nSlaveCount = 0;
  m_nSelectedRow = 0;
}

void CServerSetPage::SetStatusText(const std::wstring& text) {
  if (m_lblStatus.IsWindow()) m_lblStatus.SetWindowText(text.c_str());
}

std::wstring CServerSetPage::GetStatusText() const { return Text(m_lblStatus); }

std::wstring CServerSetPage::GetIDText() const { return Text(m_edtId); }

bool CServerSetPage::IsSaveIdChecked() const { return Checked(m_chkSaveId); }

void CServerSetPage::OnRequestAnswered(uint8_t command, uint8_t result, uint8_t detail) {
  if (command == 0 || command != m_pending.command) return;
  const bool success = result == 1 && (command != core::kSrvCreateMaster || detail == 0x10);
  const std::wstring& text = success ? m_pending.success : m_pending.failure;
  if (!text.empty()) SetStatusText(text);
  m_pending = Pending();
  // A login and a registration go on with a request of the link's own,
  // whose answer enables the sheet; any other answer ends the wait here,
  // refusals included.
  const bool continues = result == 1 && (command == core::kSrvLogin || command == core::kSrvRegisterSlave);
  if (!continues) SetSheetEnabled(true);
}

void CServerSetPage::OnRequestTimedOut(uint8_t command) {
  if (command == 0 || command != m_pending.command) return;
  // The request stays queued: a late answer may still bring the success.
  SetStatusText(m_pending.failure.empty() ? L"There is no response from the server." : m_pending.failure);
}

void CServerSetPage::SetSheetEnabled(bool enabled) {
  if (m_pSheet && m_pSheet->IsWindow()) m_pSheet->EnableWindow(enabled ? TRUE : FALSE);
}

// ---- the user ---------------------------------------------------------------------

void CServerSetPage::OnEditChange(UINT id) {
  if (m_nViewMode == kLoggedOut && (id == kIdLoginId || id == kIdPassword))
    EnableBtn(m_btnLogin, ValidLoginInput(Text(m_edtId), Text(m_edtPassword)));
  else if (m_nViewMode == kAddingSlave && (id == kIdSlaveId || id == kIdSlavePassword))
    EnableBtn(m_btnLogin, ValidLoginInput(Text(m_edtSlaveId), Text(m_edtSlavePassword)));
}

void CServerSetPage::OnSlaveListClick() {
  const int row = m_list.LastSelectedRow();
  const std::wstring number = m_list.CellText(row, CListSlave::kColNumber);
  if (row < 0 || number.empty()) {
    m_nSelectedRow = 0;
    EnableBtn(m_btnDelete, false);
    EnableBtn(m_btnJoin, m_nViewMode == kAddingSlave);
    EnableCtl(m_edtSlavePassword, false);
    EnableCtl(m_chkControl, false);
    EnableCtl(m_chkShow, false);
    m_edtSlaveId.SetWindowText(L"");
    return;
  }
  EnableBtn(m_btnDelete, true);
  EnableBtn(m_btnJoin, true);
  EnableCtl(m_edtSlavePassword, true);
  EnableCtl(m_chkControl, true);
  EnableCtl(m_chkShow, true);
  if (m_nViewMode == kAddingSlave) {
    m_list.ClearSelection();
    return;
  }
  m_nSelectedRow = _wtoi(number.c_str());
  m_edtSlaveId.SetWindowText(m_list.CellText(row, CListSlave::kColId).c_str());
  Check(m_chkControl, m_list.CellText(row, CListSlave::kColControl) != L"Not allowed");
  Check(m_chkShow, m_list.CellText(row, CListSlave::kColShow) != L"HIDE");
}

void CServerSetPage::OnCommand(UINT id) {
  switch (id) {
    case kIdAdd:
      if (m_nSlaveCount >= CListSlave::kRows)
        AskUser(L"Unable to add more than 20.", L"ERROR", MB_OK | MB_ICONERROR);
      else
        SetViewMode(kAddingSlave);
      break;
    case kIdDelete: OnDeleteSlave(); break;
    case kIdJoin: OnJoin(); break;
    case kIdLogin:
      // A disabled button can still be pressed by a posted click: the
      // input is checked again here.
      if (m_nViewMode == kLoggedOut) {
        if (!ValidLoginInput(Text(m_edtId), Text(m_edtPassword))) break;
        std::wstring password = Text(m_edtPassword);
        SendAccount(core::kSrvLogin, Text(m_edtId), password, false, false, false, Pending{core::kSrvLogin, L"", L""},
                    L"Try login");
        options::Wipe(&password);
      } else if (m_nViewMode == kAddingSlave) {
        if (!ValidLoginInput(Text(m_edtSlaveId), Text(m_edtSlavePassword))) break;
        std::wstring password = Text(m_edtSlavePassword);
        SendAccount(core::kSrvRegisterSlave, Text(m_edtSlaveId), password, true, Checked(m_chkControl),
                    Checked(m_chkShow), Pending{core::kSrvRegisterSlave, L"", L""}, L"Try registering");
        options::Wipe(&password);
      } else if (m_pFrame) {
        m_pFrame->Server().Link().SendLogoutRequest();
      }
      break;
    case kIdChangePassword: OnChangePassword(); break;
    default: break;
  }
}

void CServerSetPage::OnDeleteSlave() {
  if (m_nSelectedRow <= 0) return;
  const std::wstring id = m_list.CellText(m_nSelectedRow - 1, CListSlave::kColId);
  if (AskUser(L"Are you sure you want to delete the selected ID: " + id + L"?", L"ID deleted",
              MB_YESNO | MB_ICONWARNING) != IDYES)
    return;
  std::vector<uint8_t> frame;
  if (core::BuildDeleteSlaveFrame(ToAnsi(Text(m_edtSlaveId)), &frame) != core::AccountFrameResult::kOk) return;
  Queue(frame, Pending{core::kSrvDeleteSlave, L"", L""}, L"Try delete");
}

void CServerSetPage::OnJoin() {
  if (m_nViewMode == kAddingSlave) {
    SetViewMode(kLoggedIn);
    return;
  }
  AccountInput in;
  if (m_nViewMode == kLoggedOut) {
    if (!RunAccountDialog(2, &in) || in.id.empty() || in.password.empty()) return options::Wipe(&in.password);
    if (AskUser(L"Create Master ID?", L"Create ID information", MB_YESNO | MB_ICONWARNING) == IDYES)
      SendAccount(core::kSrvCreateMaster, in.id, in.password, false, false, false,
                  Pending{core::kSrvCreateMaster, L"A master account was created.", L"Master ID Creating failed."},
                  L"Try creating the master account");
    return options::Wipe(&in.password);
  }
  if (!RunAccountDialog(1, &in)) return options::Wipe(&in.password);
  if (AskUser(L"Change the information?", L"Change information", MB_YESNO | MB_ICONWARNING) == IDYES) {
    const std::wstring id = IsMaster() ? Text(m_edtSlaveId) : GetLoginID(m_pFrame);
    SendAccount(core::kSrvModifyAccount, id, in.password, true, in.control, in.show,
                Pending{core::kSrvModifyAccount, L"Slave Modified.", L"Modify failed."}, L"Try modify");
  }
  options::Wipe(&in.password);
}

void CServerSetPage::OnChangePassword() {
  if (!IsMaster()) return;
  AccountInput in;
  if (!RunAccountDialog(0, &in) || in.password.empty()) return options::Wipe(&in.password);
  if (AskUser(L"Change the information?", L"Change information", MB_YESNO | MB_ICONWARNING) == IDYES)
    SendAccount(core::kSrvModifyAccount, GetLoginID(m_pFrame), in.password, true, false, false,
                Pending{core::kSrvModifyAccount, L"Password changed.", L"Password change failed."},
                L"Try change password");
  options::Wipe(&in.password);
}

bool CServerSetPage::SendAccount(uint8_t command, const std::wstring& id, const std::wstring& password, bool withFlags,
                                 bool control, bool show, Pending pending, const wchar_t* waiting) {
  if (!m_pFrame) return false;
  std::vector<uint8_t> frame;
  const core::AccountFrameResult r =
      m_pFrame->Server().BuildAccountFrame(command, id, password, withFlags, control, show, &frame);
  if (r != core::AccountFrameResult::kOk) {
    AskUser(CServerLink::RefusalText(r), options::kAppTitle, MB_OK | MB_ICONERROR);
    return false;
  }
  const bool queued = Queue(frame, std::move(pending), waiting);
  ::SecureZeroMemory(frame.data(), frame.size());
  return queued;
}

bool CServerSetPage::Queue(const std::vector<uint8_t>& frame, Pending pending, const wchar_t* waiting) {
  if (!m_pFrame) return false;
  SetStatusText(waiting);
  m_pending = std::move(pending);
  SetSheetEnabled(false);
  if (!m_pFrame->Server().Link().QueueServerRequest(frame)) {
    m_pending = Pending();
    SetSheetEnabled(true);
    SetStatusText(L"The request could not be sent.");
    return false;
  }
  return true;
}

int CServerSetPage::AskUser(const std::wstring& text, const wchar_t* caption, UINT type) {
  return ::MessageBoxW(m_pSheet && m_pSheet->IsWindow() ? m_pSheet->m_hWnd : m_hWnd, text.c_str(), caption, type);
}

bool CServerSetPage::RunAccountDialog(int mode, AccountInput* input) {
  CDlgChangePasswd dlg(this, mode);
  if (dlg.DoModal(this) != IDOK) return false;
  input->id = dlg.GetID();
  input->password = dlg.GetPassword();
  input->show = dlg.m_bShow;
  input->control = dlg.m_bControl;
  return true;
}

LRESULT CServerSetPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      if (HIWORD(wParam) == EN_CHANGE && id >= kIdLoginId && id <= kIdLoginId + 4) {
        OnEditChange(id);
        return 0;
      }
      if (HIWORD(wParam) == BN_CLICKED && id >= kIdAdd && id <= kIdAdd + 5) {
        OnCommand(id);
        return 0;
      }
      break;
    }
    case WM_NOTIFY: {
      const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr && hdr->idFrom == kIdSlaveList && hdr->code == NM_CLICK) {
        OnSlaveListClick();
        return 0;
      }
      // A row chosen with the keyboard counts as a click on it.
      if (hdr && hdr->idFrom == kIdSlaveList && hdr->code == LVN_ITEMCHANGED) {
        const NMLISTVIEW* lv = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if ((lv->uNewState & LVIS_SELECTED) && !(lv->uOldState & LVIS_SELECTED)) OnSlaveListClick();
      }
      break;
    }
    default: break;
  }
  return CPropertyPageEx::WindowProc(msg, wParam, lParam);
}
