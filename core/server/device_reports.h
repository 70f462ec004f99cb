// What a device window tells the data server and what it takes from it:
// status reports (queued), event reports (sent at once) and the remote
// run/stop commands, for both device generations.
//
// Status payloads are short texts with raw bytes in the %c places (a byte
// may be 0x00). Frames carry the device number in bytes 6-7 and the model
// code (old generation: the old model index) in bytes 8-11.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/records.h"

namespace core {

// Current generation. sample is the decoded sample of status: its set and
// present value are the report's (hundredths, or whole units for the
// speed-only UM models and the TBX). Codes of no family: empty payload.
std::vector<uint8_t> BuildStatusReportPayload(uint32_t modelCode, const StatusRecord& s, const SampleRecord& sample);
std::vector<uint8_t> BuildStatusReport(uint32_t deviceNumber, uint32_t modelCode, const StatusRecord& s,
                                       const SampleRecord& sample);

// Direction 1 sets bit 7 of run-state byte 0; any other inverts it.
void ApplyEventDirection(uint8_t runState[4], uint8_t direction);
// 19 bytes: the four run-state bytes as the payload.
std::vector<uint8_t> BuildEventReport(uint32_t deviceNumber, uint32_t modelCode, const uint8_t runState[4]);

// The run-state byte 0 that answers an acknowledged presence report (LED
// codes other than 0x0500-0x050A and shaker codes; 0 for the others).
uint8_t ServerReplyByte(uint32_t modelCode, const StatusRecord& s);

// The Modbus function-6 write of remote command code with argument; false
// when the model has no such command (nothing is written).
bool RemoteCommandWrite(uint32_t modelCode, uint8_t code, uint8_t argument, uint16_t* reg, uint16_t* value);

// ---- Old generation ---------------------------------------------------------

// knownIndex: the index is one of the catalogue's. Set and present value
// from the record's degrees Celsius, x 100 truncated.
std::vector<uint8_t> BuildOldStatusReport(uint32_t deviceNumber, uint32_t oldIndex, bool knownIndex,
                                          const StatusRecord& s);
// 17 bytes with an event code, 16 without; origin 1 a decoded change, 0 the
// answer to a remote command.
std::vector<uint8_t> BuildOldEventReport(uint32_t deviceNumber, uint32_t oldIndex, bool withCode, uint8_t code,
                                         uint8_t origin);
// The event code of a status: bit 0 running, bit 2 status byte 0 bit 3.
uint8_t OldEventCode(uint32_t oldIndex, const StatusRecord& s);

// The change detection of the decoded status words.
class OldEventDetector {
public:
  struct Result {
    bool due = false;
    uint8_t code = 0;
  };
  // The first status only arms; then, in the reporting state, a changed run
  // bit or status byte 0 bit 3 (while status byte 1 bit 0 is clear) is due.
  Result Check(uint32_t oldIndex, const StatusRecord& s, bool reporting);

private:
  bool m_armed = false;
  uint8_t m_previous[20] = {};
};

}  // namespace core
