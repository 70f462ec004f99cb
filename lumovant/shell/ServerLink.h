// The main frame's side of the data-server link on the UI thread: it holds
// the core link and gives it the frame's window timers, the network client
// window, the device-window registry and the message boxes. The frame owns
// one and forwards its timers 1000-1005 and the test login to it; device
// documents reach the link through it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/account_frames.h"
#include "server/server_link.h"

class CMainFrame;
class CTCPMngrClient;

// The settings of the link: string values under the program's registry key.
struct ServerLinkSettings {
  core::ServerAddresses addresses;
  core::AccountKeys keys;
};
// "ServerAddress" and "ServerHostName" (a ":port" may follow, as in
// "127.0.0.1:15278"), "AccountKey" and "ServerKey" (eight ASCII letters);
// a missing or malformed value reads as its default.
ServerLinkSettings ReadServerLinkSettings();

// The platform's cryptographic generator.
bool SystemRandom(uint8_t* out, size_t count);

class CServerLink : private core::IServerTransport, private core::IServerTimers, private core::IServerHost {
public:
  // WM_COPYDATA dwData of the test login: the data is "id\npassword" in
  // UTF-16. Taken only while the DWORD "TestHooks" is 1 under the program's
  // key.
  static constexpr ULONG_PTR kTestLoginCopyData = 0x4C534C31;

  explicit CServerLink(CMainFrame* frame);
  ~CServerLink();

  // Reads the settings and starts the first connection attempt (100 ms).
  void Start();
  // The frame's timer fired; false when it is none of the link's.
  bool OnTimer(UINT_PTR id);
  // The client window goes (the frame is being destroyed).
  void DestroyClient();

  core::ServerLink& Link() { return *m_link; }
  bool Reporting() const { return m_link->Reporting(); }
  // Event reports and answers to commands: at once, past the queue.
  void SendNow(const std::vector<uint8_t>& f) { m_link->SendNow(f.data(), f.size()); }

  // An account frame with the link's keys and random source; the ID and
  // password are ANSI. Refusals come back without anything built.
  core::AccountFrameResult BuildAccountFrame(uint8_t command, const std::wstring& id, const std::wstring& password,
                                             bool withFlags, bool control, bool show, std::vector<uint8_t>* frame);
  // The message for a refused account frame; empty for kOk.
  static std::wstring RefusalText(core::AccountFrameResult r);

  // The test login (WM_COPYDATA): as the Server page's login button.
  bool OnCopyData(const COPYDATASTRUCT* data);

private:
  class CTestSheet;

  // core::IServerTransport
  int32_t Connect(const std::wstring& host, uint32_t port) override;
  bool Send(int32_t connection, const uint8_t* bytes, size_t count) override;
  void Disconnect(int32_t connection) override;
  // core::IServerTimers
  void StartTimer(int id, uint32_t milliseconds) override;
  void KillTimer(int id) override;
  // core::IServerHost
  std::vector<core::LiveDevice> LiveDevices() override;
  size_t RegisteredWindowCount() override;
  core::DeviceWindowState DeviceState(uint16_t deviceNumber) override;
  void DeliverDeviceFrame(uint16_t deviceNumber, const uint8_t* frame, size_t length) override;
  void ShowNoResponse() override;
  std::string ProgramVersion() override;
  void SaveLogin(const std::wstring& loginId, bool saveId) override;

  CMainFrame* m_pFrame;
  CTCPMngrClient* m_pClient = nullptr;  // owned; made on the first attempt
  std::unique_ptr<core::ServerLink> m_link;
  std::unique_ptr<CTestSheet> m_testSheet;
  core::AccountKeys m_keys;
};
