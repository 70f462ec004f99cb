// The MDI child frame shared by the device windows of both generations: its
// view fills it, the view gets the focus whenever the frame does, and the
// frame object deletes itself with its window.
#pragma once
#include <windows.h>

#include <cstdint>

#include "Document.h"
#include "MdiChild.h"

class CDeviceFrame : public fw::CMDIChildWnd {
public:
  explicit CDeviceFrame(uint32_t deviceNumber) : m_nDeviceNumber(deviceNumber) {}
  uint32_t GetDeviceNumber() const { return m_nDeviceNumber; }
  // The view and document, once the template has made them.
  void Attach(fw::CDocument* doc, fw::CWnd* view) {
    m_pDocument = doc;
    m_pView = view;
  }

  // The class every device window's frame and view is made of.
  static constexpr wchar_t kFrameClass[] = L"Lumova.DeviceFrame";
  static bool RegisterFrameClass();
  static constexpr int kMinWidth = 800, kMinHeight = 600;

  // File > Save and Export go to the active device window.
  bool OnCmdMsg(UINT id) override;
  void OnUpdateCmdUI(fw::CCmdUI& ui) override;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  // WM_CLOSE: the generation's own steps, then CloseDocument().
  virtual void OnClose() { CloseDocument(); }
  // The default close: the document disconnects and destroys the frame.
  void CloseDocument();

  fw::CDocument* m_pDocument = nullptr;
  fw::CWnd* m_pView = nullptr;

private:
  void LayoutView();
  uint32_t m_nDeviceNumber;
  bool m_bClosing = false;
};
