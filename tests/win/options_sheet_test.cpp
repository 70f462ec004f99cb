// The Options sheet on a real frame: its pages, the General page's writes to
// Setup.ini and the scale taking effect, the Graph page's colours and range
// edits against GraphSetup.ini.
#include <gtest/gtest.h>
#include <windows.h>

#include "frame_fixture.h"
#include "options/DlgOptions.h"
#include "options/GeneralPage.h"
#include "options/GraphPage.h"

namespace {

class OptionsSheet : public FrameTest {
protected:
  OptionsSheet() : FrameTest(L"lumo-options-") {}
  void TearDown() override {
    g_nTempScale = 0;
    FrameTest::TearDown();
  }
  std::wstring Config(const wchar_t* name) const { return m_dir + L"Config\\" + name; }
  static void Pick(HWND page, int id, int index) {
    HWND combo = GetDlgItem(page, id);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  }
  static std::wstring Read(const std::wstring& path, const wchar_t* section, const wchar_t* key) {
    wchar_t v[64] = {};
    GetPrivateProfileStringW(section, key, L"<none>", v, 64, path.c_str());
    return v;
  }
};

TEST_F(OptionsSheet, TwoPagesWithoutTheLinkOpeningOnGeneral) {
  CDlgOptions sheet(m_frame);
  ASSERT_TRUE(sheet.Create(CPropertySheetEx::kTemplateId, m_frame));
  EXPECT_EQ(sheet.GetPageCount(), 2);
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  EXPECT_EQ(sheet.GetPage(0)->GetTitle(), L"General");
  EXPECT_EQ(sheet.GetPage(1)->GetTitle(), L"Graph");
  EXPECT_TRUE(sheet.GeneralPage()->IsWindow());
  EXPECT_FALSE(sheet.GraphPage()->IsWindow()) << "a page is made when first shown";
  // The forwarders do nothing without the Server page.
  sheet.SetServerStatus(L"x");
  sheet.AddSlaveEntry(L"a@b.c", 1, 1);
  sheet.ClearSlaveList();
  EXPECT_EQ(sheet.GetServerLoginID(), L"");
  wchar_t title[32] = {};
  GetWindowTextW(sheet.m_hWnd, title, 32);
  EXPECT_STREQ(title, L"Options");
  sheet.DestroyWindow();
  EXPECT_TRUE(sheet.IsClosing());
}

TEST_F(OptionsSheet, GeneralPageWritesOnlyWhatTheUserChose) {
  ASSERT_TRUE(WriteAll(Config(L"Setup.ini"), "[GENERAL]\r\nTIME_SPAN=3000\r\nTEMP_SCALE=0\r\n"));
  CDlgOptions sheet(m_frame);
  ASSERT_TRUE(sheet.Create(CPropertySheetEx::kTemplateId, m_frame));
  HWND page = sheet.GeneralPage()->m_hWnd;
  EXPECT_EQ(SendMessageW(GetDlgItem(page, 1800), CB_GETCURSEL, 0, 0), CB_ERR) << "3000 is none of the choices";
  EXPECT_EQ(SendMessageW(GetDlgItem(page, 1801), CB_GETCURSEL, 0, 0), 0);
  sheet.ApplyPages();
  EXPECT_EQ(Read(Config(L"Setup.ini"), L"GENERAL", L"TIME_SPAN"), L"3000") << "nothing chosen, nothing written";

  Pick(page, 1800, 4);  // "60 Sec."
  EXPECT_TRUE(sheet.GeneralPage()->IsModified());
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet.m_hWnd, CPropertySheetEx::kIdApply)));
  Pick(page, 1801, 1);  // Fahrenheit
  sheet.ApplyPages();
  EXPECT_EQ(Read(Config(L"Setup.ini"), L"GENERAL", L"TIME_SPAN"), L"60000");
  EXPECT_EQ(Read(Config(L"Setup.ini"), L"GENERAL", L"TEMP_SCALE"), L"1");
  EXPECT_EQ(g_nTempScale, 1);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet.m_hWnd, CPropertySheetEx::kIdApply)));
  Pick(page, 1801, 0);
  sheet.ApplyPages();
  EXPECT_EQ(Read(Config(L"Setup.ini"), L"GENERAL", L"TEMP_SCALE"), L"0");
  EXPECT_EQ(g_nTempScale, 0);
  sheet.DestroyWindow();
}

// The Graph page in a sheet of its own, counting the integers-only message.
class CountingGraphPage : public CGraphPage {
public:
  using CGraphPage::CGraphPage;
  int m_nShown = 0;

protected:
  void ShowIntegersOnly() override { ++m_nShown; }
};

void OpenOnGraph(CPropertySheetEx& sheet, CountingGraphPage& page, CMainFrame* frame) {
  page.SetTitle(L"Graph");
  sheet.AddPage(&page);
  ASSERT_TRUE(sheet.Create(CPropertySheetEx::kTemplateId, frame));
  ASSERT_TRUE(page.IsWindow());
}

TEST_F(OptionsSheet, GraphPageColoursAndRangeReachTheFile) {
  ASSERT_TRUE(WriteAll(Config(L"GraphSetup.ini"),
                       "[GENERAL]\r\n[PSV]\r\nY_MIN_VALUE=-20\r\nY_MAX_VALUE=150\r\nLINE_COLOR_1=1,2,3\r\n"));
  CPropertySheetEx sheet(L"Options", m_frame);
  CountingGraphPage page(m_frame);
  OpenOnGraph(sheet, page, m_frame);
  if (HasFatalFailure()) return;
  HWND max = GetDlgItem(page.m_hWnd, CGraphPage::kIdMax);
  wchar_t text[16] = {};
  GetWindowTextW(GetDlgItem(page.m_hWnd, CGraphPage::kIdMin), text, 16);
  EXPECT_STREQ(text, L"-20");

  SetWindowTextW(max, L"1ab5");
  GetWindowTextW(max, text, 16);
  EXPECT_STREQ(text, L"15");
  EXPECT_EQ(page.m_nShown, 2) << "once for each run that removed a character";
  SetWindowTextW(max, L"500");
  GetWindowTextW(max, text, 16);
  EXPECT_STREQ(text, L"300");

  // PV shows the loaded colour; the "Default" entry stores its default.
  EXPECT_EQ(page.ColorButton(core::kColorPv).GetColor(), RGB(1, 2, 3));
  SendMessageW(page.ColorButton(core::kColorPv).m_hWnd, CColorPickButton::kMsgChoose, RGB(9, 9, 9), 1);
  EXPECT_EQ(page.Colors().Color(core::kColorPv), RGB(0, 255, 0));
  SendMessageW(page.ColorButton(core::kColorSv).m_hWnd, CColorPickButton::kMsgChoose, RGB(10, 20, 30), 0);
  EXPECT_TRUE(page.IsModified());
  sheet.ApplyPages();
  const std::wstring ini = Config(L"GraphSetup.ini");
  EXPECT_EQ(Read(ini, L"PSV", L"LINE_COLOR_1"), L"0,255,0");
  EXPECT_EQ(Read(ini, L"PV", L"LINE_COLOR_1"), L"0,255,0");
  EXPECT_EQ(Read(ini, L"PSV", L"LINE_COLOR_2"), L"10,20,30");
  EXPECT_EQ(Read(ini, L"SV", L"LINE_COLOR_1"), L"10,20,30");
  EXPECT_EQ(Read(ini, L"SV", L"Y_MAX_VALUE"), L"300");
  EXPECT_EQ(Read(ini, L"PSV", L"Y_MIN_VALUE"), L"-20");
  EXPECT_EQ(Read(ini, L"SV", L"Y_MIN_VALUE"), L"<none>") << "the minimum was not changed";
  EXPECT_EQ(Read(ini, L"GENERAL", L"GRAPH_BACKGROUND_COLOR"), L"<none>");
  sheet.DestroyWindow();
}

// The range written is the one the edits show, each bound within -200..300:
// the fuzz target's sequence, then OK while the page waits for more typing.
TEST_F(OptionsSheet, GraphPageKeepsTheRangeItsEditsShow) {
  ASSERT_TRUE(WriteAll(Config(L"GraphSetup.ini"), "[GENERAL]\r\n[PSV]\r\nY_MIN_VALUE=-20\r\nY_MAX_VALUE=150\r\n"));
  CPropertySheetEx sheet(L"Options", m_frame);
  CountingGraphPage page(m_frame);
  OpenOnGraph(sheet, page, m_frame);
  if (HasFatalFailure()) return;
  HWND min = GetDlgItem(page.m_hWnd, CGraphPage::kIdMin);
  HWND max = GetDlgItem(page.m_hWnd, CGraphPage::kIdMax);
  auto textOf = [](HWND h) {
    wchar_t text[16] = {};
    GetWindowTextW(h, text, 16);
    return std::wstring(text);
  };
  SetWindowTextW(max, L"-");
  for (const wchar_t* t : {L"2", L"20", L"202", L"2020"}) SetWindowTextW(min, t);
  for (const wchar_t* t : {L"-0", L"-02"}) SetWindowTextW(max, t);
  EXPECT_EQ(textOf(min), L"299");
  EXPECT_EQ(textOf(max), L"300");
  sheet.ApplyPages();
  const std::wstring ini = Config(L"GraphSetup.ini");
  EXPECT_EQ(Read(ini, L"PSV", L"Y_MIN_VALUE"), L"299");
  EXPECT_EQ(Read(ini, L"PSV", L"Y_MAX_VALUE"), L"300");

  // "2" in the maximum under a minimum of 100 waits for more typing; OK takes
  // it as it stands: above the minimum, 101.
  SetWindowTextW(min, L"100");
  SetWindowTextW(max, L"2");
  sheet.ApplyPages();
  EXPECT_EQ(textOf(max), L"101");
  EXPECT_EQ(Read(ini, L"PSV", L"Y_MIN_VALUE"), L"100");
  EXPECT_EQ(Read(ini, L"PSV", L"Y_MAX_VALUE"), L"101");
  sheet.DestroyWindow();
}

}  // namespace
