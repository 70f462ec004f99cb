// The sender against a real YModem receiver (lrzsz's rb), run on a pipe
// pair: the file rb writes must be the image, byte for byte. Pipes rather
// than a pty, because rb flushes its input after each 'C' and ACK, and a pty
// then loses bytes a real line would carry.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ymodem/ymodem.h"

namespace {

// A serial port whose two directions are the pipes to and from rb.
class PipePort : public core::SerialPort {
public:
  PipePort(int toPeer, int fromPeer) : m_out(toPeer), m_in(fromPeer) {}
  int Open(int, void*) override { return 0; }
  int Initialise(uint32_t) override { return 0; }
  int Out(const uint8_t* bytes, uint32_t length, uint32_t timeoutMs) override {
    pollfd p{m_out, POLLOUT, 0};
    if (poll(&p, 1, static_cast<int>(timeoutMs)) <= 0) return 0;
    ssize_t n = write(m_out, bytes, length);
    return n < 0 ? core::kYmWriteError : static_cast<int>(n);
  }
  int In(uint8_t* buffer, uint32_t length, uint32_t timeoutMs) override {
    pollfd p{m_in, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(timeoutMs)) <= 0) return 0;
    ssize_t n = read(m_in, buffer, length);
    if (n == 0) return 0;  // rb has gone: as silent as a dead line
    return n < 0 ? core::kYmReadError : static_cast<int>(n);
  }
  void Close() override {}

private:
  int m_out;
  int m_in;
};

class SteadyClock : public core::YModemClock {
public:
  uint64_t NowMs() override {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
  }
};

class VectorStream : public core::YModemTx::InStream {
public:
  explicit VectorStream(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
  int Read(uint8_t* buffer, uint32_t size) override {
    uint32_t n = std::min<uint32_t>(size, static_cast<uint32_t>(m_bytes.size() - m_at));
    std::copy(m_bytes.begin() + m_at, m_bytes.begin() + m_at + n, buffer);
    m_at += n;
    return static_cast<int>(n);
  }
  uint32_t Size() const override { return static_cast<uint32_t>(m_bytes.size()); }

private:
  const std::vector<uint8_t>& m_bytes;
  size_t m_at = 0;
};

const char* kReceiver = "/usr/bin/rb";

// Runs rb --ymodem in dir with its stdin and stdout on pipes, sends the
// image, and returns the sender's result and rb's exit status.
struct RunResult {
  int sent = 1;
  int rbStatus = -1;
};

RunResult SendToReceiver(const std::string& dir, const std::vector<uint8_t>& image, const char* name) {
  int toRb[2], fromRb[2];
  RunResult result;
  if (pipe(toRb) != 0 || pipe(fromRb) != 0) return result;
  pid_t child = fork();
  if (child == 0) {
    dup2(toRb[0], 0);
    dup2(fromRb[1], 1);
    close(toRb[1]);
    close(fromRb[0]);
    if (chdir(dir.c_str()) != 0) _exit(126);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 2);
    execl(kReceiver, "rb", "--ymodem", "-q", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toRb[0]);
  close(fromRb[1]);
  PipePort port(toRb[1], fromRb[0]);
  SteadyClock clock;
  core::YModemTx tx(port, clock, nullptr);
  VectorStream stream(image);
  result.sent = tx.SendFile(stream, name, core::YModemTx::kMinStartWaitMs);
  close(toRb[1]);
  // rb ends once the closing empty block is acknowledged; bound the wait.
  for (int i = 0; i < 100; ++i) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      result.rbStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    usleep(50 * 1000);
  }
  if (result.rbStatus == -1) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  close(fromRb[0]);
  return result;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(YModemReceiver, RealReceiverGetsTheImageByteForByte) {
  if (access(kReceiver, X_OK) != 0) GTEST_SKIP() << "rb is not installed (scripts/setup installs lrzsz)";
  signal(SIGPIPE, SIG_IGN);
  // Sizes around the block edges: one short block, exact 1 KiB blocks, a
  // tail that needs padding, and an image with 0x1A at its end (which a
  // receiver must not strip, since the size in block 0 says where it ends).
  struct Case {
    size_t size;
    uint8_t last;
  } cases[] = {{100, 0x00}, {2048, 0x55}, {40000, 0x1A}};
  for (const Case& c : cases) {
    char dirTemplate[] = "/tmp/ymodem-rb-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    std::string dir = dirTemplate;
    std::vector<uint8_t> image(c.size);
    for (size_t k = 0; k < image.size(); ++k) image[k] = static_cast<uint8_t>(k % 251);
    image.back() = c.last;
    RunResult r = SendToReceiver(dir, image, "FW_V2.BIN");
    EXPECT_EQ(r.sent, core::kYmOk) << c.size << ": " << core::YModemCodeText(r.sent);
    EXPECT_EQ(r.rbStatus, 0) << c.size;
    EXPECT_EQ(ReadAll(dir + "/fw_v2.bin"), image) << c.size;
    std::remove((dir + "/fw_v2.bin").c_str());
    rmdir(dir.c_str());
  }
}

}  // namespace
