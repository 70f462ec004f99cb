#include "server/server_link.h"

namespace core {

const wchar_t kNoResponseServerText[] = L"There is no response from the server.";
const wchar_t kNoResponseServerCaption[] = L"No response";

namespace {

std::wstring Detail(uint8_t d, std::initializer_list<std::pair<uint8_t, const wchar_t*>> texts) {
  for (const auto& t : texts)
    if (t.first == d) return t.second;
  return L"";
}

}  // namespace

ServerLink::ServerLink(IServerTransport& transport, IServerTimers& timers, IServerHost& host)
    : m_transport(transport), m_timers(timers), m_host(host) {}

bool ServerLink::OnTimer(int id) {
  switch (id) {
    case kConnectTimer: OnConnectTimer(); return true;
    case kRetryTimer:
      m_timers.KillTimer(kRetryTimer);
      m_timers.StartTimer(kConnectTimer, kConnectMs);
      return true;
    case kReplyTimer: OnReplyTimeout(); return true;
    case kKeepAliveTimer: {
      m_timers.KillTimer(kKeepAliveTimer);
      const uint8_t b = kServerKeepAlive;
      SendNow(&b, 1);
      m_timers.StartTimer(kKeepAliveTimer, kKeepAliveMs);
      return true;
    }
    case kWatchdogTimer: OnWatchdog(); return true;
    case kSendStallTimer:
      m_timers.KillTimer(kSendStallTimer);
      m_sendStalled = false;
      OnWatchdog();
      return true;
  }
  return false;
}

void ServerLink::OnConnectTimer() {
  m_timers.KillTimer(kConnectTimer);
  const bool numeric = m_addressIndex == 0;
  const int32_t id = ConnectServer(numeric ? m_addresses.numeric : m_addresses.hostName,
                                   numeric ? m_addresses.numericPort : m_addresses.hostPort);
  if (id == -1) {
    ++m_addressIndex;
    if (m_addressIndex == 1) {
      m_timers.StartTimer(kConnectTimer, kConnectMs);
    } else {
      m_connected = false;
      m_timers.KillTimer(kKeepAliveTimer);
      m_timers.StartTimer(kRetryTimer, kRetryMs);
      m_addressIndex = 0;
    }
    return;
  }
  m_connected = true;
  if (m_loginPending && !m_loginId.empty()) QueueRelogin();
  m_timers.StartTimer(kKeepAliveTimer, kKeepAliveMs);
  m_timers.StartTimer(kWatchdogTimer, kWatchdogMs);
}

int32_t ServerLink::ConnectServer(const std::wstring& host, uint32_t port) {
  // Bytes of an earlier connection never join this one's frames.
  m_assembler.Clear();
  m_connection = host.empty() ? -1 : m_transport.Connect(host, port);
  return m_connection;
}

void ServerLink::DisconnectServer() {
  m_transport.Disconnect(m_connection);
  m_retry = 0;
  m_addressIndex = 0;
  m_queue.Clear();
  m_assembler.Clear();
  m_timers.KillTimer(kKeepAliveTimer);
  m_timers.KillTimer(kReplyTimer);
  m_replyTimerRunning = false;
  m_timers.KillTimer(kSendStallTimer);
  m_sendStalled = false;
  m_connected = false;
  m_master = false;
  m_pageLogin = false;
  m_connection = 0;
  if (m_sheet) {
    m_sheet->SetServerStatus(L"");
    m_sheet->SetViewMode(0);
  }
}

void ServerLink::QueueRelogin() {
  QueueServerRequest(BuildReloginFrame(m_loginId));
  m_loginPending = false;
}

void ServerLink::OnReplyTimeout() {
  m_timers.KillTimer(kReplyTimer);
  m_replyTimerRunning = false;
  if (m_inNoResponse || m_queue.Empty()) return;
  if (m_retry <= 1) {
    ++m_retry;
    SendServerRequest();
    return;
  }
  m_inNoResponse = true;
  const QueuedFrame* head = m_queue.Head();
  const uint8_t command = head && head->length > 1 ? head->bytes[1] : 0;
  m_host.ShowNoResponse();
  m_inNoResponse = false;
  // The link may have been dropped and rebuilt while the message was up;
  // the rebuilt link queued its own re-login then.
  if (m_connected && !m_loginId.empty()) QueueRelogin();
  m_retry = 0;
  if (m_sheet) m_sheet->RequestTimedOut(command);
  if (m_sheet) m_sheet->EnableSheet();
}

void ServerLink::OnWatchdog() {
  m_timers.KillTimer(kWatchdogTimer);
  if (m_sheet) {
    m_sheet->SetServerStatus(L"");
    m_sheet->SetViewMode(0);
  }
  m_reporting = false;
  m_master = false;
  m_loginPending = true;
  m_retry = 0;
  DisconnectServer();
  m_connected = false;
  m_timers.KillTimer(kKeepAliveTimer);
  m_timers.StartTimer(kRetryTimer, 0);
}

bool ServerLink::QueueServerRequest(const uint8_t* frame, size_t length) {
  QueuedFrame f;
  if (!QueuedFrame::Make(frame, length, &f)) return false;
  if (length > 1 && frame[1] == kSrvStatusReport && m_queue.Count() >= kStatusReportBound) return false;
  if (!m_queue.Queue(f)) return false;
  SendServerRequest();
  return true;
}

void ServerLink::SendServerRequest() {
  const QueuedFrame* head = m_queue.Head();
  if (!head) return;
  if (head->bytes[0] != 'G') Transmit(head->bytes, head->length);
  if (head->bytes[8] == 0 && head->bytes[9] == 0) {
    // A running time-out is left to run: requests queued behind the head
    // resend it, but must not keep its lost reply from being noticed.
    if (!m_replyTimerRunning) {
      m_timers.StartTimer(kReplyTimer, kReplyMs);
      m_replyTimerRunning = true;
    }
  }
}

void ServerLink::SendNow(const uint8_t* bytes, size_t count) {
  if (bytes == nullptr || count == 0 || bytes[0] == 'G') return;
  Transmit(bytes, count);
}

void ServerLink::Transmit(const uint8_t* bytes, size_t count) {
  const bool taken = m_transport.Send(m_connection, bytes, count);
  if (!m_connected) return;
  if (taken) {
    if (m_sendStalled) m_timers.KillTimer(kSendStallTimer);
    m_sendStalled = false;
  } else if (!m_sendStalled) {
    // Measured from the first refusal: what the peer took since then would
    // have made room and ended the stall.
    m_timers.StartTimer(kSendStallTimer, kWatchdogMs);
    m_sendStalled = true;
  }
}

void ServerLink::RemoveQueued(size_t index) {
  if (!m_queue.RemoveAt(index)) return;
  if (index == 0) {
    m_retry = 0;
    m_timers.KillTimer(kReplyTimer);
    m_replyTimerRunning = false;
  }
}

bool ServerLink::DropHeadIfCommand(uint8_t command) {
  const QueuedFrame* head = m_queue.Head();
  if (!head || head->length < 2 || head->bytes[1] != command) return false;
  RemoveQueued(0);
  return true;
}

void ServerLink::OnServerDataReceived(const uint8_t* bytes, size_t count) {
  if (bytes == nullptr) count = 0;
  size_t at = 0;
  std::vector<uint8_t> frame;
  for (;;) {
    at += m_assembler.Append(bytes + at, count - at);
    size_t keepAlives = 0;
    bool any = false;
    while (m_assembler.Next(&frame, &keepAlives) == ServerFrameAssembler::Event::kFrame) {
      if (keepAlives && m_connected) m_timers.StartTimer(kWatchdogTimer, kWatchdogMs);
      keepAlives = 0;
      any = true;
      Dispatch(frame);
    }
    if (keepAlives && m_connected) m_timers.StartTimer(kWatchdogTimer, kWatchdogMs);
    if (at >= count) break;
    // The buffer was full of one unfinished frame: that cannot happen for a
    // frame that fits, so nothing was taken and nothing will be; stop.
    if (!any && m_assembler.Buffered() == ServerFrameAssembler::kCapacity) break;
  }
}

bool ServerLink::MayTakeCommand(uint16_t device) {
  return m_reporting && m_host.DeviceState(device) != DeviceWindowState::kNone;
}

void ServerLink::Dispatch(const std::vector<uint8_t>& f) {
  const uint8_t command = f[1];
  const uint16_t device = FrameDeviceNumber(f.data());
  // A remote command reaches a window only over a logged-in, reporting
  // link, any other is answered as one for an unknown device. A window
  // without a port carries it out nowhere and still echoes it.
  const bool refusedCommand = command == kSrvDeviceCommand && !MayTakeCommand(device);
  const bool known = !refusedCommand && m_host.DeviceState(device) != DeviceWindowState::kNone;
  const QueuedFrame* head = m_queue.Head();
  if (!head) {
    if ((command == kSrvDeviceCommand || command == kSrvEventReport) && known)
      m_host.DeliverDeviceFrame(device, f.data(), f.size());
    return;
  }
  if (device == 0 || (f[kServerHeader] == 0 && head->length > 1 && head->bytes[1] == kSrvPresence)) {
    OnServerAccountResponse(f);
    return;
  }
  if (known) {
    m_host.DeliverDeviceFrame(device, f.data(), f.size());
    return;
  }
  for (size_t i = m_queue.Count(); i-- > 0;) {
    const QueuedFrame* q = m_queue.At(i);
    if (ServerRequestQueue::CarriesDevice(*q, device) && q->bytes[1] != kSrvPresence) RemoveQueued(i);
  }
  SendServerRequest();
}

ServerLink::DeviceFrameResult ServerLink::TakeDeviceFrame(const uint8_t* f, size_t length) {
  DeviceFrameResult r;
  if (f == nullptr || length < kServerFrameOverhead) return r;
  const uint16_t device = FrameDeviceNumber(f);
  if (f[1] == kSrvDeviceCommand) {
    r.command = true;
    r.code = f[14];
    r.argument = f[15 < length ? 15 : 14];
    return r;  // the waiting head is not this command's to answer
  }
  const QueuedFrame* head = m_queue.Head();
  if (!head || head->bytes[0] != kServerStx) return r;
  if (f[1] == 1 && head->bytes[1] == kSrvStatusReport) r.killStatusTimer = true;
  size_t index = 0;
  const bool found = m_queue.FindDevice(device, &index);
  if (f[1] == 1 && head->bytes[1] == kSrvPresence && f[kServerHeader] == 1) {
    if (found) RemoveQueued(index);
    r.startReplyTimer = true;
    return r;
  }
  if (found) RemoveQueued(index);
  return r;
}

void ServerLink::SendEquipmentPresence(uint32_t deviceNumber, uint32_t model, bool opened) {
  QueueServerRequest(BuildPresenceFrame(deviceNumber, model, opened));
}

void ServerLink::SendEquipmentListToServer() {
  for (const auto& frame : BuildPresenceListFrames(m_host.LiveDevices())) QueueServerRequest(frame);
}

void ServerLink::SendVersionToServer() { QueueServerRequest(BuildVersionFrame(m_host.ProgramVersion())); }

void ServerLink::SendServerFlag(bool flag) { QueueServerRequest(BuildServerFlagFrame(flag)); }

void ServerLink::SendLogoutRequest() { QueueServerRequest(BuildLogoutFrame()); }

void ServerLink::FillSlaveList(const std::vector<uint8_t>& f) {
  if (!m_sheet) return;
  const size_t n = FramePayloadLength(f.data());
  m_sheet->ClearSlaveList();
  if (n <= 1) return;
  const std::string text(f.begin() + kServerHeader, f.begin() + kServerHeader + n);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(':', start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    if (!entry.empty()) {
      const bool control = entry[0] == 'T';
      const bool show = entry.size() > 1 && entry[1] == 'T';
      m_sheet->AddSlaveEntry(entry.size() > 2 ? entry.substr(2) : std::string(), control, show);
    }
    start = end + 1;
  }
}

void ServerLink::OnServerAccountResponse(const std::vector<uint8_t>& f) {
  const QueuedFrame* head = m_queue.Head();
  if (!head) return;
  const uint8_t h = head->length > 1 ? head->bytes[1] : 0;
  const uint8_t r = f[1];
  const uint8_t d = f[kServerHeader];
  IServerSheet* sheet = m_sheet;
  // The request is answered: its time-out and resends end before any
  // message box below runs a loop of its own, which would otherwise send
  // it again and take the second answer for a new one.
  RemoveQueued(0);

  if (r == 0) {
    switch (h) {
      case kSrvCreateMaster:
        if (sheet) sheet->ShowMessage(L"Master ID Creating failed."), sheet->SetViewMode(0), sheet->EnableSheet();
        break;
      case kSrvRegisterSlave:
        if (sheet)
          sheet->SetServerStatus(L"Register fails : " +
                                 Detail(d, {{1, L"ID already exists."}, {2, L"ID Creation failed."}})),
              sheet->EnableSheet();
        break;
      case kSrvDeleteSlave:
        if (sheet)
          sheet->SetServerStatus(L"Delete failed : " +
                                 Detail(d, {{3, L"Error password."}, {5, L"ID does not exist."}})),
              sheet->EnableSheet();
        break;
      case kSrvLogin:
        if (sheet)
          sheet->SetServerStatus(
              L"Login failed : " +
              Detail(d, {{3, L"Error password."}, {4, L"Is already connected."}, {5, L"ID does not exist."}})),
              sheet->EnableSheet();
        break;
      case kSrvVersion:
        if (sheet)
          sheet->ShowMessage(
              L"Please update to the new version.\nRestart the software, please use the online automatic update."),
              sheet->SetViewMode(0), sheet->EnableSheet();
        break;
      case kSrvRelogin:
        if (sheet)
          sheet->SetServerStatus(Detail(d, {{3, L"Error password."},
                                            {4, L"Is already connected."},
                                            {5, L"ID does not exist."},
                                            {6, L"Relogin failed."}})),
              sheet->EnableSheet();
        break;
      default: break;
    }
  } else if (r == 1) {
    switch (h) {
      case kSrvCreateMaster:
        if (d == 0x10 && sheet)
          sheet->ShowMessage(L"Master ID Creating success."), sheet->SetViewMode(0), sheet->EnableSheet();
        break;
      case kSrvRegisterSlave:
        m_reporting = false;
        if (sheet) sheet->SetServerStatus(L"ID Creating success."), sheet->SetViewMode(2);
        break;
      case kSrvDeleteSlave:
        if (sheet) {
          sheet->SetServerStatus(L"Success.");
          m_master = d == 3;
          sheet->SetViewMode(2);
          sheet->EnableSheet();
        }
        break;
      case kSrvLogin:
        if (d == 1) m_master = true;
        if (d == 2) m_master = false;
        m_pageLogin = true;
        m_pageLoginId = sheet ? sheet->GetServerLoginID() : std::wstring();
        break;
      case kSrvLogout:
        m_reporting = false;
        if (sheet) {
          sheet->SetServerStatus(L"");
          m_loginId.clear();
          m_master = false;
          sheet->SetViewMode(0);
        }
        break;
      case kSrvModifyAccount:
        m_reporting = true;
        if (sheet) sheet->SetViewMode(2), sheet->EnableSheet();
        break;
      case kSrvSlaveList:
        if (sheet) FillSlaveList(f), sheet->EnableSheet();
        break;
      case kSrvVersion: {
        m_reporting = true;
        // A re-login keeps the ID it went out with; only a login made on
        // the Server page brings a new one, and only that one is saved.
        const bool pageLogin = m_pageLogin && !m_pageLoginId.empty();
        if (pageLogin) m_loginId = m_pageLoginId;
        if (sheet) {
          sheet->SetServerStatus(L"Login success.");
          sheet->SetViewMode(2);
          if (pageLogin) m_host.SaveLogin(m_loginId, sheet->IsSaveIdChecked());
          sheet->EnableSheet();
        }
        break;
      }
      case kSrvRelogin:
        if (d == 0x10) m_master = true;
        if (d == 0x11) m_master = false;
        m_pageLogin = false;
        break;
      default: break;
    }
  }

  // The sheet may have closed while a message above was up.
  if (m_sheet && m_sheet == sheet) m_sheet->RequestAnswered(h, r, d);
  if (h == kSrvVersion) {
    m_pageLogin = false;
    m_pageLoginId.clear();
  }
  if (r == 1) {
    if (h == kSrvRegisterSlave || h == kSrvVersion) {
      SendServerFlag(!m_master);
      if (!m_master && m_host.RegisteredWindowCount() > 0) SendEquipmentListToServer();
    } else if (h == kSrvSlaveList) {
      if (m_host.RegisteredWindowCount() > 0) SendEquipmentListToServer();
    } else if (h == kSrvLogin || h == kSrvRelogin) {
      SendVersionToServer();
    }
  }
  if (r == 1 && f[13] != 0 && d == 3) {
    SendServerFlag(!m_master);
  } else if (h == kSrvDeleteSlave || h == kSrvModifyAccount) {
    SendServerFlag(!m_master);
  }
}

}  // namespace core
