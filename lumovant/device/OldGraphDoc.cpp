#include "device/OldGraphDoc.h"

#include <utility>

#include "Portuna.h"
#include "WinApp.h"
#include "app/LumovaApp.h"
#include "app/Messages.h"
#include "app/Trace.h"
#include "catalogue/DeviceNumDetection.h"
#include "device/DeviceFormView.h"
#include "device/OldGraphFormView.h"
#include "device/OldGraphFrame.h"
#include "logs/DataLogThreads.h"
#include "panels/PanelDialog.h"
#include "panels/PanelFactory.h"
#include "shell/DlgProgressBar.h"
#include "shell/MainFrame.h"
#include "shell/PortGlobals.h"
#include "shell/SerialReaderThread.h"

COldGraphDoc::COldGraphDoc()
    : m_nDeviceNumber(theApp.m_nPendingDeviceNumber),
      m_nOldModelIndex(theApp.m_nPendingModel),
      m_nPort(theApp.m_nPendingPort),
      m_link(theApp.m_nPendingPort, *this, *this),
      m_reports(theApp.m_nPendingDeviceNumber, theApp.m_nPendingModel) {}

COldGraphDoc::~COldGraphDoc() {
  DestroyPanels();
  fw::DestroyAndDelete(m_pDlgProgress);
  if (m_pView) m_pView->DetachDocument();
}

void COldGraphDoc::SetTitle(const std::wstring& /*title*/) {
  // The title is the window's Equipment List label: old model name - number.
  fw::CDocument::SetTitle(core::EquipmentButtonLabel(m_nDeviceNumber, m_nOldModelIndex));
}

void COldGraphDoc::OnCloseDocument() {
  if (!DisconnectForClose()) return;
  if (m_pView) m_pView->DetachDocument();
  m_pView = nullptr;
  fw::CDocument::OnCloseDocument();  // deletes this
}

void COldGraphDoc::ShowLoadedSamples() {
  // A loading thread calls this: the view takes the new count on its own
  // thread.
  if (m_pView && m_pView->m_hWnd) ::PostMessageW(m_pView->m_hWnd, WM_SAMPLES_LOADED, 0, 0);
}

bool COldGraphDoc::IsKnownIndex() const {
  return CDeviceNumDetection().IsKnownOldModel(static_cast<int>(m_nOldModelIndex));
}

void COldGraphDoc::OnSerialData(int port, const uint8_t* bytes, uint32_t count) {
  if (port != m_nPort || m_nPort == 0) return;
  m_link.Receive(bytes, count);
  ParseReceived();
}

void COldGraphDoc::ParseReceived() {
  // One frame a step; a paced answer holds the frames behind it until the
  // answer timer has written it.
  for (int guard = 0; guard < 64 && m_nPort != 0; ++guard) {
    core::LegacyParseContext context;
    context.nowMs = ::GetTickCount();
    context.timerPanelOpen = m_pTimer != nullptr;
    context.categoriesPresent = g_pMainFrame ? g_pMainFrame->GetDeviceCategoryCount() : 1;
    const core::LegacyParseResult r = m_link.ParseReceived(context);
    if (!r.taken) return;
    if (r.storeSample) StoreSample();
    if (r.answerDeferred) return;
  }
}

void COldGraphDoc::OnAnswerTimer() {
  m_link.OnAnswerTimer(::GetTickCount());
  ParseReceived();
}

void COldGraphDoc::StoreSample() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const core::LocalStamp when{true, now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
  const core::SampleRecord sample = core::LegacySampleOf(m_link.Status(), when);
  const bool portOpen = IsPortFlagSet();
  // The graphs count only what the store took (a full store refuses).
  const bool stored = portOpen && m_samples.Append(sample) != 0;
  trace::SampleStored(stored, m_nPort, 0);
  if (g_pMainFrame) g_pMainFrame->UpdateStatesTile(m_nPort, sample);
  const bool reporting = CDeviceReports::Reporting();
  const core::OldEventDetector::Result event = m_events.Check(m_nOldModelIndex, m_link.Status(), reporting);
  if (reporting) {
    m_reports.QueueStatusReport(
        core::BuildOldStatusReport(m_nDeviceNumber, m_nOldModelIndex, IsKnownIndex(), m_link.Status()), nullptr);
    if (event.due)
      CDeviceReports::SendNow(
          core::BuildOldEventReport(m_nDeviceNumber, m_nOldModelIndex, event.code != 0, event.code, 1));
  }
  if (!portOpen) return;
  const core::StatusRecord status = m_link.Status();
  for (CPanelDialog* panel : {m_pController, m_pTimer, m_pProgram})
    if (MayFeed(panel)) panel->OnStatus(status);
  if (stored && m_pView) m_pView->OnNewSample();
  trace::SampleShown(stored, m_nPort, 0);
}

bool COldGraphDoc::IsPortFlagSet() const { return m_nPort != 0 && IsPortOpen(m_nPort); }

bool COldGraphDoc::MayFeed(const CPanelDialog* panel) const {
  return panel && IsPortFlagSet() && panel->GetDeviceNumber() == m_nDeviceNumber && g_pMainFrame &&
         g_pMainFrame->m_nActiveDevice == m_nDeviceNumber;
}

void COldGraphDoc::StartTimer(int id, uint32_t milliseconds) {
  if (m_pView && m_pView->m_hWnd) ::SetTimer(m_pView->m_hWnd, static_cast<UINT_PTR>(id), milliseconds, nullptr);
}

void COldGraphDoc::KillTimer(int id) {
  if (m_pView && m_pView->m_hWnd) ::KillTimer(m_pView->m_hWnd, static_cast<UINT_PTR>(id));
}

bool COldGraphDoc::WriteFrame(const uint8_t* bytes, uint32_t length) {
  if (m_nPort == 0 || !bytes || length == 0) return false;
  return Portuna_WriteChar(m_nPort, bytes, static_cast<int>(length)) != 0;
}

void COldGraphDoc::OpenMainPanel() {
  if (!IsKnownIndex() || m_pController) return;
  m_pController = CreateControllerPanel(m_nDeviceNumber, static_cast<int>(m_nOldModelIndex), m_nPort);
  if (m_pController) m_bControllerShown = 1;
}

void COldGraphDoc::OpenTimerPanel() {
  if (!IsKnownIndex() || m_pTimer) return;
  m_pTimer = CreateTimerPanel(m_nDeviceNumber, static_cast<int>(m_nOldModelIndex), m_nPort);
  if (m_pTimer) m_bTimerShown = 1;
}

void COldGraphDoc::OpenProgramPanel() {
  if (!IsKnownIndex()) return;
  if (m_pProgram) {
    if (m_pProgram->m_hWnd) ::SetFocus(m_pProgram->m_hWnd);
    return;
  }
  m_pProgram = CreateProgramPanel(m_nDeviceNumber, static_cast<int>(m_nOldModelIndex), m_nPort);
  if (!m_pProgram) return;
  m_bProgramShown = 1;
  CPanelDialog::Show(m_pProgram, true);
}

void COldGraphDoc::OnPanelClosed(uint32_t code) {
  switch (code) {
    case kEventMainPanelClosed:
      CPanelDialog::Show(m_pController, false);
      fw::DestroyAndDelete(m_pController);
      m_bControllerShown = 0;
      break;
    case kEventTimerPanelClosed:
      CPanelDialog::Show(m_pTimer, false);
      fw::DestroyAndDelete(m_pTimer);
      m_bTimerShown = 0;
      break;
    case kEventProgramPanelClosed:
      CPanelDialog::Show(m_pProgram, false);
      fw::DestroyAndDelete(m_pProgram);
      m_bProgramShown = 0;
      break;
  }
}

void COldGraphDoc::HidePanels() {
  CPanelDialog::Show(m_pController, false);
  CPanelDialog::Show(m_pProgram, false);
}

void COldGraphDoc::DestroyPanels() {
  // A panel whose handler runs a nested loop goes once the loop turns.
  for (CPanelDialog** slot : {&m_pController, &m_pTimer, &m_pProgram}) fw::DestroyAndDelete(*slot);
}

void COldGraphDoc::CreateGraphs() {
  if (m_pView) m_pView->CreateGraphs();
}

void COldGraphDoc::OnSettingsChanged() {
  if (m_pView) m_pView->ReloadGraphSetup();
}

void COldGraphDoc::SetDeviceRun(uint32_t /*run*/) {
  if (m_nPort != 0) Requests().m_bRunStopRequest = 1;
}

void COldGraphDoc::CheckEventChange() {
  const uint8_t code = core::OldEventCode(m_nOldModelIndex, m_link.Status());
  if (code != 0) CDeviceReports::SendNow(core::BuildOldEventReport(m_nDeviceNumber, m_nOldModelIndex, true, code, 0));
}

void COldGraphDoc::OnServerCommand(const uint8_t* frame, size_t length) {
  const HWND view = m_pView ? m_pView->m_hWnd : nullptr;
  const auto r = m_reports.TakeServerFrame(frame, length, view);
  if (!r.command) return;
  if (r.code == 1 && m_nPort != 0) Requests().m_bRunStopRequest = 1;
  CDeviceReports::SendNow(std::vector<uint8_t>(frame, frame + length));
  if (view) ::SetTimer(view, CDeviceReports::kServerReplyTimer, CDeviceReports::kServerReplyMs, nullptr);
}

void COldGraphDoc::Disconnect() {
  m_reports.SendPresence(false);
  DestroyPanels();
  fw::DestroyAndDelete(m_pDlgProgress);
  m_bControllerShown = m_bTimerShown = m_bProgramShown = 0;
  if (m_nPort != 0) {
    const uint16_t port = m_nPort;
    m_link.Disconnect();  // timers, ready flag, queues, buffer
    m_nPort = 0;
    Requests() = core::LegacyRequests();
    StopReaderAndClosePort(port);
    if (g_pMainFrame) g_pMainFrame->RemoveConnectedEquipment(port);
  }
  if (g_pMainFrame) g_pMainFrame->RemoveOverviewTile(m_nDeviceNumber);
}

// ---- The Control List --------------------------------------------------------

core::ControlPanelState COldGraphDoc::GetControlState() const {
  core::ControlPanelState state;
  state.category = 2;
  state.modelCode = m_nOldModelIndex;
  state.portOpen = m_nPort != 0 && IsPortOpen(m_nPort);
  state.mainPanel = m_pController != nullptr;
  state.mainPanelWindow = m_pController && m_pController->m_hWnd;
  state.timerPanel = m_pTimer != nullptr;
  state.timerPanelWindow = m_pTimer && m_pTimer->m_hWnd;
  state.programPanel = m_pProgram != nullptr;
  state.programPanelWindow = m_pProgram && m_pProgram->m_hWnd;
  return state;
}

void COldGraphDoc::DoControlAction(const core::ControlAction& action) {
  using Kind = core::ControlActionKind;
  switch (action.kind) {
    case Kind::ClosePanel: OnPanelClosed(action.argument); break;
    case Kind::OpenMainPanel: OpenMainPanel(); break;
    case Kind::OpenTimerPanel: OpenTimerPanel(); break;
    case Kind::OpenProgramPanel: OpenProgramPanel(); break;
    default: break;  // the old generation has no pages
  }
}

void COldGraphDoc::ShowPanels(bool show) {
  const std::pair<CPanelDialog*, uint32_t> panels[] = {
      {m_pController, m_bControllerShown}, {m_pTimer, m_bTimerShown}, {m_pProgram, m_bProgramShown}};
  for (const auto& p : panels) {
    if (!p.first || !p.first->m_hWnd) continue;
    if (!show)
      p.first->ShowWindow(SW_HIDE);
    else if (p.second && !p.first->IsWindowVisible())
      p.first->ShowWindow(SW_SHOWNA);
  }
}

void COldGraphDoc::BringPanelsToFront() {
  for (CPanelDialog* panel : {m_pController, m_pTimer, m_pProgram}) CPanelDialog::BringToFront(panel);
}

// ---- View and frame ---------------------------------------------------------

COldGraphFormView::COldGraphFormView(COldGraphDoc* doc)
    : CDeviceFormView(doc ? doc->GetDeviceNumber() : 0, doc ? doc->GetModel() : 0, doc ? doc->GetPort() : 0),
      m_pDoc(doc) {}

void COldGraphFormView::CreateGraphs() {
  CreateGraphWindows(m_pDoc ? &m_pDoc->Samples() : nullptr, 2, core::GraphKind::PSV, core::GraphKind::HEATING);
}

void COldGraphFormView::OnPollTick() {
  if (!m_pDoc) return;
  m_pDoc->Link().OnPollTick(::GetTickCount(), m_pDoc->IsKnownIndex());
}

void COldGraphFormView::OnTimer(UINT_PTR id) {
  if (!m_pDoc) return;
  if (id == static_cast<UINT_PTR>(core::kLegacyAnswerTimerId)) {
    m_pDoc->OnAnswerTimer();
    return;
  }
  const core::TimerOutcome outcome = m_pDoc->Link().OnTimer(static_cast<int>(id), m_pDoc->IsKnownIndex());
  if (id == static_cast<UINT_PTR>(core::kLegacyEventTimerId)) m_pDoc->CheckEventChange();
  if (outcome != core::TimerOutcome::kNoResponse) return;
  ::MessageBoxW(m_hWnd, core::kNoResponseText, core::kNoResponseCaption, MB_OK | MB_ICONERROR);
  // The message ran messages: the window may have closed meanwhile.
  if (!m_pDoc) return;
  m_pDoc->Link().OnNoResponseConfirmed();
  m_pDoc->Disconnect();
}

LRESULT COldGraphFormView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_LEGACY_REQUEST) {
    if (!m_pDoc || m_pDoc->GetPort() == 0) return 0;
    core::LegacyRequests& r = m_pDoc->Requests();
    const int32_t value = static_cast<int32_t>(lParam);
    switch (wParam) {
      case kRequestOnTime:
        r.m_bOnTimeRequest = value > 0;
        r.m_nOnTimeSec = value > 0 ? value : 0;
        break;
      case kRequestOffTime:
        r.m_bOffTimeRequest = value > 0;
        r.m_nOffTimeSec = value > 0 ? value : 0;
        break;
      case kRequestRunStop: r.m_bRunStopRequest = 1; break;
      case kRequestSetValue:
        r.m_bSetValueRequest = 1;
        r.m_nSetValue = value;
        break;
      default: return 0;
    }
    return 1;
  }
  if (msg == WM_SAMPLES_LOADED) {
    OnSamplesLoaded();
    return 0;
  }
  if (msg == WM_SAVE_DONE) {
    if (lParam == kSaveDoneCode && m_pDoc)
      FinishDocumentSave(m_pDoc, reinterpret_cast<const CProgressChannel*>(wParam));
    return 0;
  }
  return CDeviceFormView::WindowProc(msg, wParam, lParam);
}

void COldGraphFrame::OnClose() {
  // The store is emptied by the document once no thread holds it.
  if (dynamic_cast<COldGraphDoc*>(m_pDocument) && g_pMainFrame) g_pMainFrame->RemoveDeviceWindow(GetDeviceNumber());
  CloseDocument();
}
