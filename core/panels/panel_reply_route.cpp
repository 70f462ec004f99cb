#include "panels/panel_reply_route.h"

namespace core {

PanelRoute RoutePanelAction(const ParseAction& action, PendingRequests& pending) {
  PanelRoute route;
  const uint32_t at = action.arrivalMs;
  switch (action.kind) {
    case ParseActionKind::kPanelReply: {
      const PendingRequests::Answer answer = pending.TakeReply(action.function, action.data.data(), action.size, at);
      if (answer.matched && answer.kind != kRequestKindNone) {
        route.what = PanelRoute::Do::kDeliver;
        route.kind = answer.kind;
        route.tag = answer.tag;
      }
      break;
    }
    case ParseActionKind::kPopPending:
      switch (action.popReason) {
        case PopReason::kBadCrc: pending.ChargeDamage(at, action.function, action.size); break;
        case PopReason::kException: pending.DropRefused(at, action.function); break;
        case PopReason::kUndeliverable:
          pending.TakeReply(action.function, action.data.data(), action.size, at);
          break;
      }
      break;
    case ParseActionKind::kUmReadFailure: {
      // Only a read that asked for the damaged reply's size can have lost
      // it; its kind says whether the settings read starts over.
      constexpr uint8_t kRead = 4;
      const int timer = UmReadFailureTimer(pending.DamagedRequestKind(at, kRead, action.size));
      pending.ChargeDamage(at, kRead, action.size);
      if (timer != 0) {
        // What was queued for the read is stale; the reads already written
        // stay, their replies may still come whole.
        pending.DropUnwritten();
        route.what = PanelRoute::Do::kRestartUmRead;
        route.umTimer = timer;
      }
      break;
    }
    case ParseActionKind::kPollReply:
    case ParseActionKind::kException:
    case ParseActionKind::kDropped: break;
  }
  return route;
}

}  // namespace core
