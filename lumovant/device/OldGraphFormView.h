// The form view of an old-generation device window: the two trend graphs,
// the legacy query on every poll tick, the reply time-out with its resends,
// the panel frames of timer 2 and the paced answers of the document's link.
#pragma once
#include "device/DeviceFormView.h"

class COldGraphDoc;

class COldGraphFormView : public CDeviceFormView {
public:
  explicit COldGraphFormView(COldGraphDoc* doc);
  // Two graphs: the process and set values above, the heating output below.
  void CreateGraphs() override;
  // What the timer and controller panels ask of the device, as a message
  // to the view (the tests send it; the panels will set the same fields):
  // wParam kRequest..., lParam the seconds or the set value x 100.
  static constexpr UINT WM_LEGACY_REQUEST = WM_APP + 0x2B0;
  enum : WPARAM { kRequestOnTime = 1, kRequestOffTime = 2, kRequestRunStop = 3, kRequestSetValue = 4 };

  // The document is going: nothing reaches it any more.
  void DetachDocument() { m_pDoc = nullptr; }

protected:
  // Queries the device when the last query was answered or resent.
  void OnPollTick() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

private:
  COldGraphDoc* m_pDoc;
};
