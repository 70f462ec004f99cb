// The server frame, spoken both ways on the data-server link:
//   0x02, command (in replies: 1 success, 0 failure), four zero bytes,
//   device number (2, big-endian), value (4, big-endian: model code or old
//   model index), payload length n (2, big-endian), n payload bytes, 0x03.
// Outside frames both sides send the keep-alive byte 0x05 alone.
//
// The builders here make the frames of the link itself; ServerFrameAssembler
// turns received bytes back into frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace core {

constexpr uint8_t kServerStx = 0x02;
constexpr uint8_t kServerEtx = 0x03;
constexpr uint8_t kServerKeepAlive = 0x05;
constexpr size_t kServerFrameOverhead = 15;
constexpr size_t kServerHeader = 14;  // bytes before the payload

constexpr uint8_t kSrvCreateMaster = 0x10;
constexpr uint8_t kSrvRegisterSlave = 0x11;
constexpr uint8_t kSrvDeleteSlave = 0x12;
constexpr uint8_t kSrvLogin = 0x13;
constexpr uint8_t kSrvLogout = 0x16;
constexpr uint8_t kSrvModifyAccount = 0x17;
constexpr uint8_t kSrvSlaveList = 0x18;
constexpr uint8_t kSrvVersion = 0x19;
constexpr uint8_t kSrvStatusReport = 0x20;
constexpr uint8_t kSrvPresence = 0x25;       // '%'
constexpr uint8_t kSrvEventReport = 0x26;    // '&', also a device command from the server
constexpr uint8_t kSrvDeviceCommand = 0x40;  // '@'
constexpr uint8_t kSrvRelogin = 0x50;        // 'P'

// A whole frame with the payload.
std::vector<uint8_t> BuildServerFrame(uint8_t command, uint16_t deviceNumber, uint32_t value, const uint8_t* payload,
                                      size_t n);

// Fields of a frame of at least kServerFrameOverhead bytes.
inline uint16_t FrameDeviceNumber(const uint8_t* f) { return static_cast<uint16_t>((f[6] << 8) | f[7]); }
inline size_t FramePayloadLength(const uint8_t* f) { return static_cast<size_t>((f[12] << 8) | f[13]); }

// One device window's presence: opened 1, closed 0. 16 bytes.
std::vector<uint8_t> BuildPresenceFrame(uint32_t deviceNumber, uint32_t model, bool opened);

struct LiveDevice {
  uint32_t deviceNumber = 0;
  uint32_t model = 0;  // model code or old model index
};

// The devices with a port at most per list frame: 16 + 6 x 30 = 196 bytes,
// inside one queue element.
constexpr size_t kPresenceListPerFrame = 30;

// The presence list: payload 0x01 then 6 bytes per device. A longer list
// is sent as several list frames of at most kPresenceListPerFrame devices,
// each a list of its own; no device is left out. No devices: one frame with
// the payload 0x01 alone.
std::vector<std::vector<uint8_t>> BuildPresenceListFrames(const std::vector<LiveDevice>& devices);

// 'P': 0x01 then the low byte of each UTF-16 unit of the login ID.
std::vector<uint8_t> BuildReloginFrame(const std::wstring& loginId);
// 0x19 with the version text.
std::vector<uint8_t> BuildVersionFrame(const std::string& version);
// 0x18 with one byte: 1 when flag, else 0.
std::vector<uint8_t> BuildServerFlagFrame(bool flag);
// 0x16 without payload.
std::vector<uint8_t> BuildLogoutFrame();

// Received bytes into frames. The buffer holds 4096 bytes; a frame whose
// announced length cannot fit it is dropped by its STX (the next STX then
// starts the search), so nothing is ever read past what was received.
class ServerFrameAssembler {
public:
  static constexpr size_t kCapacity = 4096;

  enum class Event { kNone, kFrame };

  // Appends as many bytes as fit; returns how many were taken. The caller
  // takes frames out with Next until kNone and appends the rest.
  size_t Append(const uint8_t* bytes, size_t count);

  // One step: leading bytes before an STX are removed (each keep-alive among
  // them counted in *keepAlives); then a complete frame, if buffered, is
  // moved into *frame (kFrame). kNone when more bytes are needed.
  Event Next(std::vector<uint8_t>* frame, size_t* keepAlives);

  // Everything buffered is dropped (a new connection starts clean).
  void Clear() { m_count = 0; }
  size_t Buffered() const { return m_count; }
  // Frames dropped for an impossible length since construction.
  size_t Dropped() const { return m_dropped; }

private:
  void Consume(size_t n);

  uint8_t m_buffer[kCapacity] = {};
  size_t m_count = 0;
  size_t m_dropped = 0;
};

}  // namespace core
