// Detection replies: the model-code reply scanner, and the detection
// machine fed any bytes between its timer steps.
//
// Invariants beyond no crash:
// - a scan step consumes 1..count bytes or waits with fewer than a whole
//   model reply (7 bytes); a model reply is [slave, 4, 2, hi, lo, crc] with
//   its code read high byte first, an exception reply is 5 bytes;
// - the machine never holds more than its receive buffer, writes nothing
//   longer than a query, and decides at most once.
#include <cstdint>
#include <vector>

#include "crc/crc.h"
#include "detect/detection.h"
#include "fuzz_support.h"
#include "legacy/legacy_frame.h"

namespace {

struct FakePort final : core::IDetectionPort {
  core::EquipmentDetection* detection = nullptr;
  bool open = false;
  bool IsPortOpen(int) override { return open; }
  int OpenPort(int port, int, int, int, int) override {
    open = true;
    return port;
  }
  void ClosePort(int) override { open = false; }
  bool WritePort(int, const uint8_t*, size_t count) override {
    fuzz::Check(count <= core::kLegacyQueryLength, "a write is one query");
    return true;
  }
  void MakeModbusPacket(const uint8_t* request, int frameLength) override {
    std::vector<uint8_t> frame(request, request + frameLength - 2);
    AppendModbusCrc(frame);
    if (detection) detection->OnModbusPacket(frame.data(), static_cast<int>(frame.size()));
  }
};

struct FakeTimers final : core::IDetectionTimers {
  void StartTimer(int, uint32_t) override {}
  void StopTimer(int) override {}
};

struct FakeHost final : core::IDetectionHost {
  int ends = 0;
  void ShowDetectionWindow() override {}
  void RedrawStatusText() override {}
  void OnDetectionEnd(const core::DetectionResult*) override { ++ends; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t slave = in.U8();
  const std::vector<uint8_t> head = in.Bytes(in.U8());
  size_t at = 0;
  for (;;) {
    const size_t count = head.size() - at;
    const core::ModelReply r = core::ParseModelReply(head.data() + at, count, slave);
    if (r.scan == core::ModelScan::kNeedMore) {
      fuzz::Check(count < 7, "waits only with less than a whole reply");
      break;
    }
    fuzz::Check(r.consumed >= 1 && r.consumed <= count, "a step consumes 1..count bytes");
    const uint8_t* p = head.data() + at;
    if (r.scan == core::ModelScan::kModel) {
      fuzz::Check(r.consumed == 7 && p[0] == slave && p[1] == 4 && p[2] == 2 && CheckModbusCrc(p, 7),
                  "a model reply is whole and sound");
      fuzz::Check(r.modelCode == ((p[3] << 8) | p[4]), "model code high byte first");
    }
    if (r.scan == core::ModelScan::kException) {
      fuzz::Check(r.consumed == 5 && p[0] == slave && p[1] == 0x84 && CheckModbusCrc(p, 5),
                  "an exception reply is whole and sound");
    }
    at += r.consumed;
  }

  FakePort port;
  FakeTimers timers;
  FakeHost host;
  const int comPort = 1 + in.U8() % 20;
  core::EquipmentDetection detection(comPort, static_cast<core::DetectionMode>(in.U8() & 1), port, timers, host);
  port.detection = &detection;
  detection.Start();
  while (!in.Empty()) {
    const uint8_t op = in.U8();
    if (op < 0x40) {
      detection.OnTimer(op % 3);
    } else {
      const std::vector<uint8_t> piece = in.Bytes(op);
      detection.OnDataReceived(piece.data(), static_cast<int>(piece.size()));
    }
    fuzz::Check(detection.BufferedBytes() <= core::EquipmentDetection::kReceiveBufferSize, "buffer bounded");
    fuzz::Check(host.ends <= 1, "decided at most once");
  }
  detection.Stop();
  return 0;
}
