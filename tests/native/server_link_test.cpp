// The data-server link on a fake clock: addresses, keep-alive, watchdog,
// reply time-out, the login road, re-login, and what a misbehaving server
// can and cannot make it do.
#include <gtest/gtest.h>

#include "server_link_fakes.h"

namespace {

using namespace serverfakes;
using core::ServerLink;

class Link : public ::testing::Test {
protected:
  Link() : link(transport, clock, host) {
    clock.link = &link;
    core::ServerAddresses a;
    a.numeric = L"127.0.0.1";
    a.hostName = L"data.example";
    link.SetAddresses(a);
    transport.answers[L"data.example"] = 7;
  }
  void Connect() {
    link.Start();
    clock.Advance(200);
    ASSERT_TRUE(link.Connected());
  }
  void Receive(const Bytes& b) { link.OnServerDataReceived(b.data(), b.size()); }
  // Login through the sheet as the Server page does it, to the reporting state.
  void Login() {
    link.SetSheet(&sheet);
    link.QueueServerRequest(core::BuildServerFrame(0x13, 0, 0, nullptr, 0));
    Receive(Reply(1, 0, 2));  // slave
    ASSERT_EQ(transport.CountCommand(0x19), 1u);
    Receive(Reply(1));
    ASSERT_TRUE(link.Reporting());
  }

  Transport transport;
  Clock clock;
  Host host;
  Sheet sheet;
  ServerLink link;
};

TEST_F(Link, NumericAddressFirstThenHostNameThenEveryMinute) {
  transport.answers.clear();
  link.Start();
  clock.Advance(200);
  EXPECT_EQ(transport.attempts, (std::vector<std::wstring>{L"127.0.0.1", L"data.example"}));
  EXPECT_FALSE(link.Connected());
  clock.Advance(59000);
  EXPECT_EQ(transport.attempts.size(), 2u);
  transport.answers[L"data.example"] = 7;
  clock.Advance(1200);
  EXPECT_EQ(transport.attempts.size(), 4u);
  EXPECT_TRUE(link.Connected());
  EXPECT_EQ(link.ConnectionId(), 7);
}

TEST_F(Link, KeepAliveEvery20sAndWatchdogAt60s) {
  Connect();
  clock.Advance(20000);
  EXPECT_EQ(transport.sent, (std::vector<Bytes>{{0x05}}));
  clock.Advance(30000);
  Receive({0x05});  // at 50 s: the watchdog starts again
  clock.Advance(59000);
  EXPECT_TRUE(link.Connected());
  EXPECT_EQ(transport.sent.size(), 5u);
  clock.Advance(1000);  // 60 s of silence
  EXPECT_EQ(transport.disconnects, (std::vector<int32_t>{7}));
  EXPECT_TRUE(link.LoginPending());
  EXPECT_FALSE(link.Connected());
  clock.Advance(200);  // reconnect at once, numeric address first
  EXPECT_TRUE(link.Connected());
}

TEST_F(Link, TwoResendsThenNoResponseAndTheRequestStays) {
  Connect();
  link.SendVersionToServer();
  clock.Advance(14999);
  EXPECT_EQ(transport.CountCommand(0x19), 3u);
  EXPECT_EQ(host.noResponse, 0);
  clock.Advance(1);
  EXPECT_EQ(host.noResponse, 1);
  EXPECT_EQ(link.Queue().Count(), 1u);
  EXPECT_EQ(link.RetryCount(), 0u);
}

TEST_F(Link, FramesThatAreNoReplyDoNotHideALostOne) {
  Connect();
  host.windows[1001] = {0x0401, true};
  link.SendVersionToServer();
  for (int s = 0; s < 15; ++s) {
    Receive(core::BuildServerFrame(0x26, 1005, 0, Bytes{0}.data(), 1));  // no such window
    Receive(core::BuildServerFrame(0x01, 1001, 0, Bytes{1}.data(), 1));  // some device's reply
    clock.Advance(1000);
  }
  EXPECT_EQ(host.noResponse, 1);
}

TEST_F(Link, LoginRoadToReportingAndTheLists) {
  Connect();
  host.windows[1001] = {0x0401, true};
  host.windows[2002] = {150, false};  // a window of a loaded file
  Login();
  EXPECT_EQ(link.LoginId(), L"master@example.com");
  EXPECT_EQ(host.saved.size(), 1u);
  EXPECT_EQ(sheet.status.back(), L"Login success.");
  // A slave: the flag (1) and the presence list follow at once.
  ASSERT_EQ(link.Queue().Count(), 2u);
  EXPECT_EQ(link.Queue().Head()->bytes[1], 0x18);
  EXPECT_EQ(link.Queue().Head()->bytes[14], 1);
  Receive(Reply(1, 0, 'T', {'T', 'a', ':', ':', 'F', 'T', 'b'}));
  EXPECT_EQ(sheet.slaves, (std::vector<std::string>{"TTa", "FTb"}));
  const core::QueuedFrame* list = link.Queue().Head();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->length, 22u) << "only the window with a port";
  const size_t beforeFailures = sheet.status.size();
  // A failed reply to a presence list goes to the account handler and
  // takes the head.
  while (!link.Queue().Empty()) Receive(Reply(0, 0, 0));
  EXPECT_EQ(sheet.status.size(), beforeFailures);
}

TEST_F(Link, AccountFailureTexts) {
  Connect();
  link.SetSheet(&sheet);
  struct Case {
    uint8_t command, detail;
    const wchar_t* text;
  } cases[] = {{0x13, 3, L"Login failed : Error password."},
               {0x13, 4, L"Login failed : Is already connected."},
               {0x13, 9, L"Login failed : "},
               {0x11, 1, L"Register fails : ID already exists."},
               {0x12, 5, L"Delete failed : ID does not exist."},
               {0x50, 6, L"Relogin failed."}};
  for (const Case& c : cases) {
    link.QueueServerRequest(core::BuildServerFrame(c.command, 0, 0, nullptr, 0));
    Receive(Reply(0, 0, c.detail));
    EXPECT_EQ(sheet.status.back(), c.text);
    while (!link.Queue().Empty()) Receive(Reply(2));  // follow-ups; any result takes the head
  }
  link.QueueServerRequest(core::BuildVersionFrame("1.0.0.0"));
  Receive(Reply(0));
  EXPECT_EQ(sheet.messages.back(),
            L"Please update to the new version.\nRestart the software, please use the online automatic update.");
  EXPECT_FALSE(link.Reporting());
}

// The page that asked learns of each reply after the link has handled it,
// and of a time-out, so that its success text follows the server's answer.
TEST_F(Link, TheSheetHearsEveryAnswerAndTimeOut) {
  Connect();
  link.SetSheet(&sheet);
  link.QueueServerRequest(core::BuildServerFrame(0x17, 0, 0, nullptr, 0));
  Receive(Reply(0, 0, 7));
  ASSERT_EQ(sheet.answered, (std::vector<std::string>{"23:0:7"}));
  while (!link.Queue().Empty()) Receive(Reply(1));  // the flag request that follows
  sheet.answered.clear();
  link.QueueServerRequest(core::BuildServerFrame(0x10, 0, 0, nullptr, 0));
  clock.Advance(15000);
  EXPECT_EQ(sheet.answered, (std::vector<std::string>{"16:timeout"}));
  Receive(Reply(1, 0, 0x10));  // a late answer still counts
  EXPECT_EQ(sheet.answered.back(), "16:1:16");
  EXPECT_EQ(sheet.messages.back(), L"Master ID Creating success.");
}

TEST_F(Link, ReloginAfterALostLinkWithoutTheSheet) {
  Connect();
  Login();
  link.SetSheet(nullptr);
  while (!link.Queue().Empty()) Receive(Reply(1));
  clock.Advance(60000);  // silence
  EXPECT_FALSE(link.Reporting());
  transport.sent.clear();
  clock.Advance(200);
  ASSERT_TRUE(link.Connected());
  ASSERT_EQ(transport.CountCommand('P'), 1u);
  EXPECT_EQ(transport.sent[0], core::BuildReloginFrame(L"master@example.com"));
  EXPECT_FALSE(link.LoginPending());
  Receive(Reply(1, 0, 0x10));
  EXPECT_TRUE(link.Master());
  Receive(Reply(1));  // the version
  EXPECT_TRUE(link.Reporting());
}

TEST_F(Link, NoReloginWithoutAStoredId) {
  Connect();
  clock.Advance(60200);
  EXPECT_TRUE(link.Connected());
  EXPECT_EQ(transport.CountCommand('P'), 0u);
  EXPECT_TRUE(link.LoginPending());
}

// A window without a port gets the command too: it carries it out nowhere
// and echoes it.
TEST_F(Link, RemoteCommandsReachRegisteredWindowsOnlyWhileReporting) {
  Connect();
  host.windows[1001] = {0x0401, true};
  host.windows[1002] = {0x0401, false};
  const Bytes run = core::BuildServerFrame(0x40, 1001, 0x0401, Bytes{1, 0}.data(), 2);
  const Bytes runNoPort = core::BuildServerFrame(0x40, 1002, 0x0401, Bytes{1, 0}.data(), 2);
  const Bytes runNoWindow = core::BuildServerFrame(0x40, 1005, 0x0401, Bytes{1, 0}.data(), 2);
  Receive(run);
  Receive(runNoPort);
  EXPECT_TRUE(host.delivered.empty()) << "not logged in";
  Login();
  while (!link.Queue().Empty()) Receive(Reply(1));
  Receive(runNoWindow);
  Receive(runNoPort);
  Receive(run);
  ASSERT_EQ(host.delivered.size(), 2u);
  EXPECT_EQ(host.delivered[0], std::make_pair(uint16_t{1002}, runNoPort));
  EXPECT_EQ(host.delivered[1].first, 1001);
}

TEST_F(Link, StatusReportsAreBoundedOtherRequestsAreNot) {
  Connect();
  link.SendVersionToServer();  // never answered
  const Bytes report = core::BuildServerFrame(0x20, 1001, 0x0401, Bytes{1}.data(), 1);
  size_t taken = 0;
  for (int i = 0; i < 100; ++i) taken += link.QueueServerRequest(report);
  EXPECT_EQ(taken, ServerLink::kStatusReportBound - 1);
  EXPECT_TRUE(link.QueueServerRequest(core::BuildPresenceFrame(1001, 0x0401, true)));
  EXPECT_EQ(link.Queue().Count(), ServerLink::kStatusReportBound + 1);
  EXPECT_FALSE(link.QueueServerRequest(Bytes(201, 0x02))) << "longer than a queue element";
}

TEST_F(Link, StaleBytesDoNotJoinTheNextConnection) {
  Connect();
  Login();
  while (!link.Queue().Empty()) Receive(Reply(1));
  const Bytes command = core::BuildServerFrame(0x40, 1001, 0x0401, Bytes{1, 1}.data(), 2);
  host.windows[1001] = {0x0401, true};
  Receive(Bytes(command.begin(), command.begin() + 10));
  clock.Advance(60200);  // dropped, reconnected
  EXPECT_EQ(link.Assembler().Buffered(), 0u);
  link.SetSheet(nullptr);
  Receive(Reply(1, 0, 0x11));  // the re-login's reply
  EXPECT_EQ(transport.CountCommand(0x19), 2u);
}

TEST_F(Link, DeviceFrameForNoWindowRemovesItsWaitingFrames) {
  Connect();
  link.SendVersionToServer();
  link.QueueServerRequest(core::BuildServerFrame(0x20, 1003, 0x0401, nullptr, 0));
  link.QueueServerRequest(core::BuildPresenceFrame(1003, 0x0401, false));
  Receive(core::BuildServerFrame(0x01, 1003, 0, Bytes{1}.data(), 1));
  ASSERT_EQ(link.Queue().Count(), 2u);
  EXPECT_EQ(link.Queue().At(1)->bytes[1], 0x25) << "presence frames stay";
}

// A peer that takes nothing more (it stopped reading) while it still sends
// keep-alives: given up after the watchdog's time from the first refusal,
// then rebuilt as after a silent server.
TEST_F(Link, ASendStalledForTheWatchdogsTimeDropsTheLink) {
  Connect();
  Login();
  link.SetSheet(nullptr);
  while (!link.Queue().Empty()) Receive(Reply(1));
  transport.refuse = true;
  for (int s = 0; s < 7; ++s) {  // the first refusal is the keep-alive at 20 s
    clock.Advance(10000);
    Receive({0x05});
  }
  clock.Advance(9999);
  EXPECT_TRUE(transport.disconnects.empty()) << "the server still talks, and 60 s have not passed";
  EXPECT_GE(transport.refused, 3u);
  clock.Advance(1);
  EXPECT_EQ(transport.disconnects, (std::vector<int32_t>{7}));
  EXPECT_FALSE(link.Reporting());
  transport.refuse = false;
  clock.Advance(200);
  ASSERT_TRUE(link.Connected());
  EXPECT_EQ(transport.sent.back(), core::BuildReloginFrame(L"master@example.com"));
}

TEST_F(Link, ASendTakenAgainEndsTheStall) {
  Connect();
  for (int s = 0; s < 12; ++s) {
    transport.refuse = s % 4 != 3;  // one keep-alive in three is taken
    clock.Advance(20000 - (s == 0 ? 200 : 0));
    Receive({0x05});
  }
  EXPECT_TRUE(transport.disconnects.empty());
  EXPECT_TRUE(link.Connected());
}

// A re-login completes without the Server page (the sheet opened while the
// link was down): the link's own ID stays, and is what the next lost link
// logs in with again; nothing is saved in place of the page's login.
TEST_F(Link, AReloginWithTheSheetOpenKeepsTheId) {
  Connect();
  Login();
  while (!link.Queue().Empty()) Receive(Reply(1));
  sheet.loginId.clear();  // no Server page, no ID field
  for (int lost = 0; lost < 2; ++lost) {
    transport.sent.clear();
    clock.Advance(60200);  // silence, then the link is rebuilt
    ASSERT_EQ(transport.CountCommand('P'), 1u);
    EXPECT_EQ(transport.sent.back(), core::BuildReloginFrame(L"master@example.com"));
    Receive(Reply(1, 0, 0x11));
    Receive(Reply(1));  // the version
    EXPECT_TRUE(link.Reporting());
    EXPECT_EQ(link.LoginId(), L"master@example.com");
    while (!link.Queue().Empty()) Receive(Reply(1));
  }
  EXPECT_EQ(host.saved.size(), 1u) << "only the page's own login";
}

// A slow user on the box of an answer: the request is off the queue and its
// time-out stopped before the box shows, so nothing is sent again and no
// second answer follows.
TEST_F(Link, AnAnswerEndsItsRequestBeforeItsMessageShows) {
  Connect();
  link.SetSheet(&sheet);
  sheet.whileShown = [&] {
    EXPECT_TRUE(link.Queue().Empty());
    clock.Advance(20000);
  };
  link.QueueServerRequest(core::BuildServerFrame(0x10, 0, 0, nullptr, 0));
  Receive(Reply(1, 0, 0x10));
  link.QueueServerRequest(core::BuildVersionFrame("1.0.0.0"));
  Receive(Reply(0));
  EXPECT_EQ(transport.CountCommand(0x10), 1u);
  EXPECT_EQ(transport.CountCommand(0x19), 1u);
  EXPECT_EQ(sheet.messages.size(), 2u);
  EXPECT_EQ(host.noResponse, 0);
  EXPECT_EQ(sheet.messages[0], L"Master ID Creating success.");
}

}  // namespace
