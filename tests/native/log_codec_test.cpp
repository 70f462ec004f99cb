// The data-log codec and the file-name rules. Enciphered bytes are checked
// against the default key's stream as pycryptodome computes it, and a
// fixture file is read back by tools/logdecode.py, an independent reader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "logs/log_codec.h"
#include "logs/log_files.h"
#include "logs/log_settings.h"

using namespace core;

namespace {

// The first 44 bytes of the default password's RC4 stream.
const uint8_t kDefaultStream[44] = {0xec, 0x73, 0xee, 0x6d, 0xbc, 0xcb, 0xd2, 0xe6, 0x87, 0x2e, 0x6b,
                                    0xf8, 0xfd, 0x37, 0xd2, 0xe3, 0xe7, 0xfe, 0xdb, 0x2e, 0x3e, 0x53,
                                    0x7b, 0x55, 0x79, 0x42, 0xfa, 0xea, 0x38, 0xa0, 0xd1, 0xcf, 0xd7,
                                    0xa7, 0xae, 0xbc, 0xe2, 0xf0, 0xf0, 0xd9, 0x92, 0x48, 0x9b, 0x65};

SampleRecord SampleA() {
  SampleRecord r;
  r.setValue = 3700;
  r.presentValue = 3650;
  r.heating = 60;
  r.auxValue = 0x1234;
  r.time1 = 5400;
  r.time2 = -1;
  for (size_t i = 0; i < SampleRecord::kStatusSize; ++i) r.status[i] = static_cast<uint8_t>(i + 1);
  r.year = 25;
  r.month = 1;
  r.day = 2;
  r.hour = 3;
  r.minute = 4;
  r.second = 5;
  return r;
}

SampleRecord SampleB() {
  SampleRecord r;
  r.setValue = -500;
  r.presentValue = INT16_MIN;
  r.heating = 255;
  r.reserved5 = 7;
  r.auxValue = 0xFFFF;
  r.time1 = INT32_MIN;
  r.time2 = INT32_MAX;
  r.hour = 0xFF;
  r.minute = 0xFF;
  r.second = 0xFF;
  r.reserved42[0] = 0xAB;
  r.reserved42[1] = 0xCD;
  return r;
}

// A file of the header and the records, under the default password.
std::vector<uint8_t> EncodeFile(const LogFileHeader& header, const std::vector<SampleRecord>& records) {
  CRc4LogCipher cipher;
  EXPECT_TRUE(cipher.Init(kDefaultLogPassword));
  CVectorLogSink sink;
  CLogEncoder encoder(cipher, sink);
  EXPECT_EQ(LogStatus::kOk, encoder.WriteHeader(header));
  for (const SampleRecord& r : records) EXPECT_EQ(LogStatus::kOk, encoder.WriteRecord(r));
  return sink.Bytes();
}

struct Loaded {
  LogStatus headerStatus = LogStatus::kOk;
  LogFileHeader header;
  uint32_t toLoad = 0;
  std::vector<SampleRecord> records;
  LogStatus endStatus = LogStatus::kOk;
};

Loaded DecodeFile(const std::vector<uint8_t>& file) {
  CRc4LogCipher cipher;
  EXPECT_TRUE(cipher.Init(kDefaultLogPassword));
  CMemoryLogSource source(file.data(), file.size());
  CLogDecoder decoder(cipher, source, file.size());
  Loaded out;
  out.headerStatus = decoder.ReadHeader(&out.header);
  out.toLoad = decoder.RecordsToLoad();
  SampleRecord r;
  while ((out.endStatus = decoder.ReadRecord(&r)) == LogStatus::kOk) out.records.push_back(r);
  return out;
}

TEST(LogCodec, WritesEachBlockEncipheredFromTheStartOfTheStream) {
  const LogFileHeader header{1003, 0x0501, 3};
  const std::vector<uint8_t> file = EncodeFile(header, {SampleA(), SampleA(), SampleB()});
  ASSERT_EQ(12u + 3 * 44, file.size());

  // Header plain text: 1003, 0x0501, 3, little-endian.
  const uint8_t plainHeader[12] = {0xEB, 0x03, 0, 0, 0x01, 0x05, 0, 0, 3, 0, 0, 0};
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(plainHeader[i] ^ kDefaultStream[i], file[i]) << "header byte " << i;
  }
  // First record's plain text, written out by hand from SampleA.
  const uint8_t plainA[44] = {0x74, 0x0E, 0x42, 0x0E, 60, 0,  0x34, 0x12, 0x18, 0x15, 0,  0,  0xFF, 0xFF, 0xFF,
                              0xFF, 1,    2,    3,    4,  5,  6,    7,    8,    9,    10, 11, 12,   13,   14,
                              15,   16,   17,   18,   19, 20, 25,   1,    2,    3,    4,  5,  0,    0};
  for (size_t i = 0; i < 44; ++i) {
    EXPECT_EQ(plainA[i] ^ kDefaultStream[i], file[12 + i]) << "record byte " << i;
  }
  // Two equal samples give equal blocks.
  EXPECT_EQ(0, std::memcmp(&file[12], &file[56], 44));
}

TEST(LogCodec, RoundTripsHeaderAndRecords) {
  const std::vector<SampleRecord> records = {SampleA(), SampleB(), SampleA()};
  const Loaded loaded = DecodeFile(EncodeFile({2007, 42, 3}, records));
  EXPECT_EQ(LogStatus::kOk, loaded.headerStatus);
  EXPECT_EQ(2007u, loaded.header.deviceNumber);
  EXPECT_EQ(42u, loaded.header.model);
  EXPECT_EQ(3u, loaded.header.recordCount);
  EXPECT_EQ(3u, loaded.toLoad);
  EXPECT_EQ(records, loaded.records);
  EXPECT_EQ(LogStatus::kEnd, loaded.endStatus);
}

TEST(LogCodec, LoadsOnlyTheRecordsTheFileHolds) {
  struct Case {
    const char* name;
    uint32_t claimed;
    size_t written;  // whole records in the file
    size_t extra;    // bytes of a partial record behind them
    uint32_t loaded;
  };
  const Case cases[] = {
      {"truncated inside the third record", 3, 2, 20, 2},
      {"header claims 2^31", 0x80000000u, 2, 0, 2},
      {"header claims 2^32 - 1", 0xFFFFFFFFu, 1, 43, 1},
      {"header alone, count 0", 0, 0, 0, 0},
      {"header alone, count 5", 5, 0, 0, 0},
      {"fewer claimed than held", 1, 3, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SampleRecord> records(c.written, SampleA());
    if (c.written > 1) records[1] = SampleB();
    std::vector<uint8_t> file = EncodeFile({1001, 0x0101, c.claimed}, records);
    file.insert(file.end(), c.extra, 0x5A);
    const Loaded loaded = DecodeFile(file);
    EXPECT_EQ(LogStatus::kOk, loaded.headerStatus);
    EXPECT_EQ(c.claimed, loaded.header.recordCount);
    EXPECT_EQ(c.loaded, loaded.toLoad);
    ASSERT_EQ(c.loaded, loaded.records.size());
    for (size_t i = 0; i < c.loaded; ++i) EXPECT_EQ(records[i], loaded.records[i]);
    EXPECT_EQ(LogStatus::kEnd, loaded.endStatus);
  }
}

TEST(LogCodec, RecordsToLoadIsBoundedByTheFileLength) {
  EXPECT_EQ(0u, LogRecordsToLoad(10, 0));
  EXPECT_EQ(0u, LogRecordsToLoad(10, 11));
  EXPECT_EQ(0u, LogRecordsToLoad(10, 12 + 43));
  EXPECT_EQ(1u, LogRecordsToLoad(10, 12 + 44));
  EXPECT_EQ(10u, LogRecordsToLoad(10, 12 + 44 * 100));
  // A file longer than 4 GiB cannot push the count past the header's.
  EXPECT_EQ(0xFFFFFFFFu, LogRecordsToLoad(0xFFFFFFFFu, 1ull << 40));
}

TEST(LogCodec, FileShorterThanAHeaderLoadsNothing) {
  for (size_t size : {size_t{0}, size_t{1}, size_t{11}}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> file = EncodeFile({1001, 1, 1}, {SampleA()});
    file.resize(size);
    const Loaded loaded = DecodeFile(file);
    EXPECT_EQ(LogStatus::kShortFile, loaded.headerStatus);
    EXPECT_EQ(0u, loaded.toLoad);
    EXPECT_TRUE(loaded.records.empty());
    EXPECT_EQ(LogStatus::kEnd, loaded.endStatus);
  }
}

// A source whose file turned out shorter than its length said (it shrank
// while being read).
class ShrunkSource final : public ILogByteSource {
public:
  ShrunkSource(const std::vector<uint8_t>& data, size_t available) : m_data(data), m_left(available) {}
  size_t Read(uint8_t* out, size_t len) override {
    const size_t n = std::min(len, m_left);
    std::memcpy(out, m_data.data() + m_pos, n);
    m_pos += n;
    m_left -= n;
    return n;
  }

private:
  const std::vector<uint8_t>& m_data;
  size_t m_left;
  size_t m_pos = 0;
};

TEST(LogCodec, ShortReadEndsTheLoad) {
  const std::vector<uint8_t> file = EncodeFile({1001, 1, 3}, {SampleA(), SampleA(), SampleA()});
  CRc4LogCipher cipher;
  ASSERT_TRUE(cipher.Init(kDefaultLogPassword));
  ShrunkSource source(file, 12 + 44 + 10);
  CLogDecoder decoder(cipher, source, file.size());
  ASSERT_EQ(LogStatus::kOk, decoder.ReadHeader(nullptr));
  EXPECT_EQ(3u, decoder.RecordsToLoad());
  SampleRecord r;
  EXPECT_EQ(LogStatus::kOk, decoder.ReadRecord(&r));
  EXPECT_EQ(LogStatus::kShortFile, decoder.ReadRecord(&r));
  EXPECT_EQ(LogStatus::kEnd, decoder.ReadRecord(&r));
  EXPECT_EQ(1u, decoder.RecordsRead());
}

class FailingSink final : public ILogByteSink {
public:
  bool Write(const uint8_t*, size_t) override { return false; }
};

TEST(LogCodec, ReportsCipherAndWriteFailures) {
  CRc4LogCipher noKey;
  CVectorLogSink sink;
  CLogEncoder keyless(noKey, sink);
  EXPECT_EQ(LogStatus::kCipherFailed, keyless.WriteHeader({1001, 1, 0}));
  EXPECT_EQ(LogStatus::kCipherFailed, keyless.WriteRecord(SampleA()));
  EXPECT_TRUE(sink.Bytes().empty());

  CRc4LogCipher cipher;
  ASSERT_TRUE(cipher.Init(kDefaultLogPassword));
  FailingSink failing;
  CLogEncoder unwritable(cipher, failing);
  EXPECT_EQ(LogStatus::kWriteFailed, unwritable.WriteHeader({1001, 1, 0}));
  EXPECT_EQ(LogStatus::kWriteFailed, unwritable.WriteRecord(SampleA()));
  const SampleRecord two[2] = {SampleA(), SampleB()};
  EXPECT_EQ(LogStatus::kWriteFailed, unwritable.WriteRecords(two, 2));
  EXPECT_EQ(LogStatus::kCipherFailed, keyless.WriteRecords(two, 2));
  EXPECT_TRUE(sink.Bytes().empty());

  const std::vector<uint8_t> file = EncodeFile({1001, 1, 1}, {SampleA()});
  CMemoryLogSource source(file.data(), file.size());
  CLogDecoder decoder(noKey, source, file.size());
  EXPECT_EQ(LogStatus::kCipherFailed, decoder.ReadHeader(nullptr));
  EXPECT_EQ(LogStatus::kEnd, decoder.ReadRecord(nullptr));
}

// The buffered ends carry the same bytes in larger pieces: for buffers
// smaller than a block, of a block's size and larger than the file, the
// encoder's file and the decoder's records are those of the plain ends.
TEST(LogCodec, BufferedEndsCarryTheSameBytes) {
  std::vector<SampleRecord> records;
  for (int i = 0; i < 50; ++i) records.push_back(i % 2 ? SampleA() : SampleB());
  const std::vector<uint8_t> plain = EncodeFile({1002, 0x0501, 50}, records);
  CRc4LogCipher cipher;
  ASSERT_TRUE(cipher.Init(kDefaultLogPassword));
  for (const size_t size : {size_t{1}, size_t{7}, SampleRecord::kSize, size_t{1000}, size_t{1} << 16}) {
    SCOPED_TRACE(size);
    CVectorLogSink inner;
    CBufferedLogSink sink(inner, size);
    CLogEncoder encoder(cipher, sink);
    ASSERT_EQ(LogStatus::kOk, encoder.WriteHeader({1002, 0x0501, 50}));
    for (const SampleRecord& r : records) ASSERT_EQ(LogStatus::kOk, encoder.WriteRecord(r));
    ASSERT_TRUE(sink.Flush());
    EXPECT_EQ(plain, inner.Bytes());

    CMemoryLogSource memory(plain.data(), plain.size());
    CBufferedLogSource source(memory, size);
    CLogDecoder decoder(cipher, source, plain.size());
    ASSERT_EQ(LogStatus::kOk, decoder.ReadHeader(nullptr));
    SampleRecord r;
    for (const SampleRecord& want : records) {
      ASSERT_EQ(LogStatus::kOk, decoder.ReadRecord(&r));
      EXPECT_EQ(want, r);
    }
    EXPECT_EQ(LogStatus::kEnd, decoder.ReadRecord(&r));
  }
  // Records handed over many at a time (past one internal batch) make the
  // same file.
  std::vector<SampleRecord> many;
  for (int i = 0; i < 150; ++i) many.push_back(i % 3 ? SampleA() : SampleB());
  CVectorLogSink batched;
  CLogEncoder batchEncoder(cipher, batched);
  ASSERT_EQ(LogStatus::kOk, batchEncoder.WriteHeader({1002, 0x0501, 150}));
  ASSERT_EQ(LogStatus::kOk, batchEncoder.WriteRecords(many.data(), 100));
  ASSERT_EQ(LogStatus::kOk, batchEncoder.WriteRecords(many.data() + 100, 50));
  EXPECT_EQ(EncodeFile({1002, 0x0501, 150}, many), batched.Bytes());

  // A file that shrank under a buffered read still ends the load short.
  ShrunkSource shrunk(plain, 12 + 44 + 10);
  CBufferedLogSource source(shrunk, 1000);
  CLogDecoder decoder(cipher, source, plain.size());
  ASSERT_EQ(LogStatus::kOk, decoder.ReadHeader(nullptr));
  SampleRecord r;
  EXPECT_EQ(LogStatus::kOk, decoder.ReadRecord(&r));
  EXPECT_EQ(LogStatus::kShortFile, decoder.ReadRecord(&r));
}

// A write that fails fails the piece that carries it, the flush, and every
// write after it; bytes gathered but never flushed are not taken as written.
TEST(LogCodec, BufferedSinkKeepsAFailure) {
  FailingSink failing;
  CBufferedLogSink small(failing, 8);
  EXPECT_TRUE(small.Write(reinterpret_cast<const uint8_t*>("1234"), 4));
  EXPECT_FALSE(small.Write(reinterpret_cast<const uint8_t*>("56789"), 5));  // fills it: the write fails
  EXPECT_FALSE(small.Write(reinterpret_cast<const uint8_t*>("0"), 1));
  EXPECT_FALSE(small.Flush());

  CBufferedLogSink large(failing, 1024);
  EXPECT_TRUE(large.Write(reinterpret_cast<const uint8_t*>("1234"), 4));
  EXPECT_FALSE(large.Flush());
  EXPECT_FALSE(large.Flush());
  EXPECT_FALSE(large.Write(nullptr, 3));
}

// ---- An independent reader --------------------------------------------------

std::string RecordJson(const SampleRecord& r) {
  auto hex = [](const uint8_t* p, size_t n) {
    std::string s;
    char b[3];
    for (size_t i = 0; i < n; ++i) {
      std::snprintf(b, sizeof b, "%02x", p[i]);
      s += b;
    }
    return s;
  };
  char text[512];
  std::snprintf(text, sizeof text,
                "{\"aux\":%u,\"byte5\":%u,\"heating\":%u,\"present_value\":%d,\"set_value\":%d,"
                "\"status\":\"%s\",\"tail\":\"%s\",\"time\":[%u,%u,%u,%u,%u,%u],\"timer1\":%d,"
                "\"timer2\":%d}",
                r.auxValue, r.reserved5, r.heating, r.presentValue, r.setValue, hex(r.status, sizeof r.status).c_str(),
                hex(r.reserved42, 2).c_str(), r.year, r.month, r.day, r.hour, r.minute, r.second, r.time1, r.time2);
  return text;
}

std::string RepoRoot() {
  const std::string self = __FILE__;
  const std::string tail = "tests/native/log_codec_test.cpp";
  if (self.size() < tail.size() || self.compare(self.size() - tail.size(), tail.size(), tail) != 0) {
    return std::string();
  }
  return self.substr(0, self.size() - tail.size());
}

TEST(LogCodec, IndependentReaderDecodesOurFile) {
  const char* python = "/usr/bin/python3";
  const std::string script = RepoRoot() + "tools/logdecode.py";
  if (access(python, X_OK) != 0 || RepoRoot().empty() || access(script.c_str(), R_OK) != 0) {
    GTEST_SKIP() << "needs /usr/bin/python3 and tools/logdecode.py";
  }
  // A truncated file, so the reader's bound is exercised too.
  const std::vector<SampleRecord> records = {SampleA(), SampleB()};
  std::vector<uint8_t> file = EncodeFile({1003, 0x0501, 3}, records);
  file.insert(file.end(), 30, 0);

  const std::string path = ::testing::TempDir() + "log_codec_fixture_" + std::to_string(getpid()) + ".lmx";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  ASSERT_EQ(file.size(), std::fwrite(file.data(), 1, file.size(), f));
  std::fclose(f);

  // The password travels as ASCII; the default is lower-case letters.
  std::string password;
  for (const wchar_t* p = kDefaultLogPassword; *p != 0; ++p) password.push_back(static_cast<char>(*p));
  const std::string command = std::string(python) + " '" + script + "' --password '" + password + "' '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(nullptr, pipe);
  std::string output;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  std::remove(path.c_str());
  ASSERT_EQ(0, status) << output;

  const std::string expected =
      "{\"header\":{\"device_number\":1003,\"model\":1281,\"record_count\":3},"
      "\"records\":[" +
      RecordJson(records[0]) + "," + RecordJson(records[1]) + "]}\n";
  EXPECT_EQ(expected, output);
}

// ---- File names -------------------------------------------------------------

TEST(LogFiles, ProposedNameIsTheLocalTimeInTheModesFolder) {
  const DataFileTime t{2025, 3, 7, 9, 5};
  EXPECT_EQ(L"C:\\App\\LOG\\25_03_07-09-05", MakeDataFileName(L"C:\\App\\", kSaveModeLog, t));
  EXPECT_EQ(L"C:\\App\\EXPORT\\25_03_07-09-05", MakeDataFileName(L"C:\\App\\", kSaveModeExport, t));
  EXPECT_EQ(L"", MakeDataFileName(L"C:\\App\\", 2, t));
  // "%2d" pads a one-digit year with a space.
  EXPECT_EQ(L" 9_12_31-23-59", FormatDataFileStem({2009, 12, 31, 23, 59}));
  EXPECT_EQ(L" 0_01_01-00-00", FormatDataFileStem({2100, 1, 1, 0, 0}));
}

TEST(LogFiles, ExtensionRules) {
  // Appended only when the name holds the extension nowhere, case-sensitive.
  EXPECT_EQ(L"a.lmx", AppendExtensionIfAbsent(L"a", L".lmx"));
  EXPECT_EQ(L"a.lmx", AppendExtensionIfAbsent(L"a.lmx", L".lmx"));
  EXPECT_EQ(L"a.lmx.bak", AppendExtensionIfAbsent(L"a.lmx.bak", L".lmx"));
  EXPECT_EQ(L"a.LMX.lmx", AppendExtensionIfAbsent(L"a.LMX", L".lmx"));
  EXPECT_EQ(L"a.csv.xls", AppendExtensionIfAbsent(L"a.csv", L".xls"));
  EXPECT_EQ(L"a", AppendExtensionIfAbsent(L"a", L""));

  EXPECT_TRUE(HasLogFileExtension(L"C:\\LOG\\x.lmx"));
  EXPECT_TRUE(HasLogFileExtension(L".lmx"));
  EXPECT_FALSE(HasLogFileExtension(L"C:\\LOG\\x.LMX"));
  EXPECT_FALSE(HasLogFileExtension(L"x.lmx.bak"));
  EXPECT_FALSE(HasLogFileExtension(L"lmx"));
}

}  // namespace
