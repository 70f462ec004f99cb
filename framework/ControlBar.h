// A bar docked along one side of a frame: toolbar, status bar, Outlook bar.
// The frame lays its bars out in the order they were added, each taking a
// strip of what is left, and gives the rest to its client window.
#pragma once
#include "Wnd.h"

namespace fw {

enum class DockSide { Top, Bottom, Left, Right };

// The enabled and checked state of one command, filled in by whoever
// handles the command; handled stays false when nobody does (the item is
// then shown disabled).
struct CCmdUI {
  UINT id = 0;
  bool enabled = true;
  bool checked = false;
  bool handled = false;
  void Enable(bool on = true) {
    enabled = on;
    handled = true;
  }
  void SetCheck(bool on = true) {
    checked = on;
    handled = true;
  }
};

// Asked for the state of each command a bar shows.
class ICmdUITarget {
public:
  virtual ~ICmdUITarget() = default;
  virtual void UpdateCmdUI(CCmdUI& ui) = 0;
};

class CControlBar : public CWnd {
public:
  DockSide GetDockSide() const { return m_dock; }
  void SetDockSide(DockSide side) { m_dock = side; }
  // Thickness across the docking side (height for top and bottom bars,
  // width for side bars), given the length along it.
  virtual int CalcThickness(int length) = 0;
  // Brings the state of the bar's commands up to date.
  virtual void UpdateCmdUI(ICmdUITarget& /*target*/) {}

protected:
  DockSide m_dock = DockSide::Top;
};

}  // namespace fw
