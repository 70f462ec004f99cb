// The framework layer under Wine: dispatch, reflection, in-memory dialogs,
// timers, payload posting and the waiting pump.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "Dialog.h"
#include "Gdi.h"
#include "Sync.h"
#include "WinApp.h"
#include "Wnd.h"

namespace {

constexpr UINT WM_TEST_PAYLOAD = WM_APP + 7;

class RecordingWnd : public fw::CWnd {
public:
  std::vector<UINT> timers;
  std::vector<int> payloads;
  bool sawCreate = false;
  int paints = 0;

protected:
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    switch (msg) {
      case WM_CREATE: sawCreate = true; return 0;
      case WM_TEST_PAYLOAD: {
        auto p = fw::TakePayload<int>(l);
        payloads.push_back(*p);
        return 0;
      }
    }
    return CWnd::WindowProc(msg, w, l);
  }
  void OnTimer(UINT_PTR id) override {
    timers.push_back(static_cast<UINT>(id));
    KillTimer(id);
  }
};

// A child control that takes the notifications its parent receives for it.
class ReflectingButton : public fw::CWnd {
public:
  int clicks = 0;
  bool OnChildNotify(UINT msg, WPARAM w, LPARAM, LRESULT* result) override {
    if (msg == WM_COMMAND && HIWORD(w) == BN_CLICKED) {
      ++clicks;
      *result = 0;
      return true;
    }
    return false;
  }
};

class ParentWnd : public RecordingWnd {
public:
  int parentClicks = 0;

protected:
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_COMMAND && HIWORD(w) == BN_CLICKED) {
      ++parentClicks;
      return 0;
    }
    return RecordingWnd::WindowProc(msg, w, l);
  }
};

bool MakeWindow(fw::CWnd& w, HWND parent = nullptr) {
  if (!fw::CWnd::RegisterClass(L"fw.test")) return false;
  return w.CreateEx(0, L"fw.test", L"test", parent ? WS_CHILD : WS_OVERLAPPED, 0, 0, 200, 100, parent, nullptr);
}

void PumpFor(DWORD ms) { fw::WaitWithMessagePump(ms); }

}  // namespace

TEST(Framework, BindsAtCreationAndUnbindsOnDestroy) {
  RecordingWnd w;
  ASSERT_TRUE(MakeWindow(w));
  EXPECT_TRUE(w.sawCreate);
  EXPECT_EQ(fw::CWnd::FromHandle(w.m_hWnd), &w);
  HWND h = w.m_hWnd;
  w.DestroyWindow();
  EXPECT_EQ(w.m_hWnd, nullptr);
  EXPECT_EQ(fw::CWnd::FromHandle(h), nullptr);
}

TEST(Framework, ReflectsChildNotificationsToTheChildObject) {
  ParentWnd parent;
  ASSERT_TRUE(MakeWindow(parent));
  ReflectingButton button;
  ASSERT_TRUE(button.CreateControl(L"BUTTON", L"b", WS_VISIBLE | BS_PUSHBUTTON, RECT{0, 0, 50, 20}, &parent, 42));
  fw::CWnd plain;  // a subclassed control that takes nothing
  ASSERT_TRUE(plain.CreateControl(L"BUTTON", L"p", WS_VISIBLE | BS_PUSHBUTTON, RECT{60, 0, 110, 20}, &parent, 43));

  ::SendMessageW(button, BM_CLICK, 0, 0);
  ::SendMessageW(plain, BM_CLICK, 0, 0);
  EXPECT_EQ(button.clicks, 1);
  EXPECT_EQ(parent.parentClicks, 1);  // only the one the child did not take
}

TEST(Framework, TimersAndPayloadsArriveOnTheWindowThread) {
  RecordingWnd w;
  ASSERT_TRUE(MakeWindow(w));
  w.SetTimer(7, 10);
  std::thread worker([h = w.m_hWnd] {
    for (int i = 1; i <= 3; ++i) fw::PostPayload(h, WM_TEST_PAYLOAD, 0, std::make_unique<int>(i));
  });
  worker.join();
  for (int i = 0; i < 50 && (w.timers.empty() || w.payloads.size() < 3); ++i) PumpFor(20);
  EXPECT_EQ(w.timers, std::vector<UINT>{7});
  EXPECT_EQ(w.payloads, (std::vector<int>{1, 2, 3}));
  // A post to a window that is gone frees its payload instead of leaking it.
  EXPECT_FALSE(fw::PostPayload(reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x1234)), WM_TEST_PAYLOAD, 0,
                               std::make_unique<int>(9)));
}

namespace {
class ProbeDialog : public fw::CDialog {
public:
  ProbeDialog() : fw::CDialog(311) {}
  fw::CWnd label;
  bool initialised = false;

protected:
  BOOL OnInitDialog() override {
    initialised = true;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 240, 120, SWP_NOMOVE | SWP_NOZORDER);
    label.CreateControl(L"STATIC", L"hello", WS_VISIBLE, RECT{12, 34, 112, 54}, this, 1001);
    return TRUE;
  }
};
}  // namespace

TEST(Framework, ModelessDialogFromEmptyTemplatePlacesControlsInPixels) {
  ProbeDialog dlg;
  ASSERT_TRUE(dlg.Create(nullptr));
  EXPECT_TRUE(dlg.initialised);
  EXPECT_EQ(fw::CWnd::FromHandle(dlg.m_hWnd), &dlg);
  wchar_t cls[32] = {};
  ::GetClassNameW(dlg.m_hWnd, cls, 32);
  EXPECT_STREQ(cls, L"#32770");
  RECT rc{};
  dlg.GetClientRect(&rc);
  EXPECT_EQ(rc.right, 240);
  HWND label = dlg.GetDlgItem(1001);
  ASSERT_NE(label, nullptr);
  RECT lr{};
  ::GetWindowRect(label, &lr);
  POINT origin{0, 0};
  ::ClientToScreen(dlg.m_hWnd, &origin);
  EXPECT_EQ(lr.left - origin.x, 12);
  EXPECT_EQ(lr.top - origin.y, 34);
  EXPECT_FALSE(fw::FindDialogTemplate(9999, nullptr));
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.label.m_hWnd, nullptr);
}

TEST(Framework, DeleteLaterRunsWhenTheLoopTurns) {
  struct Flagged : fw::CWnd {
    bool* gone;
    explicit Flagged(bool* g) : gone(g) {}
    ~Flagged() override { *gone = true; }
  };
  bool gone = false;
  auto* w = new Flagged(&gone);
  w->DeleteLater();
  w->DeleteLater();  // twice is still one delete
  EXPECT_FALSE(gone);
  fw::RunDeferredDeletes();
  EXPECT_TRUE(gone);
}

// A window whose handler runs a nested loop (a pumped wait, a message box
// it owns, or a pumped wait in a child's handler) and is closed by its owner
// from inside that loop: the window goes at once, the object only once the
// handler has returned. Closed outside any handler, it goes at once.
namespace {
constexpr UINT WM_TEST_LOOP = WM_APP + 8;
enum class Loop { kNone, kPump, kMessageBox };

class LoopWnd : public fw::CWnd {
public:
  LoopWnd(Loop loop, bool* gone) : m_loop(loop), m_gone(gone) {}
  ~LoopWnd() override { *m_gone = true; }
  LoopWnd* child = nullptr;  // owned
  bool windowGoneAfterLoop = false;

protected:
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_TEST_LOOP) {
      switch (m_loop) {
        case Loop::kNone: break;
        case Loop::kPump: fw::WaitWithMessagePump(400); break;
        case Loop::kMessageBox: ::MessageBoxW(m_hWnd, L"nested", L"fw.loop", MB_OK); break;
      }
      windowGoneAfterLoop = m_hWnd == nullptr;
      return 0;
    }
    if (msg == WM_DESTROY && child) fw::DestroyAndDelete(child);
    return CWnd::WindowProc(msg, w, l);
  }

private:
  Loop m_loop;
  bool* m_gone;
};

LoopWnd* g_closing = nullptr;
bool* g_goneInside = nullptr;
bool* g_goneFlag = nullptr;
void CALLBACK CloseFromInsideTheLoop(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  fw::DestroyAndDelete(g_closing);
  *g_goneInside = *g_goneFlag;
}
}  // namespace

TEST(Framework, AWindowClosedUnderItsOwnNestedLoopIsDeletedWhenTheLoopTurns) {
  const struct {
    Loop loop;
    const char* name;
    bool inChild;
  } cases[] = {{Loop::kPump, "pumped wait", false},
               {Loop::kMessageBox, "message box", false},
               {Loop::kPump, "pumped wait of a child", true},
               {Loop::kMessageBox, "message box of a child", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool gone = false, childGone = false, goneInside = true;
    auto* w = new LoopWnd(c.inChild ? Loop::kNone : c.loop, &gone);
    ASSERT_TRUE(MakeWindow(*w));
    LoopWnd* looping = w;
    if (c.inChild) {
      // Only the child's handler runs; the parent owns the child object.
      w->child = new LoopWnd(c.loop, &childGone);
      ASSERT_TRUE(MakeWindow(*w->child, w->m_hWnd));
      looping = w->child;
    }
    g_closing = w;
    g_goneInside = &goneInside;
    g_goneFlag = &gone;
    ::SetTimer(nullptr, 0, 100, &CloseFromInsideTheLoop);
    HWND hwnd = looping->m_hWnd;
    ::SendMessageW(hwnd, WM_TEST_LOOP, 0, 0);
    EXPECT_EQ(g_closing, nullptr);
    EXPECT_FALSE(goneInside) << "deleted under a running handler";
    EXPECT_FALSE(gone);
    EXPECT_TRUE(looping->windowGoneAfterLoop);  // the window went at once
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_TRUE(w->IsDeletePending());
    fw::RunDeferredDeletes();
    EXPECT_TRUE(gone);
    if (c.inChild) {
      EXPECT_TRUE(childGone);
    }
  }
  // Outside any handler of it: deleted at once.
  bool gone = false;
  auto* idle = new LoopWnd(Loop::kNone, &gone);
  ASSERT_TRUE(MakeWindow(*idle));
  EXPECT_FALSE(fw::IsHandlerBusy(idle));
  fw::DestroyAndDelete(idle);
  EXPECT_TRUE(gone);
  EXPECT_EQ(idle, nullptr);
}

TEST(Framework, WaitWithMessagePumpDispatchesAndDoesNotSpin) {
  RecordingWnd w;
  ASSERT_TRUE(MakeWindow(w));
  // Zero returns at once, dispatching nothing.
  fw::PostPayload(w.m_hWnd, WM_TEST_PAYLOAD, 0, std::make_unique<int>(5));
  fw::WaitWithMessagePump(0);
  EXPECT_TRUE(w.payloads.empty());

  FILETIME create, exit, kernelBefore, userBefore, kernelAfter, userAfter;
  ::GetThreadTimes(::GetCurrentThread(), &create, &exit, &kernelBefore, &userBefore);
  const DWORD start = ::GetTickCount();
  fw::WaitWithMessagePump(400);
  const DWORD elapsed = ::GetTickCount() - start;
  ::GetThreadTimes(::GetCurrentThread(), &create, &exit, &kernelAfter, &userAfter);
  EXPECT_EQ(w.payloads, std::vector<int>{5});
  EXPECT_GE(elapsed, 400u);
  auto ticks = [](const FILETIME& f) { return (static_cast<ULONGLONG>(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
  const ULONGLONG cpu100ns = (ticks(kernelAfter) - ticks(kernelBefore)) + (ticks(userAfter) - ticks(userBefore));
  // A busy loop would burn the whole 400 ms; a sleeping wait uses a sliver.
  EXPECT_LT(cpu100ns, 2000000ull);
}

TEST(Framework, WaitKeepsAQuitForTheOuterLoop) {
  ::PostQuitMessage(3);
  fw::WaitWithMessagePump(50);
  MSG msg;
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
}

namespace {

// A 32-bit DIB section filled with a pattern that has key pixels in it.
HBITMAP PatternBitmap(int w, int h, bool topDown, COLORREF key, uint32_t seed) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = topDown ? -h : h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* px = static_cast<uint32_t*>(bits);
  const uint32_t k = (GetRValue(key) << 16) | (GetGValue(key) << 8) | GetBValue(key);
  for (int i = 0; i < w * h; ++i) {
    seed = seed * 1103515245u + 12345u;
    px[i] = (seed >> 8) % 3 == 0 ? k : (seed >> 4) & 0xFFFFFFu;
  }
  return bmp;
}

std::vector<uint32_t> PixelsOf(HBITMAP bmp, int w, int h) {
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  HDC screen = ::GetDC(nullptr);
  ::GetDIBits(screen, bmp, 0, h, out.data(), &info, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  for (auto& p : out) p &= 0xFFFFFFu;
  return out;
}

}  // namespace

// The in-place transparent copy the skinned buttons draw with gives the same
// pixels as the system's transparent blit, clipped at either bitmap's edges.
TEST(Framework, TransparentCopyMatchesTheSystemTransparentBlit) {
  const COLORREF key = RGB(255, 0, 255);
  struct Case {
    int x, y;
    RECT cell;
    bool srcTopDown;
  } cases[] = {
      {3, 4, {0, 0, 10, 8}, false},     // inside both, bottom-up source
      {3, 4, {5, 2, 15, 12}, true},     // another cell of a top-down source
      {-4, -3, {0, 0, 12, 12}, false},  // off the top left of the target
      {26, 20, {10, 6, 20, 16}, true},  // past the target's bottom right
      {0, 0, {14, 10, 24, 20}, false},  // past the source's edge
  };
  constexpr int kW = 32, kH = 24, kSw = 20, kSh = 16;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x * 100 + c.y);
    HBITMAP src = PatternBitmap(kSw, kSh, true, key, 7);
    HBITMAP mine = PatternBitmap(kW, kH, true, RGB(1, 2, 3), 99);
    HBITMAP theirs = PatternBitmap(kW, kH, true, RGB(1, 2, 3), 99);
    ASSERT_TRUE(fw::TransparentCopy(mine, c.x, c.y, src, c.cell, key));
    // The system call, clipped to the source as the copy is.
    RECT cell = c.cell;
    RECT whole{0, 0, kSw, kSh};
    ::IntersectRect(&cell, &cell, &whole);
    HDC from = ::CreateCompatibleDC(nullptr), to = ::CreateCompatibleDC(nullptr);
    HGDIOBJ oldFrom = ::SelectObject(from, src), oldTo = ::SelectObject(to, theirs);
    ::GdiTransparentBlt(to, c.x + cell.left - c.cell.left, c.y + cell.top - c.cell.top, cell.right - cell.left,
                        cell.bottom - cell.top, from, cell.left, cell.top, cell.right - cell.left,
                        cell.bottom - cell.top, key);
    ::SelectObject(from, oldFrom);
    ::SelectObject(to, oldTo);
    ::DeleteDC(from);
    ::DeleteDC(to);
    EXPECT_EQ(PixelsOf(mine, kW, kH), PixelsOf(theirs, kW, kH));
    ::DeleteObject(src);
    ::DeleteObject(mine);
    ::DeleteObject(theirs);
  }
  // Not a 32-bit DIB section: nothing is copied and the caller blits.
  HDC screen = ::GetDC(nullptr);
  HBITMAP ddb = ::CreateCompatibleBitmap(screen, 8, 8);
  ::ReleaseDC(nullptr, screen);
  HBITMAP target = PatternBitmap(kW, kH, true, key, 5);
  EXPECT_FALSE(fw::TransparentCopy(target, 0, 0, ddb, RECT{0, 0, 8, 8}, key));
  ::DeleteObject(ddb);
  ::DeleteObject(target);
}

// The caption buttons of every window with a system caption draw their
// signs with Marlett; without the font they show the letters "0 1 r" in
// every picture the tiers take.
TEST(Framework, CaptionButtonSignsHaveTheirFont) {
  HDC dc = ::GetDC(nullptr);
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  wcscpy_s(lf.lfFaceName, L"Marlett");
  bool found = false;
  ::EnumFontFamiliesExW(
      dc, &lf,
      [](const LOGFONTW* f, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
        if (wcscmp(f->lfFaceName, L"Marlett") == 0) *reinterpret_cast<bool*>(found) = true;
        return 1;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  ::ReleaseDC(nullptr, dc);
  EXPECT_TRUE(found);
}
