// One waiting read of a port's queue and the routing of the bytes read.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "serial/PortRx.h"
#include "serial/SerialRouter.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(PortRx, PortNumbers) {
  EXPECT_EQ(core::ComPortIndex(1), 0);
  EXPECT_EQ(core::ComPortIndex(260), 259);
  for (int bad : {0, -1, 261, INT_MIN, INT_MAX}) EXPECT_EQ(core::ComPortIndex(bad), -1) << bad;
}

// A waiting read that answers from a script, one answer a call, copying
// that many bytes of a ramp when the answer is positive (never past count).
class ScriptedWaitQueue : public core::IWaitingSerialQueue {
public:
  int WaitReadChar(int port, uint8_t* buffer, int count) override {
    ports.push_back(port);
    asked.push_back(count);
    const int answer = answers.empty() ? 0 : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    for (int i = 0; i < answer && i < count; ++i) buffer[i] = static_cast<uint8_t>(i + 1);
    return answer;
  }
  std::vector<int> answers;
  std::vector<int> ports;
  std::vector<int> asked;
};

// Each answer of the waiting read: bytes are reported as read, up to one
// buffer whatever the queue claims; nothing read means wait again at once;
// a failure means pause, and so does a port number out of range, which is
// never read.
TEST(PortRx, WaitingPassTakesAtMostOneBufferAndPausesOnlyOnFailure) {
  const struct {
    int port;
    int answer;
    uint32_t count;
    bool pause;
  } cases[] = {{1, 7, 7, false},          {260, 1, 1, false}, {5, 1024, 1024, false}, {5, 5000, 1024, false},
               {5, INT_MAX, 1024, false}, {5, 0, 0, false},   {5, -1, 0, true},       {5, INT_MIN, 0, true},
               {0, 7, 0, true},           {261, 7, 0, true},  {-3, 7, 0, true}};
  for (const auto& c : cases) {
    ScriptedWaitQueue q;
    q.answers = {c.answer};
    uint8_t buffer[core::kPortRxBufferSize] = {};
    const core::WaitPassResult r = core::WaitPortPass(q, c.port, buffer);
    EXPECT_EQ(r.count, c.count) << c.port << " " << c.answer;
    EXPECT_EQ(r.pause, c.pause) << c.port << " " << c.answer;
    const bool inRange = core::IsValidComPort(c.port);
    EXPECT_EQ(q.asked, inRange ? std::vector<int>{1024} : std::vector<int>{}) << c.port;
    if (inRange) {
      EXPECT_EQ(q.ports, std::vector<int>{c.port});
    }
    if (c.count > 0) {
      EXPECT_EQ(buffer[c.count - 1], static_cast<uint8_t>(c.count));
    }
  }
}

// Records every delivery as "name:port:bytes" in one shared log, so the
// order across sinks shows.
class RecordingSink : public core::ISerialSink {
public:
  RecordingSink(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
  void OnSerialData(int port, const uint8_t* bytes, uint32_t count) override {
    m_log->push_back(m_name + ":" + std::to_string(port) + ":" + std::string(bytes, bytes + count));
    if (onData) onData();
  }
  std::function<void()> onData;

private:
  std::string m_name;
  std::vector<std::string>* m_log;
};

class SerialRouterTest : public testing::Test {
protected:
  int Send(int port, const std::string& text) {
    return router.Dispatch(port, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
  }
  std::vector<std::string> log;
  RecordingSink doc1001{"doc1001", &log};
  RecordingSink doc2001{"doc2001", &log};
  RecordingSink detection{"detection", &log};
  RecordingSink firmware{"firmware", &log};
  core::SerialRouter router;
};

TEST_F(SerialRouterTest, RoutesByPortMapAndRegistry) {
  ASSERT_TRUE(router.AddConnectedEquipment(1001, 3));
  ASSERT_TRUE(router.AddConnectedEquipment(2001, 4));
  ASSERT_TRUE(router.AddConnectedEquipment(1002, 7));  // connected, never registered
  ASSERT_TRUE(router.RegisterDevice(1001, &doc1001));
  ASSERT_TRUE(router.RegisterDevice(2001, &doc2001));

  EXPECT_EQ(Send(3, "a"), 1);
  EXPECT_EQ(Send(4, "b"), 1);
  EXPECT_EQ(Send(7, "c"), 0) << "a device number that is not registered drops the bytes";
  EXPECT_EQ(Send(9, "d"), 0) << "no device and no detection dialog";
  EXPECT_EQ(log, (std::vector<std::string>{"doc1001:3:a", "doc2001:4:b"}));

  // The firmware dialog gets every read of a registered device, after the
  // document; never the reads of an unregistered one or of a free port.
  router.SetFirmwareSink(&firmware);
  router.SetDetectionSink(&detection);
  log.clear();
  EXPECT_EQ(Send(3, "e"), 2);
  EXPECT_EQ(Send(7, "f"), 0);
  EXPECT_EQ(Send(9, "g"), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"doc1001:3:e", "firmware:3:e", "detection:9:g"}));
}

// Detection gets a free port's reads until the device window is registered
// on it; from then on the document does.
TEST_F(SerialRouterTest, DetectionUntilTheDeviceWindowIsThere) {
  router.SetDetectionSink(&detection);
  EXPECT_EQ(Send(5, "q1"), 1);
  router.AddConnectedEquipment(1003, 5);
  router.RegisterDevice(1003, &doc1001);
  EXPECT_EQ(Send(5, "q2"), 1);
  router.UnregisterDevice(1003);
  router.RemoveConnectedEquipment(5);
  EXPECT_EQ(Send(5, "q3"), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"detection:5:q1", "doc1001:5:q2", "detection:5:q3"}));
}

// A port is taken from the start of its detection until its window is in
// the map (or the detection is over without one), with no gap between.
TEST_F(SerialRouterTest, APortIsTakenFromDetectionToItsWindow) {
  EXPECT_FALSE(router.IsPortTaken(5));
  ASSERT_TRUE(router.ClaimForDetection(5));
  EXPECT_TRUE(router.IsPortTaken(5));
  EXPECT_FALSE(router.IsPortTaken(6));
  router.AddConnectedEquipment(1003, 5);
  router.ReleaseDetectionClaim(5);
  EXPECT_TRUE(router.IsPortTaken(5));
  router.RemoveConnectedEquipment(5);
  EXPECT_FALSE(router.IsPortTaken(5));
  // Declined or found nothing: the claim alone goes.
  ASSERT_TRUE(router.ClaimForDetection(6));
  router.ReleaseDetectionClaim(6);
  EXPECT_FALSE(router.IsPortTaken(6));
  EXPECT_FALSE(router.ClaimForDetection(0));
  EXPECT_FALSE(router.ClaimForDetection(261));
  EXPECT_FALSE(router.IsPortTaken(261));
}

TEST_F(SerialRouterTest, NothingWhileClosingOrOutOfBounds) {
  router.AddConnectedEquipment(1001, 3);
  router.RegisterDevice(1001, &doc1001);
  router.SetDetectionSink(&detection);
  router.SetFirmwareSink(&firmware);
  const uint8_t one = 'x';
  EXPECT_EQ(router.Dispatch(0, &one, 1), 0);
  EXPECT_EQ(router.Dispatch(261, &one, 1), 0);
  EXPECT_EQ(router.Dispatch(3, nullptr, 1), 0);
  EXPECT_EQ(router.Dispatch(3, &one, 0), 0);
  const Bytes tooMany(core::kPortRxBufferSize + 1, 'y');
  EXPECT_EQ(router.Dispatch(3, tooMany.data(), static_cast<uint32_t>(tooMany.size())), 0);
  const Bytes full(core::kPortRxBufferSize, 'z');
  EXPECT_EQ(router.Dispatch(3, full.data(), static_cast<uint32_t>(full.size())), 2);

  log.clear();
  router.SetClosing(true);
  EXPECT_EQ(Send(3, "a"), 0);
  EXPECT_EQ(Send(9, "b"), 0);
  EXPECT_TRUE(log.empty());
}

// A document that closes the frame from inside its handler: the firmware
// dialog no longer gets that read.
TEST_F(SerialRouterTest, HandlerThatStartsClosingStopsTheRest) {
  router.AddConnectedEquipment(1001, 3);
  router.RegisterDevice(1001, &doc1001);
  router.SetFirmwareSink(&firmware);
  doc1001.onData = [this] { router.SetClosing(true); };
  EXPECT_EQ(Send(3, "a"), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"doc1001:3:a"}));
}

TEST_F(SerialRouterTest, MapAndRegistryRefuseWhatCannotBeRouted) {
  EXPECT_FALSE(router.AddConnectedEquipment(1001, 0));
  EXPECT_FALSE(router.AddConnectedEquipment(1001, 261));
  EXPECT_FALSE(router.AddConnectedEquipment(3001, 4)) << "no device category 3";
  EXPECT_FALSE(router.AddConnectedEquipment(999, 4));
  EXPECT_FALSE(router.RegisterDevice(1001, nullptr));
  EXPECT_FALSE(router.RegisterDevice(5, &doc1001));
  EXPECT_TRUE(router.ConnectedEquipment().empty());

  // Ports iterate in ascending order, whatever the order they were added in.
  router.AddConnectedEquipment(1002, 200);
  router.AddConnectedEquipment(2001, 1);
  router.AddConnectedEquipment(1001, 260);
  std::vector<int> ports;
  for (const auto& entry : router.ConnectedEquipment()) ports.push_back(entry.first);
  EXPECT_EQ(ports, (std::vector<int>{1, 200, 260}));
  uint32_t device = 0;
  EXPECT_TRUE(router.FindConnectedDevice(200, &device));
  EXPECT_EQ(device, 1002u);
}

}  // namespace
