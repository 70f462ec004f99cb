#include "device/decoders.h"

#include "bytes/bytes.h"
#include "device/status_models.h"

namespace core {

namespace {

using namespace status_models;

// A received register block. Every read is bounded by the block's length
// and reads 0 where the block is too short, so no index can pass its end;
// the decoders also refuse short blocks before they read.
class Registers {
public:
  Registers(const uint8_t* data, size_t length) : data_(data), length_(data != nullptr ? length : 0) {}

  bool Has(size_t count) const { return count <= length_ / 2; }

  uint16_t Be(size_t r) const { return Has(r + 1) ? GetU16BE(data_ + 2 * r) : 0; }
  int16_t BeSigned(size_t r) const { return static_cast<int16_t>(Be(r)); }
  uint8_t High(size_t r) const { return Has(r + 1) ? data_[2 * r] : 0; }

  // Registers r .. r + count - 1 as received; null when they are not all there.
  const uint8_t* Wire(size_t r, size_t count) const { return Has(r + count) ? data_ + 2 * r : nullptr; }

  double WireF64(size_t r) const {
    const uint8_t* p = Wire(r, 4);
    return p != nullptr ? GetF64LE(p) : 0.0;
  }
  double WireF32Widened(size_t r) const {
    const uint8_t* p = Wire(r, 2);
    return p != nullptr ? static_cast<double>(GetF32LE(p)) : 0.0;
  }
  double WireI32Widened(size_t r) const {
    const uint8_t* p = Wire(r, 2);
    return p != nullptr ? static_cast<double>(static_cast<int32_t>(GetU32LE(p))) : 0.0;
  }

private:
  const uint8_t* data_;
  size_t length_;
};

// Copies registers r .. r + count - 1 as received to the record at offset.
void PutWire(StatusRecord& s, size_t offset, const Registers& regs, size_t r, size_t count) {
  s.SetBytes(offset, regs.Wire(r, count), 2 * count);
}

// The PT output register carries a value that the record keeps x 1.2.
int32_t PtOutput(uint16_t reg) { return TruncToI32(reg * 1.2); }

void FillLed(const Registers& regs, uint32_t model, StatusRecord& s) {
  if (IsLedFloat(model)) {
    s.SetF64(0, regs.WireF32Widened(0));
    s.SetF64(8, regs.WireF32Widened(4));
  } else {
    s.SetF64(0, regs.WireF64(0));
    s.SetF64(8, regs.WireF64(4));
  }
  s.SetU32(16, regs.Be(8));
  s.SetU32(20, regs.Be(9));
  s.SetF64(24, regs.WireF64(10));
  s.SetF64(32, regs.WireF64(14));
  s.SetU32(40, regs.Be(18));
}

void FillShaker(const Registers& regs, StatusRecord& s) {
  s.SetF64(0, regs.WireF64(0));
  s.SetF64(8, regs.WireF64(4));
  s.SetU32(16, regs.Be(8));
  s.SetU32(20, regs.Be(9));
  s.SetF64(24, regs.WireF64(10));
  s.SetF64(32, regs.WireF64(14));
  PutWire(s, 40, regs, 18, 2);
  PutWire(s, 44, regs, 20, 1);
  PutWire(s, 46, regs, 21, 1);
  PutWire(s, 48, regs, 22, 2);
  // Registers 24-25 are not kept.
  PutWire(s, 52, regs, 26, 2);
  PutWire(s, 56, regs, 28, 1);
}

void FillPt(const Registers& regs, uint32_t model, StatusRecord& s) {
  const bool groups = IsModelGroupA(model) || IsModelGroupB(model);
  if (groups && (regs.High(22) & 0x80) != 0) {
    // Layout B: the controller runs a program.
    s.SetF64(0, regs.WireF64(4));
    s.SetF64(8, regs.WireF64(12));
    s.SetU32(16, regs.Be(16));
    PutWire(s, 20, regs, 17, 2);
    PutWire(s, 24, regs, 8, 4);
    s.SetF64(32, regs.WireI32Widened(19));
    PutWire(s, 40, regs, 0, 4);
    PutWire(s, 48, regs, 24, 1);
    PutWire(s, 54, regs, 23, 1);
    PutWire(s, 56, regs, 21, 1);
    PutWire(s, 58, regs, 22, 1);
    return;
  }
  // Layouts A and C share bytes 0-41.
  s.SetF64(0, regs.WireF64(0));
  s.SetF64(8, regs.WireF64(4));
  s.SetI32(16, PtOutput(regs.Be(8)));
  s.SetF64(24, regs.WireI32Widened(10));
  s.SetF64(32, regs.WireI32Widened(12));
  PutWire(s, 40, regs, 9, 1);
  if (groups) {
    PutWire(s, 48, regs, 17, 1);
    PutWire(s, 54, regs, 16, 1);
    PutWire(s, 56, regs, 14, 1);
    PutWire(s, 58, regs, 15, 1);
  } else {
    PutWire(s, 48, regs, 24, 1);
    PutWire(s, 56, regs, 14, 2);
  }
}

void FillUm(const Registers& regs, uint32_t model, StatusRecord& s) {
  if (IsUmSpeedOnly(model)) {
    s.SetF64(0, regs.Be(8));
    s.SetF64(8, regs.Be(9));
  } else {
    s.SetF64(0, regs.WireF64(0));
    s.SetF64(8, regs.WireF64(4));
    s.SetU32(20, regs.Be(9));
    PutWire(s, 44, regs, 8, 1);
  }
  s.SetF64(24, regs.WireI32Widened(10));
  s.SetF64(32, regs.WireI32Widened(12));
  PutWire(s, 40, regs, 14, 2);
  s.SetU8(46, regs.High(16));
}

void FillTbx(const Registers& regs, uint32_t model, StatusRecord& s) {
  s.SetF64(0, regs.Be(3));
  s.SetF64(8, regs.Be(5));
  s.SetI32(20, regs.BeSigned(6));
  if (model == kTbxA120) {
    s.SetF64(32, regs.Be(0));
    s.SetU8(40, regs.Be(1) != 0 ? 1 : 0);
  }
  PutWire(s, 41, regs, 7, 6);
  PutWire(s, 53, regs, 4, 1);
}

bool Decode(StatusBlock block, const uint8_t* data, size_t length, uint32_t model, const LocalStamp& when,
            DecodedStatus* out) {
  if (data == nullptr || out == nullptr) return false;
  const Registers regs(data, length);
  if (!regs.Has(StatusBlockRegisters(block))) return false;
  StatusRecord s;  // zero-filled
  switch (block) {
    case StatusBlock::kLed19: FillLed(regs, model, s); break;
    case StatusBlock::kShaker29: FillShaker(regs, s); break;
    case StatusBlock::kPt25: FillPt(regs, model, s); break;
    case StatusBlock::kUm18: FillUm(regs, model, s); break;
    case StatusBlock::kTbx13: FillTbx(regs, model, s); break;
  }
  out->status = s;
  out->sample = MakeSampleRecord(block, model, s, when);
  return true;
}

// Degrees Celsius to hundredths, as the samples and the reports keep them.
int16_t Hundredths(double v) { return TruncToI16(v * 1000.0 / 10.0); }

uint8_t StampByte(int v) { return static_cast<uint8_t>(v); }

// ---- Run-bit table -----------------------------------------------------------

struct RunBit {
  uint8_t statusByte;
  uint8_t statusMask;
  uint8_t runByte;  // run-state byte 2 or 3
  uint8_t runMask;
};

constexpr RunBit kLedPlain[] = {{40, 0x02, 3, 0x01}};
constexpr RunBit kLed04[] = {{40, 0x02, 3, 0x01}, {40, 0x08, 3, 0x01}, {40, 0x01, 2, 0x08}};
constexpr RunBit kLed05[] = {{40, 0x10, 3, 0x04}, {40, 0x08, 3, 0x01}, {40, 0x04, 3, 0x08}};
constexpr RunBit kPtGroupA[] = {{59, 0x80, 3, 0x02}, {59, 0x20, 2, 0x08}};
constexpr RunBit kPtGroupB[] = {{59, 0x80, 3, 0x02}, {59, 0x20, 3, 0x08}};
constexpr RunBit kPtSeries21[] = {{57, 0x02, 3, 0x02}, {57, 0x04, 2, 0x08}};
constexpr RunBit kPtOther[] = {{57, 0x02, 3, 0x02}, {57, 0x04, 3, 0x08}};
constexpr RunBit kUm[] = {{40, 0x20, 3, 0x80}, {43, 0x20, 2, 0x04}, {42, 0x04, 2, 0x01}, {42, 0x08, 2, 0x01},
                          {42, 0x10, 3, 0x01}, {41, 0x02, 3, 0x02}, {41, 0x08, 3, 0x02}, {41, 0x10, 3, 0x10},
                          {43, 0x01, 2, 0x02}, {41, 0x04, 3, 0x08}};
constexpr RunBit kRunTbxA220[] = {{51, 0x01, 3, 0x01}, {51, 0x02, 3, 0x20}};
constexpr RunBit kRunTbxA120[] = {{51, 0x01, 3, 0x01}, {51, 0x02, 3, 0x20}, {51, 0x04, 3, 0x40}};

bool IsLedPlainRunBits(uint32_t code) {
  static constexpr CodeRange k[] = {{0x0100, 0x010A}, {0x0110, 0x0112}, {0x0120, 0x0121}, {0x0301, 0x0303},
                                    {0x0311, 0x0313}, {0x0321, 0x0324}, {0x0331, 0x0335}};
  return InRanges(code, k);
}

bool IsLed04(uint32_t code) {
  static constexpr CodeRange k[] = {{0x0401, 0x040A}, {0x0410, 0x0423}};
  return InRanges(code, k);
}

bool IsLed05(uint32_t code) { return code >= 0x0500 && code <= 0x050A; }

template <size_t N>
EventCheck ApplyRunBits(const RunBit (&bits)[N], const StatusRecord& previous, const StatusRecord& next,
                        uint8_t runState[4]) {
  EventCheck out;
  for (const RunBit& b : bits) {
    const bool was = (previous.GetU8(b.statusByte) & b.statusMask) != 0;
    const bool is = (next.GetU8(b.statusByte) & b.statusMask) != 0;
    if (was == is) continue;
    if (is) {
      runState[b.runByte] = static_cast<uint8_t>(runState[b.runByte] | b.runMask);
    } else {
      runState[b.runByte] = static_cast<uint8_t>(runState[b.runByte] ^ b.runMask);
    }
    out.report = true;
    out.direction = is ? 1 : 0;
  }
  return out;
}

EventCheck ShakerRunBits(const StatusRecord& previous, const StatusRecord& next) {
  EventCheck out;
  const uint8_t changed = static_cast<uint8_t>((previous.GetU8(40) ^ next.GetU8(40)) & 0x07);
  if (changed == 0) return out;
  const uint8_t now = next.GetU8(40);
  uint8_t b0 = 0;
  if (now & 0x01) b0 |= 0x01;
  if (now & 0x02) b0 |= 0x04;
  if (now & 0x04) b0 |= 0x10;
  out.report = true;
  out.separateValue = true;
  out.value[0] = b0;
  out.direction = b0 != 0 ? 1 : 0;
  return out;
}

}  // namespace

size_t StatusBlockRegisters(StatusBlock block) {
  switch (block) {
    case StatusBlock::kLed19: return 19;
    case StatusBlock::kShaker29: return 29;
    case StatusBlock::kPt25: return 25;
    case StatusBlock::kUm18: return 18;
    case StatusBlock::kTbx13: return 13;
  }
  return 0;
}

bool StatusBlockOfRegisters(size_t registers, StatusBlock* out) {
  const StatusBlock all[] = {StatusBlock::kLed19, StatusBlock::kShaker29, StatusBlock::kPt25, StatusBlock::kUm18,
                             StatusBlock::kTbx13};
  for (StatusBlock b : all) {
    if (StatusBlockRegisters(b) == registers) {
      if (out != nullptr) *out = b;
      return true;
    }
  }
  return false;
}

bool DecodeBlock19(const uint8_t* data, size_t length, uint32_t modelCode, const LocalStamp& when, DecodedStatus* out) {
  return Decode(StatusBlock::kLed19, data, length, modelCode, when, out);
}

bool DecodeBlock29(const uint8_t* data, size_t length, uint32_t modelCode, const LocalStamp& when, DecodedStatus* out) {
  return Decode(StatusBlock::kShaker29, data, length, modelCode, when, out);
}

bool DecodeBlock25(const uint8_t* data, size_t length, uint32_t modelCode, const LocalStamp& when, DecodedStatus* out) {
  return Decode(StatusBlock::kPt25, data, length, modelCode, when, out);
}

bool DecodeBlock18(const uint8_t* data, size_t length, uint32_t modelCode, const LocalStamp& when, DecodedStatus* out) {
  return Decode(StatusBlock::kUm18, data, length, modelCode, when, out);
}

bool DecodeBlock13(const uint8_t* data, size_t length, uint32_t modelCode, const LocalStamp& when, DecodedStatus* out) {
  return Decode(StatusBlock::kTbx13, data, length, modelCode, when, out);
}

bool DecodeStatusBlock(StatusBlock block, const uint8_t* data, size_t length, uint32_t modelCode,
                       const LocalStamp& when, DecodedStatus* out) {
  return Decode(block, data, length, modelCode, when, out);
}

SampleRecord MakeSampleRecord(StatusBlock block, uint32_t modelCode, const StatusRecord& s, const LocalStamp& when) {
  SampleRecord r;
  const bool umSpeedOnly = block == StatusBlock::kUm18 && IsUmSpeedOnly(modelCode);
  if (umSpeedOnly || block == StatusBlock::kTbx13) {
    r.setValue = TruncToI16(s.GetF64(0));
    r.presentValue = TruncToI16(s.GetF64(8));
  } else {
    r.setValue = Hundredths(s.GetF64(0));
    r.presentValue = Hundredths(s.GetF64(8));
  }

  switch (block) {
    case StatusBlock::kLed19:
    case StatusBlock::kShaker29: r.heating = s.GetU8(16); break;
    case StatusBlock::kPt25: {
      // At most 255 x 1.2 = 306: saturate rather than wrap.
      const int32_t scaled = TruncToI32(s.GetU8(16) * 1.2);
      r.heating = static_cast<uint8_t>(scaled > 0xFF ? 0xFF : scaled);
      break;
    }
    case StatusBlock::kUm18:
    case StatusBlock::kTbx13: r.heating = 0; break;
  }

  if (block != StatusBlock::kShaker29 && !umSpeedOnly) r.auxValue = s.GetU16(20);

  r.time1 = TruncToI32(s.GetF64(24));
  r.time2 = TruncToI32(s.GetF64(32));
  s.GetBytes(40, r.status, SampleRecord::kStatusSize);

  if (when.valid) {
    r.year = StampByte(((when.year % 100) + 100) % 100);
    r.month = StampByte(when.month);
    r.day = StampByte(when.day);
    r.hour = StampByte(when.hour);
    r.minute = StampByte(when.minute);
    r.second = StampByte(when.second);
  } else {
    r.year = r.month = r.day = 0;
    r.hour = r.minute = r.second = 0xFF;
  }
  return r;
}

uint32_t UmLockFlag(const StatusRecord& status) { return (status.GetU8(43) & 0x08) == 0 ? 1u : 0u; }

EventCheck CheckRunBits(uint32_t modelCode, const StatusRecord& previous, const StatusRecord& next,
                        uint8_t runState[4]) {
  if (runState == nullptr) return EventCheck{};
  if (IsShaker(modelCode)) return ShakerRunBits(previous, next);
  if (IsLedPlainRunBits(modelCode)) return ApplyRunBits(kLedPlain, previous, next, runState);
  if (IsLed04(modelCode)) return ApplyRunBits(kLed04, previous, next, runState);
  if (IsLed05(modelCode)) return ApplyRunBits(kLed05, previous, next, runState);
  if (IsModelGroupA(modelCode)) return ApplyRunBits(kPtGroupA, previous, next, runState);
  if (IsModelGroupB(modelCode)) return ApplyRunBits(kPtGroupB, previous, next, runState);
  if (IsPtSeries21(modelCode)) return ApplyRunBits(kPtSeries21, previous, next, runState);
  if (IsPtSeries22Or23(modelCode)) return ApplyRunBits(kPtOther, previous, next, runState);
  if (IsUm(modelCode)) return ApplyRunBits(kUm, previous, next, runState);
  if (modelCode == kTbxA220) return ApplyRunBits(kRunTbxA220, previous, next, runState);
  if (modelCode == kTbxA120) return ApplyRunBits(kRunTbxA120, previous, next, runState);
  return EventCheck{};
}

// ---- StatusDecoder ---------------------------------------------------------

bool StatusDecoder::Decode(StatusBlock block, const uint8_t* data, size_t length, const DecodeContext& context,
                           DecodeOutcome* out) {
  if (out == nullptr) return false;
  DecodedStatus decoded;
  if (!DecodeStatusBlock(block, data, length, modelCode_, context.when, &decoded)) return false;

  DecodeOutcome result;
  result.status = decoded.status;
  result.sample = decoded.sample;

  // Notices and the run-bit check compare with the record still held.
  if (block == StatusBlock::kPt25) {
    result.noticeRequested =
        latch_.Detect(NoticeFamily::kPt, modelCode_, current_, decoded.status, context.noticeDialog);
  } else if (block == StatusBlock::kUm18) {
    result.noticeRequested =
        latch_.Detect(NoticeFamily::kUm, modelCode_, current_, decoded.status, context.noticeDialog);
    if (context.noticeDialog != nullptr) {
      result.setLockFlag = true;
      result.lockFlag = UmLockFlag(decoded.status);
    }
  }

  // The shaker's first decode has no real previous record to compare with.
  const bool skipCheck = block == StatusBlock::kShaker29 && !firstDecodeDone_;
  if (block == StatusBlock::kShaker29) firstDecodeDone_ = true;
  if (context.reporting && !skipCheck) {
    result.event = CheckRunBits(modelCode_, current_, decoded.status, runState_);
  }

  current_ = decoded.status;
  *out = result;
  return true;
}

NoticeHandOver StatusDecoder::HandOverNotice(StatusBlock block, NoticeDialog* dialog) {
  if (block != StatusBlock::kPt25 && block != StatusBlock::kUm18) return NoticeHandOver{};
  return latch_.HandOver(dialog);
}

}  // namespace core
