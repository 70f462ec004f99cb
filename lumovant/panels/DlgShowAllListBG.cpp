#include "panels/DlgShowAllListBG.h"

#include "Gdi.h"
#include "panels/DlgShowAllStates.h"
#include "shell/MainFrame.h"

CDlgShowAllListBG::~CDlgShowAllListBG() {
  if (m_hWnd) ::DestroyWindow(m_hWnd);
}

BOOL CDlgShowAllListBG::OnInitDialog() {
  fw::CDialog::OnInitDialog();
  ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, ::GetWindowLongPtrW(m_hWnd, GWL_STYLE) | WS_CHILD | WS_VISIBLE | WS_VSCROLL);
  ::SetWindowPos(m_hWnd, nullptr, kLeft, kTop, kWidth, kHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  m_nScrollPos = 0;
  OnSize(kHeight);
  return TRUE;
}

void CDlgShowAllListBG::AddDevice(uint32_t deviceNumber, const std::wstring& name) {
  if (!m_hWnd) return;
  std::unique_ptr<CDlgShowAllEquipOBJ>& tile = m_mapTiles[deviceNumber];
  if (!tile) {
    const uint32_t model = g_pMainFrame ? g_pMainFrame->GetModelCode(deviceNumber) : 0;
    auto made = std::make_unique<CDlgShowAllEquipOBJ>(deviceNumber, model);
    if (!made->Create(CDlgShowAllEquipOBJ::kTemplateId, this)) {
      m_mapTiles.erase(deviceNumber);
      return;
    }
    made->ShowWindow(SW_HIDE);
    tile = std::move(made);
  }
  tile->SetTitle(name);
}

void CDlgShowAllListBG::UpdateDevice(uint32_t deviceNumber, const core::SampleRecord& sample) {
  if (CDlgShowAllEquipOBJ* tile = GetTile(deviceNumber)) tile->OnSample(sample);
}

void CDlgShowAllListBG::LayoutTiles() {
  if (!m_hWnd) return;
  // The tiles go to their unscrolled places, and the bar back to the top.
  m_nScrollPos = 0;
  size_t k = 0;
  for (auto& entry : m_mapTiles) {
    const core::OverviewPlace at = core::OverviewTilePlace(k++);
    ::SetWindowPos(entry.second->m_hWnd, nullptr, at.left, at.top, core::kOverviewTileWidth, core::kOverviewTileHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  OnSize(core::OverviewContentHeight(m_mapTiles.size()));
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CDlgShowAllListBG::RemoveDevice(uint32_t deviceNumber) {
  auto it = m_mapTiles.find(deviceNumber);
  if (it != m_mapTiles.end()) {
    m_mapTiles.erase(it);  // the tile's destructor destroys its window
    LayoutTiles();
  }
  if (m_mapTiles.empty() && m_pOwner) m_pOwner->OnButton(CDlgShowAllStates::kCloseButtonId);
}

CDlgShowAllEquipOBJ* CDlgShowAllListBG::GetTile(uint32_t deviceNumber) const {
  auto it = m_mapTiles.find(deviceNumber);
  return it == m_mapTiles.end() ? nullptr : it->second.get();
}

HWND CDlgShowAllListBG::GetTileWindow(uint32_t deviceNumber) const {
  const CDlgShowAllEquipOBJ* tile = GetTile(deviceNumber);
  return tile ? tile->m_hWnd : nullptr;
}

// The content height h: range, page and position of the bar together.
void CDlgShowAllListBG::OnSize(int height) {
  m_nContentHeight = height;
  const core::OverviewScrollBar bar = core::OverviewScrollRange(height);
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  // Disabled rather than hidden while everything fits.
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMin = bar.minimum;
  si.nMax = bar.maximum;
  si.nPage = static_cast<UINT>(bar.page);
  si.nPos = m_nScrollPos;
  ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
}

void CDlgShowAllListBG::OnVScroll(int code) {
  core::OverviewScrollCode c = core::OverviewScrollCode::Other;
  int thumb = 0;
  switch (code) {
    case SB_LINEUP: c = core::OverviewScrollCode::LineUp; break;
    case SB_PAGEUP: c = core::OverviewScrollCode::PageUp; break;
    case SB_LINEDOWN: c = core::OverviewScrollCode::LineDown; break;
    case SB_PAGEDOWN: c = core::OverviewScrollCode::PageDown; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      c = code == SB_THUMBTRACK ? core::OverviewScrollCode::ThumbTrack : core::OverviewScrollCode::ThumbPosition;
      SCROLLINFO si{};
      si.cbSize = sizeof(si);
      si.fMask = SIF_TRACKPOS;
      if (::GetScrollInfo(m_hWnd, SB_VERT, &si)) thumb = si.nTrackPos;
      break;
    }
    default: return;
  }
  const int pos = core::OverviewScrollTo(m_nScrollPos, m_nContentHeight, c, thumb);
  const int delta = pos - m_nScrollPos;
  if (delta == 0) return;
  m_nScrollPos = pos;
  ::SetScrollPos(m_hWnd, SB_VERT, pos, TRUE);
  ::ScrollWindowEx(m_hWnd, 0, -delta, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void CDlgShowAllListBG::OnPaint() {
  fw::CPaintDC dc(m_hWnd);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  fw::CMemDC mem(dc, client.right, client.bottom);
  if (!mem.IsValid()) return;
  HBRUSH fill = ::CreateSolidBrush(kFill);
  ::FillRect(mem, &client, fill);
  ::DeleteObject(fill);
  if (HBITMAP emblem = ::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kEmblemBitmap))) {
    BITMAP bm{};
    ::GetObjectW(emblem, sizeof bm, &bm);
    HDC picture = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(picture, emblem);
    ::BitBlt(mem, (client.right - bm.bmWidth) / 2, (client.bottom - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, picture,
             0, 0, SRCCOPY);
    ::SelectObject(picture, old);
    ::DeleteDC(picture);
    ::DeleteObject(emblem);
  }
  mem.BlitTo(dc, 0, 0);
}

LRESULT CDlgShowAllListBG::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_VSCROLL: OnVScroll(LOWORD(wParam)); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: OnPaint(); return 0;
    case WM_DESTROY:
      // The tiles go while their parent still exists.
      m_mapTiles.clear();
      break;
  }
  return fw::CDialog::WindowProc(msg, wParam, lParam);
}
