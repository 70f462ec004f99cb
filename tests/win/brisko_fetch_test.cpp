// The updater's fetch under Wine's URL download: the HTTP status reaches the
// callback through IHttpNegotiate, so an error page never replaces a file,
// and a digest that differs leaves the target as it was.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "Callback.h"
#include "update/file_sha1.h"
#include "win_test_files.h"

namespace {

// Answers each connection with the next canned reply, on 127.0.0.1.
class TinyHttpServer {
public:
  explicit TinyHttpServer(std::vector<std::string> replies) : m_replies(std::move(replies)) {
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    int len = sizeof(a);
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    listen(m_listen, 4);
    m_thread = std::thread([this] {
      for (const std::string& reply : m_replies) {
        SOCKET c = accept(m_listen, nullptr, nullptr);
        if (c == INVALID_SOCKET) return;
        char buf[4096];
        std::string request;
        while (request.find("\r\n\r\n") == std::string::npos) {
          const int n = recv(c, buf, sizeof buf, 0);
          if (n <= 0) break;
          request.append(buf, static_cast<size_t>(n));
        }
        send(c, reply.data(), static_cast<int>(reply.size()), 0);
        shutdown(c, SD_SEND);
        closesocket(c);
      }
    });
  }
  ~TinyHttpServer() {
    closesocket(m_listen);
    if (m_thread.joinable()) m_thread.join();
    WSACleanup();
  }
  std::wstring Url(const wchar_t* path) const { return L"http://127.0.0.1:" + std::to_wstring(m_port) + path; }

private:
  std::vector<std::string> m_replies;
  SOCKET m_listen = INVALID_SOCKET;
  int m_port = 0;
  std::thread m_thread;
};

std::string Reply(int status, const std::string& body) {
  return "HTTP/1.0 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
         "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

TEST(BriskoFetch, StatusAndDigestDecideWhetherTheTargetIsReplaced) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  const std::string good = "the published file\n";
  TinyHttpServer server({Reply(404, "<html>not here</html>"), Reply(200, "tampered\n"), Reply(200, good)});
  const std::wstring dir = MakeTestDir(L"brisko_fetch");
  const std::wstring target = dir + L"file.txt", temp = target + L".~dl";
  ASSERT_TRUE(WriteAll(target, "installed\n"));
  const std::wstring digest = core::Sha1Hex(core::Sha1Of(reinterpret_cast<const uint8_t*>(good.data()), good.size()));

  const struct {
    const wchar_t* path;
    DWORD status;
    bool ok;
    const char* after;
  } steps[] = {
      {L"/a", 404, false, "installed\n"},  // an error page: never a file
      {L"/b", 200, false, "installed\n"},  // a digest that differs
      {L"/c", 200, true, "the published file\n"},
  };
  for (const auto& s : steps) {
    const std::wstring url = server.Url(s.path);
    CCallback callback(url, static_cast<int64_t>(time(nullptr)) + kDownloadDeadlineSeconds);
    const FetchResult r = FetchVerified(url, temp, target, digest, callback);
    EXPECT_EQ(r.status, s.status) << "Wine must deliver the status through IHttpNegotiate";
    EXPECT_EQ(r.ok, s.ok);
    EXPECT_EQ(ReadAll(target), s.after);
    EXPECT_EQ(GetFileAttributesW(temp.c_str()), INVALID_FILE_ATTRIBUTES) << "temporary file left";
  }
  RemoveTree(dir);
  CoUninitialize();
}

TEST(BriskoFetch, ATransferOverTheSizeCapIsCutAndKeepsNothing) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  const std::string big(5000, 'x'), fits(1000, 'y');
  // With its size announced, without it (the end of the connection ends it),
  // and one exactly at the cap.
  const std::string unsized = "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n" + big;
  TinyHttpServer server({Reply(200, big), unsized, Reply(200, fits)});
  const std::wstring dir = MakeTestDir(L"brisko_fetch_cap");
  const std::wstring target = dir + L"swinfo.xml", temp = target + L".~dl";
  ASSERT_TRUE(WriteAll(target, "before\n"));
  const struct {
    const wchar_t* path;
    bool ok, tooLarge;
    std::string after;
  } steps[] = {
      {L"/sized", false, true, "before\n"}, {L"/unsized", false, true, "before\n"}, {L"/fits", true, false, fits}};
  for (const auto& s : steps) {
    const std::wstring url = server.Url(s.path);
    CCallback callback(url, static_cast<int64_t>(time(nullptr)) + kDownloadDeadlineSeconds);
    callback.SetSizeCap(1000);
    const FetchResult r = FetchVerified(url, temp, target, L"", callback);
    EXPECT_EQ(r.ok, s.ok) << std::string(s.path, s.path + wcslen(s.path));
    EXPECT_EQ(r.tooLarge, s.tooLarge) << std::string(s.path, s.path + wcslen(s.path));
    EXPECT_EQ(ReadAll(target), s.after);
    EXPECT_EQ(GetFileAttributesW(temp.c_str()), INVALID_FILE_ATTRIBUTES) << "temporary file left";
  }
  RemoveTree(dir);
  CoUninitialize();
}

TEST(BriskoFetch, QueryInterfaceAnswersOnlyWhatItIs) {
  CCallback cb(L"http://x/", 0);
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(cb.QueryInterface(IID_IBindStatusCallback, &p), S_OK);
  EXPECT_EQ(p, static_cast<IBindStatusCallback*>(&cb));
  EXPECT_EQ(cb.QueryInterface(IID_IHttpNegotiate, &p), S_OK);
  EXPECT_EQ(p, static_cast<IHttpNegotiate*>(&cb));
  p = reinterpret_cast<void*>(1);
  EXPECT_EQ(cb.QueryInterface(IID_IStream, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  std::atomic<bool> abort{true};
  cb.SetAbortFlag(&abort);
  EXPECT_EQ(cb.OnProgress(1, 2, 0, nullptr), E_ABORT);
  abort = false;
  EXPECT_EQ(cb.OnProgress(1, 2, 0, nullptr), E_ABORT);  // deadline 0 has long passed
}

}  // namespace
