#include "panels/PanelDialog.h"

#include <cstdio>
#include <cstring>

#include "Haldor.h"
#include "app/LumovaApp.h"
#include "app/Messages.h"
#include "catalogue/DeviceNumDetection.h"
#include "device/GraphDoc.h"
#include "device/OldGraphDoc.h"
#include "helpers/ProgramFolder.h"
#include "modbus/ModbusMngr.h"
#include "device/poll_machine.h"
#include "panels/panel_units.h"
#include "shell/MainFrame.h"

namespace {

constexpr int kTextLeft = 16;
constexpr int kTextTop = 40;
constexpr int kTextHeight = 20;
constexpr int kCaptionTop = 6;
constexpr int kCaptionHeight = 20;
constexpr uint32_t kCurrentCategory = 1;
constexpr uint32_t kOldCategory = 2;

HFONT PanelFont() {
  HFONT font = theApp.m_fontControl;
  return font ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace

CPanelDialog::CPanelDialog(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress, LPARAM closeCode)
    : m_nDeviceNumber(deviceNumber),
      m_nModelCode(modelCode),
      m_nSlaveAddress(slaveAddress),
      m_nCloseCode(closeCode),
      m_btnClose(kCloseKeyId) {
  m_nTemplateId = kTemplateId;
}

CPanelDialog::~CPanelDialog() {
  // Destroy while this is still a panel, so an owner that only deletes gets
  // the same teardown (libraries, old-generation requests) as one that
  // destroys first.
  if (m_hWnd) ::DestroyWindow(m_hWnd);
}

uint32_t CPanelDialog::GetDeviceNumber() const { return IsWindow() ? m_nDeviceNumber : 0; }

uint32_t CPanelDialog::GetModelCode() const { return IsWindow() ? m_nModelCode : 0; }

void CPanelDialog::OnStatus(const core::StatusRecord& status) {
  m_lastStatus = status;
  m_bHasStatus = true;
  if (m_hWnd && ShowsReadout()) SetReadout(kValuesTextId, ValuesText(m_lastStatus));
}

void CPanelDialog::SetReadout(int id, const std::wstring& text) {
  HWND ctl = ::GetDlgItem(m_hWnd, id);
  if (!ctl) return;
  ::SetWindowTextW(ctl, text.c_str());
  // The statics are transparent on the skin: the old text goes only when
  // the panel paints its background under them again.
  RECT rc{};
  ::GetWindowRect(ctl, &rc);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
  ::RedrawWindow(m_hWnd, &rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

std::wstring CPanelDialog::ValuesText(const core::StatusRecord& status) const {
  const int scale = core::NormaliseTempScale(g_nTempScale);
  const wchar_t* unit = scale ? L"\u00B0F" : L"\u00B0C";
  wchar_t text[96];
  std::swprintf(text, 96, L"SV %.1f %ls   PV %.1f %ls", core::TempForDisplay(status.GetF64(0), scale), unit,
                core::TempForDisplay(status.GetF64(8), scale), unit);
  return text;
}

void CPanelDialog::RefreshFromDocument() {
  m_pGraphDoc = nullptr;
  m_pOldGraphDoc = nullptr;
  m_nDocGeneration = kNoDocument;
  IDeviceWindowDoc* doc = g_pMainFrame ? g_pMainFrame->FindDeviceWindow(m_nDeviceNumber) : nullptr;
  const uint32_t category = m_nDeviceNumber / 1000;
  if (category == kCurrentCategory) {
    if (auto* graph = dynamic_cast<CGraphDoc*>(doc)) {
      m_pGraphDoc = graph;
      OnStatus(graph->Status());
      m_nDocGeneration = kCurrentGeneration;
    }
  } else if (category == kOldCategory) {
    if (auto* old = dynamic_cast<COldGraphDoc*>(doc)) {
      m_pOldGraphDoc = old;
      OnStatus(old->Status());
      m_nDocGeneration = kOldGeneration;
    }
  }
}

std::wstring CPanelDialog::ModelName() const {
  CDeviceNumDetection catalogue;
  const int key = static_cast<int>(m_nModelCode);
  return m_nDeviceNumber / 1000 == kOldCategory ? catalogue.GetOldModelName(key) : catalogue.GetModelName(key);
}

void CPanelDialog::RefreshTexts() {
  if (!m_hWnd) return;
  const std::wstring caption = CaptionText();
  RECT rc{};
  GetClientRect(&rc);
  SetTitle(caption.c_str(), kTextLeft, kCaptionTop, rc.right - 40, kCaptionTop + kCaptionHeight);
  SetWindowText(caption.c_str());
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  if (!ShowsReadout()) return;
  const std::wstring device = L"Device " + std::to_wstring(m_nDeviceNumber);
  SetReadout(kDeviceTextId, device);
  SetReadout(kValuesTextId, m_bHasStatus ? ValuesText(m_lastStatus) : std::wstring(L"SV -   PV -"));
  SetReadout(kStateTextId, StateText());
}

// ---- Requests ----------------------------------------------------------------

bool CPanelDialog::Deliver(const std::vector<uint8_t>& request) {
  if (!m_hWnd || request.empty()) return false;
  return DeliverModbusRequest(m_hWnd, request.data(), static_cast<int>(request.size()));
}

bool CPanelDialog::FrameReadInputRegisters(uint16_t startRegister, uint16_t count) {
  const core::ModbusRequest r =
      core::BuildReadInputRegistersRequest(static_cast<uint8_t>(m_nSlaveAddress), startRegister, count);
  return Deliver(std::vector<uint8_t>(r.begin(), r.end()));
}

bool CPanelDialog::FrameWriteRegister(uint16_t reg, uint16_t value) {
  const core::ModbusRequest r = core::BuildWriteRegisterRequest(static_cast<uint8_t>(m_nSlaveAddress), reg, value);
  return Deliver(std::vector<uint8_t>(r.begin(), r.end()));
}

bool CPanelDialog::FrameWriteValue(uint16_t reg, bool floatForm, double value) {
  return Deliver(CMODBusMngr::BuildWriteValueRequest(reg, static_cast<uint8_t>(m_nSlaveAddress), floatForm, value));
}

bool CPanelDialog::FrameWriteBlock(uint16_t reg, const uint8_t* data, int length) {
  return Deliver(CMODBusMngr::BuildWriteBlockRequest(reg, data, length, static_cast<uint8_t>(m_nSlaveAddress)));
}

PanelPacketResult CPanelDialog::QueueFrame(const uint8_t* frame, uint32_t length) {
  switch (m_nDocGeneration) {
    case kCurrentGeneration:
      return m_pGraphDoc ? m_pGraphDoc->QueuePanelPacket(frame, length, PanelWrite::kAppendOnly)
                         : PanelPacketResult::kRefused;
    case kOldGeneration:
      return m_pOldGraphDoc ? m_pOldGraphDoc->QueuePanelPacket(frame, length) : PanelPacketResult::kRefused;
    default: return PanelPacketResult::kRefused;
  }
}

LRESULT CPanelDialog::OnModbusPacket(WPARAM wParam, LPARAM lParam) {
  const auto* frame = reinterpret_cast<const uint8_t*>(wParam);
  m_bFrameCameBack = true;
  m_lastFrameResult = PanelPacketResult::kRefused;
  if (!frame || lParam < HALDOR_MIN_FRAME || lParam > HALDOR_MAX_FRAME) return 0;
  // The bytes are valid only during the message.
  uint8_t copy[HALDOR_MAX_FRAME];
  std::memcpy(copy, frame, static_cast<size_t>(lParam));
  m_lastFrameResult = QueueFrame(copy, static_cast<uint32_t>(lParam));
  return 0;
}

// ---- The window ----------------------------------------------------------------

void CPanelDialog::LoadImageLibraries() {
  FreeImageLibraries();
  const std::wstring folder = GetProgramFolder() + L"ResourceDLL\\";
  for (const std::wstring& name : ImageLibraryNames()) {
    const std::wstring path = folder + name;
    // Resources only: no code of the library runs.
    HMODULE lib = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!lib && ReportsMissingLibrary()) {
      wchar_t text[96];
      std::swprintf(text, 96, L"Can't Import Dll File : GetLastErrorCode : %d", static_cast<int>(::GetLastError()));
      ::MessageBoxW(m_hWnd, text, path.c_str(), MB_OK);
    }
    m_hLibraries.push_back(lib);
  }
}

void CPanelDialog::FreeImageLibraries() {
  for (HMODULE lib : m_hLibraries)
    if (lib) ::FreeLibrary(lib);
  m_hLibraries.clear();
}

void CPanelDialog::ResetOldGenerationRequests() {
  if (m_nDocGeneration != kOldGeneration || !m_pOldGraphDoc) return;
  // A wait time being stepped in for this panel is given up with it; a set
  // value already asked for still goes out.
  core::LegacyRequests& r = m_pOldGraphDoc->Requests();
  r.m_nOnTimeSec = 0;
  r.m_nOffTimeSec = 0;
  r.m_bOnTimeRequest = 0;
  r.m_bOffTimeRequest = 0;
  r.m_nKeyState = 0;
  r.m_nKeySteps = 0;
  r.m_bValueReached = 0;
}

void CPanelDialog::CreateText(int id, int top) {
  const SIZE size = ClientSize();
  HWND text = ::CreateWindowExW(
      0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, kTextLeft, top, size.cx - 2 * kTextLeft, kTextHeight, m_hWnd,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
  if (text) ::SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(PanelFont()), FALSE);
}

BOOL CPanelDialog::OnInitDialog() {
  // Our dialogs meet their object at WM_INITDIALOG: the libraries are
  // loaded here, first, as the window's creation step.
  LoadImageLibraries();
  LoadSkin(kPanelFill);
  const SIZE size = ClientSize();
  const LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  RECT rc{0, 0, size.cx, size.cy};
  ::AdjustWindowRectEx(&rc, static_cast<DWORD>(style), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)));
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  // Centred over the owner (the main frame), or the screen without one.
  RECT over{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  if (HWND owner = ::GetWindow(m_hWnd, GW_OWNER)) ::GetWindowRect(owner, &over);
  ::SetWindowPos(m_hWnd, nullptr, over.left + (over.right - over.left - cx) / 2,
                 over.top + (over.bottom - over.top - cy) / 2, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  if (!m_btnClose.IsWindow()) m_btnClose.Create(310, WS_CHILD | WS_VISIBLE, this, kCloseKeyId, size.cx - 30, 5);
  if (ShowsReadout()) {
    CreateText(kDeviceTextId, kTextTop);
    CreateText(kValuesTextId, kTextTop + 28);
    CreateText(kStateTextId, kTextTop + 2 * 28);
  }
  RefreshTexts();
  return TRUE;
}

void CPanelDialog::OnPanelDestroy() {
  if (ResetsOldRequestsOnDestroy()) ResetOldGenerationRequests();
  FreeImageLibraries();
  CDlgSkin::OnDestroy();
  // A panel whose window is gone feeds no document: one closed under its
  // own running handler may outlive the document it was found in.
  m_pGraphDoc = nullptr;
  m_pOldGraphDoc = nullptr;
  m_nDocGeneration = kNoDocument;
}

LRESULT CPanelDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE: ClosePanel(); return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCloseKeyId) {
        ClosePanel();
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      OnLButtonDownDrag(static_cast<UINT>(wParam),
                        POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_MODBUS_PACKET: return OnModbusPacket(wParam, lParam);
    case WM_DESTROY: OnPanelDestroy(); return 0;
  }
  return CDlgSkin::WindowProc(msg, wParam, lParam);
}

void CPanelDialog::ClosePanel() {
  if (!m_hWnd) return;
  ShowWindow(SW_HIDE);
  if (HWND frame = fw::SafeHwnd(g_pMainFrame))
    ::PostMessageW(frame, WM_EQUIPMENT_EVENT, static_cast<WPARAM>(m_nDeviceNumber), m_nCloseCode);
}
