// The legacy frame of the old-generation controllers.
//
// Device to computer (n + 10 bytes):
//   0  sync 0x00 0xAA 0x01 0xAA
//   4  n, the number of data bytes (a signed byte: 0..127)
//   5  two bytes not examined
//   7  page character: '1' acknowledge, '2' status flags, '3' values
//   8  n data bytes
//   8 + n  checksum, high byte first
// Computer to device: the same shape behind the sync 0x01 0xAA 0x00 0xAA; the
// query carries four data bytes (14 bytes in all), the answer one (11 bytes).
//
// Checksum: the arithmetic sum of every byte but the last two, of which the
// low 16 bits go into those two bytes, high byte first.
//
// Everything here is pure: bytes in, bytes or a verdict out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace core {

constexpr uint8_t kLegacyDeviceSync[4] = {0x00, 0xAA, 0x01, 0xAA};
constexpr uint8_t kLegacyHostSync[4] = {0x01, 0xAA, 0x00, 0xAA};
constexpr size_t kLegacySyncLength = 4;
constexpr size_t kLegacyHeaderLength = 8;  // sync, n, two bytes, page
constexpr size_t kLegacyOverhead = 10;     // header and checksum
constexpr size_t kLegacyMaxData = 127;     // n is a signed byte
constexpr size_t kLegacyMaxFrame = kLegacyMaxData + kLegacyOverhead;
constexpr size_t kLegacyQueryLength = 14;
constexpr size_t kLegacyAnswerLength = 11;

constexpr uint8_t kLegacyPageAck = '1';
constexpr uint8_t kLegacyPageStatus = '2';
constexpr uint8_t kLegacyPageValues = '3';
constexpr uint8_t kLegacyQueryPage = '0';
constexpr uint8_t kLegacyKeyNone = 0xFF;

// Query commands (byte 6 of the query).
constexpr uint8_t kLegacyCommandQuery = 0;
constexpr uint8_t kLegacyCommandKeyPress = 1;
constexpr uint8_t kLegacyCommandSetValue = 2;

// Frame offset of the old model index in an acknowledge page.
constexpr size_t kLegacyOldModelIndexOffset = 20;

using LegacyQueryFrame = std::array<uint8_t, kLegacyQueryLength>;
using LegacyAnswerFrame = std::array<uint8_t, kLegacyAnswerLength>;

// The checksum of a frame of totalLength bytes: the sum of its first
// totalLength - 2 bytes, low 16 bits. 0 for a null frame or fewer than 3 bytes.
uint16_t LegacyChecksum(const uint8_t* frame, size_t totalLength);

// Writes the checksum into the last two of the totalLength bytes. False, and
// nothing written, for a null frame or fewer than 3 bytes.
bool SetLegacyFrameChecksum(uint8_t* frame, size_t totalLength);

// True when the last two of the totalLength bytes hold the checksum of the
// bytes before them; false for a null frame or fewer than 3 bytes.
bool CheckLegacyFrame(const uint8_t* frame, size_t totalLength);

// The query frame, checksum included. setValue goes into bytes 9 and 10 only
// with kLegacyCommandSetValue; the other commands send zero there.
LegacyQueryFrame BuildLegacyQuery(uint8_t command, uint8_t key, uint16_t setValue);

// The answer to a device frame, checksum included. busy is byte 6: set while
// the computer is stepping a key press through the device's menus.
LegacyAnswerFrame BuildLegacyAnswer(bool busy, uint8_t key);

enum class LegacyScan {
  kNeedMore,  // the head may start a frame that is not complete yet: wait
  kSkip,      // drop `consumed` bytes: no frame starts there
  kFrame,     // a whole frame with a right checksum is at the head
};

// One step of reading device frames from the head of a receive buffer.
struct LegacyReply {
  LegacyScan scan = LegacyScan::kNeedMore;
  size_t consumed = 0;             // kSkip: bytes to drop; kFrame: the frame's length
  const uint8_t* frame = nullptr;  // kFrame: the frame, inside the caller's buffer
  uint8_t page = 0;                // kFrame: byte 7
  uint8_t dataLength = 0;          // kFrame: n
  // kFrame with page '1': the old model index at frame offset 20; 0 when the
  // frame is too short to hold it (no data byte is read beyond the frame).
  uint8_t oldModelIndex = 0;
};

// Looks at the count bytes at buffer (any count; null reads as empty):
// - bytes before the first place a device sync could start are skipped in
//   one go (a partial sync at the end is kept and waited for);
// - a negative length byte or a wrong checksum skips one byte, so that the
//   search starts again behind the false sync;
// - a head whose length reaches past the bytes there is waited for
//   (kNeedMore, only ever with fewer than kLegacyMaxFrame bytes), unless a
//   whole frame with a right checksum already sits behind it: then the head
//   is skipped up to that frame (a cut frame must not hold a good one back);
// - otherwise the frame is there (kFrame).
// The caller drops `consumed` bytes after a kSkip or kFrame and calls again.
LegacyReply ParseLegacyReply(const uint8_t* buffer, size_t count);

}  // namespace core
