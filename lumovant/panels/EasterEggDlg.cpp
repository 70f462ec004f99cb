#include "panels/EasterEggDlg.h"

#include <string>
#include <vector>

#include "app/LumovaApp.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/ProgTypePage.h"
#include "panels/pt_host.h"

namespace {

constexpr int kWidth = 630, kHeight = 460;
constexpr int kReadGroup = 3830, kWriteGroup = 3831, kSelectLabel = 3800;
constexpr int kFirstReadLabel = 3801, kFirstWriteLabel = 3819;
constexpr uint16_t kPidClosedCode = 1131;
// Posted to itself: the result of a write is told once the reply handling
// has returned (a message box pumps messages, and the reply arrives from
// inside the document's parser).
constexpr UINT WM_PID_WRITE_RESULT = WM_APP + 31;

const wchar_t* const kSetNames[core::kPidSets] = {L"Factory PID COFF", L"MEMORY1 PID COFF", L"MEMORY2 PID COFF",
                                                  L"MEMORY3 PID COFF"};

std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

std::string Narrow(const wchar_t* s) {
  std::string out;
  for (; *s; ++s) out.push_back(*s < 0x80 ? static_cast<char>(*s) : '?');
  return out;
}

RECT ClientRectOf(HWND parent, HWND child) {
  RECT rc{};
  ::GetWindowRect(child, &rc);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

}  // namespace

EasterEggDlg::EasterEggDlg(CDlgProgTypeBase* owner) : fw::CDialog(kTemplateId), m_pOwner(owner) {}

EasterEggDlg::~EasterEggDlg() {
  if (m_hWnd) DestroyWindow();
}

HWND EasterEggDlg::MakeControl(const wchar_t* cls, const wchar_t* text, DWORD style, const RECT& rc, int id,
                               DWORD exStyle) {
  HWND h = ::CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, rc.left, rc.top, rc.right - rc.left,
                             rc.bottom - rc.top, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             ::GetModuleHandleW(nullptr), nullptr);
  if (h && m_hFont) ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
  return h;
}

BOOL EasterEggDlg::OnInitDialog() {
  // The caption and close box come with the small template. The group boxes
  // paint only their frames: the face under them is the dialog's own, so
  // children must not clip it away.
  const LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN));
  SetWindowText(L"Read/Write PID");
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, kWidth, kHeight, SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  ::SetWindowPos(m_hWnd, nullptr, work.left + (work.right - work.left - kWidth) / 2,
                 work.top + (work.bottom - work.top - kHeight) / 2, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
  m_hFont = theApp.m_fontControl ? static_cast<HFONT>(theApp.m_fontControl)
                                 : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  CreateControls();
  return TRUE;
}

void EasterEggDlg::CreateControls() {
  // W: the window rectangle in client coordinates.
  RECT W{};
  GetWindowRect(&W);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&W), 2);
  HWND g0 = MakeControl(L"BUTTON", L"Read PID", BS_GROUPBOX, RECT{W.left + 10, W.top + 65, W.right - 10, W.top + 255},
                        kReadGroup);
  HWND g1 = MakeControl(L"BUTTON", L"Write PID", BS_GROUPBOX,
                        RECT{W.left + 10, W.top + 260, W.right - 10, W.bottom - 10}, kWriteGroup);
  MakeControl(L"STATIC", L"Select PID", SS_CENTER, RECT{W.left + 10, W.top + 35, W.left + 110, W.top + 55},
              kSelectLabel);
  const RECT G[2] = {ClientRectOf(m_hWnd, g0), ClientRectOf(m_hWnd, g1)};
  auto cell = [](const RECT& g, int i, bool box) {
    const int r = i / 6, c = i % 6;
    const int top = g.top + (box ? 45 : 20) + 55 * r;
    return RECT{g.left + 10 + 100 * c, top, g.left + 100 + 100 * c, top + 20};
  };
  for (int i = 0; i < core::kPidValues; ++i) {
    const std::wstring name = Widen(core::PidValueName(i));
    MakeControl(L"STATIC", name.c_str(), SS_CENTER, cell(G[0], i, false), kFirstReadLabel + i);
    MakeControl(L"STATIC", name.c_str(), SS_CENTER, cell(G[1], i, false), kFirstWriteLabel + i);
  }
  for (int i = 0; i < core::kPidValues; ++i) {
    m_readBoxes[i] = MakeControl(L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL, cell(G[0], i, true),
                                 kFirstReadBox + i);
    m_writeBoxes[i] = MakeControl(L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL,
                                  cell(G[1], i, true), kFirstWriteBox + i);
  }
  MakeControl(L"BUTTON", L"Read PID", WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER,
              RECT{W.left + 310, W.top + 35, W.left + 410, W.top + 55}, kReadKey);
  MakeControl(L"BUTTON", L"Write PID", WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER,
              RECT{W.left + 420, W.top + 35, W.left + 520, W.top + 55}, kWriteKey);
  // The list drops below the box.
  m_hSelector = MakeControl(L"COMBOBOX", L"", WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                            RECT{W.left + 120, W.top + 35, W.left + 300, W.top + 155}, kSelector);
  for (const wchar_t* name : kSetNames) ::SendMessageW(m_hSelector, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  ::SendMessageW(m_hSelector, CB_SETCURSEL, 0, 0);
}

int EasterEggDlg::Selection() const {
  if (!m_hSelector) return -1;
  return static_cast<int>(::SendMessageW(m_hSelector, CB_GETCURSEL, 0, 0));
}

void EasterEggDlg::ReadSelected() {
  const int set = Selection();
  if (set < 0 || set >= core::kPidSets || !m_pOwner || !m_pOwner->m_hWnd) return;
  m_pOwner->RequestReadInputRegisters(core::PidSetRegister(set),
                                      static_cast<uint16_t>(core::pt_kind::kPidReadFirst + set), core::kPidRegisters);
}

void EasterEggDlg::WriteSelected() {
  std::vector<std::string> texts;
  for (HWND box : m_writeBoxes) {
    wchar_t text[128] = {};
    if (box) ::GetWindowTextW(box, text, 128);
    texts.push_back(Narrow(text));
  }
  std::vector<uint8_t> block;
  int bad = -1;
  // A box that is not wholly a number would otherwise go out as 0.0 and
  // overwrite a coefficient of the controller.
  if (!core::EncodePidWrite(texts, &block, &bad)) {
    const std::wstring text = L"\"" + Widen(core::PidValueName(bad)) + L"\" is not a number: nothing was written.";
    ::MessageBoxW(m_hWnd, text.c_str(), L"Lumovant", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const int set = Selection();
  if (set < 0 || set >= core::kPidSets || !m_pOwner || !m_pOwner->m_hWnd) return;
  m_pOwner->RequestWriteRegisters(core::PidSetRegister(set), block.data(), static_cast<int>(block.size()),
                                  static_cast<uint16_t>(core::pt_kind::kPidWriteFirst + set));
}

void EasterEggDlg::OnReadReply(uint16_t kind, uint8_t /*function*/, const uint8_t* data, uint32_t count) {
  if (!m_hWnd) return;
  if (kind >= core::pt_kind::kPidReadFirst && kind < core::pt_kind::kPidWriteFirst) {
    const std::vector<std::string> values = core::DecodePidRead(data, count);
    for (size_t i = 0; i < values.size() && i < m_readBoxes.size(); ++i)
      if (m_readBoxes[i]) ::SetWindowTextW(m_readBoxes[i], Widen(values[i]).c_str());
  } else if (kind >= core::pt_kind::kPidWriteFirst && kind <= core::pt_kind::kPidLast) {
    PostMessage(WM_PID_WRITE_RESULT, core::PidWriteSucceeded(kind, data, count) ? 1 : 0, 0);
  }
}

BOOL EasterEggDlg::PreTranslateMessage(MSG* msg) {
  // Neither Enter nor Escape closes the dialog.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) &&
      (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)))
    return TRUE;
  return fw::CDialog::PreTranslateMessage(msg);
}

LRESULT EasterEggDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      // Only the push buttons: an edit box or the selector sharing an id
      // sends its own codes, never BN_CLICKED.
      if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        if (LOWORD(wParam) == kReadKey) ReadSelected();
        if (LOWORD(wParam) == kWriteKey) WriteSelected();
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Labels and group boxes on the dialog's own face.
      ::SetBkColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    case WM_PID_WRITE_RESULT:
      ::MessageBoxW(m_hWnd, wParam ? L"PID Write \uC131\uACF5" : L"PID Write \uC2E4\uD328", L"Lumovant", MB_OK);
      return 0;
    case WM_CLOSE:
      ShowWindow(SW_HIDE);
      if (m_pOwner && m_pOwner->m_hWnd) m_pOwner->PostMessage(WM_PAGE_REQUEST, 0, kPidClosedCode);
      return 0;
  }
  return fw::CDialog::WindowProc(msg, wParam, lParam);
}
