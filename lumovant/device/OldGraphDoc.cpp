#include "device/OldGraphDoc.h"

#include <utility>

#include "WinApp.h"
#include "app/LumovaApp.h"
#include "app/Messages.h"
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
      m_nPort(theApp.m_nPendingPort) {}

COldGraphDoc::~COldGraphDoc() {
  DestroyPanels();
  fw::DestroyAndDelete(m_pDlgProgress);
}

void COldGraphDoc::SetTitle(const std::wstring& /*title*/) {
  // The title is the window's Equipment List label: old model name - number.
  fw::CDocument::SetTitle(core::EquipmentButtonLabel(m_nDeviceNumber, m_nOldModelIndex));
}

void COldGraphDoc::OnCloseDocument() {
  if (!DisconnectForClose()) return;
  m_pView = nullptr;
  fw::CDocument::OnCloseDocument();  // deletes this
}

void COldGraphDoc::AddLoadedRecord(const core::SampleRecord& record, bool last) {
  m_samples.AddLoadedRecord(record);
  if (last && m_pView && m_pView->m_hWnd) ::PostMessageW(m_pView->m_hWnd, WM_SAMPLES_LOADED, 0, 0);
}

bool COldGraphDoc::IsKnownIndex() const {
  return CDeviceNumDetection().IsKnownOldModel(static_cast<int>(m_nOldModelIndex));
}

void COldGraphDoc::OnSerialData(int port, const uint8_t* /*bytes*/, uint32_t /*count*/) {
  if (port != m_nPort) return;
  // The legacy frames are read by the old-generation parser; until a window
  // has one, what its device sends is not kept.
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
  for (CPanelDialog** slot : {&m_pController, &m_pTimer, &m_pProgram}) fw::DestroyAndDelete(*slot);
}

void COldGraphDoc::CreateGraphs() {
  if (m_pView) m_pView->CreateGraphs();
}

void COldGraphDoc::OnSettingsChanged() {
  if (m_pView) m_pView->ReloadGraphSetup();
}

void COldGraphDoc::SetDeviceRun(uint32_t /*run*/) {
  if (m_nPort != 0) m_bRunStopRequest = 1;
}

void COldGraphDoc::Disconnect() {
  DestroyPanels();
  fw::DestroyAndDelete(m_pDlgProgress);
  m_bControllerShown = m_bTimerShown = m_bProgramShown = 0;
  if (m_nPort != 0) {
    const uint16_t port = m_nPort;
    m_nPort = 0;
    m_bRunStopRequest = m_bSetValueRequest = m_bOnTimeRequest = m_bOffTimeRequest = 0;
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
  state.programPanel = m_pProgram != nullptr;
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

// ---- View and frame ---------------------------------------------------------

COldGraphFormView::COldGraphFormView(COldGraphDoc* doc)
    : CDeviceFormView(doc ? doc->GetDeviceNumber() : 0, doc ? doc->GetModel() : 0, doc ? doc->GetPort() : 0),
      m_pDoc(doc) {}

void COldGraphFormView::CreateGraphs() {
  CreateGraphWindows(m_pDoc ? &m_pDoc->Samples() : nullptr, 2, core::GraphKind::PSV, core::GraphKind::HEATING);
}

LRESULT COldGraphFormView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SAMPLES_LOADED) {
    OnSamplesLoaded();
    return 0;
  }
  if (msg == WM_SAVE_DONE) {
    if (lParam == kSaveDoneCode) FinishDocumentSave(m_pDoc, reinterpret_cast<const CProgressChannel*>(wParam));
    return 0;
  }
  return CDeviceFormView::WindowProc(msg, wParam, lParam);
}

void COldGraphFrame::OnClose() {
  // The store is emptied by the document once no thread holds it.
  if (dynamic_cast<COldGraphDoc*>(m_pDocument) && g_pMainFrame) g_pMainFrame->RemoveDeviceWindow(GetDeviceNumber());
  CloseDocument();
}
