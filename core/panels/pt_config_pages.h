// The General and Calibration pages of the PT configuration menu without
// their windows: which panels exist, what each shows, what an entry keeps
// and what a save writes. The windows mirror the panels' state into their
// value panels and send the requests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panels/pt_config_map.h"

namespace core {

// What a page wants one of its value panels to be.
struct PtConfPanel {
  uint32_t id = 0;
  uint16_t kind = 0;
  uint16_t tag = 0;
  bool exists = false;
  bool visible = false;
  bool hasValue = false;
  double value = 0.0;  // in the shown scale
  bool boundsOn = false;
  PtBounds bounds;
  // The panel's text ("" while it shows nothing).
  std::string Text() const;
  void Show(double v) {
    hasValue = true;
    value = v;
  }
};

// A bitmap button of a page.
struct PtConfButton {
  bool exists = false;
  bool shown = false;
  bool enabled = false;
};

struct PtRect {
  int left, top, right, bottom;
};

// Registers 3 and 4. Panel 0 is 2660 (register 3, shown for group B only
// with its pictures; a plain number for codes outside A and B; none for A),
// panel 1 is 2661 (register 4).
class PtConfGeneral {
public:
  static constexpr uint32_t kPanel3 = 2660;
  static constexpr uint32_t kPanel4 = 2661;
  static constexpr uint32_t kSave = 2670;
  static constexpr uint32_t kClose = 2671;

  explicit PtConfGeneral(const PtConfigHost& host);

  // A reply of kind 18 or 19 (register data); other kinds and lengths are
  // dropped.
  void OnReadReply(uint16_t kind, const uint8_t* data, uint32_t count);
  // WM_VALUE_ENTERED from a panel.
  void OnValueEntered(uint32_t id, int32_t value);
  // The writes of a save; the page closes after it.
  std::vector<PtRequest> Save(const PtConfigHost& host) const;

  const PtConfPanel& Panel(int i) const { return m_panels[i]; }
  PtRect PanelRect(int i) const;
  // Digit origin of panel i.
  void PanelOrigin(int i, int* x, int* y) const;
  int Background() const;  // 0 = none
  int16_t Entered(int i) const { return m_entered[i]; }

private:
  PtConfigGroup m_group;
  PtConfPanel m_panels[2];
  int16_t m_entered[2] = {-1, -1};  // -1: nothing entered
};

// The six calibration temperatures. They are kept in Celsius, as read or
// as entered, and shown converted into the current scale, so a refresh or
// a change of scale never converts a shown text twice.
class PtConfCalibration {
public:
  static constexpr uint32_t kFirstPanel = 2710;
  static constexpr uint32_t kSave = 2720;
  static constexpr uint32_t kClose = 2721;
  static constexpr int kBackground = 118;

  explicit PtConfCalibration(const PtConfigHost& host);

  // item = kind - 20: 0 the read block (48 bytes), 1-6 the write echoes,
  // which change nothing.
  void OnReadReply(int item, const uint8_t* data, uint32_t count, const PtConfigHost& host);
  void OnValueEntered(uint32_t id, int32_t value, const PtConfigHost& host);
  // The range pair arrived or the scale changed: new bounds, values shown
  // again in the current scale.
  void Refresh(const PtConfigHost& host);
  std::vector<PtRequest> Save(const PtConfigHost& host) const;

  const PtConfPanel& Panel(int i) const { return m_panels[i]; }
  static PtRect PanelRect(int i);
  double Stored(int i) const { return m_celsius[i]; }
  bool Modified(int i) const { return m_modified[i]; }

private:
  void ShowAll(const PtConfigHost& host);

  PtConfPanel m_panels[kPtCalibrationPanels];
  bool m_known[kPtCalibrationPanels] = {};
  double m_celsius[kPtCalibrationPanels] = {};
  bool m_modified[kPtCalibrationPanels] = {};
};

}  // namespace core
