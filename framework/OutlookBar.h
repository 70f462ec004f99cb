// An Outlook-style bar docked at the side of a frame: a caption with the
// active pane's title, that pane's buttons (an image with its label under
// it) and, at the bottom, one tab per pane to switch between them. A click
// on a button sends its command to the frame as WM_COMMAND.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "ControlBar.h"

namespace fw {

class COutlookBar : public CControlBar {
public:
  static constexpr wchar_t kClassName[] = L"fw.OutlookBar";

  // name is the bar's own name (what the frame calls it); width in pixels.
  bool Create(CWnd* parent, UINT id, int width, const std::wstring& name);
  const std::wstring& GetName() const { return m_name; }

  // Appends a pane; returns its index, or -1.
  int AddPane(const std::wstring& title, int tabImage = -1);
  int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
  std::wstring GetPaneTitle(int pane) const;
  void SetActivePane(int pane);
  int GetActivePane() const { return m_active; }

  // The pane pictures (tabImage of AddPane), not owned: tabs in the tab
  // strip, caption beside the active pane's title in the caption (either
  // may be null).
  void SetTabImages(HIMAGELIST tabs, HIMAGELIST caption) {
    m_tabImages = tabs;
    m_captionImages = caption;
    Invalidate(FALSE);
  }
  HIMAGELIST GetTabImages() const { return m_tabImages; }
  HIMAGELIST GetCaptionImages() const { return m_captionImages; }
  // The images of a pane's buttons; not owned.
  void SetPaneImages(int pane, HIMAGELIST images);

  // Adds a button to pane. False for a bad pane or a command already there.
  bool AddButton(int pane, const std::wstring& label, UINT command, int image);
  bool RemoveButton(int pane, UINT command);
  void RemoveAllButtons(int pane);
  int GetButtonCount(int pane) const;
  // The command of button index of pane, 0 when out of range.
  UINT GetButtonCommand(int pane, int index) const;
  bool IsButtonChecked(int pane, UINT command) const;

  void EnableTextLabels(bool on);
  bool AreTextLabelsEnabled() const { return m_bLabels; }
  // Whether switching panes is animated; kept for the owner's settings.
  void EnableAnimation(bool on) { m_bAnimation = on; }
  bool IsAnimationEnabled() const { return m_bAnimation; }

  int CalcThickness(int length) override;
  // Each button's command state decides its checked (selected) look.
  void UpdateCmdUI(ICmdUITarget& target) override;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  struct Button {
    std::wstring label;
    UINT command;
    int image;
    bool checked;
  };
  struct Pane {
    std::wstring title;
    int tabImage;
    HIMAGELIST images;
    std::vector<Button> buttons;
    int scroll;  // first visible pixel of the button list
  };
  // Hit test results: a tab (index), a button (index), or nothing.
  struct Hit {
    enum Kind { None, Tab, Item } kind = None;
    int index = -1;
    bool operator==(const Hit& o) const { return kind == o.kind && index == o.index; }
    bool operator!=(const Hit& o) const { return !(*this == o); }
  };

  RECT CaptionRect() const;
  RECT TabRect(int pane) const;
  RECT ListRect() const;
  RECT ItemRect(int index) const;
  int ItemHeight() const;
  Hit HitTest(POINT pt) const;
  void ScrollBy(int delta);
  void Paint(HDC dc);
  void PaintItem(HDC dc, const Pane& pane, int index, const RECT& rc);
  // Draws the pane's picture of images at x, centred in top..bottom;
  // returns the x behind it (x itself without a picture).
  int PaintPanePicture(HDC dc, HIMAGELIST images, const Pane& pane, int x, int top, int bottom);
  void OnLButtonUp(POINT pt);

  std::wstring m_name;
  std::vector<Pane> m_panes;
  int m_active = -1;
  int m_width = 150;
  HIMAGELIST m_tabImages = nullptr;
  HIMAGELIST m_captionImages = nullptr;
  bool m_bLabels = true;
  bool m_bAnimation = true;
  Hit m_hot, m_pressed;
  bool m_bTracking = false;
};

}  // namespace fw
