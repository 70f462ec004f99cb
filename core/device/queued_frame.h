// The queue element through which every request reaches a port, and the
// FIFO of them that a device document keeps twice (the command queue for
// its poll request, the packet queue for everything else) and the main
// frame once (its server requests).
//
// A frame is copied into its element when it is queued, so the caller's
// buffer may go away at once. The element has a fixed size: a frame longer
// than it can hold is refused, never cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>

namespace core {

struct QueuedFrame {
  static constexpr uint32_t kMaxBytes = 200;

  uint16_t tag = 0;               // always 0; nothing reads it
  uint8_t bytes[kMaxBytes] = {};  // the frame, zero-filled behind it
  uint32_t length = 0;            // frame bytes in use, 1..kMaxBytes

  // Copies length bytes of data into *out. False, and *out untouched,
  // for a null pointer, a length of 0 or a frame longer than kMaxBytes.
  static bool Make(const uint8_t* data, size_t length, QueuedFrame* out) {
    if (data == nullptr || out == nullptr || length == 0 || length > kMaxBytes) {
      return false;
    }
    QueuedFrame f;
    std::memcpy(f.bytes, data, length);
    f.length = static_cast<uint32_t>(length);
    *out = f;
    return true;
  }

  // The "same request again" test of the queues: this frame's bytes, as
  // many as its length, equal the first bytes of the queued frame. The
  // queued frame's own length takes no part (a shorter frame that is a
  // prefix of it counts as equal); its unused bytes are zero.
  bool SameAs(const QueuedFrame& queued) const {
    return length <= kMaxBytes && std::memcmp(bytes, queued.bytes, length) == 0;
  }
};
static_assert(sizeof(QueuedFrame) == 208, "a QueuedFrame is 208 bytes");

// FIFO of frames. The queues are filled by the program itself, but some of
// what they carry is asked for from outside (remote commands of the data
// server) and a dead port never drains them, so a queue holds at most
// kCapacity frames; a frame beyond that is refused.
class FrameQueue {
public:
  static constexpr size_t kCapacity = 256;

  enum class AppendResult { kAppended, kSameAsLast, kFull };

  // Appends the frame. False when the queue is full.
  bool Append(const QueuedFrame& frame) {
    if (m_frames.size() >= kCapacity) {
      return false;
    }
    m_frames.push_back(frame);
    return true;
  }

  // Appends the frame unless the queue is not empty and the frame is the
  // same as its last one (QueuedFrame::SameAs), so that a request asked
  // for again while its twin still waits goes out once.
  AppendResult AppendUnlessSameAsLast(const QueuedFrame& frame) {
    if (!m_frames.empty() && frame.SameAs(m_frames.back())) {
      return AppendResult::kSameAsLast;
    }
    return Append(frame) ? AppendResult::kAppended : AppendResult::kFull;
  }

  bool Empty() const { return m_frames.empty(); }
  size_t Count() const { return m_frames.size(); }

  // Null when the queue is empty. Valid until the queue next changes.
  const QueuedFrame* Head() const { return m_frames.empty() ? nullptr : &m_frames.front(); }
  const QueuedFrame* Last() const { return m_frames.empty() ? nullptr : &m_frames.back(); }
  // Frame i from the head, null outside 0..Count()-1.
  const QueuedFrame* At(size_t i) const { return i < m_frames.size() ? &m_frames[i] : nullptr; }

  // Removes the head; false when the queue was empty.
  bool PopHead() {
    if (m_frames.empty()) {
      return false;
    }
    m_frames.pop_front();
    return true;
  }

  // Removes frame i from the head; false outside 0..Count()-1.
  bool RemoveAt(size_t i) {
    if (i >= m_frames.size()) return false;
    m_frames.erase(m_frames.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }

  void Clear() { m_frames.clear(); }

private:
  std::deque<QueuedFrame> m_frames;
};

}  // namespace core
