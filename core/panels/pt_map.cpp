#include "panels/pt_map.h"

#include <cmath>

#include "bytes/bytes.h"
#include "device/poll_machine.h"
#include "device/status_models.h"
#include "modbus/ModbusMngr.h"

namespace core {

PtSeries PtSeriesOf(uint32_t code) {
  if (status_models::IsModelGroupA(code)) return PtSeries::kGroupA;
  if (status_models::IsModelGroupB(code)) return PtSeries::kGroupB;
  if (status_models::IsPtSeries21(code)) return PtSeries::k21;
  if (status_models::IsPtSeries22Or23(code)) return PtSeries::k22or23;
  return PtSeries::kOther;
}

PtBasicRegisters PtBasicRegistersOf(PtSeries s) {
  switch (s) {
    case PtSeries::kGroupA: return {990, 3, 1002, 0, 1001, 994, 996, 998, 999, 5, 6, 8};
    case PtSeries::kGroupB: return {980, 0, 992, 0, 991, 984, 986, 988, 989, 3, 4, 7};
    case PtSeries::k21: return {980, 3, 992, kPtNoticeAckRegister, 0, 984, 986, 988, 989, 3, 4, 0};
    case PtSeries::k22or23: return {980, 0, 992, kPtNoticeAckRegister, 0, 984, 986, 988, 989, 3, 4, 0};
    case PtSeries::kOther: break;
  }
  return PtBasicRegisters{};
}

PtStatusBits PtStatusBitsOf(PtSeries s) {
  PtStatusBits b{};
  if (IsPtGroupAB(s)) {
    b.program = {58, 0x80};
    b.run = {58, 0x04};
    b.waitOn = {59, 0x04};
    b.waitOff = {59, 0x08};
    b.notice2 = {59, 0x80};
    b.noticeSeries = {59, 0x20};
    b.noticeSeriesCode = s == PtSeries::kGroupA ? 1 : 0;
    b.lamp4[0] = {59, 0x01};
    b.lamp4[4] = {59, 0x20};
    b.lamp1[0] = {57, 0x01};
    b.lamp1[1] = {57, 0x02};
    b.lamp1[2] = {57, 0x04};
    b.lamp0[0] = {57, 0x10};
    b.lamp0[1] = {57, 0x20};
    if (s == PtSeries::kGroupA) b.picture6 = {59, 0x10};
  } else if (IsPtSeries2x(s)) {
    b.run = {56, 0x01};
    b.waitOn = {56, 0x04};
    b.waitOff = {56, 0x08};
    b.notice2 = {57, 0x02};
    b.noticeSeries = {57, 0x04};
    b.noticeSeriesCode = s == PtSeries::k21 ? 1 : 0;
    b.lamp4[0] = {56, 0x10};
    b.lamp4[1] = {58, 0x01};
    b.lamp4[4] = {57, 0x01};
  }
  return b;
}

PtReceiver PtRouteReply(uint16_t kind, const PtRouteState& st) {
  if (kind == pt_kind::kRange) return PtReceiver::kRange;
  if (kind == pt_kind::kBasicWrite || kind == pt_kind::kBasicOther) {
    return st.page == 0 && st.basic ? PtReceiver::kBasic : PtReceiver::kNone;
  }
  if (kind >= 3 && kind <= 6) return st.basic ? PtReceiver::kBasic : PtReceiver::kNone;
  if (kind >= 8 && kind <= 16) return st.page == 1 && st.program ? PtReceiver::kProgram : PtReceiver::kNone;
  if (kind >= 18 && kind <= 31) return st.config ? PtReceiver::kConfig : PtReceiver::kNone;
  if (kind >= pt_kind::kPidReadFirst && kind <= pt_kind::kPidLast) return st.pid ? PtReceiver::kPid : PtReceiver::kNone;
  return PtReceiver::kNone;  // 0, 17, 32, above 40
}

bool PtKindAcceptsFunction(uint16_t kind, uint8_t function) {
  const bool read = kind == pt_kind::kRange || kind == pt_kind::kOnTimeRead || kind == pt_kind::kOffTimeRead ||
                    (kind >= pt_kind::kPidReadFirst && kind < pt_kind::kPidWriteFirst);
  const bool write = kind == pt_kind::kBasicWrite || kind == pt_kind::kOnTimeWrite || kind == pt_kind::kOffTimeWrite ||
                     kind == pt_kind::kNoticeAck || (kind >= pt_kind::kPidWriteFirst && kind <= pt_kind::kPidLast);
  if (read) return function == 4;
  if (write) return function == 6 || function == 16;
  return true;
}

bool ParsePtRange(const uint8_t* data, uint32_t count, PtRange* out) {
  if (data == nullptr || out == nullptr || count != 16) return false;
  const double high = GetF64LE(data);
  const double low = GetF64LE(data + 8);
  if (!std::isfinite(high) || !std::isfinite(low)) return false;
  out->high = high;
  out->low = low;
  out->graphHigh = TruncToI32(high);
  out->graphLow = TruncToI32(low);
  return true;
}

bool PtBlockWritable(const uint8_t* data, int length) {
  return data != nullptr && length > 0 && length % 2 == 0 && length <= kPtMaxBlockBytes;
}

PtRequest PtRequest::Read(uint16_t reg, uint16_t count, uint16_t kind) {
  PtRequest r;
  r.op = Op::kRead;
  r.reg = reg;
  r.value = count;
  r.kind = kind;
  return r;
}

PtRequest PtRequest::Write(uint16_t reg, uint16_t value, uint16_t kind) {
  PtRequest r;
  r.op = Op::kWriteRegister;
  r.reg = reg;
  r.value = value;
  r.kind = kind;
  return r;
}

PtRequest PtRequest::WriteDouble(uint16_t reg, double value) {
  PtRequest r;
  r.op = Op::kWriteDouble;
  r.reg = reg;
  r.number = value;
  r.kind = pt_kind::kBasicWrite;
  return r;
}

PtRequest PtRequest::WriteBlock(uint16_t reg, const uint8_t* data, int length, uint16_t kind) {
  PtRequest r;
  r.op = Op::kWriteBlock;
  r.reg = reg;
  r.kind = kind;
  if (data != nullptr && length > 0) r.block.assign(data, data + length);
  return r;
}

bool PtRequest::operator==(const PtRequest& o) const {
  return op == o.op && reg == o.reg && kind == o.kind && value == o.value &&
         (number == o.number || (std::isnan(number) && std::isnan(o.number))) && block == o.block;
}

std::vector<uint8_t> PtRequestBytes(uint8_t slave, const PtRequest& r) {
  switch (r.op) {
    case PtRequest::Op::kRead: {
      const ModbusRequest q = BuildReadInputRegistersRequest(slave, r.reg, r.value);
      return std::vector<uint8_t>(q.begin(), q.end());
    }
    case PtRequest::Op::kWriteRegister: {
      const ModbusRequest q = BuildWriteRegisterRequest(slave, r.reg, r.value);
      return std::vector<uint8_t>(q.begin(), q.end());
    }
    case PtRequest::Op::kWriteDouble: return CMODBusMngr::BuildWriteValueRequest(r.reg, slave, false, r.number);
    case PtRequest::Op::kWriteBlock: {
      const int n = static_cast<int>(r.block.size());
      if (!PtBlockWritable(r.block.data(), n)) return {};
      return CMODBusMngr::BuildWriteBlockRequest(r.reg, r.block.data(), n, slave);
    }
  }
  return {};
}

}  // namespace core
