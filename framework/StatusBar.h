// The status bar (the common msctls_statusbar32, painted in the silver
// look): a stretching message pane and indicator panes sized by their text.
#pragma once
#include <string>
#include <vector>

#include "ControlBar.h"

namespace fw {

// Indicator ids: each names the string its pane shows while it is on. The
// lock-key indicators follow the keyboard by themselves.
constexpr UINT kIdSeparator = 0;  // the message pane
constexpr UINT kIdIndicatorCaps = 0xE041;
constexpr UINT kIdIndicatorNum = 0xE042;
constexpr UINT kIdIndicatorScrl = 0xE043;

class CStatusBar : public CControlBar {
public:
  bool Create(CWnd* parent, UINT id);
  // Pane i shows indicator ids[i]; kIdSeparator takes the room the others leave.
  bool SetIndicators(const UINT* ids, int count);
  int GetPaneCount() const { return static_cast<int>(m_ids.size()); }
  UINT GetItemID(int index) const;
  void SetPaneText(int index, const std::wstring& text);
  std::wstring GetPaneText(int index) const;

  int CalcThickness(int length) override;
  void UpdateCmdUI(ICmdUITarget& target) override;

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void LayoutPanes();
  void Paint(HDC dc);
  HFONT Font() const;

  std::vector<UINT> m_ids;
  std::vector<int> m_widths;  // of the indicator panes; the message pane stretches
};

}  // namespace fw
