// The PT program pages' logic against frames and bytes computed by hand
// (and by Python): block addressing and codec, the Program page's state
// machine on a fake clock, the settings pages' copies and bounds, the time
// events, the viewer's rows and the run information.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bytes/bytes.h"
#include "crc/crc.h"
#include "panels/pt_program_block.h"
#include "panels/pt_program_page.h"
#include "panels/pt_program_settings.h"
#include "panels/pt_program_view.h"

using namespace core;

namespace {

constexpr uint32_t kA = 0x1101, kB = 0x1301;

std::string Hex(const std::vector<uint8_t>& b, bool crc = true) {
  std::vector<uint8_t> f = b;
  if (crc) AppendModbusCrc(f);
  std::string s;
  char buf[4];
  for (uint8_t v : f) {
    std::snprintf(buf, sizeof buf, s.empty() ? "%02X" : " %02X", v);
    s += buf;
  }
  return s;
}
std::string Frame(const PtRequest& r) { return Hex(PtRequestBytes(1, r)); }

StatusRecord Status(std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
  StatusRecord r;
  for (const auto& b : bytes) r.bytes[b.first] = b.second;
  return r;
}
// A program-mode record of program p (word 40).
StatusRecord ProgramStatus(uint16_t p, uint8_t b58 = 0x80) {
  StatusRecord r = Status({{58, b58}});
  PutU16BE(r.bytes + 40, p);
  return r;
}

std::vector<uint8_t> Echo6(uint16_t reg, uint16_t value) {
  std::vector<uint8_t> e(5, 6);
  PutU16BE(e.data() + 1, reg);
  PutU16BE(e.data() + 3, value);
  return e;
}
// The dialog gets a block write's echo as 4 bytes from the function code.
std::vector<uint8_t> Echo16(uint16_t reg) {
  std::vector<uint8_t> e(4, 16);
  PutU16BE(e.data() + 1, reg);
  return e;
}

// A page with the dialog's state and a clock that fires its timers.
struct ProgramRig {
  explicit ProgramRig(uint32_t model) : page(model) {
    host.notices = &notices;
    host.programNo = &programNo;
    host.buffer = &buffer;
    page.Create(host);
  }
  PtProgramPage page;
  PtNoticeQueue notices;
  uint16_t programNo = 0;
  PtProgramBuffer buffer;
  PtProgramHost host;
  uint32_t now = 0;
  std::multimap<uint32_t, uint32_t> due;
  std::vector<std::string> sent;
  std::vector<uint16_t> pageRequests;
  PtProgramEffects Take() {
    PtProgramEffects fx = page.TakeEffects();
    for (const auto& t : fx.timers) due.insert({now + t.second, t.first});
    for (const auto& r : fx.requests) sent.push_back(Frame(r));
    for (uint16_t p : fx.pageRequests) pageRequests.push_back(p);
    return fx;
  }
  void Status(const StatusRecord& r) {
    page.OnStatus(r, host);
    Take();
  }
  void Reply(uint16_t kind, uint8_t function, const std::vector<uint8_t>& d) {
    page.OnReadReply(kind, function, d.data(), static_cast<uint32_t>(d.size()), host);
    Take();
  }
  void Run(uint32_t until) {
    while (!due.empty() && due.begin()->first <= until) {
      now = due.begin()->first;
      const uint32_t id = due.begin()->second;
      due.erase(due.begin());
      page.OnTimer(id, host);
      Take();
    }
    now = until;
  }
};

ProgramBlock SampleBlock(PtSeries s) {
  ProgramBlock b = DefaultProgramBlock(s);
  b.schedulerCode = 3;
  b.paraSeconds = 5400;
  for (int k = 0; k < 10; ++k) {
    b.steps[k].stepTemperature = 20.0 + 5 * k;
    b.steps[k].stepSeconds = 600u * k;
    b.steps[k].stepCode = static_cast<uint16_t>(k % 5);
  }
  return b;
}

}  // namespace

TEST(PtProgramBlock, AddressingBothGroups) {
  for (int p = 1; p <= 10; ++p) {
    EXPECT_EQ(12 + 87 * p, ProgramBlockRegister(PtSeries::kGroupA, p));
    EXPECT_EQ(13 + 86 * p, ProgramBlockRegister(PtSeries::kGroupB, p));
  }
  EXPECT_EQ(968, ProgramBlockRegister(PtSeries::kGroupA, 10) + 87 - 1);
  EXPECT_EQ(958, ProgramBlockRegister(PtSeries::kGroupB, 10) + 86 - 1);
  PtRequest r;
  ASSERT_TRUE(ProgramBlockRead(PtSeries::kGroupA, 1, &r));
  EXPECT_EQ("01 04 00 63 00 57 41 EA", Frame(r));
  ASSERT_TRUE(ProgramBlockRead(PtSeries::kGroupB, 3, &r));
  EXPECT_EQ("01 04 01 0F 00 56 41 CB", Frame(r));
  EXPECT_EQ(pt_kind::kProgramBlock, r.kind);
  // No block outside 1..10, and none for a series without blocks (12 + 87 x
  // 65535 would wrap into another block).
  for (int p : {0, 11, -1, 65535}) {
    EXPECT_FALSE(ProgramBlockRead(PtSeries::kGroupA, p, &r)) << p;
    EXPECT_FALSE(ProgramBlockWrite(PtSeries::kGroupB, p, ProgramBlock(), 8, &r)) << p;
  }
  EXPECT_FALSE(ProgramBlockRead(PtSeries::k21, 1, &r));
  EXPECT_FALSE(ProgramBlockRead(PtSeries::kOther, 1, &r));
}

TEST(PtProgramBlock, WireLayoutByteForByte) {
  // Group A: paraTemperature1 50.0, step 1 3600 s, step 10 at 158-171,
  // paraCode at 172.
  std::vector<uint8_t> d(174, 0);
  const uint8_t t50[8] = {0, 0, 0, 0, 0, 0, 0x49, 0x40};
  std::copy(t50, t50 + 8, d.begin() + 6);
  const uint8_t s3600[4] = {0x10, 0x0E, 0, 0};
  std::copy(s3600, s3600 + 4, d.begin() + 40);
  d[158 + 7] = 0x40;  // step 10 temperature 2.0
  d[158 + 8] = 0x2A;  // 42 s
  d[158 + 13] = 4;    // code 4
  d[1] = 7;           // schedulerCode 7
  d[173] = 5;
  ProgramBlock b;
  ASSERT_TRUE(ParseProgramBlock(PtSeries::kGroupA, d.data(), 174, &b));
  EXPECT_EQ(50.0, b.paraTemperature1);
  EXPECT_EQ(3600u, b.steps[0].stepSeconds);
  EXPECT_EQ(2.0, b.steps[9].stepTemperature);
  EXPECT_EQ(42u, b.steps[9].stepSeconds);
  EXPECT_EQ(4, b.steps[9].stepCode);
  EXPECT_EQ(7, b.schedulerCode);
  EXPECT_EQ(5, b.paraCode);
  EXPECT_EQ(d, BuildProgramBlock(PtSeries::kGroupA, b));

  // Group B: 172 bytes, no paraCode either way.
  std::vector<uint8_t> db(d.begin(), d.begin() + 172);
  ASSERT_TRUE(ParseProgramBlock(PtSeries::kGroupB, db.data(), 172, &b));
  EXPECT_EQ(0, b.paraCode);
  b.paraCode = 9;
  EXPECT_EQ(db, BuildProgramBlock(PtSeries::kGroupB, b));

  // Replies of any other length are another request's answer.
  ProgramBlock kept = SampleBlock(PtSeries::kGroupA), out = kept;
  for (uint32_t n : {0u, 4u, 172u, 173u, 175u}) EXPECT_FALSE(ParseProgramBlock(PtSeries::kGroupA, d.data(), n, &out));
  for (uint32_t n : {4u, 171u, 174u}) EXPECT_FALSE(ParseProgramBlock(PtSeries::kGroupB, d.data(), n, &out));
  EXPECT_FALSE(ParseProgramBlock(PtSeries::k21, d.data(), 174, &out));
  EXPECT_EQ(kept, out);
  EXPECT_TRUE(BuildProgramBlock(PtSeries::kOther, kept).empty());
}

TEST(PtProgramBlock, ResetOfProgramTwo) {
  PtRequest r;
  ASSERT_TRUE(PtProgramResetWrite(PtSeries::kGroupA, 2, &r));
  EXPECT_EQ(pt_kind::kProgramReset, r.kind);
  std::string step;
  for (int k = 0; k < 10; ++k) step += " 00 00 00 00 00 00 59 40 00 00 00 00 00 00";
  EXPECT_EQ(
      "01 10 00 BA 00 57 AE 00 00 00 01 00 0A 00 00 00 00 00 00 49 40 00 00 00 00 00 00 F0 3F 00 00 00 00 00 "
      "00 00 01 00 0A" +
          step + " 00 05 11 EA",
      Frame(r));
  ASSERT_TRUE(PtProgramResetWrite(PtSeries::kGroupB, 10, &r));
  EXPECT_EQ(172u, r.block.size());
  EXPECT_EQ(873, r.reg);
  EXPECT_FALSE(PtProgramResetWrite(PtSeries::k22or23, 2, &r));
}

TEST(PtProgramPage, ModeWriteAndHandOver) {
  ProgramRig a(kA);
  a.Status(Status({{58, 0x00}}));
  EXPECT_EQ(std::vector<std::string>{"01 06 03 E9 00 01 99 BA"}, a.sent);
  EXPECT_EQ(PtProgramRun::kModeSent, a.page.RunCommand());
  a.Reply(8, 6, Echo6(1001, 1));
  EXPECT_EQ(PtProgramRun::kShown, a.page.RunCommand());

  // Running in the other mode: nothing written, the Basic page 500 ms later.
  ProgramRig b(kA);
  b.Status(Status({{58, 0x04}}));
  EXPECT_TRUE(b.sent.empty());
  EXPECT_EQ(PtProgramRun::kInactive, b.page.RunCommand());
  b.Run(499);
  EXPECT_TRUE(b.pageRequests.empty());
  b.Run(500);
  EXPECT_EQ(std::vector<uint16_t>{kPtPageRequestBasic}, b.pageRequests);

  // Another PT series sends nothing at all.
  ProgramRig c(0x2101);
  c.Status(Status({{58, 0x00}}));
  c.page.OnKey(2323);
  c.Take();
  EXPECT_TRUE(c.sent.empty());
}

TEST(PtProgramPage, ProgramNumberReadsItsBlock) {
  ProgramRig b(kB);
  b.Status(ProgramStatus(3));  // state 0 -> shown
  b.Status(ProgramStatus(3));
  EXPECT_EQ(3, b.programNo);
  EXPECT_EQ(std::vector<std::string>{"01 04 01 0F 00 56 41 CB"}, b.sent);
  EXPECT_FALSE(b.page.KeyItem(PtProgramPage::kView).enabled);

  const ProgramBlock sample = SampleBlock(PtSeries::kGroupB);
  const std::vector<uint8_t> wire = BuildProgramBlock(PtSeries::kGroupB, sample);
  b.host.blockProgram = 3;  // the dialog names the program the read asked for
  b.Reply(10, 4, std::vector<uint8_t>(4, 0));  // a shifted echo is no block
  EXPECT_FALSE(b.page.KeyItem(PtProgramPage::kView).enabled);
  EXPECT_EQ(0, b.buffer.program);
  b.host.blockProgram = 0;  // a block no read of the page asked for
  b.Reply(10, 4, wire);
  EXPECT_EQ(0, b.buffer.program);
  EXPECT_FALSE(b.page.KeyItem(PtProgramPage::kView).enabled);
  b.host.blockProgram = 3;
  b.Reply(10, 4, wire);
  EXPECT_EQ(sample, b.buffer.block);
  EXPECT_EQ(3, b.buffer.program);
  EXPECT_EQ(sample, b.page.Record());
  EXPECT_TRUE(b.page.KeyItem(PtProgramPage::kView).enabled);
  EXPECT_TRUE(b.page.KeyItem(PtProgramPage::kSettings).enabled);
  EXPECT_EQ("50.0", b.page.Box(b.page.TemperatureBox()).DisplayText());

  // Numbers outside 1..10 address nothing.
  b.sent.clear();
  b.Status(ProgramStatus(0));
  b.Status(ProgramStatus(11));
  b.Status(ProgramStatus(65535));
  EXPECT_TRUE(b.sent.empty());

  // A block write's echo re-reads a second later, a reset's at once.
  b.Status(ProgramStatus(3));
  b.sent.clear();
  b.Reply(8, 16, Echo16(271));
  b.Run(999);
  EXPECT_TRUE(b.sent.empty());
  b.Run(1000);
  EXPECT_EQ(std::vector<std::string>{"01 04 01 0F 00 56 41 CB"}, b.sent);
  b.Reply(9, 16, Echo16(271));
  EXPECT_EQ(2u, b.sent.size());
  b.Reply(9, 6, Echo6(979, 3));
  EXPECT_EQ(2u, b.sent.size());
}

TEST(PtProgramPage, RunHoldResumeKeys) {
  ProgramRig a(kA);
  a.Status(ProgramStatus(1));
  a.Status(ProgramStatus(1, 0x84));  // running
  EXPECT_FALSE(a.page.KeyItem(PtProgramPage::kRun).shown);
  EXPECT_TRUE(a.page.KeyItem(PtProgramPage::kStop).shown);
  EXPECT_TRUE(a.page.KeyItem(PtProgramPage::kHold).shown);
  EXPECT_FALSE(a.page.Box(0).Editable());
  a.sent.clear();
  for (uint32_t key : {2323u, 2324u, 2325u, 2326u, 2327u}) a.page.OnKey(key);
  a.Take();
  EXPECT_EQ((std::vector<std::string>{"01 06 03 EA 00 01 69 BA", "01 06 03 EA 00 00 A8 7A", "01 06 04 04 00 01 08 FB",
                                      "01 06 04 05 00 01 59 3B", "01 06 04 05 00 00 98 FB"}),
            a.sent);
  // The echo of HOLD shows RESUME before any status.
  a.Reply(8, 6, Echo6(1029, 1));
  EXPECT_FALSE(a.page.KeyItem(PtProgramPage::kHold).shown);
  EXPECT_TRUE(a.page.KeyItem(PtProgramPage::kResume).shown);
  a.Reply(8, 6, Echo6(1029, 0));
  EXPECT_TRUE(a.page.KeyItem(PtProgramPage::kHold).shown);

  // The number entered is written with kind 9; out of 1..10 nothing.
  a.sent.clear();
  a.page.OnValueEntered(2310, 7);
  a.page.OnValueEntered(2310, 0);
  a.page.OnValueEntered(2310, 11);
  a.Take();
  EXPECT_EQ(std::vector<std::string>{Frame(PtRequest::Write(989, 7, 9))}, a.sent);
}

TEST(PtProgramPage, StartSkipAndNotices) {
  ProgramRig a(kA);
  a.Status(ProgramStatus(1, 0x80));
  a.host.blockProgram = 1;
  a.Reply(10, 4, BuildProgramBlock(PtSeries::kGroupA, DefaultProgramBlock(PtSeries::kGroupA)));
  StatusRecord run = ProgramStatus(1, 0x84);
  a.Status(run);
  PutF64LE(run.bytes + 24, 31.5);
  a.Status(run);  // the first new program temperature is not shown
  EXPECT_EQ("50.0", a.page.Box(4).DisplayText());
  PutF64LE(run.bytes + 24, 32.5);
  a.Status(run);
  EXPECT_EQ("32.5", a.page.Box(4).DisplayText());

  // A condition present at the first status raises nothing; rising later
  // queues its code once.
  ProgramRig n(kA);
  n.Status(Status({{58, 0x80}, {59, 0x80}}));
  EXPECT_TRUE(n.notices.List().Empty());
  n.Status(Status({{58, 0x80}}));
  for (int i = 0; i < 3; ++i) n.Status(Status({{58, 0x80}, {59, 0x80}}));
  ASSERT_FALSE(n.notices.List().Empty());
  EXPECT_EQ(2, n.notices.List().Head());
  n.notices.List().Remove(2);
  EXPECT_TRUE(n.notices.List().Empty());
  // The popup closed: a condition still present is queued again.
  n.page.OnChildClosed(0, kPtNoticeClosed);
  n.Status(Status({{58, 0x80}, {59, 0x80}}));
  EXPECT_FALSE(n.notices.List().Empty());
}

// The settings key opens the menu only on the selected program's block:
// pressed before it came (or after its reply was lost) it reads the block
// again, and the menu opens when the block arrives.
TEST(PtProgramPage, SettingsOpenOnlyOnABlockThatWasRead) {
  ProgramRig a(kA);
  a.Status(ProgramStatus(2));
  a.Status(ProgramStatus(2));
  const std::string read2 = a.sent.back();  // the block read, whose reply is lost
  EXPECT_TRUE(a.page.KeyItem(PtProgramPage::kSettings).enabled);
  a.sent.clear();
  a.page.OnKey(2322);
  PtProgramEffects fx = a.Take();
  EXPECT_FALSE(fx.openSettings);
  EXPECT_FALSE(a.page.SettingsOpen());
  EXPECT_EQ(std::vector<std::string>{read2}, a.sent);
  a.page.OnKey(2322);
  EXPECT_FALSE(a.Take().openSettings);
  EXPECT_EQ(2u, a.sent.size());
  a.host.blockProgram = 2;  // the read the key asked for
  a.Reply(10, 4, BuildProgramBlock(PtSeries::kGroupA, SampleBlock(PtSeries::kGroupA)));
  EXPECT_TRUE(a.page.SettingsOpen());
  EXPECT_EQ(2, a.buffer.program);
  a.page.OnChildClosed(0, kPtSettingsClosed);
  a.Take();
  // The device selects program 5: the block of 2 is not the one to edit.
  a.Status(ProgramStatus(5));
  a.sent.clear();
  a.page.OnKey(2322);
  EXPECT_FALSE(a.Take().openSettings);
  ASSERT_EQ(1u, a.sent.size());
  a.host.blockProgram = 5;
  a.page.OnReadReply(10, 4, BuildProgramBlock(PtSeries::kGroupA, SampleBlock(PtSeries::kGroupA)).data(), 174, a.host);
  EXPECT_TRUE(a.Take().openSettings);
  EXPECT_EQ(5, a.buffer.program);

  // No program selected: nothing is read, and a block that comes later
  // does not open the menu by itself.
  ProgramRig none(kA);
  none.Status(ProgramStatus(0));
  none.Status(ProgramStatus(0));
  none.sent.clear();
  none.page.OnKey(2322);
  EXPECT_TRUE(none.sent.empty());
  none.Status(ProgramStatus(4));
  none.host.blockProgram = 4;
  none.Reply(10, 4, BuildProgramBlock(PtSeries::kGroupA, SampleBlock(PtSeries::kGroupA)));
  EXPECT_FALSE(none.page.SettingsOpen());
}

TEST(PtProgramPage, ChildPagesHideTheControls) {
  ProgramRig a(kA);
  a.Status(ProgramStatus(2));
  a.Status(ProgramStatus(2));
  a.host.blockProgram = 2;
  a.Reply(10, 4, BuildProgramBlock(PtSeries::kGroupA, SampleBlock(PtSeries::kGroupA)));
  a.page.OnKey(2322);
  PtProgramEffects fx = a.Take();
  EXPECT_TRUE(fx.openSettings);
  EXPECT_FALSE(a.page.KeyItem(PtProgramPage::kRun).shown);
  // With the menu open a block does not change the open page (it is only
  // told to show its copy again), nor bring the hidden keys back.
  a.page.OnReadReply(10, 4, BuildProgramBlock(PtSeries::kGroupA, SampleBlock(PtSeries::kGroupA)).data(), 174, a.host);
  fx = a.Take();
  EXPECT_TRUE(fx.settingsRefresh);
  EXPECT_FALSE(a.page.KeyItem(PtProgramPage::kView).enabled);
  // The steps page's view key: the menu closes and the viewer opens.
  a.page.OnChildClosed(kPtOpenViewer, kPtSettingsClosed);
  fx = a.Take();
  EXPECT_TRUE(fx.closeSettings && fx.openViewer);
  a.page.OnChildClosed(0, kPtViewerClosed);
  fx = a.Take();
  EXPECT_TRUE(fx.closeViewer);
  EXPECT_TRUE(a.page.KeyItem(PtProgramPage::kView).enabled);
  EXPECT_TRUE(a.page.KeyItem(PtProgramPage::kRun).shown);
  a.page.Destroy(a.host);
  EXPECT_EQ(ProgramBlock(), a.buffer.block);
}

TEST(PtProgramSettings, ParameterPage) {
  PtProgramBuffer buf{4, SampleBlock(PtSeries::kGroupA)};
  PtEditHost f{true, 0.0, 0.0};
  PtProgramParaPage page(kA, &buf);
  page.Create(f);
  EXPECT_EQ(-58, page.Box(1).Minimum());
  EXPECT_EQ(482, page.Box(1).Maximum());
  PtRequest r;
  EXPECT_FALSE(page.OnOk(&r));  // nothing entered, nothing sent
  page.OnValueEntered(2441, 2120, f);
  EXPECT_DOUBLE_EQ(100.0, page.Copy().paraTemperature1);
  EXPECT_EQ("212.0", page.Box(1).DisplayText());
  page.OnValueEntered(2443, 90, f);
  EXPECT_EQ(5400u, page.Copy().paraSeconds);
  ASSERT_TRUE(page.OnOk(&r));
  EXPECT_EQ(ProgramBlockRegister(PtSeries::kGroupA, 4), r.reg);
  EXPECT_EQ(pt_kind::kProgramWrite, r.kind);

  // The range pair sets the limits; group B has no code box.
  PtProgramParaPage b(kB, &buf);
  b.Create(PtEditHost{false, -20.9, 150.7});
  EXPECT_FALSE(b.BoxExists(0));
  EXPECT_EQ(-20, b.Box(1).Minimum());
  EXPECT_EQ(150, b.Box(2).Maximum());
  b.OnValueEntered(2440, 3, PtEditHost());
  EXPECT_FALSE(b.Modified());
}

TEST(PtProgramSettings, StepsWriteBackToTheirProgram) {
  const ProgramBlock sample = SampleBlock(PtSeries::kGroupA);
  PtProgramBuffer buf{3, sample};
  PtProgramStepsPage page(kA, &buf);
  PtEditHost c;
  page.Create(c);
  page.OnValueEntered(2470, 3, c);
  EXPECT_EQ(3, page.SelectedStep());
  page.OnValueEntered(2472, 1800, c);  // 30:00
  page.OnValueEntered(2470, 11, c);    // no such step: stays on 3
  EXPECT_EQ(3, page.SelectedStep());
  // The device has selected program 5 since: the copy still goes to 3.
  buf.program = 5;
  PtRequest r;
  ASSERT_TRUE(page.OnOk(&r));
  EXPECT_EQ(273, r.reg);
  std::vector<uint8_t> expect = BuildProgramBlock(PtSeries::kGroupA, sample);
  expect[68] = 0xE0;
  expect[69] = 0xA5;
  expect[70] = 0x01;
  expect[71] = 0x00;
  EXPECT_EQ(Hex(expect, false), Hex(r.block, false));

  // Step 10 shows the last record; OK without entry still writes.
  PtProgramStepsPage ten(kA, &buf);
  ten.Create(c);
  ten.OnValueEntered(2470, 10, c);
  EXPECT_EQ("65.0", ten.Box(1).DisplayText());
  EXPECT_TRUE(ten.OnOk(&r));
  // No buffer: a zero block of no program, never written.
  PtProgramStepsPage none(kA, nullptr);
  none.Create(c);
  EXPECT_EQ(ProgramBlock(), none.Copy());
  EXPECT_FALSE(none.OnOk(&r));
}

TEST(PtProgramSettings, SchedulerBounds) {
  PtProgramBuffer buf{1, DefaultProgramBlock(PtSeries::kGroupB)};
  PtProgramSchedulerPage page(kB, &buf);
  page.Create();
  EXPECT_FALSE(page.Box(3).Editable());
  EXPECT_TRUE(page.AltDigits());
  EXPECT_EQ(0, page.RepeatPicture(0).bitmap);
  page.OnValueEntered(2500, 3);
  EXPECT_EQ(4, page.Box(1).Minimum());
  EXPECT_EQ(10, page.Box(1).Maximum());
  EXPECT_EQ(3, page.Copy().repeatFirstStep);
  EXPECT_EQ(3, page.Box(3).Minimum());
  page.OnValueEntered(2501, 8);
  EXPECT_EQ(7, page.Box(0).Maximum());
  EXPECT_EQ(8, page.Copy().repeatLastStep);
  page.OnValueEntered(2502, 5);
  EXPECT_TRUE(page.Box(3).Editable());
  EXPECT_FALSE(page.AltDigits());
  EXPECT_EQ(127, page.RepeatPicture(0).bitmap);
  EXPECT_EQ(125, page.RepeatPicture(1).bitmap);
  EXPECT_EQ(126, page.RepeatPicture(2).bitmap);
  page.OnValueEntered(2502, 0);
  EXPECT_FALSE(page.Box(4).Editable());
  EXPECT_EQ(130, page.RepeatPicture(0).bitmap);
  EXPECT_EQ(139, page.RepeatPicture(1).x);
  PtRequest r;
  ASSERT_TRUE(page.OnOk(&r));
  EXPECT_EQ(172u, r.block.size());
  EXPECT_EQ(0x03, r.block[3]);
  EXPECT_EQ(0x08, r.block[5]);
}

TEST(PtProgramSettings, TimeEvents) {
  struct Case {
    uint32_t model;
    uint16_t first[4];
  } cases[] = {{kA, {969, 974, 979, 984}}, {kB, {959, 964, 969, 974}}};
  for (const Case& c : cases) {
    PtTimeEventPage page(c.model);
    page.Create();
    PtTimeEventPage::Effects fx = page.TakeEffects();
    ASSERT_EQ(1u, fx.requests.size());
    EXPECT_EQ(Frame(PtRequest::Read(c.first[0], 5, 11)), Frame(fx.requests[0]));
    std::vector<uint8_t> ev = BuildPtTimeEvent(PtTimeEvent{1, 3600, 60});
    page.OnReadReply(11, ev.data(), 4);  // a write echo is no event
    EXPECT_TRUE(page.TakeEffects().timers.empty());
    page.OnReadReply(11, ev.data(), 10);
    EXPECT_EQ("01:00", page.Box(2).DisplayText());
    fx = page.TakeEffects();
    // Events 2-4 on the page's timer: 0, 500 and 1000 ms after event 1.
    ASSERT_EQ(3u, fx.timers.size());
    for (uint32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(i + 1, fx.timers[i].first);
      EXPECT_EQ(500 * i, fx.timers[i].second);
      page.OnTimer(fx.timers[i].first);
      const std::vector<PtRequest> rq = page.TakeEffects().requests;
      ASSERT_EQ(1u, rq.size());
      EXPECT_EQ(Frame(PtRequest::Read(c.first[i + 1], 5, static_cast<uint16_t>(12 + i))), Frame(rq[0]));
    }
    // A second event-1 reply reads nothing more.
    page.OnReadReply(11, ev.data(), 10);
    EXPECT_TRUE(page.TakeEffects().timers.empty());

    // Events 1 and 3 switched on: two writes of 5 registers, in order.
    page.OnValueEntered(2551, 1);
    page.OnValueEntered(2550, 3);
    page.OnValueEntered(2551, 1);
    page.OnValueEntered(2553, 90);
    page.OnValueEntered(2550, 9);  // no such event: stays on 3
    EXPECT_EQ(3, page.Selected());
    const std::vector<PtRequest> w = page.OnOk();
    ASSERT_EQ(2u, w.size());
    EXPECT_EQ(c.first[0], w[0].reg);
    EXPECT_EQ(c.first[2], w[1].reg);
    EXPECT_EQ("00 01 00 00 00 00 18 15 00 00", Hex(w[1].block, false));
    EXPECT_EQ(pt_kind::kProgramWrite, w[1].kind);
  }
  PtTimeEventPage other(0x2101);
  other.Create();
  other.OnValueEntered(2551, 1);
  EXPECT_TRUE(other.TakeEffects().requests.empty());
  EXPECT_TRUE(other.OnOk().empty());
}

TEST(PtProgramView, RowsPanelsAndRunInformation) {
  ProgramBlock b;
  b.steps[3] = StepRecord{25.0, 5400, 2};
  b.steps[4] = StepRecord{-12.5, 0, 0x1FF};
  for (bool f : {false, true}) {
    const std::vector<PtViewerRow> rows = PtViewerRows(b, f);
    const PtViewerRowText t = PtViewerRowTexts(rows[3], f);
    EXPECT_EQ(L"4", t.cells[0]);
    EXPECT_EQ(f ? L"77.0\u2109" : L"25.0\u2103", t.cells[1]);
    EXPECT_EQ(L"90:00", t.cells[2]);
    EXPECT_EQ(L"2", t.cells[3]);
    EXPECT_FALSE(t.grey);
    const PtViewerRowText g = PtViewerRowTexts(rows[4], f);
    EXPECT_TRUE(g.grey);
    EXPECT_EQ(L"-1", g.cells[3]);
    EXPECT_EQ(L"00:00", g.cells[2]);
  }
  const std::vector<PtViewerRowText> second = PtViewerHalf(PtViewerRows(b, false), false, false);
  ASSERT_EQ(5u, second.size());
  EXPECT_EQ(L"6", second[0].cells[0]);
  EXPECT_EQ(6u, PtViewerPanels(true).size());
  EXPECT_EQ(3u, PtViewerPanels(false).size());
  EXPECT_EQ(180, PtViewerPanels(false)[1].rect.left);
  EXPECT_EQ(268, PtSchedulerPicture(0));
  EXPECT_EQ(279, PtSchedulerPicture(11));
  EXPECT_EQ(0, PtSchedulerPicture(12));

  PtRequest r;
  ASSERT_TRUE(PtRunInfoRead(PtSeries::kGroupA, &r));
  EXPECT_EQ(Frame(PtRequest::Read(1030, 10, 15)), Frame(r));
  ASSERT_TRUE(PtRunInfoRead(PtSeries::kGroupB, &r));
  EXPECT_EQ(1020, r.reg);
  EXPECT_FALSE(PtRunInfoRead(PtSeries::kOther, &r));
  uint8_t d[20] = {0x10, 0x0E, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  uint32_t times[5] = {};
  ASSERT_TRUE(ParsePtRunInfo(d, 20, times));
  EXPECT_EQ(3600u, times[0]);
  EXPECT_EQ(4294967295u, times[1]);
  EXPECT_EQ("01:00", PtPanelValueText(16, times[0]));
  EXPECT_FALSE(ParsePtRunInfo(d, 19, times));
  EXPECT_FALSE(ParsePtRunInfo(d, 4, times));
}
