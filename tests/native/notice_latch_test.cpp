// Which status-bit edges request a device notice, and how the latched notice
// reaches the family dialog's list (once, never twice).
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "device/notice_latch.h"

using namespace core;

namespace {

StatusRecord WithBytes(std::initializer_list<std::pair<size_t, uint8_t>> set) {
  StatusRecord r;
  for (const auto& p : set) r.SetU8(p.first, p.second);
  return r;
}

struct FakeDialog {
  NoticeList list;
  NoticeDialog view;
  explicit FakeDialog(uint16_t page) {
    view.list = &list;
    view.page = page;
  }
};

TEST(NoticeLatch, PtCodesByModelAndOrder) {
  struct Case {
    uint32_t model;
    StatusRecord next;
    uint8_t code;
  };
  const Case cases[] = {
      {0x1101, WithBytes({{59, 0x80}}), 2}, {0x1101, WithBytes({{59, 0x20}}), 1},
      {0x1101, WithBytes({{59, 0xa0}}), 2},  // both rise: the first listed wins
      {0x1301, WithBytes({{59, 0x20}}), 0}, {0x2114, WithBytes({{57, 0x04}}), 1},
      {0x2114, WithBytes({{57, 0x06}}), 2}, {0x2201, WithBytes({{57, 0x04}}), 0},
      {0x2336, WithBytes({{57, 0x02}}), 2},
  };
  for (const Case& c : cases) {
    NoticeLatch latch;
    EXPECT_TRUE(latch.Detect(NoticeFamily::kPt, c.model, StatusRecord(), c.next, nullptr)) << std::hex << c.model;
    EXPECT_EQ(c.code, latch.Code()) << std::hex << c.model;
    EXPECT_TRUE(latch.Pending());
    EXPECT_TRUE(latch.Latched());
  }
  // A group-A device does not look at byte 57, a series device not at byte 59.
  NoticeLatch latch;
  EXPECT_FALSE(latch.Detect(NoticeFamily::kPt, 0x1101, StatusRecord(), WithBytes({{57, 0x06}}), nullptr));
  EXPECT_FALSE(latch.Detect(NoticeFamily::kPt, 0x2101, StatusRecord(), WithBytes({{59, 0xa0}}), nullptr));
  // A bit that stays set is no edge.
  EXPECT_FALSE(latch.Detect(NoticeFamily::kPt, 0x1101, WithBytes({{59, 0x80}}), WithBytes({{59, 0x80}}), nullptr));
}

TEST(NoticeLatch, UmCodesInTestOrder) {
  struct Case {
    size_t byte;
    uint8_t mask;
    uint8_t code;
  };
  const Case order[] = {{42, 0x04, 2}, {43, 0x20, 6}, {40, 0x20, 7}, {42, 0x10, 5},
                        {41, 0x02, 3}, {41, 0x10, 4}, {41, 0x04, 1}, {43, 0x01, 8}};
  for (const Case& c : order) {
    NoticeLatch latch;
    EXPECT_TRUE(latch.Detect(NoticeFamily::kUm, 0x1601, StatusRecord(), WithBytes({{c.byte, c.mask}}), nullptr));
    EXPECT_EQ(c.code, latch.Code());
  }
  // 41 bit 1 (3) and 43 bit 5 (6) rise together: 6 is tested first.
  NoticeLatch latch;
  EXPECT_TRUE(latch.Detect(NoticeFamily::kUm, 0x2701, StatusRecord(), WithBytes({{41, 0x02}, {43, 0x20}}), nullptr));
  EXPECT_EQ(6, latch.Code());
}

TEST(NoticeLatch, DialogGatesDetection) {
  const StatusRecord rise = WithBytes({{59, 0x80}, {42, 0x04}});
  FakeDialog page0(0), page2(2);
  NoticeLatch pt;
  EXPECT_FALSE(pt.Detect(NoticeFamily::kPt, 0x1101, StatusRecord(), rise, &page2.view));
  EXPECT_FALSE(pt.Latched());
  NoticeLatch um;
  EXPECT_FALSE(um.Detect(NoticeFamily::kUm, 0x1601, StatusRecord(), rise, &page0.view));
  EXPECT_TRUE(um.Detect(NoticeFamily::kUm, 0x1601, StatusRecord(), rise, &page2.view));
}

TEST(NoticeLatch, LatchedNoticeBlocksNewRequests) {
  NoticeLatch latch;
  ASSERT_TRUE(latch.Detect(NoticeFamily::kUm, 0x1601, StatusRecord(), WithBytes({{41, 0x04}}), nullptr));
  EXPECT_FALSE(latch.Detect(NoticeFamily::kUm, 0x1601, StatusRecord(), WithBytes({{42, 0x04}}), nullptr));
  EXPECT_EQ(1, latch.Code());
}

TEST(NoticeLatch, HandOverWithoutDialogOpensThePanelOnce) {
  NoticeLatch latch;
  EXPECT_FALSE(latch.HandOver(nullptr).startOpenPanelTimer) << "nothing latched";
  ASSERT_TRUE(latch.Detect(NoticeFamily::kPt, 0x1101, StatusRecord(), WithBytes({{59, 0x20}}), nullptr));
  EXPECT_TRUE(latch.HandOver(nullptr).startOpenPanelTimer);
  EXPECT_FALSE(latch.Pending());
  EXPECT_TRUE(latch.Latched());
  EXPECT_EQ(1, latch.Code());
  EXPECT_FALSE(latch.HandOver(nullptr).startOpenPanelTimer);

  FakeDialog dialog(1);
  const NoticeHandOver h = latch.HandOver(&dialog.view);
  EXPECT_TRUE(h.appended);
  EXPECT_TRUE(h.startShowTimer);
  EXPECT_EQ(1, h.code);
  EXPECT_FALSE(latch.Latched());
  EXPECT_EQ(0, latch.Code());
  EXPECT_FALSE(latch.HandOver(&dialog.view).appended) << "handed over once";
}

TEST(NoticeLatch, HandOverListsACodeOnceAndShowsOnlyItsHead) {
  struct Case {
    std::initializer_list<uint16_t> listed;
    bool popupShown;
    uint16_t page;
    bool appended;
    bool show;
    size_t size;
  };
  const Case cases[] = {
      {{}, false, 1, true, true, 1},       {{2}, false, 1, false, true, 1},  // already listed: not twice, still shown
      {{5}, false, 2, true, false, 2},                                       // behind another notice
      {{5, 2}, false, 2, false, false, 2}, {{}, true, 1, true, false, 1},    // a popup is on show
      {{}, false, 0, true, false, 1},                                        // main page
  };
  for (const Case& c : cases) {
    NoticeLatch latch;
    ASSERT_TRUE(latch.Detect(NoticeFamily::kUm, 0x1601, StatusRecord(), WithBytes({{42, 0x04}}), nullptr));
    FakeDialog dialog(c.page);
    dialog.view.popupShown = c.popupShown;
    for (uint16_t code : c.listed) dialog.list.AppendUnique(code);
    const NoticeHandOver h = latch.HandOver(&dialog.view);
    EXPECT_EQ(c.appended, h.appended);
    EXPECT_EQ(c.show, h.startShowTimer);
    EXPECT_FALSE(h.startOpenPanelTimer);
    EXPECT_EQ(c.size, dialog.list.Size());
    EXPECT_FALSE(latch.Latched());
  }
}

TEST(NoticeList, FifoOfDistinctCodes) {
  NoticeList list;
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(0, list.Head());
  list.PopHead();  // harmless on an empty list
  EXPECT_TRUE(list.AppendUnique(3));
  EXPECT_TRUE(list.AppendUnique(1));
  EXPECT_FALSE(list.AppendUnique(3));
  EXPECT_TRUE(list.AppendUnique(4));
  EXPECT_EQ(3u, list.Size());
  EXPECT_TRUE(list.Remove(1));
  EXPECT_FALSE(list.Remove(1));
  EXPECT_EQ(3, list.Head());
  list.PopHead();
  EXPECT_EQ(4, list.Head());
  EXPECT_TRUE(list.Contains(4));
  EXPECT_FALSE(list.Contains(3));
}

}  // namespace
