#include "panels/DlgShowAllListBG.h"

#include <algorithm>
#include <cstdio>

#include "panels/DlgShowAllStates.h"

CDlgShowAllListBG::~CDlgShowAllListBG() {
  if (m_hWnd) ::DestroyWindow(m_hWnd);
}

BOOL CDlgShowAllListBG::OnInitDialog() {
  fw::CDialog::OnInitDialog();
  ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, ::GetWindowLongPtrW(m_hWnd, GWL_STYLE) | WS_CHILD | WS_VISIBLE | WS_VSCROLL);
  ::SetWindowPos(m_hWnd, nullptr, kLeft, kTop, kWidth, kHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  m_nScrollPos = 0;
  SetContentHeight(kHeight);
  return TRUE;
}

void CDlgShowAllListBG::AddDevice(uint32_t deviceNumber, const std::wstring& name) {
  if (!m_hWnd) return;
  Tile& tile = m_mapTiles[deviceNumber];
  tile.title = name + L" - " + std::to_wstring(deviceNumber % 1000);
  if (!tile.hwnd) {
    tile.hwnd = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_BORDER | SS_CENTER, 0, 0, kTileWidth, kTileHeight,
                                  m_hWnd, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!tile.hwnd) {
      m_mapTiles.erase(deviceNumber);
      return;
    }
    ::SendMessageW(tile.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  }
  ShowTileText(tile);
}

void CDlgShowAllListBG::UpdateDevice(uint32_t deviceNumber, const core::SampleRecord& sample) {
  auto it = m_mapTiles.find(deviceNumber);
  if (it == m_mapTiles.end()) return;
  it->second.sample = sample;
  it->second.hasSample = true;
  ShowTileText(it->second);
}

void CDlgShowAllListBG::ShowTileText(const Tile& tile) const {
  std::wstring text = tile.title + L"\n\n";
  if (tile.hasSample) {
    // The samples keep both values x 100; the real tile chooses the form
    // by model family.
    wchar_t values[64];
    std::swprintf(values, 64, L"PV %.2f\nSV %.2f", tile.sample.presentValue / 100.0, tile.sample.setValue / 100.0);
    text += values;
  } else {
    text += L"PV -\nSV -";
  }
  ::SetWindowTextW(tile.hwnd, text.c_str());
}

void CDlgShowAllListBG::LayoutTiles() {
  if (!m_hWnd) return;
  // The tiles go to their places in the unscrolled area.
  m_nScrollPos = 0;
  int k = 0;
  int bottom = 0;
  for (auto& entry : m_mapTiles) {
    const int left = (k % kColumns) * kStepX;
    const int top = (k / kColumns) * kStepY;
    ::SetWindowPos(entry.second.hwnd, nullptr, left, top, kTileWidth, kTileHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    bottom = top + kTileHeight;
    ++k;
  }
  SetContentHeight(std::max(kHeight, bottom));
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CDlgShowAllListBG::RemoveDevice(uint32_t deviceNumber) {
  auto it = m_mapTiles.find(deviceNumber);
  if (it != m_mapTiles.end()) {
    HWND tile = it->second.hwnd;
    m_mapTiles.erase(it);
    if (tile) ::DestroyWindow(tile);
    LayoutTiles();
  }
  if (m_mapTiles.empty() && m_pOwner) m_pOwner->OnButton(CDlgShowAllStates::kCloseButtonId);
}

HWND CDlgShowAllListBG::GetTileWindow(uint32_t deviceNumber) const {
  auto it = m_mapTiles.find(deviceNumber);
  return it == m_mapTiles.end() ? nullptr : it->second.hwnd;
}

void CDlgShowAllListBG::SetContentHeight(int height) {
  m_nContentHeight = height;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  // Disabled rather than hidden while everything fits.
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMin = 0;
  si.nMax = height - 1;
  si.nPage = kHeight;
  si.nPos = m_nScrollPos;
  ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
}

void CDlgShowAllListBG::OnVScroll(int code) {
  const int limit = std::max(0, m_nContentHeight - kHeight);
  int pos = m_nScrollPos;
  switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP: pos -= kScrollStep; break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN: pos += kScrollStep; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si{};
      si.cbSize = sizeof(si);
      si.fMask = SIF_TRACKPOS;
      if (::GetScrollInfo(m_hWnd, SB_VERT, &si)) pos = si.nTrackPos;
      break;
    }
    default: return;
  }
  pos = std::clamp(pos, 0, limit);
  const int delta = pos - m_nScrollPos;
  if (delta == 0) return;
  m_nScrollPos = pos;
  ::SetScrollPos(m_hWnd, SB_VERT, pos, TRUE);
  ::ScrollWindowEx(m_hWnd, 0, -delta, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

LRESULT CDlgShowAllListBG::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_VSCROLL: OnVScroll(LOWORD(wParam)); return 0;
    case WM_DESTROY:
      // The tile windows go with the area; only the records are left.
      m_mapTiles.clear();
      break;
  }
  return fw::CDialog::WindowProc(msg, wParam, lParam);
}
