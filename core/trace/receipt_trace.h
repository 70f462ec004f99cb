// The receipt trace's events and their text: when a reply's sample was
// stored and when the panels and the window were told of it, with the port
// and slave, so that a measuring tool can pair each event with the moment
// its peer finished sending the reply.
//
// The buffer is made once at its full size: adding an event never
// allocates, and the owner writes the text out only when the buffer is full
// or the program ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace core {

enum class ReceiptKind : uint8_t {
  kStored = 0,  // the sample went into the store
  kShown = 1,   // the panels and the graph view were given it
};

struct ReceiptEvent {
  int64_t unixNs = 0;  // wall clock, nanoseconds since 1970-01-01 UTC
  uint16_t port = 0;
  uint8_t slave = 0;
  ReceiptKind kind = ReceiptKind::kStored;
};

class ReceiptTraceBuffer {
public:
  // capacity: events held before the owner must write them out (at least 1).
  explicit ReceiptTraceBuffer(size_t capacity);

  // Adds an event; true when the buffer is full afterwards. An event added to
  // a full buffer is dropped and counted.
  bool Add(ReceiptKind kind, uint16_t port, uint8_t slave, int64_t unixNs);

  size_t Size() const { return m_count; }
  size_t Capacity() const { return m_events.size(); }
  uint64_t Dropped() const { return m_dropped; }

  // One line an event, in the order added: "stored|shown PORT SLAVE UNIX_NS\n";
  // the buffer is empty afterwards.
  std::string TakeText();

private:
  std::vector<ReceiptEvent> m_events;
  size_t m_count = 0;
  uint64_t m_dropped = 0;
};

// A Windows FILETIME (100 ns units since 1601-01-01 UTC) as Unix nanoseconds;
// 0 for a time before 1970.
int64_t UnixNsFromFileTime(uint64_t fileTime);

}  // namespace core
