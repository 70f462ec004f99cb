#include "device/GraphFrame.h"

#include "device/GraphDoc.h"
#include "shell/MainFrame.h"

void CGraphFrame::OnClose() {
  // The store is emptied by the document once no thread holds it.
  if (dynamic_cast<CGraphDoc*>(m_pDocument) && g_pMainFrame) g_pMainFrame->RemoveDeviceWindow(GetDeviceNumber());
  CloseDocument();
}
