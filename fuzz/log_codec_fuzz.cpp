// The data-log loader over any file, deciphered with a fixed key.
//
// Invariants beyond no crash:
// - the load takes no more records than the header claims, nor more whole
//   records than the file holds; a file shorter than a header loads none;
// - round trip: the header and records read, written again with the same
//   cipher, give back the file's bytes that were read;
// - the buffered ends, with a piece size taken from the input, read the same
//   records and write the same bytes as the plain ones.
#include <algorithm>
#include <vector>

#include "fuzz_support.h"
#include "logs/log_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  core::CRc4LogCipher cipher;
  fuzz::Check(cipher.Init(L"fuzz-key"), "key");
  core::CMemoryLogSource source(data, size);
  core::CLogDecoder decoder(cipher, source, size);
  core::LogFileHeader header;
  const core::LogStatus headerStatus = decoder.ReadHeader(&header);
  if (size < core::LogFileHeader::kSize) {
    fuzz::Check(headerStatus == core::LogStatus::kShortFile, "a short file has no header");
    return 0;
  }
  fuzz::Check(headerStatus == core::LogStatus::kOk, "a header is read");
  const uint64_t whole = (size - core::LogFileHeader::kSize) / core::SampleRecord::kSize;
  fuzz::Check(decoder.RecordsToLoad() == std::min<uint64_t>(header.recordCount, whole), "records bounded");

  std::vector<core::SampleRecord> records;
  core::SampleRecord record;
  core::LogStatus status;
  while ((status = decoder.ReadRecord(&record)) == core::LogStatus::kOk) {
    records.push_back(record);
    fuzz::Check(records.size() <= decoder.RecordsToLoad(), "no record beyond the count");
  }
  fuzz::Check(status == core::LogStatus::kEnd && records.size() == decoder.RecordsToLoad(), "all records read");

  core::CVectorLogSink sink;
  core::CLogEncoder encoder(cipher, sink);
  fuzz::Check(encoder.WriteHeader(header) == core::LogStatus::kOk, "header written");
  for (const core::SampleRecord& r : records)
    fuzz::Check(encoder.WriteRecord(r) == core::LogStatus::kOk, "record written");
  const std::vector<uint8_t>& out = sink.Bytes();
  fuzz::Check(out.size() <= size && std::equal(out.begin(), out.end(), data), "round trip");

  const size_t piece = 1 + data[0] % 131;
  core::CMemoryLogSource memory(data, size);
  core::CBufferedLogSource buffered(memory, piece);
  core::CLogDecoder again(cipher, buffered, size);
  fuzz::Check(again.ReadHeader(nullptr) == core::LogStatus::kOk, "buffered header");
  for (const core::SampleRecord& r : records)
    fuzz::Check(again.ReadRecord(&record) == core::LogStatus::kOk && record == r, "buffered record");
  fuzz::Check(again.ReadRecord(&record) == core::LogStatus::kEnd, "buffered end");
  core::CVectorLogSink gathered;
  core::CBufferedLogSink bufferedSink(gathered, piece);
  core::CLogEncoder bufferedEncoder(cipher, bufferedSink);
  fuzz::Check(bufferedEncoder.WriteHeader(header) == core::LogStatus::kOk, "buffered header written");
  for (const core::SampleRecord& r : records)
    fuzz::Check(bufferedEncoder.WriteRecord(r) == core::LogStatus::kOk, "buffered record written");
  fuzz::Check(bufferedSink.Flush() && gathered.Bytes() == out, "buffered bytes");
  return 0;
}
