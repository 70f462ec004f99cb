// The serial router under any sequence of map changes, registrations,
// dialogs and reads, checked against a plain model of its rules.
//
// Invariants beyond no crash:
// - every read goes exactly where the rules say (the device's sink, then
//   the firmware sink; the detection sink for a port outside the map;
//   nowhere while closing or for a bad port or size), with the bytes and
//   the port unchanged, and Dispatch counts those sinks;
// - the map holds only ports 1..260 and devices of a category.
#include <map>
#include <vector>

#include "fuzz_support.h"
#include "serial/SerialRouter.h"

namespace {

struct Sink final : core::ISerialSink {
  int calls = 0;
  int lastPort = 0;
  std::vector<uint8_t> last;
  void OnSerialData(int port, const uint8_t* bytes, uint32_t count) override {
    ++calls;
    lastPort = port;
    last.assign(bytes, bytes + count);
  }
};

// Device numbers of both categories and none, ports inside and outside 1..260.
uint32_t DeviceFrom(uint8_t b) {
  static const uint32_t kBases[] = {0, 1000, 2000, 3000};
  return kBases[b % 4] + b / 4 % 8;
}
int PortFrom(uint8_t b) { return b < 250 ? b % 12 : 255 + b % 8; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  core::SerialRouter router;
  Sink devices[8], detection, firmware;
  // The model: port -> device, device -> sink, the two dialogs, closing.
  std::map<int, uint32_t> connected;
  std::map<uint32_t, Sink*> registered;
  Sink* detectionSink = nullptr;
  Sink* firmwareSink = nullptr;
  bool closing = false;

  while (!in.Empty()) {
    const uint8_t op = in.U8() % 8, a = in.U8();
    switch (op) {
      case 0: {
        const uint32_t device = DeviceFrom(a);
        const int port = PortFrom(in.U8());
        const bool ok = core::IsDeviceCategory(device) && port >= 1 && port <= 260;
        fuzz::Check(router.AddConnectedEquipment(device, port) == ok, "map accepts only sound entries");
        if (ok) connected[port] = device;
        break;
      }
      case 1: {
        const int port = PortFrom(a);
        router.RemoveConnectedEquipment(port);
        connected.erase(port);
        break;
      }
      case 2: {
        const uint32_t device = DeviceFrom(a);
        Sink* sink = in.U8() & 1 ? &devices[a % 8] : nullptr;
        const bool ok = sink && core::IsDeviceCategory(device);
        fuzz::Check(router.RegisterDevice(device, sink) == ok, "registration accepts only sound entries");
        if (ok) registered[device] = sink;
        break;
      }
      case 3:
        router.UnregisterDevice(DeviceFrom(a));
        registered.erase(DeviceFrom(a));
        break;
      case 4:
        detectionSink = a & 1 ? &detection : nullptr;
        router.SetDetectionSink(detectionSink);
        break;
      case 5:
        firmwareSink = a & 1 ? &firmware : nullptr;
        router.SetFirmwareSink(firmwareSink);
        break;
      case 6:
        closing = a & 1;
        router.SetClosing(closing);
        break;
      default: {
        const int port = PortFrom(a);
        const uint16_t want = in.U16() % 1100;
        const std::vector<uint8_t> bytes = in.Bytes(want);
        const uint32_t count = want;  // may claim more than the bytes: then a buffer of its size is passed
        std::vector<uint8_t> buffer(bytes);
        buffer.resize(count);
        std::vector<Sink*> expected;
        if (!closing && port >= 1 && port <= 260 && count >= 1 && count <= 1024) {
          const auto c = connected.find(port);
          if (c == connected.end()) {
            if (detectionSink) expected.push_back(detectionSink);
          } else {
            const auto r = registered.find(c->second);
            if (r != registered.end()) {
              expected.push_back(r->second);
              if (firmwareSink) expected.push_back(firmwareSink);
            }
          }
        }
        std::map<Sink*, int> callsBefore;
        for (Sink* s : {&detection, &firmware}) callsBefore[s] = s->calls;
        for (Sink& s : devices) callsBefore[&s] = s.calls;
        const int got = router.Dispatch(port, buffer.data(), count);
        fuzz::Check(got == static_cast<int>(expected.size()), "dispatch counts the sinks the rules name");
        std::map<Sink*, int> wanted;
        for (Sink* s : expected) ++wanted[s];
        for (auto& [sink, before] : callsBefore) {
          fuzz::Check(sink->calls - before == wanted[sink], "each sink gets the read as often as the rules say");
          if (wanted[sink] > 0) fuzz::Check(sink->lastPort == port && sink->last == buffer, "bytes and port unchanged");
        }
        break;
      }
    }
    for (const auto& [port, device] : router.ConnectedEquipment())
      fuzz::Check(port >= 1 && port <= 260 && core::IsDeviceCategory(device), "map holds sound entries");
    fuzz::Check(router.ConnectedEquipment() == connected, "map as the model");
  }
  return 0;
}
