// The MDI child frame of a current-generation device window.
#pragma once
#include "device/DeviceFrame.h"

class CGraphFrame : public CDeviceFrame {
public:
  using CDeviceFrame::CDeviceFrame;

protected:
  // Leaves the registry (and with it the Equipment List), then the default
  // close, which disconnects the document.
  void OnClose() override;
};
