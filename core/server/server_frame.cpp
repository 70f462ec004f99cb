#include "server/server_frame.h"

#include <cstring>

#include "bytes/bytes.h"

namespace core {

std::vector<uint8_t> BuildServerFrame(uint8_t command, uint16_t deviceNumber, uint32_t value, const uint8_t* payload,
                                      size_t n) {
  if (payload == nullptr) n = 0;
  if (n > 0xFFFF) n = 0xFFFF;
  std::vector<uint8_t> f(kServerFrameOverhead + n, 0);
  f[0] = kServerStx;
  f[1] = command;
  PutU16BE(&f[6], deviceNumber);
  PutU32BE(&f[8], value);
  PutU16BE(&f[12], static_cast<uint16_t>(n));
  if (n) std::memcpy(&f[kServerHeader], payload, n);
  f[kServerHeader + n] = kServerEtx;
  return f;
}

std::vector<uint8_t> BuildPresenceFrame(uint32_t deviceNumber, uint32_t model, bool opened) {
  const uint8_t flag = opened ? 1 : 0;
  return BuildServerFrame(kSrvPresence, static_cast<uint16_t>(deviceNumber), model, &flag, 1);
}

std::vector<std::vector<uint8_t>> BuildPresenceListFrames(const std::vector<LiveDevice>& devices) {
  std::vector<std::vector<uint8_t>> frames;
  size_t at = 0;
  do {
    std::vector<uint8_t> payload{0x01};
    for (size_t k = 0; k < kPresenceListPerFrame && at < devices.size(); ++k, ++at) {
      uint8_t entry[6];
      PutU16BE(entry, static_cast<uint16_t>(devices[at].deviceNumber));
      PutU32BE(entry + 2, devices[at].model);
      payload.insert(payload.end(), entry, entry + 6);
    }
    frames.push_back(BuildServerFrame(kSrvPresence, 0, 0, payload.data(), payload.size()));
  } while (at < devices.size());
  return frames;
}

std::vector<uint8_t> BuildReloginFrame(const std::wstring& loginId) {
  std::vector<uint8_t> payload{0x01};
  for (wchar_t c : loginId) payload.push_back(static_cast<uint8_t>(static_cast<uint32_t>(c) & 0xFF));
  return BuildServerFrame(kSrvRelogin, 0, 0, payload.data(), payload.size());
}

std::vector<uint8_t> BuildVersionFrame(const std::string& version) {
  return BuildServerFrame(kSrvVersion, 0, 0, reinterpret_cast<const uint8_t*>(version.data()), version.size());
}

std::vector<uint8_t> BuildServerFlagFrame(bool flag) {
  const uint8_t b = flag ? 1 : 0;
  return BuildServerFrame(kSrvSlaveList, 0, 0, &b, 1);
}

std::vector<uint8_t> BuildLogoutFrame() { return BuildServerFrame(kSrvLogout, 0, 0, nullptr, 0); }

size_t ServerFrameAssembler::Append(const uint8_t* bytes, size_t count) {
  if (bytes == nullptr) return 0;
  const size_t room = kCapacity - m_count;
  const size_t take = count < room ? count : room;
  std::memcpy(m_buffer + m_count, bytes, take);
  m_count += take;
  return take;
}

void ServerFrameAssembler::Consume(size_t n) {
  if (n > m_count) n = m_count;
  std::memmove(m_buffer, m_buffer + n, m_count - n);
  m_count -= n;
}

ServerFrameAssembler::Event ServerFrameAssembler::Next(std::vector<uint8_t>* frame, size_t* keepAlives) {
  for (;;) {
    size_t skip = 0;
    while (skip < m_count && m_buffer[skip] != kServerStx) {
      if (m_buffer[skip] == kServerKeepAlive && keepAlives) ++*keepAlives;
      ++skip;
    }
    Consume(skip);
    // The length is bytes 12-13: fewer than 14 bytes cannot say it yet.
    if (m_count < kServerHeader) return Event::kNone;
    const size_t n = FramePayloadLength(m_buffer) + kServerFrameOverhead;
    if (n > kCapacity) {
      // Can never complete here: this STX was not a frame's. The search
      // goes on behind it.
      ++m_dropped;
      Consume(1);
      continue;
    }
    if (m_count < n) return Event::kNone;
    if (frame) frame->assign(m_buffer, m_buffer + n);
    Consume(n);
    return Event::kFrame;
  }
}

}  // namespace core
