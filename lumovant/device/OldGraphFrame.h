// The MDI child frame of an old-generation device window.
#pragma once
#include "device/DeviceFrame.h"

class COldGraphFrame : public CDeviceFrame {
public:
  using CDeviceFrame::CDeviceFrame;

protected:
  void OnClose() override;
};
