// The PT digital input and output pages without their windows: the menu
// page that owns the five blocks, reads them and writes the changed ones,
// and its three sub-pages (inputs, one output at a time, times and
// temperatures), which edit the blocks in place and flag what they change.
#pragma once

#include <cstdint>
#include <vector>

#include "panels/pt_config_map.h"
#include "panels/pt_config_pages.h"

namespace core {

// Two inputs, each with two functions drawn by an off and an on picture:
// buttons 2810 + 4j + {0 first off, 1 first on, 2 second off, 3 second on}.
class PtConfDioInputs {
public:
  static constexpr uint32_t kFirstButton = 2810;
  static constexpr int kButtons = 8;
  static constexpr int kBackground = 120;

  PtConfDioInputs();
  // An input block arrived (kind 27 or 28; a null block keeps the one held).
  void SetData(DigitalInputBlock* block, uint16_t kind);
  void OnButton(uint32_t id);

  const PtConfButton& Button(int i) const { return m_buttons[i]; }
  static int ButtonBitmap(int i);
  static void ButtonPosition(int i, int* x, int* y);
  bool Modified(int input) const { return m_modified[input]; }

private:
  void ShowMode(int input);

  PtConfButton m_buttons[kButtons];
  DigitalInputBlock* m_blocks[2] = {};  // the menu page's, not owned
  bool m_modified[2] = {};
};

// One output's function (ten pictures, each an off and an on button at
// 2840 + 2k and 2841 + 2k), the value toggle 2860/2861 of functions 2 and 5,
// a temperature panel (2830) and a whole-number panel (2831).
class PtConfDioOutput {
public:
  static constexpr uint32_t kFirstButton = 2840;
  static constexpr int kFunctions = 10;
  static constexpr uint32_t kToggleFirst = 2860;
  static constexpr uint32_t kToggleSecond = 2861;
  static constexpr uint32_t kTemperaturePanel = 2830;
  static constexpr uint32_t kWholePanel = 2831;
  static constexpr uint16_t kNoFunction = 10;
  static constexpr int kBackground = 121;

  explicit PtConfDioOutput(const PtConfigHost& host);
  // A block arrived (kind 29-31 with it), a tab chose one (kind, null), or
  // the scale or range changed (kind 0, null).
  void RefreshValues(uint16_t kind, DigitalOutputBlock* block, const PtConfigHost& host);
  void OnButton(uint32_t id, const PtConfigHost& host);
  void OnValueEntered(uint32_t id, int32_t value, const PtConfigHost& host);

  // Button i: 0-19 the function pictures, 20 and 21 the value toggle.
  const PtConfButton& Button(int i) const { return m_buttons[i]; }
  static int ButtonBitmap(int i, PtConfigGroup g);
  static void ButtonPosition(int i, int* x, int* y);
  const PtConfPanel& Temperature() const { return m_temperature; }
  const PtConfPanel& Whole() const { return m_whole; }
  uint16_t ShownKind() const { return m_kind; }
  bool Modified(int output) const { return m_modified[output]; }

private:
  DigitalOutputBlock* Shown() const;
  void ShowFunction(uint16_t f, const PtConfigHost& host);
  void SelectValue(bool second, const PtConfigHost& host);

  PtConfButton m_buttons[2 * kFunctions + 2];
  PtConfPanel m_temperature;
  PtConfPanel m_whole;
  bool m_second = false;  // the temperature panel edits value2
  uint16_t m_kind = 0;
  DigitalOutputBlock* m_blocks[3] = {};  // the menu page's, not owned
  bool m_modified[3] = {};
};

// The time of each of the five channels and the temperature of each
// output: items 0, 1 the inputs, 2-4 the outputs.
class PtConfDioSet {
public:
  static constexpr uint32_t kFirstItem = 2870;
  static constexpr int kItems = 5;
  static constexpr uint32_t kTimePanel = 2860;
  static constexpr uint32_t kTemperaturePanel = 2861;
  static constexpr int kBackground = 122;

  explicit PtConfDioSet(const PtConfigHost& host);
  void OnInput(uint16_t kind, DigitalInputBlock* block, const PtConfigHost& host);
  void OnOutput(uint16_t kind, DigitalOutputBlock* block, const PtConfigHost& host);
  // The scale or range changed.
  void Refresh(const PtConfigHost& host);
  void OnButton(uint32_t id, const PtConfigHost& host);
  void OnValueEntered(uint32_t id, int32_t value, const PtConfigHost& host);

  const PtConfButton& Item(int i) const { return m_items[i]; }
  static int ItemBitmap(int i);
  static void ItemPosition(int i, int* x, int* y);
  const PtConfPanel& Time() const { return m_time; }
  const PtConfPanel& Temperature() const { return m_temperature; }
  int Current() const { return m_current; }
  bool Modified(int item) const { return m_modified[item]; }

private:
  bool Arrived(int item) const { return item < 2 ? m_inputs[item] != nullptr : m_outputs[item - 2] != nullptr; }
  void SelectItem(int item, const PtConfigHost& host);
  void Bounds(const PtConfigHost& host);

  PtConfButton m_items[kItems];
  PtConfPanel m_time;
  PtConfPanel m_temperature;
  int m_current = -1;  // none until the first full set arrived
  bool m_firstSet = false;
  DigitalInputBlock* m_inputs[2] = {};    // the menu page's, not owned
  DigitalOutputBlock* m_outputs[3] = {};  // the menu page's, not owned
  bool m_modified[kItems] = {};
};

// The menu page: five tabs over the three sub-pages, save and close.
class PtConfDio {
public:
  static constexpr uint32_t kFirstTab = 2770;
  static constexpr int kTabs = 5;
  static constexpr uint32_t kSave = 2775;
  static constexpr uint32_t kClose = 2776;
  static constexpr int kBackground = 119;
  enum class SubPage : uint8_t { kInputs, kOutput, kSet };

  explicit PtConfDio(const PtConfigHost& host);
  PtConfDio(const PtConfDio&) = delete;
  PtConfDio& operator=(const PtConfDio&) = delete;

  // The reads, one per 500 ms step from the page's creation.
  PtReadSequence& Reads() { return m_reads; }
  void OnReadReply(uint16_t kind, const uint8_t* data, uint32_t count, const PtConfigHost& host);
  // A tab (2770-2774).
  void OnTab(uint32_t id, const PtConfigHost& host);
  // The writes of a save, in block order; the page closes after it.
  std::vector<PtRequest> Save(const PtConfigHost& host) const;
  void Refresh(const PtConfigHost& host);

  const PtConfButton& Tab(int i) const { return m_tabs[i]; }
  bool TabsEnabled() const { return m_tabsEnabled; }
  SubPage Front() const { return m_front; }
  PtConfDioInputs& Inputs() { return m_di; }
  PtConfDioOutput& Output() { return m_do; }
  PtConfDioSet& Set() { return m_set; }
  const DigitalInputBlock& Input(int i) const { return m_inputs[i]; }
  const DigitalOutputBlock& OutputBlock(int i) const { return m_outputs[i]; }

private:
  void MarkTab(int selected);

  PtReadSequence m_reads;
  PtConfButton m_tabs[kTabs];
  bool m_tabsEnabled = false;
  SubPage m_front = SubPage::kInputs;
  DigitalInputBlock m_inputs[2];
  DigitalOutputBlock m_outputs[3];
  PtConfDioInputs m_di;
  PtConfDioOutput m_do;
  PtConfDioSet m_set;
};

}  // namespace core
