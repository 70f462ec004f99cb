// The request side of a current-generation device link: the periodic poll,
// its reply time-out with resends and the give-up, and the two frame queues
// through which every request reaches the port.
//
// The command queue holds the poll request until its reply arrives; the
// packet queue holds every other request (panel commands, run and stop,
// remote commands) and is paced by the packet timer. Timers and the port are
// injected, so the machine is deterministic: the owner turns its timer
// messages into OnTimer calls and its tick into OnPollTick.
//
// Single-threaded: every call comes from the thread that owns the device
// window, the parser's poll replies included.
#pragma once

#include <array>
#include <cstdint>

#include "device/modbus_parser.h"
#include "device/queued_frame.h"

namespace core {

// ---- Constants the device window uses ---------------------------------------

constexpr int kReplyTimerId = 1;   // reply time-out and resend
constexpr int kPacketTimerId = 2;  // writes the next queued packet
constexpr uint32_t kReplyTimeoutMs = 3000;
constexpr uint32_t kPacketDelayMs = 500;
constexpr uint16_t kMaxResends = 4;  // the time-out after the last gives up

// The give-up message: error icon, OK button; after OK the window empties
// both queues (PollMachine::OnNoResponseConfirmed) and disconnects.
inline constexpr wchar_t kNoResponseText[] = L"There is no response from the device.\nCommunication is disconnected.";
inline constexpr wchar_t kNoResponseCaption[] = L"No response";

// ---- Requests --------------------------------------------------------------

// A request without its CRC; the Modbus library frames it (8 bytes).
using ModbusRequest = std::array<uint8_t, 6>;

struct PollRange {
  uint16_t startRegister = 0;
  uint16_t count = 0;
};

// Start register and count of the status read by model code: LED 4999/19,
// shaker 4999/29, ModelGroupA 1003/25, other PT 993/25, UM 46/18, TBX 12/13.
// False for a code of no family, which is never polled.
bool PollRangeFor(uint32_t modelCode, PollRange* range);

// slave, 4, start, count (big-endian).
ModbusRequest BuildReadInputRegistersRequest(uint8_t slave, uint16_t startRegister, uint16_t count);
// slave, 6, register, value (big-endian).
ModbusRequest BuildWriteRegisterRequest(uint8_t slave, uint16_t reg, uint16_t value);

// ---- Injected services -----------------------------------------------------

// The device window's timers. Starting a running timer restarts it.
class ILinkTimers {
public:
  virtual void StartTimer(int id, uint32_t milliseconds) = 0;
  virtual void KillTimer(int id) = 0;

protected:
  ~ILinkTimers() = default;
};

// The device's port. True when every byte was written.
class ILinkPort {
public:
  virtual bool WriteFrame(const uint8_t* bytes, uint32_t length) = 0;

protected:
  ~ILinkPort() = default;
};

// ---- The machine -----------------------------------------------------------

enum class PacketRoute : uint8_t {
  kRefused,  // no bytes, longer than a queue element, or the queue is full
  kPoll,     // the status read: command queue, written at once
  kRunStop,  // run and stop writes: packet queue, a lone frame written at once
  kOther,    // any other request: packet queue, waits for the packet timer
};

enum class TimerOutcome : uint8_t {
  kNotOurs,  // another timer of the window: default handling
  kHandled,
  kNoResponse,  // show kNoResponseText / kNoResponseCaption
};

enum class PanelQueueing : uint8_t {
  kAppendOnly,      // LED, shaker and program-editor panels: the frame waits
  kWriteLoneFrame,  // PT, UM and TBX dialogs: a lone frame goes out at once
};

class PollMachine {
public:
  // portNumber: the device's COM port; its low byte is the slave address.
  // Port 0 is a window without a device (opened from a data-log file): it
  // never polls and writes nothing. Not owned: timers and port outlive
  // the machine.
  PollMachine(uint32_t modelCode, uint16_t portNumber, ILinkTimers& timers, ILinkPort& port);

  // -- The window --

  // The poll tick. When the previous poll has been answered (ready flag),
  // clears the flag, fills *request with the status read and returns true:
  // the caller hands it to the Modbus library, whose framed request comes
  // back to OnModbusPacket. A code without a poll leaves the flag clear and
  // so never polls again.
  bool OnPollTick(ModbusRequest* request);

  // A framed request of the window came back from the Modbus library.
  // The poll joins the command queue unless it equals the poll still
  // waiting there (a resent poll is the same request) and is written at
  // once with the reply time-out; run and stop writes join the packet
  // queue, written at once when alone, else after the packet timer; any
  // other request joins the packet queue unless it equals the last one
  // there, and waits for the packet timer.
  PacketRoute OnModbusPacket(const uint8_t* frame, uint32_t length);

  // A timer message. Reply timer: up to kMaxResends resends (none while
  // the firmware dialog exists; the count grows all the same), then
  // kNoResponse with the packet timer stopped and the ready flag clear.
  // Packet timer: writes one queued packet.
  TimerOutcome OnTimer(int id, bool firmwareDialogOpen);

  // The user confirmed the give-up message: both queues are emptied. The
  // window then disconnects the device (Disconnect).
  void OnNoResponseConfirmed();

  // -- The document --

  // Writes the head of the command queue (it stays queued) and starts the
  // reply time-out; for families other than PT and UM also starts the
  // packet timer when packets wait.
  void SendNextCommand();
  // Sets the ready flag and writes the head of the command queue again,
  // restarting the reply time-out.
  void ResendCommand();
  // Writes the head of the packet queue and removes it once written; a
  // failed write keeps it for the next try. Starts no timer.
  void SendQueuedPacket();

  // A good status block arrived: stops the reply time-out, clears the
  // retry count, retires the answered poll and sets the ready flag.
  void OnPollReply();

  // The link part of a disconnection: stops both timers, clears the ready
  // flag, empties both queues and forgets the port, so that nothing is
  // polled or written afterwards.
  void Disconnect();

  // -- The panels --

  // A panel's framed request: appended to the packet queue unless it
  // equals the last frame there. With kWriteLoneFrame, whether appended or
  // not, a queue of exactly one frame is written at once and a longer one
  // starts the packet timer. False when the frame was refused (bad length,
  // queue full).
  // kSameAsLast: dropped as equal to the last frame queued; kFull also
  // stands for a frame of a length no queue element takes.
  FrameQueue::AppendResult QueuePanelPacket(const uint8_t* frame, uint32_t length, PanelQueueing queueing);

  // -- State --

  bool Ready() const { return m_ready; }
  uint16_t RetryCount() const { return m_retryCount; }
  uint16_t PortNumber() const { return m_portNumber; }
  uint8_t SlaveAddress() const { return static_cast<uint8_t>(m_portNumber & 0xFF); }
  LinkFamily Family() const { return m_family; }
  const FrameQueue& CommandQueue() const { return m_commandQueue; }
  // Panels read its count and last element; the UM read-failure rule
  // empties it.
  FrameQueue& PacketQueue() { return m_packetQueue; }
  const FrameQueue& PacketQueue() const { return m_packetQueue; }

private:
  bool WriteHead(const FrameQueue& queue);

  uint32_t m_modelCode;
  LinkFamily m_family;
  uint16_t m_portNumber;
  ILinkTimers& m_timers;
  ILinkPort& m_port;
  bool m_ready;
  uint16_t m_retryCount = 0;
  FrameQueue m_commandQueue;
  FrameQueue m_packetQueue;
};

}  // namespace core
