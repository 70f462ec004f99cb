#include "shell/BannerDialog.h"

#include <commctrl.h>

BOOL CBannerDialog::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) return TRUE;
  return fw::CDialog::PreTranslateMessage(msg);
}

void CBannerDialog::LoadBanner() {
  m_bmpBackground.Reset(::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_nBitmapId)));
  m_bBitmapLoaded = static_cast<bool>(m_bmpBackground);
  m_fontText.CreatePointFont(m_nTextPointSize10, L"Microsoft Sans Serif");
}

bool CBannerDialog::CreateProgressBar(DWORD style) {
  if (m_pProgress) return true;
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&icc);
  auto bar = std::make_unique<fw::CWnd>();
  const RECT barRect{24, 226, 258, 233};
  if (!bar->CreateControl(PROGRESS_CLASSW, L"", WS_VISIBLE | style, barRect, this, kProgressId)) return false;
  m_pProgress = std::move(bar);
  return true;
}

bool CBannerDialog::PaintBanner(HDC dc) const {
  if (!m_bBitmapLoaded) return false;
  BITMAP info{};
  ::GetObjectW(m_bmpBackground, sizeof(info), &info);
  HDC mem = ::CreateCompatibleDC(dc);
  if (!mem) return false;
  bool drawn;
  {
    fw::CSelectObject select(mem, m_bmpBackground);
    drawn = ::BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, mem, 0, 0, SRCCOPY) != 0;
  }
  ::DeleteDC(mem);
  return drawn;
}

void CBannerDialog::FreeBanner() {
  if (m_pProgress) {
    m_pProgress->DestroyWindow();
    m_pProgress.reset();
  }
  m_bmpBackground.Reset();
  m_bBitmapLoaded = false;
  m_fontText.Reset();
}
