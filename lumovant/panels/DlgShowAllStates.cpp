#include "panels/DlgShowAllStates.h"

#include "app/LumovaApp.h"
#include "app/Messages.h"

CDlgShowAllStates::CDlgShowAllStates(fw::CWnd* owner) : m_pOwner(owner), m_btnClose(kCloseButtonId) {
  m_nTemplateId = kTemplateId;
}

CDlgShowAllStates::~CDlgShowAllStates() {
  // Destroy while this is still the overview, so the tile area goes first.
  if (m_hWnd) ::DestroyWindow(m_hWnd);
}

CDlgShowAllStates* CDlgShowAllStates::CreateShown(fw::CWnd* frame) {
  auto overview = std::make_unique<CDlgShowAllStates>(frame);
  if (!overview->Create(kTemplateId, frame)) return nullptr;
  overview->ShowWindow(SW_SHOW);
  return overview.release();
}

void CDlgShowAllStates::AddDevice(uint32_t deviceNumber, const std::wstring& name) {
  if (m_pTileArea) m_pTileArea->AddDevice(deviceNumber, name);
}

void CDlgShowAllStates::UpdateDevice(uint32_t deviceNumber, const core::SampleRecord& sample) {
  if (m_pTileArea) m_pTileArea->UpdateDevice(deviceNumber, sample);
}

void CDlgShowAllStates::OnButton(UINT id) {
  if (id != kCloseButtonId || m_bEndPosted) return;
  // Once: the owner deletes the overview on the first end code, and a
  // second one (the close button pressed while the last tile goes) would
  // find nothing to delete.
  if (HWND owner = fw::SafeHwnd(m_pOwner)) m_bEndPosted = ::PostMessageW(owner, WM_EQUIPMENT_EVENT, 0, kClosedCode);
}

BOOL CDlgShowAllStates::OnInitDialog() {
  SetWindowText(L"Show All States");
  SetTitle(L"Show All States", 30, 5, 230, 24);
  LoadSkin();
  const LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  RECT rc{0, 0, kClientWidth, kClientHeight};
  ::AdjustWindowRectEx(&rc, static_cast<DWORD>(style), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)));
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  ::SetWindowPos(m_hWnd, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - cx) / 2,
                 (::GetSystemMetrics(SM_CYSCREEN) - cy) / 2, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);

  RECT client{};
  GetClientRect(&client);
  if (!m_btnClose.IsWindow() &&
      m_btnClose.Create(310, WS_CHILD | WS_VISIBLE | WS_TABSTOP, this, kCloseButtonId, client.right - 30, 5))
    ::SendMessageW(m_btnClose.m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(theApp.m_fontControl)),
                   0);

  auto area = std::make_unique<CDlgShowAllListBG>(this);
  if (area->Create(CDlgShowAllListBG::kTemplateId, this)) {
    area->ShowWindow(SW_SHOW);
    m_pTileArea = std::move(area);
  }
  return TRUE;
}

LRESULT CDlgShowAllStates::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kCloseButtonId || LOWORD(wParam) == kCloseButtonId + 1) {
        OnButton(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_CLOSE:  // the close box ends the overview like its button
      OnButton(kCloseButtonId);
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDownDrag(static_cast<UINT>(wParam),
                        POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_DESTROY:
      CDlgSkin::OnDestroy();
      m_pTileArea.reset();
      return 0;
  }
  return CDlgSkin::WindowProc(msg, wParam, lParam);
}
