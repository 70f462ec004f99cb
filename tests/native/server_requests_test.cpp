// The data server's request queue: only a head of the named command is
// dropped, and the requests behind it keep their order.
#include <gtest/gtest.h>

#include <vector>

#include "server/server_requests.h"

namespace {

core::QueuedFrame Frame(std::vector<uint8_t> bytes) {
  core::QueuedFrame f;
  EXPECT_TRUE(core::QueuedFrame::Make(bytes.data(), bytes.size(), &f));
  return f;
}

TEST(ServerRequests, DropsOnlyAHeadOfThatCommand) {
  core::ServerRequestQueue q;
  EXPECT_FALSE(q.DropHeadIfCommand(0x20));  // empty
  ASSERT_TRUE(q.Queue(Frame({0x02, 0x19, 0x03})));
  ASSERT_TRUE(q.Queue(Frame({0x02, 0x20, 0x03})));
  EXPECT_FALSE(q.DropHeadIfCommand(0x20)) << "the head is another request";
  EXPECT_EQ(q.Count(), 2u);
  q.PopHead();
  EXPECT_TRUE(q.DropHeadIfCommand(0x20));
  EXPECT_TRUE(q.Empty());
  // A one-byte frame has no command to match.
  ASSERT_TRUE(q.Queue(Frame({0x20})));
  EXPECT_FALSE(q.DropHeadIfCommand(0x20));
  ASSERT_NE(q.Head(), nullptr);
  EXPECT_EQ(q.Head()->length, 1u);
}

}  // namespace
