#include "panels/WndUMTypeMainDisp.h"

namespace {

const wchar_t kClassName[] = L"LumoUmMainDisp";

struct FieldPlace {
  uint16_t type, style;
  int rightEdge, top;
  RECT tempSpeed, speedOnly;
};
// Index as core::UmMainDisplay::FieldIndex; an empty rectangle: not made.
// The present values end 4 pixels inside their fields, so the unit sign
// never meets the rim the page draws round them; the 22-pixel characters
// of the 26-pixel set values and timer stand 2 pixels down, clear of their
// field's own frame at the top and the bottom.
const FieldPlace kFieldPlaces[core::UmMainDisplay::kFieldCount] = {
    {7, 1, 80, 2, {52, 46, 137, 72}, {0, 0, 0, 0}},
    {0, 0, 163, 0, {140, 49, 307, 93}, {0, 0, 0, 0}},
    {11, 2, 80, 2, {52, 131, 137, 157}, {52, 67, 137, 93}},
    {4, 3, 152, 0, {154, 134, 310, 178}, {154, 70, 310, 114}},
    {12, 4, 100, 2, {136, 189, 242, 215}, {174, 125, 280, 151}},
};

// Top-left corners of the ten lamps, by series.
const POINT kLampTempSpeed[core::UmMainDisplay::kLamps] = {{188, 2},  {204, 2}, {220, 2}, {236, 2},  {11, 75},
                                                           {11, 159}, {0, 0},   {54, 73}, {54, 170}, {54, 158}};
const POINT kLampSpeedOnly[core::UmMainDisplay::kLamps] = {{188, 2}, {204, 2}, {220, 2}, {236, 2},  {0, 0},
                                                           {11, 95}, {0, 0},   {54, 73}, {54, 106}, {54, 94}};

}  // namespace

CWndUMTypeMainDisp::CWndUMTypeMainDisp(core::UmSeries series) : m_logic(series) {}

CWndUMTypeMainDisp::~CWndUMTypeMainDisp() {
  if (m_hWnd) DestroyWindow();
}

bool CWndUMTypeMainDisp::Create(HWND parent, const RECT& rc, HMODULE commonLibrary, HMODULE pageLibrary,
                                IUmPanelOwner* owner, std::function<void()> onKey) {
  m_hPage = pageLibrary;
  m_onKey = std::move(onKey);
  if (!RegisterClass(kClassName, 0, nullptr, nullptr, ::LoadCursorW(nullptr, IDC_ARROW))) return false;
  if (!CreateEx(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc.left, rc.top, rc.right - rc.left,
                rc.bottom - rc.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId))))
    return false;
  const bool speedOnly = m_logic.Series() == core::UmSeries::kSpeedOnly;
  for (int i = 0; i < core::UmMainDisplay::kFieldCount; ++i) {
    const FieldPlace& f = kFieldPlaces[i];
    const RECT& r = speedOnly ? f.speedOnly : f.tempSpeed;
    if (!m_logic.Field(i) || r.right == 0) continue;
    m_logic.Field(i)->SetText(false, std::string());
    m_fields[i] = std::make_unique<CWndUMTypePanel>(f.type, f.style, f.rightEdge, f.top);
    m_fields[i]->Field() = *m_logic.Field(i);
    m_fields[i]->Create(m_hWnd, r, core::UmMainDisplay::kFirstFieldId + i, commonLibrary, owner);
  }
  // Key 3120 starts hidden and disabled; status bit 0.6 shows it.
  HBITMAP strip = pageLibrary
                      ? static_cast<HBITMAP>(::LoadImageW(pageLibrary, MAKEINTRESOURCEW(121), IMAGE_BITMAP, 0, 0, 0))
                      : nullptr;
  m_pKey = std::make_unique<CBtnSkin>(kKeyId);
  if (!strip || !m_pKey->CreateStates(strip, 4, WS_CHILD, this, kKeyId, 118, 1)) m_pKey.reset();
  ShowKey();
  ShowFields();
  return true;
}

CWndUMTypePanel* CWndUMTypeMainDisp::FieldWindow(int i) const {
  return i >= 0 && i < core::UmMainDisplay::kFieldCount ? m_fields[i].get() : nullptr;
}

void CWndUMTypeMainDisp::Refresh(uint8_t startStopKeySetting) {
  m_logic.Refresh(startStopKeySetting);
  ShowFields();
}

void CWndUMTypeMainDisp::ShowKey() {
  if (!m_pKey || !m_pKey->m_hWnd) return;
  const bool shown = m_logic.KeyShown();
  m_pKey->m_bEnabled = shown ? TRUE : FALSE;
  m_pKey->EnableWindow(shown ? TRUE : FALSE);
  m_pKey->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CWndUMTypeMainDisp::OnKey() {
  // One press, one write: the key goes away until the device shows it again.
  m_logic.HideKey();
  ShowKey();
  if (m_onKey) m_onKey();
}

void CWndUMTypeMainDisp::ShowFields() {
  for (int i = 0; i < core::UmMainDisplay::kFieldCount; ++i) {
    if (!m_fields[i] || !m_logic.Field(i)) continue;
    // The logic holds the field's state; the window shows it.
    m_fields[i]->Field() = *m_logic.Field(i);
    m_fields[i]->Invalidate(FALSE);
  }
}

core::UmMainDisplay::Effects CWndUMTypeMainDisp::OnStatus(const core::StatusRecord& record,
                                                          core::UmMainDispHost& host) {
  const core::UmMainDisplay::Effects effects = m_logic.OnStatus(record, host);
  ShowFields();
  ShowKey();
  if (m_hWnd) Invalidate(FALSE);
  return effects;
}

void CWndUMTypeMainDisp::Paint(HDC dc, const RECT& rc) {
  const bool speedOnly = m_logic.Series() == core::UmSeries::kSpeedOnly;
  ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  DrawUmBitmap(dc, m_hPage, speedOnly ? 102 : 101, 0, 0);
  for (int i = 0; i < core::UmMainDisplay::kLamps; ++i) {
    if (!m_logic.LampDrawn(i)) continue;
    const POINT at = speedOnly ? kLampSpeedOnly[i] : kLampTempSpeed[i];
    DrawUmBitmap(dc, m_hPage, m_logic.LampBitmap(i), at.x, at.y);
  }
}

LRESULT CWndUMTypeMainDisp::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: fw::PaintBuffered(m_hWnd, [this](HDC dc, const RECT& rc) { Paint(dc, rc); }); return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kKeyId && HIWORD(wParam) == BN_CLICKED) OnKey();
      return 0;
    default: break;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}
