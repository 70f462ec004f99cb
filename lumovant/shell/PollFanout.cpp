#include "shell/PollFanout.h"

#include <utility>
#include <vector>

#include "shell/MultimediaTimer.h"

bool CPollFanout::RegisterView(uint32_t deviceNumber, HWND view) {
  if (!view || !core::IsDeviceCategory(deviceNumber)) return false;
  m_views[deviceNumber] = view;
  return true;
}

void CPollFanout::UnregisterView(uint32_t deviceNumber) { m_views.erase(deviceNumber); }

HWND CPollFanout::FindView(uint32_t deviceNumber) const {
  const auto it = m_views.find(deviceNumber);
  return it == m_views.end() ? nullptr : it->second;
}

int CPollFanout::FanOut(const core::SerialRouter& router) const {
  // A view's tick may disconnect a device or close a view: walk a copy of
  // the map and check each entry and its view again just before its send.
  const std::vector<std::pair<int, uint32_t>> entries(router.ConnectedEquipment().begin(),
                                                      router.ConnectedEquipment().end());
  int sent = 0;
  for (const auto& [port, device] : entries) {
    uint32_t now = 0;
    if (!router.FindConnectedDevice(port, &now) || now != device) continue;
    HWND view = FindView(device);
    if (!view || !::IsWindow(view)) continue;
    ::SendMessageW(view, WM_POLL_TICK, 0, 0);
    ++sent;
  }
  return sent;
}
