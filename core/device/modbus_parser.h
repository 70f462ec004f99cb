// The reply side of a current-generation device link: the receive buffer
// and the parser that cuts Modbus RTU replies out of it.
//
// The parser is pure: bytes go in, a list of actions comes out, and the
// document carries the actions out in order (stop the reply time-out and
// decode a status block, hand a reply to the family dialog, pop the dialog's
// pending request). It never touches a port, a timer or a window.
//
// Framing. Bytes before the device's slave address are skipped. A frame is
// then cut by its function code: a read reply (4) by its byte count
// (count + 5 bytes), a write echo (6, 16) at 8 bytes, an exception reply
// (0x80-0x86) at 5 bytes. Every frame in the buffer is taken in the same
// pass, so a good reply never waits for the next arrival behind one that
// went before it.
//
// Line noise. A slave address on the line is no proof that a frame starts
// there, so a head that turns out to be no frame costs only its address
// byte, and the scan goes on from the next byte; nothing behind it is
// thrown away with it:
// - a function code no reply starts with, and a read reply's byte count no
//   request in flight could produce (the family's status block, or an even
//   count no larger than a read sent to the device asked for, see
//   OnRequestSent), make no frame;
// - a frame that fails its CRC is no frame either. A read or echo head is
//   charged once (the family's CRC-failure rule: one pending request), the
//   false heads inside the length it claimed are not charged again; an
//   exception head is never charged;
// - a head whose frame is still arriving is waited for, even when a whole
//   frame with a good CRC seems to lie inside it (a reply's data holds one
//   by chance now and then): it ends only when its length has arrived and
//   its CRC decides, or when the reply time-out says the line went idle
//   (OnReplyTimeout), which gives it up and takes the frames behind it.
//
// Replies to panel requests (PT, UM and TBX families) pair with the head
// of the family dialog's PendingRequestList, so every reply that is not a
// status block either reaches the dialog, which pops the head itself, or
// yields a pop: also when it cannot be delivered, so that the next reply is
// read against its own request kind.
//
// Single-threaded: the document calls it on the thread that owns it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace core {

// ---- Model-code families of the link ---------------------------------------

enum class LinkFamily : uint8_t { kNone, kLed, kShaker, kPt, kUm, kTbx };

// The family of a model code; kNone for codes outside every family (such a
// device parses nothing, is never polled and opens no panel).
LinkFamily LinkFamilyOf(uint32_t modelCode);

// Byte count of the family's status block: LED 38, shaker 58, PT 50, UM 36,
// TBX 26; 0 for no family.
uint8_t StatusBlockBytes(LinkFamily family);

// True for the families whose panel dialog takes replies (PT, UM, TBX).
inline bool HasReplyDialog(LinkFamily family) {
  return family == LinkFamily::kPt || family == LinkFamily::kUm || family == LinkFamily::kTbx;
}

// ---- Actions ---------------------------------------------------------------

enum class ParseActionKind : uint8_t {
  // A status block: first the poll-reply steps (PollMachine::OnPollReply),
  // then the decoder for `registers` registers over `data` (the register
  // data behind the byte count) and `modelCode`.
  kPollReply,
  // A reply to a panel request: the family dialog's OnReadReply with
  // `data` and `size`. The dialog pops its own pending request.
  kPanelReply,
  // Pop the head of the family dialog's PendingRequestList, when the
  // dialog exists and its list is not empty. `popReason` says why.
  kPopPending,
  // UM only: a read reply that is no status block failed its CRC. When
  // the UM dialog exists with a non-empty list, its head kind decides
  // (UmReadFailureTimer).
  kUmReadFailure,
  // An exception reply (informational; a pop follows for reply dialogs).
  kException,
  // Bytes thrown away (informational).
  kDropped,
};

enum class ReplyForm : uint8_t {
  kRead,           // function 4: data = register data, size = byte count
  kWriteSingle,    // function 6 echo: data from the function code on, size 9
  kWriteMultiple,  // function 16 echo: data from the function code on, size 4
};

enum class DropReason : uint8_t {
  kNotSlaveAddress,  // bytes before a frame that are not the slave address
  kBadByteCount,     // a read reply's count that no request in flight could produce (1 byte dropped)
  kBadCrc,           // a head whose frame failed its CRC (1 byte dropped)
  kUnknownFunction,  // a head with a function no reply starts with (1 byte dropped)
  kNotRouted,        // a good frame nobody takes (a write echo of an LED or shaker device)
  kNoFamily,         // the device belongs to no family: nothing is parsed
  kOverflow,         // the buffer was full with nothing to take out
  kCutFrame,         // a head never completed: the reply time-out gave it up (1 byte dropped)
};

enum class PopReason : uint8_t { kBadCrc, kException, kUndeliverable };

struct ParseAction {
  ParseActionKind kind = ParseActionKind::kDropped;

  // kPollReply: the register data (byte count bytes).
  // kPanelReply: the bytes for OnReadReply; never shorter than `size`
  //   (a read's register data; a write echo's 7 bytes from its function
  //   code on, passed with size 7 for function 6 and 4 for function 16).
  std::vector<uint8_t> data;
  uint32_t modelCode = 0;             // kPollReply
  uint16_t registers = 0;             // kPollReply: byte count / 2 (19, 29, 25, 18 or 13)
  ReplyForm form = ReplyForm::kRead;  // kPanelReply
  uint32_t size = 0;                  // kPanelReply: OnReadReply's length argument

  uint8_t function = 0;       // kException: the function byte (0x80-0x86); kPanelReply: 4, 6 or 16
  uint8_t exceptionCode = 0;  // kException
  bool crcOk = false;         // kException: whether its CRC held

  PopReason popReason = PopReason::kBadCrc;              // kPopPending
  DropReason dropReason = DropReason::kNotSlaveAddress;  // kDropped
  // kDropped: the bytes thrown away; kPopPending for an undeliverable
  // reply: the reply's bytes, taken out with it.
  uint32_t droppedBytes = 0;
};

// What a damaged UM read reply does, by the head RequestKind of the UM
// dialog's list: 0 means pop the head; 13, 14 or 15 means empty the packet
// queue and the dialog's list, then kill and restart that timer of the
// dialog with kUmReadRetryMs, which reads again.
int UmReadFailureTimer(uint16_t headKind);
constexpr uint32_t kUmReadRetryMs = 500;

// ---- Parser ----------------------------------------------------------------

class ModbusReplyParser {
public:
  static constexpr size_t kBufferSize = 1024;

  // modelCode chooses the family's reply handling; slaveAddress is the
  // device's Modbus address (the low byte of its COM port number).
  ModbusReplyParser(uint32_t modelCode, uint8_t slaveAddress);

  // Appends count bytes behind the ones held and takes out every complete
  // frame. The buffer never holds more than kBufferSize bytes: a larger
  // arrival is taken in pieces, each parsed before the next is appended.
  // panelDeliverable: a reply to a panel request can reach the family
  // dialog now (the port is open, the dialog exists, it serves this
  // device and this device is the active one); when false such a reply
  // becomes a kPopPending. A null bytes pointer counts as no bytes.
  std::vector<ParseAction> OnReceive(const uint8_t* bytes, size_t count, bool panelDeliverable);

  // A request written to the device's port (the frame as sent, CRC
  // included or not). A read of n registers lets a reply of 2n bytes, or
  // fewer, be taken for a frame; the last kReadsInFlight reads are kept
  // until a reply of exactly their count answers them. A poll period's
  // reads and those of the period before fit, so that replies held back
  // behind a false head still find their counts.
  void OnRequestSent(const uint8_t* frame, size_t length);
  static constexpr size_t kReadsInFlight = 8;

  // The reply time-out ran out: the line is idle, so a head still waiting
  // for its rest will never be a frame. It is given up (its address byte
  // dropped) and the bytes behind it are parsed as OnReceive would; nothing
  // is held afterwards.
  std::vector<ParseAction> OnReplyTimeout(bool panelDeliverable);

  // Bytes waiting for the rest of their frame.
  size_t HeldCount() const { return m_count; }
  const uint8_t* Held() const { return m_buffer.data(); }
  void Clear() {
    m_count = 0;
    m_damaged = 0;
  }

  uint32_t ModelCode() const { return m_modelCode; }
  LinkFamily Family() const { return m_family; }
  uint8_t SlaveAddress() const { return m_slave; }

private:
  enum class Head { kNoFrame, kWaiting, kWhole };

  // lineIdle: the reply time-out ran out, no more bytes of a frame begun
  // will come.
  void ParseReceived(bool panelDeliverable, bool lineIdle, std::vector<ParseAction>& out);
  // What the head at the front is (the front byte is the slave address);
  // *length is its frame's length once the bytes held tell it.
  Head HeadAtFront(size_t* length) const;
  // Whether a read reply with this byte count could answer a request.
  bool CountPossible(uint8_t count) const;
  // A read or echo head whose frame of frameBytes failed its CRC: charged
  // once, its address byte dropped.
  void DropDamaged(size_t frameBytes, std::vector<ParseAction>& out);
  // The family's rule for a damaged frame with this function and count.
  void ChargeDamaged(uint8_t function, uint8_t count, std::vector<ParseAction>& out) const;
  // Takes the whole frame at the front, its CRC good.
  void TakeFrame(size_t frameBytes, bool panelDeliverable, std::vector<ParseAction>& out);
  void TakeAsked(uint8_t count);
  size_t Consume(size_t n);  // takes n bytes (at most all) off the front
  void Drop(size_t n, DropReason reason, std::vector<ParseAction>& out);
  void Pop(PopReason reason, std::vector<ParseAction>& out, size_t replyBytes = 0) const;

  uint32_t m_modelCode;
  LinkFamily m_family;
  uint8_t m_slave;
  std::array<uint8_t, kBufferSize> m_buffer{};
  size_t m_count = 0;
  // Bytes at the front that lie inside a frame already charged as
  // damaged: a false head among them is skipped without a second charge.
  size_t m_damaged = 0;
  // Byte counts asked by the reads in flight, oldest first; 0 is free.
  std::array<uint16_t, kReadsInFlight> m_asked{};
};

}  // namespace core
