// The program editor under Wine: the step table and its cell editor, the
// profile files it writes and reads, the run log and the window's running
// state. The runner's own rules are tested natively.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "WinApp.h"
#include "app/LumovaApp.h"
#include "modbus/ModbusMngr.h"
#include "panels/DlgSetProgram.h"
#include "panels/ListSetProgram.h"
#include "panels/PanelFactory.h"
#include "panels/RichTextBox.h"
#include "panels/ViewEdit.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "win_test_files.h"
#include "window_picture.h"

namespace {

std::vector<std::vector<uint8_t>> g_frames;
void CaptureMaker(void*, const uint8_t* request, int frameLength) {
  g_frames.emplace_back(request, request + frameLength - 2);
}

std::vector<uint8_t> ReadBytes(const std::wstring& path) {
  std::vector<uint8_t> bytes;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return bytes;
  uint8_t buffer[4096];
  DWORD got = 0;
  while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got) bytes.insert(bytes.end(), buffer, buffer + got);
  CloseHandle(f);
  return bytes;
}

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD put = 0;
  if (!bytes.empty()) WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
  CloseHandle(f);
}

class ProgramEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_dir = MakeTestDir(L"lumo-profile-");
    ASSERT_FALSE(m_dir.empty());
    auto* frame = new CMainFrame;
    frame->SetProgramFolder(m_dir);
    if (!frame->LoadFrame(IDR_MENU_MAIN)) {
      delete frame;
      FAIL() << "no main frame";
    }
    m_frame = frame;
    // The application's 10-point font, as the program makes it at start.
    if (!theApp.m_fontControl) theApp.m_fontControl.CreatePointFont(100, L"Microsoft Sans Serif");
    g_frames.clear();
    SetModbusPacketMaker(&CaptureMaker);
    m_panel.reset(static_cast<CDlgSetProgram*>(CreateProgramPanel(1004, 0x0301, 3)));
    ASSERT_NE(m_panel, nullptr);
    m_list = m_panel->StepList();
    ASSERT_NE(m_list, nullptr);
  }
  void TearDown() override {
    m_panel.reset();
    SetModbusPacketMaker(nullptr);
    if (m_frame && m_frame->IsWindow()) m_frame->DestroyWindow();
    m_frame = nullptr;
    fw::RunDeferredDeletes();
    RemoveTree(m_dir);
  }
  std::wstring Cell(int row, int column) const { return m_list->GetItemText(row, column); }
  HWND Box(int id) const { return GetDlgItem(m_panel->m_hWnd, id); }
  // Types text into the cell's editor and commits it.
  void Edit(int row, int column, const wchar_t* text) {
    m_list->BeginEdit(row, column);
    ASSERT_TRUE(m_list->IsEditing());
    m_list->Editor()->SetWindowText(text);
    EXPECT_EQ(m_list->EndEdit(), 0);
  }

  std::wstring m_dir;
  CMainFrame* m_frame = nullptr;
  std::unique_ptr<CDlgSetProgram> m_panel;
  CListSetProgram* m_list = nullptr;
};

TEST_F(ProgramEditorTest, NewWindowInsertDeleteAndClear) {
  RECT rc{};
  m_panel->GetWindowRect(&rc);
  EXPECT_EQ(rc.right - rc.left, 740);
  EXPECT_EQ(rc.bottom - rc.top, 400);
  EXPECT_EQ(m_list->GetItemCount(), 20);
  EXPECT_EQ(Cell(0, 0), L"");
  EXPECT_EQ(rich_text::Text(Box(CDlgSetProgram::kIdLoopBox)), L"1");
  // The log's first line: a time stamp, the text, in yellow.
  const std::wstring log = rich_text::Text(Box(CDlgSetProgram::kIdRunLog));
  ASSERT_GE(log.size(), 11u);
  EXPECT_EQ(log[0], L'[');
  EXPECT_EQ(log.substr(10, 34), L" Equipment initialization complete");
  CHARRANGE at{12, 13};
  SendMessageW(Box(CDlgSetProgram::kIdRunLog), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&at));
  CHARFORMAT2W cf{};
  cf.cbSize = sizeof cf;
  SendMessageW(Box(CDlgSetProgram::kIdRunLog), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  EXPECT_EQ(cf.crTextColor, 0x00FFFFu);

  m_panel->OnButton(CDlgSetProgram::kIdInsert);
  EXPECT_EQ(Cell(0, 0), L"1");
  EXPECT_EQ(Cell(0, 1), L"1");
  EXPECT_EQ(Cell(0, 2), L"30.0");
  for (int i = 0; i < 20; ++i) m_panel->OnButton(CDlgSetProgram::kIdInsert);
  EXPECT_EQ(m_list->GetItemCount(), 21);
  EXPECT_EQ(Cell(20, 0), L"21");
  // Delete with no step selected removes nothing.
  m_panel->OnButton(CDlgSetProgram::kIdDelete);
  EXPECT_EQ(m_panel->Steps().size(), 21u);
  m_panel->OnButton(CDlgSetProgram::kIdClear);
  EXPECT_TRUE(m_panel->Steps().empty());
  EXPECT_EQ(m_list->GetItemCount(), 20);
  EXPECT_EQ(Cell(0, 0), L"");
}

// The loop caption shows its whole text before the loop-count box, and the
// tab between "Set Temp." and "State" in the status box has a width.
TEST_F(ProgramEditorTest, LoopCaptionAndStatusLineShowTheirWholeText) {
  HWND caption = FindWindowExW(m_panel->m_hWnd, nullptr, L"STATIC", L"Loop Num. [1 - 9]");
  ASSERT_NE(caption, nullptr);
  RECT rc{}, box{};
  GetWindowRect(caption, &rc);
  GetWindowRect(Box(CDlgSetProgram::kIdLoopBox), &box);
  HDC dc = GetDC(caption);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(caption, WM_GETFONT, 0, 0)));
  SIZE text{};
  GetTextExtentPoint32W(dc, L"Loop Num. [1 - 9]", 17, &text);
  SelectObject(dc, old);
  ReleaseDC(caption, dc);
  EXPECT_LE(text.cx, rc.right - rc.left) << "the caption wraps its end away";
  EXPECT_LE(rc.right, box.left);

  HWND status = Box(CDlgSetProgram::kIdStatusBox);
  core::StatusRecord record;
  record.SetF64(0, 25.0);
  record.SetF64(8, 25.0);
  m_panel->OnStatus(record);
  const LRESULT line = SendMessageW(status, EM_LINEINDEX, 1, 0);
  wchar_t buffer[128] = {};
  *reinterpret_cast<WORD*>(buffer) = 127;
  const LRESULT length = SendMessageW(status, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buffer));
  const std::wstring second(buffer, static_cast<size_t>(length));
  const size_t tab = second.find(L'\t');
  ASSERT_NE(tab, std::wstring::npos) << std::string(second.begin(), second.end());
  POINTL before{}, after{};
  SendMessageW(status, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&before), line + static_cast<LPARAM>(tab));
  SendMessageW(status, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&after), line + static_cast<LPARAM>(tab) + 1);
  EXPECT_EQ(before.y, after.y);
  EXPECT_GE(after.x - before.x, 8) << "the tab has no width";
  SaveWindowPicture(TakeWindowPicture(m_panel->m_hWnd), "program-editor.bmp");
}

// Counts the WM_STEP_EDITED a dialog gets, by listening on its window.
int g_edited = 0;
WNDPROC g_panelProc = nullptr;
LRESULT CALLBACK CountingProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_STEP_EDITED) ++g_edited;
  return CallWindowProcW(g_panelProc, h, msg, w, l);
}

TEST_F(ProgramEditorTest, CellEditsClampCommitOnceAndGrowTheEditor) {
  g_edited = 0;
  g_panelProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(m_panel->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
  m_panel->OnButton(CDlgSetProgram::kIdInsert);
  const struct {
    int column;
    const wchar_t* typed;
    const wchar_t* cell;
  } cases[] = {{1, L"0", L"1"},         {1, L"abc", L"1"},   {1, L"2500", L"2000"},   {1, L"12.7", L"12"},
               {2, L"-400", L"-300.0"}, {2, L"abc", L"0.0"}, {2, L"1e999", L"300.0"}, {2, L"12.34", L"12.3"}};
  int commits = 0;
  for (const auto& c : cases) {
    Edit(0, c.column, c.typed);
    ++commits;
    EXPECT_EQ(Cell(0, c.column), c.cell) << c.typed;
    EXPECT_EQ(g_edited, commits) << c.typed;
  }
  EXPECT_EQ(m_panel->Steps()[0].minutes, 12);
  EXPECT_EQ(m_list->EndEdit(), 1) << "no edit open";
  EXPECT_EQ(g_edited, commits);

  // Escape ends the edit like Enter, keeping the text; the focus loss commits.
  m_list->BeginEdit(0, 1);
  m_list->Editor()->SetWindowText(L"7");
  m_list->Editor()->SendMessage(WM_KILLFOCUS);
  EXPECT_EQ(Cell(0, 1), L"7");
  EXPECT_EQ(g_edited, ++commits);

  // A long number widens the editor up to the list's right client edge.
  m_list->BeginEdit(0, 2);
  RECT before{}, client{};
  m_list->Editor()->GetWindowRect(&before);
  for (int i = 0; i < 60; ++i) m_list->Editor()->SendMessage(WM_CHAR, L'9', 0);
  RECT after{};
  m_list->Editor()->GetWindowRect(&after);
  m_list->GetClientRect(&client);
  MapWindowPoints(nullptr, m_list->m_hWnd, reinterpret_cast<POINT*>(&after), 2);
  MapWindowPoints(nullptr, m_list->m_hWnd, reinterpret_cast<POINT*>(&before), 2);
  EXPECT_GT(after.right, before.right);
  EXPECT_LE(after.right, client.right);
  // Double clicks on a "No." cell or an empty row open nothing.
  m_list->EndEdit();
  NMITEMACTIVATE act{};
  act.hdr = {m_list->m_hWnd, CDlgSetProgram::kIdStepList, static_cast<UINT>(NM_DBLCLK)};
  for (const auto& rc : {std::pair<int, int>{0, 0}, std::pair<int, int>{3, 1}}) {
    act.iItem = rc.first;
    act.iSubItem = rc.second;
    m_panel->SendMessage(WM_NOTIFY, CDlgSetProgram::kIdStepList, reinterpret_cast<LPARAM>(&act));
    EXPECT_FALSE(m_list->IsEditing()) << rc.first << "," << rc.second;
  }
  act.iItem = 0;
  act.iSubItem = 1;
  m_panel->SendMessage(WM_NOTIFY, CDlgSetProgram::kIdStepList, reinterpret_cast<LPARAM>(&act));
  EXPECT_TRUE(m_list->IsEditing());

  // Destroying the window while an edit is open commits nothing.
  m_list->Editor()->SetWindowText(L"55");
  const int before55 = g_edited;
  m_panel->DestroyWindow();
  EXPECT_EQ(g_edited, before55);
  ASSERT_EQ(m_panel->Steps().size(), 1u);
  EXPECT_NE(m_panel->Steps()[0].minutes, 55);
}

TEST_F(ProgramEditorTest, ProfilesAreSavedAndLoadedByTheFileRule) {
  for (int i = 0; i < 2; ++i) m_panel->OnButton(CDlgSetProgram::kIdInsert);
  Edit(1, 1, L"20");
  Edit(1, 2, L"45.5");
  EXPECT_EQ(m_panel->ProfileName(), L"");
  ASSERT_TRUE(m_panel->SaveProfileTo(m_dir + L"abc"));
  EXPECT_EQ(m_panel->ProfileName(), L"abc.lmr");
  const std::vector<uint8_t> want = {0x01, 0, 0, 0, 0x00, 0x00, 0xF0, 0x41, 0x14, 0, 0, 0, 0x00, 0x00, 0x36, 0x42};
  EXPECT_EQ(ReadBytes(m_dir + L"abc.lmr"), want);
  ASSERT_TRUE(m_panel->SaveProfileTo(m_dir + L"abc.lmr.bak"));
  EXPECT_EQ(ReadBytes(m_dir + L"abc.lmr.bak"), want);
  ASSERT_TRUE(m_panel->SaveProfileTo(m_dir + L"ABC.LMR"));
  EXPECT_EQ(m_panel->ProfileName(), L"ABC.LMR.lmr");
  // A save that cannot be written names nothing.
  m_panel->OnButton(CDlgSetProgram::kIdInsert);
  EXPECT_FALSE(m_panel->SaveProfileTo(m_dir + L"missing\\abc"));
  EXPECT_EQ(m_panel->ProfileName(), L"");

  WriteBytes(m_dir + L"three.lmr", {0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x41, 0x14, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x36, 0x42, 0x05, 0x00, 0x00, 0x00});
  ASSERT_TRUE(m_panel->LoadProfileFrom(m_dir + L"three"));
  EXPECT_EQ(m_panel->ProfileName(), L"three.lmr");
  const wchar_t* rows[3][3] = {{L"1", L"10", L"30.0"}, {L"2", L"20", L"45.5"}, {L"3", L"5", L"45.5"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Cell(r, c), rows[r][c]) << r << "," << c;
  EXPECT_EQ(Cell(3, 0), L"");

  // Too long, or missing: refused, the steps stay.
  WriteBytes(m_dir + L"long.lmr", std::vector<uint8_t>(7282 * 8, 0));
  EXPECT_FALSE(m_panel->LoadProfileFrom(m_dir + L"long.lmr"));
  EXPECT_FALSE(m_panel->LoadProfileFrom(m_dir + L"none.lmr"));
  EXPECT_EQ(m_panel->Steps().size(), 3u);
  EXPECT_EQ(m_panel->ProfileName(), L"three.lmr");
}

// A long run's log keeps every line past the rich edit's default 32,767
// characters, and its last line stays in sight, also after lines that wrap.
TEST_F(ProgramEditorTest, LongRunLogKeepsEveryLineAndItsEndInSight) {
  HWND log = Box(CDlgSetProgram::kIdRunLog);
  // Windows drops what the program adds past the limit (this rich edit grows
  // it to fit instead), so the limit itself must hold a long run.
  EXPECT_GE(SendMessageW(log, EM_GETLIMITTEXT, 0, 0), 1 << 20);
  for (int i = 0; i < 900; ++i)
    m_panel->AppendLog(i % 7 ? L"Total Loop: 9/ Current Step: 180"
                             : L"Step Control/Set-point Adjust, a line long enough to wrap in the box",
                       i % 2);
  m_panel->AppendLog(L"Operation Complete.", 1);
  const std::wstring text = rich_text::Text(log);
  EXPECT_GT(text.size(), 32767u);
  ASSERT_NE(text.rfind(L"Operation Complete."), std::wstring::npos);
  // The last line with text: the one before the empty line after its break.
  const LRESULT lines = SendMessageW(log, EM_GETLINECOUNT, 0, 0);
  const LRESULT last = SendMessageW(log, EM_LINEINDEX, static_cast<WPARAM>(lines - 2), 0);
  POINTL at{};
  SendMessageW(log, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), last);
  RECT client{};
  GetClientRect(log, &client);
  EXPECT_GE(at.y, 0);
  EXPECT_LT(at.y, client.bottom) << "the last line is out of sight";
}

TEST_F(ProgramEditorTest, StartNarrowsTheWindowAndStopWidensIt) {
  m_panel->OnButton(CDlgSetProgram::kIdInsert);
  m_panel->OnButton(CDlgSetProgram::kIdStart);
  ASSERT_TRUE(m_panel->Runner().Running());
  RECT rc{};
  m_panel->GetWindowRect(&rc);
  EXPECT_EQ(rc.right - rc.left, 376);
  for (UINT id : {CDlgSetProgram::kIdStart, CDlgSetProgram::kIdLoad, CDlgSetProgram::kIdInsert})
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_panel->m_hWnd, id))) << id;
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_panel->m_hWnd, CDlgSetProgram::kIdStop)));
  // The close key follows the right edge.
  RECT key{};
  GetWindowRect(GetDlgItem(m_panel->m_hWnd, CPanelDialog::kCloseKeyId), &key);
  EXPECT_EQ(rc.right - key.left, 30);
  m_panel->OnButton(CDlgSetProgram::kIdStop);
  EXPECT_FALSE(m_panel->Runner().Running());
  m_panel->GetWindowRect(&rc);
  EXPECT_EQ(rc.right - rc.left, 740);
  const std::wstring log = rich_text::Text(Box(CDlgSetProgram::kIdRunLog));
  for (const wchar_t* line : {L"Calculating step for control", L"Operation Start", L"Operation Stop by User"})
    EXPECT_NE(log.find(line), std::wstring::npos) << line;
  EXPECT_TRUE(g_frames.empty()) << "no document: nothing is commanded";
}

}  // namespace
