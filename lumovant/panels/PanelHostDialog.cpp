#include "panels/PanelHostDialog.h"

#include "panels/panel_reply_route.h"

namespace {

bool Appends(uint16_t kind, CPanelHostDialog::KindRule rule) {
  return rule == CPanelHostDialog::KindRule::kAlways || kind != core::kRequestKindNone;
}

}  // namespace

uint16_t CPanelHostDialog::DeliverReply(uint8_t function, const uint8_t* data, uint32_t count, uint32_t arrivalMs) {
  core::ParseAction reply;
  reply.kind = core::ParseActionKind::kPanelReply;
  reply.function = function;
  if (data) reply.data.assign(data, data + count);
  reply.size = count;
  reply.arrivalMs = arrivalMs;
  const core::PanelRoute route = core::RoutePanelAction(reply, m_pending);
  if (route.what == core::PanelRoute::Do::kDeliver && data) Hand(route, reply);
  return route.kind;
}

int CPanelHostDialog::OnParseAction(const core::ParseAction& action) {
  const core::PanelRoute route = core::RoutePanelAction(action, m_pending);
  if (route.what == core::PanelRoute::Do::kDeliver) Hand(route, action);
  return route.what == core::PanelRoute::Do::kRestartUmRead ? route.umTimer : 0;
}

void CPanelHostDialog::Hand(const core::PanelRoute& route, const core::ParseAction& reply) {
  if (reply.size < RequiredReplyBytes(route.kind, reply.function) || reply.data.size() < reply.size) return;
  m_nReplyTag = route.tag;
  OnReadReply(route.kind, reply.function, reply.data.data(), reply.size);
  m_nReplyTag = 0;
}

void CPanelHostDialog::OnFrameWritten(const uint8_t* frame, uint32_t length, uint32_t nowMs, uint32_t baud) {
  m_pending.OnWritten(frame, length, nowMs, baud);
}

template <typename Frame>
bool CPanelHostDialog::Queue(const core::PanelRequest& request, bool append, Frame frame) {
  // The request goes in first: the packet maker delivers the frame before
  // it returns, and a lone frame is written at once.
  if (append) m_pending.Append(request);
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
  m_pending.Settle(append, fate);
  return framed;
}

bool CPanelHostDialog::QueueReadInputRegisters(uint16_t startRegister, uint16_t count, uint16_t kind, uint16_t tag) {
  return Queue(core::PanelRequest::Read(kind, startRegister, count, tag), true,
               [&] { return FrameReadInputRegisters(startRegister, count); });
}

bool CPanelHostDialog::QueueWriteRegister(uint16_t reg, uint16_t value, uint16_t kind, KindRule rule) {
  return Queue(core::PanelRequest::WriteRegister(kind, reg, value), Appends(kind, rule),
               [&] { return FrameWriteRegister(reg, value); });
}

bool CPanelHostDialog::QueueWriteValue(uint16_t reg, bool floatForm, double value, uint16_t kind, KindRule rule) {
  // Eight value bytes: four registers.
  return Queue(core::PanelRequest::WriteRegisters(kind, reg, 4), Appends(kind, rule),
               [&] { return FrameWriteValue(reg, floatForm, value); });
}

bool CPanelHostDialog::QueueWriteBlock(uint16_t reg, const uint8_t* data, int length, uint16_t kind, KindRule rule) {
  const auto registers = static_cast<uint16_t>(length > 0 ? length / 2 : 0);
  return Queue(core::PanelRequest::WriteRegisters(kind, reg, registers), Appends(kind, rule),
               [&] { return FrameWriteBlock(reg, data, length); });
}

PanelPacketResult CPanelHostDialog::QueueFrame(const uint8_t* frame, uint32_t length) {
  return SubmitPanelPacket(m_nDeviceNumber, frame, length, PanelWrite::kWriteLoneOrLater);
}
