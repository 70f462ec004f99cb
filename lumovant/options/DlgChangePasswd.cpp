#include "options/DlgChangePasswd.h"

#include "app/AppHelpers.h"
#include "options/OptionsControls.h"
#include "options/ServerSetPage.h"
#include "server/account_frames.h"

namespace {

const wchar_t* Caption(int mode) {
  switch (mode) {
    case 0: return L"Change password";
    case 1: return L"Modify account";
    default: return L"Create ID";
  }
}

}  // namespace

CDlgChangePasswd::CDlgChangePasswd(CServerSetPage* page, int mode) : m_pPage(page), m_nMode(mode) {
  m_nTemplateId = 332;
}

CDlgChangePasswd::~CDlgChangePasswd() {
  options::Wipe(&m_strPassword);
  if (IsWindow()) DestroyWindow();
}

BOOL CDlgChangePasswd::OnInitDialog() {
  const int w = m_nMode == 1 ? 280 : 250, h = m_nMode == 1 ? 193 : 145;
  // A skinned popup: the skin draws its caption, and Cancel closes it. The
  // small template's own caption and close box would only stand over that.
  const LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION | WS_SYSMENU));
  SetWindowText(Caption(m_nMode));
  SetTitle(Caption(m_nMode), 15, 6, w - 15, 26);
  LoadSkin();
  // Centred on the parent page's sheet (the screen without one).
  RECT over{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  if (HWND parent = GetParent()) ::GetWindowRect(parent, &over);
  ::SetWindowPos(m_hWnd, nullptr, over.left + ((over.right - over.left) - w) / 2,
                 over.top + ((over.bottom - over.top) - h) / 2, w, h, SWP_NOZORDER | SWP_FRAMECHANGED);

  const DWORD edit = WS_TABSTOP | ES_AUTOHSCROLL;
  const DWORD secret = edit | ES_PASSWORD;
  const int left = 95, right = w - 15;
  int top = 38;
  const wchar_t* const labels0[] = {L"Password", L"Confirm"};
  const wchar_t* const labels1[] = {L"Select ID", L"Password", L"Confirm"};
  const wchar_t* const labels2[] = {L"Create ID", L"Password"};
  const wchar_t* const* labels = m_nMode == 1 ? labels1 : m_nMode == 2 ? labels2 : labels0;
  const int rows = m_nMode == 1 ? 3 : 2;
  for (int i = 0; i < rows; ++i)
    options::MakeLabel(m_lbl[i], labels[i], SS_LEFT, RECT{15, top + 2 + 27 * i, left - 5, top + 20 + 27 * i}, this);
  if (m_nMode == 1) {
    options::MakeControl(m_edtSelectedId, L"EDIT", L"", edit | WS_DISABLED, RECT{left, top, right, top + 20}, this,
                         kIdSelectedId, WS_EX_CLIENTEDGE);
    top += 27;
  }
  // Tab order: the two edits, the boxes, OK, Cancel (creation order).
  options::MakeControl(m_edtFirst, L"EDIT", L"", m_nMode == 2 ? edit : secret, RECT{left, top, right, top + 20}, this,
                       kIdFirst, WS_EX_CLIENTEDGE);
  options::MakeControl(m_edtSecond, L"EDIT", L"", secret, RECT{left, top + 27, right, top + 47}, this, kIdSecond,
                       WS_EX_CLIENTEDGE);
  for (fw::CWnd* e : {&m_edtFirst, &m_edtSecond})
    if (::GetWindowLongPtrW(e->m_hWnd, GWL_STYLE) & ES_PASSWORD) e->SendMessage(EM_SETPASSWORDCHAR, L'*');
  if (m_nMode == 1) {
    const bool master = m_pPage && !m_pPage->IsSlaveView();
    options::MakeControl(m_chkShow, L"BUTTON", L"Show equipment", WS_TABSTOP | BS_AUTOCHECKBOX,
                         RECT{15, top + 56, 135, top + 76}, this, kIdShow);
    options::MakeControl(m_chkControl, L"BUTTON", L"Equipment control", WS_TABSTOP | BS_AUTOCHECKBOX,
                         RECT{140, top + 56, right, top + 76}, this, kIdControl);
    if (m_pPage) {
      m_edtSelectedId.SetWindowText(m_pPage->AccountDialogId().c_str());
      m_chkShow.SendMessage(BM_SETCHECK, m_pPage->ShowChecked() ? BST_CHECKED : BST_UNCHECKED);
      m_chkControl.SendMessage(BM_SETCHECK, m_pPage->ControlChecked() ? BST_CHECKED : BST_UNCHECKED);
    }
    if (!master) {
      m_chkControl.ShowWindow(SW_HIDE);
      m_chkControl.EnableWindow(FALSE);
    }
  }
  const struct {
    CBtnSkin* btn;
    int x;
    const wchar_t* text;
  } buttons[] = {{&m_btnOk, w - 130, L"OK"}, {&m_btnCancel, w - 70, L"Cancel"}};
  for (const auto& b : buttons) {
    if (b.btn->IsWindow()) continue;
    b.btn->Create(312, WS_CHILD | WS_VISIBLE | WS_TABSTOP, this, b.btn->GetNotifyId(), b.x, h - 35);
    b.btn->SetCaption(b.text, 0, 0, b.btn->GetStateWidth(), b.btn->GetStateHeight(), RGB(255, 255, 255), 9, TRUE, FALSE,
                      TRUE);
  }
  EnableOk(false);
  ::SetFocus(m_edtFirst.m_hWnd);
  return FALSE;
}

std::string CDlgChangePasswd::AnsiText(const fw::CWnd& edit) const { return ToAnsi(options::WindowText(edit.m_hWnd)); }

void CDlgChangePasswd::EnableOk(bool enable) {
  m_bOkEnabled = enable;
  m_btnOk.m_bEnabled = enable ? TRUE : FALSE;
  m_btnOk.EnableWindow(enable ? TRUE : FALSE);
  m_btnOk.Invalidate();
}

bool CDlgChangePasswd::IsOkEnabled() const { return m_bOkEnabled; }

void CDlgChangePasswd::OnEditChange(UINT id) {
  std::string first = AnsiText(m_edtFirst), second = AnsiText(m_edtSecond);
  EnableOk(core::AccountOkAfterEdit(static_cast<core::AccountDialogMode>(m_nMode), first, second, id == kIdFirst));
  options::Wipe(&first);
  options::Wipe(&second);
}

void CDlgChangePasswd::OnCheckBoxClicked() {
  if (m_nMode != 1) return;
  std::string first = AnsiText(m_edtFirst), second = AnsiText(m_edtSecond);
  EnableOk(core::AccountOkAfterCheck(first, second));
  options::Wipe(&first);
  options::Wipe(&second);
}

void CDlgChangePasswd::ShowRefusal(const std::wstring& text) {
  ::MessageBoxW(m_hWnd, text.c_str(), options::kAppTitle, MB_OK | MB_ICONWARNING);
}

void CDlgChangePasswd::OnButton(UINT id) {
  if (id == kIdCancel) {
    EndDialog(IDCANCEL);
    return;
  }
  if (id != kIdOk || !m_bOkEnabled) return;
  std::string first = AnsiText(m_edtFirst), second = AnsiText(m_edtSecond);
  const std::wstring tooLong =
      m_nMode == 2 ? core::AccountInputTooLong(first, second) : core::AccountInputTooLong(std::string(), first);
  options::Wipe(&first);
  options::Wipe(&second);
  if (!tooLong.empty()) {
    ShowRefusal(tooLong);
    return;
  }
  if (m_nMode == 2) {
    m_strId = options::WindowText(m_edtFirst.m_hWnd);
    m_strPassword = options::WindowText(m_edtSecond.m_hWnd);
  } else {
    m_strPassword = options::WindowText(m_edtFirst.m_hWnd);
    if (m_nMode == 1) {
      m_bShow = m_chkShow.SendMessage(BM_GETCHECK) == BST_CHECKED;
      m_bControl = m_chkControl.SendMessage(BM_GETCHECK) == BST_CHECKED;
    }
  }
  EndDialog(IDOK);
}

void CDlgChangePasswd::OnOK() { OnButton(kIdOk); }
void CDlgChangePasswd::OnCancel() { OnButton(kIdCancel); }

LRESULT CDlgChangePasswd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == EN_CHANGE && id >= kIdFirst && id <= kIdFirst + 3) {
      OnEditChange(id);
      return 0;
    }
    if (HIWORD(wParam) == BN_CLICKED && (id == kIdOk || id == kIdCancel)) {
      OnButton(id);
      return 0;
    }
    if (HIWORD(wParam) == BN_CLICKED && id >= kIdShow && id <= kIdShow + 2) {
      OnCheckBoxClicked();
      return 0;
    }
  }
  return CDlgSkin::WindowProc(msg, wParam, lParam);
}
