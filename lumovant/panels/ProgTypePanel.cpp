#include "panels/ProgTypePanel.h"

#include <algorithm>
#include <vector>

#include "app/LumovaApp.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/ProgTypePage.h"
#include "panels/TBXPictures.h"
#include "skin/BtnSkin.h"

namespace {

constexpr wchar_t kClassName[] = L"LumoProgTypePanel";
constexpr UINT_PTR kBlinkTimer = 0;
constexpr COLORREF kNoCaptionFill = RGB(245, 245, 245);

bool HasToggles(uint16_t kind, uint16_t tag) {
  return (kind == 4 || kind == 10 || kind == 16) && (tag == 11 || tag == 12);
}

void ShowEnabled(CBtnSkin* key, bool enabled) {
  if (!key || !key->m_hWnd) return;
  key->m_bEnabled = enabled ? TRUE : FALSE;
  key->EnableWindow(enabled ? TRUE : FALSE);
}

// Draws the field at the panel's own size: the caption picture is a framed
// field with its caption at the top left, drawn as far as the panel reaches;
// its fill runs on to the panel's edges and its frame is drawn round the
// whole panel. Without a caption the panel is plain grey. Returns the width
// of the frame the value must stay inside.
int DrawField(HDC dc, const RECT& rc, const fw::CBitmap& caption) {
  if (!caption) {
    fw::CBrush fill(kNoCaptionFill);
    ::FillRect(dc, &rc, fill);
    return 0;
  }
  tbx_pictures::Draw(dc, caption, 0, 0);
  const SIZE size = tbx_pictures::SizeOf(caption);
  const COLORREF edge = ::GetPixel(dc, 0, 0);
  const COLORREF fillColour = ::GetPixel(dc, 1, 1);
  fw::CBrush fill(fillColour);
  const RECT right{std::min<LONG>(size.cx, rc.right) - 1, 0, rc.right, rc.bottom};
  const RECT bottom{0, std::min<LONG>(size.cy, rc.bottom) - 1, rc.right, rc.bottom};
  ::FillRect(dc, &right, fill);
  ::FillRect(dc, &bottom, fill);
  fw::CBrush frame(edge);
  ::FrameRect(dc, &rc, frame);
  return 1;
}

}  // namespace

core::PtKey PtKeyOf(WPARAM vk) {
  using core::PtKey;
  if (vk >= '0' && vk <= '9') return core::PtDigitKey(static_cast<int>(vk - '0'));
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return core::PtDigitKey(static_cast<int>(vk - VK_NUMPAD0));
  switch (vk) {
    case VK_DECIMAL:
    case VK_OEM_PERIOD: return PtKey::kPoint;
    case VK_SUBTRACT:
    case VK_OEM_MINUS: return PtKey::kMinus;
    case VK_LEFT: return PtKey::kLeft;
    case VK_RIGHT: return PtKey::kRight;
    case VK_UP: return PtKey::kUp;
    case VK_DOWN: return PtKey::kDown;
    case VK_DELETE: return PtKey::kDelete;
    case VK_RETURN: return PtKey::kEnter;
    case VK_ESCAPE: return PtKey::kEscape;
    default: return PtKey::kOther;
  }
}

CWndProgTypePanel::CWndProgTypePanel(core::PtPanelEditor* editor, CDlgProgTypeBase* owner, int originX, int originY)
    : m_pEditor(editor), m_pOwner(owner), m_nOriginX(originX), m_nOriginY(originY) {}

CWndProgTypePanel::CWndProgTypePanel(uint32_t controlId, uint16_t kind, uint16_t tag, CDlgProgTypeBase* owner,
                                     int originX, int originY)
    : m_ownEditor(new core::PtPanelEditor(controlId, kind, tag)),
      m_pEditor(m_ownEditor.get()),
      m_pOwner(owner),
      m_nOriginX(originX),
      m_nOriginY(originY) {}

CWndProgTypePanel::~CWndProgTypePanel() {
  if (m_hWnd) DestroyWindow();
  fw::DestroyAndDelete(m_pToggleOn);
  fw::DestroyAndDelete(m_pToggleOff);
}

bool CWndProgTypePanel::Create(fw::CWnd* parent, UINT id, const RECT& rc) {
  return CreatePtChild(this, kClassName, parent, id, rc, WS_TABSTOP);
}

HMODULE CWndProgTypePanel::Library() const { return m_pOwner ? m_pOwner->CommonLibrary() : nullptr; }

void CWndProgTypePanel::OnCreate() {
  if (HasToggles(m_pEditor->Kind(), m_pEditor->Tag())) CreateToggleButtons();
}

void CWndProgTypePanel::CreateToggleButtons() {
  if (!m_pOwner || !m_pOwner->m_hWnd) {
    ::MessageBoxW(m_hWnd, L"Resource dll load failed.", L"", MB_OK);
    return;
  }
  struct Place {
    UINT id;
    int bitmap, x, y;
  };
  const Place places[2] = {{core::kPtToggleOnId, 304, 10, 60}, {core::kPtToggleOffId, 303, 74, 60}};
  CBtnSkin** slots[2] = {&m_pToggleOn, &m_pToggleOff};
  for (int i = 0; i < 2; ++i) {
    auto* key = new CBtnSkin(places[i].id);
    fw::CBitmap strip = tbx_pictures::Load(Library(), places[i].bitmap);
    if (!key->CreateStates(strip.Detach(), 4, WS_CHILD | WS_VISIBLE, this, places[i].id, places[i].x, places[i].y)) {
      delete key;
      continue;
    }
    if (theApp.m_fontControl) key->SetFont(static_cast<HFONT>(theApp.m_fontControl), FALSE);
    *slots[i] = key;
    ShowEnabled(key, false);
  }
}

void CWndProgTypePanel::Sync() {
  if (!m_hWnd) return;
  core::PtPanelEditor::Effects fx = m_pEditor->TakeEffects();
  HWND parent = GetParent();
  for (const core::PtPanelMessage& m : fx.messages) {
    const UINT msg = m.type == core::PtPanelMessage::Type::kEdit ? WM_VALUE_EDIT : WM_VALUE_ENTERED;
    if (parent) ::PostMessageW(parent, msg, static_cast<WPARAM>(m.wParam), static_cast<LPARAM>(m.lParam));
  }
  if (fx.killBlink) KillTimer(kBlinkTimer);
  if (fx.armBlink) SetTimer(kBlinkTimer, core::kPtBlinkMs);
  if (fx.focus) ::SetFocus(m_hWnd);
  if (m_pToggleOn) ShowEnabled(m_pToggleOn, m_pEditor->ToggleOnEnabled());
  if (m_pToggleOff) ShowEnabled(m_pToggleOff, m_pEditor->ToggleOffEnabled());
  // The window text is the shown value's text: window searches and tests
  // read the panel by it.
  if (m_pEditor->DisplayText() != m_strWindowText) {
    m_strWindowText = m_pEditor->DisplayText();
    ::SetWindowTextA(m_hWnd, m_strWindowText.c_str());
  }
  if (fx.repaint) Invalidate(FALSE);
}

void CWndProgTypePanel::OnTimer(UINT_PTR id) {
  if (id != kBlinkTimer) return;
  KillTimer(kBlinkTimer);
  m_pEditor->OnBlinkTimer();
  Sync();
}

BOOL CWndProgTypePanel::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN || msg->hwnd != m_hWnd) return fw::CWnd::PreTranslateMessage(msg);
  const bool taken = m_pEditor->OnKey(PtKeyOf(msg->wParam));
  Sync();
  return taken ? TRUE : fw::CWnd::PreTranslateMessage(msg);
}

void CWndProgTypePanel::OnPaint() {
  fw::CPaintDC dc(m_hWnd);
  if (!m_pEditor->Painted()) return;
  RECT rc{};
  GetClientRect(&rc);
  fw::CMemDC mem(dc, rc.right, rc.bottom);
  if (!mem.IsValid()) return;
  const core::PtPanelPicture picture = m_pEditor->Picture(CDlgProgTypeBase::Fahrenheit(), m_bAltDigits);
  const int frame = DrawField(mem, rc, tbx_pictures::Load(Library(), picture.caption));
  // The strip is right-aligned at the digit origin, kept inside the field
  // so that a box smaller than the art meant still shows every place whole;
  // an empty place takes no room.
  std::vector<fw::CBitmap> places;
  int width = 0, height = 0;
  for (int p = picture.lastPlace; p >= 0; --p) {
    if (picture.places[p] == 0) continue;
    fw::CBitmap bmp = tbx_pictures::Load(Library(), picture.places[p]);
    if (!bmp) continue;
    const SIZE size = tbx_pictures::SizeOf(bmp);
    width += size.cx;
    height = std::max<int>(height, size.cy);
    places.push_back(std::move(bmp));
  }
  int x = std::max<int>(frame + width, std::min<int>(m_nOriginX, rc.right - frame));
  const int y = std::max(frame, std::min<int>(m_nOriginY, rc.bottom - frame - height));
  for (const fw::CBitmap& bmp : places) {
    x -= tbx_pictures::SizeOf(bmp).cx;
    tbx_pictures::Draw(mem, bmp, x, y);
  }
  mem.BlitTo(dc, 0, 0);
}

LRESULT CWndProgTypePanel::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      const LRESULT r = fw::CWnd::WindowProc(msg, wParam, lParam);
      if (r == -1) return -1;
      OnCreate();
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: OnPaint(); return 0;
    case WM_LBUTTONUP:
      m_pEditor->OnClick();
      Sync();
      return 0;
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      if (HIWORD(wParam) == BN_CLICKED && (id == core::kPtToggleOnId || id == core::kPtToggleOffId)) {
        m_pEditor->OnToggle(id);
        Sync();
        return 0;
      }
      break;
    }
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_DESTROY:
      KillTimer(kBlinkTimer);
      fw::DestroyAndDelete(m_pToggleOn);
      fw::DestroyAndDelete(m_pToggleOff);
      break;
  }
  return fw::CWnd::WindowProc(msg, wParam, lParam);
}
