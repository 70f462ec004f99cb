// What the main frame asks of a device window's document. The documents of
// both device generations implement it and register themselves in the
// frame's device-window registry while their window is open.
#pragma once
#include <cstdint>

class IDeviceWindowDoc {
public:
  // The options pages saved new settings: a current-generation document
  // applies them, an old-generation window's form view reloads its graph
  // settings.
  virtual void OnSettingsChanged() = 0;
  // The frame was minimised: hide the document's panels (its main or
  // controller panel and its program panel) without forgetting that they
  // are open.
  virtual void HidePanels() = 0;

protected:
  ~IDeviceWindowDoc() = default;
};
