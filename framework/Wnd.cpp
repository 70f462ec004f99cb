#include "Wnd.h"

#include <unordered_map>
#include <vector>

namespace fw {
namespace {

// Which object a window belongs to. Every message a window gets (and every
// parent of it while a message is pre-translated) asks this, so it is kept in
// the process rather than as a window property or user data: a property
// costs a round trip to the window server each time under some systems, and
// subclassed system controls and dialogs may use their own user data.
// Windows of any thread are bound here, so the map takes a lock.
class CHandleMap {
public:
  void Bind(HWND hwnd, CWnd* obj) {
    AcquireSRWLockExclusive(&m_lock);
    m_map[hwnd] = obj;
    ReleaseSRWLockExclusive(&m_lock);
  }
  void Unbind(HWND hwnd) {
    AcquireSRWLockExclusive(&m_lock);
    m_map.erase(hwnd);
    ReleaseSRWLockExclusive(&m_lock);
  }
  CWnd* Find(HWND hwnd) {
    AcquireSRWLockShared(&m_lock);
    const auto it = m_map.find(hwnd);
    CWnd* obj = it == m_map.end() ? nullptr : it->second;
    ReleaseSRWLockShared(&m_lock);
    return obj;
  }

private:
  SRWLOCK m_lock = SRWLOCK_INIT;
  std::unordered_map<HWND, CWnd*> m_map;
};

CHandleMap& Handles() {
  // Never destroyed: objects with static lifetime may unbind at exit.
  static CHandleMap* map = new CHandleMap;
  return *map;
}

// Window being created on this thread: bound at its first message, which may
// come before WM_NCCREATE (WM_GETMINMAXINFO).
thread_local CWnd* t_creating = nullptr;

std::vector<CWnd*>& DeferredDeletes() {
  static std::vector<CWnd*> list;
  return list;
}

// The objects whose handlers run on this thread, innermost last, each with
// its window as it was on entry (the window may go while the handler runs).
struct HandlerFrame {
  const CWnd* object;
  HWND hwnd;
};
thread_local std::vector<HandlerFrame> t_handlers;

// The window that holds hwnd: its parent when it is a child, else its owner.
HWND Holder(HWND hwnd) {
  if (::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) return ::GetParent(hwnd);
  return ::GetWindow(hwnd, GW_OWNER);
}

bool IsHeldBy(HWND inner, HWND outer) {
  // Bounded: a chain of windows is short, and a broken one must not loop.
  for (int depth = 0; inner && depth < 64; ++depth) {
    if (inner == outer) return true;
    inner = Holder(inner);
  }
  return false;
}

}  // namespace

CWnd::~CWnd() {
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    // The object dies first: the window must not call into freed memory.
    HWND hwnd = m_hWnd;
    if (m_oldProc)
      UnsubclassWindow();
    else
      Handles().Unbind(hwnd);
    ::DestroyWindow(hwnd);
  }
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  return Handles().Find(hwnd);
}

void CWnd::Attach(HWND hwnd) {
  m_hWnd = hwnd;
  Handles().Bind(hwnd, this);
}

bool CWnd::RegisterClass(LPCWSTR className, UINT style, HICON icon, HBRUSH background, HCURSOR cursor,
                         HICON smallIcon) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  HINSTANCE inst = ::GetModuleHandleW(nullptr);
  if (::GetClassInfoExW(inst, className, &wc)) return true;
  wc.cbSize = sizeof(wc);
  wc.style = style;
  wc.lpfnWndProc = &CWnd::StaticWndProc;
  wc.hInstance = inst;
  wc.hIcon = icon;
  wc.hIconSm = smallIcon;
  wc.hCursor = cursor ? cursor : ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = className;
  return ::RegisterClassExW(&wc) != 0;
}

bool CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, HMENU menuOrId, HINSTANCE instance) {
  if (m_hWnd) return false;
  CWnd* previous = t_creating;
  t_creating = this;
  HWND hwnd = ::CreateWindowExW(exStyle, className, title, style, x, y, cx, cy, parent, menuOrId,
                                instance ? instance : ::GetModuleHandleW(nullptr), this);
  t_creating = previous;
  if (!hwnd) {
    m_hWnd = nullptr;
    return false;
  }
  if (!m_hWnd) Attach(hwnd);  // a class not dispatching to us: bind anyway
  return true;
}

bool CWnd::CreateControl(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rc, CWnd* parent, UINT id,
                         DWORD exStyle) {
  if (m_hWnd || !parent) return false;
  HWND hwnd = ::CreateWindowExW(exStyle, className, text, style | WS_CHILD, rc.left, rc.top, rc.right - rc.left,
                                rc.bottom - rc.top, parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                ::GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) return false;
  return SubclassWindow(hwnd);
}

bool CWnd::SubclassWindow(HWND hwnd) {
  if (m_hWnd || !hwnd || FromHandle(hwnd)) return false;
  Attach(hwnd);
  m_oldProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::SubclassProc)));
  return true;
}

HWND CWnd::UnsubclassWindow() {
  HWND hwnd = m_hWnd;
  if (!hwnd) return nullptr;
  if (m_oldProc) ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
  Handles().Unbind(hwnd);
  m_oldProc = nullptr;
  m_hWnd = nullptr;
  return hwnd;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs) { return ::SetTimer(m_hWnd, id, elapseMs, nullptr); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::DeleteLater() {
  auto& list = DeferredDeletes();
  for (CWnd* w : list)
    if (w == this) return;
  list.push_back(this);
  // Make sure the loop turns even when nothing else is queued.
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
}

bool CWnd::IsDeletePending() const {
  for (const CWnd* w : DeferredDeletes())
    if (w == this) return true;
  return false;
}

// The frame is popped without touching the object: it is only a mark.
CHandlerScope::CHandlerScope(const CWnd* wnd) { t_handlers.push_back({wnd, wnd ? wnd->m_hWnd : nullptr}); }
CHandlerScope::~CHandlerScope() { t_handlers.pop_back(); }

bool IsHandlerBusy(const CWnd* wnd) {
  if (!wnd) return false;
  const HWND outer = wnd->m_hWnd && ::IsWindow(wnd->m_hWnd) ? wnd->m_hWnd : nullptr;
  for (const HandlerFrame& frame : t_handlers) {
    if (frame.object == wnd) return true;
    if (outer && frame.hwnd && ::IsWindow(frame.hwnd) && IsHeldBy(frame.hwnd, outer)) return true;
  }
  return false;
}

void RunDeferredDeletes() {
  auto& list = DeferredDeletes();
  while (!list.empty()) {
    std::vector<CWnd*> batch;
    batch.swap(list);
    for (CWnd* w : batch) delete w;
  }
}

LRESULT CWnd::Default() { return DefaultProc(m_current.msg, m_current.w, m_current.l); }

LRESULT CWnd::DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (m_oldProc) return ::CallWindowProcW(m_oldProc, m_hWnd, msg, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, msg, wParam, lParam);
}

bool CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return false; }

bool CWnd::ReflectToChild(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  HWND child = nullptr;
  switch (msg) {
    case WM_COMMAND:
      child = reinterpret_cast<HWND>(lParam);  // null for menus and accelerators
      break;
    case WM_NOTIFY: child = lParam ? reinterpret_cast<NMHDR*>(lParam)->hwndFrom : nullptr; break;
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (dis && dis->CtlType != ODT_MENU) child = dis->hwndItem;
      break;
    }
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (mis && mis->CtlType != ODT_MENU && wParam) child = ::GetDlgItem(m_hWnd, static_cast<int>(mis->CtlID));
      break;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: child = reinterpret_cast<HWND>(lParam); break;
    default: return false;
  }
  if (!child || child == m_hWnd) return false;
  CWnd* obj = FromHandle(child);
  if (!obj) return false;
  const CHandlerScope running(obj);
  return obj->OnChildNotify(msg, wParam, lParam, result);
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER) {
    OnTimer(static_cast<UINT_PTR>(wParam));
    return 0;
  }
  return DefaultProc(msg, wParam, lParam);
}

LRESULT CWnd::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT r = 0;
  {
    const CHandlerScope running(this);
    LRESULT reflected = 0;
    if (ReflectToChild(msg, wParam, lParam, &reflected)) return reflected;
    CurrentMsg saved = m_current;
    m_current = {msg, wParam, lParam};
    r = WindowProc(msg, wParam, lParam);
    m_current = saved;
  }
  if (msg == WM_NCDESTROY) {
    HWND hwnd = m_hWnd;
    if (m_oldProc)
      UnsubclassWindow();
    else {
      Handles().Unbind(hwnd);
      m_hWnd = nullptr;
    }
    PostNcDestroy();  // may delete this
  }
  return r;
}

LRESULT CALLBACK CWnd::StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CWnd* obj = FromHandle(hwnd);
  if (!obj && t_creating && !t_creating->m_hWnd) {
    obj = t_creating;
    obj->Attach(hwnd);
  }
  if (!obj) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  return obj->Dispatch(msg, wParam, lParam);
}

LRESULT CALLBACK CWnd::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CWnd* obj = FromHandle(hwnd);
  if (!obj) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  return obj->Dispatch(msg, wParam, lParam);
}

}  // namespace fw
