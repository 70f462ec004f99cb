#include "options/GraphPage.h"

#include "ini/ini.h"
#include "options/OptionsControls.h"
#include "shell/MainFrame.h"
#include "shell/ProfileIniStore.h"

namespace {

struct LabelPlace {
  const wchar_t* text;
  RECT rc;
  DWORD style;
};
const LabelPlace kLabels[CGraphPage::kLabelCount] = {
    {L"General", {5, 10, 70, 30}, SS_LEFT},
    {L"", {80, 18, 370, 20}, SS_GRAYFRAME},
    {L"Min/Max Range :", {90, 30, 220, 50}, SS_LEFT},
    {L"~", {285, 30, 300, 50}, SS_CENTER},
    {L"Color", {5, 55, 70, 75}, SS_LEFT},
    {L"", {80, 63, 370, 65}, SS_GRAYFRAME},
    {L"Set Value", {90, 75, 220, 95}, SS_LEFT},
    {L"Process Value", {90, 100, 220, 120}, SS_LEFT},
    {L"Heating", {90, 125, 220, 145}, SS_LEFT},
    {L"RPM", {90, 150, 220, 170}, SS_LEFT},
    {L"Graph Background", {90, 175, 220, 195}, SS_LEFT},
    {L"Graph Axis Line", {90, 200, 220, 220}, SS_LEFT},
    {L"Selected Line", {90, 225, 220, 245}, SS_LEFT},
};
const int kColorTops[core::kGraphColorCount] = {73, 98, 123, 148, 173, 198, 223};

}  // namespace

CGraphPage::CGraphPage(CMainFrame* frame) : m_pFrame(frame) {}

CGraphPage::~CGraphPage() {
  if (IsWindow()) DestroyWindow();
}

std::wstring CGraphPage::SetupPath() const {
  return options::ConfigPath(m_pFrame ? m_pFrame->ProgramFolder() : std::wstring(), L"GraphSetup.ini");
}

BOOL CGraphPage::OnInitDialog() {
  CreateLabels();
  CreateRangeEdits();
  CreateColorButtons();
  m_bInitialised = true;
  return TRUE;
}

void CGraphPage::CreateLabels() {
  for (int i = 0; i < kLabelCount; ++i)
    options::MakeLabel(m_lbl[i], kLabels[i].text, kLabels[i].style, kLabels[i].rc, this);
}

void CGraphPage::CreateRangeEdits() {
  if (m_edtMin.IsWindow() && m_edtMax.IsWindow()) return;
  const CProfileIniStore ini(SetupPath());
  const int min = IniToInt(ini.Read(L"PSV", L"Y_MIN_VALUE"));
  const int max = IniToInt(ini.Read(L"PSV", L"Y_MAX_VALUE"));
  const DWORD style = WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL;
  options::MakeControl(m_edtMin, L"EDIT", std::to_wstring(min).c_str(), style, RECT{225, 28, 285, 48}, this, kIdMin,
                       WS_EX_CLIENTEDGE);
  options::MakeControl(m_edtMax, L"EDIT", std::to_wstring(max).c_str(), style, RECT{300, 28, 360, 48}, this, kIdMax,
                       WS_EX_CLIENTEDGE);
  // From here on the edits' notifications count.
  m_range.Load(min, max);
}

void CGraphPage::CreateColorButtons() {
  m_colors.Load(CProfileIniStore(SetupPath()));
  for (int i = 0; i < core::kGraphColorCount; ++i) {
    const core::GraphColorButton& entry = core::kGraphColorButtons[i];
    CColorPickButton& btn = m_btnColor[i];
    if (btn.IsWindow()) continue;
    const int top = kColorTops[i];
    if (!btn.Create(entry.text, RECT{225, top, 360, top + 20}, this, static_cast<UINT>(entry.id))) continue;
    btn.SetFont(options::ControlFont(), FALSE);
    btn.EnableAutomatic(L"Default", entry.defaultColor);
    btn.SetOtherLabel(L"Other ...");
    btn.SetColumns(7);
    btn.SetColor(m_colors.Color(i));
  }
}

void CGraphPage::OnColorChanged(UINT id) {
  const int entry = static_cast<int>(id) - static_cast<int>(kIdFirstColor);
  if (entry < 0 || entry >= core::kGraphColorCount) return;
  const CColorPickButton& btn = m_btnColor[entry];
  if (m_colors.Choose(entry, btn.GetColor(), btn.IsAutomatic())) CPropertyPageEx::SetModified(TRUE);
}

void CGraphPage::OnRangeEditChange(UINT id) {
  if (!m_bInitialised) return;
  m_range.OnChange(static_cast<int>(id));
}

std::wstring CGraphPage::EditText(int id) const {
  return options::WindowText(id == kIdMin ? m_edtMin.m_hWnd : m_edtMax.m_hWnd);
}

void CGraphPage::SetEditText(int id, const std::wstring& text) {
  // The edit notifies the page again before this returns: the nested run
  // the range rules expect.
  (id == kIdMin ? m_edtMin : m_edtMax).SetWindowText(text.c_str());
}

void CGraphPage::ShowIntegersOnly() { ::MessageBoxW(m_hWnd, core::kIntegersOnlyText, options::kAppTitle, MB_OK); }

void CGraphPage::SaveSettings() {
  // A bound still being typed is taken as the edit shows it.
  m_range.Settle();
  CProfileIniStore ini(SetupPath());
  bool ok = true;
  const bool wrote = core::SaveGraphOptions(m_colors, m_range.MinChanged(), m_range.Min(), m_range.MaxChanged(),
                                            m_range.Max(), ini, &ok);
  m_range.Saved();
  if (wrote && m_pFrame) m_pFrame->UpdateAllEquipmentViews();
}

BOOL CGraphPage::OnApply() {
  SaveSettings();
  return CPropertyPageEx::OnApply();
}

void CGraphPage::OnOK() {
  SaveSettings();
  CPropertyPageEx::OnOK();
}

LRESULT CGraphPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == CColorPickButton::kColorChanged && id >= kIdFirstColor && id <= kIdFirstColor + 7) {
      OnColorChanged(id);
      return 0;
    }
    if (HIWORD(wParam) == EN_CHANGE && id >= kIdMin && id <= kIdMin + 2) {
      OnRangeEditChange(id);
      return 0;
    }
  }
  if (msg == WM_DESTROY) m_bInitialised = false;
  return CPropertyPageEx::WindowProc(msg, wParam, lParam);
}
