#include "panels/TBXTypeGaze.h"

#include "panels/DlgTBXTypeBase.h"
#include "panels/TBXPictures.h"

namespace {

constexpr wchar_t kClassName[] = L"LumoTbxGauge";
constexpr COLORREF kBackground = RGB(245, 245, 245);

}  // namespace

CWndTBXTypeGaze::CWndTBXTypeGaze(CDlgTBXTypeBase* owner, core::tbx::GaugeModel::Orientation orientation)
    : m_pOwner(owner), m_model(orientation) {}

bool CWndTBXTypeGaze::Create(fw::CWnd* parent, UINT id, const RECT& rc) {
  if (!RegisterClass(kClassName, 0, nullptr, nullptr, ::LoadCursorW(nullptr, IDC_ARROW))) return false;
  return CreateEx(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc.left, rc.top, rc.right - rc.left,
                  rc.bottom - rc.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void CWndTBXTypeGaze::SetValue(double value) {
  if (m_model.SetValue(value)) Invalidate(TRUE);
}

void CWndTBXTypeGaze::SetRange(double minimum, double maximum, uint16_t limitSegment) {
  m_model.SetRange(minimum, maximum, limitSegment);
  Invalidate(TRUE);
}

int CWndTBXTypeGaze::OnCreate() {
  if (!m_pOwner || !m_pOwner->m_hWnd) {
    ::MessageBoxW(m_hWnd, L"Resource dll load failed.", L"", MB_OK);
    return 0;
  }
  m_pOwner->LoadBasicResourceDll();
  HMODULE lib = m_pOwner->BasicLibrary();
  RECT rc{};
  GetClientRect(&rc);
  using core::tbx::GaugeModel;
  const bool horizontal = m_model.GetOrientation() == GaugeModel::kHorizontal;
  // A picture loaded again releases the one held (the handles are owned).
  m_bmpUnlit = tbx_pictures::Load(lib, horizontal ? 106 : 103);
  m_bmpLit = tbx_pictures::Load(lib, horizontal ? 107 : 104);
  if (!horizontal) m_bmpOverLimit = tbx_pictures::Load(lib, 105);
  const SIZE picture = tbx_pictures::SizeOf(m_bmpUnlit);
  m_model.Layout(horizontal ? rc.right : rc.bottom, horizontal ? picture.cx : picture.cy);
  return 0;
}

void CWndTBXTypeGaze::OnPaint() {
  fw::CPaintDC dc(m_hWnd);
  RECT rc{};
  GetClientRect(&rc);
  fw::CMemDC mem(dc, rc.right, rc.bottom);
  if (!mem.IsValid()) return;
  fw::CBrush fill(kBackground);
  ::FillRect(mem, &rc, fill);
  using core::tbx::GaugeModel;
  const bool horizontal = m_model.GetOrientation() == GaugeModel::kHorizontal;
  const SIZE picture = tbx_pictures::SizeOf(m_bmpUnlit);
  const int clientLength = horizontal ? rc.right : rc.bottom;
  const int pictureLength = horizontal ? picture.cx : picture.cy;
  // From the far end towards the start, segment 0 last.
  for (int i = m_model.SegmentCount(); i >= 0; --i) {
    HBITMAP bmp = nullptr;
    switch (m_model.PictureOf(i)) {
      case GaugeModel::Picture::kUnlit: bmp = m_bmpUnlit; break;
      case GaugeModel::Picture::kLit: bmp = m_bmpLit; break;
      case GaugeModel::Picture::kOverLimit: bmp = m_bmpOverLimit; break;
      case GaugeModel::Picture::kNone: break;
    }
    const int at = m_model.OffsetOf(i, clientLength, pictureLength);
    tbx_pictures::Draw(mem, bmp, horizontal ? at : 0, horizontal ? 0 : at);
  }
  mem.BlitTo(dc, 0, 0);
}

LRESULT CWndTBXTypeGaze::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      const LRESULT r = fw::CWnd::WindowProc(msg, wParam, lParam);
      if (r == -1) return -1;
      return OnCreate();
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: OnPaint(); return 0;
  }
  return fw::CWnd::WindowProc(msg, wParam, lParam);
}
