// A small Windows-side probe for the end-to-end tests, run under the same
// Wine server as the program under test: it finds windows, reads their texts
// and presses dialog buttons, so a test can see and answer a message box.
//
//   wintool find-dialog TITLE [TIMEOUT_MS]   prints the dialog's static texts (once it shows: a dialog
//                                            is found by its title before WM_INITDIALOG fills it in)
//   wintool press TITLE ID [TIMEOUT_MS]      sends BN_CLICKED of button ID
//   wintool window-exists CLASS              exit 0 when a top-level window of CLASS exists
//   wintool answers CLASS [TIMEOUT_MS]       exit 0 when the thread of the top-level window of CLASS
//                                            answers a sent message (it is pumping, not stalled)
//   wintool foreground                       prints the foreground window's class
//   wintool count-windows CLASS              prints how many top-level windows of CLASS exist
//   wintool close CLASS                      posts WM_CLOSE to the top-level window of CLASS
//   wintool command CLASS ID                 posts WM_COMMAND ID to the top-level window of CLASS
//   wintool device-change CLASS arrival|removal NAME
//                                            sends WM_DEVICECHANGE with a port header named NAME
//   wintool mdi-titles CLASS                 prints the titles of the MDI children of CLASS
//   wintool select-combo TITLE ID TEXT       selects the item of combo box ID that begins with TEXT
//   wintool set-text TITLE ID TEXT           sets the text of control ID (a file dialog's name box)
//   wintool list-controls TITLE              prints id, class and text of every control of the dialog
//   wintool post-id CLASS ID MSG WPARAM LPARAM
//                                            posts MSG to the first window of id ID below the
//                                            top-level window of CLASS
//   wintool post-child CLASS CHILD MSG WPARAM LPARAM [N]
//                                            posts MSG to the N-th (from 0) window of class CHILD
//                                            below the top-level window of CLASS
//   wintool list-items TITLE ID              prints the rows of list view ID, columns joined by a tab
//   wintool window-rect TITLE                prints the dialog's screen rectangle: left top right bottom
//   wintool click-id TITLE ID [CLASS]        a left click (down, up) in the middle of child ID
//                                            (of CLASS, where two children share the id)
//   wintool state CLASS TITLE                prints "visible enabled" (0 or 1 each) of the top-level
//                                            window of CLASS and TITLE ("-" for either: any); exit 1
//                                            when there is none
//   wintool keys-id TITLE ID VK...           posts WM_KEYDOWN of each virtual key to child ID
//   wintool keys-id-class TITLE ID CLASS VK...  the same for the child ID of CLASS
//   wintool click-in TITLE INNER ID          a left click in the middle of child ID of the window
//                                            titled INNER below the dialog TITLE (one tile of many)
//   wintool has-window TITLE INNER           exit 0 when a window titled INNER is below the dialog
//   wintool control-state TITLE ID           prints "visible enabled" (0 or 1 each) of child ID
//                                            (also as visible-id)
//   wintool control-text TITLE ID [CLASS]    prints the whole text child ID answers to WM_GETTEXT (an
//                                            edit box's contents, which GetWindowText cannot read from
//                                            another process), one line per line (also as text-id)
//   wintool mouse-id TITLE ID [HOLD_MS] [CLASS]
//                                            real mouse input: the pointer moves to the middle of
//                                            child ID, the left button goes down, stays down for
//                                            HOLD_MS (default 0: a click) and comes up, then prints
//                                            "held MS", the time it was down; exit 3 when
//                                            another window covers that point
//   wintool mouse-close TITLE               real mouse input: a left click on the close box of the
//                                            dialog's caption, found where the dialog answers
//                                            HTCLOSE; exit 3 when it has none or another window
//                                            covers it
//   wintool open-ports CLASS FIRST LAST [TIMEOUT_MS]
//                                            for each port COMFIRST..COMLAST in turn: delivers its
//                                            arrival, answers Yes to "Equipment found" and waits for
//                                            one more MDI child; prints "COMn ok|failed" a line and
//                                            stops with exit 1 at the first that failed (many windows in
//                                            one process)
//   wintool parent-exe CLASS                 prints the executable name of the process that started
//                                            the owner of the top-level window of CLASS ("-" when
//                                            that process has ended); exit 1 when there is no window
//
// With LUMO_WINTOOL_MARK set, the first line on stderr is "wintool: started" (tools/wintoolrun.py).
#include <windows.h>
#include <commctrl.h>
#include <dbt.h>
#include <tlhelp32.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>

namespace {

const wchar_t kStartedMark[] = L"wintool: started\n";

BOOL CALLBACK PrintDialogTitle(HWND h, LPARAM) {
  wchar_t cls[64] = {}, text[256] = {};
  GetClassNameW(h, cls, 64);
  if (lstrcmpW(cls, L"#32770") != 0) return TRUE;
  GetWindowTextW(h, text, 256);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  fwprintf(stderr, L"  \"%ls\" (process %lu, %ls)\n", text, pid, IsWindowVisible(h) ? L"visible" : L"hidden");
  return TRUE;
}

// On a time-out it says so on stderr, with the dialogs that do exist, so that
// a case failing on a missing box tells "not there" from a probe that never ran.
HWND WaitForDialog(const wchar_t* title, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    HWND h = FindWindowW(L"#32770", title);
    if (h) return h;
    if (GetTickCount() - start >= timeoutMs) {
      fwprintf(stderr, L"wintool: no dialog \"%ls\" within %lu ms; dialogs now:\n", title, timeoutMs);
      EnumWindows(PrintDialogTitle, 0);
      fflush(stderr);
      return nullptr;
    }
    Sleep(50);
  }
}

BOOL CALLBACK PrintStatic(HWND child, LPARAM) {
  wchar_t cls[64] = {}, text[1024] = {};
  GetClassNameW(child, cls, 64);
  if (lstrcmpiW(cls, L"Static") == 0 && GetWindowTextW(child, text, 1024) > 0) wprintf(L"%ls\n", text);
  return TRUE;
}

struct CountCtx {
  const wchar_t* cls;
  int n;
};
BOOL CALLBACK CountTop(HWND h, LPARAM lp) {
  auto* c = reinterpret_cast<CountCtx*>(lp);
  wchar_t cls[128] = {};
  GetClassNameW(h, cls, 128);
  if (lstrcmpiW(cls, c->cls) == 0) ++c->n;
  return TRUE;
}

BOOL CALLBACK PrintMdiChild(HWND child, LPARAM) {
  wchar_t cls[64] = {};
  GetClassNameW(GetParent(child), cls, 64);
  if (lstrcmpiW(cls, L"MDIClient") != 0) return TRUE;
  wchar_t text[512] = {};
  GetWindowTextW(child, text, 512);
  wprintf(L"%ls\n", text);
  return TRUE;
}

// The first window below parent (at any depth) with control id id.
// With cls set, the first of that class; else the first of any class.
struct FindIdCtx {
  int id;
  const wchar_t* cls;
  HWND found;
};
BOOL CALLBACK FindId(HWND child, LPARAM lp) {
  auto* c = reinterpret_cast<FindIdCtx*>(lp);
  if (GetDlgCtrlID(child) != c->id) return TRUE;
  wchar_t cls[64] = {};
  GetClassNameW(child, cls, 64);
  if (c->cls && lstrcmpiW(cls, c->cls) != 0) return TRUE;
  c->found = child;
  return FALSE;
}
HWND FindDescendant(HWND parent, int id, const wchar_t* cls = nullptr) {
  FindIdCtx c{id, cls, nullptr};
  EnumChildWindows(parent, FindId, reinterpret_cast<LPARAM>(&c));
  return c.found;
}

struct FindClassCtx {
  const wchar_t* cls;
  int skip;
  HWND found;
};
BOOL CALLBACK FindClass(HWND child, LPARAM lp) {
  auto* c = reinterpret_cast<FindClassCtx*>(lp);
  wchar_t cls[128] = {};
  GetClassNameW(child, cls, 128);
  if (lstrcmpiW(cls, c->cls) != 0 || c->skip-- > 0) return TRUE;
  c->found = child;
  return FALSE;
}

// The first descendant whose window text is title (a tile among many).
struct FindTitleCtx {
  const wchar_t* title;
  HWND found;
};

BOOL CALLBACK FindTitle(HWND child, LPARAM lp) {
  auto* c = reinterpret_cast<FindTitleCtx*>(lp);
  wchar_t text[256] = {};
  GetWindowTextW(child, text, 256);
  if (lstrcmpW(text, c->title) != 0) return TRUE;
  c->found = child;
  return FALSE;
}

BOOL CALLBACK PrintControl(HWND child, LPARAM) {
  wchar_t cls[64] = {}, text[256] = {};
  GetClassNameW(child, cls, 64);
  GetWindowTextW(child, text, 256);
  wprintf(L"%d\t%ls\t%ls\n", GetDlgCtrlID(child), cls, text);
  return TRUE;
}

int SendDeviceChange(HWND frame, bool arrival, const wchar_t* name) {
  const size_t chars = wcslen(name) + 1;
  const size_t size = offsetof(DEV_BROADCAST_PORT_W, dbcp_name) + chars * sizeof(wchar_t);
  std::string buffer(size, '\0');
  auto* port = reinterpret_cast<DEV_BROADCAST_PORT_W*>(&buffer[0]);
  port->dbcp_size = static_cast<DWORD>(size);
  port->dbcp_devicetype = DBT_DEVTYP_PORT;
  memcpy(port->dbcp_name, name, chars * sizeof(wchar_t));
  DWORD_PTR result = 0;
  const LRESULT sent =
      SendMessageTimeoutW(frame, WM_DEVICECHANGE, arrival ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE,
                          reinterpret_cast<LPARAM>(port), SMTO_NORMAL, 20000, &result);
  return sent ? 0 : 1;
}

// The list view lives in another process: its item texts are read through
// a buffer allocated there.
int PrintListItems(HWND list) {
  DWORD pid = 0;
  GetWindowThreadProcessId(list, &pid);
  HANDLE proc = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!proc) return 1;
  const size_t chars = 512;
  void* remote = VirtualAllocEx(proc, nullptr, sizeof(LVITEMW) + chars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE);
  if (!remote) {
    CloseHandle(proc);
    return 1;
  }
  auto* remoteText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote) + sizeof(LVITEMW));
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
  const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int r = 0; r < rows; ++r) {
    std::wstring line;
    for (int c = 0; c < columns; ++c) {
      LVITEMW item{};
      item.iSubItem = c;
      item.pszText = remoteText;
      item.cchTextMax = static_cast<int>(chars);
      WriteProcessMemory(proc, remote, &item, sizeof(item), nullptr);
      SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(remote));
      wchar_t text[512] = {};
      ReadProcessMemory(proc, remoteText, text, sizeof(text) - sizeof(wchar_t), nullptr);
      if (c) line += L"\t";
      line += text;
    }
    wprintf(L"%ls\n", line.c_str());
  }
  VirtualFreeEx(proc, remote, 0, MEM_RELEASE);
  CloseHandle(proc);
  fflush(stdout);
  return 0;
}

// A press of the left button at a point of the screen, as the mouse makes
// it: the input goes through the system's queue, so the window there sees
// the capture, the move and the release that a user's press brings. Returns
// how long the button was down in *heldMs (a busy machine holds it longer
// than asked), or false when the input could not be made.
bool PressAt(POINT at, DWORD holdMs, ULONGLONG* heldMs) {
  if (!SetCursorPos(at.x, at.y)) return false;
  Sleep(50);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  if (SendInput(1, &input, sizeof input) != 1) return false;
  const ULONGLONG down = GetTickCount64();
  Sleep(holdMs);
  input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  if (SendInput(1, &input, sizeof input) != 1) return false;
  *heldMs = GetTickCount64() - down;
  return true;
}

// A press of the left button at the middle of a control.
int MouseOn(HWND child, DWORD holdMs) {
  RECT rc{};
  if (!GetWindowRect(child, &rc)) return 1;
  const POINT at{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  SetForegroundWindow(GetAncestor(child, GA_ROOT));
  HWND there = WindowFromPoint(at);
  if (there != child) {
    wchar_t cls[64] = {};
    GetClassNameW(there, cls, 64);
    wprintf(L"at %ld,%ld: %ls %d; the control is %ls and %ls\n", at.x, at.y, cls, GetDlgCtrlID(there),
            IsWindowVisible(child) ? L"visible" : L"hidden", IsWindowEnabled(child) ? L"enabled" : L"disabled");
    fflush(stdout);
    return 3;
  }
  ULONGLONG held = 0;
  if (!PressAt(at, holdMs, &held)) return 1;
  wprintf(L"held %llu\n", held);
  fflush(stdout);
  return 0;
}

// A left click where the mouse finds the window's close box, through the
// system's queue as a user's click comes: the window's own frame code then
// tracks the press and sends what its close box sends.
int MouseOnCloseBox(HWND h) {
  RECT rc{};
  if (!GetWindowRect(h, &rc)) return 1;
  POINT at{};
  bool found = false;
  for (LONG y = rc.top; y < rc.top + 40 && !found; y += 2)
    for (LONG x = rc.right - 1; x > rc.right - 60 && !found; x -= 2) {
      DWORD_PTR hit = 0;
      if (SendMessageTimeoutW(h, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_NORMAL, 5000, &hit) && hit == HTCLOSE) {
        at = POINT{x, y};
        found = true;
      }
    }
  if (!found) {
    wprintf(L"no close box\n");
    fflush(stdout);
    return 3;
  }
  SetForegroundWindow(h);
  if (WindowFromPoint(at) != h) {
    wprintf(L"at %ld,%ld another window covers the close box\n", at.x, at.y);
    fflush(stdout);
    return 3;
  }
  ULONGLONG held = 0;
  if (!PressAt(at, 50, &held)) return 1;
  wprintf(L"clicked %ld,%ld\n", at.x, at.y);
  fflush(stdout);
  return 0;
}

BOOL CALLBACK CountMdiChild(HWND child, LPARAM lp) {
  wchar_t cls[64] = {};
  GetClassNameW(GetParent(child), cls, 64);
  if (lstrcmpiW(cls, L"MDIClient") == 0) ++*reinterpret_cast<int*>(lp);
  return TRUE;
}

int MdiChildCount(HWND frame) {
  int n = 0;
  EnumChildWindows(frame, CountMdiChild, reinterpret_cast<LPARAM>(&n));
  return n;
}

// One port after the other: the program asks about one detection at a time.
int OpenPorts(HWND frame, int first, int last, DWORD timeoutMs) {
  for (int com = first; com <= last; ++com) {
    const int before = MdiChildCount(frame);
    const std::wstring name = L"COM" + std::to_wstring(com);
    bool ok = SendDeviceChange(frame, true, name.c_str()) == 0;
    HWND question = ok ? WaitForDialog(L"Equipment found", timeoutMs) : nullptr;
    ok = question && PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED),
                                  reinterpret_cast<LPARAM>(GetDlgItem(question, IDYES)));
    const DWORD start = GetTickCount();
    while (ok && MdiChildCount(frame) <= before) {
      if (GetTickCount() - start >= timeoutMs) ok = false;
      Sleep(20);
    }
    // The question is gone before the next arrival, or that arrival would wait inside it.
    while (ok && FindWindowW(L"#32770", L"Equipment found")) Sleep(20);
    wprintf(L"%ls %ls\n", name.c_str(), ok ? L"ok" : L"failed");
    fflush(stdout);
    // A program that stopped opening windows would only run the later ports into their time-outs.
    if (!ok) return 1;
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Under Wine a process now and then ends before its first line runs, with nothing said and an
  // exit code like a probe's own "not found". A caller that sets LUMO_WINTOOL_MARK gets this line
  // first on stderr, so it can tell a probe that never ran (and may safely run it again) from one
  // that ran and answered.
  if (_wgetenv(L"LUMO_WINTOOL_MARK")) {
    fputws(kStartedMark, stderr);
    fflush(stderr);
  }
  if (argc < 2) return 2;
  const std::wstring cmd = argv[1];
  if (cmd == L"find-dialog" && argc >= 3) {
    const DWORD start = GetTickCount();
    const DWORD timeoutMs = argc >= 4 ? static_cast<DWORD>(_wtoi(argv[3])) : 5000;
    HWND h = WaitForDialog(argv[2], timeoutMs);
    if (!h) return 1;
    // A message box has its title before its text: the dialog becomes visible only after
    // WM_INITDIALOG, so its texts are read once it shows (or when the time is up).
    while (IsWindow(h) && !IsWindowVisible(h) && GetTickCount() - start < timeoutMs) Sleep(20);
    EnumChildWindows(h, PrintStatic, 0);
    fflush(stdout);
    return 0;
  }
  if (cmd == L"press" && argc >= 4) {
    HWND h = WaitForDialog(argv[2], argc >= 5 ? static_cast<DWORD>(_wtoi(argv[4])) : 5000);
    if (!h) return 1;
    const int id = _wtoi(argv[3]);
    PostMessageW(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(h, id)));
    return 0;
  }
  if (cmd == L"state" && argc >= 4) {
    auto any = [](const wchar_t* a) { return lstrcmpW(a, L"-") == 0 ? nullptr : a; };
    HWND h = FindWindowW(any(argv[2]), any(argv[3]));
    if (!h) return 1;
    wprintf(L"%d %d\n", IsWindowVisible(h) ? 1 : 0, IsWindowEnabled(h) ? 1 : 0);
    fflush(stdout);
    return 0;
  }
  if (cmd == L"window-exists" && argc >= 3) return FindWindowW(argv[2], nullptr) ? 0 : 1;
  if (cmd == L"answers" && argc >= 3) {
    HWND h = FindWindowW(argv[2], nullptr);
    DWORD_PTR result = 0;
    const UINT timeoutMs = argc >= 4 ? static_cast<UINT>(_wtoi(argv[3])) : 30000;
    return h && SendMessageTimeoutW(h, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) ? 0 : 1;
  }
  if (cmd == L"parent-exe" && argc >= 3) {
    HWND h = FindWindowW(argv[2], nullptr);
    DWORD pid = 0;
    if (!h || !GetWindowThreadProcessId(h, &pid)) return 1;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return 1;
    PROCESSENTRY32W e{};
    e.dwSize = sizeof(e);
    DWORD parent = 0;
    for (BOOL ok = Process32FirstW(snap, &e); ok; ok = Process32NextW(snap, &e))
      if (e.th32ProcessID == pid) parent = e.th32ParentProcessID;
    std::wstring name = L"-";
    e.dwSize = sizeof(e);
    for (BOOL ok = Process32FirstW(snap, &e); ok && parent; ok = Process32NextW(snap, &e))
      if (e.th32ProcessID == parent) name = e.szExeFile;
    CloseHandle(snap);
    wprintf(L"%ls\n", name.c_str());
    fflush(stdout);
    return 0;
  }
  if (cmd == L"count-windows" && argc >= 3) {
    CountCtx c{argv[2], 0};
    EnumWindows(CountTop, reinterpret_cast<LPARAM>(&c));
    wprintf(L"%d\n", c.n);
    return 0;
  }
  if (cmd == L"close" && argc >= 3) {
    HWND h = FindWindowW(argv[2], nullptr);
    return h && PostMessageW(h, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  if (cmd == L"server-login" && argc >= 5) {
    // server-login TOPCLASS ID [PASSWORD]: the main program's test login
    // (taken only while its TestHooks setting is 1).
    HWND h = FindWindowW(argv[2], nullptr);
    std::wstring text = std::wstring(argv[3]) + L"\n" + (argc >= 5 ? argv[4] : L"");
    COPYDATASTRUCT data{0x4C534C31, static_cast<DWORD>(text.size() * sizeof(wchar_t)), &text[0]};
    DWORD_PTR result = 0;
    return h && SendMessageTimeoutW(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 10000, &result) &&
                   result
               ? 0
               : 1;
  }
  if (cmd == L"command" && argc >= 4) {
    HWND h = FindWindowW(argv[2], nullptr);
    return h && PostMessageW(h, WM_COMMAND, MAKEWPARAM(_wtoi(argv[3]), 0), 0) ? 0 : 1;
  }
  if (cmd == L"post-id" && argc >= 7) {
    // post-id TOPCLASS CHILDID MSG WPARAM LPARAM: to the first descendant with that id.
    HWND h = FindWindowW(argv[2], nullptr);
    HWND child = h ? FindDescendant(h, _wtoi(argv[3])) : nullptr;
    return child && PostMessageW(child, static_cast<UINT>(wcstoul(argv[4], nullptr, 0)), _wtoi(argv[5]), _wtoi(argv[6]))
               ? 0
               : 1;
  }
  if (cmd == L"device-change" && argc >= 5) {
    HWND h = FindWindowW(argv[2], nullptr);
    if (!h) return 1;
    return SendDeviceChange(h, std::wstring(argv[3]) == L"arrival", argv[4]);
  }
  if (cmd == L"mdi-titles" && argc >= 3) {
    HWND h = FindWindowW(argv[2], nullptr);
    if (!h) return 1;
    EnumChildWindows(h, PrintMdiChild, 0);
    fflush(stdout);
    return 0;
  }
  if (cmd == L"select-combo" && argc >= 5) {
    HWND h = WaitForDialog(argv[2], 5000);
    if (!h) return 1;
    const int id = _wtoi(argv[3]);
    HWND combo = FindDescendant(h, id, L"ComboBox");
    if (!combo) return 1;
    const LRESULT index =
        SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(argv[4]));
    if (index == CB_ERR) return 1;
    // As a user's pick: some owners act on the change, others on the end.
    SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
    return 0;
  }
  if (cmd == L"set-text" && argc >= 5) {
    HWND h = WaitForDialog(argv[2], 10000);
    if (!h) return 1;
    // A combo box's text is its edit box's.
    HWND control = FindDescendant(h, _wtoi(argv[3]), L"Edit");
    if (!control) control = FindDescendant(h, _wtoi(argv[3]));
    if (!control) return 1;
    return SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[4])) ? 0 : 1;
  }
  if (cmd == L"list-controls" && argc >= 3) {
    HWND h = WaitForDialog(argv[2], 10000);
    if (!h) return 1;
    EnumChildWindows(h, PrintControl, 0);
    fflush(stdout);
    return 0;
  }
  if (cmd == L"post-child" && argc >= 7) {
    HWND h = FindWindowW(argv[2], nullptr);
    if (!h) return 1;
    FindClassCtx c{argv[3], argc >= 8 ? _wtoi(argv[7]) : 0, nullptr};
    EnumChildWindows(h, FindClass, reinterpret_cast<LPARAM>(&c));
    if (!c.found) return 1;
    const UINT msg = static_cast<UINT>(wcstoul(argv[4], nullptr, 0));
    const WPARAM wp = static_cast<WPARAM>(wcstoull(argv[5], nullptr, 0));
    const LPARAM lpv = static_cast<LPARAM>(wcstoll(argv[6], nullptr, 0));
    return PostMessageW(c.found, msg, wp, lpv) ? 0 : 1;
  }
  if (cmd == L"list-items" && argc >= 4) {
    HWND h = WaitForDialog(argv[2], 5000);
    HWND list = h ? FindDescendant(h, _wtoi(argv[3]), L"SysListView32") : nullptr;
    return list ? PrintListItems(list) : 1;
  }
  if (cmd == L"window-rect" && argc >= 3) {
    HWND h = WaitForDialog(argv[2], 5000);
    RECT rc{};
    if (!h || !GetWindowRect(h, &rc)) return 1;
    wprintf(L"%ld %ld %ld %ld\n", rc.left, rc.top, rc.right, rc.bottom);
    fflush(stdout);
    return 0;
  }
  if (cmd == L"click-id" && argc >= 4) {
    HWND h = WaitForDialog(argv[2], 5000);
    HWND child = h ? FindDescendant(h, _wtoi(argv[3]), argc >= 5 ? argv[4] : nullptr) : nullptr;
    RECT rc{};
    if (!child || !GetClientRect(child, &rc)) return 1;
    const LPARAM at = MAKELPARAM(rc.right / 2, rc.bottom / 2);
    return PostMessageW(child, WM_LBUTTONDOWN, MK_LBUTTON, at) && PostMessageW(child, WM_LBUTTONUP, 0, at) ? 0 : 1;
  }
  if ((cmd == L"click-in" && argc >= 5) || (cmd == L"has-window" && argc >= 4)) {
    HWND h = WaitForDialog(argv[2], 5000);
    FindTitleCtx ctx{argv[3], nullptr};
    if (h) EnumChildWindows(h, FindTitle, reinterpret_cast<LPARAM>(&ctx));
    if (cmd == L"has-window") return ctx.found ? 0 : 1;
    HWND child = ctx.found ? FindDescendant(ctx.found, _wtoi(argv[4])) : nullptr;
    RECT rc{};
    if (!child || !GetClientRect(child, &rc)) return 1;
    const LPARAM at = MAKELPARAM(rc.right / 2, rc.bottom / 2);
    return PostMessageW(child, WM_LBUTTONDOWN, MK_LBUTTON, at) && PostMessageW(child, WM_LBUTTONUP, 0, at) ? 0 : 1;
  }
  if (cmd == L"mouse-id" && argc >= 4) {
    HWND h = WaitForDialog(argv[2], 5000);
    HWND child = h ? FindDescendant(h, _wtoi(argv[3]), argc >= 6 ? argv[5] : nullptr) : nullptr;
    if (!child) return 1;
    return MouseOn(child, argc >= 5 ? static_cast<DWORD>(wcstoul(argv[4], nullptr, 10)) : 0);
  }
  if (cmd == L"mouse-close" && argc >= 3) {
    HWND h = WaitForDialog(argv[2], 5000);
    return h ? MouseOnCloseBox(h) : 1;
  }
  if (cmd == L"keys-id" && argc >= 5) {
    HWND h = WaitForDialog(argv[2], 5000);
    HWND child = h ? FindDescendant(h, _wtoi(argv[3])) : nullptr;
    if (!child) return 1;
    for (int i = 4; i < argc; ++i)
      if (!PostMessageW(child, WM_KEYDOWN, static_cast<WPARAM>(wcstoul(argv[i], nullptr, 0)), 1)) return 1;
    return 0;
  }
  if (cmd == L"keys-id-class" && argc >= 6) {
    // keys-id-class TITLE ID CLASS VK...: keys-id for the descendant of that id and class, where
    // two children share the id.
    HWND h = WaitForDialog(argv[2], 5000);
    HWND child = h ? FindDescendant(h, _wtoi(argv[3]), argv[4]) : nullptr;
    if (!child) return 1;
    for (int i = 5; i < argc; ++i)
      if (!PostMessageW(child, WM_KEYDOWN, static_cast<WPARAM>(wcstoul(argv[i], nullptr, 0)), 1)) return 1;
    return 0;
  }
  if (cmd == L"post-dialog" && argc >= 6) {
    // post-dialog TITLE MSG WPARAM LPARAM: to the dialog itself.
    HWND h = WaitForDialog(argv[2], 5000);
    return h && PostMessageW(h, static_cast<UINT>(wcstoul(argv[3], nullptr, 0)),
                             static_cast<WPARAM>(wcstoull(argv[4], nullptr, 0)),
                             static_cast<LPARAM>(wcstoll(argv[5], nullptr, 0)))
               ? 0
               : 1;
  }
  if ((cmd == L"text-id" || cmd == L"control-text") && argc >= 4) {
    // text-id TITLE CHILDID [CLASS]: the whole text of the first descendant
    // with that id (and class), one line per line of the control; the list
    // of controls cuts texts at 256 characters.
    HWND h = WaitForDialog(argv[2], 5000);
    HWND child = h ? FindDescendant(h, _wtoi(argv[3]), argc >= 5 ? argv[4] : nullptr) : nullptr;
    if (!child) return 1;
    // Sent, not read with GetWindowText, so an edit box of another process
    // answers with its contents; a hung window times out.
    DWORD_PTR length = 0, copied = 0;
    if (!SendMessageTimeoutW(child, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000, &length)) return 1;
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    if (!SendMessageTimeoutW(child, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_NORMAL, 5000,
                             &copied))
      return 1;
    text.resize(wcslen(text.c_str()));
    for (wchar_t& c : text)
      if (c == L'\r') c = L'\n';
    wprintf(L"%ls\n", text.c_str());
    fflush(stdout);
    return 0;
  }
  if ((cmd == L"visible-id" || cmd == L"control-state") && argc >= 4) {
    // visible-id TITLE CHILDID: "visible enabled" (1 or 0 each) of the first descendant with that id.
    HWND h = WaitForDialog(argv[2], 5000);
    HWND child = h ? FindDescendant(h, _wtoi(argv[3])) : nullptr;
    if (!child) return 1;
    wprintf(L"%d %d\n", IsWindowVisible(child) ? 1 : 0, IsWindowEnabled(child) ? 1 : 0);
    fflush(stdout);
    return 0;
  }
  if (cmd == L"open-ports" && argc >= 5) {
    HWND h = FindWindowW(argv[2], nullptr);
    if (!h) return 1;
    return OpenPorts(h, _wtoi(argv[3]), _wtoi(argv[4]), argc >= 6 ? static_cast<DWORD>(_wtoi(argv[5])) : 30000);
  }
  if (cmd == L"foreground") {
    wchar_t cls[128] = {};
    GetClassNameW(GetForegroundWindow(), cls, 128);
    wprintf(L"%ls\n", cls);
    return 0;
  }
  return 2;
}
