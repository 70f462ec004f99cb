// The data-log file: a 12-byte LogFileHeader and then N 44-byte
// SampleRecords, little-endian, each block enciphered on its own (see
// log_cipher.h). The file has no magic number, version or checksum; the
// header's record count is its only length information.
//
// Streaming: the encoder writes, and the decoder reads, one block at a time
// through small byte interfaces, so a save reads the sample store in place
// and a load adds each record as it comes; neither ever holds a second copy
// of the samples. The program puts the buffered ends below between them and
// its files, so the disk sees large writes and reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/records.h"
#include "logs/log_cipher.h"

namespace core {

struct LogFileHeader {
  static constexpr size_t kSize = 12;

  uint32_t deviceNumber = 0;  // category x 1000 + 1..260 of the saving window
  uint32_t model = 0;         // model code (category 1) or old model index (category 2)
  uint32_t recordCount = 0;   // samples in the store when the file was written

  void ToBytes(uint8_t* out) const;
  static LogFileHeader FromBytes(const uint8_t* in);
};

// Where the encoder's bytes go (a file). Write returns false on failure.
class ILogByteSink {
public:
  virtual bool Write(const uint8_t* data, size_t len) = 0;

protected:
  ~ILogByteSink() = default;
};

// Where the decoder's bytes come from. Read returns the number of bytes
// copied to out, fewer than len only at the end of the data or on failure.
class ILogByteSource {
public:
  virtual size_t Read(uint8_t* out, size_t len) = 0;

protected:
  ~ILogByteSource() = default;
};

enum class LogStatus {
  kOk,
  kCipherFailed,  // no key, or the cipher refused the block
  kWriteFailed,
  kShortFile,  // the file ends inside the header, or inside a record it should hold
  kEnd,        // every record the file holds has been read
};

class CLogEncoder {
public:
  // Neither is owned; both must outlive the encoder.
  CLogEncoder(ILogBlockCipher& cipher, ILogByteSink& sink) : m_cipher(cipher), m_sink(sink) {}

  LogStatus WriteHeader(const LogFileHeader& header);
  LogStatus WriteRecord(const SampleRecord& record);
  // The same as WriteRecord for each of the count records, handing the
  // sink several blocks at a time.
  LogStatus WriteRecords(const SampleRecord* records, size_t count);

private:
  ILogBlockCipher& m_cipher;
  ILogByteSink& m_sink;
};

// The number of records a load takes: the header's count, bounded by the
// whole 44-byte records that fit in the file after its header. A header
// that claims more than the file holds (a truncated file, or a damaged or
// hostile count such as 2^31) loads only what is there; a trailing partial
// record is ignored.
uint32_t LogRecordsToLoad(uint32_t headerCount, uint64_t fileLength);

class CLogDecoder {
public:
  // fileLength: the size of the whole file, which bounds the record count.
  // Neither reference is owned; both must outlive the decoder.
  CLogDecoder(ILogBlockCipher& cipher, ILogByteSource& source, uint64_t fileLength)
      : m_cipher(cipher), m_source(source), m_fileLength(fileLength) {}

  // Reads and deciphers the header. kShortFile when the file is shorter
  // than a header (nothing is then loaded).
  LogStatus ReadHeader(LogFileHeader* header);

  // Valid after a successful ReadHeader: LogRecordsToLoad of its count.
  uint32_t RecordsToLoad() const { return m_toLoad; }
  uint32_t RecordsRead() const { return m_read; }

  // The next record; kEnd once RecordsToLoad records have been read (or
  // before the header was read).
  LogStatus ReadRecord(SampleRecord* record);

private:
  ILogBlockCipher& m_cipher;
  ILogByteSource& m_source;
  uint64_t m_fileLength;
  bool m_haveHeader = false;
  uint32_t m_toLoad = 0;
  uint32_t m_read = 0;
};

// Gathers small writes (the encoder's blocks) into large ones to the sink it
// wraps, a file: one write each time the buffer fills, the rest at Flush.
// A failed write fails that Write or Flush and every call after it, so a
// caller that checks Flush knows whether every byte reached the sink.
class CBufferedLogSink final : public ILogByteSink {
public:
  static constexpr size_t kDefaultSize = 1024 * 1024;

  // The sink is not owned and must outlive this one.
  explicit CBufferedLogSink(ILogByteSink& sink, size_t size = kDefaultSize);
  bool Write(const uint8_t* data, size_t len) override;
  // Writes what is gathered; true when every byte so far was written.
  bool Flush();

private:
  ILogByteSink& m_sink;
  std::vector<uint8_t> m_buffer;
  size_t m_used = 0;
  bool m_failed = false;
};

// Reads the source it wraps in large pieces and hands them out in small
// ones (the decoder's blocks). Read returns fewer than len bytes only where
// the wrapped source did.
class CBufferedLogSource final : public ILogByteSource {
public:
  static constexpr size_t kDefaultSize = 1024 * 1024;

  // The source is not owned and must outlive this one.
  explicit CBufferedLogSource(ILogByteSource& source, size_t size = kDefaultSize);
  size_t Read(uint8_t* out, size_t len) override;

private:
  ILogByteSource& m_source;
  std::vector<uint8_t> m_buffer;
  size_t m_pos = 0;
  size_t m_end = 0;
};

// In-memory ends, for tests and tools.
class CVectorLogSink final : public ILogByteSink {
public:
  bool Write(const uint8_t* data, size_t len) override {
    if (data == nullptr) return len == 0;
    m_bytes.insert(m_bytes.end(), data, data + len);
    return true;
  }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
  std::vector<uint8_t> m_bytes;
};

class CMemoryLogSource final : public ILogByteSource {
public:
  // Borrows the bytes; they must outlive the source.
  CMemoryLogSource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  size_t Read(uint8_t* out, size_t len) override;

private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

}  // namespace core
