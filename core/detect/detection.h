// Equipment detection: what is connected to one serial port.
//
// The steps, with no window and no port of their own: the detection dialog
// owns an EquipmentDetection, gives it the port, timer and window operations
// through the three interfaces below, forwards its WM_TIMER ids, the bytes the
// dispatcher hands it and its WM_MODBUS_PACKET frames, and draws StatusText().
//
// The sequence, one step per 700 ms tick of timer 0:
// - mode 0 (a port arrived): the port is opened at 9600 baud, 8N1, and the
//   status shows ">> USB device detection" with 1 to 3 dots;
// - mode 1 (the Connection dialog opened the port with the user's settings):
//   the port is used as it is, and the status shows ">> Equipment Model
//   Checking" with 1 to 3 dots;
// - every third tick sends the next query: the model code at input register
//   0x0F9F, then at 0x0001 (Modbus, function 4, one register), then, after the
//   port was closed and opened again at 19200 baud 8N1 (in both modes), the
//   legacy query for the old model index. Each query waits 1000 ms (timer 1)
//   for its answer before the next tick sends the next one.
// - A known model code or old model index ends in state 6 (">> Check the
//   model of complete"), anything else in state 7 (unknown); 1000 ms after the
//   next tick (timer 2) the host gets the outcome, once. On success the port
//   stays open for the device window; on failure it is closed (when it is
//   detection's own, see below).
//
// A reply is taken only when its CRC (Modbus) or checksum (legacy) is right
// and it answers what was asked (the slave address of the query, function 4
// with one register, or an exception to it). An unknown model code or old
// model index, and a legacy values page that comes without a known index,
// never end as a success. Bytes that frame nothing are dropped one at a time
// until a reply can start, so the bounded receive buffer never stalls; once
// the outcome is decided, received bytes are dropped unread.
//
// Detection closes only a port that is its own: one it opened itself, or
// (mode 1) the one the Connection dialog opened for it. A port that was
// already open in mode 0 belongs to someone else (a device window, say): it
// is neither closed nor reopened at 19200 baud, so that its owner keeps it.
//
// Ports are numbered 1..260. A number outside that range is never opened,
// written or closed: detection then runs into its time-outs and ends unknown.
//
// Slave addresses: a port's slave address is the low byte of its number. For
// COM256 that is 0, the Modbus broadcast address, which no device answers and
// every device on the line would obey: such a port gets no Modbus query at all
// (the two attempts go silent and run into their time-outs), and only the
// legacy query, which carries no address, can find a device on it.
//
// Single-threaded: every call comes from the thread that owns the dialog.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace core {

enum class DetectionMode : uint16_t {
  kPortArrival = 0,       // after a port arrival: opens the port itself, the frame asks the user
  kConnectionDialog = 1,  // after Port > Connection: the port is already open
};

// What the host receives on success; the dialog posts a heap copy of it.
struct DetectionResult {
  uint16_t generation = 0;  // 1 current (model code), 2 old (old model index)
  uint16_t mode = 0;        // the DetectionMode
  uint16_t port = 0;        // COM port number under which the port is open, 1..260
  uint32_t model = 0;       // model code (generation 1) or old model index (generation 2)
};

// The Modbus slave address that queries to a COM port use: the low byte of
// its number. 0 (no address: send no Modbus request) for a port outside
// 1..260 and for COM256, whose low byte is the broadcast address.
uint8_t ModbusSlaveForPort(int port);

// The serial operations detection needs. Port numbers passed are always 1..260.
class IDetectionPort {
public:
  virtual bool IsPortOpen(int port) = 0;
  // Opens the port (detection asks for 8 data bits, parity 0 none, stop bits
  // 0 one); on success the implementation has emptied the port's receive
  // queue and started reading it, and returns the number under which the
  // port is open from then on. Below 1: not opened.
  virtual int OpenPort(int port, int baud, int byteSize, int parity, int stopBits) = 0;
  // Stops reading the port and closes it; may wait for its reader to end.
  virtual void ClosePort(int port) = 0;
  virtual bool WritePort(int port, const uint8_t* bytes, size_t count) = 0;
  // Frames a Modbus request (appends its CRC) and hands the finished frame of
  // frameLength bytes to EquipmentDetection::OnModbusPacket, during the call
  // or later. request is valid only during the call.
  virtual void MakeModbusPacket(const uint8_t* request, int frameLength) = 0;

protected:
  ~IDetectionPort() = default;
};

// Window timers by id. A started timer fires OnTimer(id) every periodMs until
// stopped; starting a running one starts it over. Every handler stops its
// timer first, so each start gives one call.
class IDetectionTimers {
public:
  virtual void StartTimer(int id, uint32_t periodMs) = 0;
  virtual void StopTimer(int id) = 0;

protected:
  ~IDetectionTimers() = default;
};

// The dialog's side.
class IDetectionHost {
public:
  // The first tick: show the window (topmost, centred).
  virtual void ShowDetectionWindow() = 0;
  // After each tick: redraw the status text (EquipmentDetection::StatusText).
  virtual void RedrawStatusText() = 0;
  // The outcome, called once: result is null when nothing known was found;
  // else it is valid only during the call.
  virtual void OnDetectionEnd(const DetectionResult* result) = 0;

protected:
  ~IDetectionHost() = default;
};

// One step of reading the model-code reply from the head of a receive buffer.
enum class ModelScan {
  kNeedMore,   // the head may start a reply that is not complete yet
  kSkip,       // drop `consumed` bytes: no reply starts there
  kModel,      // a function-4 reply with one register and a right CRC
  kException,  // an exception reply to function 4 with a right CRC
};

struct ModelReply {
  ModelScan scan = ModelScan::kNeedMore;
  size_t consumed = 0;        // kSkip: bytes to drop; kModel, kException: the reply's length
  uint16_t modelCode = 0;     // kModel: the register, high byte first
  uint8_t exceptionCode = 0;  // kException
};

// Looks at the count bytes at buffer for the reply of slave to a one-register
// function-4 read. Bytes before the first one equal to slave are skipped in
// one go; a slave byte that starts neither [slave, 4, 2, hi, lo, crc, crc] nor
// [slave, 0x84, code, crc, crc] with a right CRC is skipped alone. Slave 0
// (no query was sent) skips everything.
ModelReply ParseModelReply(const uint8_t* buffer, size_t count, uint8_t slave);

class EquipmentDetection {
public:
  static constexpr int kTimerStep = 0;
  static constexpr int kTimerReply = 1;
  static constexpr int kTimerEnd = 2;
  static constexpr uint32_t kStepPeriodMs = 700;
  static constexpr uint32_t kReplyTimeoutMs = 1000;
  static constexpr uint32_t kEndDelayMs = 1000;
  static constexpr int kArrivalBaud = 9600;
  static constexpr int kLegacyBaud = 19200;
  static constexpr uint16_t kModelRegister = 0x0F9F;
  static constexpr uint16_t kModelRegisterFallback = 0x0001;
  static constexpr size_t kReceiveBufferSize = 1024;

  // States of the step machine.
  static constexpr uint32_t kStateUsbFirst = 0;    // 0..2: mode 0, one dot more per tick
  static constexpr uint32_t kStateModelFirst = 3;  // 3..5: mode 1
  static constexpr uint32_t kStateComplete = 6;
  static constexpr uint32_t kStateUnknown = 7;

  // Attempts: which query goes out at the next query step.
  static constexpr uint16_t kAttemptModelCode = 0;
  static constexpr uint16_t kAttemptModelCodeFallback = 1;
  static constexpr uint16_t kAttemptLegacy = 2;

  // The three interfaces must outlive the object (not owned).
  EquipmentDetection(int port, DetectionMode mode, IDetectionPort& link, IDetectionTimers& timers,
                     IDetectionHost& host);
  EquipmentDetection(const EquipmentDetection&) = delete;
  EquipmentDetection& operator=(const EquipmentDetection&) = delete;

  // The dialog's creation: mode 0 opens the port at 9600 baud; then timer 0.
  void Start();
  // The dialog's destruction: stops the three timers. The port is left as it is.
  void Stop();

  void OnTimer(int id);
  // Bytes read from the port (the dispatcher's hand-over); valid for the call.
  // A null pointer or a count of 0 or less adds nothing. Any count is taken
  // (in buffer-sized pieces, each parsed before the next); legacy page
  // answers are written from inside this call.
  void OnDataReceived(const uint8_t* bytes, int count);
  // A framed query coming back from MakeModbusPacket: written to the port,
  // then the reply time-out starts. Returns 0 (the message's answer).
  int OnModbusPacket(const uint8_t* frame, int length);

  uint32_t State() const { return m_state; }
  uint16_t Attempt() const { return m_attempt; }
  int Port() const { return m_port; }
  DetectionMode Mode() const { return m_mode; }
  bool Decided() const { return m_state == kStateComplete || m_state == kStateUnknown; }
  bool Ended() const { return m_ended; }
  // The port is detection's own to close (see above).
  bool OwnsPort() const { return m_ownsPort; }
  size_t BufferedBytes() const { return m_rxCount; }
  // The line the dialog draws; empty before the first tick.
  const wchar_t* StatusText() const { return m_statusText; }

  // The status text of a state (empty for a state that has none).
  static const wchar_t* StatusTextOf(uint32_t state, DetectionMode mode);

private:
  void OpenPort(int baud);
  void ClosePort();
  void QueryStep();
  void RequestModelCode();
  void RequestModelCodeFallback();
  void RequestModbusModel(uint16_t startRegister);
  void RequestLegacyModel();
  void OnStepTick();
  void OnReplyTimeout();
  void OnEndTimer();
  void ParseReceived();
  void ParseModbusReply();
  void ParseLegacyReply();
  void Decide(bool known);
  void DropFront(size_t count);

  IDetectionPort& m_link;
  IDetectionTimers& m_timers;
  IDetectionHost& m_host;

  int m_port;
  DetectionMode m_mode;
  uint32_t m_state;
  uint16_t m_attempt = kAttemptModelCode;
  uint16_t m_generation = 3;  // none yet
  uint32_t m_model = 0;
  bool m_oldModelKnown = false;  // a page '1' with a known index came after the legacy query
  bool m_firstShow = true;
  bool m_ended = false;
  bool m_ownsPort = false;
  const wchar_t* m_statusText = L"";
  std::array<uint8_t, kReceiveBufferSize> m_rx{};
  size_t m_rxCount = 0;
};

}  // namespace core
