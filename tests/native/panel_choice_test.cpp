// The factories' choice of front panel by model code, the run registers and
// the range-data reads of the family dialogs: the listed edge cases and the
// range boundaries where the family changes.
#include <gtest/gtest.h>

#include <cstdint>

#include "panels/panel_choice.h"
#include "panels/panel_requests.h"

namespace {

using core::ChoosePanel;
using core::PanelChoice;
using core::PanelClass;
using core::PanelRole;

constexpr PanelChoice kNone{PanelClass::None, 0};

PanelChoice Led(uint16_t kind) { return {PanelClass::LedController, kind}; }
PanelChoice Shaker(uint16_t kind) { return {PanelClass::Shaker, kind}; }
PanelChoice Um(uint16_t page) { return {PanelClass::UM, page}; }
PanelChoice Pt(uint16_t page) { return {PanelClass::PT, page}; }
constexpr PanelChoice kTbx{PanelClass::TBX, 0};
constexpr PanelChoice kProgram{PanelClass::SetProgram, 0};

const char* ClassName(PanelClass c) {
  switch (c) {
    case PanelClass::None: return "None";
    case PanelClass::LedController: return "LED";
    case PanelClass::Shaker: return "Shaker";
    case PanelClass::UM: return "UM";
    case PanelClass::TBX: return "TBX";
    case PanelClass::PT: return "PT";
    case PanelClass::SetProgram: return "SetProgram";
  }
  return "?";
}

// One device's answers for the six factories.
struct Row {
  int code;
  PanelChoice controller, timer, main, program, general, config;
};

void ExpectChoice(int code, PanelRole role, const char* roleName, const PanelChoice& want) {
  const PanelChoice got = ChoosePanel(role, code);
  EXPECT_TRUE(got == want) << std::hex << "code 0x" << code << " " << roleName << ": got " << ClassName(got.panelClass)
                           << "/" << got.argument << ", want " << ClassName(want.panelClass) << "/" << want.argument;
}

TEST(PanelChoice, EachFactoryGetsTheFamilyOfTheModelCode) {
  const Row rows[] = {
      // LED-display: series 0x01, 0x03, 0x04, 0x05.
      {0x0100, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      {0x0301, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      {0x050A, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      // Shaker edges; 0x0600, 0x0605, 0x0610 and 0x0614 fall back to LED.
      {0x0600, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      {0x0601, Shaker(0), Shaker(1), Pt(0), kProgram, kNone, Pt(2)},
      {0x0604, Shaker(0), Shaker(1), Pt(0), kProgram, kNone, Pt(2)},
      {0x0605, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      {0x0610, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      {0x0611, Shaker(0), Shaker(1), Pt(0), kProgram, kNone, Pt(2)},
      {0x0613, Shaker(0), Shaker(1), Pt(0), kProgram, kNone, Pt(2)},
      {0x0614, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      // ModelGroupA and B: the PT dialog's program page; just outside them
      // the program editor.
      {0x1101, Led(0), Led(1), Pt(0), Pt(1), kNone, Pt(2)},
      {0x1108, Led(0), Led(1), Pt(0), Pt(1), kNone, Pt(2)},
      {0x1109, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      {0x1121, Led(0), Led(1), Pt(0), Pt(1), kNone, Pt(2)},
      {0x1134, Led(0), Led(1), Pt(0), Pt(1), kNone, Pt(2)},
      {0x1135, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      {0x1301, Led(0), Led(1), Pt(0), Pt(1), kNone, Pt(2)},
      {0x1336, Led(0), Led(1), Pt(0), Pt(1), kNone, Pt(2)},
      {0x1337, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      // PT series 0x21: PT main and config, but the program editor.
      {0x2101, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      // UM with settings pages; 0x1605 like its neighbours.
      {0x1601, Led(0), Led(1), Um(0), kProgram, Um(1), Um(2)},
      {0x1604, Led(0), Led(1), Um(0), kProgram, Um(1), Um(2)},
      {0x1605, Led(0), Led(1), Um(0), kProgram, Um(1), Um(2)},
      {0x1606, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      {0x1611, Led(0), Led(1), Um(0), kProgram, Um(1), Um(2)},
      {0x1615, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      {0x1624, Led(0), Led(1), Um(0), kProgram, Um(1), Um(2)},
      {0x1625, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      // Speed-only UM: UM main display only; the configuration page is a
      // PT dialog (the Control List never asks for it).
      {0x2700, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      {0x2701, Led(0), Led(1), Um(0), kProgram, kNone, Pt(2)},
      {0x2705, Led(0), Led(1), Um(0), kProgram, kNone, Pt(2)},
      {0x2706, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      // TBX, exactly two codes.
      {0xA120, Led(0), Led(1), kTbx, kProgram, kNone, Pt(2)},
      {0xA220, Led(0), Led(1), kTbx, kProgram, kNone, Pt(2)},
      {0xA121, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      // Old-generation indexes reach only controller, timer and program.
      {1, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      {201, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      // Nothing is folded into 16 bits.
      {0x10604, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      {0x11601, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
      {-1, Led(0), Led(1), Pt(0), kProgram, kNone, Pt(2)},
  };
  for (const Row& r : rows) {
    ExpectChoice(r.code, PanelRole::Controller, "controller", r.controller);
    ExpectChoice(r.code, PanelRole::Timer, "timer", r.timer);
    ExpectChoice(r.code, PanelRole::Main, "main", r.main);
    ExpectChoice(r.code, PanelRole::Program, "program", r.program);
    ExpectChoice(r.code, PanelRole::GeneralSetting, "general", r.general);
    ExpectChoice(r.code, PanelRole::Config, "config", r.config);
  }
}

TEST(PanelChoice, RunRegisterFollowsTheFamily) {
  const struct {
    int code;
    uint16_t reg;
  } cases[] = {
      {0x0601, 44},   {0x0604, 44},   {0x0613, 44},   {0x0605, 5503},  {0x0614, 5503}, {0x1101, 1002},
      {0x1134, 1002}, {0x1336, 1002}, {0x2101, 1002}, {0x2336, 1002},  {0xF301, 1002}, {0xF314, 1002},
      {0xF304, 5503}, {0xF315, 5503}, {0x2701, 45},   {0x2703, 45},    {0x2705, 45},   {0x2706, 5503},
      {0xA120, 14},   {0xA220, 14},   {0xA121, 5503}, {0x1601, 5503},  {0x1605, 5503}, {0x1624, 5503},
      {0x0100, 5503}, {0x0301, 5503}, {0x0500, 5503}, {0x10601, 5503}, {-1, 5503},
  };
  for (const auto& c : cases) EXPECT_EQ(core::RunRegisterForModel(c.code), c.reg) << std::hex << "0x" << c.code;
}

TEST(PanelRequests, RangeReadsByFamilyAndTheEmptyList) {
  using core::RegisterSpan;
  EXPECT_EQ(core::UmRangeRead(0x1601), (RegisterSpan{3, 20}));
  EXPECT_EQ(core::UmRangeRead(0x1605), (RegisterSpan{3, 20}));
  EXPECT_EQ(core::UmRangeRead(0x2701), (RegisterSpan{3, 2}));
  EXPECT_EQ(core::UmRangeRead(0x2705), (RegisterSpan{3, 2}));
  EXPECT_EQ(core::TbxRangeRead(), (RegisterSpan{8, 4}));

  const struct {
    int code;
    bool reads;
    uint16_t start;
  } pt[] = {
      {0x1101, true, 1040}, {0x1134, true, 1040}, {0x1301, true, 1030}, {0x1336, true, 1030},
      {0x2101, true, 1030}, {0x2336, true, 1030}, {0x1109, false, 0},   {0x0100, false, 0},
      {0x1605, false, 0},   {0xA120, false, 0},   {-1, false, 0},
  };
  for (const auto& c : pt) {
    RegisterSpan span{};
    EXPECT_EQ(core::PtRangeRead(c.code, &span), c.reads) << std::hex << "0x" << c.code;
    if (c.reads) {
      EXPECT_EQ(span, (RegisterSpan{c.start, 8})) << std::hex << "0x" << c.code;
    }
  }

  core::PendingRequestList list{1, 6};
  EXPECT_EQ(core::PopRequestKind(list), 1);
  EXPECT_EQ(core::PopRequestKind(list), 6);
  EXPECT_EQ(core::PopRequestKind(list), core::kRequestKindNone);
  EXPECT_TRUE(list.empty());
}

}  // namespace
