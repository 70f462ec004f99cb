#include "panels/DlgProgTypeBase.h"

#include <cstdio>

#include "app/LumovaApp.h"
#include "helpers/ProgramFolder.h"
#include "panels/EasterEggDlg.h"
#include "panels/ProgTypeNotify.h"
#include "panels/ProgTypePage.h"
#include "panels/PtRegistrySettings.h"
#include "panels/panel_requests.h"
#include "panels/panel_units.h"
#include "shell/MainFrame.h"

namespace {

const wchar_t* const kPageNames[CDlgProgTypeBase::kPageCount] = {L"Basic", L"Program", L"Config"};
const wchar_t* const kPageLibraries[CDlgProgTypeBase::kPageCount] = {L"FaceProgBasic.dll", L"FaceProgProgram.dll",
                                                                     L"FaceProgConfig.dll"};
constexpr uint16_t kCodeProgramPage = 1100;
constexpr uint16_t kCodeBasicPage = 1110;
constexpr uint16_t kCodeCloseConfig = 1120;
constexpr uint16_t kCodeNoticeConfirmed = 2880;
constexpr uint16_t kCodePidClosed = 1131;
// The run-command states the dialog gives its Basic and Program pages.
constexpr uint16_t kRunFirstRecord = 0;
constexpr uint16_t kRunInactive = 3;
constexpr uint8_t kProgramByte = 58;
constexpr uint8_t kProgramBit = 0x80;

core::PtPidTrigger PtTrigger() {
  const core::PtSettings settings = GetPtSettings();
  return core::PtPidTrigger{settings.triggerKey, settings.triggerCount};
}

}  // namespace

int CDlgProgTypeBase::PageId(uint16_t page) {
  static const int kIds[kPageCount] = {2100, 2300, 2600};
  return page < kPageCount ? kIds[page] : 0;
}

CDlgProgTypeBase::CDlgProgTypeBase(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, uint16_t firstPage)
    : CPanelHostDialog(deviceNumber, modelCode, slaveAddress), m_nPage(firstPage), m_trigger(PtTrigger()) {}

CDlgProgTypeBase::~CDlgProgTypeBase() {
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  DestroyAll();
  FreePageLibrary();
}

uint32_t CDlgProgTypeBase::GetDeviceNumber(const CDlgProgTypeBase* dialog) {
  return dialog ? dialog->GetDeviceNumber() : 0;
}

bool CDlgProgTypeBase::Fahrenheit() { return core::NormaliseTempScale(g_nTempScale) != 0; }

// ---- Requests -------------------------------------------------------------------

bool CDlgProgTypeBase::RequestRangeData() {
  if (!m_hWnd) return false;
  core::RegisterSpan span;
  if (!core::PtRangeRead(static_cast<int>(m_nModelCode), &span)) return false;
  return QueueReadInputRegisters(span.startRegister, span.count, core::pt_kind::kRange);
}

bool CDlgProgTypeBase::RequestReadInputRegisters(uint16_t startRegister, uint16_t kind, uint16_t count, uint16_t tag) {
  return QueueReadInputRegisters(startRegister, count, kind, tag);
}

bool CDlgProgTypeBase::RequestWriteRegister(uint16_t reg, uint16_t kind, uint16_t value) {
  return QueueWriteRegister(reg, value, kind, KindRule::kUnlessNone);
}

bool CDlgProgTypeBase::RequestWriteDouble(uint16_t reg, double value) {
  return QueueWriteValue(reg, false, value, core::pt_kind::kBasicWrite, KindRule::kAlways);
}

bool CDlgProgTypeBase::RequestWriteRegisters(uint16_t reg, const uint8_t* data, int n, uint16_t kind) {
  // Refused before any kind goes in: a block the builder cannot frame must
  // not leave a kind waiting for a reply that never comes.
  if (!core::PtBlockWritable(data, n)) return false;
  return QueueWriteBlock(reg, data, n, kind, KindRule::kUnlessNone);
}

bool CDlgProgTypeBase::Request(const core::PtRequest& r) {
  using Op = core::PtRequest::Op;
  switch (r.op) {
    case Op::kRead: return RequestReadInputRegisters(r.reg, r.kind, r.value, r.tag);
    case Op::kWriteRegister: return RequestWriteRegister(r.reg, r.kind, r.value);
    case Op::kWriteDouble: return RequestWriteDouble(r.reg, r.number);
    case Op::kWriteBlock: return RequestWriteRegisters(r.reg, r.block.data(), static_cast<int>(r.block.size()), r.kind);
  }
  return false;
}

// ---- Replies -------------------------------------------------------------------

void CDlgProgTypeBase::OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count) {
  // An echo never answers a read kind, nor a read reply a write kind.
  if (!core::PtKindAcceptsFunction(kind, function)) return;
  core::PtRouteState state;
  state.page = m_nPage;
  state.basic = m_pPages[0] != nullptr;
  state.program = m_pPages[1] != nullptr;
  state.config = m_pPages[2] != nullptr;
  state.pid = m_pPid != nullptr;
  switch (core::PtRouteReply(kind, state)) {
    case core::PtReceiver::kRange: OnRange(data, count); break;
    case core::PtReceiver::kBasic: m_pPages[0]->OnReadReply(kind, function, data, count); break;
    case core::PtReceiver::kProgram: m_pPages[1]->OnReadReply(kind, function, data, count); break;
    case core::PtReceiver::kConfig: m_pPages[2]->OnReadReply(kind, function, data, count); break;
    case core::PtReceiver::kPid: m_pPid->OnReadReply(kind, function, data, count); break;
    case core::PtReceiver::kNone: break;
  }
}

void CDlgProgTypeBase::OnRange(const uint8_t* data, uint32_t count) {
  core::PtRange range;
  if (!core::ParsePtRange(data, count, &range)) return;
  m_dRangeLow = range.low;
  m_dRangeHigh = range.high;
  if (g_pMainFrame) g_pMainFrame->SetGraphRange(m_nDeviceNumber, 0, range.graphLow, range.graphHigh);
  RefreshPages();
}

// ---- Status ------------------------------------------------------------------------

void CDlgProgTypeBase::OnStatus(const core::StatusRecord& status) {
  CPanelHostDialog::OnStatus(status);
  const bool program = (status.GetU8(kProgramByte) & kProgramBit) != 0;
  const core::PtSeries series = core::PtSeriesOf(m_nModelCode);
  if (m_nPage == 0 && m_pPages[0]) {
    if (program && !core::IsPtSeries2x(series)) m_pPages[0]->SetRunCommand(kRunFirstRecord);
    m_pPages[0]->OnStatus(status);
  } else if (m_nPage == 1 && m_pPages[1]) {
    if (!program) m_pPages[1]->SetRunCommand(kRunFirstRecord);
    m_pPages[1]->OnStatus(status);
  }
}

// ---- Pages ------------------------------------------------------------------------

void CDlgProgTypeBase::LoadPageResourceDll(uint16_t page) {
  FreePageLibrary();
  if (page >= kPageCount) return;
  const std::wstring path = GetProgramFolder() + L"ResourceDLL\\" + kPageLibraries[page];
  m_hPageLibrary = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!m_hPageLibrary) {
    wchar_t text[96];
    std::swprintf(text, 96, L"Can't Import Dll File : GetLastErrorCode : %d", static_cast<int>(::GetLastError()));
    ::MessageBoxW(m_hWnd, text, path.c_str(), MB_OK);
  }
}

void CDlgProgTypeBase::FreePageLibrary() {
  if (m_hPageLibrary) ::FreeLibrary(m_hPageLibrary);
  m_hPageLibrary = nullptr;
}

void CDlgProgTypeBase::CreatePage(uint16_t page) {
  if (!m_hWnd || page >= kPageCount || m_pPages[page]) return;
  CProgTypePage* made = MakeProgTypePage(page, this);
  if (!made) return;
  if (!made->Create(this, static_cast<UINT>(PageId(page)), PageRect())) {
    delete made;
    return;
  }
  m_pPages[page] = made;
  // A page made while a notice shows waits behind the popup.
  if (m_pNotify) {
    made->ShowWindow(SW_HIDE);
    made->EnableWindow(FALSE);
  }
  if (HasStatus() && page == m_nPage) made->OnStatus(GetLastStatus());
}

void CDlgProgTypeBase::DestroyPage(uint16_t page) {
  if (page >= kPageCount) return;
  fw::DestroyAndDelete(m_pPages[page]);
}

void CDlgProgTypeBase::SwitchPage(uint16_t page) {
  m_nPage = page;
  switch (page) {
    case 0:
    case 1: {
      if (m_pPages[page]) break;
      const uint16_t other = page == 0 ? 1 : 0;
      if (m_pPages[other]) m_pPages[other]->SetRunCommand(kRunInactive);
      DestroyPage(other);
      DestroyPage(2);
      CreatePage(page);
      break;
    }
    case 2:
      if (m_pPages[2]) break;
      DestroyPage(0);
      DestroyPage(1);
      CreatePage(2);
      break;
    default: break;
  }
  ShowCaption();
}

// "<model> - <page>" on the skin's title strip above the page, as the other
// families draw it, and as the window's text.
void CDlgProgTypeBase::ShowCaption() {
  if (m_hWnd) RefreshTexts();
}

void CDlgProgTypeBase::RefreshPages() {
  for (CProgTypePage* page : m_pPages)
    if (page) page->Refresh();
}

void CDlgProgTypeBase::OnChildRequest(uint16_t code) {
  switch (code) {
    case kCodeProgramPage: SwitchPage(1); break;
    case kCodeBasicPage: SwitchPage(0); break;
    case kCodeCloseConfig: DestroyPage(2); break;
    case kCodeNoticeConfirmed:
      fw::DestroyAndDelete(m_pNotify);
      if (m_nPage < 2 && m_pPages[m_nPage] && m_pPages[m_nPage]->m_hWnd)
        m_pPages[m_nPage]->PostMessage(WM_PAGE_REQUEST, static_cast<WPARAM>(m_nDeviceNumber), kCodeNoticeConfirmed);
      break;
    case kCodePidClosed: fw::DestroyAndDelete(m_pPid); break;
    default: break;
  }
}

// ---- Notices ------------------------------------------------------------------------

fw::CWnd* CDlgProgTypeBase::GetNotifyPopup() const { return m_pNotify; }

void CDlgProgTypeBase::ShowNotify(uint16_t code) {
  CProgTypePage* page = GetPageWindow(m_nPage);
  if (page && page->m_hWnd) {
    page->ShowWindow(SW_HIDE);
    page->EnableWindow(FALSE);
  }
  if (m_pNotify || !m_hWnd) return;
  auto* popup = new CWndProgTypeNotify(code, this);
  if (!popup->Create(this, kNotifyId, PageRect())) {
    delete popup;
    m_notices.PopupDestroyed();
    if (page && page->m_hWnd) {
      page->ShowWindow(SW_SHOW);
      page->EnableWindow(TRUE);
    }
    return;
  }
  m_pNotify = popup;
}

void CDlgProgTypeBase::CloseNotify() {
  CProgTypePage* page = GetPageWindow(m_nPage);
  if (page && page->m_hWnd) {
    page->ShowWindow(SW_SHOW);
    page->EnableWindow(TRUE);
  }
  m_notices.Closed();
  fw::DestroyAndDelete(m_pNotify);
  if (m_hWnd) SetTimer(core::pt_host_timer::kBusyEnd, core::pt_host_timer::kBusyMs);
}

void CDlgProgTypeBase::OnNotifyDestroyed() { m_notices.PopupDestroyed(); }

void CDlgProgTypeBase::OnTimer(UINT_PTR id) {
  KillTimer(id);
  switch (id) {
    case core::pt_host_timer::kAcknowledge:
      RequestWriteRegister(core::kPtNoticeAckRegister, core::pt_kind::kNoticeAck, 1);
      CloseNotify();
      break;
    case core::pt_host_timer::kShow: {
      uint16_t code = 0;
      if (m_notices.TakeShow(&code)) ShowNotify(code);
      break;
    }
    case core::pt_host_timer::kBusyEnd: m_notices.BusyEnded(); break;
    case core::pt_host_timer::kCloseEnded: CloseNotify(); break;
    default: break;
  }
}

// ---- The window ------------------------------------------------------------------

void CDlgProgTypeBase::OpenPidDialog() {
  if (m_pPid) {
    if (m_pPid->m_hWnd) {
      m_pPid->ShowWindow(SW_SHOW);
      ::SetFocus(m_pPid->m_hWnd);
    }
    return;
  }
  if (!m_hWnd) return;
  auto* dialog = new EasterEggDlg(this);
  if (!dialog->Create(EasterEggDlg::kTemplateId, nullptr)) {
    delete dialog;
    return;
  }
  m_pPid = dialog;
  m_pPid->ShowWindow(SW_SHOW);
}

void CDlgProgTypeBase::DestroyAll() {
  fw::DestroyAndDelete(m_pPid);
  fw::DestroyAndDelete(m_pNotify);
  for (uint16_t p = 0; p < kPageCount; ++p) DestroyPage(p);
}

BOOL CDlgProgTypeBase::OnInitDialog() {
  CPanelHostDialog::OnInitDialog();
  // The panel base makes its close key with its own id; this family's key
  // is 2010.
  if (HWND close = GetDlgItem(kCloseKeyId)) ::SetWindowLongPtrW(close, GWLP_ID, kCloseKey);
  RefreshFromDocument();
  CreatePage(m_nPage);
  ShowCaption();
  return TRUE;
}

std::wstring CDlgProgTypeBase::CaptionText() const {
  return ModelName() + L" - " + (m_nPage < kPageCount ? kPageNames[m_nPage] : L"PT");
}

BOOL CDlgProgTypeBase::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    if (CProgTypePage* page = GetPageWindow(m_nPage)) page->PreTranslateKey(msg);
    // The hidden trigger counts on the Basic and Program pages only.
    if (GetPageWindow(m_nPage) && m_trigger.OnKey(static_cast<uint32_t>(msg->wParam), m_nPage)) OpenPidDialog();
  }
  return CPanelHostDialog::PreTranslateMessage(msg);
}

LRESULT CDlgProgTypeBase::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAGE_REQUEST: OnChildRequest(static_cast<uint16_t>(lParam)); return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCloseKey) {
        ClosePanel();
        return 0;
      }
      break;
    case WM_DESTROY:
      DestroyAll();
      FreePageLibrary();
      break;  // the panel base frees the common library
  }
  return CPanelHostDialog::WindowProc(msg, wParam, lParam);
}
