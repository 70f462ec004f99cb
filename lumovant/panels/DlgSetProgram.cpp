#include "panels/DlgSetProgram.h"

#include <commdlg.h>
#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cwchar>

#include "app/AppHelpers.h"
#include "app/LumovaApp.h"
#include "device/GraphDoc.h"
#include "device/OldGraphDoc.h"
#include "helpers/ProgramFolder.h"
#include "panels/ListSetProgram.h"
#include "panels/RichTextBox.h"
#include "panels/led_panel.h"
#include "panels/panel_units.h"
#include "panels/step_cells.h"
#include "shell/MainFrame.h"
#include "skin/ColorStatic.h"
#include "skin/XPGroupBox.h"

namespace {

constexpr COLORREF kBoxFill = 0xEEE5E1;
constexpr COLORREF kCaptionText = 0x454545;
constexpr COLORREF kStatusColour = 0x00FFFF;
constexpr COLORREF kLogColours[] = {0xFFFFFF, 0x00FFFF, 0x0000FF};
// The inner edge of the "Profile Configuration" group box.
constexpr LONG kLoopCaptionMinLeft = 380;
// The status box's tab stops (twips): "State" starts at a column of its own,
// 170 pixels in, clear of the set value before it.
constexpr int kStatusStateColumn = 2550, kStatusTabStep = 720;
// Characters the run log holds: many times the longest run's lines.
constexpr LPARAM kRunLogLimit = 16 * 1024 * 1024;
constexpr DWORD kFileFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;

HFONT AppFont() {
  HFONT font = theApp.m_fontControl;
  return font ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

POINT ParsePosition(const wchar_t* text) {
  POINT pt{0, 0};
  wchar_t* end = nullptr;
  pt.x = static_cast<LONG>(std::wcstol(text, &end, 10));
  if (end && *end == L',') pt.y = static_cast<LONG>(std::wcstol(end + 1, nullptr, 10));
  return pt;
}

std::wstring ProfileFolder() { return GetProgramFolder() + L"PROFILE\\"; }

// Reads a whole file of at most limit bytes; false when it cannot be
// opened or read, or is longer.
bool ReadWholeFile(const std::wstring& path, size_t limit, std::vector<uint8_t>* bytes) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  bool ok = ::GetFileSizeEx(file, &size) && size.QuadPart >= 0 && static_cast<uint64_t>(size.QuadPart) <= limit;
  if (ok) {
    bytes->assign(static_cast<size_t>(size.QuadPart), 0);
    DWORD got = 0;
    ok = bytes->empty() ||
         (::ReadFile(file, bytes->data(), static_cast<DWORD>(bytes->size()), &got, nullptr) && got == bytes->size());
  }
  ::CloseHandle(file);
  return ok;
}

// Writes the whole file and closes it; true only when every byte is written
// and the close succeeded.
bool WriteWholeFile(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  bool ok = bytes.empty() ||
            (::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) && put == bytes.size());
  ok = ::CloseHandle(file) && ok;
  return ok;
}

}  // namespace

CDlgSetProgram::CDlgSetProgram(uint32_t deviceNumber, uint16_t slaveAddress)
    : CPanelDialog(deviceNumber, 0, slaveAddress, kProgramPanelClosed), m_runner(*this) {}

CDlgSetProgram::~CDlgSetProgram() {
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  if (m_hRowImages) ::ImageList_Destroy(m_hRowImages);
}

CBtnSkin* CDlgSetProgram::Button(UINT id) const {
  if (id < kIdStart || id > kIdClear) return nullptr;
  return m_buttons[id - kIdStart].get();
}

BOOL CDlgSetProgram::OnInitDialog() {
  CPanelDialog::OnInitDialog();
  SetTitle(L"Program Set/Control", 30, 5, 230, 24);
  CreateButtons();
  CreateBoxes();
  CreateStepList();
  m_pLoopCaption = std::make_unique<CColorStatic>();
  m_pLoopCaption->SetColors(kCaptionText, kBoxFill);
  m_pLoopCaption->Create(L"Loop Num. [1 - 9]", WS_CHILD | WS_VISIBLE, LoopCaptionRect(), this);
  m_pLoopCaption->SetFont(AppFont());
  const struct {
    std::unique_ptr<CXPGroupBox>* box;
    const wchar_t* caption;
    RECT rc;
    UINT id;
  } groups[] = {{&m_pOperationGroup, L"Operation", {15, 37, 365, 390}, kIdOperationGroup},
                {&m_pProfileGroup, L"Profile Configuration", {375, 37, 726, 390}, kIdProfileGroup}};
  for (const auto& g : groups) {
    *g.box = std::make_unique<CXPGroupBox>();
    (*g.box)->Create(g.caption, WS_CHILD | WS_VISIBLE, g.rc, this, g.id);
    (*g.box)->SetBackgroundColor(kBoxFill).SetFontName(L"Microsoft Sans Serif").SetFontBold(TRUE);
  }
  RefreshFromDocument();
  SyncRunnerDevice();
  UpdateStatusText();
  AppendLog(L"Equipment initialization complete", core::kRunLogYellow);
  return TRUE;
}

// The loop caption ends 5 pixels before the loop-count box; where the font
// draws the text wider than its 110 pixels it starts further left (as far as
// the group box's inner edge) rather than wrapping its end out of sight.
RECT CDlgSetProgram::LoopCaptionRect() const {
  RECT rc{390, 360, 500, 375};
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return rc;
  HGDIOBJ old = ::SelectObject(dc, AppFont());
  SIZE size{};
  const wchar_t text[] = L"Loop Num. [1 - 9]";
  if (::GetTextExtentPoint32W(dc, text, static_cast<int>(std::size(text) - 1), &size))
    rc.left = std::max(kLoopCaptionMinLeft, std::min(rc.left, rc.right - size.cx - 1));
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  return rc;
}

void CDlgSetProgram::CreateButtons() {
  const struct {
    UINT id, bitmap;
    const wchar_t* caption;
    const wchar_t* position;
  } buttons[] = {{kIdStart, 313, L"Start", L"100,355"},   {kIdStop, 313, L"Stop", L"195,355"},
                 {kIdLoad, 312, L"Load", L"390,60"},      {kIdSave, 312, L"Save", L"450,60"},
                 {kIdInsert, 312, L"Insert", L"390,330"}, {kIdDelete, 312, L"Delete", L"450,330"},
                 {kIdClear, 312, L"Clear", L"510,330"}};
  for (const auto& b : buttons) {
    const POINT pt = ParsePosition(b.position);
    auto button = std::make_unique<CBtnSkin>(b.id);
    if (!button->Create(b.bitmap, WS_CHILD | WS_VISIBLE | WS_TABSTOP, this, b.id, pt.x, pt.y)) continue;
    button->SetFont(AppFont(), FALSE);
    button->SetCaption(b.caption, 0, 0, button->GetStateWidth(), button->GetStateHeight(), RGB(255, 255, 255), 9, FALSE,
                       FALSE, TRUE);
    m_buttons[b.id - kIdStart] = std::move(button);
  }
  if (CBtnSkin* stop = Button(kIdStop)) {
    stop->m_bEnabled = FALSE;
    stop->EnableWindow(FALSE);
  }
}

void CDlgSetProgram::CreateBoxes() {
  HFONT font = AppFont();
  m_hStatusBox = rich_text::CreateBox(m_hWnd, kIdStatusBox, RECT{30, 60, 351, 150},
                                      ES_READONLY | ES_MULTILINE | ES_NOHIDESEL, font);
  m_hRunLog = rich_text::CreateBox(m_hWnd, kIdRunLog, RECT{30, 160, 351, 340},
                                   ES_READONLY | ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL, font);
  // The log is never cleared while the window lives: the default 32,767
  // characters are reached by 20 steps over 9 loops, and every later line
  // (the end of the run, the warnings) would be dropped.
  if (m_hRunLog) ::SendMessageW(m_hRunLog, EM_EXLIMITTEXT, 0, kRunLogLimit);
  m_hLoopBox =
      rich_text::CreateBox(m_hWnd, kIdLoopBox, RECT{505, 359, 550, 381}, WS_BORDER | WS_TABSTOP | ES_CENTER, font);
  if (m_hLoopBox) ::SetWindowTextW(m_hLoopBox, L"1");
}

void CDlgSetProgram::CreateStepList() {
  m_pList = std::make_unique<CListSetProgram>(this);
  if (!m_pList->CreateList(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{389, 90, 710, 322}, kIdStepList)) return;
  m_pList->SetFont(AppFont());
  m_pList->SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  m_hRowImages = ::ImageList_Create(1, 25, ILC_COLOR24, 1, 0);
  if (m_hRowImages) m_pList->SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_hRowImages));
}

void CDlgSetProgram::SyncRunnerDevice() {
  core::RunnerDevice device;
  device.category = m_nDocGeneration;
  device.modelCode = m_pGraphDoc ? m_pGraphDoc->GetModel() : 0;
  device.tempScale = core::NormaliseTempScale(g_nTempScale);
  m_runner.SetDevice(device);
}

// ---- Status updates -------------------------------------------------------------

void CDlgSetProgram::OnStatus(const core::StatusRecord& status) {
  CPanelDialog::OnStatus(status);
  SyncRunnerDevice();
  m_runner.OnStatus(status.GetF64(0), status.GetF64(8), (status.GetU8(41) & 1) != 0);
  UpdateStatusText();
}

void CDlgSetProgram::UpdateStatusText() {
  // Also after a box or file dialog that closed with the window.
  if (!m_hStatusBox || !m_hWnd) return;
  ::SetWindowTextW(m_hStatusBox, L"");
  const uint32_t stepCount = static_cast<uint32_t>(m_runner.LoopCount()) * static_cast<uint32_t>(m_steps.size());
  rich_text::Append(m_hStatusBox,
                    core::ProgramStatusText(m_runner.ShownProcessValue(), m_runner.ShownSetValue(), g_nTempScale,
                                            m_runner.DeviceRunning(), m_runner.CurrentLoop(), m_runner.LoopCount(),
                                            m_runner.CurrentStep(), stepCount, m_strProfileName),
                    kStatusColour);
  // "Set Temp." and "State" share a line, parted by a tab.
  rich_text::SetTabStops(m_hStatusBox, kStatusStateColumn, kStatusTabStep);
}

void CDlgSetProgram::AppendLog(const std::wstring& text, int kind) {
  if (kind < 0 || kind > 2 || !m_hRunLog || !m_hWnd) return;
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  wchar_t stamp[32];
  std::swprintf(stamp, 32, L"[%02d:%02d:%02d] ", now.wHour, now.wMinute, now.wSecond);
  rich_text::Append(m_hRunLog, stamp + text + L"\n", kLogColours[kind]);
  rich_text::ScrollToEnd(m_hRunLog);
}

// ---- The runner's requests ---------------------------------------------------------

void CDlgSetProgram::RequestRunState(uint16_t value) { FrameWriteRegister(core::kRunStopRegister, value); }

void CDlgSetProgram::RequestWriteSetValue(double celsius, bool floatForm) {
  FrameWriteValue(core::kSetValueRegister, floatForm, celsius);
}

void CDlgSetProgram::PressOldRunStopKey() {
  if (m_pOldGraphDoc) m_pOldGraphDoc->Requests().m_bRunStopRequest = 1;
}

void CDlgSetProgram::RequestOldSetValue(double shown) {
  if (!m_pOldGraphDoc) return;
  core::LegacyRequests& r = m_pOldGraphDoc->Requests();
  r.m_nSetValue = core::OldGenerationSetValue(shown, core::NormaliseTempScale(g_nTempScale));
  r.m_bSetValueRequest = 1;
}

void CDlgSetProgram::SetRunningState(bool running) {
  RECT before{};
  GetWindowRect(&before);
  const SIZE size = running ? kRunningSize : kFullSize;
  RECT after{before.left, before.top, before.left + size.cx, before.top + size.cy};
  DrawZoomRectAnimation(&before, &after);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client{};
  GetClientRect(&client);
  if (HWND close = GetDlgItem(kCloseKeyId)) {
    RECT rc{};
    ::GetWindowRect(close, &rc);
    ::SetWindowPos(close, nullptr, client.right - 30, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (UINT id = kIdStart; id <= kIdClear; ++id) {
    CBtnSkin* button = Button(id);
    if (!button) continue;
    const BOOL enable = id == kIdStop ? running : !running;
    button->m_bEnabled = enable;
    button->EnableWindow(enable);
  }
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ---- Buttons --------------------------------------------------------------------

void CDlgSetProgram::OnButton(UINT id) {
  switch (id) {
    case kIdClose: OnClose(); break;
    case kIdStart: OnStart(); break;
    case kIdStop:
      if (m_runner.Running()) m_runner.Stop();
      UpdateStatusText();
      break;
    case kIdLoad: LoadProfile(); break;
    case kIdSave:
      if (m_steps.empty())
        ::MessageBoxW(m_hWnd, L"No profile data", L"ERROR", MB_OK | MB_ICONSTOP);
      else
        SaveProfile();
      break;
    case kIdInsert: OnInsert(); break;
    case kIdDelete: OnDelete(); break;
    case kIdClear: OnClear(); break;
    default: break;
  }
}

void CDlgSetProgram::OnClose() {
  if (m_runner.Running()) {
    if (::MessageBoxW(m_hWnd, L"Program mode of operation.\nDo you want to stop?", L"Exit program mode",
                      MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
      return;
    m_runner.Abandon();
  }
  ClosePanel();
}

void CDlgSetProgram::OnStart() {
  if (m_runner.Running()) return;
  ReadStepsFromList();
  SyncRunnerDevice();
  std::wstring error;
  switch (m_runner.Start(m_steps, rich_text::Text(m_hLoopBox), &error)) {
    case core::ProgramRunner::StartResult::kNoSteps:
      ::MessageBoxW(m_hWnd, L"No profile data", L"ERROR", MB_OK | MB_ICONSTOP);
      break;
    case core::ProgramRunner::StartResult::kBadStep:
      ::MessageBoxW(m_hWnd, error.c_str(), L"ERROR", MB_OK | MB_ICONSTOP);
      break;
    case core::ProgramRunner::StartResult::kStarted: break;
  }
  UpdateStatusText();
}

void CDlgSetProgram::WriteRow(int row) {
  if (!m_pList || row < 0 || static_cast<size_t>(row) >= m_steps.size()) return;
  const core::StepCellTexts t = core::FormatStepCells(row + 1, m_steps[static_cast<size_t>(row)]);
  m_pList->SetItemText(row, CListSetProgram::kColumnNumber, t.number.c_str());
  m_pList->SetItemText(row, CListSetProgram::kColumnMinutes, t.minutes.c_str());
  m_pList->SetItemText(row, CListSetProgram::kColumnTemp, t.temperature.c_str());
}

void CDlgSetProgram::OnInsert() {
  if (!m_pList) return;
  // The runner counts steps x loops in 16 bits.
  if (m_steps.size() >= core::kMaxProfileSteps) return;
  m_steps.push_back(core::ProfileStep{1, 30.0f});
  const int count = static_cast<int>(m_steps.size());
  if (count > CListSetProgram::kMinRows) m_pList->InsertEmptyRows(count - 1, count);
  for (int row = 0; row < count; ++row) WriteRow(row);
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  m_pList->SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
  m_pList->SendMessage(LVM_SETHOTITEM, static_cast<WPARAM>(count - 1), 0);
  if (count < m_pList->GetItemCount()) {
    item.state = LVIS_FOCUSED;
    item.stateMask = LVIS_FOCUSED;
    m_pList->SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&item));
  }
  m_pList->SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(count - 1), FALSE);
  m_strProfileName.clear();
  UpdateStatusText();
}

void CDlgSetProgram::OnDelete() {
  if (m_nSelectedStep >= 1 && m_nSelectedStep <= m_steps.size()) {
    m_steps.erase(m_steps.begin() + (m_nSelectedStep - 1));
    RefreshList();
    m_nSelectedStep = 0;
  }
  m_strProfileName.clear();
  UpdateStatusText();
}

void CDlgSetProgram::OnClear() {
  m_steps.clear();
  RefreshList();
  m_strProfileName.clear();
  UpdateStatusText();
}

void CDlgSetProgram::ReadStepsFromList() {
  m_steps.clear();
  if (!m_pList) return;
  for (int row = 0; row < m_pList->GetItemCount(); ++row) {
    if (m_pList->GetItemText(row, CListSetProgram::kColumnNumber).empty()) break;
    core::ProfileStep s;
    s.minutes = core::ReadMinutesCell(m_pList->GetItemText(row, CListSetProgram::kColumnMinutes));
    s.temperature = core::ReadTempCell(m_pList->GetItemText(row, CListSetProgram::kColumnTemp));
    m_steps.push_back(s);
  }
}

void CDlgSetProgram::RefreshList() {
  if (!m_pList) return;
  m_pList->DeleteAllItems();
  m_pList->DeleteAllRows();
  const int rows = static_cast<int>(m_steps.size());
  m_pList->InsertEmptyRows(0, rows > CListSetProgram::kMinRows ? rows : CListSetProgram::kMinRows);
  for (int row = 0; row < rows; ++row) WriteRow(row);
}

// ---- Profile files -----------------------------------------------------------------

bool CDlgSetProgram::AskProfilePath(bool save, std::wstring* path, std::wstring* name) {
  const std::wstring folder = ProfileFolder();
  if (::GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) ::CreateDirectoryW(folder.c_str(), nullptr);
  const wchar_t filter[] = L"LMR File (*.lmr)\0*.lmr\0\0";
  std::vector<wchar_t> file(MAX_PATH * 4, L'\0');
  std::vector<wchar_t> title(MAX_PATH, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = m_hWnd;
  ofn.lpstrFilter = filter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrFileTitle = title.data();
  ofn.nMaxFileTitle = static_cast<DWORD>(title.size());
  ofn.lpstrInitialDir = folder.c_str();
  ofn.Flags = kFileFlags;
  if (!(save ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn))) return false;
  *path = file.data();
  *name = title.data();
  return true;
}

bool CDlgSetProgram::SaveProfileTo(const std::wstring& chosenPath) {
  const std::wstring path = core::ProfilePathFor(chosenPath);
  if (!WriteWholeFile(path, core::EncodeProfile(m_steps))) return false;
  // Named only once the file is wholly written and closed.
  const size_t slash = path.find_last_of(L"\\/");
  m_strProfileName = slash == std::wstring::npos ? path : path.substr(slash + 1);
  UpdateStatusText();
  return true;
}

bool CDlgSetProgram::LoadProfileFrom(const std::wstring& chosenPath) {
  const std::wstring path = core::ProfilePathFor(chosenPath);
  std::vector<uint8_t> bytes;
  std::vector<core::ProfileStep> loaded;
  // A file that cannot be read whole, or is too long, leaves the steps as
  // they were.
  if (!ReadWholeFile(path, core::kMaxProfileBytes, &bytes) || !core::DecodeProfile(bytes.data(), bytes.size(), &loaded))
    return false;
  m_steps = std::move(loaded);
  const size_t slash = path.find_last_of(L"\\/");
  m_strProfileName = slash == std::wstring::npos ? path : path.substr(slash + 1);
  RefreshList();
  UpdateStatusText();
  return true;
}

void CDlgSetProgram::SaveProfile() {
  std::wstring path, name;
  if (AskProfilePath(true, &path, &name)) SaveProfileTo(path);
}

void CDlgSetProgram::LoadProfile() {
  std::wstring path, name;
  if (AskProfilePath(false, &path, &name)) LoadProfileFrom(path);
}

// ---- The table ---------------------------------------------------------------------

void CDlgSetProgram::OnListClick() {
  if (!m_pList) return;
  m_pList->EndEdit();
  int last = -1;
  for (int row = -1;
       (row = static_cast<int>(m_pList->SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED))) >= 0;)
    last = row;
  if (last < 0) return;
  m_nSelectedStep =
      static_cast<uint16_t>(core::ReadStepNumberCell(m_pList->GetItemText(last, CListSetProgram::kColumnNumber)));
}

void CDlgSetProgram::OnListDoubleClick(int row, int column) {
  if (!m_pList || row < 0) return;
  if (core::ReadStepNumberCell(m_pList->GetItemText(row, CListSetProgram::kColumnNumber)) <= 0) return;
  if (column != CListSetProgram::kColumnMinutes && column != CListSetProgram::kColumnTemp) return;
  if (m_pList->EndEdit() == 1) m_pList->BeginEdit(row, column);
}

// ---- Messages ----------------------------------------------------------------------

BOOL CDlgSetProgram::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_F4) {
    OnButton(kIdClose);
    return TRUE;
  }
  return CPanelDialog::PreTranslateMessage(msg);
}

LRESULT CDlgSetProgram::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE: OnButton(kIdClose); return 0;
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      if (id == kCloseKeyId) {
        OnButton(kIdClose);
        return 0;
      }
      if (id >= kIdClose && id <= kIdLastCommand) {
        OnButton(id);
        return 0;
      }
      break;
    }
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr && hdr->idFrom == kIdStepList && hdr->code == NM_CLICK) {
        OnListClick();
        return 0;
      }
      if (hdr && hdr->idFrom == kIdStepList && hdr->code == NM_DBLCLK) {
        const auto* item = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        OnListDoubleClick(item->iItem, item->iSubItem);
        return 0;
      }
      break;
    }
    case WM_STEP_EDITED:
      ReadStepsFromList();
      m_strProfileName.clear();
      UpdateStatusText();
      return 0;
    case WM_LBUTTONDOWN: {
      const LRESULT r = CPanelDialog::WindowProc(msg, wParam, lParam);
      if (m_pList) m_pList->EndEdit();
      return r;
    }
    case WM_DESTROY:
      // The list goes first, while the dialog can still take its last
      // messages; an open edit is dropped with it.
      m_pList.reset();
      break;
  }
  return CPanelDialog::WindowProc(msg, wParam, lParam);
}
