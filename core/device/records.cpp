#include "device/records.h"

#include <cstring>

#include "bytes/bytes.h"

namespace core {

namespace {

bool Fits(size_t offset, size_t width) {
  return offset <= StatusRecord::kSize && width <= StatusRecord::kSize - offset;
}

template <size_t N>
void PutRun(StatusRecord& r, size_t offset, const uint8_t (&run)[N]) {
  r.SetBytes(offset, run, N);
}

template <size_t N>
void GetRun(const StatusRecord& r, size_t offset, uint8_t (&run)[N]) {
  r.GetBytes(offset, run, N);
}

}  // namespace

// ---- StatusRecord --------------------------------------------------------

void StatusRecord::Clear() { std::memset(bytes, 0, sizeof bytes); }

uint8_t StatusRecord::GetU8(size_t offset) const { return Fits(offset, 1) ? bytes[offset] : 0; }

void StatusRecord::SetU8(size_t offset, uint8_t v) {
  if (Fits(offset, 1)) bytes[offset] = v;
}

uint16_t StatusRecord::GetU16(size_t offset) const { return Fits(offset, 2) ? GetU16LE(bytes + offset) : 0; }

void StatusRecord::SetU16(size_t offset, uint16_t v) {
  if (Fits(offset, 2)) PutU16LE(bytes + offset, v);
}

uint32_t StatusRecord::GetU32(size_t offset) const { return Fits(offset, 4) ? GetU32LE(bytes + offset) : 0; }

void StatusRecord::SetU32(size_t offset, uint32_t v) {
  if (Fits(offset, 4)) PutU32LE(bytes + offset, v);
}

int32_t StatusRecord::GetI32(size_t offset) const { return static_cast<int32_t>(GetU32(offset)); }

void StatusRecord::SetI32(size_t offset, int32_t v) { SetU32(offset, static_cast<uint32_t>(v)); }

double StatusRecord::GetF64(size_t offset) const { return Fits(offset, 8) ? GetF64LE(bytes + offset) : 0.0; }

void StatusRecord::SetF64(size_t offset, double v) {
  if (Fits(offset, 8)) PutF64LE(bytes + offset, v);
}

void StatusRecord::SetBytes(size_t offset, const uint8_t* src, size_t count) {
  if (src != nullptr && Fits(offset, count)) std::memcpy(bytes + offset, src, count);
}

void StatusRecord::GetBytes(size_t offset, uint8_t* dst, size_t count) const {
  if (dst == nullptr) return;
  if (Fits(offset, count)) {
    std::memcpy(dst, bytes + offset, count);
  } else {
    std::memset(dst, 0, count);
  }
}

// ---- Family views --------------------------------------------------------

StatusRecord LedStatus::ToRecord() const {
  StatusRecord r;
  r.SetF64(0, setValue);
  r.SetF64(8, presentValue);
  r.SetU32(16, heatingOutput);
  r.SetU32(20, register9);
  r.SetF64(24, timer1Seconds);
  r.SetF64(32, timer2Seconds);
  r.SetU32(40, statusWord);
  return r;
}

LedStatus LedStatus::FromRecord(const StatusRecord& r) {
  LedStatus s;
  s.setValue = r.GetF64(0);
  s.presentValue = r.GetF64(8);
  s.heatingOutput = r.GetU32(16);
  s.register9 = r.GetU32(20);
  s.timer1Seconds = r.GetF64(24);
  s.timer2Seconds = r.GetF64(32);
  s.statusWord = r.GetU32(40);
  return s;
}

StatusRecord ShakerStatus::ToRecord() const {
  StatusRecord r;
  r.SetF64(0, setValue);
  r.SetF64(8, presentValue);
  r.SetU32(16, register8);
  r.SetU32(20, register9);
  r.SetF64(24, timer1Seconds);
  r.SetF64(32, timer2Seconds);
  PutRun(r, 40, wireReg18to19);
  PutRun(r, 44, wireReg20);
  PutRun(r, 46, wireReg21);
  PutRun(r, 48, wireReg22to23);
  PutRun(r, 52, wireReg26to27);
  PutRun(r, 56, wireReg28);
  return r;
}

ShakerStatus ShakerStatus::FromRecord(const StatusRecord& r) {
  ShakerStatus s;
  s.setValue = r.GetF64(0);
  s.presentValue = r.GetF64(8);
  s.register8 = r.GetU32(16);
  s.register9 = r.GetU32(20);
  s.timer1Seconds = r.GetF64(24);
  s.timer2Seconds = r.GetF64(32);
  GetRun(r, 40, s.wireReg18to19);
  GetRun(r, 44, s.wireReg20);
  GetRun(r, 46, s.wireReg21);
  GetRun(r, 48, s.wireReg22to23);
  GetRun(r, 52, s.wireReg26to27);
  GetRun(r, 56, s.wireReg28);
  return s;
}

StatusRecord PtStatusA::ToRecord() const {
  StatusRecord r;
  r.SetF64(0, setValue);
  r.SetF64(8, presentValue);
  r.SetI32(16, heatingOutput);
  r.SetF64(24, time1);
  r.SetF64(32, time2);
  PutRun(r, 40, wireReg9);
  PutRun(r, 48, wireReg17);
  PutRun(r, 54, wireReg16);
  PutRun(r, 56, wireReg14);
  PutRun(r, 58, wireReg15);
  return r;
}

PtStatusA PtStatusA::FromRecord(const StatusRecord& r) {
  PtStatusA s;
  s.setValue = r.GetF64(0);
  s.presentValue = r.GetF64(8);
  s.heatingOutput = r.GetI32(16);
  s.time1 = r.GetF64(24);
  s.time2 = r.GetF64(32);
  GetRun(r, 40, s.wireReg9);
  GetRun(r, 48, s.wireReg17);
  GetRun(r, 54, s.wireReg16);
  GetRun(r, 56, s.wireReg14);
  GetRun(r, 58, s.wireReg15);
  return s;
}

StatusRecord PtStatusB::ToRecord() const {
  StatusRecord r;
  r.SetF64(0, setValue);
  r.SetF64(8, presentValue);
  r.SetU32(16, register16);
  PutRun(r, 20, wireReg17to18);
  PutRun(r, 24, wireReg8to11);
  r.SetF64(32, time2);
  PutRun(r, 40, wireReg0to3);
  PutRun(r, 48, wireReg24);
  PutRun(r, 54, wireReg23);
  PutRun(r, 56, wireReg21);
  PutRun(r, 58, wireReg22);
  return r;
}

PtStatusB PtStatusB::FromRecord(const StatusRecord& r) {
  PtStatusB s;
  s.setValue = r.GetF64(0);
  s.presentValue = r.GetF64(8);
  s.register16 = r.GetU32(16);
  GetRun(r, 20, s.wireReg17to18);
  GetRun(r, 24, s.wireReg8to11);
  s.time2 = r.GetF64(32);
  GetRun(r, 40, s.wireReg0to3);
  GetRun(r, 48, s.wireReg24);
  GetRun(r, 54, s.wireReg23);
  GetRun(r, 56, s.wireReg21);
  GetRun(r, 58, s.wireReg22);
  return s;
}

StatusRecord PtStatusC::ToRecord() const {
  StatusRecord r;
  r.SetF64(0, setValue);
  r.SetF64(8, presentValue);
  r.SetI32(16, heatingOutput);
  r.SetF64(24, time1);
  r.SetF64(32, time2);
  PutRun(r, 40, wireReg9);
  PutRun(r, 48, wireReg24);
  PutRun(r, 56, wireReg14to15);
  return r;
}

PtStatusC PtStatusC::FromRecord(const StatusRecord& r) {
  PtStatusC s;
  s.setValue = r.GetF64(0);
  s.presentValue = r.GetF64(8);
  s.heatingOutput = r.GetI32(16);
  s.time1 = r.GetF64(24);
  s.time2 = r.GetF64(32);
  GetRun(r, 40, s.wireReg9);
  GetRun(r, 48, s.wireReg24);
  GetRun(r, 56, s.wireReg14to15);
  return s;
}

StatusRecord UmStatus::ToRecord() const {
  StatusRecord r;
  r.SetF64(0, setValue);
  r.SetF64(8, presentValue);
  r.SetU32(20, register9);
  r.SetF64(24, time1);
  r.SetF64(32, time2);
  PutRun(r, 40, status);
  PutRun(r, 44, wireReg8);
  r.SetU8(46, reg16High);
  return r;
}

UmStatus UmStatus::FromRecord(const StatusRecord& r) {
  UmStatus s;
  s.setValue = r.GetF64(0);
  s.presentValue = r.GetF64(8);
  s.register9 = r.GetU32(20);
  s.time1 = r.GetF64(24);
  s.time2 = r.GetF64(32);
  GetRun(r, 40, s.status);
  GetRun(r, 44, s.wireReg8);
  s.reg16High = r.GetU8(46);
  return s;
}

StatusRecord TbxStatus::ToRecord() const {
  StatusRecord r;
  r.SetF64(0, setValue);
  r.SetF64(8, presentValue);
  r.SetI32(20, register6);
  r.SetF64(32, register0);
  r.SetU8(40, register1Set);
  PutRun(r, 41, wireReg7to12);
  PutRun(r, 53, wireReg4);
  return r;
}

TbxStatus TbxStatus::FromRecord(const StatusRecord& r) {
  TbxStatus s;
  s.setValue = r.GetF64(0);
  s.presentValue = r.GetF64(8);
  s.register6 = r.GetI32(20);
  s.register0 = r.GetF64(32);
  s.register1Set = r.GetU8(40);
  GetRun(r, 41, s.wireReg7to12);
  GetRun(r, 53, s.wireReg4);
  return s;
}

// ---- SampleRecord --------------------------------------------------------

void SampleRecord::ToBytes(uint8_t* out) const {
  PutU16LE(out + 0, static_cast<uint16_t>(setValue));
  PutU16LE(out + 2, static_cast<uint16_t>(presentValue));
  out[4] = heating;
  out[5] = reserved5;
  PutU16LE(out + 6, auxValue);
  PutU32LE(out + 8, static_cast<uint32_t>(time1));
  PutU32LE(out + 12, static_cast<uint32_t>(time2));
  std::memcpy(out + kStatusOffset, status, kStatusSize);
  out[36] = year;
  out[37] = month;
  out[38] = day;
  out[39] = hour;
  out[40] = minute;
  out[41] = second;
  out[42] = reserved42[0];
  out[43] = reserved42[1];
}

SampleRecord SampleRecord::FromBytes(const uint8_t* in) {
  SampleRecord r;
  r.setValue = static_cast<int16_t>(GetU16LE(in + 0));
  r.presentValue = static_cast<int16_t>(GetU16LE(in + 2));
  r.heating = in[4];
  r.reserved5 = in[5];
  r.auxValue = GetU16LE(in + 6);
  r.time1 = static_cast<int32_t>(GetU32LE(in + 8));
  r.time2 = static_cast<int32_t>(GetU32LE(in + 12));
  std::memcpy(r.status, in + kStatusOffset, kStatusSize);
  r.year = in[36];
  r.month = in[37];
  r.day = in[38];
  r.hour = in[39];
  r.minute = in[40];
  r.second = in[41];
  r.reserved42[0] = in[42];
  r.reserved42[1] = in[43];
  return r;
}

bool SampleRecord::operator==(const SampleRecord& o) const {
  uint8_t a[kSize];
  uint8_t b[kSize];
  ToBytes(a);
  o.ToBytes(b);
  return std::memcmp(a, b, kSize) == 0;
}

}  // namespace core
