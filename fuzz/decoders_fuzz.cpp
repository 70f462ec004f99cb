// The status decoders over any register data, model code and time stamp,
// through the document's decode sequence.
//
// Invariants beyond no crash:
// - a block is decoded exactly when the data hold its registers;
// - the sample is the one MakeSampleRecord builds from the decoded record,
//   it survives its 44-byte form unchanged (ToBytes, FromBytes), carries
//   status bytes 40-59 as they are, and its date and time are the stamp's
//   (year % 100) or the "no time" marks;
// - the decoder keeps the record it returned.
#include <cstring>
#include <vector>

#include "device/decoders.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  // Model codes near the families' ranges, and any code now and then.
  static const uint32_t kCodes[] = {0x0100, 0x0301, 0x0401, 0x0601, 0x1101, 0x1301, 0x2101,
                                    0x1601, 0x1605, 0x2701, 0xA120, 0xA220, 0x0337};
  const uint8_t pick = in.U8();
  const uint32_t code = pick < 0xF0 ? kCodes[pick % (sizeof kCodes / sizeof kCodes[0])] : in.U16();
  const auto block = static_cast<core::StatusBlock>(in.U8() % 5);
  core::DecodeContext context;
  context.reporting = in.U8() & 1;
  context.when.valid = in.U8() & 1;
  context.when.year = static_cast<int16_t>(in.U16());
  context.when.month = 1 + in.U8() % 12;
  context.when.day = 1 + in.U8() % 31;
  context.when.hour = in.U8() % 24;
  context.when.minute = in.U8() % 60;
  context.when.second = in.U8() % 60;
  core::NoticeList notices;
  core::NoticeDialog dialog{&notices, static_cast<bool>(in.U8() & 1), static_cast<uint16_t>(in.U8() % 3)};
  if (in.U8() & 1) context.noticeDialog = &dialog;

  core::StatusDecoder decoder(code);
  while (!in.Empty()) {
    const std::vector<uint8_t> registers = in.Bytes(in.U8());
    core::DecodeOutcome outcome;
    const bool decoded = decoder.Decode(block, registers.data(), registers.size(), context, &outcome);
    fuzz::Check(decoded == (registers.size() >= core::StatusBlockRegisters(block) * 2), "decoded iff whole");
    if (!decoded) continue;
    const core::SampleRecord& s = outcome.sample;
    fuzz::Check(s == core::MakeSampleRecord(block, code, outcome.status, context.when), "sample of the record");
    uint8_t bytes[core::SampleRecord::kSize];
    s.ToBytes(bytes);
    fuzz::Check(core::SampleRecord::FromBytes(bytes) == s, "sample round trip");
    uint8_t status[core::SampleRecord::kStatusSize];
    outcome.status.GetBytes(40, status, sizeof status);
    fuzz::Check(std::memcmp(status, s.status, sizeof status) == 0, "status bytes 40-59 carried");
    if (context.when.valid) {
      fuzz::Check(s.year < 100 && s.month == context.when.month && s.day == context.when.day &&
                      s.hour == context.when.hour && s.minute == context.when.minute && s.second == context.when.second,
                  "the stamp's date and time");
    } else {
      fuzz::Check(s.year == 0 && s.month == 0 && s.day == 0 && s.hour == 0xFF && s.minute == 0xFF && s.second == 0xFF,
                  "no time marks");
    }
    fuzz::Check(std::memcmp(decoder.Current().bytes, outcome.status.bytes, core::StatusRecord::kSize) == 0,
                "the decoder keeps the record");
    decoder.HandOverNotice(block, context.noticeDialog ? &dialog : nullptr);
  }
  return 0;
}
