#include "panels/FacePanelDialog.h"

#include "app/LumovaApp.h"

namespace {

constexpr COLORREF kLampBack = 0xEEE5E1;
constexpr COLORREF kLampText = 0x454545;

}  // namespace

CFacePanelDialog::CFacePanelDialog(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t panelKind)
    : CPanelDialog(deviceNumber, modelCode, slaveAddress,
                   panelKind == core::kPanelKindTimer ? kTimerPanelClosed : kMainPanelClosed),
      m_nPanelKind(panelKind) {}

std::wstring CFacePanelDialog::CaptionText() const {
  return ModelName() + (m_nPanelKind == core::kPanelKindTimer ? L" - Timer" : L" - Controller");
}

BOOL CFacePanelDialog::OnInitDialog() {
  CPanelDialog::OnInitDialog();
  RefreshFromDocument();
  return TRUE;
}

LRESULT CFacePanelDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEY_STATE) {
    OnKeyState(wParam != 0, static_cast<UINT>(lParam));
    return 0;
  }
  return CPanelDialog::WindowProc(msg, wParam, lParam);
}

std::unique_ptr<CBtnSkin> CFacePanelDialog::CreateFaceKey(UINT id, UINT bitmap, int x, int y) {
  HMODULE lib = LampLibrary();
  if (!lib) return nullptr;
  HBITMAP strip = ::LoadBitmapW(lib, MAKEINTRESOURCEW(bitmap));
  if (!strip) return nullptr;
  auto key = std::make_unique<CBtnSkin>(id);
  if (!key->CreateStates(strip, 4, WS_CHILD | WS_VISIBLE | WS_TABSTOP, this, id, x, y)) return nullptr;
  ::SendMessageW(key->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(theApp.m_fontControl)), 0);
  return key;
}

std::unique_ptr<CRadioButtonEx> CFacePanelDialog::CreateFaceLamp(const wchar_t* caption, const RECT& rc, UINT id,
                                                                 HICON lit, HICON unlit) {
  auto lamp = std::make_unique<CRadioButtonEx>();
  lamp->m_crBack = kLampBack;
  lamp->m_crText = lamp->m_crTextHot = lamp->m_crTextOn = kLampText;
  if (!lamp->Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON, rc, this, id)) return nullptr;
  ::SendMessageW(lamp->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(theApp.m_fontControl)), 0);
  if (lit) lamp->SetIcons(lit, unlit);
  return lamp;
}

void CFacePanelDialog::EnableFaceKey(CBtnSkin* key, bool enable) {
  if (!key) return;
  key->m_bEnabled = enable;
  ::EnableWindow(key->m_hWnd, enable);
}

void CFacePanelDialog::ShowFaceKey(CBtnSkin* key, bool show) {
  if (key) key->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
