#include "panels/ProgTypeNotify.h"

#include <cstdio>

#include "app/LumovaApp.h"
#include "helpers/ProgramFolder.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/ProgTypePage.h"
#include "panels/TBXPictures.h"
#include "panels/pt_host.h"
#include "skin/BtnSkin.h"

namespace {

constexpr wchar_t kClassName[] = L"LumoProgTypeNotify";
constexpr int kPictureX = 13, kPictureY = 31;
constexpr int kOkX = 130, kOkY = 214;
constexpr int kOkBitmap = 299;

}  // namespace

CWndProgTypeNotify::CWndProgTypeNotify(uint16_t code, CDlgProgTypeBase* owner) : m_pOwner(owner), m_nCode(code) {}

CWndProgTypeNotify::~CWndProgTypeNotify() {
  if (m_hWnd) DestroyWindow();
  OnDestroy();
}

bool CWndProgTypeNotify::Create(fw::CWnd* parent, UINT id, const RECT& rc) {
  return CreatePtChild(this, kClassName, parent, id, rc);
}

void CWndProgTypeNotify::OnCreate() {
  const std::wstring path = GetProgramFolder() + L"ResourceDLL\\FaceProgNotify.dll";
  for (int attempt = 0; attempt < 2 && !m_hLibrary; ++attempt)
    m_hLibrary = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!m_hLibrary) {
    wchar_t text[96];
    std::swprintf(text, 96, L"Can't Import Dll File : GetLastErrorCode : %d", static_cast<int>(::GetLastError()));
    ::MessageBoxW(m_hWnd, text, path.c_str(), MB_OK);
    return;  // the window stays, empty and without its key
  }
  m_bmpBackground = tbx_pictures::Load(m_hLibrary, 101);
  m_bLoaded = true;
  SetNoticePicture(m_nCode);
  HMODULE common = m_pOwner ? m_pOwner->CommonLibrary() : nullptr;
  auto* key = new CBtnSkin(kOkKey);
  fw::CBitmap strip = tbx_pictures::Load(common, kOkBitmap);
  if (!key->CreateStates(strip.Detach(), 4, WS_CHILD | WS_VISIBLE, this, kOkKey, kOkX, kOkY)) {
    delete key;
    return;
  }
  if (theApp.m_fontControl) key->SetFont(static_cast<HFONT>(theApp.m_fontControl), FALSE);
  m_pOk = key;
}

void CWndProgTypeNotify::SetNoticePicture(uint16_t code) {
  if (code > 2) return;
  m_bmpPicture = tbx_pictures::Load(m_hLibrary, 102 + code);
  const SIZE size = tbx_pictures::SizeOf(m_bmpPicture);
  RECT rc{kPictureX, kPictureY, kPictureX + size.cx, kPictureY + size.cy};
  if (m_hWnd) ::InvalidateRect(m_hWnd, &rc, TRUE);
}

void CWndProgTypeNotify::OnPaint() {
  fw::CPaintDC dc(m_hWnd);
  RECT rc{};
  GetClientRect(&rc);
  fw::CMemDC mem(dc, rc.right, rc.bottom);
  if (!mem.IsValid()) return;
  fw::CBrush fill(CPanelDialog::kPanelFill);
  ::FillRect(mem, &rc, fill);
  if (m_bLoaded) {
    tbx_pictures::Draw(mem, m_bmpBackground, 0, 0);
    tbx_pictures::Draw(mem, m_bmpPicture, kPictureX, kPictureY);
  }
  mem.BlitTo(dc, 0, 0);
}

void CWndProgTypeNotify::OnOk() {
  // Disabled at once: a second press must not arm a second acknowledgement.
  if (m_pOk) {
    if (!::IsWindowEnabled(m_pOk->m_hWnd)) return;
    m_pOk->m_bEnabled = FALSE;
    m_pOk->EnableWindow(FALSE);
  }
  if (!m_pOwner || !m_pOwner->m_hWnd) return;
  m_pOwner->SetTimer(core::pt_host_timer::kAcknowledge, core::pt_host_timer::kAcknowledgeMs);
  m_pOwner->PostMessage(WM_PAGE_REQUEST, 0, CDlgProgTypeBase::kNotifyId);
}

void CWndProgTypeNotify::FreeLibrary() {
  if (m_hLibrary) ::FreeLibrary(m_hLibrary);
  m_hLibrary = nullptr;
}

void CWndProgTypeNotify::OnDestroy() {
  fw::DestroyAndDelete(m_pOk);
  m_bmpBackground = fw::CBitmap();
  m_bmpPicture = fw::CBitmap();
  m_bLoaded = false;
  FreeLibrary();
}

LRESULT CWndProgTypeNotify::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      const LRESULT r = fw::CWnd::WindowProc(msg, wParam, lParam);
      if (r == -1) return -1;
      OnCreate();
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: OnPaint(); return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kOkKey && HIWORD(wParam) == BN_CLICKED) {
        OnOk();
        return 0;
      }
      break;
    case WM_DESTROY:
      OnDestroy();
      // The popup's own code leaves the queue, wherever it stands.
      if (m_pOwner) m_pOwner->OnNotifyDestroyed();
      break;
  }
  return fw::CWnd::WindowProc(msg, wParam, lParam);
}
