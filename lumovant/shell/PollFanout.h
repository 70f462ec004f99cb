// The frame's end of the poll road: each WM_POLL_TICK goes on to the form
// view of every connected device, in port order.
//
// A view registers its window under its device number when it opens and
// unregisters before it is destroyed. A device that is connected but has no
// registered view, and a view whose device is not connected (a window opened
// from a data-log file), get no tick.
#pragma once
#include <windows.h>

#include <cstdint>
#include <map>

#include "serial/SerialRouter.h"

class CPollFanout {
public:
  // False for a null window or a device number of no category.
  bool RegisterView(uint32_t deviceNumber, HWND view);
  void UnregisterView(uint32_t deviceNumber);
  HWND FindView(uint32_t deviceNumber) const;

  // Sends WM_POLL_TICK (0, 0) to the view of every entry of the router's
  // connected-equipment map that has one. Returns how many were sent.
  int FanOut(const core::SerialRouter& router) const;

private:
  std::map<uint32_t, HWND> m_views;
};
