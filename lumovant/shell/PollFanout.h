// The frame's end of the poll road: each WM_POLL_TICK goes on to the form
// view of every connected device, in port order.
//
// A view registers its window under its device number when it opens and
// unregisters before it is destroyed. A device that is connected but has no
// registered view, and a view whose device is not connected (a data-log
// window), get no tick.
//
// Replies to the first views' polls arrive while the later views are still
// being ticked. So that they need not wait for the whole round, the fan-out
// calls its owner's between-views hook after every kViewsPerHook sends (the
// frame hands it the replies already queued). Only the outermost fan-out
// calls the hook: a fan-out nested in one (a tick arriving while a message
// box that a tick or a reply opened pumps messages) only sends its ticks, so
// hooks and fan-outs never recurse into each other; and when one ran inside
// the hook, the outer fan-out ends there, as every view has had a tick since.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>

#include "serial/SerialRouter.h"

class CPollFanout {
public:
  // Views ticked between two calls of the hook. Each call costs the frame a
  // look at its queue (a server round trip under Wine), so not after every
  // view; few enough that a reply waits only for a handful of sends.
  static constexpr int kViewsPerHook = 4;
  using BetweenViewsHook = std::function<void()>;

  // False for a null window or a device number of no category.
  bool RegisterView(uint32_t deviceNumber, HWND view);
  void UnregisterView(uint32_t deviceNumber);
  HWND FindView(uint32_t deviceNumber) const;

  // Sends WM_POLL_TICK (0, 0) to the view of every entry of the router's
  // connected-equipment map that has one, calling betweenViews (when set)
  // after every kViewsPerHook sends but the last. Returns how many this
  // fan-out sent (not counting a nested one's).
  int FanOut(const core::SerialRouter& router, const BetweenViewsHook& betweenViews = {});

  bool IsFanningOut() const { return m_depth > 0; }

private:
  std::map<uint32_t, HWND> m_views;
  int m_depth = 0;        // fan-outs running on the stack
  unsigned m_rounds = 0;  // fan-outs started, to see one nested in the hook
};
