#include "panels/WndUMTypeKeyPad.h"

#include <iterator>

#include "WinApp.h"

namespace {

const wchar_t kClassName[] = L"LumoUmKeyPad";

struct FieldPlace {
  RECT rc;
  int rightEdge, top;
};
// The limit fields end before the entry box at x 42 begins, each entry
// box is as wide as its picture (113, 80 or 48), so no box hides a border,
// and the speed ends a column short of the header's right edge.
const FieldPlace kFieldPlaces[core::UmKeyPad::kFields] = {
    {{217, 4, 263, 16}, 0, 0},   {{263, 4, 313, 16}, 49, 0},  {{4, 45, 41, 57}, 35, 1},    {{4, 72, 41, 84}, 35, 1},
    {{42, 29, 155, 91}, 104, 9}, {{173, 29, 221, 91}, 40, 9}, {{68, 29, 181, 91}, 104, 9}, {{10, 29, 123, 91}, 104, 9},
    {{142, 29, 222, 91}, 72, 9}, {{42, 29, 122, 91}, 72, 9},  {{142, 29, 222, 91}, 72, 9},
};

// What the key pad enters, by mode, at its top left.
const int kModeCaptions[7] = {166, 167, 168, 169, 170, 221, 222};

const POINT kButtonPlaces[core::UmKeyPad::kButtons] = {
    {89, 200}, {14, 165}, {89, 165},  {164, 165}, {14, 130},  {89, 130}, {164, 130}, {14, 95},  {89, 95},
    {164, 95}, {14, 200}, {164, 200}, {244, 95},  {244, 165}, {244, 29}, {244, 29},  {244, 29}, {244, 29},
};

int Background(uint16_t mode) {
  switch (mode) {
    case 0:
    case 3: return 217;
    case 1:
    case 4: return 218;
    case 2: return 219;
    default: return 220;
  }
}

}  // namespace

CWndUMTypeKeyPad::CWndUMTypeKeyPad(uint16_t mode, const core::StatusRecord& status, double value,
                                   const core::UmKeyPadEnv& env, IUmKeyPadOwner* owner)
    : m_logic(mode, status, value, env), m_pOwner(owner), m_bFahrenheit(env.fahrenheit) {}

CWndUMTypeKeyPad::~CWndUMTypeKeyPad() {
  if (m_hWnd) DestroyWindow();
}

void CWndUMTypeKeyPad::Abandon() {
  m_pOwner = nullptr;
  m_guard.RequestClose();
}

bool CWndUMTypeKeyPad::Create(HWND parent, const RECT& rc, HMODULE commonLibrary) {
  m_hCommon = commonLibrary;
  if (!RegisterClass(kClassName, 0, nullptr, nullptr, ::LoadCursorW(nullptr, IDC_ARROW))) return false;
  if (!CreateEx(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc.left, rc.top, rc.right - rc.left,
                rc.bottom - rc.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId))))
    return false;
  for (int i = 0; i < core::UmKeyPad::kFields; ++i) {
    core::UmField* field = m_logic.Field(i);
    if (!field) continue;
    const FieldPlace& p = kFieldPlaces[i];
    auto w = std::make_unique<CWndUMTypePanel>(field->Type(), field->Style(), p.rightEdge, p.top);
    if (!w->Create(m_hWnd, p.rc, core::UmKeyPad::kFirstFieldId + i, commonLibrary, m_pOwner)) continue;
    m_fields[i] = std::move(w);
  }
  for (int i = 0; i < core::UmKeyPad::kButtons; ++i) {
    if (!m_logic.HasButton(i) || !commonLibrary) continue;
    HBITMAP strip = static_cast<HBITMAP>(::LoadImageW(commonLibrary, MAKEINTRESOURCEW(231 + i), IMAGE_BITMAP, 0, 0, 0));
    if (!strip) continue;
    auto b = std::make_unique<CBtnSkin>(core::UmKeyPad::kFirstButtonId + i);
    if (!b->CreateStates(strip, 4, WS_CHILD, this, core::UmKeyPad::kFirstButtonId + i, kButtonPlaces[i].x,
                         kButtonPlaces[i].y))
      continue;
    m_buttons[i] = std::move(b);
  }
  ShowState();
  if (CWndUMTypePanel* box = ActiveBox()) ::SetFocus(box->m_hWnd);
  SetTimer(kIdleTimer, 1000);
  return true;
}

CWndUMTypePanel* CWndUMTypeKeyPad::FieldWindow(int i) const {
  return i >= 0 && i < core::UmKeyPad::kFields ? m_fields[i].get() : nullptr;
}

CBtnSkin* CWndUMTypeKeyPad::Button(int i) const {
  return i >= 0 && i < core::UmKeyPad::kButtons ? m_buttons[i].get() : nullptr;
}

CWndUMTypePanel* CWndUMTypeKeyPad::ActiveBox() const {
  for (int i = 4; i < core::UmKeyPad::kFields; ++i) {
    core::UmField* f = const_cast<core::UmKeyPad&>(m_logic).Field(i);
    if (f && f->edit() && m_fields[i]) return m_fields[i].get();
  }
  return nullptr;
}

void CWndUMTypeKeyPad::ShowState() {
  for (int i = 0; i < core::UmKeyPad::kFields; ++i) {
    if (!m_fields[i] || !m_logic.Field(i)) continue;
    m_fields[i]->Field() = *m_logic.Field(i);
    m_fields[i]->Invalidate(FALSE);
  }
  for (int i = 0; i < core::UmKeyPad::kButtons; ++i) {
    CBtnSkin* b = m_buttons[i].get();
    if (!b || !b->m_hWnd) continue;
    const bool shown = m_logic.ButtonShown(i);
    b->m_bEnabled = shown ? TRUE : FALSE;
    b->EnableWindow(shown ? TRUE : FALSE);
    b->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  }
}

void CWndUMTypeKeyPad::Carry(const core::UmKeyPad::Result& result) {
  ShowState();
  if (result.focus >= 0 && FieldWindow(result.focus) && m_hWnd) ::SetFocus(FieldWindow(result.focus)->m_hWnd);
  // The writes of one key run in order; a pause between two keeps the
  // messages going, and a key pad closed meanwhile sends nothing more.
  core::um::RunRequests(
      result.requests,
      [this](const core::um::Request& r) { return !m_guard.Closing() && m_pOwner && m_pOwner->KeyPadRequest(r); },
      [this](uint16_t ms) {
        fw::WaitWithMessagePump(ms);
        return !m_guard.Closing() && m_pOwner != nullptr;
      });
  if (m_guard.Closing() || !m_pOwner) return;
  if (result.notice >= 0) m_pOwner->OpenNotify(static_cast<uint16_t>(result.notice));
  if (result.close && m_pOwner->OwnerWindow())
    ::PostMessageW(m_pOwner->OwnerWindow(), WM_USER + 1, 0, core::UmDialogLogic::kCodeKeyPadClosed);
}

void CWndUMTypeKeyPad::OnStatus(const core::StatusRecord& status) {
  m_logic.OnStatus(status);
  ShowState();
}

void CWndUMTypeKeyPad::OnKeyboardKey(uint32_t vk) {
  // Called from the dialog's pre-translation, not from a handler of ours.
  const fw::CHandlerScope running(this);
  core::UmHandlerGuard::Scope scope(m_guard);
  Carry(m_logic.OnKeyboardKey(vk));
}

void CWndUMTypeKeyPad::OnValueBoxClicked(uint32_t id) {
  m_logic.OnValueBoxClicked(id);
  ShowState();
  if (CWndUMTypePanel* box = ActiveBox()) ::SetFocus(box->m_hWnd);
}

void CWndUMTypeKeyPad::OnTimer(UINT_PTR id) {
  if (id != kIdleTimer) return;
  KillTimer(kIdleTimer);
  if (m_logic.OnIdleTick()) {
    if (m_pOwner && m_pOwner->OwnerWindow())
      ::PostMessageW(m_pOwner->OwnerWindow(), WM_USER + 1, 0, core::UmDialogLogic::kCodeKeyPadClosed);
    return;
  }
  SetTimer(kIdleTimer, 1000);
}

BOOL CWndUMTypeKeyPad::PreTranslateMessage(MSG* msg) {
  // Keys reach the logic whichever child has the focus: the entry boxes
  // take the digits, Enter, Escape, Delete, Backspace and Up.
  if (msg->message != WM_KEYDOWN || !m_hWnd) return FALSE;
  const UINT vk = static_cast<UINT>(msg->wParam);
  const bool digit = (vk >= '0' && vk <= '9') || (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9);
  if (!digit && vk != VK_RETURN && vk != VK_ESCAPE && vk != VK_DELETE && vk != VK_BACK && vk != VK_UP && vk != VK_DOWN)
    return FALSE;
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  CWndUMTypePanel* box = ActiveBox();
  if (box) {
    core::UmField& f = box->Field();
    if (vk == VK_UP) f.StepUp();
    if (vk == VK_DOWN) f.StepDown();
    if (vk == VK_BACK) f.DropLastEditChar();
    // The logic's copy of the box follows the keyboard's own steps.
    for (int i = 0; i < core::UmKeyPad::kFields; ++i)
      if (m_fields[i].get() == box && m_logic.Field(i)) *m_logic.Field(i) = f;
  }
  if (vk == VK_DOWN) {
    ShowState();
    return TRUE;
  }
  if (m_pOwner && m_pOwner->OwnerWindow())
    ::PostMessageW(m_pOwner->OwnerWindow(), WM_USER + 23, vk, static_cast<LPARAM>(::GetDlgCtrlID(msg->hwnd)));
  return TRUE;
}

void CWndUMTypeKeyPad::Paint(HDC dc, const RECT& rc) {
  ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  const uint16_t mode = m_logic.Mode();
  DrawUmBitmap(dc, m_hCommon, Background(mode), 0, 0);
  if (mode <= 2 || mode == 4) DrawUmBitmap(dc, m_hCommon, 211, 185, 4);
  if (mode == 0 || mode == 3) DrawUmBitmap(dc, m_hCommon, m_bFahrenheit ? 224 : 223, 221, 69);
  if (mode < std::size(kModeCaptions)) DrawUmBitmap(dc, m_hCommon, kModeCaptions[mode], 9, 3);
}

LRESULT CWndUMTypeKeyPad::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: fw::PaintBuffered(m_hWnd, [this](HDC dc, const RECT& rc) { Paint(dc, rc); }); return 0;
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      // Only the keys send WM_COMMAND: the value field that shares 3520 never does.
      if (HIWORD(wParam) == BN_CLICKED && lParam != 0 && id >= core::UmKeyPad::kFirstButtonId &&
          id <= core::UmKeyPad::kFirstButtonId + core::UmKeyPad::kButtons) {
        core::UmHandlerGuard::Scope scope(m_guard);
        Carry(m_logic.OnKey(static_cast<uint16_t>(id)));
      }
      return 0;
    }
    case WM_DESTROY:
      KillTimer(kIdleTimer);
      // A key whose click is still being handled goes with the key pad.
      if (!m_guard.Busy()) {
        for (auto& b : m_buttons) b.reset();
        for (auto& f : m_fields) f.reset();
      }
      break;
    default: break;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}
