#include "panels/DlgShowAllEquipOBJ.h"

#include "Gdi.h"
#include "app/LumovaApp.h"
#include "panels/panel_units.h"
#include "shell/MainFrame.h"

CDlgShowAllEquipOBJ::CDlgShowAllEquipOBJ(uint32_t deviceNumber, uint32_t modelCode)
    : fw::CDialog(kTemplateId), m_nDeviceNumber(deviceNumber), m_nModelCode(modelCode) {}

CDlgShowAllEquipOBJ::~CDlgShowAllEquipOBJ() {
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  Release();
}

void CDlgShowAllEquipOBJ::SetTitle(const std::wstring& name) {
  m_strTitle = core::OverviewTileTitle(name, m_nDeviceNumber);
  if (!m_hWnd) return;
  // Also the window's text, by which window lists find a device's tile.
  ::SetWindowTextW(m_hWnd, m_strTitle.c_str());
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

CBtnSkin* CDlgShowAllEquipOBJ::Button(UINT id) const {
  switch (id) {
    case kIdLamp: return m_pLamp.get();
    case kIdRun: return m_pRun.get();
    case kIdStop: return m_pStop.get();
    default: return nullptr;
  }
}

BOOL CDlgShowAllEquipOBJ::OnInitDialog() {
  fw::CDialog::OnInitDialog();
  m_hBackground = ::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kBackgroundBitmap));
  m_bBackgroundLoaded = m_hBackground != nullptr;
  CreateValueTexts();
  CreateButtons();
  return TRUE;
}

void CDlgShowAllEquipOBJ::CreateValueTexts() {
  const RECT places[2] = {{38, 25, 84, 39}, {38, 47, 84, 61}};
  std::unique_ptr<CColorStatic>* texts[2] = {&m_pProcessValue, &m_pSetValue};
  for (int i = 0; i < 2; ++i) {
    auto text = std::make_unique<CColorStatic>();
    text->SetColors(0xFFFFFF, 0x000000);
    if (!text->Create(L"", WS_CHILD | WS_VISIBLE | SS_CENTER, places[i], this)) continue;
    ::SendMessageW(text->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(theApp.m_fontControl)), 0);
    *texts[i] = std::move(text);
  }
}

void CDlgShowAllEquipOBJ::CreateButtons() {
  const struct {
    UINT id, bitmap;
    int x, y;
    std::unique_ptr<CBtnSkin>* slot;
  } buttons[] = {{kIdLamp, 345, 146, 3, &m_pLamp}, {kIdRun, 346, 108, 27, &m_pRun}, {kIdStop, 347, 108, 27, &m_pStop}};
  for (const auto& b : buttons) {
    auto button = std::make_unique<CBtnSkin>(b.id);
    if (!button->Create(b.bitmap, WS_CHILD | WS_VISIBLE | WS_TABSTOP, this, b.id, b.x, b.y)) continue;
    ::SendMessageW(button->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(theApp.m_fontControl)), 0);
    EnableButton(button.get(), false);
    *b.slot = std::move(button);
  }
}

void CDlgShowAllEquipOBJ::EnableButton(CBtnSkin* b, bool enable) {
  if (!b) return;
  b->m_bEnabled = enable;
  ::EnableWindow(b->m_hWnd, enable);
}

void CDlgShowAllEquipOBJ::ShowButton(CBtnSkin* b, bool show) {
  if (b) b->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDlgShowAllEquipOBJ::OnSample(const core::SampleRecord& sample) {
  if (!m_hWnd) return;
  const core::OverviewTileValues v = core::OverviewValuesOf(m_nModelCode, sample, g_nTempScale);
  if (m_pProcessValue) ::SetWindowTextW(m_pProcessValue->m_hWnd, v.processValue.c_str());
  if (m_pSetValue) ::SetWindowTextW(m_pSetValue->m_hWnd, v.setValue.c_str());
  const core::OverviewTileButtons::Look look = m_buttons.OnSample(v.run, v.stopLock);
  EnableButton(m_pLamp.get(), look.lampLit);
  if (look.runStateChanged) {
    ShowButton(m_pRun.get(), !look.showStop);
    EnableButton(m_pRun.get(), !look.showStop);
    ShowButton(m_pStop.get(), look.showStop);
    EnableButton(m_pStop.get(), look.showStop);
  } else if (look.stopLockChanged) {
    EnableButton(m_pStop.get(), look.stopEnabled);
  }
}

void CDlgShowAllEquipOBJ::OnButton(UINT id) {
  if (id != kIdRun && id != kIdStop) return;
  const bool run = id == kIdRun;
  EnableButton(Button(id), false);
  // Only a later sample with the new run state changes the tile's look.
  if (run) ShowButton(m_pStop.get(), true);
  if (!run) ShowButton(m_pRun.get(), true);
  if (g_pMainFrame) g_pMainFrame->SetDeviceRun(m_nDeviceNumber, run ? 1 : 0);
}

void CDlgShowAllEquipOBJ::OnPaint() {
  fw::CPaintDC dc(m_hWnd);
  if (!m_bBackgroundLoaded) return;
  BITMAP bm{};
  ::GetObjectW(m_hBackground, sizeof bm, &bm);
  fw::CMemDC mem(dc, bm.bmWidth, bm.bmHeight);
  if (!mem.IsValid()) return;
  HDC picture = ::CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(picture, m_hBackground);
  ::BitBlt(mem, 0, 0, bm.bmWidth, bm.bmHeight, picture, 0, 0, SRCCOPY);
  ::SelectObject(picture, old);
  ::DeleteDC(picture);
  // The title goes on a copy of the picture, so a new title never lands
  // over an old one.
  HGDIOBJ oldFont = ::SelectObject(mem, static_cast<HFONT>(theApp.m_fontPanel));
  ::SetTextColor(mem, 0xFFFFFF);
  ::SetBkMode(mem, TRANSPARENT);
  RECT rc{8, 3, 200, 17};
  ::DrawTextW(mem, m_strTitle.c_str(), -1, &rc, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  // Each value text has its caption beside it, saying which value it shows.
  const struct {
    const wchar_t* caption;
    COLORREF colour;
    RECT rect;
  } captions[] = {{L"PV", kProcessCaptionColour, {4, 25, 36, 39}}, {L"SV", kSetCaptionColour, {4, 47, 36, 61}}};
  for (const auto& c : captions) {
    RECT r = c.rect;
    ::SetTextColor(mem, c.colour);
    ::DrawTextW(mem, c.caption, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  ::SelectObject(mem, oldFont);
  mem.BlitTo(dc, 0, 0);
}

void CDlgShowAllEquipOBJ::Release() {
  m_pProcessValue.reset();
  m_pSetValue.reset();
  m_pLamp.reset();
  m_pRun.reset();
  m_pStop.reset();
  if (m_hBackground) ::DeleteObject(m_hBackground);
  m_hBackground = nullptr;
  m_bBackgroundLoaded = false;
}

LRESULT CDlgShowAllEquipOBJ::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wParam) >= kIdLamp && LOWORD(wParam) <= kIdLamp + 3) {
        OnButton(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      if (m_bBackgroundLoaded) return 1;
      break;
    case WM_PAINT: OnPaint(); return 0;
    case WM_DESTROY: {
      const LRESULT r = fw::CDialog::WindowProc(msg, wParam, lParam);
      Release();
      return r;
    }
  }
  return fw::CDialog::WindowProc(msg, wParam, lParam);
}
