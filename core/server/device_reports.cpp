#include "server/device_reports.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "device/modbus_parser.h"
#include "device/status_models.h"
#include "server/server_frame.h"

namespace core {
namespace {

using namespace status_models;

constexpr size_t kStatusText = 86;

uint8_t Hi(int16_t v) { return static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF); }
uint8_t Lo(int16_t v) { return static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF); }

// Appends a label and its raw bytes; the texts are fixed, so the buffer
// bound only guards against a mistake here.
class Payload {
public:
  Payload& Text(const char* t) {
    while (*t && m_bytes.size() < kStatusText) m_bytes.push_back(static_cast<uint8_t>(*t++));
    return *this;
  }
  Payload& Byte(uint8_t b) {
    if (m_bytes.size() < kStatusText) m_bytes.push_back(b);
    return *this;
  }
  Payload& Pair(uint8_t hi, uint8_t lo) { return Byte(hi).Byte(lo); }
  std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
  std::vector<uint8_t> m_bytes;
};

bool InRange(uint32_t c, uint32_t a, uint32_t b) { return c >= a && c <= b; }
bool IsLed05(uint32_t c) { return InRange(c, 0x0500, 0x050A); }
bool IsUm16(uint32_t c) { return IsUm(c) && !IsUmSpeedOnly(c); }

int16_t Hundredths(double v) {
  const double x = v * 100.0;
  if (!(x == x)) return 0;
  if (x >= 32767.0) return 32767;
  if (x <= -32768.0) return -32768;
  return static_cast<int16_t>(std::trunc(x));
}

std::vector<uint8_t> Frame(uint8_t command, uint32_t deviceNumber, uint32_t model, const std::vector<uint8_t>& p) {
  return BuildServerFrame(command, static_cast<uint16_t>(deviceNumber), model, p.data(), p.size());
}

}  // namespace

std::vector<uint8_t> BuildStatusReportPayload(uint32_t code, const StatusRecord& s, const SampleRecord& sample) {
  const int16_t sv = sample.setValue, pv = sample.presentValue;
  Payload p;
  const LinkFamily family = LinkFamilyOf(code);
  auto temps = [&](uint8_t tr) {
    p.Text("TR:").Byte(tr).Text(",TS:").Pair(Hi(sv), Lo(sv)).Text(",TP:").Pair(Hi(pv), Lo(pv));
  };
  auto speeds = [&](uint8_t rr, uint8_t rs1, uint8_t rs2, uint8_t rp1, uint8_t rp2) {
    p.Text("RR:").Byte(rr).Text(",RS:").Pair(rs1, rs2).Text(",RP:").Pair(rp1, rp2);
  };
  if (family == LinkFamily::kLed) {
    temps(s.GetU8(41) & 0x01);
    p.Text(",STS:").Byte(s.GetU8(42) & 0x10);
  } else if (family == LinkFamily::kShaker) {
    temps(s.GetU8(41) & 0x01);
    p.Text(",");
    speeds(s.GetU8(42) & 0x10, s.GetU8(44), s.GetU8(45), s.GetU8(46), s.GetU8(47));
    p.Text(",STS:").Byte(s.GetU8(40));
  } else if (family == LinkFamily::kPt) {
    const bool group = IsModelGroupA(code) || IsModelGroupB(code);
    temps(group ? s.GetU8(58) & 0x04 : s.GetU8(56) & 0x01);
    p.Text(",STS:").Pair(s.GetU8(58), s.GetU8(59)).Text(";");
  } else if (IsUm16(code)) {
    temps(s.GetU8(40) & 0x02);
    p.Text(",");
    speeds(s.GetU8(40) & 0x04, s.GetU8(44), s.GetU8(45), s.GetU8(21), s.GetU8(20));
    p.Text(",STS:").Byte(s.GetU8(40));
  } else if (IsUmSpeedOnly(code) || code == kTbxA120 || code == kTbxA220) {
    const uint8_t rr = IsUmSpeedOnly(code) ? s.GetU8(40) & 0x04 : s.GetU8(52) & 0x01;
    speeds(rr, Hi(sv), Lo(sv), Hi(pv), Lo(pv));
    p.Text(",STS:").Byte(s.GetU8(40));
  }
  return p.Take();
}

std::vector<uint8_t> BuildStatusReport(uint32_t deviceNumber, uint32_t code, const StatusRecord& s,
                                       const SampleRecord& sample) {
  return Frame(kSrvStatusReport, deviceNumber, code, BuildStatusReportPayload(code, s, sample));
}

void ApplyEventDirection(uint8_t runState[4], uint8_t direction) {
  if (direction == 1)
    runState[0] |= 0x80;
  else
    runState[0] ^= 0x80;
}

std::vector<uint8_t> BuildEventReport(uint32_t deviceNumber, uint32_t code, const uint8_t runState[4]) {
  return Frame(kSrvEventReport, deviceNumber, code, std::vector<uint8_t>(runState, runState + 4));
}

uint8_t ServerReplyByte(uint32_t code, const StatusRecord& s) {
  const LinkFamily family = LinkFamilyOf(code);
  if (!((family == LinkFamily::kLed && !IsLed05(code)) || family == LinkFamily::kShaker)) return 0;
  const uint8_t b = s.GetU8(40);
  return static_cast<uint8_t>(((b & 0x01) ? 0x01 : 0) | ((b & 0x02) ? 0x04 : 0) | ((b & 0x04) ? 0x10 : 0));
}

bool RemoteCommandWrite(uint32_t code, uint8_t command, uint8_t argument, uint16_t* reg, uint16_t* value) {
  if (reg == nullptr || value == nullptr) return false;
  const LinkFamily family = LinkFamilyOf(code);
  uint16_t r = 0;
  if (command == 1) {
    if ((family == LinkFamily::kLed && !IsLed05(code)) || family == LinkFamily::kShaker)
      r = 5503;
    else if (IsModelGroupA(code))
      r = 1002;
    else if (IsModelGroupB(code) || IsPtSeries21(code) || IsPtSeries22Or23(code))
      r = 992;
    else if (IsUm(code))
      r = 44;
  } else if (command == 2) {
    if (IsUm(code))
      r = 45;
    else if (code == kTbxA120 || code == kTbxA220)
      r = 14;
  }
  if (r == 0) return false;
  *reg = r;
  *value = argument == 1 ? 1 : 0;
  return true;
}

// ---- Old generation ---------------------------------------------------------

namespace {

bool RunBitIsBit0(uint32_t i) {
  return InRange(i, 101, 103) || InRange(i, 121, 123) || InRange(i, 141, 148) || InRange(i, 161, 162);
}
bool OldRunBit(uint32_t index, const uint8_t* status) { return (status[0] & (RunBitIsBit0(index) ? 0x01 : 0x04)) != 0; }

}  // namespace

std::vector<uint8_t> BuildOldStatusReport(uint32_t deviceNumber, uint32_t index, bool known, const StatusRecord& s) {
  Payload p;
  if (known) {
    const int16_t sv = Hundredths(s.GetF64(0)), pv = Hundredths(s.GetF64(8));
    p.Text("TR:").Byte(s.GetU8(41) & 0x01).Text(",TS:").Pair(Hi(sv), Lo(sv)).Text(",TP:").Pair(Hi(pv), Lo(pv));
    if (index >= 185 && index <= 187)
      p.Text(",RR:")
          .Byte(s.GetU8(42) & 0x10)
          .Text(",RS:")
          .Pair(s.GetU8(44), s.GetU8(45))
          .Text(",RP:")
          .Pair(s.GetU8(46), s.GetU8(47));
    p.Text(",STS:").Byte(s.GetU8(40));
  }
  return Frame(kSrvStatusReport, deviceNumber, index, p.Take());
}

std::vector<uint8_t> BuildOldEventReport(uint32_t deviceNumber, uint32_t index, bool withCode, uint8_t code,
                                         uint8_t origin) {
  std::vector<uint8_t> f(withCode ? 17 : 16, 0);
  f[0] = kServerStx;
  f[1] = kSrvEventReport;
  f[6] = static_cast<uint8_t>(deviceNumber >> 8);
  f[7] = static_cast<uint8_t>(deviceNumber);
  for (int i = 0; i < 4; ++i) f[8 + i] = static_cast<uint8_t>(index >> (24 - 8 * i));
  f[12] = withCode ? 3 : 2;
  f[13] = withCode ? 1 : 0;
  f[14] = origin;
  if (withCode) f[15] = code;
  f.back() = kServerEtx;
  return f;
}

uint8_t OldEventCode(uint32_t index, const StatusRecord& s) {
  uint8_t status[2] = {s.GetU8(40), s.GetU8(41)};
  return static_cast<uint8_t>((OldRunBit(index, status) ? 1 : 0) | ((status[0] & 0x08) ? 4 : 0));
}

OldEventDetector::Result OldEventDetector::Check(uint32_t index, const StatusRecord& s, bool reporting) {
  uint8_t now[20];
  s.GetBytes(40, now, sizeof now);
  Result r;
  if (m_armed && reporting && (now[1] & 0x01) == 0) {
    if (OldRunBit(index, now) != OldRunBit(index, m_previous)) {
      r.due = true;
      if (OldRunBit(index, now)) r.code |= 0x01;
    }
    if ((now[0] & 0x08) != (m_previous[0] & 0x08)) {
      r.due = true;
      if (now[0] & 0x08) r.code |= 0x04;
    }
  }
  m_armed = true;
  std::memcpy(m_previous, now, sizeof now);
  return r;
}

}  // namespace core
