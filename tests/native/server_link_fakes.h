// Fakes around core::ServerLink: a transport that records what is sent, a
// clock of window timers, a host with device windows, an Options sheet.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "server/server_link.h"

namespace serverfakes {

using Bytes = std::vector<uint8_t>;

struct Transport : core::IServerTransport {
  std::map<std::wstring, int32_t> answers;  // host -> id (missing: refused)
  std::vector<std::wstring> attempts;
  std::vector<Bytes> sent;  // what was taken
  std::vector<int32_t> disconnects;
  bool refuse = false;  // the outgoing buffer is full
  size_t refused = 0;
  int32_t Connect(const std::wstring& host, uint32_t) override {
    attempts.push_back(host);
    auto it = answers.find(host);
    return it == answers.end() ? -1 : it->second;
  }
  bool Send(int32_t, const uint8_t* b, size_t n) override {
    if (refuse) return ++refused, false;
    sent.emplace_back(b, b + n);
    return true;
  }
  void Disconnect(int32_t id) override { disconnects.push_back(id); }
  // Frames sent with command byte c (keep-alives have none).
  size_t CountCommand(uint8_t c) const {
    size_t k = 0;
    for (const auto& s : sent) k += s.size() > 1 && s[0] == 0x02 && s[1] == c;
    return k;
  }
};

struct Clock : core::IServerTimers {
  core::ServerLink* link = nullptr;
  uint64_t now = 0;
  std::map<int, uint64_t> due;
  void StartTimer(int id, uint32_t ms) override { due[id] = now + ms; }
  void KillTimer(int id) override { due.erase(id); }
  bool Running(int id) const { return due.count(id) != 0; }
  void Advance(uint64_t ms) {
    const uint64_t end = now + ms;
    for (;;) {
      int id = 0;
      uint64_t at = end + 1;
      for (const auto& d : due)
        if (d.second < at) id = d.first, at = d.second;
      if (at > end) break;
      now = at;
      due.erase(id);
      link->OnTimer(id);
    }
    now = end;
  }
};

struct Host : core::IServerHost {
  std::map<uint16_t, std::pair<uint32_t, bool>> windows;  // number -> (model, has port)
  std::vector<std::pair<uint16_t, Bytes>> delivered;
  int noResponse = 0;
  std::vector<std::pair<std::wstring, bool>> saved;
  std::vector<core::LiveDevice> LiveDevices() override {
    std::vector<core::LiveDevice> v;
    for (const auto& w : windows)
      if (w.second.second) v.push_back({w.first, w.second.first});
    return v;
  }
  size_t RegisteredWindowCount() override { return windows.size(); }
  core::DeviceWindowState DeviceState(uint16_t n) override {
    auto it = windows.find(n);
    if (it == windows.end()) return core::DeviceWindowState::kNone;
    return it->second.second ? core::DeviceWindowState::kLive : core::DeviceWindowState::kNoPort;
  }
  void DeliverDeviceFrame(uint16_t n, const uint8_t* f, size_t len) override {
    delivered.emplace_back(n, Bytes(f, f + len));
  }
  void ShowNoResponse() override { ++noResponse; }
  std::string ProgramVersion() override { return "1.0.2.3"; }
  void SaveLogin(const std::wstring& id, bool save) override { saved.emplace_back(id, save); }
};

struct Sheet : core::IServerSheet {
  std::vector<std::wstring> status, messages;
  std::vector<int> modes;
  std::vector<std::string> slaves;
  int enabled = 0;
  std::wstring loginId = L"master@example.com";
  void SetServerStatus(const std::wstring& t) override { status.push_back(t); }
  void ClearSlaveList() override { slaves.clear(); }
  void AddSlaveEntry(const std::string& id, bool c, bool s) override {
    slaves.push_back(std::string(c ? "T" : "F") + (s ? "T" : "F") + id);
  }
  std::wstring GetServerLoginID() override { return loginId; }
  bool IsSaveIdChecked() override { return true; }
  void SetViewMode(int m) override { modes.push_back(m); }
  void EnableSheet() override { ++enabled; }
  // Runs while a message box is up (a slow user: time passes, frames come).
  std::function<void()> whileShown;
  void ShowMessage(const std::wstring& t) override {
    messages.push_back(t);
    if (whileShown) whileShown();
  }
  // "command:result:detail" of each answered request, "command:timeout".
  std::vector<std::string> answered;
  void RequestAnswered(uint8_t c, uint8_t r, uint8_t d) override {
    answered.push_back(std::to_string(c) + ":" + std::to_string(r) + ":" + std::to_string(d));
  }
  void RequestTimedOut(uint8_t c) override { answered.push_back(std::to_string(c) + ":timeout"); }
};

// A reply frame from the server: result r, device number, detail byte.
inline Bytes Reply(uint8_t r, uint16_t device = 0, uint8_t detail = 0, Bytes more = {}) {
  Bytes payload{detail};
  payload.insert(payload.end(), more.begin(), more.end());
  return core::BuildServerFrame(r, device, 0, payload.data(), payload.size());
}

}  // namespace serverfakes
