#include "panels/FaceDigits.h"

#include <cwchar>

#include "Gdi.h"
#include "app/LumovaApp.h"
#include "helpers/ProgramFolder.h"
#include "shell/MainFrame.h"

CFaceDigits::CFaceDigits(uint16_t displayIndex) : m_nDisplayIndex(displayIndex) {}

CFaceDigits::~CFaceDigits() {
  if (m_hWnd) ::DestroyWindow(m_hWnd);
}

bool CFaceDigits::Create(fw::CWnd* parent, const RECT& rc) {
  if (!parent || !parent->m_hWnd) return false;
  if (!RegisterClass(kClassName, 0, nullptr, nullptr, ::LoadCursorW(nullptr, IDC_ARROW))) return false;
  return CreateEx(0, kClassName, L"", WS_CHILD | WS_VISIBLE, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                  parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1300 + m_nDisplayIndex)));
}

int CFaceDigits::OnCreate() {
  const std::wstring path = GetProgramFolder() + L"ResourceDLL\\FaceDigits.dll";
  m_hLibrary = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!m_hLibrary) {
    wchar_t text[96];
    std::swprintf(text, 96, L"Can't Import Dll File : GetLastErrorCode : %d", static_cast<int>(::GetLastError()));
    ::MessageBoxW(m_hWnd, text, path.c_str(), MB_OK);
  }
  RECT rc{};
  GetClientRect(&rc);
  m_state = std::make_unique<core::DigitDisplay>(m_nDisplayIndex, rc.right, rc.bottom);
  if (m_hLibrary) CreatePictures();
  return 0;
}

void CFaceDigits::CreatePictures() {
  for (int s = 0; s < core::kDigitSlots; ++s) {
    const core::DigitSlot& slot = m_state->Slot(s);
    if (slot.bitmapId == 0) continue;
    HBITMAP strip = ::LoadBitmapW(m_hLibrary, MAKEINTRESOURCEW(slot.bitmapId));
    auto* picture = new CBtnSkin(0);
    if (!picture->CreateStates(strip, 1, WS_CHILD | WS_VISIBLE | WS_TABSTOP, this, kFirstPictureId + s, slot.at.x,
                               slot.at.y)) {
      delete picture;
      continue;
    }
    picture->ShowWindow(SW_HIDE);
    m_pictures[s] = picture;
    m_applied[s] = slot;
    m_applied[s].shown = false;
  }
  Sync();
}

void CFaceDigits::Sync() {
  if (!m_state) return;
  for (int s = 0; s < core::kDigitSlots; ++s) {
    CBtnSkin* picture = m_pictures[s];
    if (!picture) continue;
    const core::DigitSlot& want = m_state->Slot(s);
    core::DigitSlot& have = m_applied[s];
    if (want.at != have.at) {
      const UINT sizeFlag = want.at.w > 0 ? 0 : SWP_NOSIZE;
      ::SetWindowPos(picture->m_hWnd, nullptr, want.at.x, want.at.y, want.at.w, want.at.h,
                     SWP_NOZORDER | SWP_NOACTIVATE | sizeFlag);
      have.at = want.at;
    }
    if (want.shown != have.shown) {
      picture->ShowWindow(want.shown ? SW_SHOW : SW_HIDE);
      have.shown = want.shown;
    }
  }
}

void CFaceDigits::SetValue(double value) {
  if (!m_state) return;
  m_state->SetValue(value, g_nTempScale);
  Sync();
  // The reading as text too, for window lists and screen readers.
  wchar_t text[48];
  std::swprintf(text, 48, L"%.1f", m_state->ShownValue());
  ::SetWindowTextW(m_hWnd, text);
}

void CFaceDigits::SetTime(int32_t value) {
  if (!m_state) return;
  m_state->SetTime(value, g_nTempScale);
  Sync();
}

void CFaceDigits::SetLayout(int layout) {
  if (!m_state) return;
  m_state->SetLayout(layout);
  Sync();
}

void CFaceDigits::SetShakerLayout(int layout, int word) {
  if (!m_state) return;
  m_state->SetShakerLayout(layout, word);
  Sync();
}

void CFaceDigits::SetAnimation(int mode) {
  if (!m_state) return;
  if (m_state->AnimationMode() != 0) KillTimer(kAnimationTimer);
  m_state->SetAnimation(mode);
  Sync();
  SetTimer(kAnimationTimer, 500);
}

void CFaceDigits::HideAnimationFrames() {
  if (!m_state) return;
  m_state->HideAnimationFrames();
  Sync();
}

void CFaceDigits::BlankDigits() {
  if (!m_state) return;
  m_state->BlankDigits();
  Sync();
}

void CFaceDigits::ShowSlot(int slot, bool shown) {
  if (!m_state) return;
  m_state->Show(slot, shown);
  Sync();
}

void CFaceDigits::SetShownTime(int16_t t) {
  if (m_state) m_state->SetShownTime(t);
}

void CFaceDigits::SetValueMode(int16_t mode) {
  if (m_state) m_state->SetValueMode(mode);
}

void CFaceDigits::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT rc{};
  GetClientRect(&rc);
  const int cw = rc.right, ch = rc.bottom;
  // Drawn off-screen and copied in one piece: the pictures come and go often.
  HDC mem = ::CreateCompatibleDC(dc);
  HBITMAP bmp = fw::CreatePaintBitmap(dc, cw > 0 ? cw : 1, ch > 0 ? ch : 1);
  HGDIOBJ oldBmp = ::SelectObject(mem, bmp);
  {
    fw::CBrush back(kBackground), area(kDigitArea);
    ::FillRect(mem, &rc, back);
    const RECT digits{2, 2, cw - 2, ch - 20};
    ::FillRect(mem, &digits, area);
  }
  HFONT font = theApp.m_fontControl;
  HGDIOBJ oldFont = font ? ::SelectObject(mem, font) : nullptr;
  static const wchar_t* const labels[] = {L"PV", L"SV", L"RPM"};
  static const COLORREF colours[] = {RGB(0x11, 0xF2, 0x00), RGB(0xFA, 0xFF, 0x1E), RGB(0xFF, 0x80, 0x00)};
  const int index = m_nDisplayIndex <= 2 ? m_nDisplayIndex : 0;
  RECT label{cw - (index == 2 ? 35 : 25), ch - 20, cw - 5, ch - 2};
  ::SetTextColor(mem, colours[index]);
  ::SetBkColor(mem, kBackground);
  ::SetBkMode(mem, OPAQUE);
  ::DrawTextW(mem, labels[index], -1, &label, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
  if (oldFont) ::SelectObject(mem, oldFont);
  ::BitBlt(dc, 0, 0, cw, ch, mem, 0, 0, SRCCOPY);
  ::SelectObject(mem, oldBmp);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  ::EndPaint(m_hWnd, &ps);
}

void CFaceDigits::OnDestroy() {
  KillTimer(kAnimationTimer);
  for (CBtnSkin*& picture : m_pictures) {
    if (!picture) continue;
    if (picture->m_hWnd) ::DestroyWindow(picture->m_hWnd);
    delete picture;
    picture = nullptr;
  }
  if (m_hLibrary) ::FreeLibrary(m_hLibrary);
  m_hLibrary = nullptr;
}

LRESULT CFaceDigits::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: return OnCreate();
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_TIMER:
      if (wParam == kAnimationTimer && m_state) {
        m_state->AnimationTick();
        Sync();
      }
      return 0;
    case WM_DESTROY: OnDestroy(); break;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}
