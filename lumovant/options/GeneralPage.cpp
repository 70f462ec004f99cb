#include "options/GeneralPage.h"

#include "options/OptionsControls.h"
#include "shell/MainFrame.h"
#include "shell/ProfileIniStore.h"

namespace {
// A drop-down list's rectangle covers its opened list too.
constexpr int kDropHeight = 160;
}  // namespace

CGeneralPage::CGeneralPage(CMainFrame* frame) : m_pFrame(frame) {}

CGeneralPage::~CGeneralPage() {
  if (IsWindow()) DestroyWindow();
}

std::wstring CGeneralPage::SetupPath() const {
  return options::ConfigPath(m_pFrame ? m_pFrame->ProgramFolder() : std::wstring(), L"Setup.ini");
}

BOOL CGeneralPage::OnInitDialog() {
  CreateLabels();
  CreateControls();
  m_bInitialised = true;
  return TRUE;
}

void CGeneralPage::CreateLabels() {
  options::MakeLabel(m_lblHeading, L"Unit Set", SS_LEFT, RECT{5, 10, 70, 30}, this);
  options::MakeLabel(m_lblLine, L"", SS_GRAYFRAME, RECT{80, 18, 370, 20}, this);
  options::MakeLabel(m_lblTimeSpan, L"Time Span :\t\n[Apply after restart]", SS_LEFT, RECT{90, 30, 220, 100}, this);
  options::MakeLabel(m_lblScale, L"Temp. Scale", SS_LEFT, RECT{90, 75, 220, 95}, this);
}

void CGeneralPage::CreateControls() {
  const bool fill = !m_cmbTimeSpan.IsWindow() || !m_cmbScale.IsWindow();
  if (fill) m_settings.Load(CProfileIniStore(SetupPath()));
  const DWORD style = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  if (!m_cmbTimeSpan.IsWindow()) {
    options::MakeControl(m_cmbTimeSpan, L"COMBOBOX", L"", style, RECT{225, 35, 360, 35 + kDropHeight}, this,
                         kIdTimeSpan);
    for (const wchar_t* item : core::kTimeSpanChoices)
      m_cmbTimeSpan.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // A period that is none of the choices leaves the box empty.
    m_cmbTimeSpan.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(m_settings.TimeSpanIndex()));
  }
  if (!m_cmbScale.IsWindow()) {
    options::MakeControl(m_cmbScale, L"COMBOBOX", L"", style, RECT{225, 75, 360, 75 + kDropHeight}, this, kIdTempScale);
    for (const wchar_t* item : core::kTempScaleChoices)
      m_cmbScale.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    m_cmbScale.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(m_settings.ScaleIndex()));
  }
}

void CGeneralPage::OnSelChange(UINT id) {
  if (id == kIdTimeSpan) {
    if (m_settings.SelectTimeSpan(static_cast<int>(m_cmbTimeSpan.SendMessage(CB_GETCURSEL)))) SetModified(TRUE);
  } else if (id == kIdTempScale) {
    if (m_settings.SelectScale(static_cast<int>(m_cmbScale.SendMessage(CB_GETCURSEL)))) SetModified(TRUE);
  }
}

void CGeneralPage::SaveSettings() {
  CProfileIniStore ini(SetupPath());
  const core::GeneralSaveResult r = m_settings.Save(ini);
  if (!r.wroteScale) return;
  g_nTempScale = static_cast<uint16_t>(m_settings.Scale());
  if (m_pFrame) m_pFrame->UpdateAllEquipmentViews();
}

BOOL CGeneralPage::OnApply() {
  SaveSettings();
  return CPropertyPageEx::OnApply();
}

void CGeneralPage::OnOK() {
  SaveSettings();
  CPropertyPageEx::OnOK();
}

LRESULT CGeneralPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) >= kIdTimeSpan &&
      LOWORD(wParam) <= kIdTimeSpan + 2) {
    OnSelChange(LOWORD(wParam));
    return 0;
  }
  if (msg == WM_DESTROY) m_bInitialised = false;
  return CPropertyPageEx::WindowProc(msg, wParam, lParam);
}
