#include "panels/PanelHostDialog.h"

namespace {

bool Appends(uint16_t kind, CPanelHostDialog::KindRule rule) {
  return rule == CPanelHostDialog::KindRule::kAlways || kind != core::kRequestKindNone;
}

}  // namespace

uint16_t CPanelHostDialog::DeliverReply(uint8_t function, const uint8_t* data, uint32_t count) {
  const uint16_t kind = core::PopRequestKind(m_lstPending);
  if (kind == core::kRequestKindNone || !data) return kind;
  if (count < RequiredReplyBytes(kind, function)) return kind;
  OnReadReply(kind, function, data, count);
  return kind;
}

template <typename Frame>
bool CPanelHostDialog::Queue(uint16_t kind, bool append, Frame frame) {
  // The kind goes in first: the packet maker delivers the frame before it
  // returns, and a lone frame is written at once.
  if (append) m_lstPending.push_back(kind);
  ResetLastFrameResult();
  const bool framed = frame();
  core::FrameFate fate = core::FrameFate::kRefused;
  if (framed && !FrameCameBack()) {
    fate = core::FrameFate::kNotReturned;
  } else if (framed) {
    switch (LastFrameResult()) {
      case PanelPacketResult::kQueued: fate = core::FrameFate::kQueued; break;
      case PanelPacketResult::kDuplicate: fate = core::FrameFate::kDuplicate; break;
      case PanelPacketResult::kRefused: break;
    }
  }
  core::SettleRequestKind(m_lstPending, append, fate);
  return framed;
}

bool CPanelHostDialog::QueueReadInputRegisters(uint16_t startRegister, uint16_t count, uint16_t kind) {
  return Queue(kind, true, [&] { return FrameReadInputRegisters(startRegister, count); });
}

bool CPanelHostDialog::QueueWriteRegister(uint16_t reg, uint16_t value, uint16_t kind, KindRule rule) {
  return Queue(kind, Appends(kind, rule), [&] { return FrameWriteRegister(reg, value); });
}

bool CPanelHostDialog::QueueWriteValue(uint16_t reg, bool floatForm, double value, uint16_t kind, KindRule rule) {
  return Queue(kind, Appends(kind, rule), [&] { return FrameWriteValue(reg, floatForm, value); });
}

bool CPanelHostDialog::QueueWriteBlock(uint16_t reg, const uint8_t* data, int length, uint16_t kind, KindRule rule) {
  return Queue(kind, Appends(kind, rule), [&] { return FrameWriteBlock(reg, data, length); });
}

PanelPacketResult CPanelHostDialog::QueueFrame(const uint8_t* frame, uint32_t length) {
  return SubmitPanelPacket(m_nDeviceNumber, frame, length, PanelWrite::kWriteLoneOrLater);
}
