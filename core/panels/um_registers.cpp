#include "panels/um_registers.h"

#include "bytes/bytes.h"
#include "crc/crc.h"

namespace core {

UmSeries UmSeriesOf(uint32_t code) {
  if ((code >= 0x1601 && code <= 0x1605) || (code >= 0x1611 && code <= 0x1614) || (code >= 0x1621 && code <= 0x1624)) {
    return UmSeries::kTempSpeed;
  }
  if (code >= 0x2701 && code <= 0x2705) return UmSeries::kSpeedOnly;
  return UmSeries::kNone;
}

namespace um {

Route RouteOf(uint16_t kind) {
  if (kind == kKindRange) return Route::kRange;
  if (kind == kKindStartStopKeyFirst) return Route::kStartStopKeyFirst;
  if (kind >= 5 && kind <= 7) return Route::kGeneralPage;
  if (kind >= 8 && kind <= 14) return Route::kSystemPage;
  return Route::kIgnore;
}

size_t RangeDataSize(UmSeries series) {
  switch (series) {
    case UmSeries::kTempSpeed: return 40;
    case UmSeries::kSpeedOnly: return 4;
    default: return 0;
  }
}

bool ParseRange(UmSeries series, const uint8_t* data, size_t size, Limits* limits) {
  const size_t need = RangeDataSize(series);
  if (need == 0 || data == nullptr || limits == nullptr || size < need) return false;
  if (series == UmSeries::kSpeedOnly) {
    limits->speedMax = GetU16BE(data);
    limits->speedMin = GetU16BE(data + 2);
    return true;
  }
  limits->tempMax = GetF64LE(data);
  limits->tempMin = GetF64LE(data + 8);
  limits->deviationMax = GetF64LE(data + 16);
  limits->deviationMin = GetF64LE(data + 24);
  limits->speedMax = GetU16BE(data + 32);
  limits->speedMin = GetU16BE(data + 34);
  limits->reg33Max = GetU16BE(data + 36);
  limits->reg33Min = GetU16BE(data + 38);
  return true;
}

size_t ReadReplySize(uint16_t kind, UmSeries series) {
  switch (kind) {
    case kKindRange: return RangeDataSize(series);
    case kKindDeviation: return 8;
    case kKindStartStopKeyFirst:
    case kKindGeneralA:
    case kKindGeneralB:
    case kKind32:
    case kKind33:
    case kKind34:
    case kKindStartStopKey: return 2;
    default: return 0;
  }
}

uint16_t Reply::Word() const { return data != nullptr && size >= 2 ? GetU16BE(data) : 0; }

namespace {

Request Make(Request::Type type, uint16_t reg, uint16_t kind, uint16_t value) {
  Request r;
  r.type = type;
  r.reg = reg;
  r.kind = kind;
  r.value = value;
  return r;
}

}  // namespace

Request Request::Read(uint16_t reg, uint16_t kind, uint16_t count) { return Make(Type::kRead, reg, kind, count); }

Request Request::Write(uint16_t reg, uint16_t kind, uint16_t value) { return Make(Type::kWrite, reg, kind, value); }

Request Request::WriteDouble(uint16_t reg, uint16_t kind, double number) {
  Request r = Make(Type::kWriteDouble, reg, kind, 0);
  r.number = number;
  return r;
}

Request Request::WriteTimer(uint32_t seconds) {
  Request r = Make(Type::kWriteTimer, kRegTimer, kKindWrite, 0);
  r.seconds = seconds;
  return r;
}

Request Request::Wait(uint16_t ms) { return Make(Type::kWait, 0, 0, ms); }

bool Request::operator==(const Request& o) const {
  return type == o.type && reg == o.reg && kind == o.kind && value == o.value && seconds == o.seconds &&
         (number == o.number || (number != number && o.number != o.number));
}

std::vector<uint8_t> Frame(uint8_t slave, const Request& request) {
  std::vector<uint8_t> f;
  uint8_t b[8];
  switch (request.type) {
    case Request::Type::kWait: return f;
    case Request::Type::kRead:
    case Request::Type::kWrite:
      f = {slave, static_cast<uint8_t>(request.type == Request::Type::kRead ? 4 : 6), 0, 0, 0, 0};
      PutU16BE(&f[2], request.reg);
      PutU16BE(&f[4], request.value);
      break;
    case Request::Type::kWriteDouble:
    case Request::Type::kWriteTimer: {
      const bool timer = request.type == Request::Type::kWriteTimer;
      const uint8_t count = timer ? 4 : 8;
      f = {slave, 16, 0, 0, 0, static_cast<uint8_t>(count / 2), count};
      PutU16BE(&f[2], request.reg);
      if (timer) {
        PutU32LE(b, request.seconds);
      } else {
        PutF64LE(b, request.number);
      }
      f.insert(f.end(), b, b + count);
      break;
    }
  }
  AppendModbusCrc(f);
  return f;
}

size_t RunRequests(const Requests& requests, const std::function<bool(const Request&)>& send,
                   const std::function<bool(uint16_t)>& wait) {
  size_t sent = 0;
  for (const Request& r : requests) {
    if (r.type == Request::Type::kWait) {
      if (!wait || !wait(r.value)) break;
    } else if (send && send(r)) {
      ++sent;
    }
  }
  return sent;
}

}  // namespace um
}  // namespace core
