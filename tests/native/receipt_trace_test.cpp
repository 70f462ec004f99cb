// The receipt trace's buffer and the text the load driver reads.
#include "trace/receipt_trace.h"

#include <gtest/gtest.h>

TEST(ReceiptTrace, TextHasOneLineAnEventInOrderAndEmptiesTheBuffer) {
  core::ReceiptTraceBuffer buffer(8);
  EXPECT_FALSE(buffer.Add(core::ReceiptKind::kStored, 250, 250, 1765829963123456789LL));
  EXPECT_FALSE(buffer.Add(core::ReceiptKind::kShown, 3, 0, 42));
  EXPECT_EQ(buffer.TakeText(), "stored 250 250 1765829963123456789\nshown 3 0 42\n");
  EXPECT_EQ(buffer.Size(), 0u);
  EXPECT_EQ(buffer.TakeText(), "");
}

TEST(ReceiptTrace, FullBufferAsksToBeWrittenAndDropsNothingOnceEmptied) {
  core::ReceiptTraceBuffer buffer(2);
  EXPECT_FALSE(buffer.Add(core::ReceiptKind::kStored, 1, 1, 1));
  EXPECT_TRUE(buffer.Add(core::ReceiptKind::kStored, 1, 1, 2));
  // An owner that did not write it out loses the next event, and it is counted.
  EXPECT_TRUE(buffer.Add(core::ReceiptKind::kStored, 1, 1, 3));
  EXPECT_EQ(buffer.Dropped(), 1u);
  EXPECT_EQ(buffer.TakeText(), "stored 1 1 1\nstored 1 1 2\n");
  EXPECT_FALSE(buffer.Add(core::ReceiptKind::kShown, 2, 2, 4));
  EXPECT_EQ(buffer.TakeText(), "shown 2 2 4\n");
  EXPECT_EQ(core::ReceiptTraceBuffer(0).Capacity(), 1u);
}

TEST(ReceiptTrace, FileTimeBecomesUnixNanoseconds) {
  // 2026-12-15 20:00:00 UTC is 1797364800 s after 1970; FILETIME counts 100 ns from 1601.
  const uint64_t unixSeconds = 1797364800ULL;
  const uint64_t fileTime = 116444736000000000ULL + unixSeconds * 10000000ULL + 1234567ULL;
  EXPECT_EQ(core::UnixNsFromFileTime(fileTime), static_cast<int64_t>(unixSeconds * 1000000000ULL + 123456700ULL));
  EXPECT_EQ(core::UnixNsFromFileTime(0), 0);
  EXPECT_EQ(core::UnixNsFromFileTime(UINT64_MAX), INT64_MAX);
}
