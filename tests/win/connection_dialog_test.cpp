// The Connection popup under Wine: its lists and defaults, what each button
// tells the owner, a refused selection, and opening the simulated port.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "WinApp.h"
#include "app/Globals.h"
#include "shell/DlgSetComm.h"
#include "shell/PortGlobals.h"
#include "shell/SerialReaderThread.h"

namespace {

// Collects the WM_EQUIPMENT_EVENT messages posted to it.
class Owner : public fw::CWnd {
public:
  std::vector<std::pair<WPARAM, LPARAM>> events;
  bool Make() {
    fw::CWnd::RegisterClass(L"ConnTestOwner");
    return CreateEx(0, L"ConnTestOwner", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  }

protected:
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_EQUIPMENT_EVENT) {
      events.emplace_back(w, l);
      return 0;
    }
    return fw::CWnd::WindowProc(msg, w, l);
  }
};

// The dialog with its message boxes recorded instead of shown.
class TestDlg : public CDlgSetComm {
public:
  using CDlgSetComm::CDlgSetComm;
  std::vector<std::wstring> messages;

protected:
  void ShowMessage(const wchar_t* text) override { messages.emplace_back(text); }
};

std::vector<std::wstring> Items(HWND combo) {
  std::vector<std::wstring> items;
  const int n = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n && i < 300; ++i) {
    wchar_t buf[128] = {};
    if (::SendMessageW(combo, CB_GETLBTEXTLEN, i, 0) < 127) ::SendMessageW(combo, CB_GETLBTEXT, i, (LPARAM)buf);
    items.emplace_back(buf);
  }
  return items;
}

std::wstring Selected(HWND combo) {
  const int sel = static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
  if (sel < 0) return L"";
  return Items(combo)[static_cast<size_t>(sel)];
}

void Press(CDlgSetComm& dlg, UINT id) {
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dlg.GetDlgItem(id)));
}

template <class F>
bool PumpUntil(F done) {
  for (int i = 0; i < 200 && !done(); ++i) fw::WaitWithMessagePump(10);
  return done();
}

int SimPort() {
  const char* s = std::getenv("LUMO_SIM_COM");
  const int n = s ? std::atoi(s) : 0;
  return n >= 1 && n <= 255 ? n : 0;
}

// Wine fills SERIALCOMM once, from the serial devices present when the
// prefix starts, so a port linked later (the simulated one) is not there.
// The tests add their own entries and take them out again.
class ConnectionDialog : public testing::Test {
protected:
  void TearDown() override {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSerialComm, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    for (const std::wstring& name : added_) ::RegDeleteValueW(key, name.c_str());
    ::RegCloseKey(key);
  }
  bool AddPort(const std::wstring& name, const std::wstring& data) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSerialComm, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      return false;
    const LONG r = ::RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                    static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);
    if (r == ERROR_SUCCESS) added_.push_back(name);
    return r == ERROR_SUCCESS;
  }
  static constexpr wchar_t kSerialComm[] = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";

private:
  std::vector<std::wstring> added_;
};

}  // namespace

TEST_F(ConnectionDialog, ShowsItsListsWithTheirDefaults) {
  // Entries whose port name is no COM port 1..260 are skipped.
  for (const wchar_t* bad : {L"COM300", L"COMx", L"\\\\.\\COM7", L"COM0", L"COM261"})
    ASSERT_TRUE(AddPort(std::wstring(L"\\Device\\LumoTestBad") + bad, bad));
  ASSERT_TRUE(AddPort(L"\\Device\\VCP_LumoTest", L"COM260"));
  Owner owner;
  ASSERT_TRUE(owner.Make());
  TestDlg dlg(&owner);
  ASSERT_TRUE(dlg.CreateShown());
  EXPECT_EQ(dlg.m_strTitle, L"Connection");
  RECT wr;
  dlg.GetWindowRect(&wr);
  EXPECT_EQ(wr.right - wr.left, 250);
  EXPECT_EQ(wr.bottom - wr.top, 240);

  const std::vector<std::wstring> baud = Items(dlg.GetDlgItem(CDlgSetComm::kIdBaudList));
  ASSERT_EQ(baud.size(), g_strBaudRate.size());
  for (size_t i = 0; i < baud.size(); ++i) EXPECT_EQ(baud[i], g_strBaudRate[i]) << "kept unsorted";
  EXPECT_EQ(Selected(dlg.GetDlgItem(CDlgSetComm::kIdBaudList)), L"9600");
  EXPECT_EQ(Items(dlg.GetDlgItem(CDlgSetComm::kIdByteSizeList)),
            (std::vector<std::wstring>{L"4", L"5", L"6", L"7", L"8"}));
  EXPECT_EQ(Selected(dlg.GetDlgItem(CDlgSetComm::kIdByteSizeList)), L"8");
  EXPECT_EQ(Items(dlg.GetDlgItem(CDlgSetComm::kIdParityList)),
            (std::vector<std::wstring>{L"Even", L"Mark", L"No parity", L"Odd", L"Space"}));
  EXPECT_EQ(Selected(dlg.GetDlgItem(CDlgSetComm::kIdParityList)), L"No parity");
  EXPECT_EQ(Items(dlg.GetDlgItem(CDlgSetComm::kIdStopBitsList)), (std::vector<std::wstring>{L"1", L"1.5", L"2"}));
  EXPECT_EQ(Selected(dlg.GetDlgItem(CDlgSetComm::kIdStopBitsList)), L"1");

  // Whatever the registry lists, every item names a port 1..260 that is
  // not open, and the first one is selected.
  HWND ports = dlg.GetDlgItem(CDlgSetComm::kIdPortList);
  const std::vector<std::wstring> items = Items(ports);
  for (const std::wstring& item : items) {
    std::printf("port item: %ls\n", item.c_str());
    const int n = core::PortNumberFromItem(item);
    EXPECT_TRUE(n >= 1 && n <= 260) << "bad item";
    EXPECT_FALSE(IsPortOpen(n));
  }
  EXPECT_EQ(::SendMessageW(ports, CB_GETCURSEL, 0, 0), items.empty() ? CB_ERR : 0);
  for (const wchar_t* bad : {L"COM300", L"COMx", L"\\\\.\\COM7", L"COM0", L"COM261"})
    EXPECT_EQ(std::find(items.begin(), items.end(), bad), items.end());
  // A USB virtual port carries its mark; 260 is listed but refused on Open.
  EXPECT_NE(std::find(items.begin(), items.end(), L"COM260\t[USB]"), items.end());
  dlg.DestroyWindow();
}

TEST_F(ConnectionDialog, CloseAndCancelTellTheOwnerZeroAndARefusalTenThousand) {
  Owner owner;
  ASSERT_TRUE(owner.Make());
  TestDlg dlg(&owner);
  ASSERT_TRUE(dlg.CreateShown());
  Press(dlg, CDlgSetComm::kIdClose);
  Press(dlg, CDlgSetComm::kIdCancel);
  ASSERT_TRUE(PumpUntil([&] { return owner.events.size() >= 2; }));
  EXPECT_EQ(owner.events[0], std::make_pair(WPARAM{0}, LPARAM{1001}));
  EXPECT_EQ(owner.events[1], std::make_pair(WPARAM{0}, LPARAM{1001}));
  EXPECT_TRUE(dlg.messages.empty());

  // No port selected (an empty list looks the same): refused with its text.
  ::SendMessageW(dlg.GetDlgItem(CDlgSetComm::kIdPortList), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  Press(dlg, CDlgSetComm::kIdOpen);
  ASSERT_TRUE(PumpUntil([&] { return owner.events.size() >= 3; }));
  EXPECT_EQ(owner.events[2], std::make_pair(WPARAM{10000}, LPARAM{1001}));
  ASSERT_EQ(dlg.messages.size(), 1u);
  EXPECT_EQ(dlg.messages[0], L"Not available Send Port Number...");
  // The dialog stays until its owner destroys it.
  EXPECT_TRUE(dlg.IsWindow());
  dlg.DestroyWindow();
}

TEST_F(ConnectionDialog, PortsAbove255AreRefused) {
  ASSERT_TRUE(AddPort(L"\\Device\\LumoTest256", L"COM256"));
  Owner owner;
  ASSERT_TRUE(owner.Make());
  TestDlg dlg(&owner);
  ASSERT_TRUE(dlg.CreateShown());
  HWND ports = dlg.GetDlgItem(CDlgSetComm::kIdPortList);
  const LRESULT index = ::SendMessageW(ports, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), (LPARAM)L"COM256");
  ASSERT_NE(index, CB_ERR);
  ::SendMessageW(ports, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  EXPECT_FALSE(dlg.OpenSelectedPort());
  EXPECT_EQ(dlg.messages, std::vector<std::wstring>{L"Not available Send Port Number..."});
  EXPECT_FALSE(IsPortOpen(256));
  dlg.DestroyWindow();
}

TEST_F(ConnectionDialog, OpensTheSimulatedPortAndStartsItsReader) {
  const int sim = SimPort();
  if (!sim) GTEST_SKIP() << "LUMO_SIM_COM not set";
  // Registered as a USB virtual port: listed with its mark, opened by number.
  ASSERT_TRUE(AddPort(L"\\Device\\VCP_LumoSim", L"COM" + std::to_wstring(sim)));
  Owner owner;
  ASSERT_TRUE(owner.Make());
  auto dlg = std::make_unique<TestDlg>(&owner);
  ASSERT_TRUE(dlg->CreateShown());
  HWND ports = dlg->GetDlgItem(CDlgSetComm::kIdPortList);
  const std::wstring name = L"COM" + std::to_wstring(sim) + L"\t[USB]";
  const LRESULT index = ::SendMessageW(ports, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), (LPARAM)name.c_str());
  ASSERT_NE(index, CB_ERR);
  ::SendMessageW(ports, CB_SETCURSEL, static_cast<WPARAM>(index), 0);

  ::SetForegroundWindow(*dlg);
  ::RedrawWindow(*dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  fw::WaitWithMessagePump(300);
  // For a person taking a screenshot: the dialog, then its opened port list.
  if (const char* shot = std::getenv("LUMO_CONN_SHOT_MS")) {
    const int ms = std::atoi(shot) > 0 && std::atoi(shot) < 20000 ? std::atoi(shot) : 0;
    fw::WaitWithMessagePump(ms);
    ::SendMessageW(ports, CB_SHOWDROPDOWN, TRUE, 0);
    fw::WaitWithMessagePump(ms);
    ::SendMessageW(ports, CB_SHOWDROPDOWN, FALSE, 0);
  }

  Press(*dlg, CDlgSetComm::kIdOpen);
  ASSERT_TRUE(PumpUntil([&] { return !owner.events.empty(); }));
  EXPECT_EQ(owner.events[0], std::make_pair(static_cast<WPARAM>(sim), LPARAM{1001}));
  EXPECT_TRUE(dlg->messages.empty());
  EXPECT_EQ(dlg->GetPort(), sim);
  EXPECT_TRUE(IsPortOpen(sim));
  EXPECT_TRUE(IsSerialReaderRunning(sim));
  dlg.reset();  // what the owner does on code 1001

  // An open port is not offered again.
  TestDlg second(&owner);
  ASSERT_TRUE(second.CreateShown());
  EXPECT_EQ(::SendMessageW(second.GetDlgItem(CDlgSetComm::kIdPortList), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           (LPARAM)name.c_str()),
            CB_ERR);
  second.DestroyWindow();

  EXPECT_TRUE(StopReaderAndClosePort(sim));
  EXPECT_FALSE(IsSerialReaderRunning(sim));
}
