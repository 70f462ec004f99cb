#include "panels/TBXTypeBasic.h"

#include <cwchar>

#include "WinApp.h"
#include "app/LumovaApp.h"
#include "panels/DlgTBXTypeBase.h"
#include "panels/TBXPictures.h"
#include "panels/TBXTypeGaze.h"
#include "panels/TBXTypePanel.h"
#include "panels/tbx_registers.h"
#include "skin/BtnSkin.h"

namespace {

constexpr wchar_t kClassName[] = L"LumoTbxBasic";

struct KeyPlace {
  int id, bitmap, x, y;
  const wchar_t* caption;  // drawn over the strip
};
const KeyPlace kKeys[core::tbx::kKeyCount] = {
    {3740, 131, 3, 248, L"TIMER END"}, {3741, 132, 120, 248, L"TIMER SET"}, {3742, 128, 175, 6, L"RUN"},
    {3743, 129, 175, 6, L"STOP"},      {3744, 130, 175, 6, L"RESET"},       {3745, 133, 177, 283, L""},
    {3746, 134, 177, 283, L"OK"},      {3747, 135, 177, 283, L"OFF"},       {3748, 136, 6, 180, L"ZERO"},
    {3749, 137, 10, 38, L"SET"},       {3750, 134, 10, 38, L"OK"},
};

// "PV" over the measured value, the torque's or second value's name over its
// panel; "TIMER" between the row's frame and the timer panel's white frame
// (from x 40), centred on the panel, in an 8-point font: the row has no
// room above it.
constexpr POINT kPvLabelAt = {8, 74};
constexpr int kTimerLabelRight = 38;
// A caption stands right of the key's coloured band and clear of its rim.
constexpr int kCaptionLeft = 10;
constexpr int kCaptionRim = 3;

struct PanelPlace {
  int id;
  uint16_t kind, layout;
  RECT rc;
};
const PanelPlace kPanels[5] = {
    {3730, 2, 1, {72, 40, 136, 62}},   {3731, 0, 0, {16, 90, 224, 160}},  {3732, 3, 0, {58, 212, 146, 234}},
    {3733, 1, 0, {80, 212, 128, 234}}, {3734, 4, 0, {44, 284, 132, 306}},
};
// Each panel stands inside its white frame of the background with 3 pixels
// to spare on either side, so that no digit meets the frame.

const POINT kLampAt[core::tbx::kLampCount] = {{13, 11}, {150, 11}, {211, 206}, {137, 283}};
const int kLampFirstBitmap[core::tbx::kLampCount] = {116, 114, 123, 108};
const RECT kLamp3Rect = {137, 283, 233, 308};

}  // namespace

CWndTBXTypeBasic::CWndTBXTypeBasic(CDlgTBXTypeBase* owner)
    : m_pOwner(owner), m_logic(owner ? owner->GetConstructedModelCode() : 0, this) {}

CWndTBXTypeBasic::~CWndTBXTypeBasic() { OnDestroy(); }

bool CWndTBXTypeBasic::Create(fw::CWnd* parent, UINT id, const RECT& rc) {
  if (!RegisterClass(kClassName, 0, nullptr, nullptr, ::LoadCursorW(nullptr, IDC_ARROW))) return false;
  return CreateEx(0, kClassName, L"", WS_CHILD | WS_VISIBLE, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                  parent ? parent->m_hWnd : nullptr, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

CWndTBXTypePanel* CWndTBXTypeBasic::Panel(int id) const {
  const int i = id - core::tbx::kPanelSetValue;
  return i >= 0 && i < 5 ? m_panels[i] : nullptr;
}

CBtnSkin* CWndTBXTypeBasic::Key(int id) const {
  const int i = id - core::tbx::kFirstKey;
  return i >= 0 && i < core::tbx::kKeyCount ? m_keys[i] : nullptr;
}

int CWndTBXTypeBasic::OnCreate() {
  if (!m_pOwner || !m_pOwner->m_hWnd) {
    ::MessageBoxW(m_hWnd, L"Resource dll load failed.", L"", MB_OK);
    return 0;
  }
  m_pOwner->LoadBasicResourceDll();
  const bool a120 = m_logic.ModelCode() == core::tbx::kModelA120;
  m_bmpBackground = tbx_pictures::Load(m_pOwner->BasicLibrary(), a120 ? 101 : 102);
  m_bCreated = true;
  m_timerLabelFont.CreatePointFont(80, L"Microsoft Sans Serif");
  CreatePanels();
  CreateButtons();
  CreateGauges();
  core::tbx::BasicPageLogic::Children children;
  for (int i = 0; i < 5; ++i) children.panels[i] = m_panels[i] ? &m_panels[i]->Model() : nullptr;
  children.setValueGauge = m_pSetValueGauge ? &m_pSetValueGauge->Model() : nullptr;
  children.torqueGauge = m_pTorqueGauge ? &m_pTorqueGauge->Model() : nullptr;
  m_logic.Attach(children);
  m_logic.Start();
  return 0;
}

void CWndTBXTypeBasic::CreatePanels() {
  const bool a120 = m_logic.ModelCode() == core::tbx::kModelA120;
  for (int i = 0; i < 5; ++i) {
    const PanelPlace& p = kPanels[i];
    // The torque panel is 0xA120's, the second measured value 0xA220's.
    if ((p.id == core::tbx::kPanelTorque && !a120) || (p.id == core::tbx::kPanelSecond && a120)) continue;
    auto* panel = new CWndTBXTypePanel(p.id, p.kind, m_pOwner, p.rc.right - p.rc.left, 0, p.layout);
    if (!panel->Create(this, p.rc)) {
      delete panel;
      continue;
    }
    panel->SetDisplayText("");
    m_panels[i] = panel;
  }
}

void CWndTBXTypeBasic::CreateButtons() {
  const bool a120 = m_logic.ModelCode() == core::tbx::kModelA120;
  HMODULE lib = m_pOwner->BasicLibrary();
  HFONT font = theApp.m_fontControl ? static_cast<HFONT>(theApp.m_fontControl) : nullptr;
  for (int i = 0; i < core::tbx::kKeyCount; ++i) {
    const KeyPlace& k = kKeys[i];
    if (k.id == core::tbx::kKeyTorqueZero && !a120) continue;
    auto* key = new CBtnSkin(static_cast<UINT>(k.id));
    fw::CBitmap strip = tbx_pictures::Load(lib, k.bitmap);
    if (!key->CreateStates(strip.Detach(), 4, WS_CHILD, this, static_cast<UINT>(k.id), k.x, k.y)) {
      delete key;
      continue;
    }
    if (font) key->SetFont(font, FALSE);
    key->SetCaption(k.caption, kCaptionLeft, 0, key->GetStateWidth() - kCaptionRim, key->GetStateHeight(),
                    RGB(32, 44, 68), 8, TRUE, FALSE, TRUE);
    m_keys[i] = key;
  }
}

void CWndTBXTypeBasic::CreateGauges() {
  using core::tbx::GaugeModel;
  m_pSetValueGauge = new CWndTBXTypeGaze(m_pOwner, GaugeModel::kHorizontal);
  if (!m_pSetValueGauge->Create(this, core::tbx::kGaugeSetValue, RECT{146, 47, 226, 55})) {
    delete m_pSetValueGauge;
    m_pSetValueGauge = nullptr;
  }
  m_pTorqueGauge = new CWndTBXTypeGaze(m_pOwner, GaugeModel::kVertical);
  if (!m_pTorqueGauge->Create(this, core::tbx::kGaugeTorque, RECT{154, 209, 158, 236})) {
    delete m_pTorqueGauge;
    m_pTorqueGauge = nullptr;
  }
}

void CWndTBXTypeBasic::OnDestroy() {
  for (CBtnSkin*& key : m_keys) fw::DestroyAndDelete(key);
  for (CWndTBXTypePanel*& panel : m_panels) fw::DestroyAndDelete(panel);
  fw::DestroyAndDelete(m_pSetValueGauge);
  fw::DestroyAndDelete(m_pTorqueGauge);
  m_logic.Attach(core::tbx::BasicPageLogic::Children());
}

void CWndTBXTypeBasic::OnPaint() {
  fw::CPaintDC dc(m_hWnd);
  if (!m_bCreated) return;
  fw::CMemDC mem(dc, kWidth, kHeight);
  if (!mem.IsValid()) return;
  RECT rc{0, 0, kWidth, kHeight};
  fw::CBrush fill(RGB(225, 229, 238));
  ::FillRect(mem, &rc, fill);
  tbx_pictures::Draw(mem, m_bmpBackground, 0, 0);
  for (int i = 0; i < core::tbx::kLampCount; ++i) tbx_pictures::Draw(mem, m_bmpLamps[i], kLampAt[i].x, kLampAt[i].y);
  DrawLabels(mem);
  mem.BlitTo(dc, 0, 0);
}

const wchar_t* CWndTBXTypeBasic::LabelText(int i) const {
  switch (i) {
    case 0: return L"PV";
    case 1: return L"TIMER";
    // 0xA220's second value is the power its second graph draws.
    case 2: return m_logic.ModelCode() == core::tbx::kModelA120 ? L"TORQUE" : L"POWER";
    default: return L"";
  }
}

HFONT CWndTBXTypeBasic::LabelFont(int i) const {
  HFONT font = i == 1 && m_timerLabelFont ? static_cast<HFONT>(m_timerLabelFont) : static_cast<HFONT>(theApp.m_fontControl);
  return font ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

RECT CWndTBXTypeBasic::LabelRect(int i) const {
  const wchar_t* text = LabelText(i);
  SIZE size{};
  HDC dc = ::GetDC(m_hWnd);
  if (dc) {
    fw::CSelectObject select(dc, LabelFont(i));
    ::GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    ::ReleaseDC(m_hWnd, dc);
  }
  POINT at = kPvLabelAt;
  if (i == 2) at = m_logic.ModelCode() == core::tbx::kModelA120 ? POINT{70, 190} : POINT{84, 190};
  if (i == 1) {
    const RECT& timer = kPanels[4].rc;
    at = {kTimerLabelRight - size.cx, (timer.top + timer.bottom - size.cy) / 2};
  }
  return RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
}

void CWndTBXTypeBasic::DrawLabels(HDC dc) const {
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(60, 72, 96));
  for (int i = 0; i < kLabelCount; ++i) {
    fw::CSelectObject select(dc, LabelFont(i));
    const RECT rc = LabelRect(i);
    const wchar_t* text = LabelText(i);
    ::TextOutW(dc, rc.left, rc.top, text, static_cast<int>(wcslen(text)));
  }
}

void CWndTBXTypeBasic::SetGaugeRange(uint32_t lower, uint32_t upper, double torqueMax) {
  m_logic.SetGaugeRange(lower, upper, torqueMax);
}

void CWndTBXTypeBasic::UpdateStatus(const core::StatusRecord& record) { m_logic.UpdateStatus(record); }

// ---- BasicPageHost ----------------------------------------------------------

void CWndTBXTypeBasic::ApplyKey(int id, bool shown, bool enabled) {
  CBtnSkin* key = Key(id);
  if (!key || !key->m_hWnd) return;
  key->m_bEnabled = enabled ? TRUE : FALSE;
  key->EnableWindow(enabled ? TRUE : FALSE);
  key->ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
}

void CWndTBXTypeBasic::ApplyLamp(int lamp, int state) {
  if (lamp < 0 || lamp >= core::tbx::kLampCount || !m_pOwner) return;
  m_bmpLamps[lamp] = tbx_pictures::Load(m_pOwner->BasicLibrary(), kLampFirstBitmap[lamp] + state);
  RECT rc = kLamp3Rect;
  if (lamp != 3) {
    const SIZE size = tbx_pictures::SizeOf(m_bmpLamps[lamp]);
    rc = RECT{kLampAt[lamp].x, kLampAt[lamp].y, kLampAt[lamp].x + size.cx, kLampAt[lamp].y + size.cy};
  }
  if (m_hWnd) ::InvalidateRect(m_hWnd, &rc, FALSE);
}

void CWndTBXTypeBasic::WriteRegister(uint16_t reg, uint16_t kind, uint16_t value) {
  if (m_pOwner) m_pOwner->RequestWriteRegister(reg, kind, value);
}

void CWndTBXTypeBasic::StartTimer(unsigned id, unsigned milliseconds) { SetTimer(id, milliseconds); }

bool CWndTBXTypeBasic::WaitPumped(unsigned milliseconds) {
  Refresh();
  {
    // The wait may run inside the dialog's pre-translation of a key.
    const fw::CHandlerScope running(this);
    fw::WaitWithMessagePump(milliseconds);
  }
  // The page object outlives a close during the wait (its owner defers
  // the deletion), but its window is then gone.
  return m_hWnd != nullptr && m_pOwner && m_pOwner->m_hWnd;
}

void CWndTBXTypeBasic::Refresh() {
  for (CWndTBXTypePanel* panel : m_panels)
    if (panel) panel->Sync();
  if (m_pSetValueGauge) m_pSetValueGauge->Sync();
  if (m_pTorqueGauge) m_pTorqueGauge->Sync();
}

void CWndTBXTypeBasic::OnTimer(UINT_PTR id) {
  KillTimer(id);
  m_logic.OnTimer(static_cast<unsigned>(id));
}

LRESULT CWndTBXTypeBasic::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      const LRESULT r = fw::CWnd::WindowProc(msg, wParam, lParam);
      if (r == -1) return -1;
      return OnCreate();
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: OnPaint(); return 0;
    case WM_DESTROY: OnDestroy(); break;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (HIWORD(wParam) == BN_CLICKED && id >= 3740 && id <= 3751) {
        m_logic.OnCommand(id);
        return 0;
      }
      break;
    }
    case WM_TBX_PANEL_VALUE: m_logic.OnPanelValue(static_cast<long long>(wParam), static_cast<long>(lParam)); return 0;
    case WM_TBX_PANEL_EDIT: m_logic.OnPanelEdit(static_cast<long long>(wParam), static_cast<long>(lParam)); return 0;
    case WM_USER + 1: return 0;
  }
  return fw::CWnd::WindowProc(msg, wParam, lParam);
}
