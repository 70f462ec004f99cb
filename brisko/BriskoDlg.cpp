#include "BriskoDlg.h"

#include <commctrl.h>
#include <richedit.h>
#include <shellapi.h>

#include <cstdio>
#include <ctime>

#include "AboutDlg.h"
#include "InfoFile.h"
#include "UserLaunch.h"
#include "WinApp.h"
#include "helpers/ProgramFolder.h"
#include "res/resource.h"

namespace {

enum : UINT_PTR { kTimerFetch = 0, kTimerCheck = 1, kTimerDownloadSoon = 2, kTimerDownload = 3 };
constexpr UINT kTimerMs = 500;
constexpr int kWidth = 558, kHeight = 348;
// Said instead of the server failure when the server's list was over the
// reader's bound.
const wchar_t kListTooLargeText[] = L"The server's update list is too large (over 8 MiB).";

// Button positions are kept as "x,y" texts.
POINT ParsePosition(const wchar_t* text) {
  POINT pt{0, 0};
  int x = 0, y = 0;
  if (swscanf(text, L"%d,%d", &x, &y) == 2) pt = {x, y};
  return pt;
}

}  // namespace

CBriskoDlg::CBriskoDlg(BriskoSettings settings)
    : fw::CDialog(IDD_BRISKO_DIALOG), m_settings(std::move(settings)), m_strFolder(GetProgramFolder()) {}

CBriskoDlg::~CBriskoDlg() {
  m_worker.Abort();
  m_worker.Join();
  delete m_pList;
  delete m_pStatus;
  delete m_pBytes;
  delete m_pClose;
  delete m_pMinimize;
  delete m_pStart;
}

void CBriskoDlg::RegisterTemplate() {
  fw::DialogTemplateLayout layout;
  layout.style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  layout.exStyle = WS_EX_APPWINDOW;
  layout.title = L"Korvanta Starter";
  fw::RegisterDialogTemplate(IDD_BRISKO_DIALOG, layout);
  CAboutDlg::RegisterTemplate();
}

BOOL CBriskoDlg::OnInitDialog() {
  wchar_t about[128] = {};
  if (::LoadStringW(::GetModuleHandleW(nullptr), IDS_ABOUTBOX, about, 128) > 0) {
    if (HMENU sys = ::GetSystemMenu(m_hWnd, FALSE)) {
      ::AppendMenuW(sys, MF_SEPARATOR, 0, nullptr);
      ::AppendMenuW(sys, MF_STRING, 16, about);
    }
  }
  m_hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
  m_font.Reset(::CreateFontW(13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Vernada"));
  m_titleFont.Reset(::CreateFontW(20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Verdana"));
  m_bmpBackground.Reset(static_cast<HBITMAP>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_BACKGROUND), IMAGE_BITMAP, 0, 0, 0)));
  m_bBackgroundLoaded = static_cast<bool>(m_bmpBackground);

  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  ::SetWindowPos(m_hWnd, nullptr, work.left + (work.right - work.left - kWidth) / 2,
                 work.top + (work.bottom - work.top - kHeight) / 2, kWidth, kHeight, SWP_NOZORDER);
  SetWindowText(L"Korvanta Starter");
  CreateControls();
  SetStatus(kIdStatus, L"Check the installation of the program");
  SetTimer(kTimerFetch, kTimerMs);
  return TRUE;
}

void CBriskoDlg::CreateControls() {
  m_pList = new CListProgram;
  m_pList->CreateList(RECT{26, 89, 276, 214}, this, kIdList, m_font);

  m_pStatus = new CColorStatic;
  m_pStatus->SetColors();
  m_pStatus->Create(L"", WS_CHILD | WS_VISIBLE | SS_LEFT, RECT{25, 225, 390, 243}, this, kIdStatus);
  m_pStatus->SetFont(m_font);
  m_pBytes = new CColorStatic;
  m_pBytes->SetColors();
  m_pBytes->Create(L"Check the updates", WS_CHILD | WS_VISIBLE | SS_RIGHT, RECT{400, 225, 525, 243}, this, kIdBytes);
  m_pBytes->SetFont(m_font);

  m_hDescription = ::CreateWindowExW(
      0, L"RichEdit20W", L"",
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_NOHIDESEL | ES_AUTOVSCROLL, 281, 89,
      531 - 281, 214 - 89, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kIdDescription)),
      ::GetModuleHandleW(nullptr), nullptr);
  if (m_hDescription) {
    ::SendMessageW(m_hDescription, EM_SETBKGNDCOLOR, 0, RGB(255, 255, 255));
    ::SendMessageW(m_hDescription, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
  }

  const int barTops[2] = {245, 275};
  for (int i = 0; i < 2; ++i) {
    m_hBars[i] = ::CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 25, barTops[i],
                                   532 - 25, 20, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kIdProgress)),
                                   ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(m_hBars[i], PBM_SETRANGE32, 0, 100);
    ::SendMessageW(m_hBars[i], PBM_SETPOS, 0, 0);
  }

  const struct {
    CBtnSkin** button;
    UINT bitmap, id;
    const wchar_t* position;
  } buttons[] = {{&m_pClose, IDB_BTN_CLOSE, kIdClose, L"518,10"},
                 {&m_pMinimize, IDB_BTN_MINIMIZE, kIdMinimize, L"492,10"},
                 {&m_pStart, IDB_BTN_START, kIdStart, L"449,318"}};
  for (const auto& b : buttons) {
    const POINT pt = ParsePosition(b.position);
    *b.button = new CBtnSkin(b.id);
    (*b.button)->Create(b.bitmap, WS_CHILD | WS_VISIBLE | WS_TABSTOP, this, b.id, pt.x, pt.y);
  }
  m_pStart->SetCaption(L"Start", 0, 0, 83, 22, RGB(255, 255, 255), 9, TRUE, FALSE, TRUE);
  m_pStart->m_bEnabled = FALSE;
  m_pStart->EnableWindow(FALSE);
}

void CBriskoDlg::SetStatus(UINT id, const std::wstring& text) {
  ::SetDlgItemTextW(m_hWnd, static_cast<int>(id), text.c_str());
}

void CBriskoDlg::ShowBar(int which, int pos) {
  ::SendMessageW(m_hBars[which], PBM_SETPOS, static_cast<WPARAM>(pos), 0);
}

void CBriskoDlg::AppendDescriptionLine(int points, const std::wstring& text, COLORREF colour, const wchar_t* face) {
  if (!m_hDescription) return;
  ::SendMessageW(m_hDescription, EM_SETSEL, static_cast<WPARAM>(-1), -1);
  CHARFORMAT2W cf{};
  cf.cbSize = sizeof(cf);
  cf.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_UNDERLINE;
  cf.yHeight = points * 20;
  cf.crTextColor = colour;
  lstrcpynW(cf.szFaceName, face, LF_FACESIZE);
  ::SendMessageW(m_hDescription, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  ::SendMessageW(m_hDescription, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  ::SendMessageW(m_hDescription, EM_HIDESELECTION, TRUE, 0);
}

// ---- the update pass ---------------------------------------------------------

FetchResult CBriskoDlg::DownloadUpdateInfo(UINT serverChoice) {
  const std::wstring config = m_strFolder + L"Config";
  if (::GetFileAttributesW(config.c_str()) == INVALID_FILE_ATTRIBUTES) ::CreateDirectoryW(config.c_str(), nullptr);
  const std::wstring& address = serverChoice == 1 ? m_settings.hostName : m_settings.numericAddress;
  const std::wstring url = core::UpdateInfoUrl(address);
  CCallback callback(url, static_cast<int64_t>(time(nullptr)) + kDownloadDeadlineSeconds);
  // No more than the reader takes: a bigger list could only be refused after
  // it had filled the disk.
  callback.SetSizeCap(core::kXmlMaxFileBytes);
  const std::wstring info = UpdateInfoPath();
  // A 404 page or a cut transfer is no update-info file: only a 2xx answer
  // replaces what is there.
  return FetchVerified(url, info + core::kDownloadTempSuffix, info, L"", callback);
}

bool CBriskoDlg::FillInstalledPrograms(bool downloaded) {
  if (downloaded && ::GetFileAttributesW(UpdateInfoPath().c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  std::vector<std::wstring> names;
  if (!ListInstalledPrograms(&names)) return false;
  for (size_t i = 0; i < names.size(); ++i) {
    const int row = static_cast<int>(i);
    if (row < CListProgram::kRows) {
      m_pList->SetItemText(row, 0, names[i].c_str());
      m_pList->SetItemText(row, 1, downloaded ? L"Wait..." : L"Failed...");
    }
    m_programs[row] = names[i];
  }
  return !m_programs.empty();
}

void CBriskoDlg::SetProgramStatus(const std::wstring& text) {
  const std::wstring wanted = core::AsciiUpper(m_strProgram);
  for (int r = 0; r < m_pList->GetItemCount(); ++r) {
    if (core::AsciiUpper(m_pList->RowName(r)) != wanted) continue;
    m_pList->SelectRow(r);
    m_pList->SetItemText(r, 1, text.c_str());
  }
}

void CBriskoDlg::CheckProgramUpdates(const std::wstring& programName) {
  m_strProgram = programName;
  // Each program is checked in its own folder: one without a usable folder
  // touches nothing (not the previous program's files either).
  m_strInstallFolder.clear();
  ReadInstallFolder(programName, true, &m_strInstallFolder);
  if (!core::IsUsableInstallFolder(m_strInstallFolder)) {
    SetProgramStatus(L"Failed...");
    NextProgramOrFinish();
    return;
  }
  SetProgramStatus(L"checking for Update");
  core::XmlElementRef root = XmlOpenInfoFile(UpdateInfoPath(), L"korvanta", m_hWnd);
  if (core::XmlCountChildren(*root, L"software_info") == 0) return;  // the pass stops here

  if (const core::XmlElement* info = core::FindSoftwareInfo(*root, programName)) {
    for (const std::wstring& piece : core::DescriptionPieces(core::XmlAttributeOrEmpty(*info, L"desc")))
      AppendDescriptionLine(10, piece, RGB(0, 0, 0), L"Microsoft Sans Serif");
    // The next program's description starts on a line of its own.
    if (::GetWindowTextLengthW(m_hDescription) > 0)
      AppendDescriptionLine(10, L"\n", RGB(0, 0, 0), L"Microsoft Sans Serif");
    CWinCheckFiles files;
    auto ask = [this] {
      return ::MessageBoxW(m_hWnd, L"New update available\r\nWould you like to update?", L"UPDATE",
                           MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
    };
    core::DecideProgramFiles(core::ListFileInfos(*info), m_strInstallFolder, files, ask, &m_pass);
  }
  if (!m_pass.queue.empty()) {
    SetStatus(kIdStatus, L"Check " + std::to_wstring(m_pass.queue.size()) + L" updates.");
    SetProgramStatus(L"Updating..");
    SetTimer(kTimerDownloadSoon, kTimerMs);
    return;
  }
  SetStatus(kIdStatus, m_pass.updateAnswer == 2 ? L"" : L"The lastest program.");
  m_strLaunchPath = core::LaunchPathFor(m_strInstallFolder, programName);
  // The row says the program is done, not that its check still runs.
  SetProgramStatus(L"complete..");
  NextProgramOrFinish();
}

void CBriskoDlg::NextProgramOrFinish() {
  if (!m_programs.empty())
    SetTimer(kTimerCheck, kTimerMs);
  else
    FinishUpdate();
}

void CBriskoDlg::StartDownloads() {
  m_progress.SetTotal(m_pass.totalBytes);
  DownloadJob job;
  job.address = m_nServerChoice == 1 ? m_settings.hostName : m_settings.numericAddress;
  job.programName = m_strProgram;
  job.files.swap(m_pass.queue);  // the queue is empty after each download phase
  m_job = job;
  if (!m_worker.Start(std::move(job), m_hWnd)) OnWorkerDone();
}

void CBriskoDlg::OnWorkerFile(size_t index) {
  if (index >= m_job.files.size()) return;
  const core::QueuedFile& f = m_job.files[index];
  m_strCurrentUrl = core::UpdateFileUrl(m_job.address, m_job.programName, f.path);
  SetStatus(kIdStatus, f.path.shown);
}

void CBriskoDlg::OnWorkerProgress(uint32_t progress, uint32_t maximum) {
  const core::ProgressView v = m_progress.OnProgress(m_strCurrentUrl, progress, maximum);
  if (v.showFileBar) ShowBar(0, v.fileBar);
  if (v.showTotals) {
    SetStatus(kIdBytes, v.bytesText);
    ShowBar(1, v.passBar);
  }
}

void CBriskoDlg::OnWorkerDone() {
  m_worker.Join();  // the thread posted this as its last act
  m_strLaunchPath = core::LaunchPathFor(m_strInstallFolder, m_strProgram);
  SetProgramStatus(L"complete..");
  NextProgramOrFinish();
}

void CBriskoDlg::FinishUpdate() {
  SetProgramStatus(L"complete..");
  SetStatus(kIdBytes, m_pass.updateAnswer == 2 ? L"Cancel Update" : L"Update Complete");
  ShowBar(0, 100);
  ShowBar(1, 100);
  m_pList->EnableWindow(TRUE);
  m_pStart->m_bEnabled = TRUE;
  m_pStart->EnableWindow(TRUE);
  ::DeleteFileW(UpdateInfoPath().c_str());
}

void CBriskoDlg::OnTimer(UINT_PTR id) {
  KillTimer(id);
  switch (id) {
    case kTimerFetch: {
      FetchResult fetched = DownloadUpdateInfo(m_nServerChoice);
      bool tooLarge = fetched.tooLarge;
      if (!fetched.ok) {
        m_nServerChoice = 1;
        fetched = DownloadUpdateInfo(m_nServerChoice);
        tooLarge = tooLarge || fetched.tooLarge;
      }
      if (!fetched.ok) {
        FillInstalledPrograms(false);
        m_programs.clear();  // nothing is checked without the file
        m_pList->EnableWindow(TRUE);
        SetStatus(kIdStatus, tooLarge ? kListTooLargeText : L"Do not want to communicate with the server.");
        SetStatus(kIdBytes, L"");
        return;
      }
      if (FillInstalledPrograms(true)) SetTimer(kTimerCheck, kTimerMs);
      return;
    }
    case kTimerCheck: {
      if (m_programs.empty()) return;
      const auto first = m_programs.begin();
      const std::wstring name = first->second;
      m_programs.erase(first);
      CheckProgramUpdates(name);
      return;
    }
    case kTimerDownloadSoon: SetTimer(kTimerDownload, kTimerMs); return;
    case kTimerDownload: StartDownloads(); return;
  }
}

// ---- the window --------------------------------------------------------------

void CBriskoDlg::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  if (m_bBackgroundLoaded) {
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(mem, m_bmpBackground);
    ::BitBlt(dc, 0, 0, kWidth, kHeight, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
  }
  // The title on the band, since the window has no caption bar.
  HGDIOBJ oldFont = ::SelectObject(dc, m_titleFont);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(255, 255, 255));
  RECT title{64, 20, 440, 50};
  ::DrawTextW(dc, L"Korvanta Starter", -1, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  ::SelectObject(dc, oldFont);
  ::EndPaint(m_hWnd, &ps);
}

void CBriskoDlg::OnProgramListClick(int row) {
  const std::wstring name = m_pList->RowName(row);
  std::wstring folder;
  const std::wstring path =
      name.empty() || !ReadInstallFolder(name, false, &folder) ? std::wstring() : core::LaunchPathFor(folder, name);
  if (path.empty()) {
    m_pStart->m_bEnabled = FALSE;
    m_pStart->EnableWindow(FALSE);
    return;
  }
  m_strLaunchPath = path;
  m_pStart->m_bEnabled = TRUE;
  m_pStart->EnableWindow(TRUE);
}

void CBriskoDlg::CloseWindow(INT_PTR result) {
  // A running download is cut at its next report; its thread must end
  // before the window (whose handle it posts to) goes.
  m_bClosing = true;
  m_worker.Abort();
  m_worker.Join();
  ::DeleteFileW(UpdateInfoPath().c_str());
  EndDialog(result);
}

void CBriskoDlg::OnCancel() { CloseWindow(IDCANCEL); }

void CBriskoDlg::OnSkinButton(UINT id) {
  switch (id) {
    case kIdClose: CloseWindow(IDCANCEL); return;
    case kIdMinimize: ShowWindow(SW_MINIMIZE); return;
    case kIdStart: {
      m_pStart->m_bEnabled = FALSE;
      m_pStart->EnableWindow(FALSE);
      if (m_strLaunchPath.empty()) return;
      fw::WaitWithMessagePump(1000);
      // Closed during the wait: the user called the start off.
      if (m_bClosing) return;
      // The program runs with the user's rights, not the updater's.
      const LaunchOutcome launched = m_launch.Start(m_strLaunchPath);
      if (!launched.throughShell)
        ::MessageBoxW(m_hWnd, CUserLaunch::FallbackText(m_strLaunchPath, launched.reason).c_str(), L"Brisko",
                      MB_OK | MB_ICONINFORMATION);
      ::DeleteFileW(UpdateInfoPath().c_str());
      EndDialog(IDOK);
      return;
    }
  }
}

LRESULT CBriskoDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND:
      if (m_bBackgroundLoaded) return TRUE;
      break;
    case WM_QUERYDRAGICON: return reinterpret_cast<LRESULT>(m_hIcon);
    case WM_LBUTTONDOWN: {
      POINT pt;
      ::GetCursorPos(&pt);
      PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pt.x, pt.y));
      return 0;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == 16) {
        CAboutDlg about;
        about.DoModal(this);
        return 0;
      }
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) >= kIdClose && LOWORD(wParam) <= kIdStart) {
        OnSkinButton(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr && hdr->idFrom == kIdList && hdr->code == NM_CLICK) {
        OnProgramListClick(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
        return 0;
      }
      break;
    }
    case WM_BRISKO_FILE:
    case WM_BRISKO_PROGRESS:
    case WM_BRISKO_WORKER_DONE:
      if (m_bClosing) return 0;  // the worker is being ended
      break;
  }
  switch (msg) {
    case WM_BRISKO_FILE: OnWorkerFile(static_cast<size_t>(wParam)); return 0;
    case WM_BRISKO_PROGRESS:
      OnWorkerProgress(static_cast<uint32_t>(wParam), static_cast<uint32_t>(static_cast<ULONG_PTR>(lParam)));
      return 0;
    case WM_BRISKO_WORKER_DONE: OnWorkerDone(); return 0;
  }
  return fw::CDialog::WindowProc(msg, wParam, lParam);
}
