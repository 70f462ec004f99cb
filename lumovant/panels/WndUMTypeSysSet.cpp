#include "panels/WndUMTypeSysSet.h"

namespace {

const wchar_t kMenuClass[] = L"LumoUmSysSet";
const wchar_t kDeviationClass[] = L"LumoUmDeviLimit";
const wchar_t kStartStopClass[] = L"LumoUmStartStopKey";

bool MakeChild(fw::CWnd& w, const wchar_t* cls, HWND parent, const RECT& rc, UINT id) {
  if (!fw::CWnd::RegisterClass(cls, 0, nullptr, nullptr, ::LoadCursorW(nullptr, IDC_ARROW))) return false;
  return w.CreateEx(0, cls, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc.left, rc.top, rc.right - rc.left,
                    rc.bottom - rc.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void PaintBackground(HWND hwnd, HMODULE lib, int id, HMODULE unitLib = nullptr, int unitId = 0) {
  fw::PaintBuffered(hwnd, [&](HDC dc, const RECT& rc) {
    ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    DrawUmBitmap(dc, lib, id, 0, 0);
    if (unitId) DrawUmBitmap(dc, unitLib, unitId, 269, 56);
  });
}

void PostBack(HWND child, uint32_t code) {
  if (HWND menu = ::GetParent(child)) ::PostMessageW(menu, WM_USER + 1, 0, static_cast<LPARAM>(code));
}

}  // namespace

// ---- Deviation-limit page ----------------------------------------------------

CWndUMTypeSysSetDeviLimit::CWndUMTypeSysSetDeviLimit(IUmPageOwner* owner, bool fahrenheit)
    : m_pOwner(owner), m_bFahrenheit(fahrenheit), m_logic(fahrenheit) {}

CWndUMTypeSysSetDeviLimit::~CWndUMTypeSysSetDeviLimit() {
  if (m_hWnd) DestroyWindow();
}

bool CWndUMTypeSysSetDeviLimit::Create(HWND parent, const RECT& rc, HMODULE commonLibrary, HMODULE pageLibrary) {
  m_hCommon = commonLibrary;
  m_hPage = pageLibrary;
  if (!MakeChild(*this, kDeviationClass, parent, rc, kControlId)) return false;
  const RECT places[4] = {{180, 46, 266, 76}, {180, 82, 266, 112}, {180, 141, 266, 171}, {180, 176, 266, 206}};
  for (int i = 0; i < 4; ++i) {
    core::UmField& f = m_logic.Field(i);
    auto w = std::make_unique<CWndUMTypePanel>(f.Type(), f.Style(), 69, 6);
    if (!w->Create(m_hWnd, places[i], core::UmDeviationLimits::kFirstFieldId + i, commonLibrary, m_pOwner)) continue;
    w->Field() = f;
    m_fields[i] = std::move(w);
  }
  m_pBack = MakeUmKey(commonLibrary, 249, this, kBackId, 3, 1);
  return true;
}

core::um::Requests CWndUMTypeSysSetDeviLimit::OnReadReply(int index, const core::um::Reply& reply) {
  core::um::Requests next = m_logic.OnReply(index, reply);
  for (int i = 0; i < 4; ++i) {
    if (!m_fields[i]) continue;
    m_fields[i]->Field() = m_logic.Field(i);
    m_fields[i]->Invalidate(FALSE);
  }
  return next;
}

LRESULT CWndUMTypeSysSetDeviLimit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintBackground(m_hWnd, m_hPage, 102, m_hCommon, m_bFahrenheit ? 149 : 148); return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kBackId && HIWORD(wParam) == BN_CLICKED)
        PostBack(m_hWnd, CWndUMTypeSysSet::kCodeDeviationBack);
      return 0;
    default: break;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}

// ---- External start/stop key page --------------------------------------------

CWndUMTypeSysSetExStartStopKey::~CWndUMTypeSysSetExStartStopKey() {
  if (m_hWnd) DestroyWindow();
}

bool CWndUMTypeSysSetExStartStopKey::Create(HWND parent, const RECT& rc, HMODULE commonLibrary, HMODULE pageLibrary) {
  m_hPage = pageLibrary;
  if (!MakeChild(*this, kStartStopClass, parent, rc, kControlId)) return false;
  m_keys[0] = MakeUmKey(pageLibrary, 106, this, 3410, 36, 78);
  m_keys[1] = MakeUmKey(pageLibrary, 107, this, 3411, 120, 78);
  m_keys[2] = MakeUmKey(pageLibrary, 108, this, 3412, 206, 78);
  m_keys[3] = MakeUmKey(commonLibrary, 249, this, kBackId, 3, 1);
  return true;
}

core::um::Requests CWndUMTypeSysSetExStartStopKey::OnReadReply(const core::um::Reply& reply) {
  uint8_t setting = 0;
  const int before = m_logic.Value();
  core::um::Requests next = m_logic.OnReply(reply, &setting);
  if (m_logic.Value() != before || reply.IsRead()) {
    if (m_pOwner && reply.IsRead()) m_pOwner->SetStartStopKeySetting(setting);
    CBtnSkin* keys[3] = {m_keys[0].get(), m_keys[1].get(), m_keys[2].get()};
    ShowUmChoice(keys, 3, m_logic.Value());
  }
  return next;
}

LRESULT CWndUMTypeSysSetExStartStopKey::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintBackground(m_hWnd, m_hPage, 103); return 0;
    case WM_COMMAND: {
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      const UINT id = LOWORD(wParam);
      if (id == kBackId) {
        PostBack(m_hWnd, CWndUMTypeSysSet::kCodeStartStopBack);
      } else if (m_pOwner) {
        for (const core::um::Request& r : m_logic.OnButton(static_cast<uint16_t>(id), m_pOwner->IsSettingsLocked()))
          m_pOwner->KeyPadRequest(r);
      }
      return 0;
    }
    default: break;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}

// ---- Menu page ---------------------------------------------------------------

CWndUMTypeSysSet::~CWndUMTypeSysSet() {
  if (m_hWnd) DestroyWindow();
}

bool CWndUMTypeSysSet::Create(HWND parent, const RECT& rc, HMODULE commonLibrary, HMODULE pageLibrary) {
  m_hCommon = commonLibrary;
  m_hPage = pageLibrary;
  if (!MakeChild(*this, kMenuClass, parent, rc, kControlId)) return false;
  m_pDeviationKey = MakeUmKey(pageLibrary, 104, this, 3310, 46, 64);
  m_pStartStopKey = MakeUmKey(pageLibrary, 105, this, 3311, 46, 137);
  return true;
}

void CWndUMTypeSysSet::Run(const core::um::Requests& requests) {
  for (const core::um::Request& r : requests)
    if (m_pOwner) m_pOwner->KeyPadRequest(r);
}

void CWndUMTypeSysSet::ShowMenu(bool shown) {
  for (CBtnSkin* key : {m_pDeviationKey.get(), m_pStartStopKey.get()}) {
    if (!key || !key->m_hWnd) continue;
    key->m_bEnabled = shown ? TRUE : FALSE;
    key->EnableWindow(shown ? TRUE : FALSE);
    key->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  }
}

void CWndUMTypeSysSet::OnReadReply(uint16_t kind, const core::um::Reply& reply) {
  if (kind >= core::um::kKindDeviation && kind <= core::um::kKind34) {
    if (m_pDeviation) Run(m_pDeviation->OnReadReply(kind - core::um::kKindDeviation, reply));
  } else if (kind == core::um::kKindStartStopKey) {
    if (m_pStartStop) Run(m_pStartStop->OnReadReply(reply));
  }
}

void CWndUMTypeSysSet::OnChildClosed(uint32_t code) {
  if (code == kCodeDeviationBack && m_pDeviation) {
    m_pDeviation.reset();
  } else if (code == kCodeStartStopBack && m_pStartStop) {
    m_pStartStop.reset();
  } else {
    return;
  }
  ShowMenu(true);
}

LRESULT CWndUMTypeSysSet::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintBackground(m_hWnd, m_hPage, 101); return 0;
    case WM_COMMAND: {
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      RECT rc;
      GetClientRect(&rc);
      const UINT id = LOWORD(wParam);
      if (id == 3310) {
        ShowMenu(false);
        if (!m_pDeviation) {
          m_pDeviation = std::make_unique<CWndUMTypeSysSetDeviLimit>(m_pOwner, m_pOwner && m_pOwner->Fahrenheit());
          if (!m_pDeviation->Create(m_hWnd, rc, m_hCommon, m_hPage)) m_pDeviation.reset();
        }
        Run({core::UmDeviationLimits::FirstRead()});
      } else if (id == 3311) {
        ShowMenu(false);
        if (!m_pStartStop) {
          m_pStartStop = std::make_unique<CWndUMTypeSysSetExStartStopKey>(m_pOwner);
          if (!m_pStartStop->Create(m_hWnd, rc, m_hCommon, m_hPage)) m_pStartStop.reset();
        }
        Run({core::UmStartStopKey::FirstRead()});
      }
      return 0;
    }
    case WM_USER + 1:
      if (wParam == 0) OnChildClosed(static_cast<uint32_t>(lParam));
      return 0;
    default: break;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}
