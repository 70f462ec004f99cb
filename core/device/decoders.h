// Status-block decoding of the current-generation devices: the register data
// of a good periodic read reply (the bytes behind the byte count) turned into
// the family's StatusRecord and the SampleRecord that the sample store, the
// data-log file and the exports keep.
//
// Register r of a block is data bytes 2r (high) and 2r + 1 (low). Registers
// are read three ways: as a big-endian 16-bit value; as raw bytes copied in
// the order received ("wire order"); or as several registers' bytes read as
// one little-endian number (the devices put doubles, floats and 32-bit
// counters in the PC's byte order inside the big-endian register stream).
//
// The DecodeBlockNN functions are pure. StatusDecoder adds what a document
// keeps between decodes (the last record, the run-state bytes, the shaker's
// first-decode flag and the notice latch) and runs the steps that compare the
// new record with the last one; the document does the rest (storing the
// sample, the overview tile, the panels, the reports) in between.
#pragma once

#include <cstddef>
#include <cstdint>

#include "device/notice_latch.h"
#include "device/records.h"

namespace core {

// Which of the five decoders: the reply parser picks it by the byte count.
enum class StatusBlock : uint8_t {
  kLed19,     // 19 registers, 38 bytes
  kShaker29,  // 29 registers, 58 bytes
  kPt25,      // 25 registers, 50 bytes
  kUm18,      // 18 registers, 36 bytes
  kTbx13,     // 13 registers, 26 bytes
};

// Register count of the block; the decoders refuse shorter data.
size_t StatusBlockRegisters(StatusBlock block);

// The block of a poll reply with this many registers (19, 29, 25, 18, 13);
// false for any other count.
bool StatusBlockOfRegisters(size_t registers, StatusBlock* out);

// The local time of decoding, stamped into the sample. valid = false when
// the local time could not be had (the sample then gets 0 for the date and
// 0xFF for the time of day). year is the full year (2024).
struct LocalStamp {
  bool valid = false;
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
};

struct DecodedStatus {
  StatusRecord status;
  SampleRecord sample;
};

// Each decoder fills *out from data when data holds at least the block's
// registers (bytes beyond them are ignored) and returns true; for null
// arguments or shorter data it returns false and leaves *out unchanged.
//
// LED: set and present value are doubles (registers 0-3 and 4-7), floats
// (registers 0-1 and 4-5) for the float models.
bool DecodeBlock19(const uint8_t* data, size_t length, uint32_t modelCode, const LocalStamp& when, DecodedStatus* out);
bool DecodeBlock29(const uint8_t* data, size_t length, uint32_t modelCode, const LocalStamp& when, DecodedStatus* out);
// PT: layout A or B (by bit 7 of register 22's high byte) for the two model
// groups, layout C for every other code.
bool DecodeBlock25(const uint8_t* data, size_t length, uint32_t modelCode, const LocalStamp& when, DecodedStatus* out);
bool DecodeBlock18(const uint8_t* data, size_t length, uint32_t modelCode, const LocalStamp& when, DecodedStatus* out);
bool DecodeBlock13(const uint8_t* data, size_t length, uint32_t modelCode, const LocalStamp& when, DecodedStatus* out);

// Dispatches to the decoder of block.
bool DecodeStatusBlock(StatusBlock block, const uint8_t* data, size_t length, uint32_t modelCode,
                       const LocalStamp& when, DecodedStatus* out);

// The sample of a decoded record, by the rules of the decoder that made it.
// Set and present value: x 1000 / 10 (hundredths), or plain for the
// speed-only UM models and the TBX; every double-to-integer step truncates
// toward zero, gives 0 for NaN and saturates at the type's limits.
SampleRecord MakeSampleRecord(StatusBlock block, uint32_t modelCode, const StatusRecord& status,
                              const LocalStamp& when);

// The UM dialog's lock flag: 1 while the device does not accept settings
// from the PC (bit 3 of status byte 43 clear).
uint32_t UmLockFlag(const StatusRecord& status);

// ---- Run bits ---------------------------------------------------------------

// The outcome of the run-bit check: whether an event report is due, with
// which bytes and direction.
struct EventCheck {
  bool report = false;
  // true: report `value` (the shaker's own four bytes); false: report the
  // document's run-state bytes, which the check has updated.
  bool separateValue = false;
  uint8_t value[4] = {};
  uint8_t direction = 0;  // 1 the last changed bit was set, 0 it was cleared
};

// Compares the model's run bits between the previous and the new record.
// For every changed bit the mapped run-state bit is set when the status bit
// is now set and inverted when it is now clear; the direction is that of the
// last changed bit in check order. Shaker codes build a separate value from
// the new record instead and leave runState alone. Codes without run bits
// never report.
EventCheck CheckRunBits(uint32_t modelCode, const StatusRecord& previous, const StatusRecord& next,
                        uint8_t runState[4]);

// ---- The document's decode sequence -----------------------------------------

struct DecodeContext {
  bool reporting = false;  // the main frame is in its reporting state
  LocalStamp when;
  // The family dialog (PT or UM) as the notice latch sees it; null while
  // it does not exist. Ignored for the other families.
  const NoticeDialog* noticeDialog = nullptr;
};

struct DecodeOutcome {
  StatusRecord status;  // the new record (now also Current())
  SampleRecord sample;
  EventCheck event;              // only ever due in the reporting state
  bool noticeRequested = false;  // PT and UM: a notice bit rose and was latched
  bool setLockFlag = false;      // UM with its dialog present: set the dialog's lock flag
  uint32_t lockFlag = 0;
};

// One per document. Decode runs the steps up to building the sample; the
// document then stores the sample (port open), updates the tile, feeds the
// panels, sends the reports, and last calls HandOverNotice with the dialog
// as it is after the panels have seen the record.
class StatusDecoder {
public:
  explicit StatusDecoder(uint32_t modelCode = 0) : modelCode_(modelCode) {}

  uint32_t ModelCode() const { return modelCode_; }

  // False, with nothing changed, for a refused block.
  bool Decode(StatusBlock block, const uint8_t* data, size_t length, const DecodeContext& context, DecodeOutcome* out);

  // PT and UM decoders' last step; other blocks hand over nothing.
  NoticeHandOver HandOverNotice(StatusBlock block, NoticeDialog* dialog);

  const StatusRecord& Current() const { return current_; }
  // The run-state bytes: updated by the run-bit check; the event report
  // keeps its direction bit in byte 0.
  uint8_t* RunState() { return runState_; }
  const uint8_t* RunState() const { return runState_; }
  bool FirstDecodeDone() const { return firstDecodeDone_; }
  const NoticeLatch& Latch() const { return latch_; }

private:
  uint32_t modelCode_;
  StatusRecord current_;
  uint8_t runState_[4] = {};
  bool firstDecodeDone_ = false;
  NoticeLatch latch_;
};

}  // namespace core
