// The Server page and the account dialog on a real frame without a server:
// the view modes, the login check, the slave rows and their choice, and the
// account dialog's OK rules and refusal of over-long input.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "frame_fixture.h"
#include "window_picture.h"
#include "options/DlgChangePasswd.h"
#include "options/ServerSetPage.h"
#include "server/server_frame.h"

namespace {

class ServerPage : public FrameTest {
protected:
  ServerPage() : FrameTest(L"lumo-server-page-") {}
  void SetUp() override {
    FrameTest::SetUp();
    m_sheet = std::make_unique<CPropertySheetEx>(L"Options", m_frame);
    m_page = std::make_unique<CServerSetPage>(m_frame, nullptr);
    m_page->SetTitle(L"Server");
    m_sheet->AddPage(m_page.get());
  }
  void TearDown() override {
    m_sheet.reset();
    m_page.reset();
    FrameTest::TearDown();
  }
  void Open() {
    ASSERT_TRUE(m_sheet->Create(CPropertySheetEx::kTemplateId, m_frame));
    m_sheet->ShowWindow(SW_SHOWNOACTIVATE);
  }
  // The link hears a master's (detail 1) or a slave's (2) login reply.
  void LoggedInAs(uint8_t detail) {
    core::ServerLink& link = m_frame->Server().Link();
    link.QueueServerRequest(core::BuildServerFrame(core::kSrvLogin, 0, 0, nullptr, 0));
    const auto reply = core::BuildServerFrame(1, 0, 0, &detail, 1);
    link.OnServerDataReceived(reply.data(), reply.size());
  }
  HWND Item(int id) const { return GetDlgItem(m_page->m_hWnd, id); }
  bool Visible(int id) const { return IsWindowVisible(Item(id)) != FALSE; }
  bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
  std::wstring Text(int id) const {
    wchar_t t[128] = {};
    GetWindowTextW(Item(id), t, 128);
    return t;
  }
  bool Checked(int id) const { return SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

  std::unique_ptr<CPropertySheetEx> m_sheet;
  std::unique_ptr<CServerSetPage> m_page;
};

TEST_F(ServerPage, LoggedOutLoginWaitsForAnAddressAndFourCharacters) {
  Open();
  EXPECT_EQ(m_page->ViewMode(), CServerSetPage::kLoggedOut);
  EXPECT_EQ(Text(1913), L"Login");
  EXPECT_EQ(Text(1912), L"New account");
  EXPECT_FALSE(Visible(1920));
  EXPECT_FALSE(Visible(1910));
  EXPECT_TRUE(Visible(1932));
  struct Case {
    const wchar_t *id, *password;
    bool enabled;
  } cases[] = {{L"a@b.c", L"abcd", true},
               {L"a@b.c", L"abc", false},
               {L"a@bc", L"abcd", false},
               {L"a.@b.c", L"abcd", false},
               {L"boss@example.com", L"boss1234", true}};
  for (const Case& c : cases) {
    SetWindowTextW(Item(1900), c.id);
    SetWindowTextW(Item(1901), c.password);
    EXPECT_EQ(Enabled(1913), c.enabled) << c.id << " / " << c.password;
  }
}

TEST_F(ServerPage, AMasterSeesTheListAndChoosesRows) {
  LoggedInAs(1);
  ASSERT_TRUE(m_frame->Server().Link().Master());
  Open();
  m_page->SetViewMode(CServerSetPage::kLoggedIn);
  EXPECT_EQ(Text(1913), L"Logout");
  EXPECT_EQ(Text(1912), L"Modify Group ID");
  EXPECT_TRUE(Visible(1920) && Visible(1910) && Visible(1911) && Visible(1914));
  EXPECT_FALSE(Enabled(1911));
  EXPECT_FALSE(Enabled(1912));
  EXPECT_FALSE(Visible(1901) || Visible(1932));

  m_page->ClearSlaveList();
  for (int i = 0; i < 21; ++i) m_page->AddSlaveEntry("s" + std::to_string(i) + "@x.y", i == 0, i != 0);
  EXPECT_EQ(m_page->SlaveCount(), 20) << "the list shows 20 at most";
  CListSlave& list = m_page->SlaveList();
  EXPECT_EQ(list.GetItemCount(), 20);
  EXPECT_EQ(list.CellText(0, 0), L"1");
  EXPECT_EQ(list.CellText(0, 2), L"Allowed");
  EXPECT_EQ(list.CellText(0, 3), L"HIDE");
  EXPECT_EQ(list.CellText(19, 1), L"s19@x.y");

  // Choosing row 2 (by keyboard or click) fills the slave fields.
  LVITEMW item{};
  item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list.m_hWnd, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(m_page->SelectedRow(), 2);
  EXPECT_EQ(Text(1902), L"s1@x.y");
  EXPECT_FALSE(Checked(1930));
  EXPECT_TRUE(Checked(1931));
  EXPECT_TRUE(Enabled(1911) && Enabled(1912));

  // After clearing, an empty row chosen empties the field again.
  m_page->ClearSlaveList();
  SendMessageW(list.m_hWnd, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(m_page->SelectedRow(), 0);
  EXPECT_EQ(Text(1902), L"");
  EXPECT_FALSE(Enabled(1911));
  EXPECT_FALSE(Enabled(1912));

  m_page->SetViewMode(CServerSetPage::kAddingSlave);
  EXPECT_EQ(Text(1913), L"Save");
  EXPECT_EQ(Text(1912), L"Cancel");
  EXPECT_TRUE(Visible(1903) && Checked(1930) && Checked(1931));
  EXPECT_FALSE(Visible(1910) || Visible(1911));
}

TEST_F(ServerPage, ASlaveSeesOnlyItsOwnPermissions) {
  LoggedInAs(2);
  Open();
  m_page->SetViewMode(CServerSetPage::kLoggedIn);
  EXPECT_EQ(Text(1912), L"Modify");
  EXPECT_TRUE(Enabled(1912));
  EXPECT_FALSE(Visible(1920) || Visible(1910) || Visible(1911) || Visible(1914) || Visible(1902) || Visible(1930));
  EXPECT_TRUE(Visible(1931));
  EXPECT_FALSE(Enabled(1931));
  m_page->AddSlaveEntry("me@x.y", false, true);
  EXPECT_TRUE(Checked(1931));
  EXPECT_FALSE(Checked(1930));
  EXPECT_EQ(m_page->SlaveCount(), 0);
}

// The wide buttons' captions, bold and white, keep clear of the face's rim
// on both sides, in the logged-out and the master's views.
TEST_F(ServerPage, WideButtonCaptionsStayClearOfTheRim) {
  auto check = [this](int id) {
    ASSERT_TRUE(Visible(id)) << id;
    const WindowPicture p = TakeWindowPicture(Item(id));
    ASSERT_GT(p.width, 10) << id;
    SaveWindowPicture(p, ("server-button-" + std::to_string(id) + ".bmp").c_str());
    int first = p.width, last = -1;
    for (int y = 3; y < p.height - 3; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const uint32_t c = p.At(x, y);
        if (((c >> 16) & 0xFF) >= 0xE0 && ((c >> 8) & 0xFF) >= 0xE0 && (c & 0xFF) >= 0xE0) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
    }
    ASSERT_LE(first, last) << id << ": no caption ink";
    EXPECT_GE(first, 5) << Text(id) << ": caption at the left rim";
    EXPECT_LE(last, p.width - 6) << Text(id) << ": caption at the right rim";
  };
  Open();
  check(1912);  // "New account"
  m_sheet->DestroyWindow();
  LoggedInAs(1);
  Open();
  m_page->SetViewMode(CServerSetPage::kLoggedIn);
  check(1913);  // "Logout"
  check(1914);  // "Change password"
}

// The account dialog, modeless, counting its refusals.
class TestAccountDialog : public CDlgChangePasswd {
public:
  using CDlgChangePasswd::CDlgChangePasswd;
  int m_nRefused = 0;

protected:
  void ShowRefusal(const std::wstring&) override { ++m_nRefused; }
};

TEST_F(ServerPage, AccountDialogOkRulesAndOverLongInput) {
  Open();
  {
    TestAccountDialog dlg(m_page.get(), 2);
    ASSERT_TRUE(dlg.Create(332, m_page.get()));
    wchar_t caption[32] = {};
    GetWindowTextW(dlg.m_hWnd, caption, 32);
    EXPECT_STREQ(caption, L"Create ID");
    EXPECT_FALSE(dlg.IsOkEnabled());
    SetWindowTextW(GetDlgItem(dlg.m_hWnd, 1950), L"new@example.com");
    SetWindowTextW(GetDlgItem(dlg.m_hWnd, 1951), L"abc");
    EXPECT_FALSE(dlg.IsOkEnabled()) << "three characters are too few";
    SetWindowTextW(GetDlgItem(dlg.m_hWnd, 1951), L"abcdefghijklmnopqrstu");  // 21
    EXPECT_TRUE(dlg.IsOkEnabled());
    SendMessageW(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(1941, BN_CLICKED), 0);
    EXPECT_EQ(dlg.m_nRefused, 1);
    EXPECT_TRUE(dlg.GetPassword().empty()) << "nothing is taken from refused input";
    SetWindowTextW(GetDlgItem(dlg.m_hWnd, 1951), L"abcd");
    SendMessageW(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(1941, BN_CLICKED), 0);
    EXPECT_EQ(dlg.GetID(), L"new@example.com");
    EXPECT_EQ(dlg.GetPassword(), L"abcd");
    dlg.DestroyWindow();
  }
  {
    TestAccountDialog dlg(m_page.get(), 1);
    ASSERT_TRUE(dlg.Create(332, m_page.get()));
    HWND show = GetDlgItem(dlg.m_hWnd, 1960);
    SetWindowTextW(GetDlgItem(dlg.m_hWnd, 1950), L"pass1");
    SetWindowTextW(GetDlgItem(dlg.m_hWnd, 1951), L"pass2");
    EXPECT_FALSE(dlg.IsOkEnabled());
    SetWindowTextW(GetDlgItem(dlg.m_hWnd, 1950), L"");
    SetWindowTextW(GetDlgItem(dlg.m_hWnd, 1951), L"");
    SendMessageW(show, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(1960, BN_CLICKED), reinterpret_cast<LPARAM>(show));
    EXPECT_TRUE(dlg.IsOkEnabled()) << "the permissions change alone";
    SendMessageW(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(1941, BN_CLICKED), 0);
    EXPECT_TRUE(dlg.GetPassword().empty());
    EXPECT_TRUE(dlg.m_bShow);
    dlg.DestroyWindow();
  }
}

}  // namespace
