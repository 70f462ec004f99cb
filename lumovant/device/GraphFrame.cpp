#include "device/GraphFrame.h"

#include "device/GraphDoc.h"
#include "shell/MainFrame.h"

void CGraphFrame::OnClose() {
  if (auto* doc = dynamic_cast<CGraphDoc*>(m_pDocument)) {
    doc->Samples().Clear();
    if (g_pMainFrame) g_pMainFrame->RemoveDeviceWindow(GetDeviceNumber());
  }
  CloseDocument();
}
