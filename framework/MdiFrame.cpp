#include "MdiFrame.h"

#include <commctrl.h>

#include <algorithm>

#include "MdiChild.h"
#include "ResString.h"
#include "StatusBar.h"
#include "WindowsDialog.h"

namespace fw {
namespace {

// Posted once per burst of input so the bars are updated after it.
UINT IdleUpdateMessage() {
  static const UINT msg = ::RegisterWindowMessageW(L"fw.CMDIFrameWnd.IdleUpdate");
  return msg;
}

bool IsInputMessage(UINT msg) {
  return (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
         (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

// Menu items the frame does not update: system commands and the children
// the MDI client lists.
bool IsFrameCommand(UINT id) { return id != 0 && id < 0xF000; }

}  // namespace

// The MDICLIENT, subclassed so the frame can paint its empty background.
class CMDIFrameWnd::CMDIClient : public CWnd {
public:
  explicit CMDIClient(CMDIFrameWnd* frame) : m_frame(frame) {}

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_ERASEBKGND && m_frame->OnEraseMDIClientBackground(reinterpret_cast<HDC>(wParam))) return 1;
    return CWnd::WindowProc(msg, wParam, lParam);
  }

private:
  CMDIFrameWnd* m_frame;
};

CMDIFrameWnd::CMDIFrameWnd() {
  // Default() and every unhandled message go to DefFrameProc, not
  // DefWindowProc: CWnd calls the previous procedure when there is one.
  m_oldProc = &CMDIFrameWnd::FrameDefProc;
}

CMDIFrameWnd::~CMDIFrameWnd() = default;

LRESULT CALLBACK CMDIFrameWnd::FrameDefProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Only frames install this procedure, so the object (while bound) is one.
  auto* frame = static_cast<CMDIFrameWnd*>(CWnd::FromHandle(hwnd));
  HWND client = frame ? frame->m_hWndMDIClient : nullptr;
  return ::DefFrameProcW(hwnd, client, msg, wParam, lParam);
}

bool CMDIFrameWnd::CreateClient(HMENU windowMenu) {
  if (m_hWndMDIClient || !m_hWnd) return false;
  CLIENTCREATESTRUCT ccs{};
  ccs.hWindowMenu = windowMenu;
  ccs.idFirstChild = kFirstMDIChildId;
  HWND client = ::CreateWindowExW(0, L"MDICLIENT", nullptr,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL,
                                  0, 0, 0, 0, m_hWnd, nullptr, ::GetModuleHandleW(nullptr), &ccs);
  if (!client) return false;
  m_client = std::make_unique<CMDIClient>(this);
  m_client->SubclassWindow(client);
  m_hWndMDIClient = client;
  m_hWindowMenu = windowMenu;
  return true;
}

void CMDIFrameWnd::AddBar(CControlBar* bar) {
  if (bar && std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end()) m_bars.push_back(bar);
}

void CMDIFrameWnd::RemoveBar(CControlBar* bar) {
  m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), bar), m_bars.end());
  if (m_pMessageBar && static_cast<CControlBar*>(m_pMessageBar) == bar) m_pMessageBar = nullptr;
}

void CMDIFrameWnd::RecalcLayout() {
  if (!m_hWnd) return;
  RECT rc;
  GetClientRect(&rc);
  for (CControlBar* bar : m_bars) {
    // The bar's own style: a frame still hidden lays out its bars too.
    if (!bar->IsWindow() || !(::GetWindowLongPtrW(bar->m_hWnd, GWL_STYLE) & WS_VISIBLE)) continue;
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    switch (bar->GetDockSide()) {
      case DockSide::Top: {
        const int t = std::min(bar->CalcThickness(width), height);
        ::MoveWindow(bar->m_hWnd, rc.left, rc.top, width, t, TRUE);
        rc.top += t;
        break;
      }
      case DockSide::Bottom: {
        const int t = std::min(bar->CalcThickness(width), height);
        ::MoveWindow(bar->m_hWnd, rc.left, rc.bottom - t, width, t, TRUE);
        rc.bottom -= t;
        break;
      }
      case DockSide::Left: {
        const int t = std::min(bar->CalcThickness(height), width);
        ::MoveWindow(bar->m_hWnd, rc.left, rc.top, t, height, TRUE);
        rc.left += t;
        break;
      }
      case DockSide::Right: {
        const int t = std::min(bar->CalcThickness(height), width);
        ::MoveWindow(bar->m_hWnd, rc.right - t, rc.top, t, height, TRUE);
        rc.right -= t;
        break;
      }
    }
  }
  if (m_hWndMDIClient)
    ::MoveWindow(m_hWndMDIClient, rc.left, rc.top, std::max(0L, rc.right - rc.left), std::max(0L, rc.bottom - rc.top),
                 TRUE);
}

HWND CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
  BOOL max = FALSE;
  HWND active =
      m_hWndMDIClient
          ? reinterpret_cast<HWND>(::SendMessageW(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&max)))
          : nullptr;
  if (maximized) *maximized = active ? max : FALSE;
  return active;
}

CMDIChildWnd* CMDIFrameWnd::GetActiveChild() const {
  HWND active = MDIGetActive();
  // Null for a child that is not one of our objects.
  return active ? dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(active)) : nullptr;
}

std::vector<HWND> CMDIFrameWnd::GetMDIChildren() const {
  std::vector<HWND> out;
  if (!m_hWndMDIClient) return out;
  for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
    if (!::GetWindow(h, GW_OWNER)) out.push_back(h);  // icon titles are owned windows
  return out;
}

void CMDIFrameWnd::MDIActivate(HWND child) const {
  if (m_hWndMDIClient && child) ::SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
}
void CMDIFrameWnd::MDICascade() const { ::SendMessageW(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void CMDIFrameWnd::MDITile(bool horizontal) const {
  ::SendMessageW(m_hWndMDIClient, WM_MDITILE, horizontal ? MDITILE_HORIZONTAL : MDITILE_VERTICAL, 0);
}
void CMDIFrameWnd::MDIIconArrange() const { ::SendMessageW(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }

void CMDIFrameWnd::EnableWindowsDialog(UINT command, const std::wstring& menuText) {
  m_nWindowsDialogCmd = command;
  if (!m_hWindowMenu || command == 0) return;
  if (::GetMenuState(m_hWindowMenu, command, MF_BYCOMMAND) != static_cast<UINT>(-1)) return;
  if (::GetMenuItemCount(m_hWindowMenu) > 0) ::AppendMenuW(m_hWindowMenu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(m_hWindowMenu, MF_STRING, command, menuText.c_str());
}

void CMDIFrameWnd::ShowWindowsDialog() {
  CWindowsDialog dlg(this);
  dlg.DoModal(this);
}

void CMDIFrameWnd::SetMessageBar(CStatusBar* bar, UINT idleTextId) {
  m_pMessageBar = bar;
  m_nIdleTextId = idleTextId;
  SetMessageText(LoadResString(idleTextId));
}

void CMDIFrameWnd::SetMessageText(const std::wstring& text) {
  if (m_pMessageBar && m_pMessageBar->IsWindow()) m_pMessageBar->SetPaneText(0, text);
}

void CMDIFrameWnd::RequestIdleUpdate() {
  if (m_bIdlePending || !m_hWnd) return;
  m_bIdlePending = PostMessage(IdleUpdateMessage()) != FALSE;
}

void CMDIFrameWnd::UpdateBarsNow() {
  OnIdleUpdate();
  for (CControlBar* bar : m_bars)
    if (bar->IsWindow()) bar->UpdateCmdUI(*this);
}

void CMDIFrameWnd::UpdateCmdUI(CCmdUI& ui) {
  if (CMDIChildWnd* child = GetActiveChild()) {
    child->OnUpdateCmdUI(ui);
    if (ui.handled) return;
  }
  OnUpdateCmdUI(ui);
  if (ui.handled) return;
  switch (ui.id) {
    case kIdWindowArrange:
    case kIdWindowCascade:
    case kIdWindowTileHorz:
    case kIdWindowTileVert: ui.Enable(MDIGetActive() != nullptr); break;
    default:
      if (ui.id != 0 && ui.id == m_nWindowsDialogCmd) ui.Enable(true);
  }
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg) {
  if (IsInputMessage(msg->message)) RequestIdleUpdate();
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
    if (m_hWndMDIClient && ::TranslateMDISysAccel(m_hWndMDIClient, msg)) return TRUE;
    if (m_hAccel && ::TranslateAcceleratorW(m_hWnd, m_hAccel, msg)) return TRUE;
  }
  return FALSE;
}

void CMDIFrameWnd::OnInitMenuPopup(HMENU menu, bool systemMenu) {
  if (systemMenu || !menu) return;
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_ID | MIIM_FTYPE | MIIM_SUBMENU;
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &mii)) continue;
    if (mii.hSubMenu || (mii.fType & MFT_SEPARATOR) || !IsFrameCommand(mii.wID)) continue;
    CCmdUI ui;
    ui.id = mii.wID;
    UpdateCmdUI(ui);
    const bool enabled = ui.handled && ui.enabled;
    ::EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    ::CheckMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (ui.checked ? MF_CHECKED : MF_UNCHECKED));
  }
}

bool CMDIFrameWnd::OnFrameCommand(UINT id) {
  if (CMDIChildWnd* child = GetActiveChild())
    if (child->OnCmdMsg(id)) return true;
  if (OnCommand(id)) return true;
  switch (id) {
    case kIdWindowArrange: MDIIconArrange(); return true;
    case kIdWindowCascade: MDICascade(); return true;
    case kIdWindowTileHorz: MDITile(true); return true;
    case kIdWindowTileVert: MDITile(false); return true;
  }
  if (id != 0 && id == m_nWindowsDialogCmd) {
    ShowWindowsDialog();
    return true;
  }
  return false;
}

void CMDIFrameWnd::OnMenuSelect(UINT id, UINT flags, HMENU menu) {
  if (flags == 0xFFFF && !menu) {
    SetMessageText(LoadResString(m_nIdleTextId));
    return;
  }
  if ((flags & (MF_POPUP | MF_SEPARATOR)) || !IsFrameCommand(id))
    SetMessageText(std::wstring());
  else
    SetMessageText(CommandString(id, 0));
}

LRESULT CMDIFrameWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == IdleUpdateMessage() && msg != 0) {
    m_bIdlePending = false;
    UpdateBarsNow();
    return 0;
  }
  switch (msg) {
    case WM_SIZE:
      // The frame places the client itself: DefFrameProc would give it the
      // whole client area, bars included.
      if (wParam != SIZE_MINIMIZED) RecalcLayout();
      return 0;
    case WM_COMMAND:
      // Bar buttons (lParam = the bar) and menus/accelerators (lParam = 0);
      // notifications of other controls go on to the default handling.
      if (lParam == 0 || HIWORD(wParam) == BN_CLICKED) {
        if (OnFrameCommand(LOWORD(wParam))) return 0;
      }
      break;
    case WM_INITMENUPOPUP:
      OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), HIWORD(lParam) != 0);
      break;  // DefFrameProc still sees it (the maximised child's system menu)
    case WM_MENUSELECT: OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam)); break;
    case WM_EXITMENULOOP:
      SetMessageText(LoadResString(m_nIdleTextId));
      RequestIdleUpdate();
      break;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      if (!hdr) break;
      if (hdr->code == TTN_GETDISPINFOW) {
        auto* di = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        if (!(di->uFlags & TTF_IDISHWND) && IsFrameCommand(static_cast<UINT>(hdr->idFrom))) {
          const std::wstring tip = CommandString(static_cast<UINT>(hdr->idFrom), 1);
          lstrcpynW(di->szText, tip.c_str(), static_cast<int>(std::size(di->szText)));
          di->lpszText = di->szText;
          di->hinst = nullptr;
        }
        return 0;
      }
      if (hdr->code == TBN_HOTITEMCHANGE) {
        auto* hot = reinterpret_cast<NMTBHOTITEM*>(lParam);
        if (hot->dwFlags & HICF_LEAVING)
          SetMessageText(LoadResString(m_nIdleTextId));
        else
          SetMessageText(CommandString(static_cast<UINT>(hot->idNew), 0));
        return 0;
      }
      break;
    }
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}

}  // namespace fw
