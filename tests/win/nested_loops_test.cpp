// The nested loops of the device windows' own windows (file dialogs, message
// boxes, a preview's wait for its print run), each entered as the user
// enters it, with the device disconnected or its window closed from inside
// the loop. The window in the loop goes at once and is deleted only once the
// loop has returned; the program then goes on as before.
#include <gtest/gtest.h>
#include <windows.h>
#include <dbt.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ResString.h"
#include "WinApp.h"
#include "app/LumovaApp.h"
#include "app/Messages.h"
#include "device/GraphDoc.h"
#include "device/GraphFormView.h"
#include "device/OldGraphDoc.h"
#include "frame_fixture.h"
#include "graph/DlgFullScreen.h"
#include "graph/GraphWnd.h"
#include "panels/DlgProgTypeBase.h"
#include "panels/DlgSetProgram.h"
#include "panels/DlgTBXTypeBase.h"
#include "panels/TBXTypeBasic.h"
#include "panels/TBXTypePanel.h"
#include "panels/EasterEggDlg.h"
#include "print_fixture.h"
#include "res/resource.h"
#include "shell/FirmwareDlg.h"
#include "shell/MainFrame.h"
#include "shell/PortGlobals.h"

namespace {

// ---- Running code inside a nested loop ---------------------------------------------

// A thread timer is dispatched by every message loop, the system's modal
// ones included: the timer runs `g_inside` once `g_ready` says the loop is up.
std::function<bool()> g_ready;
std::function<void()> g_inside;

void CALLBACK RunInside(HWND, UINT, UINT_PTR id, DWORD) {
  if (g_ready && !g_ready()) return;  // not yet: the next tick looks again
  ::KillTimer(nullptr, id);
  std::function<void()> inside = std::move(g_inside);
  g_inside = nullptr;
  if (inside) inside();
}

BOOL CALLBACK CancelOneDialog(HWND hwnd, LPARAM) {
  wchar_t cls[16] = {};
  ::GetClassNameW(hwnd, cls, 16);
  if (std::wcscmp(cls, L"#32770") == 0) ::PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}

// A loop that did not end with its owner is ended, so a failing case
// reports instead of hanging.
void CALLBACK CancelDialogs(HWND, UINT, UINT_PTR, DWORD) {
  ::EnumThreadWindows(::GetCurrentThreadId(), &CancelOneDialog, 0);
}

struct ShownBox {
  const wchar_t* caption;
  HWND found = nullptr;
};
BOOL CALLBACK FindShownBox(HWND hwnd, LPARAM p) {
  auto* box = reinterpret_cast<ShownBox*>(p);
  wchar_t cls[16] = {}, title[128] = {};
  ::GetClassNameW(hwnd, cls, 16);
  ::GetWindowTextW(hwnd, title, 128);
  if (std::wcscmp(cls, L"#32770") == 0 && ::IsWindowVisible(hwnd) && std::wcscmp(title, box->caption) == 0) {
    box->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// A dialog box of this thread with this caption is on screen.
bool BoxShown(const wchar_t* caption) {
  ShownBox box{caption};
  ::EnumThreadWindows(::GetCurrentThreadId(), &FindShownBox, reinterpret_cast<LPARAM>(&box));
  return box.found != nullptr;
}

struct WindowQuery {
  const wchar_t* cls;    // null: any class
  const wchar_t* title;  // null: any title
  HWND found = nullptr;
};
BOOL CALLBACK FindOwnWindow(HWND hwnd, LPARAM p) {
  auto* q = reinterpret_cast<WindowQuery*>(p);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  wchar_t cls[64] = {}, title[128] = {};
  ::GetClassNameW(hwnd, cls, 64);
  ::GetWindowTextW(hwnd, title, 128);
  if (pid == ::GetCurrentProcessId() && ::IsWindowVisible(hwnd) && (!q->cls || std::wcscmp(cls, q->cls) == 0) &&
      (!q->title || std::wcscmp(title, q->title) == 0))
    q->found = hwnd;
  return q->found == nullptr;
}

// A window on screen of this process, of any thread: other test processes
// share the desktop.
HWND OwnWindow(const wchar_t* cls, const wchar_t* title) {
  WindowQuery q{cls, title};
  ::EnumWindows(&FindOwnWindow, reinterpret_cast<LPARAM>(&q));
  return q.found;
}

// Runs enter, which starts a nested loop and returns when it ends, and runs
// inside from within that loop as soon as ready is true.
void RunInsideLoop(const std::function<void()>& enter, std::function<bool()> ready, std::function<void()> inside) {
  g_ready = std::move(ready);
  g_inside = std::move(inside);
  const UINT_PTR tick = ::SetTimer(nullptr, 0, 100, &RunInside);
  const UINT_PTR rescue = ::SetTimer(nullptr, 0, 8000, &CancelDialogs);
  enter();
  ::KillTimer(nullptr, tick);
  ::KillTimer(nullptr, rescue);
  const bool ran = !g_inside;
  g_inside = nullptr;
  g_ready = nullptr;
  EXPECT_TRUE(ran) << "the loop ended before the owner acted";
}

// ---- The device windows --------------------------------------------------------------

// What takes the editor's owner away while its loop runs.
enum class Owner {
  kPortRemoved,    // the USB adapter pulled: the window disconnects
  kDisconnected,   // Port > Disconnection, or Yes to "No response"
  kWindowClosed,   // the device window closed with its document
};

const char* OwnerName(Owner o) {
  switch (o) {
    case Owner::kPortRemoved: return "port removed";
    case Owner::kDisconnected: return "disconnected";
    case Owner::kWindowClosed: return "window closed";
  }
  return "";
}

constexpr uint16_t kPort = 9;

class NestedLoops : public FrameTest {
protected:
  NestedLoops() : FrameTest(L"lumo-nested-") {}
  void TearDown() override {
    SetPortOpen(kPort, false);
    FrameTest::TearDown();
  }
  IDeviceWindowDoc* Open(uint32_t number, uint32_t model) {
    SetPortOpen(kPort, true);
    theApp.m_nPendingDeviceNumber = number;
    theApp.m_nPendingModel = model;
    theApp.m_nPendingPort = kPort;
    theApp.OpenEquipmentWindow();
    return m_frame->FindDeviceWindow(number);
  }
  // The program editor of the device's window, opened as the Control List does.
  CDlgSetProgram* OpenEditor(IDeviceWindowDoc* doc) {
    if (auto* graph = dynamic_cast<CGraphDoc*>(doc)) graph->OpenProgramPanel();
    if (auto* old = dynamic_cast<COldGraphDoc*>(doc)) old->OpenProgramPanel();
    HWND hwnd = OwnWindow(nullptr, L"Program Set/Control");
    return dynamic_cast<CDlgSetProgram*>(fw::CWnd::FromHandle(hwnd));
  }
  void TakeOwnerAway(Owner owner, uint32_t number) {
    switch (owner) {
      case Owner::kPortRemoved: {
        std::vector<uint8_t> header = PortHeader(L"COM" + std::to_wstring(kPort));
        m_frame->SendMessage(WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(header.data()));
        break;
      }
      case Owner::kDisconnected:
        if (IDeviceWindowDoc* doc = m_frame->FindDeviceWindow(number)) doc->Disconnect();
        break;
      case Owner::kWindowClosed:
        if (auto* doc = dynamic_cast<fw::CDocument*>(m_frame->FindDeviceWindow(number)))
          if (doc->GetFrame()) doc->GetFrame()->SendMessage(WM_CLOSE);
        break;
    }
  }
};

void Command(fw::CWnd* wnd, UINT id) { ::SendMessageW(wnd->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// ---- The program editor ----------------------------------------------------------------

enum class EditorLoop { kSaveDialog, kLoadDialog, kNoDataOnSave, kNoDataOnStart, kBadStepOnStart, kStopQuestion,
                        kStopQuestionAltF4 };

struct EditorCase {
  EditorLoop loop;
  const char* name;
  const wchar_t* caption;  // of the loop's box or dialog
};

const EditorCase kEditorLoops[] = {
    {EditorLoop::kSaveDialog, "Save file dialog", L"Save As"},
    {EditorLoop::kLoadDialog, "Load file dialog", L"Open"},
    {EditorLoop::kNoDataOnSave, "\"No profile data\" on Save", L"ERROR"},
    {EditorLoop::kNoDataOnStart, "\"No profile data\" on Start", L"ERROR"},
    {EditorLoop::kBadStepOnStart, "a step that cannot run, on Start", L"ERROR"},
    {EditorLoop::kStopQuestion, "\"Exit program mode\" from the close key", L"Exit program mode"},
    {EditorLoop::kStopQuestionAltF4, "\"Exit program mode\" from Alt+F4", L"Exit program mode"},
};

// Brings the editor to where the loop starts, then starts it.
void EnterEditorLoop(CDlgSetProgram* editor, EditorLoop loop, const std::wstring& folder) {
  switch (loop) {
    case EditorLoop::kSaveDialog:
      Command(editor, CDlgSetProgram::kIdInsert);
      Command(editor, CDlgSetProgram::kIdSave);
      break;
    case EditorLoop::kLoadDialog: Command(editor, CDlgSetProgram::kIdLoad); break;
    case EditorLoop::kNoDataOnSave: Command(editor, CDlgSetProgram::kIdSave); break;
    case EditorLoop::kNoDataOnStart: Command(editor, CDlgSetProgram::kIdStart); break;
    case EditorLoop::kBadStepOnStart: {
      // One step of 0 minutes, loaded from a file.
      const std::wstring path = folder + L"zero.lmr";
      HANDLE f = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      const uint8_t step[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x41};
      DWORD put = 0;
      ::WriteFile(f, step, sizeof step, &put, nullptr);
      ::CloseHandle(f);
      ASSERT_TRUE(editor->LoadProfileFrom(path));
      Command(editor, CDlgSetProgram::kIdStart);
      break;
    }
    case EditorLoop::kStopQuestion:
    case EditorLoop::kStopQuestionAltF4:
      Command(editor, CDlgSetProgram::kIdInsert);
      Command(editor, CDlgSetProgram::kIdStart);
      ASSERT_TRUE(editor->Runner().Running());
      if (loop == EditorLoop::kStopQuestion) {
        Command(editor, CDlgSetProgram::kIdClose);
      } else {
        // Taken by the editor's pre-translation, as the message loop does.
        MSG msg{editor->m_hWnd, WM_SYSKEYDOWN, VK_F4, 0, 0, {0, 0}};
        fw::CWinApp::PreTranslateChain(&msg);
      }
      break;
  }
}

// Each loop of the editor with each way its owner goes, for both device
// generations: the editor outlives its loop, and afterwards the window (or a
// new one) works: the device's editor opens again and takes a step.
TEST_F(NestedLoops, TheProgramEditorOutlivesItsOwnLoops) {
  const struct {
    uint32_t number, model;
    const char* name;
  } devices[] = {{1001, 0x0101, "current generation"}, {2001, 1, "old generation"}};
  for (const auto& device : devices) {
    for (const EditorCase& c : kEditorLoops) {
      for (Owner owner : {Owner::kPortRemoved, Owner::kDisconnected, Owner::kWindowClosed}) {
        SCOPED_TRACE(std::string(device.name) + ", " + c.name + ", " + OwnerName(owner));
        IDeviceWindowDoc* doc = Open(device.number, device.model);
        ASSERT_NE(doc, nullptr);
        CDlgSetProgram* editor = OpenEditor(doc);
        ASSERT_NE(editor, nullptr);
        const HWND hwnd = editor->m_hWnd;
        bool pendingInside = false, windowGoneInside = false;
        RunInsideLoop([&] { EnterEditorLoop(editor, c.loop, m_dir); }, [&] { return BoxShown(c.caption); },
                      [&] {
                        TakeOwnerAway(owner, device.number);
                        // Only compares the pointer: nothing is read from it.
                        pendingInside = editor->IsDeletePending();
                        windowGoneInside = !::IsWindow(hwnd);
                      });
        EXPECT_TRUE(windowGoneInside) << "the editor stayed on screen";
        EXPECT_TRUE(pendingInside) << "the editor was deleted under its own loop";
        EXPECT_FALSE(BoxShown(c.caption)) << "the loop's box outlived the editor";
        fw::RunDeferredDeletes();
        EXPECT_FALSE(editor->IsDeletePending());

        // The program goes on: the window still there (or opened again)
        // opens its editor again, which takes a step.
        if (owner == Owner::kWindowClosed) {
          EXPECT_EQ(m_frame->FindDeviceWindow(device.number), nullptr);
          doc = Open(device.number, device.model);
        } else {
          doc = m_frame->FindDeviceWindow(device.number);
          ASSERT_NE(doc, nullptr);
          EXPECT_EQ(doc->GetPort(), 0);
          EXPECT_FALSE(doc->GetControlState().programPanel);
        }
        ASSERT_NE(doc, nullptr);
        CDlgSetProgram* again = OpenEditor(doc);
        ASSERT_NE(again, nullptr);
        Command(again, CDlgSetProgram::kIdInsert);
        EXPECT_EQ(again->Steps().size(), 1u);
        auto* frameDoc = dynamic_cast<fw::CDocument*>(doc);
        ASSERT_NE(frameDoc, nullptr);
        frameDoc->GetFrame()->SendMessage(WM_CLOSE);
        fw::RunDeferredDeletes();
        ASSERT_EQ(m_frame->FindDeviceWindow(device.number), nullptr);
      }
    }
  }
}

// ---- The other windows of a device window ------------------------------------------

// The PT dialog's PID dialog under its box (a value that is not a number),
// the TBX basic page in its pause between two writes (a new timer value on
// an A120: minutes, then timer on), and a graph under its context menu: the
// device disconnected or its window closed meanwhile.
TEST_F(NestedLoops, PanelsPagesAndGraphsOutliveTheirLoops) {
  enum class Other { kPidBox, kTbxPause, kGraphMenu };
  const struct {
    Other loop;
    Owner owner;
    const char* name;
  } cases[] = {{Other::kPidBox, Owner::kPortRemoved, "PID box, port removed"},
               {Other::kPidBox, Owner::kWindowClosed, "PID box, window closed"},
               {Other::kTbxPause, Owner::kPortRemoved, "TBX page's pause, port removed"},
               {Other::kTbxPause, Owner::kWindowClosed, "TBX page's pause, window closed"},
               {Other::kGraphMenu, Owner::kWindowClosed, "graph menu, window closed"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool pid = c.loop == Other::kPidBox;
    const uint32_t model = pid ? 0x1101 : (c.loop == Other::kTbxPause ? 0xA120 : 0x0101);
    auto* doc = dynamic_cast<CGraphDoc*>(Open(1001, model));
    ASSERT_NE(doc, nullptr);
    fw::CWnd* looping = nullptr;
    std::function<void()> enter;
    std::function<bool()> ready;
    if (pid) {
      CDlgProgTypeBase* pt = doc->GetPTDialog();
      ASSERT_NE(pt, nullptr);
      pt->OpenPidDialog();
      looping = pt->GetPidDialog();
      ASSERT_NE(looping, nullptr);
      // Write with empty boxes: "... is not a number: nothing was written."
      enter = [&] {
        ::SendMessageW(looping->m_hWnd, WM_COMMAND, MAKEWPARAM(EasterEggDlg::kWriteKey, BN_CLICKED), 1);
      };
      ready = [] { return BoxShown(L"Lumovant"); };
    } else if (c.loop == Other::kTbxPause) {
      auto* tbx = dynamic_cast<CDlgTBXTypeBase*>(doc->GetMainPanel());
      ASSERT_NE(tbx, nullptr);
      looping = tbx->GetBasicPage();
      ASSERT_NE(looping, nullptr);
      enter = [&] { ::SendMessageW(looping->m_hWnd, WM_TBX_PANEL_VALUE, core::tbx::kPanelTime, 10); };
      ready = [] { return true; };  // the timer comes only inside the pause
    } else {
      looping = doc->GetFormView()->GetGraph(0);
      ASSERT_NE(looping, nullptr);
      enter = [&] { ::SendMessageW(looping->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(200, 100)); };
      ready = [] { return OwnWindow(L"#32768", nullptr) != nullptr; };
    }
    const HWND hwnd = looping->m_hWnd;
    bool pending = false;
    RunInsideLoop(enter, ready, [&] {
      TakeOwnerAway(c.owner, 1001);
      // A menu whose owner went stays up until the user clicks elsewhere.
      if (c.loop == Other::kGraphMenu) ::EndMenu();
      pending = looping->IsDeletePending();
    });
    EXPECT_TRUE(pending) << "deleted under its own loop";
    EXPECT_FALSE(::IsWindow(hwnd));
    fw::RunDeferredDeletes();
    // The program goes on: the device's window (or a new one) takes the
    // next command.
    if (c.owner == Owner::kWindowClosed) doc = dynamic_cast<CGraphDoc*>(Open(1001, 0x0101));
    ASSERT_NE(doc, nullptr);
    CGraphWnd* graph = doc->GetFormView()->GetGraph(0);
    ASSERT_NE(graph, nullptr);
    ::SendMessageW(graph->m_hWnd, WM_COMMAND, MAKEWPARAM(CGraphWnd::ID_PRINT_PREVIEW, 0), 0);
    EXPECT_NE(graph->Preview(), nullptr);
    doc->GetFrame()->SendMessage(WM_CLOSE);
    fw::RunDeferredDeletes();
  }
}

// ---- The boxes of the device window and the main frame ---------------------------

// The boxes that the device window's frame and view, and the main frame,
// show about a device: the device goes (its port, or its whole window) while
// the box is up, and afterwards nothing is done for it and the program goes
// on.
TEST_F(NestedLoops, TheBoxesAboutADeviceOutliveTheDevice) {
  enum class Box { kSaveHint, kNoResponse, kDisconnectQuestion };
  const struct {
    Box box;
    Owner owner;
    const wchar_t* caption;
    const char* name;
  } cases[] = {
      {Box::kSaveHint, Owner::kWindowClosed, nullptr, "File > Save's hint, window closed"},
      {Box::kNoResponse, Owner::kWindowClosed, L"No response", "\"No response\", window closed"},
      {Box::kNoResponse, Owner::kPortRemoved, L"No response", "\"No response\", port removed"},
      {Box::kDisconnectQuestion, Owner::kWindowClosed, L"Disconnection", "Port > Disconnection, window closed"},
      {Box::kDisconnectQuestion, Owner::kPortRemoved, L"Disconnection", "Port > Disconnection, port removed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* doc = dynamic_cast<CGraphDoc*>(Open(1001, 0x0101));
    ASSERT_NE(doc, nullptr);
    HWND view = doc->GetFormView()->m_hWnd;
    std::function<void()> enter;
    switch (c.box) {
      case Box::kSaveHint:
        // Through the main frame, to its active device window, as the menu does.
        enter = [&] { m_frame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0); };
        break;
      case Box::kNoResponse:
        enter = [&] {
          // The reply time-out after the last resend asks the user.
          for (int i = 0; i <= core::kMaxResends && ::IsWindow(view); ++i)
            ::SendMessageW(view, WM_TIMER, core::kReplyTimerId, 0);
        };
        break;
      case Box::kDisconnectQuestion:
        enter = [&] { m_frame->SendMessage(WM_COMMAND, ID_PORT_DISCONNECTION, 0); };
        break;
    }
    // The hint's caption is the program's title.
    const std::wstring title = fw::LoadResString(IDR_MENU_MAIN);
    const wchar_t* caption = c.caption ? c.caption : (title.empty() ? L"Lumovant" : title.c_str());
    RunInsideLoop(enter, [&] { return BoxShown(caption); }, [&] {
      TakeOwnerAway(c.owner, 1001);
      // The box stays up: it belongs to a window that is still there.
      if (BoxShown(caption)) ::EnumThreadWindows(::GetCurrentThreadId(), &CancelOneDialog, 0);
    });
    fw::WaitWithMessagePump(300);
    fw::RunDeferredDeletes();
    // Nothing was done for the device that went: no save began (its file
    // dialog would be up), and no window holds the port.
    EXPECT_EQ(OwnWindow(nullptr, L"Save As"), nullptr) << "a save began for a closed window";
    if (c.owner == Owner::kWindowClosed) {
      EXPECT_EQ(m_frame->FindDeviceWindow(1001), nullptr);
    } else {
      ASSERT_NE(m_frame->FindDeviceWindow(1001), nullptr);
      EXPECT_EQ(m_frame->FindDeviceWindow(1001)->GetPort(), 0);
    }
    // The program goes on: a window for the device opens and polls.
    if (c.owner == Owner::kWindowClosed) doc = dynamic_cast<CGraphDoc*>(Open(1001, 0x0101));
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(doc->GetFormView(), nullptr);
    doc->GetFrame()->SendMessage(WM_CLOSE);
    fw::RunDeferredDeletes();
  }
}

// The firmware dialog under its question ("Do you want to run the download
// command?") when the program is closed: the dialog goes with the frame only
// once the question has returned, and says nothing more.
TEST_F(NestedLoops, TheFirmwareDialogOutlivesTheProgramsClose) {
  ASSERT_NE(Open(1001, 0x1101), nullptr);
  m_frame->SendMessage(WM_COMMAND, ID_TOOLS_FIRMWARE_UPGRADE, 0);
  CFirmwareDlg* dialog = m_frame->m_firmware.Dialog();
  ASSERT_NE(dialog, nullptr);
  const HWND download = dialog->GetDlgItem(CFirmwareDlg::IDC_FW_DOWNLOAD);
  bool pending = false;
  RunInsideLoop(
      [&] {
        ::SendMessageW(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(CFirmwareDlg::IDC_FW_DOWNLOAD, BN_CLICKED),
                       reinterpret_cast<LPARAM>(download));
      },
      [] { return BoxShown(L"Lumovant"); },
      [&] {
        m_frame->SendMessage(WM_CLOSE);
        pending = dialog->IsDeletePending();
      });
  EXPECT_TRUE(pending) << "the dialog was deleted under its question";
  EXPECT_FALSE(BoxShown(L"Lumovant")) << "a box came after the program closed";
  EXPECT_FALSE(m_frame->IsWindow());
  m_frame = nullptr;  // deleted with the deferred deletes
  fw::RunDeferredDeletes();
}

// ---- The print preview ---------------------------------------------------------------

// The preview's close waits for the page at the printer while messages run,
// inside the graph's handler of the close notice; the device window closed
// meanwhile takes the graph with it only once that handler has returned.
// A preview whose printer box is up when the device window closes goes once
// the box is gone.
TEST_F(NestedLoops, TheGraphAndItsPreviewOutliveTheirLoops) {
  enum class PreviewLoop { kCloseWaitsForThePrinter, kPrinterBox };
  const struct {
    PreviewLoop loop;
    const char* name;
  } cases[] = {{PreviewLoop::kCloseWaitsForThePrinter, "the close waits for the page at the printer"},
               {PreviewLoop::kPrinterBox, "\"The printer is not installed.\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* doc = dynamic_cast<CGraphDoc*>(Open(1001, 0x0101));
    ASSERT_NE(doc, nullptr);
    core::SampleRecord r;
    r.setValue = 3700;
    for (int i = 1; i <= 4000; ++i) doc->Samples().Append(r);
    CGraphWnd* graph = doc->GetFormView()->GetGraph(0);
    ASSERT_NE(graph, nullptr);
    graph->SetSampleCount(doc->Samples().Count());
    ::SendMessageW(graph->m_hWnd, WM_COMMAND, MAKEWPARAM(CGraphWnd::ID_PRINT_PREVIEW, 0), 0);
    CDlgFullScreen* preview = graph->Preview();
    ASSERT_NE(preview, nullptr);
    const bool box = c.loop == PreviewLoop::kPrinterBox;
    auto printer = std::make_shared<BlockingPrinter>(box ? PrintResult::NoPrinter : PrintResult::Printed, !box);
    preview->SetPrinter(printer);
    Command(preview, box ? CDlgFullScreen::kIdPrint : CDlgFullScreen::kIdPrintAll);
    ASSERT_TRUE(printer->WaitEntered(10000));

    bool graphPending = false, previewPending = false;
    auto closeWindow = [&] {
      TakeOwnerAway(Owner::kWindowClosed, 1001);
      graphPending = graph->IsDeletePending();
      previewPending = preview->IsDeletePending();
      printer->Release();
    };
    if (box) {
      // The box comes with the thread's notice, which the loop delivers.
      // Pumped until the owner has acted inside the box and the box is gone.
      RunInsideLoop(
          [] {
            const ULONGLONG deadline = ::GetTickCount64() + 10000;
            do fw::WaitWithMessagePump(20);
            while ((g_inside || BoxShown(L"ERROR")) && ::GetTickCount64() < deadline);
          },
          [] { return BoxShown(L"ERROR"); }, closeWindow);
      EXPECT_TRUE(previewPending) << "the preview was deleted under its box";
    } else {
      RunInsideLoop([&] { ::SendMessageW(graph->m_hWnd, WM_KEY_STATE, 0, CDlgFullScreen::kClosedNotice); },
                    [&] { return printer->started.load() == 1; }, closeWindow);
      EXPECT_TRUE(graphPending) << "the graph was deleted under the preview's wait";
    }
    EXPECT_EQ(m_frame->FindDeviceWindow(1001), nullptr);
    fw::RunDeferredDeletes();
    EXPECT_EQ(printer->started.load(), 1);

    // The program goes on: a new window and its preview open.
    doc = dynamic_cast<CGraphDoc*>(Open(1001, 0x0101));
    ASSERT_NE(doc, nullptr);
    graph = doc->GetFormView()->GetGraph(0);
    ::SendMessageW(graph->m_hWnd, WM_COMMAND, MAKEWPARAM(CGraphWnd::ID_PRINT_PREVIEW, 0), 0);
    EXPECT_NE(graph->Preview(), nullptr);
    doc->GetFrame()->SendMessage(WM_CLOSE);
    fw::RunDeferredDeletes();
  }
}

}  // namespace
