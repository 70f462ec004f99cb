// The server frame: the link's own frames byte for byte, and reassembly of
// received bytes however they arrive.
#include <gtest/gtest.h>

#include <vector>

#include "server/server_frame.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(ServerFrame, PresenceFrameOfOneDevice) {
  EXPECT_EQ(core::BuildPresenceFrame(0x1234, 0x89ABCDEF, true),
            (Bytes{0x02, 0x25, 0, 0, 0, 0, 0x12, 0x34, 0x89, 0xAB, 0xCD, 0xEF, 0x00, 0x01, 0x01, 0x03}));
  EXPECT_EQ(core::BuildPresenceFrame(1001, 0x0401, false)[14], 0x00);
}

TEST(ServerFrame, PresenceListIsSplitNotCut) {
  struct Case {
    size_t devices;
    std::vector<size_t> frameSizes;
  } cases[] = {{0, {16}}, {1, {22}}, {30, {196}}, {31, {196, 22}}, {65, {196, 196, 46}}};
  for (const Case& c : cases) {
    std::vector<core::LiveDevice> devices;
    for (size_t i = 0; i < c.devices; ++i) devices.push_back({static_cast<uint32_t>(1001 + i), 0x0401});
    const auto frames = core::BuildPresenceListFrames(devices);
    ASSERT_EQ(frames.size(), c.frameSizes.size()) << c.devices;
    size_t seen = 0;
    for (size_t f = 0; f < frames.size(); ++f) {
      EXPECT_EQ(frames[f].size(), c.frameSizes[f]);
      EXPECT_EQ(frames[f][14], 0x01) << "every list frame is a list of its own";
      for (size_t at = 15; at + 6 <= frames[f].size() - 1; at += 6, ++seen)
        EXPECT_EQ((frames[f][at] << 8) | frames[f][at + 1], static_cast<int>(1001 + seen));
    }
    EXPECT_EQ(seen, c.devices) << "no device left out";
  }
}

TEST(ServerFrame, ReloginTakesTheLowByteOfEachUnit) {
  EXPECT_EQ(core::BuildReloginFrame(L"ab\u0141"),
            (Bytes{0x02, 'P', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x04, 0x01, 'a', 'b', 0x41, 0x03}));
  EXPECT_EQ(core::BuildLogoutFrame().size(), 15u);
  EXPECT_EQ(core::BuildServerFlagFrame(true)[14], 1);
}

struct Drained {
  std::vector<Bytes> frames;
  size_t keepAlives = 0;
};

Drained Feed(core::ServerFrameAssembler& a, const Bytes& in, size_t piece) {
  Drained d;
  for (size_t at = 0; at < in.size(); at += piece) {
    const size_t n = std::min(piece, in.size() - at);
    EXPECT_EQ(a.Append(in.data() + at, n), n);
    Bytes f;
    while (a.Next(&f, &d.keepAlives) == core::ServerFrameAssembler::Event::kFrame) d.frames.push_back(f);
  }
  return d;
}

TEST(ServerFrameAssembler, FramesHoweverTheyArrive) {
  const Bytes a = core::BuildServerFrame(0x01, 1001, 0, Bytes{0x05, 0x02}.data(), 2);  // 0x05 inside
  const Bytes b = core::BuildPresenceFrame(1002, 0x0401, true);
  Bytes huge = {0x02, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};  // 65550 bytes announced
  struct Case {
    const char* name;
    Bytes stream;
    size_t piece;
    std::vector<Bytes> frames;
    size_t keepAlives;
  };
  auto cat = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const Case cases[] = {
      {"single bytes", a, 1, {a}, 0},
      {"two frames, keep-alives between", cat({{0x05}, a, {0x05, 0x05}, b}), 1000, {a, b}, 3},
      {"garbage prefix", cat({{0x11, 0x99, 0x05, 0xFF}, a}), 3, {a}, 1},
      {"oversized length then a frame", cat({huge, a}), 1000, {a}, 0},
      {"a lone keep-alive", {0x05}, 1, {}, 1},
      {"thirteen bytes wait", Bytes(a.begin(), a.begin() + 13), 1000, {}, 0},
  };
  for (const Case& c : cases) {
    core::ServerFrameAssembler asm_;
    const Drained d = Feed(asm_, c.stream, c.piece);
    EXPECT_EQ(d.frames, c.frames) << c.name;
    EXPECT_EQ(d.keepAlives, c.keepAlives) << c.name;
  }
}

TEST(ServerFrameAssembler, FullBufferTakesOnlyWhatFits) {
  core::ServerFrameAssembler a;
  Bytes big = core::BuildServerFrame(0x01, 0, 0, Bytes(4000).data(), 4000);  // 4015 bytes
  Bytes in = big;
  in.insert(in.end(), big.begin(), big.end());
  size_t at = a.Append(in.data(), in.size());
  EXPECT_EQ(at, core::ServerFrameAssembler::kCapacity);
  Bytes f;
  ASSERT_EQ(a.Next(&f, nullptr), core::ServerFrameAssembler::Event::kFrame);
  EXPECT_EQ(f, big);
  at += a.Append(in.data() + at, in.size() - at);
  EXPECT_EQ(at, in.size());
  ASSERT_EQ(a.Next(&f, nullptr), core::ServerFrameAssembler::Event::kFrame);
  EXPECT_EQ(f, big);
  EXPECT_EQ(a.Buffered(), 0u);
}

}  // namespace
