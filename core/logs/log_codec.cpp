#include "logs/log_codec.h"

#include <cstring>

#include "bytes/bytes.h"

namespace core {

void LogFileHeader::ToBytes(uint8_t* out) const {
  PutU32LE(out + 0, deviceNumber);
  PutU32LE(out + 4, model);
  PutU32LE(out + 8, recordCount);
}

LogFileHeader LogFileHeader::FromBytes(const uint8_t* in) {
  LogFileHeader h;
  h.deviceNumber = GetU32LE(in + 0);
  h.model = GetU32LE(in + 4);
  h.recordCount = GetU32LE(in + 8);
  return h;
}

LogStatus CLogEncoder::WriteHeader(const LogFileHeader& header) {
  uint8_t block[LogFileHeader::kSize];
  header.ToBytes(block);
  if (!m_cipher.EncryptBlock(block, sizeof block)) return LogStatus::kCipherFailed;
  return m_sink.Write(block, sizeof block) ? LogStatus::kOk : LogStatus::kWriteFailed;
}

LogStatus CLogEncoder::WriteRecord(const SampleRecord& record) {
  uint8_t block[SampleRecord::kSize];
  record.ToBytes(block);
  if (!m_cipher.EncryptBlock(block, sizeof block)) return LogStatus::kCipherFailed;
  return m_sink.Write(block, sizeof block) ? LogStatus::kOk : LogStatus::kWriteFailed;
}

LogStatus CLogEncoder::WriteRecords(const SampleRecord* records, size_t count) {
  constexpr size_t kBatch = 64;
  uint8_t blocks[kBatch * SampleRecord::kSize];
  while (count > 0) {
    const size_t n = count < kBatch ? count : kBatch;
    for (size_t i = 0; i < n; ++i) {
      uint8_t* block = blocks + i * SampleRecord::kSize;
      records[i].ToBytes(block);
      if (!m_cipher.EncryptBlock(block, SampleRecord::kSize)) return LogStatus::kCipherFailed;
    }
    if (!m_sink.Write(blocks, n * SampleRecord::kSize)) return LogStatus::kWriteFailed;
    records += n;
    count -= n;
  }
  return LogStatus::kOk;
}

uint32_t LogRecordsToLoad(uint32_t headerCount, uint64_t fileLength) {
  if (fileLength < LogFileHeader::kSize) return 0;
  const uint64_t fits = (fileLength - LogFileHeader::kSize) / SampleRecord::kSize;
  return fits < headerCount ? static_cast<uint32_t>(fits) : headerCount;
}

LogStatus CLogDecoder::ReadHeader(LogFileHeader* header) {
  m_haveHeader = false;
  m_toLoad = 0;
  m_read = 0;
  uint8_t block[LogFileHeader::kSize];
  if (m_fileLength < sizeof block || m_source.Read(block, sizeof block) != sizeof block) {
    return LogStatus::kShortFile;
  }
  if (!m_cipher.DecryptBlock(block, sizeof block)) return LogStatus::kCipherFailed;
  const LogFileHeader h = LogFileHeader::FromBytes(block);
  if (header != nullptr) *header = h;
  m_toLoad = LogRecordsToLoad(h.recordCount, m_fileLength);
  m_haveHeader = true;
  return LogStatus::kOk;
}

LogStatus CLogDecoder::ReadRecord(SampleRecord* record) {
  if (!m_haveHeader || m_read >= m_toLoad) return LogStatus::kEnd;
  uint8_t block[SampleRecord::kSize];
  // The length bound already rules out a short read; one can still happen
  // when the file shrinks while it is read, and then the rest is dropped
  // rather than deciphering stale bytes.
  if (m_source.Read(block, sizeof block) != sizeof block) {
    m_toLoad = m_read;
    return LogStatus::kShortFile;
  }
  if (!m_cipher.DecryptBlock(block, sizeof block)) return LogStatus::kCipherFailed;
  if (record != nullptr) *record = SampleRecord::FromBytes(block);
  ++m_read;
  return LogStatus::kOk;
}

CBufferedLogSink::CBufferedLogSink(ILogByteSink& sink, size_t size) : m_sink(sink), m_buffer(size > 0 ? size : 1) {}

bool CBufferedLogSink::Write(const uint8_t* data, size_t len) {
  if (m_failed) return false;
  if (len > 0 && data == nullptr) return false;
  while (len > 0) {
    if (m_used == m_buffer.size() && !Flush()) return false;
    const size_t room = m_buffer.size() - m_used;
    const size_t n = len < room ? len : room;
    std::memcpy(m_buffer.data() + m_used, data, n);
    m_used += n;
    data += n;
    len -= n;
  }
  return true;
}

bool CBufferedLogSink::Flush() {
  if (m_failed) return false;
  if (m_used > 0 && !m_sink.Write(m_buffer.data(), m_used)) m_failed = true;
  m_used = 0;
  return !m_failed;
}

CBufferedLogSource::CBufferedLogSource(ILogByteSource& source, size_t size)
    : m_source(source), m_buffer(size > 0 ? size : 1) {}

size_t CBufferedLogSource::Read(uint8_t* out, size_t len) {
  size_t total = 0;
  while (total < len) {
    if (m_pos == m_end) {
      m_pos = 0;
      m_end = m_source.Read(m_buffer.data(), m_buffer.size());
      if (m_end == 0) break;
    }
    const size_t left = m_end - m_pos;
    const size_t n = len - total < left ? len - total : left;
    std::memcpy(out + total, m_buffer.data() + m_pos, n);
    m_pos += n;
    total += n;
  }
  return total;
}

size_t CMemoryLogSource::Read(uint8_t* out, size_t len) {
  const size_t left = m_size - m_pos;
  const size_t n = len < left ? len : left;
  if (n > 0) std::memcpy(out, m_data + m_pos, n);
  m_pos += n;
  return n;
}

}  // namespace core
