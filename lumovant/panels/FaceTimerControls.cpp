#include "panels/FaceTimerControls.h"

#include <cwchar>

#include "app/LumovaApp.h"

namespace {

constexpr COLORREF kLabelBack = 0xEEE5E1;
constexpr COLORREF kLabelText = 0x454545;

}  // namespace

HICON FaceLampIcon(HMODULE lib, UINT id) {
  if (!lib) return nullptr;
  HBITMAP colour = ::LoadBitmapW(lib, MAKEINTRESOURCEW(id));
  if (!colour) return nullptr;
  BITMAP bm{};
  ::GetObjectW(colour, sizeof bm, &bm);
  std::vector<uint8_t> zeros(static_cast<size_t>((bm.bmWidth + 15) / 16 * 2 * bm.bmHeight), 0);
  HBITMAP mask = ::CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, zeros.data());
  // The lamp takes the icon's size from its hot spot, which stands in the
  // middle of an icon.
  ICONINFO info{TRUE, static_cast<DWORD>(bm.bmWidth / 2), static_cast<DWORD>(bm.bmHeight / 2), mask, colour};
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(mask);
  ::DeleteObject(colour);
  return icon;
}

void CFaceTimerControls::Create(fw::CWnd* parent, const wchar_t* remaining) {
  const struct {
    const wchar_t* text;
    RECT rc;
  } labels[] = {{L"Wait On Time", {115, 125, 220, 145}},  {L"Hr.", {264, 125, 284, 145}},
                {L"Min.", {334, 125, 364, 145}},          {L"Wait Off Time", {115, 150, 220, 170}},
                {L"Hr.", {264, 150, 284, 170}},           {L"Min.", {334, 150, 364, 170}},
                {L"Time Remaining", {115, 175, 240, 195}}};
  HFONT font = theApp.m_fontControl;
  for (const auto& l : labels) {
    auto label = std::make_unique<CColorStatic>();
    label->SetColors(kLabelText, kLabelBack);
    if (!label->Create(l.text, WS_CHILD | WS_VISIBLE | SS_LEFT, l.rc, parent)) continue;
    // In the edits' font: the dialog's own bold one runs "Hr." into the box beside it.
    if (font) label->SetFont(font, FALSE);
    m_labels.push_back(std::move(label));
  }
  const RECT edits[4] = {{222, 124, 262, 144}, {289, 124, 329, 144}, {222, 149, 262, 169}, {289, 149, 329, 169}};
  for (int i = 0; i < 4; ++i) {
    const RECT& r = edits[i];
    m_edits[i] = ::CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"0", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_RIGHT | ES_NUMBER, r.left, r.top,
        r.right - r.left, r.bottom - r.top, parent->m_hWnd,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdOnHours + i)), ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(m_edits[i], EM_LIMITTEXT, 2, 0);
    ::SendMessageW(m_edits[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  }
  m_edits[4] =
      ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", remaining, WS_CHILD | WS_VISIBLE | ES_CENTER | ES_READONLY, 242, 174,
                        87, 20, parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdRemaining)),
                        ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(m_edits[4], WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
}

void CFaceTimerControls::Destroy() {
  m_labels.clear();
  for (HWND& e : m_edits) {
    if (e && ::IsWindow(e)) ::DestroyWindow(e);
    e = nullptr;
  }
}

int CFaceTimerControls::Number(UINT id) const {
  HWND edit = Edit(id);
  if (!edit) return 0;
  wchar_t text[8] = {};
  ::GetWindowTextW(edit, text, 8);
  return static_cast<int>(std::wcstol(text, nullptr, 10));
}

void CFaceTimerControls::SetRemaining(const wchar_t* text) const {
  if (m_edits[4]) ::SetWindowTextW(m_edits[4], text);
}
