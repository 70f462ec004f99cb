#include "shell/ServerLink.h"

#include <bcrypt.h>

#include "Ferrow.h"
#include "app/AppHelpers.h"
#include "app/LumovaApp.h"
#include "shell/DeviceWindowDoc.h"
#include "shell/MainFrame.h"
#include "shell/TCPMngrClient.h"

namespace {

// Defaults of ours: the data server is set up with the same values.
const wchar_t kDefaultNumericAddress[] = L"211.110.15.20";
const wchar_t kDefaultHostName[] = L"data.korvanta.com";
const char kDefaultAccountKey[] = "QLMVTRAE";
const char kDefaultServerKey[] = "ZBKOWHPD";

bool ReadString(const wchar_t* name, std::wstring* out) {
  wchar_t value[128] = {};
  DWORD size = sizeof(value) - sizeof(wchar_t);
  if (::RegGetValueW(HKEY_CURRENT_USER, theApp.m_strRegistryKey.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
          ERROR_SUCCESS ||
      value[0] == L'\0')
    return false;
  *out = value;
  return true;
}

// "host" or "host:port"; a bad port keeps the default.
void ReadAddress(const wchar_t* name, std::wstring* host, uint32_t* port) {
  std::wstring v;
  if (!ReadString(name, &v)) return;
  const size_t colon = v.rfind(L':');
  if (colon != std::wstring::npos) {
    const unsigned long p = wcstoul(v.c_str() + colon + 1, nullptr, 10);
    if (p > 0 && p <= 65535) *port = static_cast<uint32_t>(p);
    v.resize(colon);
  }
  if (!v.empty()) *host = v;
}

void ReadKey(const wchar_t* name, const char* fallback, uint8_t out[8]) {
  std::wstring v;
  std::string ascii;
  if (ReadString(name, &v))
    for (wchar_t c : v) ascii.push_back(c < 0x80 ? static_cast<char>(c) : '\0');
  if (!core::ParseAccountKey(ascii, out)) core::ParseAccountKey(fallback, out);
}

bool TestHooksOn() {
  DWORD value = 0, size = sizeof value;
  return ::RegGetValueW(HKEY_CURRENT_USER, theApp.m_strRegistryKey.c_str(), L"TestHooks", RRF_RT_REG_DWORD, nullptr,
                        &value, &size) == ERROR_SUCCESS &&
         value == 1;
}

void Wipe(std::string* s) {
  if (!s->empty()) ::SecureZeroMemory(&(*s)[0], s->size());
}
void Wipe(std::wstring* s) {
  if (!s->empty()) ::SecureZeroMemory(&(*s)[0], s->size() * sizeof(wchar_t));
}

}  // namespace

ServerLinkSettings ReadServerLinkSettings() {
  ServerLinkSettings s;
  s.addresses.numeric = kDefaultNumericAddress;
  s.addresses.hostName = kDefaultHostName;
  ReadAddress(L"ServerAddress", &s.addresses.numeric, &s.addresses.numericPort);
  ReadAddress(L"ServerHostName", &s.addresses.hostName, &s.addresses.hostPort);
  ReadKey(L"AccountKey", kDefaultAccountKey, s.keys.account);
  ReadKey(L"ServerKey", kDefaultServerKey, s.keys.server);
  return s;
}

bool SystemRandom(uint8_t* out, size_t count) {
  return out && count <= 0xFFFFFFFFu &&
         BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, out, static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

// Stands in for the Options sheet until its Server page exists: the test
// login's ID, and nothing shown.
class CServerLink::CTestSheet : public core::IServerSheet {
public:
  explicit CTestSheet(std::wstring id) : m_id(std::move(id)) {}
  void SetServerStatus(const std::wstring&) override {}
  void ClearSlaveList() override {}
  void AddSlaveEntry(const std::string&, bool, bool) override {}
  std::wstring GetServerLoginID() override { return m_id; }
  bool IsSaveIdChecked() override { return false; }
  void SetViewMode(int) override {}
  void EnableSheet() override {}
  void ShowMessage(const std::wstring&) override {}
  void RequestAnswered(uint8_t, uint8_t, uint8_t) override {}
  void RequestTimedOut(uint8_t) override {}

private:
  std::wstring m_id;
};

CServerLink::CServerLink(CMainFrame* frame)
    : m_pFrame(frame),
      m_link(new core::ServerLink(static_cast<core::IServerTransport&>(*this), static_cast<core::IServerTimers&>(*this),
                                  static_cast<core::IServerHost&>(*this))) {}

CServerLink::~CServerLink() { DestroyClient(); }

void CServerLink::Start() {
  const ServerLinkSettings s = ReadServerLinkSettings();
  m_link->SetAddresses(s.addresses);
  m_keys = s.keys;
  m_link->Start();
}

bool CServerLink::OnTimer(UINT_PTR id) {
  if (id < static_cast<UINT_PTR>(core::ServerLink::kRetryTimer) ||
      id > static_cast<UINT_PTR>(core::ServerLink::kSendStallTimer))
    return false;
  return m_link->OnTimer(static_cast<int>(id));
}

void CServerLink::DestroyClient() {
  for (int id = core::ServerLink::kRetryTimer; id <= core::ServerLink::kSendStallTimer; ++id) KillTimer(id);
  fw::DestroyAndDelete(m_pClient);
}

int32_t CServerLink::Connect(const std::wstring& host, uint32_t port) {
  if (!m_pClient) {
    m_pClient = new CTCPMngrClient();
    if (!m_pClient->Create(m_pFrame, [this](const uint8_t* b, size_t n) { m_link->OnServerDataReceived(b, n); })) {
      delete m_pClient;
      m_pClient = nullptr;
      return -1;
    }
  }
  return m_pClient->Connect(host, port);
}

bool CServerLink::Send(int32_t connection, const uint8_t* bytes, size_t count) {
  return m_pClient && m_pClient->SendData(connection, bytes, static_cast<uint32_t>(count)) != 0;
}

void CServerLink::Disconnect(int32_t connection) {
  if (m_pClient) NetMngr_Disconnect(connection);
}

void CServerLink::StartTimer(int id, uint32_t ms) {
  if (m_pFrame && m_pFrame->m_hWnd) ::SetTimer(m_pFrame->m_hWnd, static_cast<UINT_PTR>(id), ms, nullptr);
}

void CServerLink::KillTimer(int id) {
  if (m_pFrame && m_pFrame->m_hWnd) ::KillTimer(m_pFrame->m_hWnd, static_cast<UINT_PTR>(id));
}

std::vector<core::LiveDevice> CServerLink::LiveDevices() {
  std::vector<core::LiveDevice> v;
  if (!m_pFrame) return v;
  for (const IDeviceWindowDoc* doc : m_pFrame->DeviceWindows())
    if (doc->GetPort() != 0) v.push_back({doc->GetDeviceNumber(), doc->GetModel()});
  return v;
}

size_t CServerLink::RegisteredWindowCount() { return m_pFrame ? m_pFrame->DeviceWindows().size() : 0; }

core::DeviceWindowState CServerLink::DeviceState(uint16_t number) {
  IDeviceWindowDoc* doc = m_pFrame ? m_pFrame->FindDeviceWindow(number) : nullptr;
  if (!doc) return core::DeviceWindowState::kNone;
  return doc->GetPort() != 0 ? core::DeviceWindowState::kLive : core::DeviceWindowState::kNoPort;
}

void CServerLink::DeliverDeviceFrame(uint16_t number, const uint8_t* frame, size_t length) {
  if (IDeviceWindowDoc* doc = m_pFrame ? m_pFrame->FindDeviceWindow(number) : nullptr)
    doc->OnServerCommand(frame, length);
}

void CServerLink::ShowNoResponse() {
  ::MessageBoxW(m_pFrame ? m_pFrame->m_hWnd : nullptr, core::kNoResponseServerText, core::kNoResponseServerCaption,
                MB_OK | MB_ICONERROR);
}

std::string CServerLink::ProgramVersion() { return ToAnsi(GetProgramFileVersion()); }

void CServerLink::SaveLogin(const std::wstring& loginId, bool saveId) {
  if (!m_pFrame) return;
  const std::wstring config = m_pFrame->ProgramFolder() + L"Config";
  ::CreateDirectoryW(config.c_str(), nullptr);
  const std::wstring ini = config + L"\\ServerSetPage.ini";
  ::WritePrivateProfileStringW(L"CONNECT_INFO", L"LOGIN_ID", loginId.c_str(), ini.c_str());
  ::WritePrivateProfileStringW(L"CONNECT_INFO", L"LOGIN_CHECKBOX", saveId ? L"1" : L"0", ini.c_str());
}

core::AccountFrameResult CServerLink::BuildAccountFrame(uint8_t command, const std::wstring& id,
                                                        const std::wstring& password, bool withFlags, bool control,
                                                        bool show, std::vector<uint8_t>* frame) {
  std::string ansiId = ToAnsi(id), ansiPassword = ToAnsi(password);
  const core::AccountFrameResult r =
      core::BuildAccountFrame(command, ansiId, ansiPassword, m_keys, SystemRandom, withFlags, control, show, frame);
  Wipe(&ansiPassword);
  return r;
}

std::wstring CServerLink::RefusalText(core::AccountFrameResult r) {
  switch (r) {
    case core::AccountFrameResult::kOk: return L"";
    case core::AccountFrameResult::kEmptyId: return L"Please enter the ID.";
    case core::AccountFrameResult::kIdTooLong: return L"The ID is too long.";
    case core::AccountFrameResult::kPasswordTooLong: return L"The password is too long.";
    case core::AccountFrameResult::kNoRandom: return L"The request could not be enciphered.";
  }
  return L"";
}

bool CServerLink::OnCopyData(const COPYDATASTRUCT* data) {
  if (!data || data->dwData != kTestLoginCopyData || !TestHooksOn()) return false;
  if (!data->lpData || data->cbData < sizeof(wchar_t) || data->cbData > 512) return false;
  std::wstring text(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
  const size_t cut = text.find(L'\n');
  if (cut == std::wstring::npos) return false;
  const std::wstring id = text.substr(0, cut);
  std::wstring password = text.substr(cut + 1);
  Wipe(&text);
  std::vector<uint8_t> frame;
  const core::AccountFrameResult r = BuildAccountFrame(core::kSrvLogin, id, password, false, false, false, &frame);
  Wipe(&password);
  if (r != core::AccountFrameResult::kOk) return false;
  m_testSheet = std::make_unique<CTestSheet>(id);
  m_link->SetSheet(m_testSheet.get());
  return m_link->QueueServerRequest(frame);
}
