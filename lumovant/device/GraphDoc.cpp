#include "device/GraphDoc.h"

#include <cstring>

#include "Portuna.h"
#include "app/LumovaApp.h"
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
#include "shell/DlgProgressBar.h"
#include "shell/MainFrame.h"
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
      m_link(theApp.m_nPendingModel, theApp.m_nPendingPort, *this, *this) {}

CGraphDoc::~CGraphDoc() {
  DestroyPanels();
  if (m_pView) m_pView->DetachDocument();
}

void CGraphDoc::SetTitle(const std::wstring& /*title*/) {
  CDeviceNumDetection catalogue;
  wchar_t suffix[32];
  swprintf(suffix, 32, L" - %u", static_cast<unsigned>(m_nDeviceNumber % 1000));
  fw::CDocument::SetTitle(catalogue.GetModelName(static_cast<int>(m_nModelCode)) + suffix);
}

void CGraphDoc::OnCloseDocument() {
  Disconnect();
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
  return Portuna_WriteChar(m_nPort, bytes, static_cast<int>(length)) != 0;
}

// ---- Bytes from the port ------------------------------------------------------

void CGraphDoc::OnSerialData(int port, const uint8_t* bytes, uint32_t count) {
  if (port != m_nPort) return;
  OnReceive(bytes, count);
}

void CGraphDoc::OnReceive(const uint8_t* bytes, uint32_t count) {
  if (!bytes || count == 0) return;
  if (m_nRxCount < 0) m_nRxCount = 0;
  // Bytes that do not fit are dropped with the oldest: a device that never
  // sends a frame this program understands must not grow the buffer.
  size_t held = static_cast<size_t>(m_nRxCount);
  if (count >= kReceiveBufferSize) {
    bytes += count - kReceiveBufferSize;
    count = kReceiveBufferSize;
    held = 0;
  } else if (held + count > kReceiveBufferSize) {
    const size_t drop = held + count - kReceiveBufferSize;
    std::memmove(m_rxBuffer, m_rxBuffer + drop, held - drop);
    held -= drop;
  }
  std::memcpy(m_rxBuffer + held, bytes, count);
  m_nRxCount = static_cast<int16_t>(held + count);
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
      const bool programRuns = IsGroupAB(m_nModelCode) && (m_status.GetU8(58) & 0x80) != 0;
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
    case LinkFamily::kNone:
      break;
  }
}

void CGraphDoc::OpenTimerPanel() {
  const uint16_t slave = static_cast<uint16_t>(m_nPort & 0xFF);
  const int code = static_cast<int>(m_nModelCode);
  switch (core::LinkFamilyOf(m_nModelCode)) {
    case LinkFamily::kLed:
      if (!m_pLedTimer) m_pLedTimer = CreateTimerPanel(m_nDeviceNumber, code, slave);
      break;
    case LinkFamily::kShaker:
      if (!m_pShakerTimer) m_pShakerTimer = CreateTimerPanel(m_nDeviceNumber, code, slave);
      break;
    default:
      break;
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
  m_pUM = CreateGeneralSettingPanel(m_nDeviceNumber, static_cast<int>(m_nModelCode),
                                    static_cast<uint16_t>(m_nPort & 0xFF));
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
    case 1003: {
      ShowMainPanel(false);
      fw::DestroyAndDelete(*MainPanelSlot());
      break;
    }
    case 1004:
      ShowTimerPanel(false);
      if (core::status_models::IsShaker(m_nModelCode)) {
        fw::DestroyAndDelete(m_pShakerTimer);
      } else {
        if (core::LinkFamilyOf(m_nModelCode) == LinkFamily::kPt) fw::DestroyAndDelete(m_pPT);
        fw::DestroyAndDelete(m_pLedTimer);
      }
      break;
    case 1005:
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
  for (CPanelDialog** slot :
       {&m_pLedController, &m_pShakerController, &m_pLedTimer, &m_pShakerTimer, &m_pPT, &m_pUM, &m_pTBX, &m_pProgram})
    fw::DestroyAndDelete(*slot);
}

bool CGraphDoc::QueuePanelPacket(const uint8_t* frame, uint32_t length, PanelWrite write) {
  if (m_nPort == 0) return false;
  return m_link.QueuePanelPacket(frame, length,
                                 write == PanelWrite::kAppendOnly ? core::PanelQueueing::kAppendOnly
                                                                  : core::PanelQueueing::kWriteLoneFrame);
}

// ---- The window ------------------------------------------------------------------

void CGraphDoc::CreateGraphs() {
  if (m_pView) m_pView->CreateGraphs();
}

void CGraphDoc::OnSettingsChanged() {
  if (m_pView) m_pView->ReloadGraphSetup();
}

void CGraphDoc::SetDeviceRun(uint32_t run) {
  if (m_pView && m_nPort != 0)
    m_pView->RequestWriteRegister(core::RunRegisterForModel(static_cast<int>(m_nModelCode)), run ? 1 : 0);
}

void CGraphDoc::SetGraphRange(uint32_t graph, int32_t minimum, int32_t maximum) {
  if (m_pView) m_pView->SetGraphRange(graph, minimum, maximum);
}

void CGraphDoc::Disconnect() {
  DestroyPanels();
  fw::DestroyAndDelete(m_pDlgProgress);
  if (m_nPort != 0) {
    const uint16_t port = m_nPort;
    m_link.Disconnect();  // timers, ready flag, both queues
    m_nPort = 0;
    m_nRxCount = 0;
    StopReaderAndClosePort(port);
    if (g_pMainFrame) g_pMainFrame->RemoveConnectedEquipment(port);
  }
  if (g_pMainFrame) g_pMainFrame->RemoveOverviewTile(m_nDeviceNumber);
}
