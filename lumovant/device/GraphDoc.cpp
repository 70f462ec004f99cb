#include "device/GraphDoc.h"

#include <cstring>

#include "Portuna.h"
#include "ResString.h"
#include "WinApp.h"
#include "app/LumovaApp.h"
#include "app/Messages.h"
#include "app/Trace.h"
#include "catalogue/DeviceNumDetection.h"
#include "device/GraphFormView.h"
#include "device/modbus_parser.h"
#include "device/status_models.h"
#include "panels/panel_choice.h"
#include "panels/PanelFactory.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/DlgTBXTypeBase.h"
#include "panels/DlgUMTypeBase.h"
#include "panels/PanelDialog.h"
#include "panels/PanelHostDialog.h"
#include "res/resource.h"
#include "shell/DlgProgressBar.h"
#include "shell/MainFrame.h"
#include "shell/PortGlobals.h"
#include "shell/SerialDispatcher.h"
#include "shell/SerialReaderThread.h"

namespace {

using core::LinkFamily;

// Neither value of the PT range pair has arrived.
bool NoRangeValue(const CDlgProgTypeBase& pt) { return pt.GetRangeLow() == 0.0 && pt.GetRangeHigh() == 0.0; }

bool IsGroupAB(uint32_t code) {
  return core::status_models::IsModelGroupA(code) || core::status_models::IsModelGroupB(code);
}

}  // namespace

CGraphDoc::CGraphDoc()
    : m_nDeviceNumber(theApp.m_nPendingDeviceNumber),
      m_nModelCode(theApp.m_nPendingModel),
      m_nPort(theApp.m_nPendingPort),
      m_parser(theApp.m_nPendingModel, static_cast<uint8_t>(theApp.m_nPendingPort & 0xFF)),
      m_link(theApp.m_nPendingModel, theApp.m_nPendingPort, *this, *this),
      m_decoder(theApp.m_nPendingModel),
      m_reports(theApp.m_nPendingDeviceNumber, theApp.m_nPendingModel) {}

CGraphDoc::~CGraphDoc() {
  DestroyPanels();
  fw::DestroyAndDelete(m_pDlgProgress);
  if (m_pView) m_pView->DetachDocument();
}

void CGraphDoc::SetTitle(const std::wstring& /*title*/) {
  // The title is the window's Equipment List label: model name - number.
  fw::CDocument::SetTitle(core::EquipmentButtonLabel(m_nDeviceNumber, m_nModelCode));
}

void CGraphDoc::OnCloseDocument() {
  if (!DisconnectForClose()) return;
  if (m_pView) m_pView->DetachDocument();
  m_pView = nullptr;
  fw::CDocument::OnCloseDocument();  // deletes this
}

// ---- The link's services ----------------------------------------------------

void CGraphDoc::StartTimer(int id, uint32_t milliseconds) {
  if (m_pView && m_pView->m_hWnd) ::SetTimer(m_pView->m_hWnd, static_cast<UINT_PTR>(id), milliseconds, nullptr);
}

void CGraphDoc::KillTimer(int id) {
  if (m_pView && m_pView->m_hWnd) ::KillTimer(m_pView->m_hWnd, static_cast<UINT_PTR>(id));
}

bool CGraphDoc::WriteFrame(const uint8_t* bytes, uint32_t length) {
  if (m_nPort == 0 || !bytes || length == 0) return false;
  // Stamped before the write: the reader may take the reply, and stamp its
  // arrival, before the write call has even returned here.
  const DWORD writtenAt = ::GetTickCount();
  if (Portuna_WriteChar(m_nPort, bytes, static_cast<int>(length)) == 0) return false;
  // The parser takes only the byte counts the requests in flight can bring.
  m_parser.OnRequestSent(bytes, length);
  // A panel request's time for its reply runs from here.
  if (CPanelHostDialog* host = FamilyDialog())
    host->OnFrameWritten(bytes, length, writtenAt, static_cast<uint32_t>(GetPortLineSettings(m_nPort).baud));
  return true;
}

// ---- Bytes from the port ------------------------------------------------------

void CGraphDoc::OnSerialData(int port, const uint8_t* bytes, uint32_t count) {
  if (port != m_nPort) return;
  OnReceive(bytes, count);
}

void CGraphDoc::OnReceive(const uint8_t* bytes, uint32_t count) {
  if (!bytes || count == 0) return;
  RunParseActions(m_parser.OnReceive(bytes, count, PanelDeliverable(), SerialArrivalTick()));
  WatchHeldBytes();
}

bool CGraphDoc::PanelDeliverable() const {
  const CPanelHostDialog* dialog = FamilyDialog();
  return IsPortFlagSet() && dialog && dialog->GetDeviceNumber() == m_nDeviceNumber && IsActiveDevice();
}

bool CGraphDoc::RunParseActions(const std::vector<core::ParseAction>& actions) {
  // Replies are timed by when their bytes were read, as their requests by
  // when they were written: each action carries the time its frame's last
  // byte was read, also when the frame was held back behind a false head.
  bool pollReply = false;
  for (const core::ParseAction& action : actions) {
    switch (action.kind) {
      case core::ParseActionKind::kPollReply:
        pollReply = true;
        m_link.OnPollReply();
        OnStatusBlock(action);
        break;
      case core::ParseActionKind::kPanelReply:
      case core::ParseActionKind::kPopPending:
      case core::ParseActionKind::kUmReadFailure:
        // Looked up again: a reply handler may have closed the dialog.
        if (CPanelHostDialog* host = FamilyDialog()) {
          if (const int timer = host->OnParseAction(action)) RestartUmRead(host, timer);
        }
        break;
      case core::ParseActionKind::kException:
      case core::ParseActionKind::kDropped: break;
    }
    if (m_nPort == 0) break;  // a handler disconnected the device
  }
  return pollReply;
}

bool CGraphDoc::OnReplyTimeout() {
  m_bIdleReleaseSet = false;
  KillTimer(core::kLineIdleTimerId);
  return RunParseActions(m_parser.OnReplyTimeout(PanelDeliverable()));
}

void CGraphDoc::OnLineIdle() {
  KillTimer(core::kLineIdleTimerId);
  m_bIdleReleaseSet = false;
  // A status block may come in two parts far apart: while the poll waits
  // its own reply time-out decides about a head that may be its reply.
  if (!m_link.Ready() && m_parser.HeldHeadMayBeStatus()) return;
  RunParseActions(m_parser.OnReplyTimeout(PanelDeliverable()));
}

void CGraphDoc::WatchHeldBytes() {
  // A reply held behind a false head is freed once the line has been quiet
  // for a while, so that it reaches its request in time; each arrival
  // starts the wait again.
  if (m_parser.HeldCount() > 0 && m_nPort != 0) {
    StartTimer(core::kLineIdleTimerId, core::kLineIdleReleaseMs);
    m_bIdleReleaseSet = true;
  } else if (m_bIdleReleaseSet) {
    KillTimer(core::kLineIdleTimerId);
    m_bIdleReleaseSet = false;
  }
}

void CGraphDoc::RestartUmRead(CPanelHostDialog* um, int timer) {
  // The settings read is started over: what was queued for it is stale.
  m_link.PacketQueue().Clear();
  if (um->m_hWnd) {
    ::KillTimer(um->m_hWnd, static_cast<UINT_PTR>(timer));
    ::SetTimer(um->m_hWnd, static_cast<UINT_PTR>(timer), core::kUmReadRetryMs, nullptr);
  }
}

void CGraphDoc::OnStatusBlock(const core::ParseAction& action) {
  core::StatusBlock block;
  if (!core::StatusBlockOfRegisters(action.registers, &block)) return;
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  core::DecodeContext context;
  context.reporting = CDeviceReports::Reporting();
  context.when = {true, now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
  core::NoticeDialog noticeDialog;
  const core::LinkFamily family = core::LinkFamilyOf(m_nModelCode);
  auto* pt = family == LinkFamily::kPt ? dynamic_cast<CDlgProgTypeBase*>(m_pPT) : nullptr;
  auto* um = family == LinkFamily::kUm ? dynamic_cast<CDlgUMTypeBase*>(m_pUM) : nullptr;
  if (pt) noticeDialog = {&pt->Notices(), pt->GetNotifyPopup() != nullptr, pt->GetPage()};
  if (um) noticeDialog = {&um->Notices(), um->GetNotifyPopup() != nullptr, um->GetPage()};
  if (pt || um) context.noticeDialog = &noticeDialog;

  core::DecodeOutcome outcome;
  if (!m_decoder.Decode(block, action.data.data(), action.data.size(), context, &outcome)) return;
  if (um && outcome.setLockFlag) um->SetLockFlag(outcome.lockFlag);

  const bool portOpen = IsPortFlagSet();
  // A sample the store could not take (full, out of memory) is not counted
  // by the graphs, which read samples 1..their count from the store.
  const bool stored = portOpen && m_samples.Append(outcome.sample) != 0;
  trace::SampleStored(stored, m_nPort, m_nPort & 0xFF);
  if (g_pMainFrame) g_pMainFrame->UpdateStatesTile(m_nPort, outcome.sample);
  const core::StatusRecord& status = m_decoder.Current();
  switch (family) {
    case LinkFamily::kLed:
      for (CPanelDialog* panel : {m_pLedController, m_pLedTimer, m_pProgram})
        if (MayFeed(panel)) panel->OnStatus(status);
      break;
    case LinkFamily::kShaker:
      for (CPanelDialog* panel : {m_pShakerController, m_pShakerTimer, m_pProgram})
        if (MayFeed(panel)) panel->OnStatus(status);
      break;
    case LinkFamily::kPt:
      if (MayFeed(m_pPT)) m_pPT->OnStatus(status);
      break;
    case LinkFamily::kUm:
      if (MayFeed(m_pUM)) m_pUM->OnStatus(status);
      break;
    case LinkFamily::kTbx:
      if (MayFeed(m_pTBX)) m_pTBX->OnStatus(status);
      break;
    case LinkFamily::kNone: break;
  }
  if (stored && m_pView) m_pView->OnNewSample();
  trace::SampleShown(stored, m_nPort, m_nPort & 0xFF);

  // The panels may have opened or closed a dialog meanwhile.
  pt = family == LinkFamily::kPt ? dynamic_cast<CDlgProgTypeBase*>(m_pPT) : nullptr;
  um = family == LinkFamily::kUm ? dynamic_cast<CDlgUMTypeBase*>(m_pUM) : nullptr;
  core::NoticeDialog* handDialog = nullptr;
  if (pt) noticeDialog = {&pt->Notices(), pt->GetNotifyPopup() != nullptr, pt->GetPage()}, handDialog = &noticeDialog;
  if (um) noticeDialog = {&um->Notices(), um->GetNotifyPopup() != nullptr, um->GetPage()}, handDialog = &noticeDialog;
  const core::NoticeHandOver handOver = m_decoder.HandOverNotice(block, handDialog);
  if (context.reporting) {
    if (outcome.event.report) {
      uint8_t* bytes = outcome.event.separateValue ? outcome.event.value : m_decoder.RunState();
      m_reports.SendEventReport(bytes, outcome.event.direction);
    }
    SendStatusReport(status, outcome.sample);
  }
  if (handOver.startOpenPanelTimer) StartTimer(core::kNoticeOpenPanelTimerId, core::kNoticeOpenPanelDelayMs);
  if (handOver.startShowTimer) {
    CPanelDialog* dialog = pt ? static_cast<CPanelDialog*>(pt) : um;
    if (dialog && dialog->m_hWnd)
      ::SetTimer(dialog->m_hWnd, core::kNoticeShowTimerId, core::kNoticeShowDelayMs, nullptr);
  }
}

void CGraphDoc::ShowLoadedSamples() {
  // A loading thread calls this: the view takes the new count on its own
  // thread.
  if (m_pView && m_pView->m_hWnd) ::PostMessageW(m_pView->m_hWnd, WM_SAMPLES_LOADED, 0, 0);
}

CDlgProgTypeBase* CGraphDoc::GetPTDialog() const { return dynamic_cast<CDlgProgTypeBase*>(m_pPT); }

CPanelHostDialog* CGraphDoc::FamilyDialog() const {
  switch (core::LinkFamilyOf(m_nModelCode)) {
    case LinkFamily::kPt: return dynamic_cast<CPanelHostDialog*>(m_pPT);
    case LinkFamily::kUm: return dynamic_cast<CPanelHostDialog*>(m_pUM);
    case LinkFamily::kTbx: return dynamic_cast<CPanelHostDialog*>(m_pTBX);
    default: return nullptr;
  }
}

bool CGraphDoc::IsPortFlagSet() const { return m_nPort != 0 && IsPortOpen(m_nPort); }

bool CGraphDoc::IsActiveDevice() const { return g_pMainFrame && g_pMainFrame->m_nActiveDevice == m_nDeviceNumber; }

bool CGraphDoc::MayFeed(const CPanelDialog* panel) const {
  return panel && IsPortFlagSet() && panel->GetDeviceNumber() == m_nDeviceNumber && IsActiveDevice();
}

// ---- Panels ---------------------------------------------------------------------

CPanelDialog** CGraphDoc::MainPanelSlot() {
  switch (core::LinkFamilyOf(m_nModelCode)) {
    case LinkFamily::kShaker: return &m_pShakerController;
    case LinkFamily::kPt: return &m_pPT;
    case LinkFamily::kUm: return &m_pUM;
    case LinkFamily::kTbx: return &m_pTBX;
    default: return &m_pLedController;
  }
}

CPanelDialog* CGraphDoc::GetMainPanel() const { return *const_cast<CGraphDoc*>(this)->MainPanelSlot(); }

CPanelDialog* CGraphDoc::GetTimerPanel() const {
  return core::status_models::IsShaker(m_nModelCode) ? m_pShakerTimer : m_pLedTimer;
}

void CGraphDoc::OpenMainPanel() {
  // Whatever it opens (or finds open) is the panel the window shows.
  m_bMainPanelShown = 1;
  const uint16_t slave = static_cast<uint16_t>(m_nPort & 0xFF);
  const int code = static_cast<int>(m_nModelCode);
  switch (core::LinkFamilyOf(m_nModelCode)) {
    case LinkFamily::kLed:
      if (!m_pLedController) m_pLedController = CreateControllerPanel(m_nDeviceNumber, code, slave);
      break;
    case LinkFamily::kShaker:
      if (!m_pShakerController) m_pShakerController = CreateControllerPanel(m_nDeviceNumber, code, slave);
      break;
    case LinkFamily::kPt: {
      if (m_pPT) break;
      // A program that runs shows its program page first.
      const bool programRuns = IsGroupAB(m_nModelCode) && (Status().GetU8(58) & 0x80) != 0;
      m_pPT = programRuns ? CreateProgramPanel(m_nDeviceNumber, code, slave)
                          : CreateMainPanel(m_nDeviceNumber, code, slave);
      if (auto* pt = dynamic_cast<CDlgProgTypeBase*>(m_pPT); pt && !pt->HasRangeData()) pt->RequestRangeData();
      if (programRuns && m_pPT) ShowProgramPanel(true);
      break;
    }
    case LinkFamily::kUm:
      if (!m_pUM) m_pUM = CreateMainPanel(m_nDeviceNumber, code, slave);
      if (auto* um = dynamic_cast<CDlgUMTypeBase*>(m_pUM); um && !um->IsRangeLoaded()) um->RequestRangeData();
      break;
    case LinkFamily::kTbx:
      if (!m_pTBX) m_pTBX = CreateMainPanel(m_nDeviceNumber, code, slave);
      if (auto* tbx = dynamic_cast<CDlgTBXTypeBase*>(m_pTBX);
          tbx && !tbx->HasRangeData() && tbx->m_hWnd &&
          (m_nModelCode == core::status_models::kTbxA120 || m_nModelCode == core::status_models::kTbxA220))
        tbx->RequestRangeData();
      break;
    case LinkFamily::kNone: break;
  }
}

void CGraphDoc::OpenTimerPanel() {
  if (core::LinkFamilyOf(m_nModelCode) == LinkFamily::kLed || core::LinkFamilyOf(m_nModelCode) == LinkFamily::kShaker)
    m_bTimerPanelShown = 1;
  const uint16_t slave = static_cast<uint16_t>(m_nPort & 0xFF);
  const int code = static_cast<int>(m_nModelCode);
  switch (core::LinkFamilyOf(m_nModelCode)) {
    case LinkFamily::kLed:
      if (!m_pLedTimer) m_pLedTimer = CreateTimerPanel(m_nDeviceNumber, code, slave);
      break;
    case LinkFamily::kShaker:
      if (!m_pShakerTimer) m_pShakerTimer = CreateTimerPanel(m_nDeviceNumber, code, slave);
      break;
    default: break;
  }
}

void CGraphDoc::OpenProgramPanel() {
  const uint16_t slave = static_cast<uint16_t>(m_nPort & 0xFF);
  const int code = static_cast<int>(m_nModelCode);
  CPanelDialog*& slot = IsGroupAB(m_nModelCode) ? m_pPT : m_pProgram;
  if (slot && slot->m_hWnd) {
    ::SetFocus(slot->m_hWnd);
  } else if (!slot) {
    slot = CreateProgramPanel(m_nDeviceNumber, code, slave);
    if (auto* pt = dynamic_cast<CDlgProgTypeBase*>(slot); pt && NoRangeValue(*pt)) pt->RequestRangeData();
  }
  if (slot) ShowProgramPanel(true);
}

void CGraphDoc::OpenGeneralSettingPanel() {
  if (core::LinkFamilyOf(m_nModelCode) != LinkFamily::kUm) return;
  if (m_pUM) {
    if (m_pUM->m_hWnd) ::SetFocus(m_pUM->m_hWnd);
    return;
  }
  m_pUM =
      CreateGeneralSettingPanel(m_nDeviceNumber, static_cast<int>(m_nModelCode), static_cast<uint16_t>(m_nPort & 0xFF));
  if (auto* um = dynamic_cast<CDlgUMTypeBase*>(m_pUM)) {
    um->RequestReadInputRegisters(27, 6);  // register 27, kind 6
    ShowUMPanel();
  }
}

void CGraphDoc::OpenConfigPanel() {
  const uint16_t slave = static_cast<uint16_t>(m_nPort & 0xFF);
  const int code = static_cast<int>(m_nModelCode);
  if (core::LinkFamilyOf(m_nModelCode) == LinkFamily::kUm) {
    if (m_pUM && m_pUM->m_hWnd) {
      ::SetFocus(m_pUM->m_hWnd);
    } else if (!m_pUM) {
      m_pUM = CreateConfigPanel(m_nDeviceNumber, code, slave);
      if (auto* um = dynamic_cast<CDlgUMTypeBase*>(m_pUM); um && !um->IsRangeLoaded()) um->RequestRangeData();
    }
    if (m_pUM) ShowUMPanel();
    return;
  }
  if (m_pPT && m_pPT->m_hWnd) {
    ::SetFocus(m_pPT->m_hWnd);
  } else if (!m_pPT) {
    m_pPT = CreateConfigPanel(m_nDeviceNumber, code, slave);
    if (auto* pt = dynamic_cast<CDlgProgTypeBase*>(m_pPT); pt && NoRangeValue(*pt)) pt->RequestRangeData();
  }
  if (m_pPT) {
    m_bProgramPanelShown = 1;
    CPanelDialog::Show(m_pPT, true);
  }
}

void CGraphDoc::ShowMainPanel(bool show) {
  m_bMainPanelShown = show;
  CPanelDialog::Show(GetMainPanel(), show);
}

void CGraphDoc::ShowTimerPanel(bool show) {
  m_bTimerPanelShown = show;
  CPanelDialog::Show(GetTimerPanel(), show);
}

void CGraphDoc::ShowProgramPanel(bool show) {
  m_bProgramPanelShown = show;
  CPanelDialog::Show(IsGroupAB(m_nModelCode) ? m_pPT : m_pProgram, show);
}

void CGraphDoc::ShowUMPanel() {
  if (core::LinkFamilyOf(m_nModelCode) != LinkFamily::kUm) return;
  m_bUMPanelShown = 1;
  CPanelDialog::Show(m_pUM, true);
}

void CGraphDoc::OnPanelClosed(uint32_t code) {
  switch (code) {
    case kEventMainPanelClosed: {
      ShowMainPanel(false);
      fw::DestroyAndDelete(*MainPanelSlot());
      break;
    }
    case kEventTimerPanelClosed:
      ShowTimerPanel(false);
      if (core::status_models::IsShaker(m_nModelCode)) {
        fw::DestroyAndDelete(m_pShakerTimer);
      } else {
        if (core::LinkFamilyOf(m_nModelCode) == LinkFamily::kPt) fw::DestroyAndDelete(m_pPT);
        fw::DestroyAndDelete(m_pLedTimer);
      }
      break;
    case kEventProgramPanelClosed:
      ShowProgramPanel(false);
      fw::DestroyAndDelete(m_pProgram);
      break;
  }
}

void CGraphDoc::HidePanels() {
  CPanelDialog::Show(GetMainPanel(), false);
  CPanelDialog::Show(IsGroupAB(m_nModelCode) ? m_pPT : m_pProgram, false);
}

void CGraphDoc::DestroyPanels() {
  // A panel closed while one of its handlers (or a child's) runs a nested
  // loop (a file dialog, a message box, the pause between two writes) goes
  // once the loop turns, never under the running handler.
  for (CPanelDialog** slot :
       {&m_pLedController, &m_pShakerController, &m_pLedTimer, &m_pShakerTimer, &m_pPT, &m_pUM, &m_pTBX, &m_pProgram})
    fw::DestroyAndDelete(*slot);
}

PanelPacketResult CGraphDoc::QueuePanelPacket(const uint8_t* frame, uint32_t length, PanelWrite write) {
  if (m_nPort == 0) return PanelPacketResult::kRefused;
  switch (m_link.QueuePanelPacket(
      frame, length,
      write == PanelWrite::kAppendOnly ? core::PanelQueueing::kAppendOnly : core::PanelQueueing::kWriteLoneFrame)) {
    case core::FrameQueue::AppendResult::kAppended: return PanelPacketResult::kQueued;
    case core::FrameQueue::AppendResult::kSameAsLast: return PanelPacketResult::kDuplicate;
    case core::FrameQueue::AppendResult::kFull: break;
  }
  return PanelPacketResult::kRefused;
}

// ---- The window ------------------------------------------------------------------

void CGraphDoc::CreateGraphs() {
  if (m_pView) m_pView->CreateGraphs();
}

void CGraphDoc::OnSettingsChanged() {
  if (m_pView) m_pView->ReloadGraphSetup();
  if (auto* um = dynamic_cast<CDlgUMTypeBase*>(m_pUM)) um->RefreshMainDisplayPage();
  // The PT pages show temperatures and hold their entries in the new scale.
  if (CDlgProgTypeBase* pt = GetPTDialog(); pt && pt->m_hWnd) pt->RefreshPages();
}

void CGraphDoc::SetDeviceRun(uint32_t run) {
  if (m_pView && m_nPort != 0)
    m_pView->RequestWriteRegister(core::RunRegisterForModel(static_cast<int>(m_nModelCode)), run ? 1 : 0);
}

void CGraphDoc::SendStatusReport(const core::StatusRecord& status, const core::SampleRecord& sample) {
  m_reports.QueueStatusReport(core::BuildStatusReport(m_nDeviceNumber, m_nModelCode, status, sample),
                              m_pView ? m_pView->m_hWnd : nullptr);
}

void CGraphDoc::SendServerReply() {
  uint8_t bytes[4] = {core::ServerReplyByte(m_nModelCode, m_decoder.Current()), 0, 0, 0};
  if (bytes[0] != 0) m_reports.SendEventReport(bytes, 1);
}

void CGraphDoc::OnServerCommand(const uint8_t* frame, size_t length) {
  const auto r = m_reports.TakeServerFrame(frame, length, m_pView ? m_pView->m_hWnd : nullptr);
  if (!r.command) return;
  uint16_t reg = 0, value = 0;
  if (m_pView && m_nPort != 0 && core::RemoteCommandWrite(m_nModelCode, r.code, r.argument, &reg, &value))
    m_pView->RequestWriteRegister(reg, value);
  CDeviceReports::SendNow(std::vector<uint8_t>(frame, frame + length));
}

void CGraphDoc::SetGraphRange(uint32_t graph, int32_t minimum, int32_t maximum) {
  if (m_pView) m_pView->SetGraphRange(graph, minimum, maximum);
}

void CGraphDoc::Disconnect() {
  m_reports.SendPresence(false);
  DestroyPanels();
  fw::DestroyAndDelete(m_pDlgProgress);
  if (m_nPort != 0) {
    const uint16_t port = m_nPort;
    m_link.Disconnect();  // timers, ready flag, both queues
    KillTimer(static_cast<int>(core::kNoticeOpenPanelTimerId));
    m_nPort = 0;
    m_parser.Clear();
    StopReaderAndClosePort(port);
    if (g_pMainFrame) g_pMainFrame->RemoveConnectedEquipment(port);
  }
  if (g_pMainFrame) g_pMainFrame->RemoveOverviewTile(m_nDeviceNumber);
}

// ---- The Control List -------------------------------------------------------------

core::ControlPanelState CGraphDoc::GetControlState() const {
  core::ControlPanelState state;
  state.category = 1;
  state.modelCode = m_nModelCode;
  state.portOpen = IsPortFlagSet();
  const CPanelDialog* main = GetMainPanel();
  state.mainPanel = main != nullptr;
  state.mainPanelWindow = main && main->m_hWnd;
  const CPanelDialog* timer = GetTimerPanel();
  state.timerPanel = timer != nullptr;
  state.timerPanelWindow = timer && timer->m_hWnd;
  state.programPanel = m_pProgram != nullptr;
  state.programPanelWindow = m_pProgram && m_pProgram->m_hWnd;
  if (auto* pt = dynamic_cast<const CDlgProgTypeBase*>(m_pPT)) {
    state.dialog = core::FamilyDialog::PT;
    state.page = pt->GetPage();
  } else if (auto* um = dynamic_cast<const CDlgUMTypeBase*>(m_pUM)) {
    state.dialog = core::FamilyDialog::UM;
    state.page = um->GetPage();
    state.umLocked = um->GetLockFlag() != 0;
  } else if (auto* tbx = dynamic_cast<const CDlgTBXTypeBase*>(m_pTBX)) {
    state.dialog = core::FamilyDialog::TBX;
    state.page = tbx->GetPage();
    state.tbxOnBasicPage = tbx->GetPage() == 0;
    state.tbxBasicPageWindow = tbx->HasBasicPage();
  }
  return state;
}

void CGraphDoc::DoControlAction(const core::ControlAction& action) {
  using Kind = core::ControlActionKind;
  switch (action.kind) {
    case Kind::ClosePanel: OnPanelClosed(action.argument); break;
    case Kind::OpenMainPanel: OpenMainPanel(); break;
    case Kind::OpenTimerPanel: OpenTimerPanel(); break;
    case Kind::OpenProgramPanel: OpenProgramPanel(); break;
    case Kind::OpenConfigPanel: OpenConfigPanel(); break;
    case Kind::OpenGeneralSettingPanel: OpenGeneralSettingPanel(); break;
    case Kind::SwitchPtPage:
      if (auto* pt = dynamic_cast<CDlgProgTypeBase*>(m_pPT)) pt->SwitchPage(action.argument);
      break;
    case Kind::SwitchUmPage:
      if (auto* um = dynamic_cast<CDlgUMTypeBase*>(m_pUM)) um->SwitchPage(action.argument);
      break;
    case Kind::SetTbxBasicPage:
      if (auto* tbx = dynamic_cast<CDlgTBXTypeBase*>(m_pTBX)) {
        tbx->SetPage(0);
        if (action.argument == 1) tbx->CreateBasicPage();
      }
      break;
    case Kind::ShowReportModeMessage:
      ::MessageBoxW(g_pMainFrame ? g_pMainFrame->m_hWnd : nullptr, core::kReportModeMessage,
                    fw::LoadResString(IDR_MENU_MAIN).c_str(), MB_OK);
      break;
  }
}

void CGraphDoc::BringPanelsToFront() {
  for (CPanelDialog* panel :
       {m_pLedController, m_pShakerController, m_pLedTimer, m_pShakerTimer, m_pPT, m_pUM, m_pTBX, m_pProgram})
    CPanelDialog::BringToFront(panel);
}

void CGraphDoc::ShowPanels(bool show) {
  if (!show) {
    for (CPanelDialog* panel :
         {m_pLedController, m_pShakerController, m_pLedTimer, m_pShakerTimer, m_pPT, m_pUM, m_pTBX, m_pProgram})
      CPanelDialog::Show(panel, false);
    return;
  }
  CPanelDialog* const marked[] = {m_bMainPanelShown ? GetMainPanel() : nullptr,
                                  m_bTimerPanelShown ? GetTimerPanel() : nullptr,
                                  m_bProgramPanelShown ? (IsGroupAB(m_nModelCode) ? m_pPT : m_pProgram) : nullptr,
                                  m_bUMPanelShown ? m_pUM : nullptr};
  for (CPanelDialog* panel : marked)
    // Brought back without taking the focus from what the user works in.
    if (panel && panel->m_hWnd && !panel->IsWindowVisible()) panel->ShowWindow(SW_SHOWNA);
}
