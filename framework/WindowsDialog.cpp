#include "WindowsDialog.h"

#include <string>

#include "MdiFrame.h"

namespace fw {
namespace {

struct ButtonLook {
  UINT id;
  const wchar_t* text;
};

const ButtonLook kButtons[] = {
    {CWindowsDialog::IDC_ACTIVATE, L"&Activate"},
    {IDOK, L"&OK"},
    {CWindowsDialog::IDC_CLOSE_WINDOWS, L"&Close Window(s)"},
    {CWindowsDialog::IDC_CASCADE, L"C&ascade"},
    {CWindowsDialog::IDC_TILE_HORZ, L"Tile &Horizontally"},
    {CWindowsDialog::IDC_TILE_VERT, L"Tile &Vertically"},
    {CWindowsDialog::IDC_MINIMIZE, L"&Minimize"},
};

constexpr int kMargin = 10, kListW = 300, kButtonW = 124, kButtonH = 25, kGap = 6;

}  // namespace

CWindowsDialog::CWindowsDialog(CMDIFrameWnd* frame) : CDialog(kTemplateId), m_pFrame(frame) {
  if (!FindDialogTemplate(kTemplateId, nullptr)) {
    DialogTemplateLayout layout;
    layout.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    layout.title = L"Windows";
    RegisterDialogTemplate(kTemplateId, layout);
  }
}

BOOL CWindowsDialog::OnInitDialog() {
  const int rows = static_cast<int>(std::size(kButtons));
  const int clientH = kMargin * 2 + rows * kButtonH + (rows - 1) * kGap;
  const int clientW = kMargin * 3 + kListW + kButtonW;
  RECT rc = {0, 0, clientW, clientH};
  ::AdjustWindowRectEx(&rc, static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)));
  RECT owner;
  ::GetWindowRect(m_pFrame ? m_pFrame->m_hWnd : ::GetDesktopWindow(), &owner);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  ::SetWindowPos(m_hWnd, nullptr, owner.left + (owner.right - owner.left - w) / 2,
                 owner.top + (owner.bottom - owner.top - h) / 2, w, h, SWP_NOZORDER);

  HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  HINSTANCE inst = ::GetModuleHandleW(nullptr);
  m_hList = ::CreateWindowExW(
      WS_EX_CLIENTEDGE, L"LISTBOX", nullptr,
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, kMargin,
      kMargin, kListW, clientH - 2 * kMargin, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_WINDOW_LIST)),
      inst, nullptr);
  ::SendMessageW(m_hList, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  int y = kMargin;
  for (const ButtonLook& b : kButtons) {
    HWND button = ::CreateWindowExW(
        0, L"BUTTON", b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | (b.id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
        kMargin * 2 + kListW, y, kButtonW, kButtonH, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(b.id)), inst,
        nullptr);
    ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    y += kButtonH + kGap;
  }
  FillList();
  ::SetFocus(m_hList);
  return FALSE;  // focus set here
}

void CWindowsDialog::FillList() {
  ::SendMessageW(m_hList, LB_RESETCONTENT, 0, 0);
  if (!m_pFrame) return;
  const HWND active = m_pFrame->MDIGetActive();
  for (HWND child : m_pFrame->GetMDIChildren()) {
    wchar_t title[256] = {};
    ::GetWindowTextW(child, title, static_cast<int>(std::size(title)));
    const LRESULT i = ::SendMessageW(m_hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
    if (i < 0) continue;
    ::SendMessageW(m_hList, LB_SETITEMDATA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(child));
    if (child == active) ::SendMessageW(m_hList, LB_SETSEL, TRUE, i);
  }
  UpdateButtons();
}

std::vector<HWND> CWindowsDialog::Selected() const {
  std::vector<HWND> out;
  const LRESULT count = ::SendMessageW(m_hList, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (::SendMessageW(m_hList, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0) continue;
    HWND h = reinterpret_cast<HWND>(::SendMessageW(m_hList, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    if (::IsWindow(h)) out.push_back(h);
  }
  return out;
}

void CWindowsDialog::UpdateButtons() {
  const size_t n = Selected().size();
  ::EnableWindow(GetDlgItem(IDC_ACTIVATE), n == 1);
  for (UINT id : {IDC_CLOSE_WINDOWS, IDC_CASCADE, IDC_TILE_HORZ, IDC_TILE_VERT, IDC_MINIMIZE})
    ::EnableWindow(GetDlgItem(static_cast<int>(id)), n > 0);
}

void CWindowsDialog::OnButton(UINT id) {
  std::vector<HWND> chosen = Selected();
  if (chosen.empty() || !m_pFrame) return;
  HWND client = m_pFrame->m_hWndMDIClient;
  switch (id) {
    case IDC_ACTIVATE:
      if (::IsIconic(chosen[0])) ::SendMessageW(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(chosen[0]), 0);
      m_pFrame->MDIActivate(chosen[0]);
      EndDialog(IDOK);
      return;
    case IDC_CLOSE_WINDOWS:
      for (HWND h : chosen) ::SendMessageW(h, WM_CLOSE, 0, 0);
      FillList();
      return;
    case IDC_CASCADE: ::CascadeWindows(client, 0, nullptr, static_cast<UINT>(chosen.size()), chosen.data()); return;
    case IDC_TILE_HORZ:
    case IDC_TILE_VERT:
      ::TileWindows(client, id == IDC_TILE_HORZ ? MDITILE_HORIZONTAL : MDITILE_VERTICAL, nullptr,
                    static_cast<UINT>(chosen.size()), chosen.data());
      return;
    case IDC_MINIMIZE:
      for (HWND h : chosen) ::ShowWindow(h, SW_MINIMIZE);
      return;
  }
}

LRESULT CWindowsDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_WINDOW_LIST) {
      if (code == LBN_SELCHANGE)
        UpdateButtons();
      else if (code == LBN_DBLCLK)
        OnButton(IDC_ACTIVATE);
      return 0;
    }
    if (id >= IDC_ACTIVATE && id <= IDC_MINIMIZE && code == BN_CLICKED) {
      OnButton(id);
      return 0;
    }
  }
  return CDialog::WindowProc(msg, wParam, lParam);
}

}  // namespace fw
