// A PT controller's stored programs on the wire: the program block of
// groups A and B (a header and ten steps), where each program lies, the
// default block, the four digital-output time events and the run
// information. Everything here is bytes in, record out, and back.
#pragma once

#include <cstdint>
#include <vector>

#include "panels/pt_map.h"

namespace core {

// Request kinds of the Program page and its child pages.
namespace pt_kind {
constexpr uint16_t kProgramWrite = 8;  // run commands, block and event writes
constexpr uint16_t kProgramReset = 9;  // the default block, the program number
constexpr uint16_t kProgramBlock = 10;
constexpr uint16_t kTimeEventFirst = 11;  // event i is read with kind 11 + i
constexpr uint16_t kTimeEventLast = 14;
constexpr uint16_t kRunInfo = 15;
constexpr uint16_t kProgramOther = 16;
}  // namespace pt_kind

constexpr int kPtPrograms = 10;  // numbered 1..10
constexpr int kPtProgramSteps = 10;
constexpr int kPtTimeEvents = 4;
constexpr int kPtTimeEventBytes = 10;
constexpr uint16_t kPtTimeEventRegisters = 5;
constexpr int kPtRunTimes = 5;
constexpr int kPtRunInfoBytes = 20;
constexpr uint16_t kPtRunInfoRegisters = 10;

struct StepRecord {
  double stepTemperature = 0.0;  // Celsius
  uint32_t stepSeconds = 0;
  uint16_t stepCode = 0;
  bool operator==(const StepRecord& o) const;
};

// The in-memory block: words in host order, doubles and counters as they
// came. Temperatures are always Celsius; paraCode is 0 for group B.
struct ProgramBlock {
  uint16_t schedulerCode = 0;
  uint16_t firstStep = 0;
  uint16_t lastStep = 0;
  double paraTemperature1 = 0.0;
  double paraTemperature2 = 0.0;
  uint32_t paraSeconds = 0;
  uint16_t repeatCount = 0;
  uint16_t repeatFirstStep = 0;
  uint16_t repeatLastStep = 0;
  StepRecord steps[kPtProgramSteps];
  uint16_t paraCode = 0;
  bool operator==(const ProgramBlock& o) const;
  bool operator!=(const ProgramBlock& o) const { return !(*this == o); }
};

// Wire length and register count of a block: 174/87 (A), 172/86 (B), 0
// for every other series (which has no blocks).
int ProgramBlockBytes(PtSeries s);
uint16_t ProgramBlockRegisters(PtSeries s);
// First register of program p: 12 + 87p (A), 13 + 86p (B). 0 when the
// series has no blocks or p is outside 1..10, so that a stray number never
// addresses another block or wraps past 65535.
uint16_t ProgramBlockRegister(PtSeries s, int program);

// A kind-10 reply: exactly the block length of the series, else false and
// nothing stored (a shorter or longer reply is the answer to another
// request).
bool ParseProgramBlock(PtSeries s, const uint8_t* data, uint32_t count, ProgramBlock* out);
// The wire bytes; empty for a series without blocks.
std::vector<uint8_t> BuildProgramBlock(PtSeries s, const ProgramBlock& block);
ProgramBlock DefaultProgramBlock(PtSeries s);

// The read of program p (kind 10), false when nothing is to be sent.
bool ProgramBlockRead(PtSeries s, int program, PtRequest* out);
// The function-16 write of a block to program p with the kind given.
bool ProgramBlockWrite(PtSeries s, int program, const ProgramBlock& block, uint16_t kind, PtRequest* out);

// The host dialog's program buffer: the last block received and the
// program it belongs to (0 = none yet), so that a page copied from it
// writes back where its copy came from.
struct PtProgramBuffer {
  int program = 0;
  ProgramBlock block;
};

// A digital-output time event: 5 registers after the ten programs.
struct PtTimeEvent {
  uint16_t on = 0;
  uint32_t firstSeconds = 0;
  uint32_t secondSeconds = 0;
};
// 969 + 5i (A), 959 + 5i (B); 0 for another series or i outside 0..3.
uint16_t PtTimeEventRegister(PtSeries s, int index);
// Exactly 10 bytes, else false.
bool ParsePtTimeEvent(const uint8_t* data, uint32_t count, PtTimeEvent* out);
std::vector<uint8_t> BuildPtTimeEvent(const PtTimeEvent& e);

// Run information: 10 registers from 1030 (A) or 1020 (B); 0 otherwise.
uint16_t PtRunInfoRegister(PtSeries s);
// Exactly 20 bytes: five little-endian counters of seconds; else false.
bool ParsePtRunInfo(const uint8_t* data, uint32_t count, uint32_t out[kPtRunTimes]);

// The Program page's command registers; 0 = none (other series).
struct PtProgramRegisters {
  uint16_t run;            // 1 run, 0 stop
  uint16_t advance;        // := 1
  uint16_t hold;           // 1 hold, 0 resume
  uint16_t programNumber;  // the selected program, kind 9
  uint16_t programMode;    // := 1 enters program mode
};
PtProgramRegisters PtProgramRegistersOf(PtSeries s);

}  // namespace core
