#include "shell/DlgSetComm.h"

#include "Portuna.h"
#include "app/Globals.h"
#include "app/LumovaApp.h"
#include "shell/PortGlobals.h"
#include "shell/SerialReaderThread.h"

namespace {

constexpr COLORREF kLabelText = RGB(0x45, 0x45, 0x45);
// A drop-down list's rectangle covers its opened list too.
constexpr int kDropHeight = 200;

HFONT ControlFont() {
  HFONT font = theApp.m_fontControl;
  return font ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

int SelectedIndex(const fw::CWnd& combo) { return static_cast<int>(combo.SendMessage(CB_GETCURSEL)); }

// The text of the selected item; empty when nothing is selected.
std::wstring SelectedText(const fw::CWnd& combo) {
  const int sel = SelectedIndex(combo);
  if (sel < 0) return {};
  const LRESULT len = combo.SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(sel));
  if (len <= 0 || len > 256) return {};
  std::wstring text(static_cast<size_t>(len) + 1, L'\0');
  const LRESULT got = combo.SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(&text[0]));
  text.resize(got > 0 && got <= len ? static_cast<size_t>(got) : 0);
  return text;
}

// Height of one port item in the control font.
UINT PortItemHeight() {
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, ControlFont());
  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return static_cast<UINT>(tm.tmHeight > 0 && tm.tmHeight < 100 ? tm.tmHeight + 2 : 16);
}

void AddItem(const fw::CWnd& combo, const wchar_t* text) {
  combo.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

}  // namespace

CDlgSetComm::CDlgSetComm(fw::CWnd* parent) : m_pParent(parent) {}

CDlgSetComm::~CDlgSetComm() {
  if (IsWindow()) DestroyWindow();
}

bool CDlgSetComm::CreateShown() {
  if (!Create(311, m_pParent)) return false;
  ShowWindow(SW_SHOW);
  return true;
}

BOOL CDlgSetComm::OnInitDialog() {
  SetTitle(L"Connection", 30, 5, 230, 24);
  LoadSkin();

  const int sx = ::GetSystemMetrics(SM_CXSCREEN), sy = ::GetSystemMetrics(SM_CYSCREEN);
  ::SetWindowPos(m_hWnd, nullptr, (sx - kWidth) / 2, (sy - kHeight) / 2, kWidth, kHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  RECT rc;
  GetClientRect(&rc);
  const HFONT font = ControlFont();

  if (!m_btnClose.IsWindow()) m_btnClose.Create(310, WS_CHILD | WS_VISIBLE, this, kIdClose, rc.right - 30, 5);
  const struct {
    CBtnSkin* btn;
    UINT id;
    int x;
    const wchar_t* text;
  } buttons[] = {{&m_btnOpen, kIdOpen, rc.right - 126, L"Open"}, {&m_btnCancel, kIdCancel, rc.right - 68, L"Cancel"}};
  for (const auto& b : buttons) {
    if (b.btn->IsWindow()) continue;
    b.btn->Create(312, WS_CHILD | WS_VISIBLE, this, b.id, b.x, rc.bottom - 35);
    b.btn->SetCaption(b.text, 0, 0, b.btn->GetStateWidth(), b.btn->GetStateHeight(), RGB(255, 255, 255), 9, TRUE, FALSE,
                      TRUE);
  }

  fw::CWnd* combos[] = {&m_cmbPort, &m_cmbBaud, &m_cmbByteSize, &m_cmbParity, &m_cmbStopBits};
  CColorStatic* labels[] = {&m_lblPort, &m_lblBaud, &m_lblByteSize, &m_lblParity, &m_lblStopBits};
  const wchar_t* labelTexts[] = {L"PORT", L"BaudRate", L"ByteSize", L"Parity", L"StopBits"};
  for (int i = 0; i < 5; ++i) {
    const int top = 50 + 30 * i;
    if (!combos[i]->IsWindow()) {
      // The port list draws its own items so the tab before "[USB]" shows
      // as space, not as a box.
      const DWORD ownerDraw = i == 0 ? CBS_OWNERDRAWFIXED | CBS_HASSTRINGS : 0;
      combos[i]->CreateControl(L"COMBOBOX", L"",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | ownerDraw,
                               RECT{95, top, 220, top + kDropHeight}, this, kIdPortList + static_cast<UINT>(i));
      combos[i]->SetFont(font, FALSE);
    }
    if (!labels[i]->IsWindow()) {
      labels[i]->Create(labelTexts[i], WS_CHILD | WS_VISIBLE | SS_LEFT, RECT{20, top + 2, 90, top + 20}, this);
      labels[i]->SetColors(kLabelText, m_crBkFill);
      labels[i]->SetFont(font, FALSE);
    }
  }

  FillPortList();
  FillSettingLists();
  return TRUE;
}

void CDlgSetComm::FillPortList() {
  m_cmbPort.SendMessage(CB_RESETCONTENT);
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return;
  // A key holds at most a few hundred ports; the cap ends a key that keeps
  // answering.
  for (DWORD index = 0; index < 4096; ++index) {
    wchar_t name[256];
    DWORD nameLen = 256;
    wchar_t data[64];
    DWORD dataBytes = sizeof(data) - sizeof(wchar_t);
    DWORD type = 0;
    const LONG r =
        ::RegEnumValueW(key, index, name, &nameLen, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataBytes);
    if (r == ERROR_MORE_DATA) continue;  // a name or port text too long for any real port
    if (r != ERROR_SUCCESS) break;
    if (type != REG_SZ) continue;
    data[dataBytes / sizeof(wchar_t)] = L'\0';
    const std::wstring portName(data);
    const int port = core::ParseRegistryPortName(portName);
    if (port == 0) continue;
    const bool open = Portuna_IsOpened(port) != 0;
    SetPortOpen(port, open);
    if (open) continue;
    const std::wstring item = core::PortListItem(portName, core::IsUsbPortValueName(std::wstring_view(name, nameLen)));
    AddItem(m_cmbPort, item.c_str());
  }
  m_cmbPort.SendMessage(CB_SETCURSEL, 0);
  ::RegCloseKey(key);
}

void CDlgSetComm::FillSettingLists() {
  const struct {
    fw::CWnd* combo;
    int selection;
  } lists[] = {{&m_cmbBaud, core::kDefaultBaudIndex},
               {&m_cmbByteSize, core::kDefaultByteSizeIndex},
               {&m_cmbParity, core::kDefaultParityIndex},
               {&m_cmbStopBits, core::kDefaultStopBitsIndex}};
  for (const auto& l : lists) l.combo->SendMessage(CB_RESETCONTENT);
  for (const std::wstring& s : g_strBaudRate) AddItem(m_cmbBaud, s.c_str());
  for (const wchar_t* s : core::kByteSizeItems) AddItem(m_cmbByteSize, s);
  for (const std::wstring& s : g_strParity) AddItem(m_cmbParity, s.c_str());
  for (const std::wstring& s : g_strStopBits) AddItem(m_cmbStopBits, s.c_str());
  for (const auto& l : lists) l.combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(l.selection));
}

core::CommSelection CDlgSetComm::ReadSelection() const {
  core::CommSelection sel;
  sel.portItem = SelectedText(m_cmbPort);
  sel.baudItem = SelectedText(m_cmbBaud);
  sel.byteSizeIndex = SelectedIndex(m_cmbByteSize);
  sel.parityIndex = SelectedIndex(m_cmbParity);
  sel.stopBitsIndex = SelectedIndex(m_cmbStopBits);
  return sel;
}

bool CDlgSetComm::OpenSelectedPort() {
  core::CommSettings s;
  const core::CommError error = core::DecideCommSettings(ReadSelection(), &s);
  if (error != core::CommError::kNone) {
    ShowMessage(core::CommErrorText(error));
    return false;
  }
  // Opens, empties the receive buffer, sets the open flag and starts the
  // reader, or leaves the port closed.
  const int port = OpenPortWithReader(s.port, s.baud, s.byteSize, s.parity, s.stopBits);
  if (port < 1) {
    ShowMessage(core::CommErrorText(core::CommError::kOpenFailed));
    return false;
  }
  m_nPort = static_cast<uint16_t>(port);
  return true;
}

void CDlgSetComm::ShowMessage(const wchar_t* text) { ::MessageBoxW(m_hWnd, text, L"Lumovant", MB_OK); }

void CDlgSetComm::PostResult(WPARAM port) {
  HWND target = m_pParent ? m_pParent->m_hWnd : nullptr;
  if (target) ::PostMessageW(target, WM_EQUIPMENT_EVENT, port, kConnectionResultCode);
}

void CDlgSetComm::OnButton(UINT id) {
  switch (id) {
    case kIdOpen: PostResult(OpenSelectedPort() ? m_nPort : kConnectionOpenFailed); break;
    case kIdClose:
    case kIdCancel: PostResult(0); break;
    default: break;
  }
}

void CDlgSetComm::DrawPortItem(const DRAWITEMSTRUCT& dis) {
  const bool selected = (dis.itemState & ODS_SELECTED) != 0;
  ::FillRect(dis.hDC, &dis.rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (dis.itemID == static_cast<UINT>(-1)) return;
  const LRESULT len = m_cmbPort.SendMessage(CB_GETLBTEXTLEN, dis.itemID);
  if (len <= 0 || len > 256) return;
  std::wstring text(static_cast<size_t>(len) + 1, L'\0');
  const LRESULT got = m_cmbPort.SendMessage(CB_GETLBTEXT, dis.itemID, reinterpret_cast<LPARAM>(&text[0]));
  if (got <= 0 || got > len) return;
  HGDIOBJ oldFont = ::SelectObject(dis.hDC, ControlFont());
  const COLORREF oldText = ::SetTextColor(dis.hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const int oldMode = ::SetBkMode(dis.hDC, TRANSPARENT);
  RECT rc = dis.rcItem;
  rc.left += 2;
  ::DrawTextW(dis.hDC, text.c_str(), static_cast<int>(got), &rc,
              DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX);
  ::SetBkMode(dis.hDC, oldMode);
  ::SetTextColor(dis.hDC, oldText);
  ::SelectObject(dis.hDC, oldFont);
  if ((dis.itemState & ODS_FOCUS) && !(dis.itemState & ODS_NOFOCUSRECT)) ::DrawFocusRect(dis.hDC, &dis.rcItem);
}

void CDlgSetComm::DestroyControls() {
  fw::CWnd* windows[] = {&m_btnClose,    &m_btnOpen,   &m_btnCancel,   &m_cmbPort, &m_cmbBaud,
                         &m_cmbByteSize, &m_cmbParity, &m_cmbStopBits, &m_lblPort, &m_lblBaud,
                         &m_lblByteSize, &m_lblParity, &m_lblStopBits};
  for (fw::CWnd* w : windows)
    if (w->IsWindow()) w->DestroyWindow();
}

LRESULT CDlgSetComm::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      if (id >= kIdClose && id <= kIdCancel && HIWORD(wParam) == BN_CLICKED) {
        OnButton(id);
        return 0;
      }
      break;
    }
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (wParam != kIdPortList || !mis) break;
      mis->itemHeight = PortItemHeight();
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (wParam != kIdPortList || !dis) break;
      DrawPortItem(*dis);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      OnLButtonDownDrag(static_cast<UINT>(wParam),
                        POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_DESTROY:
      CDlgSkin::OnDestroy();
      DestroyControls();
      return 0;
    default: break;
  }
  return CDlgSkin::WindowProc(msg, wParam, lParam);
}

CDlgSetComm* ShowConnectionDialog(fw::CWnd* owner) {
  auto* dlg = new CDlgSetComm(owner);
  if (!dlg->CreateShown()) {
    delete dlg;
    return nullptr;
  }
  return dlg;
}
