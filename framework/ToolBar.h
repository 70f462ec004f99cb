// A flat toolbar (the common ToolbarWindow32) drawn in the silver look, with
// tooltips, a gripper, command-state updates and the control's own
// customisation dialog.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <string>
#include <vector>

#include "ControlBar.h"

namespace fw {

// The toolbar resource type and its layout: WORD version (1), image width,
// image height, button count, then one command id per button (0 for a
// separator). The bitmap of the same id holds the images side by side, one
// per non-separator button in order, then any extra images.
constexpr WORD RT_TOOLBAR_ID = 241;

class CToolBar : public CControlBar {
public:
  CToolBar() = default;
  ~CToolBar() override;

  bool Create(CWnd* parent, UINT id);
  // Buttons and images from the toolbar and bitmap resources resourceId.
  // False, with the toolbar unchanged, when either is missing or malformed.
  bool LoadToolBar(UINT resourceId);
  // Appends a button showing image (an index into the loaded bitmap).
  // tip overrides the tooltip that otherwise comes from the command's string.
  bool AddButton(UINT command, int image, const std::wstring& tip = std::wstring());
  bool AddSeparator();
  // The buttons of the last loaded resource plus those added since, in
  // their first order.
  void RestoreButtons();
  int GetButtonCount() const;
  // The command of button index; 0 for a separator or a bad index.
  UINT GetButtonCommand(int index) const;
  int GetImageCount() const;
  // The customisation dialog of the control.
  void Customize();

  int CalcThickness(int length) override;
  void UpdateCmdUI(ICmdUITarget& target) override;
  bool OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  struct Button {
    UINT command;  // 0: separator
    int image;
  };
  bool InsertButton(const Button& b);
  void PaintBackground(HDC dc);
  LRESULT OnCustomDraw(NMTBCUSTOMDRAW* cd);

  HIMAGELIST m_images = nullptr;
  std::vector<Button> m_layout;  // the buttons to restore
  std::map<UINT, std::wstring> m_tips;
  std::wstring m_tipBuffer;
};

}  // namespace fw
