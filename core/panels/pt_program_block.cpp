#include "panels/pt_program_block.h"

#include <cstring>

#include "bytes/bytes.h"

namespace core {
namespace {

constexpr int kHeaderBytes = 32;
constexpr int kStepBytes = 14;
constexpr int kParaCodeAt = kHeaderBytes + kPtProgramSteps * kStepBytes;  // 172

// Doubles compare by their bytes, so that a NaN read from the device still
// equals itself after a round trip.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

bool StepRecord::operator==(const StepRecord& o) const {
  return SameBits(stepTemperature, o.stepTemperature) && stepSeconds == o.stepSeconds && stepCode == o.stepCode;
}

bool ProgramBlock::operator==(const ProgramBlock& o) const {
  if (schedulerCode != o.schedulerCode || firstStep != o.firstStep || lastStep != o.lastStep ||
      !SameBits(paraTemperature1, o.paraTemperature1) || !SameBits(paraTemperature2, o.paraTemperature2) ||
      paraSeconds != o.paraSeconds || repeatCount != o.repeatCount || repeatFirstStep != o.repeatFirstStep ||
      repeatLastStep != o.repeatLastStep || paraCode != o.paraCode)
    return false;
  for (int k = 0; k < kPtProgramSteps; ++k)
    if (!(steps[k] == o.steps[k])) return false;
  return true;
}

int ProgramBlockBytes(PtSeries s) {
  if (s == PtSeries::kGroupA) return 174;
  if (s == PtSeries::kGroupB) return 172;
  return 0;
}

uint16_t ProgramBlockRegisters(PtSeries s) { return static_cast<uint16_t>(ProgramBlockBytes(s) / 2); }

uint16_t ProgramBlockRegister(PtSeries s, int program) {
  if (program < 1 || program > kPtPrograms) return 0;
  if (s == PtSeries::kGroupA) return static_cast<uint16_t>(12 + 87 * program);
  if (s == PtSeries::kGroupB) return static_cast<uint16_t>(13 + 86 * program);
  return 0;
}

bool ParseProgramBlock(PtSeries s, const uint8_t* d, uint32_t count, ProgramBlock* out) {
  const int n = ProgramBlockBytes(s);
  if (d == nullptr || out == nullptr || n == 0 || count != static_cast<uint32_t>(n)) return false;
  ProgramBlock b;
  b.schedulerCode = GetU16BE(d);
  b.firstStep = GetU16BE(d + 2);
  b.lastStep = GetU16BE(d + 4);
  b.paraTemperature1 = GetF64LE(d + 6);
  b.paraTemperature2 = GetF64LE(d + 14);
  b.paraSeconds = GetU32LE(d + 22);
  b.repeatCount = GetU16BE(d + 26);
  b.repeatFirstStep = GetU16BE(d + 28);
  b.repeatLastStep = GetU16BE(d + 30);
  for (int k = 0; k < kPtProgramSteps; ++k) {
    const uint8_t* p = d + kHeaderBytes + kStepBytes * k;
    b.steps[k].stepTemperature = GetF64LE(p);
    b.steps[k].stepSeconds = GetU32LE(p + 8);
    b.steps[k].stepCode = GetU16BE(p + 12);
  }
  b.paraCode = s == PtSeries::kGroupA ? GetU16BE(d + kParaCodeAt) : 0;
  *out = b;
  return true;
}

std::vector<uint8_t> BuildProgramBlock(PtSeries s, const ProgramBlock& b) {
  std::vector<uint8_t> out(static_cast<size_t>(ProgramBlockBytes(s)), 0);
  if (out.empty()) return out;
  uint8_t* d = out.data();
  PutU16BE(d, b.schedulerCode);
  PutU16BE(d + 2, b.firstStep);
  PutU16BE(d + 4, b.lastStep);
  PutF64LE(d + 6, b.paraTemperature1);
  PutF64LE(d + 14, b.paraTemperature2);
  PutU32LE(d + 22, b.paraSeconds);
  PutU16BE(d + 26, b.repeatCount);
  PutU16BE(d + 28, b.repeatFirstStep);
  PutU16BE(d + 30, b.repeatLastStep);
  for (int k = 0; k < kPtProgramSteps; ++k) {
    uint8_t* p = d + kHeaderBytes + kStepBytes * k;
    PutF64LE(p, b.steps[k].stepTemperature);
    PutU32LE(p + 8, b.steps[k].stepSeconds);
    PutU16BE(p + 12, b.steps[k].stepCode);
  }
  if (s == PtSeries::kGroupA) PutU16BE(d + kParaCodeAt, b.paraCode);
  return out;
}

ProgramBlock DefaultProgramBlock(PtSeries s) {
  ProgramBlock b;
  b.firstStep = 1;
  b.lastStep = 10;
  b.paraTemperature1 = 50.0;
  b.paraTemperature2 = 1.0;
  b.repeatFirstStep = 1;
  b.repeatLastStep = 10;
  for (StepRecord& st : b.steps) st.stepTemperature = 100.0;
  b.paraCode = s == PtSeries::kGroupA ? 5 : 0;
  return b;
}

bool ProgramBlockRead(PtSeries s, int program, PtRequest* out) {
  const uint16_t reg = ProgramBlockRegister(s, program);
  if (reg == 0 || out == nullptr) return false;
  *out = PtRequest::Read(reg, ProgramBlockRegisters(s), pt_kind::kProgramBlock);
  return true;
}

bool ProgramBlockWrite(PtSeries s, int program, const ProgramBlock& block, uint16_t kind, PtRequest* out) {
  const uint16_t reg = ProgramBlockRegister(s, program);
  if (reg == 0 || out == nullptr) return false;
  const std::vector<uint8_t> bytes = BuildProgramBlock(s, block);
  *out = PtRequest::WriteBlock(reg, bytes.data(), static_cast<int>(bytes.size()), kind);
  return true;
}

uint16_t PtTimeEventRegister(PtSeries s, int index) {
  if (index < 0 || index >= kPtTimeEvents) return 0;
  if (s == PtSeries::kGroupA) return static_cast<uint16_t>(969 + 5 * index);
  if (s == PtSeries::kGroupB) return static_cast<uint16_t>(959 + 5 * index);
  return 0;
}

bool ParsePtTimeEvent(const uint8_t* d, uint32_t count, PtTimeEvent* out) {
  if (d == nullptr || out == nullptr || count != kPtTimeEventBytes) return false;
  out->on = GetU16BE(d);
  out->firstSeconds = GetU32LE(d + 2);
  out->secondSeconds = GetU32LE(d + 6);
  return true;
}

std::vector<uint8_t> BuildPtTimeEvent(const PtTimeEvent& e) {
  std::vector<uint8_t> out(kPtTimeEventBytes, 0);
  PutU16BE(out.data(), e.on);
  PutU32LE(out.data() + 2, e.firstSeconds);
  PutU32LE(out.data() + 6, e.secondSeconds);
  return out;
}

uint16_t PtRunInfoRegister(PtSeries s) {
  if (s == PtSeries::kGroupA) return 1030;
  if (s == PtSeries::kGroupB) return 1020;
  return 0;
}

bool ParsePtRunInfo(const uint8_t* d, uint32_t count, uint32_t out[kPtRunTimes]) {
  if (d == nullptr || out == nullptr || count != kPtRunInfoBytes) return false;
  for (int i = 0; i < kPtRunTimes; ++i) out[i] = GetU32LE(d + 4 * i);
  return true;
}

PtProgramRegisters PtProgramRegistersOf(PtSeries s) {
  if (s == PtSeries::kGroupA) return {1002, 1028, 1029, 989, 1001};
  if (s == PtSeries::kGroupB) return {992, 1018, 1019, 979, 991};
  return {0, 0, 0, 0, 0};
}

}  // namespace core
