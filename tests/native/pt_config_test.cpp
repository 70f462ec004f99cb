// The PT configuration pages' logic against frames computed by hand: read
// plans on a fake clock, the calibration map, the digital input and output
// codec, the sub-pages' rules and the writes of a save.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bytes/bytes.h"
#include "crc/crc.h"
#include "panels/pt_config_dio.h"
#include "panels/pt_config_map.h"
#include "panels/pt_config_pages.h"
#include "pt_frame_text.h"

using namespace core;

namespace {

std::string Frame(const PtRequest& r) { return PtFrameHex(PtRequestBytes(1, r)) + " (" + std::to_string(r.kind) + ")"; }

std::vector<std::string> Frames(const std::vector<PtRequest>& rs) {
  std::vector<std::string> out;
  for (const PtRequest& r : rs) out.push_back(Frame(r));
  return out;
}

// Runs a read sequence as a page's 500 ms timer does: the first read at
// once, then one per tick; the page closes at closeMs.
std::vector<std::string> RunReads(PtReadSequence seq, uint32_t closeMs = 100000) {
  std::vector<std::string> sent;
  PtRequest r;
  for (uint32_t now = 0; now < 100000; now += kPtConfigReadStepMs) {
    if (now >= closeMs) seq.Stop();
    if (!seq.Next(&r)) break;
    sent.push_back(std::to_string(now) + " " + Frame(r));
  }
  return sent;
}

PtConfigHost Host(uint32_t code, bool fahrenheit = false) {
  PtConfigHost h;
  h.modelCode = code;
  h.hasWindow = true;
  h.fahrenheit = fahrenheit;
  return h;
}

std::vector<uint8_t> OutputBytes(uint16_t function, double v1, double v2, uint16_t minutes, double t) {
  std::vector<uint8_t> b(28);
  PutU16BE(b.data(), function);
  PutF64LE(b.data() + 2, v1);
  PutF64LE(b.data() + 10, v2);
  PutU16BE(b.data() + 18, minutes);
  PutF64LE(b.data() + 20, t);
  return b;
}

// Feeds a DIO page the five blocks as a device answers them.
void FeedBlocks(PtConfDio& page, const PtConfigHost& h, const std::vector<uint8_t> in[2],
                const std::vector<uint8_t> out[3]) {
  for (int i = 0; i < 2; ++i) page.OnReadReply(static_cast<uint16_t>(27 + i), in[i].data(), 4, h);
  for (int i = 0; i < 3; ++i) page.OnReadReply(static_cast<uint16_t>(29 + i), out[i].data(), 28, h);
}

}  // namespace

TEST(PtConfigMap, ReadPlansRunOneStepPer500ms) {
  struct Case {
    const char* what;
    PtReadSequence seq;
    uint32_t closeMs;
    std::vector<std::string> sent;
  };
  const std::vector<Case> cases = {
      {"general B",
       PtGeneralReads(PtConfigGroupOf(0x1301)),
       100000,
       {"0 01 04 00 03 00 01 C1 CA (18)", "500 01 04 00 04 00 01 70 0B (19)"}},
      {"general A",
       PtGeneralReads(PtConfigGroupOf(0x1101)),
       100000,
       {"0 01 04 00 03 00 01 C1 CA (18)", "500 01 04 00 04 00 01 70 0B (19)"}},
      {"general C", PtGeneralReads(PtConfigGroupOf(0x2201)), 100000, {"0 01 04 00 03 00 01 C1 CA (18)"}},
      {"general 0x2101", PtGeneralReads(PtConfigGroupOf(0x2101)), 100000, {}},
      {"calibration B", PtCalibrationReads(PtConfigGroupOf(0x1301)), 100000, {"0 01 04 00 05 00 18 E0 01 (20)"}},
      {"calibration C", PtCalibrationReads(PtConfigGroupOf(0x2301)), 100000, {}},
      {"dio B",
       PtDioReads(PtConfigGroupOf(0x1301)),
       100000,
       {"0 01 04 00 5F 00 02 41 D9 (27)", "500 01 04 00 61 00 02 20 15 (28)", "1000 01 04 00 35 00 0E 61 C0 (29)",
        "1500 01 04 00 43 00 0E 80 1A (30)", "2000 01 04 00 51 00 0E 20 1F (31)"}},
      {"dio B closed at 700",
       PtDioReads(PtConfigGroupOf(0x1301)),
       700,
       {"0 01 04 00 5F 00 02 41 D9 (27)", "500 01 04 00 61 00 02 20 15 (28)"}},
      {"dio C", PtDioReads(PtConfigGroupOf(0x2201)), 100000, {}},
      {"no window", PtDioReads(PtConfigHost().Group()), 100000, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.sent, RunReads(c.seq, c.closeMs)) << c.what;
}

TEST(PtConfigMap, RoutesAndReplyLengths) {
  struct Case {
    uint16_t kind;
    PtConfigTarget target;
    uint32_t length;
  };
  const Case cases[] = {
      {17, PtConfigTarget::kNone, 0},         {18, PtConfigTarget::kGeneral, 2},     {19, PtConfigTarget::kGeneral, 2},
      {20, PtConfigTarget::kCalibration, 48}, {26, PtConfigTarget::kCalibration, 0}, {27, PtConfigTarget::kDio, 4},
      {28, PtConfigTarget::kDio, 4},          {29, PtConfigTarget::kDio, 28},        {31, PtConfigTarget::kDio, 28},
      {32, PtConfigTarget::kNone, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.target, PtConfigRoute(c.kind)) << c.kind;
    EXPECT_EQ(c.length, PtConfigReplyLength(c.kind)) << c.kind;
  }
  EXPECT_EQ(PtConfigGroup::kC, PtConfigGroupOf(0x2336));
  EXPECT_EQ(PtConfigGroup::kNone, PtConfigGroupOf(0x2101));
  EXPECT_EQ(PtConfigGroup::kNone, PtConfigGroupOf(0xF301));
}

TEST(PtConfigMap, BlockCodecRoundTripsAndRefusesOtherLengths) {
  const std::vector<uint8_t> out = OutputBytes(3, 25.0, 0.0, 30, 40.0);
  DigitalOutputBlock b;
  ASSERT_TRUE(DecodeOutputBlock(out.data(), 28, &b));
  EXPECT_EQ(3, b.function);
  EXPECT_EQ(25.0, b.value1);
  EXPECT_EQ(0.0, b.value2);
  EXPECT_EQ(30, b.minutes);
  EXPECT_EQ(40.0, b.temperature);
  EXPECT_EQ(out, EncodeOutputBlock(b));
  EXPECT_FALSE(DecodeOutputBlock(out.data(), 27, &b));

  const std::vector<uint8_t> in = {0x00, 0x01, 0x01, 0x2C};
  DigitalInputBlock i;
  ASSERT_TRUE(DecodeInputBlock(in.data(), 4, &i));
  EXPECT_EQ(1, i.mode);
  EXPECT_EQ(300, i.minutes);
  EXPECT_EQ(in, EncodeInputBlock(i));
  EXPECT_FALSE(DecodeInputBlock(in.data(), 3, &i));
  EXPECT_FALSE(DecodeInputBlock(nullptr, 4, &i));
}

TEST(PtConfCalibration, GridOrderScaleAndWrites) {
  PtConfigHost h = Host(0x1301);
  PtConfCalibration page(h);
  std::vector<uint8_t> data(48);
  for (int i = 0; i < 6; ++i) PutF64LE(data.data() + 8 * i, 1.0 + i);
  page.OnReadReply(0, data.data(), 47, h);  // wrong length: dropped
  EXPECT_EQ("", page.Panel(0).Text());
  page.OnReadReply(0, data.data(), 48, h);
  // Row by row: 2710 2713 / 2711 2714 / 2712 2715.
  const char* shown[6] = {"1.0", "3.0", "5.0", "2.0", "4.0", "6.0"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(shown[i], page.Panel(i).Text()) << i;
  EXPECT_TRUE(page.Save(h).empty());

  PutF64LE(data.data() + 8, 100.0);  // the second double: panel 2713
  h.fahrenheit = true;
  page.OnReadReply(0, data.data(), 48, h);
  EXPECT_EQ("212.0", page.Panel(3).Text());
  page.OnReadReply(4, data.data(), 48, h);  // a write echo changes nothing
  page.OnValueEntered(2713, 2120, h);
  const std::vector<std::string> write = {"01 10 00 29 00 04 08 00 00 00 00 00 00 59 40 10 79 (24)"};
  EXPECT_EQ(write, Frames(page.Save(h)));

  // Two changes of scale and a refresh convert from the stored Celsius, once.
  h.fahrenheit = false;
  page.Refresh(h);
  EXPECT_EQ("100.0", page.Panel(3).Text());
  h.fahrenheit = true;
  page.Refresh(h);
  page.Refresh(h);
  EXPECT_EQ("212.0", page.Panel(3).Text());
  EXPECT_EQ(write, Frames(page.Save(h)));
}

TEST(PtConfCalibration, BoundsAndGroups) {
  PtConfigHost h = Host(0x2201, true);
  PtConfCalibration page(h);
  EXPECT_TRUE(page.Panel(0).boundsOn);
  EXPECT_EQ((PtBounds{-58, 482}), page.Panel(0).bounds);
  h.rangeHigh = 150.0;  // first value upper, second lower
  h.rangeLow = -20.0;
  page.Refresh(h);
  EXPECT_EQ((PtBounds{-4, 302}), page.Panel(5).bounds);
  // Opened after the range pair is known: bounded by it at once, not only
  // after a refresh that may never come.
  PtConfCalibration known(h);
  EXPECT_TRUE(known.Panel(0).boundsOn);
  EXPECT_EQ((PtBounds{-4, 302}), known.Panel(0).bounds);

  // Group C writes its entries; a code outside the groups writes nothing.
  page.OnValueEntered(2710, 320, h);
  EXPECT_EQ(1u, page.Save(h).size());
  EXPECT_EQ(0.0, page.Stored(0));
  EXPECT_TRUE(page.Save(Host(0x2101)).empty());
  EXPECT_TRUE(page.Save(PtConfigHost()).empty());
}

TEST(PtConfGeneral, PanelsRepliesAndSave) {
  const PtConfigHost b = Host(0x1301);
  PtConfGeneral page(b);
  EXPECT_EQ(117, page.Background());
  const uint8_t three[2] = {0x00, 0x03};
  page.OnReadReply(18, three, 2);
  EXPECT_EQ("3", page.Panel(0).Text());
  page.OnReadReply(19, three, 1);  // wrong length
  EXPECT_EQ("", page.Panel(1).Text());
  EXPECT_TRUE(page.Save(b).empty());
  page.OnValueEntered(2661, 0);  // 0 is an entry; only -1 means none
  EXPECT_EQ("0", page.Panel(1).Text());
  EXPECT_EQ(std::vector<std::string>{Frame(PtRequest::Write(4, 0, 19))}, Frames(page.Save(b)));
  EXPECT_EQ("01 06 00 04 00 00 C8 0B (19)", Frame(PtRequest::Write(4, 0, 19)));

  const PtConfigHost a = Host(0x1101);
  PtConfGeneral pageA(a);
  EXPECT_FALSE(pageA.Panel(0).exists);
  EXPECT_EQ(94, pageA.PanelRect(1).top);
  EXPECT_EQ(147, pageA.Background());
  pageA.OnValueEntered(2660, 2);
  EXPECT_TRUE(pageA.Save(a).empty());

  const PtConfigHost c = Host(0x2201);
  PtConfGeneral pageC(c);
  pageC.OnReadReply(18, three, 2);
  EXPECT_EQ("", pageC.Panel(0).Text());  // read but not shown
  pageC.OnValueEntered(2660, 4);
  EXPECT_TRUE(pageC.Save(c).empty());
}

TEST(PtConfDio, TabsOpenWhenOutput3ArrivesAndSaveWritesFlaggedBlocks) {
  const PtConfigHost h = Host(0x1301);
  PtConfDio page(h);
  const std::vector<uint8_t> in[2] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
  const std::vector<uint8_t> out[3] = {OutputBytes(0, 0, 0, 0, 0), OutputBytes(0, 0, 0, 0, 0),
                                       OutputBytes(3, 25.0, 0.0, 30, 40.0)};
  page.OnTab(2772, h);  // tabs disabled: nothing
  EXPECT_EQ(PtConfDio::SubPage::kInputs, page.Front());
  page.OnReadReply(31, out[2].data(), 27, h);  // wrong length: dropped
  EXPECT_FALSE(page.TabsEnabled());
  FeedBlocks(page, h, in, out);
  ASSERT_TRUE(page.TabsEnabled());
  EXPECT_FALSE(page.Tab(0).enabled);
  EXPECT_TRUE(page.Tab(4).enabled);
  EXPECT_EQ(31, page.Output().ShownKind());
  page.OnTab(2772, h);
  EXPECT_EQ(PtConfDio::SubPage::kOutput, page.Front());
  EXPECT_EQ(30, page.Output().ShownKind());
  EXPECT_FALSE(page.Tab(2).enabled);
  EXPECT_TRUE(page.Tab(0).enabled);
  EXPECT_TRUE(page.Save(h).empty());

  page.Inputs().OnButton(2816);  // input 2, second function on
  EXPECT_EQ(std::vector<std::string>{"01 10 00 61 00 02 04 00 01 00 00 65 8B (17)"}, Frames(page.Save(h)));
  EXPECT_TRUE(page.Save(Host(0x2201)).empty());
}

TEST(PtConfDio, SetPageTimeIsWrittenWithItsBlock) {
  const PtConfigHost h = Host(0x1301);
  PtConfDio page(h);
  const std::vector<uint8_t> in[2] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
  const std::vector<uint8_t> out[3] = {OutputBytes(0, 0, 0, 0, 0), OutputBytes(1, 0, 0, 90, 50.0),
                                       OutputBytes(0, 0, 0, 0, 0)};
  page.Set().OnValueEntered(2860, 135, h);  // nothing selected yet
  FeedBlocks(page, h, in, out);
  EXPECT_EQ(0, page.Set().Current());
  EXPECT_FALSE(page.Set().Temperature().visible);
  page.Set().OnValueEntered(2860, 135, h);  // 02:15
  EXPECT_EQ("02:15", page.Set().Time().Text());
  EXPECT_EQ(std::vector<std::string>{"01 10 00 5F 00 02 04 00 00 00 87 F6 B1 (17)"}, Frames(page.Save(h)));

  page.Set().OnButton(2873, h);
  EXPECT_EQ("01:30", page.Set().Time().Text());
  EXPECT_EQ("50.0", page.Set().Temperature().Text());
  EXPECT_FALSE(page.Set().Item(3).enabled);
  page.Set().OnValueEntered(2861, 600, h);
  page.Set().OnButton(2871, h);
  EXPECT_FALSE(page.Set().Temperature().visible);
  EXPECT_EQ(60.0, page.OutputBlock(1).temperature);
  PtConfigHost f = h;
  f.fahrenheit = true;
  page.Set().OnButton(2873, f);
  EXPECT_EQ("140.0", page.Set().Temperature().Text());
}

TEST(PtConfDioInputs, ModesAndPresses) {
  PtConfDioInputs di;
  DigitalInputBlock b{1, 0};
  di.OnButton(2810);  // before the block: nothing
  EXPECT_FALSE(di.Modified(0));
  di.SetData(&b, 27);
  auto shown = [&di](int from) {
    std::string s;
    for (int i = from; i < from + 4; ++i)
      if (di.Button(i).shown) s += std::to_string(2810 + i) + " ";
    return s;
  };
  EXPECT_EQ("2810 2813 ", shown(0));
  di.OnButton(2813);
  EXPECT_EQ(2, b.mode);
  EXPECT_EQ("2810 2812 ", shown(0));
  EXPECT_TRUE(di.Modified(0));
  EXPECT_FALSE(di.Modified(1));
  b.mode = 7;
  di.SetData(nullptr, 27);
  EXPECT_EQ("2810 2812 ", shown(0));
  di.OnButton(2810);
  EXPECT_EQ(0, b.mode);
  EXPECT_EQ("2811 2812 ", shown(0));
}

TEST(PtConfDioOutput, FunctionsTogglesAndEntries) {
  PtConfigHost h = Host(0x1301);
  PtConfDioOutput page(h);
  DigitalOutputBlock b{4, 30.0, 0.0, 0, 0.0};
  page.OnButton(2840, h);  // no block yet: nothing
  page.RefreshValues(29, &b, h);
  auto lit = [&page]() {
    std::string s;
    for (int i = 0; i < 20; ++i)
      if (page.Button(i).shown) s += i % 2 ? "on" + std::to_string(2840 + i) : "";
    return s;
  };
  EXPECT_EQ("on2849", lit());
  EXPECT_EQ("30.0", page.Temperature().Text());
  EXPECT_TRUE(page.Temperature().visible);
  h.fahrenheit = true;
  page.RefreshValues(0, nullptr, h);
  EXPECT_EQ("86.0", page.Temperature().Text());
  h.fahrenheit = false;
  page.OnButton(2849, h);
  EXPECT_EQ(10, b.function);
  EXPECT_EQ("", lit());
  EXPECT_FALSE(page.Temperature().visible);
  EXPECT_FALSE(page.Whole().visible);
  EXPECT_TRUE(page.Modified(0));

  b = DigitalOutputBlock{5, 20.0, 30.0, 0, 0.0};
  page.RefreshValues(29, &b, h);
  page.OnButton(2860, h);
  EXPECT_TRUE(page.Button(21).shown);
  EXPECT_EQ("30.0", page.Temperature().Text());
  page.OnValueEntered(2830, 450, h);
  EXPECT_EQ(45.0, b.value2);
  EXPECT_EQ(20.0, b.value1);
  page.OnButton(2840, h);  // function 0: back to value1
  EXPECT_EQ("20.0", page.Temperature().Text());
  page.OnValueEntered(2830, 100, h);
  EXPECT_EQ(10.0, b.value1);
  EXPECT_EQ(45.0, b.value2);
  // The toggles are not function pictures, and 2862-2864 do nothing.
  page.OnButton(2861, h);
  page.OnButton(2862, h);
  EXPECT_EQ(0, b.function);

  b = DigitalOutputBlock{6, 3.0, 0.0, 0, 0.0};
  page.RefreshValues(29, &b, h);
  EXPECT_EQ("3", page.Whole().Text());
  EXPECT_TRUE(page.Whole().visible);
  page.OnValueEntered(2831, 2, h);
  EXPECT_EQ(2.0, b.value1);

  // Switching a temperature function to a whole-number one: the block takes
  // the number shown, and the panel takes only its own range.
  b = DigitalOutputBlock{4, 25.0, 0.0, 0, 0.0};
  page.RefreshValues(30, &b, h);
  page.OnButton(2840 + 2 * 7, h);
  EXPECT_EQ(7, b.function);
  EXPECT_EQ("1", page.Whole().Text());
  EXPECT_EQ(1.0, b.value1);
  EXPECT_TRUE(page.Modified(1));
  page.OnValueEntered(2831, 3, h);  // 1..2 only
  EXPECT_EQ(1.0, b.value1);
  page.OnValueEntered(2831, 2, h);
  EXPECT_EQ(2.0, b.value1);
  EXPECT_EQ("2", page.Whole().Text());

  b = DigitalOutputBlock{12, 0.0, 0.0, 0, 0.0};
  page.RefreshValues(29, &b, h);
  EXPECT_EQ("", lit());
  page.RefreshValues(31, nullptr, h);  // a block that never arrived
  page.OnButton(2840, h);
  EXPECT_EQ(12, b.function);
}
