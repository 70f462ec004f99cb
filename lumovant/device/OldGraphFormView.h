// The form view of an old-generation device window.
#pragma once
#include "device/DeviceFormView.h"

class COldGraphDoc;

class COldGraphFormView : public CDeviceFormView {
public:
  explicit COldGraphFormView(COldGraphDoc* doc);
  // Two graphs: the process and set values, and the heating output.
  void CreateGraphs() override;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  COldGraphDoc* m_pDoc;
};
