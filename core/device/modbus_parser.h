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
// went before it. A frame that fails its CRC is dropped whole and the
// parser carries on behind it: a damaged frame never stays at the head.
// An unknown function code cannot be framed; the buffer is emptied.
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
  kBadByteCount,     // LED and shaker read reply whose count is no status size (3 bytes dropped)
  kBadCrc,           // a whole frame whose CRC failed
  kUnknownFunction,  // no rule for the function code: the whole buffer
  kNotRouted,        // a good frame nobody takes (a write echo of an LED or shaker device)
  kNoFamily,         // the device belongs to no family: nothing is parsed
  kOverflow,         // the buffer was full with nothing to take out
};

enum class PopReason : uint8_t { kBadCrc, kException, kUnknownFunction, kUndeliverable };

struct ParseAction {
  ParseActionKind kind = ParseActionKind::kDropped;

  // kPollReply: the register data (byte count bytes).
  // kPanelReply: the bytes for OnReadReply; never shorter than `size`
  //   (the echo of a single write is 7 bytes from its function code and
  //   is passed with size 9: the two bytes behind it are zero).
  std::vector<uint8_t> data;
  uint32_t modelCode = 0;             // kPollReply
  uint16_t registers = 0;             // kPollReply: byte count / 2 (19, 29, 25, 18 or 13)
  ReplyForm form = ReplyForm::kRead;  // kPanelReply
  uint32_t size = 0;                  // kPanelReply: OnReadReply's length argument

  uint8_t function = 0;       // kException: the function byte (0x80-0x86)
  uint8_t exceptionCode = 0;  // kException
  bool crcOk = false;         // kException: whether its CRC held

  PopReason popReason = PopReason::kBadCrc;              // kPopPending
  DropReason dropReason = DropReason::kNotSlaveAddress;  // kDropped
  uint32_t droppedBytes = 0;                             // kDropped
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

  // Bytes waiting for the rest of their frame.
  size_t HeldCount() const { return m_count; }
  const uint8_t* Held() const { return m_buffer.data(); }
  void Clear() { m_count = 0; }

  uint32_t ModelCode() const { return m_modelCode; }
  LinkFamily Family() const { return m_family; }
  uint8_t SlaveAddress() const { return m_slave; }

private:
  enum class Step { kContinue, kWait };

  void ParseReceived(bool panelDeliverable, std::vector<ParseAction>& out);
  Step ParseRead(bool panelDeliverable, std::vector<ParseAction>& out);
  Step ParseWriteEcho(uint8_t function, bool panelDeliverable, std::vector<ParseAction>& out);
  Step ParseException(std::vector<ParseAction>& out);
  size_t Consume(size_t n);  // takes n bytes (at most all) off the front
  void Drop(size_t n, DropReason reason, std::vector<ParseAction>& out);
  void Pop(PopReason reason, std::vector<ParseAction>& out) const;

  uint32_t m_modelCode;
  LinkFamily m_family;
  uint8_t m_slave;
  std::array<uint8_t, kBufferSize> m_buffer{};
  size_t m_count = 0;
};

}  // namespace core
