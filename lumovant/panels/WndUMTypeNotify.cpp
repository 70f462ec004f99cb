#include "panels/WndUMTypeNotify.h"

#include "bytes/bytes.h"

namespace {

const wchar_t kClassName[] = L"LumoUmNotify";

}  // namespace

CWndUMTypeNotify::CWndUMTypeNotify(uint16_t code, const core::StatusRecord& status, core::UmSeries series,
                                   bool fahrenheit, std::function<void(uint16_t)> onOk)
    : m_nCode(code), m_record(status), m_series(series), m_bFahrenheit(fahrenheit), m_onOk(std::move(onOk)) {}

CWndUMTypeNotify::~CWndUMTypeNotify() {
  if (m_hWnd) DestroyWindow();
}

bool CWndUMTypeNotify::Create(HWND parent, const RECT& rc, HMODULE commonLibrary, HMODULE notifyLibrary) {
  m_hCommon = commonLibrary;
  m_hNotify = notifyLibrary;
  if (!RegisterClass(kClassName, 0, nullptr, nullptr, ::LoadCursorW(nullptr, IDC_ARROW))) return false;
  if (!CreateEx(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc.left, rc.top, rc.right - rc.left,
                rc.bottom - rc.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId))))
    return false;
  if (m_series == core::UmSeries::kTempSpeed) {
    m_pTemp = std::make_unique<CWndUMTypePanel>(14, 7, 0, 0);
    m_pTemp->Field().fahrenheit = m_bFahrenheit;
    if (!m_pTemp->Create(m_hWnd, RECT{217, 4, 263, 16}, kTemperatureId, commonLibrary)) m_pTemp.reset();
  }
  // The speed ends a column short of the header's right edge.
  m_pSpeed = std::make_unique<CWndUMTypePanel>(18, 8, 49, 0);
  if (!m_pSpeed->Create(m_hWnd, RECT{263, 4, 313, 16}, kSpeedId, commonLibrary)) m_pSpeed.reset();
  // Without the library's strip the key is a plain button: OK still works.
  HBITMAP strip = notifyLibrary
                      ? static_cast<HBITMAP>(::LoadImageW(notifyLibrary, MAKEINTRESOURCEW(111), IMAGE_BITMAP, 0, 0, 0))
                      : nullptr;
  m_pOk = std::make_unique<CBtnSkin>(kOkId);
  const bool made =
      strip ? m_pOk->CreateStates(strip, 4, WS_CHILD | WS_VISIBLE, this, kOkId, 94, 181)
            : m_pOk->CreateControl(L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE, RECT{94, 181, 226, 221}, this, kOkId);
  if (!made) m_pOk.reset();
  m_bCreated = true;
  ShowValues(true, m_record);
  return true;
}

void CWndUMTypeNotify::ShowValues(bool all, const core::StatusRecord& r) {
  if (m_series == core::UmSeries::kTempSpeed) {
    if (m_pTemp && (all || r.GetF64(8) != m_record.GetF64(8))) {
      const double c = r.GetF64(8);
      m_pTemp->SetValue(m_bFahrenheit ? c * 1.8 + 32 : c);
    }
    m_record.SetF64(8, r.GetF64(8));
    if (m_pSpeed && (all || r.GetU32(20) != m_record.GetU32(20))) m_pSpeed->SetValue(r.GetU32(20));
    m_record.SetU32(20, r.GetU32(20));
  } else {
    if (m_pSpeed && (all || r.GetF64(8) != m_record.GetF64(8))) m_pSpeed->SetValue(TruncToI32(r.GetF64(8)));
    m_record.SetF64(8, r.GetF64(8));
  }
}

void CWndUMTypeNotify::OnStatus(const core::StatusRecord& status) {
  if (m_bCreated) ShowValues(false, status);
}

void CWndUMTypeNotify::OnOk() {
  if (m_pOk && m_pOk->m_hWnd) {
    m_pOk->m_bEnabled = FALSE;
    m_pOk->EnableWindow(FALSE);
  }
  auto onOk = std::move(m_onOk);
  m_onOk = nullptr;
  if (onOk) onOk(m_nCode);
}

void CWndUMTypeNotify::Paint(HDC dc, const RECT& rc) {
  ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  DrawUmBitmap(dc, m_hNotify, 101, 0, 0);
  DrawUmBitmap(dc, m_hNotify, PictureId(), 18, 40);
  DrawUmBitmap(dc, m_hCommon, 211, m_series == core::UmSeries::kTempSpeed ? 185 : 217, 4);
}

LRESULT CWndUMTypeNotify::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: fw::PaintBuffered(m_hWnd, [this](HDC dc, const RECT& rc) { Paint(dc, rc); }); return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kOkId && HIWORD(wParam) == BN_CLICKED) OnOk();
      return 0;
    default: break;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}
