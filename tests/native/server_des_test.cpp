// DES and the account frames, against values computed by an independent
// implementation (python3-pycryptodome) for the same random bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "server/account_frames.h"
#include "server/des.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Hex(const std::string& h) {
  Bytes b;
  for (size_t i = 0; i + 1 < h.size(); i += 2)
    b.push_back(static_cast<uint8_t>(std::stoi(h.substr(i, 2), nullptr, 16)));
  return b;
}

// 40, 41, 42, ... in every call, continuing.
core::RandomSource Counting(uint8_t first = 40) {
  auto next = std::make_shared<uint8_t>(first);
  return [next](uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = (*next)++;
    return true;
  };
}

core::AccountKeys Keys() {
  core::AccountKeys k;
  std::memcpy(k.account, "QLMVTRAE", 8);
  std::memcpy(k.server, "ZBKOWHPD", 8);
  return k;
}

TEST(Des, KnownBlock) {
  core::ZifDESImpl::RoundKeys keys;
  const Bytes key = Hex("133457799BBCDFF1"), plain = Hex("0123456789ABCDEF");
  core::ZifDESImpl::MakeKeySchedule(key.data(), keys);
  uint8_t out[8], back[8];
  core::ZifDESImpl::CipherBlock(keys, plain.data(), out, 1);
  EXPECT_EQ(Bytes(out, out + 8), Hex("85E813540F0AB405"));
  core::ZifDESImpl::CipherBlock(keys, out, back, 0);
  EXPECT_EQ(Bytes(back, back + 8), plain);
}

TEST(AccountFrames, BlockDeciphersIndependently) {
  std::vector<uint8_t> block;
  const auto random = Counting();
  ASSERT_EQ(core::MakeAccountBlock("user@example.com", "pw1234", random, &block), core::AccountFrameResult::kOk);
  EXPECT_EQ(block, Hex("4f505152535455561075736572406578616d706c652e636f6d06707731323334"));
  // The letters took 16 random bytes (8 used); each pass takes 8 more.
  std::vector<uint8_t> payload;
  ASSERT_TRUE(core::EncipherAccountBlock(block, Keys(), random, &payload));
  EXPECT_EQ(payload, Hex("e29f907c538e5dfddf3e9c5368e0a13c169f7d3719baae2607beb37dcbd0f175"
                         "2a67bcb1194756eada4436c49b8d60ea3ae30f3b87a818ca9ecc27cce9f7d67f"));
}

TEST(AccountFrames, SizesAndRefusals) {
  struct Case {
    size_t id, password;
    bool flags;
    core::AccountFrameResult result;
    size_t frame;
  } cases[] = {
      {14, 6, false, core::AccountFrameResult::kOk, 71},  // inner 32, payload 56
      {14, 6, true, core::AccountFrameResult::kOk, 73},
      {4, 2, false, core::AccountFrameResult::kOk, 63},  // i + p = 6: a whole padding block
      {5, 0, false, core::AccountFrameResult::kOk, 55},  // empty password
      {50, 20, true, core::AccountFrameResult::kOk, 129},
      {51, 0, false, core::AccountFrameResult::kIdTooLong, 0},
      {10, 21, false, core::AccountFrameResult::kPasswordTooLong, 0},
      {0, 4, false, core::AccountFrameResult::kEmptyId, 0},
  };
  for (const Case& c : cases) {
    Bytes frame;
    const auto r = core::BuildAccountFrame(0x13, std::string(c.id, 'i'), std::string(c.password, 'p'), Keys(),
                                           Counting(), c.flags, true, false, &frame);
    EXPECT_EQ(r, c.result) << c.id << "+" << c.password;
    EXPECT_EQ(frame.size(), c.frame) << c.id << "+" << c.password;
    if (c.flags && !frame.empty()) {
      EXPECT_EQ((Bytes{frame[frame.size() - 3], frame[frame.size() - 2]}), (Bytes{1, 0}));
    }
  }
}

TEST(AccountFrames, FailingRandomSourceSendsNothing) {
  Bytes frame;
  const core::RandomSource broken = [](uint8_t*, size_t) { return false; };
  EXPECT_EQ(core::BuildAccountFrame(0x13, "id", "pw", Keys(), broken, false, false, false, &frame),
            core::AccountFrameResult::kNoRandom);
  EXPECT_TRUE(frame.empty());
  Bytes a, b;
  core::BuildAccountFrame(0x13, "id", "pw", Keys(), Counting(1), false, false, false, &a);
  core::BuildAccountFrame(0x13, "id", "pw", Keys(), Counting(90), false, false, false, &b);
  EXPECT_NE(a, b);
}

}  // namespace
