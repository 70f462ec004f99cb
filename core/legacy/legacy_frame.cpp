#include "legacy/legacy_frame.h"

#include <cstring>

#include "bytes/bytes.h"

namespace core {

namespace {

// Whether a device sync could start at buffer[at]: every byte present up to
// the sync length matches it.
bool SyncCouldStartAt(const uint8_t* buffer, size_t count, size_t at) {
  for (size_t i = 0; i < kLegacySyncLength && at + i < count; ++i) {
    if (buffer[at + i] != kLegacyDeviceSync[i]) return false;
  }
  return true;
}

// A whole device frame with a right checksum at buffer.
bool WholeFrameAt(const uint8_t* buffer, size_t count) {
  if (count < kLegacyOverhead || std::memcmp(buffer, kLegacyDeviceSync, kLegacySyncLength) != 0) return false;
  const int8_t n = static_cast<int8_t>(buffer[4]);
  if (n < 0) return false;
  const size_t total = static_cast<size_t>(n) + kLegacyOverhead;
  return total <= count && CheckLegacyFrame(buffer, total);
}

LegacyReply Skip(size_t bytes) {
  LegacyReply r;
  r.scan = LegacyScan::kSkip;
  r.consumed = bytes;
  return r;
}

}  // namespace

uint16_t LegacyChecksum(const uint8_t* frame, size_t totalLength) {
  if (frame == nullptr || totalLength < 3) return 0;
  uint32_t sum = 0;  // unsigned wrap-around leaves the low 16 bits exact
  for (size_t i = 0; i + 2 < totalLength; ++i) sum += frame[i];
  return static_cast<uint16_t>(sum);
}

bool SetLegacyFrameChecksum(uint8_t* frame, size_t totalLength) {
  if (frame == nullptr || totalLength < 3) return false;
  PutU16BE(frame + totalLength - 2, LegacyChecksum(frame, totalLength));
  return true;
}

bool CheckLegacyFrame(const uint8_t* frame, size_t totalLength) {
  if (frame == nullptr || totalLength < 3) return false;
  return GetU16BE(frame + totalLength - 2) == LegacyChecksum(frame, totalLength);
}

LegacyQueryFrame BuildLegacyQuery(uint8_t command, uint8_t key, uint16_t setValue) {
  LegacyQueryFrame f{};
  std::memcpy(f.data(), kLegacyHostSync, kLegacySyncLength);
  f[4] = static_cast<uint8_t>(kLegacyQueryLength - kLegacyOverhead);
  f[5] = 0;
  f[6] = command;
  f[7] = kLegacyQueryPage;
  f[8] = key;
  if (command == kLegacyCommandSetValue) PutU16BE(f.data() + 9, setValue);
  f[11] = 0;
  SetLegacyFrameChecksum(f.data(), f.size());
  return f;
}

LegacyAnswerFrame BuildLegacyAnswer(bool busy, uint8_t key) {
  LegacyAnswerFrame f{};
  std::memcpy(f.data(), kLegacyHostSync, kLegacySyncLength);
  f[4] = static_cast<uint8_t>(kLegacyAnswerLength - kLegacyOverhead);
  f[5] = 0;
  f[6] = busy ? 1 : 0;
  f[7] = 0x01;  // the byte value 1, not the character '1'
  f[8] = key;
  SetLegacyFrameChecksum(f.data(), f.size());
  return f;
}

LegacyReply ParseLegacyReply(const uint8_t* buffer, size_t count) {
  if (buffer == nullptr || count == 0) return LegacyReply{};
  size_t start = 0;
  while (start < count && !SyncCouldStartAt(buffer, count, start)) ++start;
  if (start > 0) return Skip(start);
  if (count <= kLegacySyncLength) return LegacyReply{};  // sync (so far) without its length byte

  const int8_t n = static_cast<int8_t>(buffer[4]);
  if (n < 0) return Skip(1);
  const size_t total = static_cast<size_t>(n) + kLegacyOverhead;
  if (count < total) {
    // Either the frame is still arriving, or the head is a false sync (a cut
    // frame, noise) whose length byte claims more than will ever come. A
    // whole frame behind it decides: the head was none, and waiting for it
    // would hold the good frame until the time-out.
    for (size_t p = 1; p + kLegacyOverhead <= count; ++p) {
      if (WholeFrameAt(buffer + p, count - p)) return Skip(p);
    }
    return LegacyReply{};
  }
  if (!CheckLegacyFrame(buffer, total)) return Skip(1);

  LegacyReply r;
  r.scan = LegacyScan::kFrame;
  r.consumed = total;
  r.frame = buffer;
  r.page = buffer[7];
  r.dataLength = static_cast<uint8_t>(n);
  if (r.page == kLegacyPageAck && kLegacyOldModelIndexOffset < kLegacyHeaderLength + r.dataLength) {
    r.oldModelIndex = buffer[kLegacyOldModelIndexOffset];
  }
  return r;
}

}  // namespace core
