#include "panels/pt_config_map.h"

#include "bytes/bytes.h"

namespace core {

PtConfigGroup PtConfigGroupOf(uint32_t code) {
  switch (PtSeriesOf(code)) {
    case PtSeries::kGroupA: return PtConfigGroup::kA;
    case PtSeries::kGroupB: return PtConfigGroup::kB;
    case PtSeries::k22or23: return PtConfigGroup::kC;
    case PtSeries::k21:
    case PtSeries::kOther: break;
  }
  return PtConfigGroup::kNone;
}

bool PtReadSequence::Next(PtRequest* out) {
  if (!Pending()) return false;
  if (out != nullptr) *out = m_steps[m_next];
  ++m_next;
  return true;
}

PtReadSequence PtGeneralReads(PtConfigGroup g) {
  std::vector<PtRequest> steps;
  if (IsPtConfigAB(g) || g == PtConfigGroup::kC) steps.push_back(PtRequest::Read(3, 1, pt_kind::kGeneral3));
  if (IsPtConfigAB(g)) steps.push_back(PtRequest::Read(4, 1, pt_kind::kGeneral4));
  return PtReadSequence(std::move(steps));
}

PtReadSequence PtCalibrationReads(PtConfigGroup g) {
  std::vector<PtRequest> steps;
  if (IsPtConfigAB(g))
    steps.push_back(PtRequest::Read(kPtCalibrationRead, kPtCalibrationRegisters, pt_kind::kCalibrationRead));
  return PtReadSequence(std::move(steps));
}

PtReadSequence PtDioReads(PtConfigGroup g) {
  std::vector<PtRequest> steps;
  if (IsPtConfigAB(g)) {
    for (int i = 0; i < 2; ++i)
      steps.push_back(PtRequest::Read(kPtInputRegister[i], 2, static_cast<uint16_t>(pt_kind::kInput1 + i)));
    for (int i = 0; i < 3; ++i)
      steps.push_back(PtRequest::Read(kPtOutputRegister[i], 14, static_cast<uint16_t>(pt_kind::kOutput1 + i)));
  }
  return PtReadSequence(std::move(steps));
}

PtConfigTarget PtConfigRoute(uint16_t kind) {
  if (kind == pt_kind::kGeneral3 || kind == pt_kind::kGeneral4) return PtConfigTarget::kGeneral;
  if (kind >= pt_kind::kCalibrationRead && kind < pt_kind::kInput1) return PtConfigTarget::kCalibration;
  if (kind >= pt_kind::kInput1 && kind <= pt_kind::kOutput3) return PtConfigTarget::kDio;
  return PtConfigTarget::kNone;
}

uint32_t PtConfigReplyLength(uint16_t kind) {
  if (kind == pt_kind::kGeneral3 || kind == pt_kind::kGeneral4) return 2;
  if (kind == pt_kind::kCalibrationRead) return kPtCalibrationBytes;
  if (kind == pt_kind::kInput1 || kind == pt_kind::kInput2) return kPtInputBlockBytes;
  if (kind >= pt_kind::kOutput1 && kind <= pt_kind::kOutput3) return kPtOutputBlockBytes;
  return 0;
}

bool DecodeInputBlock(const uint8_t* data, uint32_t count, DigitalInputBlock* out) {
  if (data == nullptr || out == nullptr || count != kPtInputBlockBytes) return false;
  out->mode = GetU16BE(data);
  out->minutes = GetU16BE(data + 2);
  return true;
}

bool DecodeOutputBlock(const uint8_t* data, uint32_t count, DigitalOutputBlock* out) {
  if (data == nullptr || out == nullptr || count != kPtOutputBlockBytes) return false;
  out->function = GetU16BE(data);
  out->value1 = GetF64LE(data + 2);
  out->value2 = GetF64LE(data + 10);
  out->minutes = GetU16BE(data + 18);
  out->temperature = GetF64LE(data + 20);
  return true;
}

std::vector<uint8_t> EncodeInputBlock(const DigitalInputBlock& b) {
  std::vector<uint8_t> out(kPtInputBlockBytes);
  PutU16BE(out.data(), b.mode);
  PutU16BE(out.data() + 2, b.minutes);
  return out;
}

std::vector<uint8_t> EncodeOutputBlock(const DigitalOutputBlock& b) {
  std::vector<uint8_t> out(kPtOutputBlockBytes);
  PutU16BE(out.data(), b.function);
  PutF64LE(out.data() + 2, b.value1);
  PutF64LE(out.data() + 10, b.value2);
  PutU16BE(out.data() + 18, b.minutes);
  PutF64LE(out.data() + 20, b.temperature);
  return out;
}

PtBounds PtTemperatureBounds(const PtConfigHost& host) {
  if (!host.HasRange()) return host.fahrenheit ? PtBounds{-58, 482} : PtBounds{-50, 250};
  return PtBounds{TruncToI32(PtToShown(host.rangeLow, host.fahrenheit)),
                  TruncToI32(PtToShown(host.rangeHigh, host.fahrenheit))};
}

}  // namespace core
