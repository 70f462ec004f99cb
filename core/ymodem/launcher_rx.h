// What the firmware dialog makes of its device's bytes, before and between
// transfers: first the device's echo of the update-mode write, then, in
// launcher mode, the boot loader's four-byte replies and its 'C' requests.
//
// Pure: bytes in, events out. The dialog carries the events out (switching
// the port's speed, showing itself, starting the transfer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace core {

// Modbus holding register whose write with the guard value puts a
// programmable controller into its boot loader; the echo carries the value.
constexpr uint16_t kRegFwUpdateMode = 0x0538;
// The guard value the controllers expect. Kept here alone: everything that
// writes or checks it (the dialog, the test peers' configuration) takes it
// from this constant.
constexpr uint16_t kFwUpdateGuard = 0x5A5A;

// Boot-loader commands.
constexpr uint8_t FW_CMD_QUERY[4] = {0x02, 0x30, 0x00, 0x03};
constexpr uint8_t FW_CMD_DOWNLOAD[4] = {0x02, 0x33, 0x00, 0x03};
constexpr uint8_t FW_CMD_FINISH[4] = {0x02, 0x35, 0x00, 0x03};

// The update-mode write as the slave of port receives it: 8 bytes with CRC.
std::vector<uint8_t> BuildUpdateModeWrite(int port, uint16_t guard = kFwUpdateGuard);

enum class LauncherEvent {
  kEchoAccepted,  // the guard echo: go to 115200 and start querying
  kAck,           // 02 06 '0' 03: the boot loader is ready
  kNak,           // 02 07 .. 03: it refused
  kStartTransfer  // the fourth 'C' delivery
};

class LauncherRx {
public:
  static constexpr size_t kBufferSize = 1024;
  static constexpr uint32_t kStartDeliveries = 4;

  // port: the device's COM port; its low byte is the slave address.
  explicit LauncherRx(int port, uint16_t guard = kFwUpdateGuard);

  // One read of a port. Reads of other ports are ignored (the dialog takes
  // its own device's bytes only). The buffer keeps the newest kBufferSize
  // bytes. Returns the events in order; after kStartTransfer the rest of the
  // read stays buffered and nothing more is taken until TransferEnded.
  std::vector<LauncherEvent> OnSerialData(int port, const uint8_t* bytes, uint32_t count);

  // The transfer is over: 'C' requests are counted from 0 again, so a second
  // download starts as the first did.
  void TransferEnded();

  bool LauncherMode() const { return m_launcherMode; }
  bool TransferPending() const { return m_transferPending; }
  uint32_t StartDeliveries() const { return m_startCount; }
  size_t Buffered() const { return m_buffer.size(); }
  int Port() const { return m_port; }

private:
  void TakeEcho(std::vector<LauncherEvent>& events);
  void TakeReplies(std::vector<LauncherEvent>& events);
  void Drop(size_t n);

  int m_port;
  uint8_t m_slave;
  uint16_t m_guard;
  std::deque<uint8_t> m_buffer;
  bool m_launcherMode = false;
  bool m_transferPending = false;
  uint32_t m_startCount = 0;
};

}  // namespace core
