// YModem batch sender of one file, over an abstract serial port and clock.
//
// Every operation returns 0 or a positive count on success and one of the
// YModemCode values on failure; nothing throws. The sender runs on the
// calling thread and blocks only inside the port's In and Out, which must
// come back within the time-out they are given (a port being closed from
// another thread returns at once with an error).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace core {

enum YModemCode : int {
  kYmOk = 0,
  kYmPortError = -100,         // open, purge, settings, time-outs
  kYmPortNotFound = -101,      //
  kYmPortAccessDenied = -102,  // in use
  kYmPortSettings = -103,      // settings refused as invalid
  kYmWriteError = -104,
  kYmReadError = -105,
  kYmTimeout = -200,
  kYmRefused = -201,      // a block refused ten times
  kYmFileError = -300,    // file missing, unreadable or of 4 GiB or more
  kYmProtocol = -301,     // the receiver did not restart with its start byte
  kYmCancelled = -302,    // two CAN bytes in a row
  kYmNameTooLong = -303,  // name and size do not fit into block 0
};

// A short English text for a code (for logs and tests); "unknown" for others.
const char* YModemCodeText(int code);

// The serial port the sender writes to. Out and In take one call each: Out
// returns the count the first non-empty write took (maybe fewer than
// length), 0 when nothing went out within the time-out, or a code; In
// returns the count of the first non-empty read, 0 on time-out, or a code.
class SerialPort {
public:
  virtual ~SerialPort() = default;
  // window: the platform's window handle of the owner, or null.
  virtual int Open(int portNumber, void* window) = 0;
  virtual int Initialise(uint32_t baud) = 0;
  virtual int Out(const uint8_t* bytes, uint32_t length, uint32_t timeoutMs) = 0;
  virtual int In(uint8_t* buffer, uint32_t length, uint32_t timeoutMs) = 0;
  virtual void Close() = 0;
};

// Milliseconds from any fixed start; must not go backwards.
class YModemClock {
public:
  virtual ~YModemClock() = default;
  virtual uint64_t NowMs() = 0;
};

class YModemTx {
public:
  static constexpr uint8_t SOH = 0x01, STX = 0x02, EOT = 0x04, ACK = 0x06, NAK = 0x15, CAN = 0x18;
  static constexpr uint8_t kStartCrc = 'C', kStartStream = 'G';
  static constexpr uint32_t kBlock0Size = 128;
  static constexpr uint32_t kMinStartWaitMs = 11000;
  static constexpr uint32_t kRestartWaitMs = 11000;
  static constexpr uint32_t kAckWaitMs = 10000;
  static constexpr int kTries = 10;

  // The image: read returns the bytes read, 0 at the end, a code on error.
  class InStream {
  public:
    virtual ~InStream() = default;
    virtual int Read(uint8_t* buffer, uint32_t size) = 0;
    // The size announced in block 0.
    virtual uint32_t Size() const = 0;
  };

  // Neither is owned. blocksSent (may be null) grows by one for every block
  // the sender starts; another thread may read it at any time.
  YModemTx(SerialPort& port, YModemClock& clock, std::atomic<uint32_t>* blocksSent);

  // The only entry point: block 0 with name and size, the data, EOT, the
  // empty block 0. timeoutMs is the wait for the first start request (at
  // least 11000 ms). 0 or a code.
  int SendFile(InStream& stream, const char* name, uint32_t timeoutMs);

  // Block 0 into out: the name with 'A'-'Z' lowered and '\' turned into
  // '/', its NUL, the size in decimal, zeros; name, NUL and digits within
  // 126 bytes, else -303. A null name is taken as empty.
  static int MakeBlock0(const char* name, uint32_t size, uint8_t (&out)[kBlock0Size]);

  // Builds one block of the current number into out (at least 1029 bytes):
  // SOH or STX, number, complement, data padded with 0x1A, CRC high byte
  // first or the 8-bit sum. n = 0 builds EOT. Returns the frame length.
  uint32_t BuildBlock(const uint8_t* data, uint32_t n, uint32_t blockSize, uint8_t* out) const;

  // A byte or code from the receiver: codes pass unchanged; CAN gives -302
  // when the one before was CAN too, else 0; ACK 1; anything else 0.
  int ProcessResponse(int byteOrCode);
  // One byte (0..255), -200 when none came, or the port's code.
  int ReceiveByte(uint32_t timeoutMs);

  int WaitForStart(uint32_t timeoutMs);
  // Sends up to one block of data (length may exceed it). Returns the data
  // bytes sent, or a code. length 0 sends EOT.
  int SendBlock(const uint8_t* data, uint32_t length);
  int SendData(InStream& stream);

  bool CrcMode() const { return m_crcMode; }
  uint8_t StartByte() const { return m_startByte; }
  uint8_t BlockNumber() const { return m_blockNumber; }

private:
  // Drops input until 500 ms pass without a byte. A CAN pair met on the way
  // still cancels (-302); a receiver that never falls silent ends as a
  // time-out rather than keeping the sender here. 0 or a code.
  int DiscardInput();
  // Writes one frame, listening between partial writes. 1 when all went
  // out, 0 when the receiver interrupted (input discarded: try again), or
  // a code.
  int WriteFrame(const uint8_t* frame, uint32_t frameLength);
  // The receiver's restart byte after block 0 and after EOT. 0 or a code.
  int ExpectRestart();

  SerialPort& m_port;
  YModemClock& m_clock;
  std::atomic<uint32_t>* m_blocksSent;
  uint8_t m_blockNumber = 0;
  bool m_crcMode = true;
  bool m_waitAck = true;
  bool m_allow1K = false;
  uint8_t m_startByte = 0;
  int m_canCount = 0;
  // A restart byte read where a block's answer was looked for ('G' mode),
  // kept for the restart wait that follows.
  bool m_restartSeen = false;
  // The first chunk of the image, read before anything is written so that
  // an unreadable image fails with nothing sent. -1: none held.
  uint8_t m_firstChunk[1024] = {};
  int m_firstChunkLength = -1;
};

}  // namespace core
