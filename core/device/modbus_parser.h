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
// - a frame that fails its CRC is no frame either. Whose reply it was is
//   decided only once the scan has passed every byte it claimed: a good
//   frame that begins inside that span proves the head false (a stray
//   address byte before a reply reads as a head whose function is the
//   address), and nothing is charged for it. Otherwise one damaged head of
//   a run of overlapping ones is charged, when a request in flight asked
//   for its shape (a read of exactly its byte count, a write of its
//   function): the run's first head, or the one right behind it (a stray
//   byte before a damaged reply); heads further inside are its data. A
//   status-sized block is the poll's, which its reply time-out looks
//   after; an exception head is never charged;
// - a head whose frame is still arriving is waited for, even when a whole
//   frame with a good CRC seems to lie inside it (a reply's data holds one
//   by chance now and then): it ends only when its length has arrived and
//   its CRC decides, or when the line went idle (OnReplyTimeout), which
//   gives it up and takes the frames behind it.
//
// Every byte keeps the time it was read, and each frame taken or charged
// carries the time its last byte was read: a reply held back behind a false
// head is still timed by when it came, not by when it was freed.
//
// Replies to panel requests (PT, UM and TBX families) go to the family
// dialog, which finds the request each one answers; a reply the dialog
// cannot take now, a refusal and a charged damaged frame are told to it as
// pops, so that its requests learn their fate.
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
  // A request of the family dialog got its answer in a form the dialog
  // does not read. `popReason` says which: kBadCrc, a damaged frame of
  // `function` (a read's byte count in `size`) that a request in flight
  // asked for; kException, the exception reply just reported refused a
  // request; kUndeliverable, a good reply (`function`, `data`, `size` as
  // for kPanelReply) that the dialog cannot take now.
  kPopPending,
  // UM only: a damaged read reply of `size` bytes that a read in flight
  // asked for. The kind of the read it answered decides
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
  // kPanelReply and an undeliverable kPopPending: OnReadReply's length
  // argument; a damaged read's kPopPending and kUmReadFailure: its byte count.
  uint32_t size = 0;
  // Every action for a frame: when its last byte was read (OnReceive).
  uint32_t arrivalMs = 0;

  // kException: the function byte (0x80-0x86); kPanelReply, kPopPending
  // and kUmReadFailure: 4, 6 or 16.
  uint8_t function = 0;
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

// The quiet on the line after which a head held for its rest is given up
// (OnReplyTimeout): longer than any gap inside a reply a device or a busy
// reader makes, well below a request's time-out.
constexpr uint32_t kLineIdleReleaseMs = 1000;
constexpr int kLineIdleTimerId = 13;  // the form view's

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
  // arrivalMs: when the bytes were read (a clock that may wrap).
  std::vector<ParseAction> OnReceive(const uint8_t* bytes, size_t count, bool panelDeliverable,
                                     uint32_t arrivalMs = 0);

  // A request written to the device's port (the frame as sent, CRC
  // included or not). A read of n registers lets a reply of 2n bytes, or
  // fewer, be taken for a frame; the last kReadsInFlight reads are kept
  // until a reply of exactly their count answers them. A poll period's
  // reads and those of the period before fit, so that replies held back
  // behind a false head still find their counts. Writes (6, 16) are kept
  // alike until their echo: a damaged frame is charged only when a request
  // in flight asked for its shape.
  void OnRequestSent(const uint8_t* frame, size_t length);
  static constexpr size_t kReadsInFlight = 8;
  static constexpr size_t kWritesInFlight = 8;

  // The line went idle (the reply time-out ran out, or no byte came for
  // kLineIdleReleaseMs): a head still waiting for its rest will never be a
  // frame. It is given up (its address byte dropped) and the bytes behind
  // it are parsed as OnReceive would; nothing is held afterwards.
  std::vector<ParseAction> OnReplyTimeout(bool panelDeliverable);

  // Whether the head held could be a status block still arriving: the
  // slave address and the read function, with no byte count yet or the
  // status block's. While the poll waits, such a head is left to the poll's
  // own reply time-out (a status reply may come in two parts far apart).
  bool HeldHeadMayBeStatus() const;

  // Bytes waiting for the rest of their frame.
  size_t HeldCount() const { return m_count; }
  const uint8_t* Held() const { return m_buffer.data(); }
  void Clear() {
    m_count = 0;
    m_suspects.clear();
  }

  uint32_t ModelCode() const { return m_modelCode; }
  LinkFamily Family() const { return m_family; }
  uint8_t SlaveAddress() const { return m_slave; }

private:
  enum class Head { kNoFrame, kWaiting, kWhole };

  // A head whose frame failed its CRC, while the scan is still inside the
  // bytes it claimed.
  struct Suspect {
    uint8_t function = 0;
    uint8_t count = 0;     // a read's byte count
    size_t span = 0;       // the frame's length it claimed
    size_t end = 0;        // bytes from the front to the end of its span
    size_t start = 0;      // bytes from the first head of its run to it
    uint32_t arrival = 0;  // when its last byte was read
    bool chargeable = false;
  };
  static constexpr size_t kMaxSuspects = 8;

  // lineIdle: the line went idle, no more bytes of a frame begun will come.
  void ParseReceived(bool panelDeliverable, bool lineIdle, std::vector<ParseAction>& out);
  // What the head at the front is (the front byte is the slave address);
  // *length is its frame's length once the bytes held tell it.
  Head HeadAtFront(size_t* length) const;
  // Whether a read reply with this byte count could answer a request.
  bool CountPossible(uint8_t count) const;
  // Whether a request in flight asked for a reply of this shape.
  bool Chargeable(uint8_t function, uint8_t count) const;
  // A read or echo head whose frame of frameBytes failed its CRC: it
  // becomes a suspect, its address byte dropped.
  void DropDamaged(size_t frameBytes, std::vector<ParseAction>& out);
  // Once the scan has passed every suspect's span, the run's first head, or
  // the one right behind it, is charged when a request asked for its shape.
  void SettleSuspects(std::vector<ParseAction>& out);
  // The family's rule for a damaged frame of this shape.
  void Charge(const Suspect& s, std::vector<ParseAction>& out) const;
  // Takes the whole frame at the front, its CRC good.
  void TakeFrame(size_t frameBytes, bool panelDeliverable, std::vector<ParseAction>& out);
  void TakeAsked(uint8_t count);
  void TakeWrite(uint8_t function);
  size_t Consume(size_t n);  // takes n bytes (at most all) off the front
  void Drop(size_t n, DropReason reason, std::vector<ParseAction>& out);

  uint32_t m_modelCode;
  LinkFamily m_family;
  uint8_t m_slave;
  std::array<uint8_t, kBufferSize> m_buffer{};
  std::array<uint32_t, kBufferSize> m_arrival{};  // when each byte held was read
  size_t m_count = 0;
  std::vector<Suspect> m_suspects;
  // Byte counts asked by the reads in flight, oldest first; 0 is free.
  std::array<uint16_t, kReadsInFlight> m_asked{};
  // Functions of the writes in flight, oldest first; 0 is free.
  std::array<uint8_t, kWritesInFlight> m_writes{};
};

}  // namespace core
