#include "panels/DlgUMTypeBase.h"

#include "panels/WndUMTypeMainDisp.h"
#include "panels/WndUMTypeNotify.h"
#include "panels/WndUMTypeSysSet.h"
#include "panels/um_pages.h"
#include "panels/um_registers.h"
#include "shell/MainFrame.h"

namespace {

const wchar_t* const kPageNames[CDlgUMTypeBase::kPageCount] = {L"Main display", L"General settings",
                                                               L"System settings"};

// Indexes into ImageLibraryNames.
constexpr size_t kCommonLibrary = 0;
constexpr size_t kMainDispLibrary = 1;
constexpr size_t kGenSetLibrary = 2;
constexpr size_t kSysSetLibrary = 3;
constexpr size_t kNotifyLibrary = 4;

}  // namespace

CDlgUMTypeBase::CDlgUMTypeBase(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t page)
    : CPanelHostDialog(deviceNumber, modelCode, slaveAddress),
      m_logic(modelCode, page < kPageCount ? page : 0, this, /*hostKeepsKinds=*/true) {}

CDlgUMTypeBase::~CDlgUMTypeBase() {
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  DestroyKeyPad();
  DestroyNotice();
  DestroyPages();
}

// Library order: the common one, the page libraries of pages 0 to 2, the
// notice pictures. They stay loaded while the dialog lives, so a page
// switch never leaves a child with bitmaps of a freed library.
std::vector<std::wstring> CDlgUMTypeBase::ImageLibraryNames() const {
  return {L"FaceUmCommon.dll", L"FaceUmMainDisp.dll", L"FaceUmGenSet.dll", L"FaceUmSysSet.dll", L"FaceUmNotify.dll"};
}

BOOL CDlgUMTypeBase::OnInitDialog() {
  const BOOL result = CPanelHostDialog::OnInitDialog();
  CreatePage(m_logic.Page());
  return result;
}

// ---- Requests -----------------------------------------------------------------

bool CDlgUMTypeBase::RequestRangeData() { return m_logic.RequestRangeData(); }

bool CDlgUMTypeBase::RequestReadInputRegisters(uint16_t startRegister, uint16_t kind, uint16_t count) {
  return QueueReadInputRegisters(startRegister, count, kind);
}

bool CDlgUMTypeBase::RequestWriteRegister(uint16_t reg, uint16_t kind, uint16_t value) {
  return QueueWriteRegister(reg, value, kind, KindRule::kAlways);
}

bool CDlgUMTypeBase::RequestWriteDouble(uint16_t reg, uint16_t kind, double value) {
  return QueueWriteValue(reg, false, value, kind, KindRule::kAlways);
}

bool CDlgUMTypeBase::RequestWriteTimer(const uint8_t seconds[4]) {
  return QueueWriteBlock(core::um::kRegTimer, seconds, 4, core::um::kKindWrite, KindRule::kAlways);
}

bool CDlgUMTypeBase::Send(const core::um::Request& request) {
  using Type = core::um::Request::Type;
  switch (request.type) {
    case Type::kRead: return RequestReadInputRegisters(request.reg, request.kind, request.value);
    case Type::kWrite: return RequestWriteRegister(request.reg, request.kind, request.value);
    case Type::kWriteDouble: return RequestWriteDouble(request.reg, request.kind, request.number);
    case Type::kWriteTimer: {
      const uint32_t s = request.seconds;
      const uint8_t bytes[4] = {static_cast<uint8_t>(s), static_cast<uint8_t>(s >> 8), static_cast<uint8_t>(s >> 16),
                                static_cast<uint8_t>(s >> 24)};
      return RequestWriteTimer(bytes);
    }
    case Type::kWait: return true;
  }
  return false;
}

// ---- Replies ------------------------------------------------------------------

uint32_t CDlgUMTypeBase::RequiredReplyBytes(uint16_t kind, uint8_t function) const {
  // Only a read carries values; a short one answers its kind and is dropped.
  return function == 4 ? static_cast<uint32_t>(core::um::ReadReplySize(kind, m_logic.Series())) : 0;
}

void CDlgUMTypeBase::OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count) {
  core::um::Reply reply;
  reply.function = function;
  reply.data = data;
  reply.size = count;
  m_logic.OnKindReply(kind, reply);
}

bool CDlgUMTypeBase::GeneralPageReply(uint16_t kind, const core::um::Reply& reply) {
  if (!m_pGenSet) return false;
  m_pGenSet->OnReadReply(kind, reply);
  return true;
}

bool CDlgUMTypeBase::SystemPageReply(uint16_t kind, const core::um::Reply& reply) {
  if (!m_pSysSet) return false;
  m_pSysSet->OnReadReply(kind, reply);
  return true;
}

bool CDlgUMTypeBase::Fahrenheit() const { return g_nTempScale != 0; }

void CDlgUMTypeBase::SetGraphRange(int graph, double minimum, double maximum) {
  if (g_pMainFrame)
    g_pMainFrame->SetGraphRange(m_nDeviceNumber, static_cast<uint32_t>(graph), static_cast<int32_t>(minimum),
                                static_cast<int32_t>(maximum));
}

void CDlgUMTypeBase::RefreshMainDisplay() {
  if (m_pMainDisp) m_pMainDisp->Refresh(m_logic.StartStopKeySetting());
}

// ---- Status -------------------------------------------------------------------

void CDlgUMTypeBase::OnStatus(const core::StatusRecord& status) {
  CPanelHostDialog::OnStatus(status);
  uint32_t marker = g_pMainFrame ? g_pMainFrame->m_nAlarm : 0;
  if (m_logic.Page() != 0) {
    if (!m_logic.OnStatusOffMain(status, &marker)) return;
    // The device stopped taking settings: back to the main display.
    if (g_pMainFrame) g_pMainFrame->m_nAlarm = marker;
    RefreshTexts();
    return;
  }
  if (!m_pMainDisp) return;
  core::UmMainDispHost host;
  host.holdOff = m_logic.HoldOff();
  host.rangeLoaded = m_logic.RangeLoaded();
  host.noticeOpen = m_logic.NoticeOpen();
  host.keyPadOpen = KeyPadOpen();
  host.fahrenheit = g_nTempScale != 0;
  host.lockFlag = m_logic.LockFlag();
  host.settingsLockMarker = marker;
  host.notices = &m_logic.Notices();
  const core::UmMainDisplay::Effects effects = m_pMainDisp->OnStatus(status, host);
  m_logic.LockFlag() = host.lockFlag;
  if (g_pMainFrame) g_pMainFrame->m_nAlarm = host.settingsLockMarker;
  if (m_pKeyPad) m_pKeyPad->OnStatus(status);
  if (m_pNotify && m_logic.NoticeShown()) m_pNotify->OnStatus(status);
  if (effects.closeKeyPad) m_logic.OnChildClosed(0, core::UmDialogLogic::kCodeKeyPadClosed);
  if (effects.resumePolling) m_logic.ResumePolling();
  if (effects.startNoticeTimer) StartTimer(core::UmDialogLogic::kTimerShowNotice, 10);
}

// ---- Pages --------------------------------------------------------------------

void CDlgUMTypeBase::SwitchPage(uint16_t page) {
  if (page >= kPageCount) return;
  m_logic.SwitchPage(page);
  RefreshTexts();
}

bool CDlgUMTypeBase::PageExists(uint16_t page) const {
  switch (page) {
    case 0: return m_pMainDisp != nullptr;
    case 1: return m_pGenSet != nullptr;
    case 2: return m_pSysSet != nullptr;
    default: return false;
  }
}

void CDlgUMTypeBase::CreatePage(uint16_t page) {
  DestroyPages();
  if (!m_hWnd) return;
  if (page == 0) {
    m_pMainDisp = std::make_unique<CWndUMTypeMainDisp>(m_logic.Series());
    if (!m_pMainDisp->Create(m_hWnd, kPageRect, ImageLibrary(kCommonLibrary), ImageLibrary(kMainDispLibrary), this,
                             [this] { OnMainDisplayKey(); }))
      m_pMainDisp.reset();
  } else if (page == 1) {
    m_pGenSet = std::make_unique<CWndUMTypeGenSet>(this);
    if (!m_pGenSet->Create(m_hWnd, kPageRect, ImageLibrary(kGenSetLibrary))) m_pGenSet.reset();
  } else if (page == 2) {
    m_pSysSet = std::make_unique<CWndUMTypeSysSet>(this);
    if (!m_pSysSet->Create(m_hWnd, kPageRect, ImageLibrary(kCommonLibrary), ImageLibrary(kSysSetLibrary)))
      m_pSysSet.reset();
  }
}

void CDlgUMTypeBase::DestroyPages() {
  m_pMainDisp.reset();
  m_pGenSet.reset();
  m_pSysSet.reset();
}

HWND CDlgUMTypeBase::PageWindow() const {
  switch (m_logic.Page()) {
    case 0: return fw::SafeHwnd(m_pMainDisp.get());
    case 1: return fw::SafeHwnd(m_pGenSet.get());
    case 2: return fw::SafeHwnd(m_pSysSet.get());
    default: return nullptr;
  }
}

void CDlgUMTypeBase::ShowPage(bool shown) {
  HWND page = PageWindow();
  if (!page) return;
  ::ShowWindow(page, shown ? SW_SHOW : SW_HIDE);
  ::EnableWindow(page, shown ? TRUE : FALSE);
}

void CDlgUMTypeBase::OnMainDisplayKey() { m_logic.Request(core::UmKey3120Request()); }

// ---- Overlays -----------------------------------------------------------------

core::UmKeyPadEnv CDlgUMTypeBase::KeyPadEnv() const {
  core::UmKeyPadEnv env;
  env.series = m_logic.Series();
  env.limits = m_logic.Limits();
  env.rangeLoaded = m_logic.RangeLoaded();
  env.fahrenheit = g_nTempScale != 0;
  return env;
}

const core::StatusRecord& CDlgUMTypeBase::LatestRecord() const {
  // Pages 1 and 2 have no main display: the key pad and the popup then
  // take the last record the dialog was given.
  return m_pMainDisp ? m_pMainDisp->Logic().Latest() : GetLastStatus();
}

void CDlgUMTypeBase::OpenKeyPad(uint16_t mode) {
  if (mode > 2 || !core::UmKeyPadCanOpen(mode, KeyPadEnv())) return;
  ShowPage(false);
  CreateKeyPad(mode, 0);
}

void CDlgUMTypeBase::OpenKeyPadForValue(UINT id, double value) {
  if (GetLockFlag() != 0) return;
  const int mode = core::UmDeviationLimits::KeyPadMode(id);
  if (mode < 0 || !core::UmKeyPadCanOpen(static_cast<uint16_t>(mode), KeyPadEnv())) return;
  ShowPage(false);
  CreateKeyPad(static_cast<uint16_t>(mode), value);
}

void CDlgUMTypeBase::CreateKeyPad(uint16_t mode, double value) {
  if (m_pKeyPad || !m_hWnd) return;
  if (m_pMainDisp && m_pMainDisp->m_hWnd) m_pMainDisp->EnableWindow(FALSE);
  auto* pad = new CWndUMTypeKeyPad(mode, LatestRecord(), value, KeyPadEnv(), this);
  if (!pad->Create(m_hWnd, kPageRect, ImageLibrary(kCommonLibrary))) {
    delete pad;
    ShowPage(true);
    return;
  }
  m_pKeyPad = pad;
}

void CDlgUMTypeBase::DestroyKeyPad() {
  if (!m_pKeyPad) return;
  // A key pad closed while one of its handlers waits goes once that
  // handler has returned; it writes nothing more.
  if (m_pKeyPad->IsBusy()) m_pKeyPad->Abandon();
  fw::DestroyAndDelete(m_pKeyPad);
}

void CDlgUMTypeBase::CreateNotice(uint16_t code) {
  if (m_pNotify || !m_hWnd) return;
  if (m_pMainDisp && m_pMainDisp->m_hWnd) m_pMainDisp->EnableWindow(FALSE);
  auto* popup = new CWndUMTypeNotify(code, LatestRecord(), m_logic.Series(), g_nTempScale != 0,
                                     [this](uint16_t c) { m_logic.OnNoticeOk(c); });
  if (!popup->Create(m_hWnd, kPageRect, ImageLibrary(kCommonLibrary), ImageLibrary(kNotifyLibrary))) {
    delete popup;
    return;
  }
  m_pNotify = popup;
}

void CDlgUMTypeBase::DestroyNotice() { fw::DestroyAndDelete(m_pNotify); }

// ---- Timers and messages ------------------------------------------------------

void CDlgUMTypeBase::StartTimer(uint32_t id, uint32_t ms) {
  if (m_hWnd) ::SetTimer(m_hWnd, id, ms, nullptr);
}

void CDlgUMTypeBase::OnDialogTimer(UINT_PTR id) {
  ::KillTimer(m_hWnd, id);
  m_logic.OnTimer(static_cast<uint32_t>(id));
}

BOOL CDlgUMTypeBase::PreTranslateMessage(MSG* msg) {
  // The key pad's entry keys first; Enter and Escape never close the dialog.
  if (msg->message == WM_KEYDOWN && m_pKeyPad && m_pKeyPad->PreTranslateMessage(msg)) return TRUE;
  return CPanelHostDialog::PreTranslateMessage(msg);
}

LRESULT CDlgUMTypeBase::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_TIMER: OnDialogTimer(static_cast<UINT_PTR>(wParam)); return 0;
    case WM_USER + 1: m_logic.OnChildClosed(static_cast<uintptr_t>(wParam), static_cast<uint32_t>(lParam)); return 0;
    case WM_USER + 23:
      if (m_pKeyPad) m_pKeyPad->OnKeyboardKey(static_cast<uint32_t>(wParam));
      return 0;
    case WM_USER + 24:
      if (m_pKeyPad) m_pKeyPad->OnValueBoxClicked(static_cast<uint32_t>(lParam));
      return 0;
    case WM_DESTROY:
      // The children go before the dialog's window does.
      DestroyKeyPad();
      DestroyNotice();
      DestroyPages();
      break;
    default: break;
  }
  return CPanelHostDialog::WindowProc(msg, wParam, lParam);
}

uint32_t CDlgUMTypeBase::GetDeviceNumber(const CDlgUMTypeBase* dialog) {
  return dialog ? dialog->GetDeviceNumber() : 0;
}

std::wstring CDlgUMTypeBase::CaptionText() const {
  const uint16_t page = m_logic.Page();
  return ModelName() + L" - " + (page < kPageCount ? kPageNames[page] : L"UM");
}
