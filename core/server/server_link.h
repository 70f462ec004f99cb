// The data-server link as the main frame keeps it: connecting to one of two
// addresses, the keep-alive and the watchdog, the request queue with its
// reply time-out and resends, reassembly of received bytes, the handling of
// replies to account requests, the re-login after a lost link and the
// reporting state that every device report depends on.
//
// It runs on one thread (the UI thread) over three small interfaces: the
// transport (the network client window), the timers (the frame's window
// timers, a fake clock in tests) and the host (the frame: its device
// windows, its message boxes, the program version). The Options sheet, while
// open, is reached through IServerSheet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/server_frame.h"
#include "server/server_requests.h"

namespace core {

class IServerTransport {
public:
  // A connection id, or -1 when the connection failed.
  virtual int32_t Connect(const std::wstring& host, uint32_t port) = 0;
  // Hands the bytes on without waiting; false when they were not taken
  // (the connection's outgoing buffer is full, or it is gone).
  virtual bool Send(int32_t connection, const uint8_t* bytes, size_t count) = 0;
  virtual void Disconnect(int32_t connection) = 0;

protected:
  ~IServerTransport() = default;
};

class IServerTimers {
public:
  virtual void StartTimer(int id, uint32_t milliseconds) = 0;
  virtual void KillTimer(int id) = 0;

protected:
  ~IServerTimers() = default;
};

// What the Options sheet's pages give the link while the sheet is open.
class IServerSheet {
public:
  virtual void SetServerStatus(const std::wstring& text) = 0;
  virtual void ClearSlaveList() = 0;
  // id as the server sent it (ANSI bytes).
  virtual void AddSlaveEntry(const std::string& id, bool control, bool show) = 0;
  // The Server page's ID field.
  virtual std::wstring GetServerLoginID() = 0;
  // Its "Save ID" box.
  virtual bool IsSaveIdChecked() = 0;
  // CServerSetPage::SetViewMode: 0 logged out, 2 logged in.
  virtual void SetViewMode(int mode) = 0;
  // The sheet is enabled again after its request was answered.
  virtual void EnableSheet() = 0;
  // A message box over the sheet with the program's title.
  virtual void ShowMessage(const std::wstring& text) = 0;
  // The request of command was answered (result: the reply's byte 1,
  // detail its byte 14), after the link's own handling of the reply: the
  // page that asked shows its outcome only now, and a refusal never leaves
  // the sheet disabled.
  virtual void RequestAnswered(uint8_t command, uint8_t result, uint8_t detail) = 0;
  // The waiting request of command went unanswered three times; it stays
  // queued.
  virtual void RequestTimedOut(uint8_t command) = 0;

protected:
  ~IServerSheet() = default;
};

enum class DeviceWindowState { kNone, kNoPort, kLive };

class IServerHost {
public:
  // Windows with a port, in registry order.
  virtual std::vector<LiveDevice> LiveDevices() = 0;
  virtual size_t RegisteredWindowCount() = 0;
  virtual DeviceWindowState DeviceState(uint16_t deviceNumber) = 0;
  // A frame about a registered device, for its document.
  virtual void DeliverDeviceFrame(uint16_t deviceNumber, const uint8_t* frame, size_t length) = 0;
  // "There is no response from the server." (caption "No response");
  // returns once closed.
  virtual void ShowNoResponse() = 0;
  // The file version as ANSI text.
  virtual std::string ProgramVersion() = 0;
  // "Config\ServerSetPage.ini" after a completed login.
  virtual void SaveLogin(const std::wstring& loginId, bool saveId) = 0;

protected:
  ~IServerHost() = default;
};

struct ServerAddresses {
  std::wstring numeric;  // dotted IPv4
  uint32_t numericPort = 5278;
  std::wstring hostName;
  uint32_t hostPort = 5000;
};

// Texts of the link.
extern const wchar_t kNoResponseServerText[];  // "There is no response from the server."
extern const wchar_t kNoResponseServerCaption[];

class ServerLink {
public:
  static constexpr int kRetryTimer = 1000;
  static constexpr int kReplyTimer = 1001;
  static constexpr int kKeepAliveTimer = 1002;
  static constexpr int kWatchdogTimer = 1003;
  static constexpr int kConnectTimer = 1004;
  // Runs while the connection refuses what is sent: a peer that stopped
  // reading is given up as a silent one is, after the watchdog's time.
  static constexpr int kSendStallTimer = 1005;
  static constexpr uint32_t kReplyMs = 5000;
  static constexpr uint32_t kKeepAliveMs = 20000;
  static constexpr uint32_t kWatchdogMs = 60000;
  static constexpr uint32_t kRetryMs = 60000;
  static constexpr uint32_t kConnectMs = 100;
  // A status report is not queued behind this many waiting requests: a
  // server that stops answering must not let them pile up (the next poll
  // brings a fresh one). Other requests are queued up to the queue's own
  // capacity.
  static constexpr size_t kStatusReportBound = 16;

  ServerLink(IServerTransport& transport, IServerTimers& timers, IServerHost& host);

  void SetAddresses(const ServerAddresses& a) { m_addresses = a; }
  // The Options sheet opened (its pages) or closed (null).
  void SetSheet(IServerSheet* sheet) { m_sheet = sheet; }
  IServerSheet* Sheet() const { return m_sheet; }

  // The first connection attempt, 100 ms from now.
  void Start() { m_timers.StartTimer(kConnectTimer, kConnectMs); }
  // One of the link's timers fired; false for an id that is not one.
  bool OnTimer(int id);

  int32_t ConnectServer(const std::wstring& host, uint32_t port);
  void DisconnectServer();

  // Copies the frame into the queue and sends the head. False when it was
  // not queued (longer than a queue element, the queue full, or a status
  // report over the bound).
  bool QueueServerRequest(const uint8_t* frame, size_t length);
  bool QueueServerRequest(const std::vector<uint8_t>& f) { return QueueServerRequest(f.data(), f.size()); }
  void SendServerRequest();
  // Bytes fetched from the connection.
  void OnServerDataReceived(const uint8_t* bytes, size_t count);

  void SendEquipmentPresence(uint32_t deviceNumber, uint32_t model, bool opened);
  void SendEquipmentListToServer();
  void SendVersionToServer();
  void SendServerFlag(bool flag);
  void SendLogoutRequest();
  // Sent at once, bypassing the queue (event reports, echoes of commands);
  // a frame beginning with 'G' is never sent.
  void SendNow(const uint8_t* bytes, size_t count);

  // A document's bookkeeping of a frame about its device. Removes what the
  // frame answers; says what the document does besides.
  struct DeviceFrameResult {
    bool command = false;  // '@': carry out payload bytes 0 and 1, then echo
    uint8_t code = 0, argument = 0;
    bool killStatusTimer = false;  // a success reply to the waiting status report
    bool startReplyTimer = false;  // the presence report was acknowledged
  };
  DeviceFrameResult TakeDeviceFrame(const uint8_t* frame, size_t length);
  // The waiting status report of the head is given up (800 ms passed).
  bool DropHeadIfCommand(uint8_t command);

  const ServerRequestQueue& Queue() const { return m_queue; }
  int32_t ConnectionId() const { return m_connection; }
  bool Connected() const { return m_connected; }
  bool Reporting() const { return m_reporting; }
  bool Master() const { return m_master; }
  bool LoginPending() const { return m_loginPending; }
  uint16_t RetryCount() const { return m_retry; }
  const std::wstring& LoginId() const { return m_loginId; }
  uint16_t AddressIndex() const { return m_addressIndex; }
  const ServerFrameAssembler& Assembler() const { return m_assembler; }

private:
  void OnConnectTimer();
  void OnReplyTimeout();
  void OnWatchdog();
  void Dispatch(const std::vector<uint8_t>& frame);
  void OnServerAccountResponse(const std::vector<uint8_t>& frame);
  void FillSlaveList(const std::vector<uint8_t>& frame);
  void QueueRelogin();
  // Every send of the link goes here.
  void Transmit(const uint8_t* bytes, size_t count);
  // Every removal of the waiting head goes here: its time-out and resends
  // end with it.
  void RemoveQueued(size_t index);
  bool MayTakeCommand(uint16_t device);

  IServerTransport& m_transport;
  IServerTimers& m_timers;
  IServerHost& m_host;
  IServerSheet* m_sheet = nullptr;
  ServerAddresses m_addresses;

  int32_t m_connection = -1;
  uint16_t m_addressIndex = 0;
  bool m_connected = false;
  bool m_loginPending = false;
  bool m_reporting = false;
  bool m_master = false;
  uint16_t m_retry = 0;
  bool m_replyTimerRunning = false;
  bool m_sendStalled = false;
  bool m_inNoResponse = false;
  // The ID of the last completed login, the link's own copy: a re-login
  // completes without the Server page, whose field may be missing or edited.
  std::wstring m_loginId;
  // The ID the Server page logged in with, until its version check
  // completes the login.
  std::wstring m_pageLoginId;
  bool m_pageLogin = false;
  ServerRequestQueue m_queue;
  ServerFrameAssembler m_assembler;
};

}  // namespace core
