// The frame's "windows" dialog: lists the MDI children and activates,
// closes, cascades, tiles or minimises the chosen ones.
#pragma once
#include <vector>

#include "Dialog.h"

namespace fw {

class CMDIFrameWnd;

class CWindowsDialog : public CDialog {
public:
  explicit CWindowsDialog(CMDIFrameWnd* frame);

  // The template the dialog is made from (registered on first use).
  static constexpr UINT kTemplateId = 0x7F10;

  enum : UINT {
    IDC_WINDOW_LIST = 100,
    IDC_ACTIVATE,
    IDC_CLOSE_WINDOWS,
    IDC_CASCADE,
    IDC_TILE_HORZ,
    IDC_TILE_VERT,
    IDC_MINIMIZE,
  };

protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void FillList();
  std::vector<HWND> Selected() const;
  void UpdateButtons();
  void OnButton(UINT id);

  CMDIFrameWnd* m_pFrame;
  HWND m_hList = nullptr;
};

}  // namespace fw
