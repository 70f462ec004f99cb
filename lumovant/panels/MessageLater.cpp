#include "panels/MessageLater.h"

#include <memory>

namespace {

constexpr UINT kShowMessage = WM_APP + 1;
constexpr wchar_t kClassName[] = L"LumoMessageLater";

struct PendingMessage {
  HWND owner;
  std::wstring text;
  std::wstring caption;
};

LRESULT CALLBACK MessageLaterProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != kShowMessage) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
  std::unique_ptr<PendingMessage> m(reinterpret_cast<PendingMessage*>(lParam));
  // The owner may have gone since the message was posted.
  HWND owner = m->owner && ::IsWindow(m->owner) ? m->owner : nullptr;
  ::MessageBoxW(owner, m->text.c_str(), m->caption.c_str(), MB_OK | MB_ICONINFORMATION);
  return 0;
}

HWND Window() {
  static HWND s_window = nullptr;
  if (s_window && ::IsWindow(s_window)) return s_window;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &MessageLaterProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = kClassName;
  ::RegisterClassExW(&wc);  // fails harmlessly when already registered
  s_window = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  return s_window;
}

}  // namespace

bool ShowMessageLater(HWND owner, const std::wstring& text, const std::wstring& caption) {
  HWND window = Window();
  if (!window) return false;
  auto* m = new PendingMessage{owner, text, caption};
  if (::PostMessageW(window, kShowMessage, 0, reinterpret_cast<LPARAM>(m))) return true;
  delete m;
  return false;
}
