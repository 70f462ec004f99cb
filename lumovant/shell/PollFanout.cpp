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

int CPollFanout::FanOut(const core::SerialRouter& router, const BetweenViewsHook& betweenViews) {
  // A view's tick, and whatever the hook hands on, may disconnect a device
  // or close a view: walk a copy of the map and check each entry and its view
  // again just before its send.
  const std::vector<std::pair<int, uint32_t>> entries(router.ConnectedEquipment().begin(),
                                                      router.ConnectedEquipment().end());
  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
  } guard(m_depth);
  ++m_rounds;
  const bool hook = betweenViews && m_depth == 1;
  // The entry's view when its device is still connected and the view still
  // there, else null.
  const auto liveView = [&](int port, uint32_t device) -> HWND {
    uint32_t now = 0;
    if (!router.FindConnectedDevice(port, &now) || now != device) return nullptr;
    HWND view = FindView(device);
    return view && ::IsWindow(view) ? view : nullptr;
  };
  int sent = 0;
  int sinceHook = 0;
  for (const auto& [port, device] : entries) {
    HWND view = liveView(port, device);
    if (!view) continue;
    if (hook && sinceHook == kViewsPerHook) {
      sinceHook = 0;
      const unsigned roundsBefore = m_rounds;
      betweenViews();
      // A reply that pumped messages (a message box) let later ticks in:
      // their rounds have ticked every view since, so the rest of this one
      // would only tick those views twice.
      if (m_rounds != roundsBefore) break;
      view = liveView(port, device);
      if (!view) continue;
    }
    ::SendMessageW(view, WM_POLL_TICK, 0, 0);
    ++sent;
    ++sinceHook;
  }
  return sent;
}
