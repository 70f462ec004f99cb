#include "device/notice_latch.h"

#include <algorithm>

#include "device/status_models.h"

namespace core {

namespace {

struct NoticeBit {
  uint8_t byte;  // StatusRecord byte
  uint8_t mask;
  uint8_t code;
};

// Each family's bits in the order they are tested.
constexpr NoticeBit kPtGroupA[] = {{59, 0x80, 2}, {59, 0x20, 1}};
constexpr NoticeBit kPtGroupB[] = {{59, 0x80, 2}, {59, 0x20, 0}};
constexpr NoticeBit kPtSeries21[] = {{57, 0x02, 2}, {57, 0x04, 1}};
constexpr NoticeBit kPtOther[] = {{57, 0x02, 2}, {57, 0x04, 0}};
constexpr NoticeBit kUm[] = {{42, 0x04, 2}, {43, 0x20, 6}, {40, 0x20, 7}, {42, 0x10, 5},
                             {41, 0x02, 3}, {41, 0x10, 4}, {41, 0x04, 1}, {43, 0x01, 8}};

template <size_t N>
const NoticeBit* FirstRising(const NoticeBit (&bits)[N], const StatusRecord& previous, const StatusRecord& next) {
  for (const NoticeBit& b : bits) {
    const bool was = (previous.GetU8(b.byte) & b.mask) != 0;
    const bool is = (next.GetU8(b.byte) & b.mask) != 0;
    if (!was && is) return &b;
  }
  return nullptr;
}

const NoticeBit* FirstRisingPt(uint32_t modelCode, const StatusRecord& previous, const StatusRecord& next) {
  using namespace status_models;
  if (IsModelGroupA(modelCode)) return FirstRising(kPtGroupA, previous, next);
  if (IsModelGroupB(modelCode)) return FirstRising(kPtGroupB, previous, next);
  if (IsPtSeries21(modelCode)) return FirstRising(kPtSeries21, previous, next);
  return FirstRising(kPtOther, previous, next);
}

}  // namespace

// ---- NoticeList ----------------------------------------------------------

bool NoticeList::Contains(uint16_t code) const { return std::find(codes_.begin(), codes_.end(), code) != codes_.end(); }

bool NoticeList::AppendUnique(uint16_t code) {
  if (Contains(code)) return false;
  codes_.push_back(code);
  return true;
}

void NoticeList::PopHead() {
  if (!codes_.empty()) codes_.erase(codes_.begin());
}

bool NoticeList::Remove(uint16_t code) {
  const auto it = std::find(codes_.begin(), codes_.end(), code);
  if (it == codes_.end()) return false;
  codes_.erase(it);
  return true;
}

// ---- NoticeLatch ---------------------------------------------------------

bool NoticeLatch::Detect(NoticeFamily family, uint32_t modelCode, const StatusRecord& previous,
                         const StatusRecord& next, const NoticeDialog* dialog) {
  const NoticeBit* rising = nullptr;
  if (family == NoticeFamily::kPt) {
    // An open PT dialog's pages watch these conditions themselves.
    if (dialog != nullptr) return false;
    rising = FirstRisingPt(modelCode, previous, next);
  } else {
    // The UM main display (page 0) raises these notices itself.
    if (dialog != nullptr && dialog->page == 0) return false;
    rising = FirstRising(kUm, previous, next);
  }
  if (rising == nullptr || latched_) return false;
  code_ = rising->code;
  pending_ = true;
  latched_ = true;
  return true;
}

NoticeHandOver NoticeLatch::HandOver(NoticeDialog* dialog) {
  NoticeHandOver out;
  if (!latched_) return out;
  if (dialog != nullptr) {
    latched_ = false;
    out.code = code_;
    if (dialog->list != nullptr) {
      out.appended = dialog->list->AppendUnique(code_);
      out.startShowTimer =
          !dialog->popupShown && !dialog->list->Empty() && dialog->list->Head() == code_ && dialog->page != 0;
    }
    code_ = 0;
    return out;
  }
  // No dialog yet: have the view open it once; the latch waits for it.
  if (pending_) {
    out.startOpenPanelTimer = true;
    pending_ = false;
  }
  return out;
}

}  // namespace core
