#include "trace/receipt_trace.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace core {

namespace {
// 100 ns intervals between 1601-01-01 and 1970-01-01.
constexpr uint64_t kFileTimeOfUnixEpoch = 116444736000000000ULL;
}  // namespace

ReceiptTraceBuffer::ReceiptTraceBuffer(size_t capacity) : m_events(capacity ? capacity : 1) {}

bool ReceiptTraceBuffer::Add(ReceiptKind kind, uint16_t port, uint8_t slave, int64_t unixNs) {
  if (m_count >= m_events.size()) {
    ++m_dropped;
    return true;
  }
  ReceiptEvent& e = m_events[m_count++];
  e.unixNs = unixNs;
  e.port = port;
  e.slave = slave;
  e.kind = kind;
  return m_count >= m_events.size();
}

std::string ReceiptTraceBuffer::TakeText() {
  std::string text;
  text.reserve(m_count * 40);
  char line[64];
  for (size_t i = 0; i < m_count; ++i) {
    const ReceiptEvent& e = m_events[i];
    const int n =
        snprintf(line, sizeof line, "%s %u %u %" PRId64 "\n", e.kind == ReceiptKind::kShown ? "shown" : "stored",
                 static_cast<unsigned>(e.port), static_cast<unsigned>(e.slave), e.unixNs);
    if (n > 0) text.append(line, static_cast<size_t>(n));
  }
  m_count = 0;
  return text;
}

int64_t UnixNsFromFileTime(uint64_t fileTime) {
  if (fileTime < kFileTimeOfUnixEpoch) return 0;
  const uint64_t ticks = fileTime - kFileTimeOfUnixEpoch;
  if (ticks > static_cast<uint64_t>(INT64_MAX) / 100) return INT64_MAX;
  return static_cast<int64_t>(ticks) * 100;
}

}  // namespace core
