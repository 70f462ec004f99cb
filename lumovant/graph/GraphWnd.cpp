#include "graph/GraphWnd.h"

#include <cstdio>

#include "Gdi.h"

namespace {

const wchar_t* KindName(core::GraphKind kind) {
  switch (kind) {
    case core::GraphKind::PSV: return L"PV / SV";
    case core::GraphKind::RPM_PSV: return L"RPM PV / SV";
    case core::GraphKind::PV: return L"PV";
    case core::GraphKind::SV: return L"SV";
    case core::GraphKind::HEATING: return L"HEATING";
    case core::GraphKind::RPM: return L"RPM";
    case core::GraphKind::TORQUE: return L"TORQUE";
    case core::GraphKind::POWER: return L"POWER";
  }
  return L"";
}

}  // namespace

CGraphWnd::CGraphWnd(const core::SampleStore* store, core::GraphKind kind, uint16_t position)
    : m_pStore(store), m_kind(kind), m_nPosition(position) {}

bool CGraphWnd::Create(fw::CWnd* parent, const RECT& rc, UINT id) {
  if (!parent || !parent->m_hWnd) return false;
  if (!RegisterClass(kClassName, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr, nullptr)) return false;
  return CreateEx(0, kClassName, L"", WS_CHILD | WS_VISIBLE, rc.left, rc.top, rc.right - rc.left,
                  rc.bottom - rc.top, parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

void CGraphWnd::SetRange(double minimum, double maximum) {
  m_dScreenYMin = m_dPageYMin = minimum;
  m_dScreenYMax = m_dPageYMax = maximum;
}

void CGraphWnd::OnPaint() {
  fw::CPaintDC dc(m_hWnd);
  RECT rc;
  GetClientRect(&rc);
  fw::CBrush back(RGB(255, 255, 255));
  ::FillRect(dc, &rc, back);
  fw::CBrush edge(RGB(160, 168, 180));
  ::FrameRect(dc, &rc, edge);
  wchar_t text[96];
  swprintf(text, 96, L"%ls  -  %u samples", KindName(m_kind), static_cast<unsigned>(m_nSampleCount));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(60, 70, 90));
  RECT line{rc.left + 10, rc.top + 8, rc.right - 10, rc.top + 30};
  ::DrawTextW(dc, text, -1, &line, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT CGraphWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
  }
  return fw::CWnd::WindowProc(msg, wParam, lParam);
}
