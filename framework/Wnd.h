// One C++ object per window. The object is bound to its HWND at WM_NCCREATE
// (windows we register) or when a control or dialog is subclassed, and
// unbound at WM_NCDESTROY, after which PostNcDestroy runs.
#pragma once
#include <windows.h>

namespace fw {

class CWnd {
public:
  CWnd() = default;
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  operator HWND() const { return m_hWnd; }

  // The object bound to hwnd, or null for a window we do not own.
  static CWnd* FromHandle(HWND hwnd);

  // Creates a window of a class registered by RegisterClass below (or any
  // class whose procedure is CWnd::StaticWndProc). The object is bound before
  // WM_NCCREATE so every message reaches WindowProc.
  bool CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int cx, int cy, HWND parent,
                HMENU menuOrId, HINSTANCE instance = nullptr);
  // Creates a child control of a system class (BUTTON, STATIC ...) and
  // subclasses it so this object sees its messages and the parent's
  // reflected notifications.
  bool CreateControl(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rc, CWnd* parent, UINT id,
                     DWORD exStyle = 0);
  // Binds an existing window (a control made by someone else) to this object.
  bool SubclassWindow(HWND hwnd);
  HWND UnsubclassWindow();

  BOOL DestroyWindow();
  // Registers a window class whose procedure dispatches to CWnd objects.
  static bool RegisterClass(LPCWSTR className, UINT style = CS_DBLCLKS, HICON icon = nullptr,
                            HBRUSH background = nullptr, HCURSOR cursor = nullptr, HICON smallIcon = nullptr);

  // Per-window timers: OnTimer(id) is called on the window's thread.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
  BOOL KillTimer(UINT_PTR id);

  LRESULT SendMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageW(m_hWnd, msg, w, l); }
  BOOL PostMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::PostMessageW(m_hWnd, msg, w, l); }
  BOOL ShowWindow(int cmd) const { return ::ShowWindow(m_hWnd, cmd); }
  BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL EnableWindow(BOOL enable = TRUE) const { return ::EnableWindow(m_hWnd, enable); }
  void Invalidate(BOOL erase = TRUE) const { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void SetWindowText(LPCWSTR text) const { ::SetWindowTextW(m_hWnd, text); }
  HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
  HWND GetParent() const { return ::GetParent(m_hWnd); }
  void GetClientRect(RECT* rc) const { ::GetClientRect(m_hWnd, rc); }
  void GetWindowRect(RECT* rc) const { ::GetWindowRect(m_hWnd, rc); }
  void SetFont(HFONT font, BOOL redraw = TRUE) const { SendMessage(WM_SETFONT, (WPARAM)font, redraw); }

  // The message loop offers every message to the PreTranslateMessage of the
  // target window and each of its parents; true means it was consumed.
  virtual BOOL PreTranslateMessage(MSG* msg);

  // Deletes the object once the message loop turns: for a window closed from
  // inside one of its own handlers.
  void DeleteLater();
  // Whether DeleteLater was asked and the loop has not turned since.
  bool IsDeletePending() const;

  // Dispatch. Derived classes handle their messages in a switch and call the
  // base (ultimately Default) for the rest.
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  // Notifications sent to the parent (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM,
  // WM_MEASUREITEM, WM_CTLCOLOR*) are first offered to the child object that
  // sent them. Return true with *result set to handle one.
  virtual bool OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

  static LRESULT CALLBACK StaticWndProc(HWND, UINT, WPARAM, LPARAM);

protected:
  LRESULT Default();
  LRESULT DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam);
  virtual void OnTimer(UINT_PTR /*id*/) {}
  // Runs after the window is gone (WM_NCDESTROY). The object is unbound.
  virtual void PostNcDestroy() {}
  void Attach(HWND hwnd);

  WNDPROC m_oldProc = nullptr;  // set for subclassed windows

private:
  static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
  bool ReflectToChild(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

  struct CurrentMsg {
    UINT msg;
    WPARAM w;
    LPARAM l;
  };
  CurrentMsg m_current{};
};

// The window of an object that may be null.
inline HWND SafeHwnd(const CWnd* wnd) { return wnd ? wnd->m_hWnd : nullptr; }

// Runs the objects given to DeleteLater; the message loop calls it when idle.
void RunDeferredDeletes();

// Marks a handler of wnd as running for the scope's life. Dispatch,
// reflection, pre-translation and dialog initialisation mark theirs; code
// that calls into a window object any other way marks it too.
class CHandlerScope {
public:
  explicit CHandlerScope(const CWnd* wnd);
  ~CHandlerScope();
  CHandlerScope(const CHandlerScope&) = delete;
  CHandlerScope& operator=(const CHandlerScope&) = delete;
};

// True while a handler of wnd, or of a window inside it or owned by it, is
// running on the calling thread: a modal dialog, a message box, a menu or a
// pumped wait in that handler dispatches messages, and one of them may ask
// the owner to close the window. The object must then outlive the handler.
bool IsHandlerBusy(const CWnd* wnd);

// How an owner closes a window object it owns: the pointer is cleared
// first (handlers that run while the window goes see it gone), the window
// goes at once (it takes no more messages, and the boxes it owns close), and
// the object is deleted now, or, while IsHandlerBusy, once the message loop
// turns: never under its own running handler. Nothing for a null pointer.
template <class T>
void DestroyAndDelete(T*& window) {
  if (!window) return;
  T* w = window;
  window = nullptr;
  // Asked before the window goes: its children are still there to be seen.
  const bool busy = IsHandlerBusy(w);
  if (w->m_hWnd) w->DestroyWindow();
  if (busy)
    w->DeleteLater();
  else
    delete w;
}

}  // namespace fw
