// The TBX basic page's logic against real panel and gauge models and a
// recording host: statuses in, keys, lamps, panels and writes out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/tbx_basic.h"
#include "panels/tbx_registers.h"

namespace {

using namespace core::tbx;

struct Write {
  uint16_t reg, kind, value;
  bool operator==(const Write& o) const { return reg == o.reg && kind == o.kind && value == o.value; }
};

class RecordingHost : public BasicPageHost {
public:
  void ApplyKey(int, bool, bool) override {}
  void ApplyLamp(int, int) override {}
  void WriteRegister(uint16_t reg, uint16_t kind, uint16_t value) override { writes.push_back({reg, kind, value}); }
  void StartTimer(unsigned id, unsigned ms) override { timers.push_back(id * 100000 + ms); }
  bool WaitPumped(unsigned ms) override {
    waited += ms;
    return stillOpen;
  }
  void Refresh() override {}

  std::vector<Write> writes;
  std::vector<unsigned> timers;  // id * 100000 + period
  unsigned waited = 0;
  bool stillOpen = true;
};

// One TBX status block as the decoder lays it out.
struct Status {
  double setValue = 0, measured = 0, timerMinutes = 0;
  int32_t torque = 0;
  bool timerOn = false;
  int16_t temperature = 20;
  uint32_t runTime = 0, eventTime = 0;
  uint8_t events = 0, state = 0;

  core::StatusRecord Record() const {
    core::StatusRecord r;
    r.SetF64(0, setValue);
    r.SetF64(8, measured);
    r.SetI32(20, torque);
    r.SetF64(32, timerMinutes);
    r.SetU8(40, timerOn ? 1 : 0);
    r.SetU8(41, static_cast<uint8_t>(static_cast<uint16_t>(temperature) >> 8));
    r.SetU8(42, static_cast<uint8_t>(temperature));
    const auto put = [&](size_t at, uint32_t s) {
      const uint32_t h = s / 3600;
      r.SetU8(at, static_cast<uint8_t>(h >> 8));
      r.SetU8(at + 1, static_cast<uint8_t>(h));
      r.SetU8(at + 2, static_cast<uint8_t>(s % 3600 / 60));
      r.SetU8(at + 3, static_cast<uint8_t>(s % 60));
    };
    put(43, runTime);
    put(47, eventTime);
    r.SetU8(51, events);
    r.SetU8(52, state);
    return r;
  }
};

class Page {
public:
  explicit Page(uint32_t model)
      : logic(model, &host),
        panels{{3730, PanelModel::kSmall4, PanelModel::kNumberEntry},
               {3731, PanelModel::kLarge, PanelModel::kPlain},
               {3732, PanelModel::kOneDecimal, PanelModel::kPlain},
               {3733, PanelModel::kSmall3, PanelModel::kPlain},
               {3734, PanelModel::kTime, PanelModel::kPlain}},
        setValueGauge(GaugeModel::kHorizontal),
        torqueGauge(GaugeModel::kVertical) {
    setValueGauge.Layout(80, 8);
    torqueGauge.Layout(27, 1);
    BasicPageLogic::Children c;
    for (int i = 0; i < 5; ++i) c.panels[i] = &panels[i];
    c.setValueGauge = &setValueGauge;
    c.torqueGauge = &torqueGauge;
    logic.Attach(c);
    logic.Start();
  }
  PanelModel& Time() { return panels[4]; }
  PanelModel& SetValue() { return panels[0]; }

  RecordingHost host;
  BasicPageLogic logic;
  PanelModel panels[5];
  GaugeModel setValueGauge, torqueGauge;
};

constexpr uint8_t kRun = 0x01;

TEST(TbxBasic, TemperatureLampIsSigned) {
  Page page(kModelA120);
  struct Case {
    int16_t t;
    int lamp;
  };
  for (const Case& c : {Case{39, 0}, Case{40, 1}, Case{49, 1}, Case{50, 2}, Case{-5, 0}, Case{45, 1}}) {
    Status s;
    s.temperature = c.t;
    page.logic.UpdateStatus(s.Record());
    EXPECT_EQ(page.logic.Lamp(2), c.lamp) << c.t;
  }
}

TEST(TbxBasic, RunTimeWhileRunning) {
  Page page(kModelA120);
  Status s;
  s.state = kRun;
  s.runTime = 3725;
  page.logic.UpdateStatus(s.Record());
  EXPECT_EQ(page.Time().GetText(), "001:02");
  EXPECT_EQ(page.logic.Lamp(0), 4);
  EXPECT_TRUE(page.logic.KeyShown(kKeyStop));
  EXPECT_FALSE(page.logic.KeyShown(kKeyRun));
  EXPECT_TRUE(page.Time().ColonFlag());  // odd second

  Page short_(kModelA120);
  s.runTime = 45;
  short_.logic.UpdateStatus(s.Record());
  EXPECT_EQ(short_.Time().GetLayout(), PanelModel::kSecondsOnly);
  EXPECT_EQ(short_.Time().GetText(), ":45");

  // Stopped with the timer off, then running past its first minute (the
  // status of the RUN itself lost): the run time shows in digits, every
  // place drawn from the panel's pictures.
  Page late(kModelA120);
  Status stopped;
  late.logic.UpdateStatus(stopped.Record());
  ASSERT_EQ(late.Time().GetLayout(), PanelModel::kTimerOff);
  s.runTime = 7325;
  late.logic.UpdateStatus(s.Record());
  EXPECT_EQ(late.Time().GetLayout(), PanelModel::kPlain);
  EXPECT_EQ(late.Time().GetText(), "002:02");
  for (int i = 0; i <= late.Time().LastPosition(); ++i) {
    const uint16_t id = late.Time().GetPictures()[i];
    EXPECT_TRUE(id >= 101 && id <= 126) << i << ": " << id;
  }
}

TEST(TbxBasic, RangeSetsGaugesAndEntryLimits) {
  Page a120(kModelA120);
  a120.logic.SetGaugeRange(50, 1500, 60);
  EXPECT_DOUBLE_EQ(a120.setValueGauge.Minimum(), 50);
  EXPECT_DOUBLE_EQ(a120.setValueGauge.Maximum(), 1500);
  EXPECT_EQ(a120.SetValue().Lower(), 50);
  EXPECT_EQ(a120.SetValue().Upper(), 1500);
  EXPECT_DOUBLE_EQ(a120.torqueGauge.Step(), 3);
  EXPECT_DOUBLE_EQ(a120.torqueGauge.Maximum(), 60 + 7 * 3);

  Page a220(kModelA220);
  a220.logic.SetGaugeRange(50, 1500, 60);
  EXPECT_DOUBLE_EQ(a220.torqueGauge.Minimum(), 0);
  EXPECT_DOUBLE_EQ(a220.torqueGauge.Maximum(), 100);
}

TEST(TbxBasic, SetValueEntryWaitsForTheRangeThenClamps) {
  Page page(kModelA120);
  page.logic.UpdateStatus(Status().Record());
  // Before the range: no entry, and a stray value writes nothing.
  EXPECT_FALSE(page.logic.KeyEnabled(kKeySetValueEdit));
  page.SetValue().OnClick();
  page.logic.OnCommand(kKeySetValueEdit);
  EXPECT_FALSE(page.SetValue().IsEditing());
  page.logic.OnPanelValue(3730, 700);
  EXPECT_TRUE(page.host.writes.empty());

  page.logic.SetGaugeRange(50, 1500, 60);
  EXPECT_TRUE(page.logic.KeyEnabled(kKeySetValueEdit));
  page.SetValue().OnClick();
  ASSERT_TRUE(page.SetValue().IsEditing());
  for (const PanelNotice& n : page.SetValue().TakeNotices()) page.logic.OnPanelEdit(n.wParam, n.lParam);
  EXPECT_FALSE(page.logic.KeyShown(kKeySetValueEdit));
  EXPECT_TRUE(page.logic.KeyShown(kKeySetValueDone));
  page.logic.OnPanelValue(3730, 900);  // typed digit: a preview only
  EXPECT_DOUBLE_EQ(page.setValueGauge.Value(), 900);
  EXPECT_TRUE(page.host.writes.empty());

  page.SetValue().SetEditMode(false);
  page.logic.OnPanelValue(3730, 2000);
  page.logic.OnPanelValue(3730, -5);
  page.logic.OnPanelValue(3730, 3661);
  EXPECT_EQ(page.host.writes, (std::vector<Write>{{15, 2, 1500}, {15, 2, 50}, {15, 2, 1500}}));
}

TEST(TbxBasic, TimeEntryWritesOnA120LocalTimerOnA220) {
  struct Case {
    uint32_t model;
    bool stillOpen;
    std::vector<Write> writes;
    int32_t localMinutes;
  };
  const Case cases[] = {
      {kModelA120, true, {{12, 3, 1}, {13, 3, 1}}, 0},
      {kModelA120, false, {{12, 3, 1}}, 0},  // closed during the wait: no timer-on
      {kModelA220, true, {}, 1},
  };
  for (const Case& c : cases) {
    Page page(c.model);
    page.host.stillOpen = c.stillOpen;
    page.logic.UpdateStatus(Status().Record());
    page.logic.OnCommand(kKeyTimerSet);
    ASSERT_TRUE(page.Time().IsEditing());
    EXPECT_EQ(page.logic.Lamp(3), 5);
    page.logic.OnPanelValue(3734, 0);
    EXPECT_EQ(page.host.writes, c.writes);
    EXPECT_EQ(page.host.waited, c.model == kModelA120 ? 500u : 0u);
    EXPECT_EQ(page.logic.LocalMinutes(), c.localMinutes);
    EXPECT_EQ(page.logic.LocalTimer(), c.model == kModelA220);
  }
}

TEST(TbxBasic, A220LocalTimerStopsTheDevice) {
  Page page(kModelA220);
  page.logic.UpdateStatus(Status().Record());
  page.logic.OnPanelValue(3734, 1);
  Status s;
  s.state = kRun;
  for (uint32_t rt = 100; rt <= 159; ++rt) {
    s.runTime = rt;
    page.logic.UpdateStatus(s.Record());
    const bool armed = !page.host.timers.empty() && page.host.timers.back() == kTimerLocalEnd * 100000 + 1000;
    EXPECT_EQ(armed, rt == 159) << rt;
    if (rt == 130) {
      EXPECT_EQ(page.Time().GetText(), ":30");
    }
  }
  EXPECT_EQ(page.logic.LocalStart(), 100);
  page.logic.OnTimer(kTimerLocalEnd);
  EXPECT_EQ(page.host.writes, (std::vector<Write>{{14, 2, 0}}));
}

TEST(TbxBasic, A220LocalTimerSetWhileRunningCountsFromThen) {
  Page page(kModelA220);
  Status s;
  s.state = kRun;
  s.runTime = 500;
  page.logic.UpdateStatus(s.Record());
  page.logic.OnPanelValue(3734, 2);
  EXPECT_EQ(page.logic.LocalStart(), 500);
  s.runTime = 530;
  page.logic.UpdateStatus(s.Record());
  EXPECT_EQ(page.Time().GetText(), "000:01");  // 90 s left
}

TEST(TbxBasic, RunPressesAllWriteAndLockOnlyTheTimerKeys) {
  Page page(kModelA120);
  page.logic.UpdateStatus(Status().Record());
  page.logic.OnCommand(kKeyRun);
  EXPECT_FALSE(page.logic.KeyEnabled(kKeyRun));
  page.logic.OnCommand(kKeyRun);
  EXPECT_EQ(page.host.writes, (std::vector<Write>{{14, 2, 1}, {14, 2, 1}}));
  EXPECT_EQ(page.host.timers, (std::vector<unsigned>{kTimerRunLock * 100000 + 1500}));
  page.logic.OnCommand(kKeyTimerSet);  // locked out
  EXPECT_FALSE(page.Time().IsEditing());
  page.logic.OnTimer(kTimerRunLock);
  page.logic.OnCommand(kKeyTimerSet);
  EXPECT_TRUE(page.Time().IsEditing());
}

TEST(TbxBasic, EventShowsAlarmResetAndTimerEndShowsLamp3) {
  Page page(kModelA120);
  Status s;
  s.state = kRun;
  s.timerOn = true;
  s.timerMinutes = 5;
  page.logic.UpdateStatus(s.Record());
  s.events = 0x01;
  s.eventTime = 30;
  page.logic.UpdateStatus(s.Record());
  EXPECT_TRUE(page.logic.KeyShown(kKeyAlarmReset));
  EXPECT_TRUE(page.logic.KeyEnabled(kKeyAlarmReset));
  EXPECT_FALSE(page.logic.KeyShown(kKeyRun));
  EXPECT_FALSE(page.logic.KeyShown(kKeyStop));
  EXPECT_EQ(page.logic.Lamp(0), 2);
  page.logic.OnCommand(kKeyAlarmReset);
  EXPECT_EQ(page.host.writes, (std::vector<Write>{{5, 2, 0}}));

  s.events = 0;  // cleared: back to STOP
  page.logic.UpdateStatus(s.Record());
  EXPECT_FALSE(page.logic.KeyShown(kKeyAlarmReset));
  EXPECT_TRUE(page.logic.KeyShown(kKeyStop));

  s.state = 0x04;  // stopped at the timer's end
  page.logic.UpdateStatus(s.Record());
  EXPECT_EQ(page.logic.Lamp(3), 3);
  EXPECT_TRUE(page.logic.KeyShown(kKeyAlarmReset));
  EXPECT_EQ(page.Time().GetText(), "000:05");
  page.logic.UpdateStatus(s.Record());
  EXPECT_EQ(page.logic.Lamp(3), 3);  // stays while the end is pending
}

TEST(TbxBasic, TimerEndAbandonsATimeEditWithoutACancelNotice) {
  Page page(kModelA120);
  Status s;
  s.timerMinutes = 5;
  s.timerOn = true;
  page.logic.UpdateStatus(s.Record());
  page.logic.OnCommand(kKeyTimerSet);
  ASSERT_TRUE(page.Time().IsEditing());
  page.Time().TakeNotices();
  s.state = 0x04;
  page.logic.UpdateStatus(s.Record());
  EXPECT_FALSE(page.Time().IsEditing());
  EXPECT_TRUE(page.Time().TakeNotices().empty());
  EXPECT_EQ(page.logic.Lamp(3), 3);
  EXPECT_EQ(page.Time().GetText(), "000:05");
}

TEST(TbxBasic, TorqueZeroWritesTheShownTorque) {
  Page page(kModelA120);
  Status s;
  s.torque = -123;
  page.logic.UpdateStatus(s.Record());
  EXPECT_EQ(page.panels[2].GetText(), "-12.3");
  page.logic.OnCommand(kKeyTorqueZero);
  EXPECT_EQ(page.host.writes, (std::vector<Write>{{16, 2, static_cast<uint16_t>(-123)}}));
}

TEST(TbxBasic, OtherModelsAreIgnored) {
  Page page(0x1101);
  Status s;
  s.measured = 77;
  page.logic.UpdateStatus(s.Record());
  EXPECT_EQ(page.panels[1].GetText(), "");
}

}  // namespace
