#include "panels/TBXTypePanel.h"

#include "panels/DlgTBXTypeBase.h"
#include "panels/TBXPictures.h"

namespace {

constexpr wchar_t kClassName[] = L"LumoTbxPanel";
constexpr UINT_PTR kBlinkTimer = 0;
constexpr UINT kBlinkMs = 500;

// The entry keys of a WM_KEYDOWN; kOther for any other key.
core::tbx::PanelKeyPress KeyOf(WPARAM vk) {
  using core::tbx::PanelKey;
  core::tbx::PanelKeyPress k;
  if (vk >= '0' && vk <= '9') return {PanelKey::kDigit, static_cast<int>(vk - '0'), false};
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return {PanelKey::kDigit, static_cast<int>(vk - VK_NUMPAD0), true};
  switch (vk) {
    case VK_BACK: k.key = PanelKey::kBackspace; break;
    case VK_DELETE: k.key = PanelKey::kDelete; break;
    case VK_UP: k.key = PanelKey::kUp; break;
    case VK_DOWN: k.key = PanelKey::kDown; break;
    case VK_LEFT: k.key = PanelKey::kLeft; break;
    case VK_RIGHT: k.key = PanelKey::kRight; break;
    case VK_DECIMAL:
    case VK_OEM_PERIOD: k.key = PanelKey::kDecimal; break;
    case VK_SUBTRACT:
    case VK_OEM_MINUS: k.key = PanelKey::kMinus; break;
    case VK_RETURN: k.key = PanelKey::kEnter; break;
    case VK_ESCAPE: k.key = PanelKey::kEscape; break;
    default: break;
  }
  return k;
}

}  // namespace

CWndTBXTypePanel::CWndTBXTypePanel(int id, uint16_t kind, CDlgTBXTypeBase* owner, int width, int top, uint16_t layout)
    : m_pOwner(owner), m_nWidth(width), m_nTop(top), m_model(id, kind, layout) {}

bool CWndTBXTypePanel::Create(fw::CWnd* parent, const RECT& rc) {
  if (!RegisterClass(kClassName, 0, nullptr, nullptr, ::LoadCursorW(nullptr, IDC_ARROW))) return false;
  return CreateEx(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc.left, rc.top, rc.right - rc.left,
                  rc.bottom - rc.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_model.Id())));
}

void CWndTBXTypePanel::SetValue(double value) {
  m_model.SetValue(value);
  Sync();
}

void CWndTBXTypePanel::SetDisplayText(const std::string& text) {
  if (!m_pOwner || !m_pOwner->m_hWnd) {
    ::MessageBoxW(m_hWnd, L"Resource dll load failed.", L"", MB_OK);
    return;
  }
  m_model.SetDisplayText(text);
  Sync();
}

void CWndTBXTypePanel::SetTimeFormat(uint16_t layout) { m_model.SetTimeFormat(layout); }

void CWndTBXTypePanel::ResetTime() {
  m_model.ResetTime();
  Sync();
}

void CWndTBXTypePanel::SetEditMode(bool on) {
  m_model.SetEditMode(on);
  Sync();
}

void CWndTBXTypePanel::Sync() {
  if (!m_hWnd) return;
  HWND parent = GetParent();
  for (const core::tbx::PanelNotice& n : m_model.TakeNotices()) {
    const UINT msg = n.channel == core::tbx::PanelNotice::Channel::kEdit ? WM_TBX_PANEL_EDIT : WM_TBX_PANEL_VALUE;
    if (parent) ::PostMessageW(parent, msg, static_cast<WPARAM>(n.wParam), static_cast<LPARAM>(n.lParam));
  }
  switch (m_model.TakeTimerOp()) {
    case core::tbx::PanelModel::TimerOp::kStart: SetTimer(kBlinkTimer, kBlinkMs); break;
    case core::tbx::PanelModel::TimerOp::kKill: KillTimer(kBlinkTimer); break;
    case core::tbx::PanelModel::TimerOp::kNone: break;
  }
  if (m_model.TakeFocusRequest()) ::SetFocus(m_hWnd);
  if (m_model.TakeRedraw()) Invalidate(FALSE);
}

void CWndTBXTypePanel::OnTimer(UINT_PTR id) {
  if (id != kBlinkTimer) return;
  KillTimer(kBlinkTimer);
  m_model.OnBlinkTick();
  m_model.TakeTimerOp();  // an ending edit has killed it already
  if (m_model.IsEditing()) SetTimer(kBlinkTimer, kBlinkMs);
  Sync();
}

BOOL CWndTBXTypePanel::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN || msg->hwnd != m_hWnd) return fw::CWnd::PreTranslateMessage(msg);
  const bool taken = m_model.OnKey(KeyOf(msg->wParam));
  Sync();
  return taken ? TRUE : fw::CWnd::PreTranslateMessage(msg);
}

void CWndTBXTypePanel::LoadPictures() {
  HMODULE lib = m_pOwner ? m_pOwner->PanelLibrary() : nullptr;
  for (int i = 0; i < kPictureCount; ++i) m_pictures[i] = tbx_pictures::Load(lib, kFirstPicture + i);
}

HBITMAP CWndTBXTypePanel::Picture(uint16_t id) const {
  const int i = static_cast<int>(id) - kFirstPicture;
  return i >= 0 && i < kPictureCount ? m_pictures[i].Get() : nullptr;
}

void CWndTBXTypePanel::OnPaint() {
  fw::CPaintDC dc(m_hWnd);
  RECT rc{};
  GetClientRect(&rc);
  fw::CMemDC mem(dc, rc.right, rc.bottom);
  if (!mem.IsValid()) return;
  ::FillRect(mem, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  // Right-aligned; empty positions take no room.
  int x = m_nWidth;
  for (int p = m_model.LastPosition(); p >= 0; --p) {
    HBITMAP bmp = Picture(m_model.GetPictures()[p]);
    if (!bmp) continue;
    x -= tbx_pictures::SizeOf(bmp).cx;
    tbx_pictures::Draw(mem, bmp, x, m_nTop);
  }
  mem.BlitTo(dc, 0, 0);
}

LRESULT CWndTBXTypePanel::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      const LRESULT r = fw::CWnd::WindowProc(msg, wParam, lParam);
      if (r == -1) return -1;
      LoadPictures();
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: OnPaint(); return 0;
    case WM_LBUTTONUP:
      m_model.OnClick();
      Sync();
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
  }
  return fw::CWnd::WindowProc(msg, wParam, lParam);
}
