// The requests waiting to go to the data server, one at a time, each waiting
// for its reply. The main frame owns the one queue; everyone else reaches it
// through these operations, so that what may be taken out of it, and when,
// stays in one place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "device/queued_frame.h"

namespace core {

class ServerRequestQueue {
public:
  // Byte 1 of a server frame is its command.
  static constexpr size_t kCommandOffset = 1;

  // False when the queue is full (the frame is then not queued).
  bool Queue(const QueuedFrame& frame) { return m_frames.Append(frame); }
  // The request now waiting for its reply; null when none.
  const QueuedFrame* Head() const { return m_frames.Head(); }
  // The head's reply arrived, or it was given up.
  void PopHead() { m_frames.PopHead(); }
  // Takes the head out when it is a request of that command: a request not
  // worth waiting for any longer (a status report the next reply renews).
  // True when one was taken out.
  bool DropHeadIfCommand(uint8_t command) {
    const QueuedFrame* head = m_frames.Head();
    if (!head || head->length <= kCommandOffset || head->bytes[kCommandOffset] != command) return false;
    m_frames.PopHead();
    return true;
  }
  bool Empty() const { return m_frames.Empty(); }
  size_t Count() const { return m_frames.Count(); }
  const QueuedFrame* At(size_t i) const { return m_frames.At(i); }
  void Clear() { m_frames.Clear(); }

  // Bytes 6-7 of a queued frame, big-endian: the device it is about.
  static bool CarriesDevice(const QueuedFrame& f, uint16_t device) {
    return f.length >= 8 && ((f.bytes[6] << 8) | f.bytes[7]) == device;
  }
  // The index of the first frame about device from the head; false when none.
  bool FindDevice(uint16_t device, size_t* index) const {
    for (size_t i = 0; i < m_frames.Count(); ++i)
      if (CarriesDevice(*m_frames.At(i), device)) return *index = i, true;
    return false;
  }
  bool RemoveAt(size_t i) { return m_frames.RemoveAt(i); }

private:
  FrameQueue m_frames;
};

}  // namespace core
