// The PT Program page without its window: program operation. It follows
// every StatusRecord (program number, counters, lamps, notices, run and
// hold state), puts an idle controller into program mode, reads the block
// of the selected program and turns keys, entries and replies of kinds 8
// to 16 into requests. The window draws the view and carries out the
// effects; it also forwards time-event and run-information replies to the
// child pages that are open.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "device/records.h"
#include "panels/pt_host.h"
#include "panels/pt_map.h"
#include "panels/pt_panel.h"
#include "panels/pt_program_block.h"

namespace core {

constexpr uint32_t kPtProgramKeyFirst = 2320;  // viewer, number, settings, RUN, STOP, advance, HOLD, RESUME
constexpr uint32_t kPtProgramBoxFirst = 2310;  // nine value boxes
constexpr int kPtProgramKeys = 8;
constexpr int kPtProgramBoxes = 9;
constexpr uint16_t kPtPageRequestBasic = 1110;
// Close codes the page receives (WM_USER+1 lParam).
constexpr uint32_t kPtViewerClosed = 1111;
constexpr uint32_t kPtSettingsClosed = 1113;
constexpr uint32_t kPtNoticeClosed = 2880;
constexpr uint32_t kPtOpenViewer = 1000;  // wParam of 1113: open the viewer next

// Run-command states of the Program page.
enum class PtProgramRun : uint16_t { kIdle = 0, kModeSent = 1, kShown = 2, kInactive = 3 };

// What the dialog lends the page. The page writes the dialog's program
// number and program buffer through the pointers (both may be null).
struct PtProgramHost {
  PtNoticeQueue* notices = nullptr;
  bool fahrenheit = false;
  uint16_t* programNo = nullptr;
  PtProgramBuffer* buffer = nullptr;
  // With a block reply: the program its read asked for (the tag of the
  // request it answers); 0 when unknown, and such a block is not taken.
  int blockProgram = 0;
};

struct PtProgramEffects {
  std::vector<PtRequest> requests;
  std::vector<std::pair<uint32_t, uint32_t>> timers;      // the page's: id, ms
  std::vector<std::pair<uint32_t, uint32_t>> hostTimers;  // the dialog's: id, ms
  std::vector<uint16_t> pageRequests;                     // WM_PAGE_REQUEST codes
  bool openViewer = false;
  bool closeViewer = false;
  bool openSettings = false;
  bool closeSettings = false;
  bool settingsShowNumber = false;  // the open settings menu shows the new number
  bool settingsRefresh = false;     // the open settings menu runs SetProgramData
};

// Where a reply of kinds 11 to 15 goes: the time-event page or the
// run-information page, when open. Echoes of block writes go nowhere.
enum class PtProgramForward : uint8_t { kNone, kTimeEvent, kRunInfo };
PtProgramForward PtProgramForwardOf(uint16_t kind, uint8_t function);

class PtProgramPage {
public:
  struct Item {
    bool shown = false;
    bool enabled = false;
  };
  enum Key { kView, kNumber, kSettings, kRun, kStop, kAdvance, kHold, kResume };

  explicit PtProgramPage(uint32_t modelCode);

  void Create(const PtProgramHost& host);
  void OnStatus(const StatusRecord& r, const PtProgramHost& host);
  // A reply of kind 8..16: register data for function 4, else the echo
  // from its function code on.
  void OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count, const PtProgramHost& host);
  void OnTimer(uint32_t id, const PtProgramHost& host);
  void OnKey(uint32_t id);
  void OnValueEdit(uint32_t wParam, int32_t code);
  void OnValueEntered(uint32_t boxId, int32_t value);
  void OnChildClosed(uint32_t wParam, uint32_t code);
  // The temperature box shows the block's first parameter temperature.
  void RefreshValues(const PtProgramHost& host);
  void ShowPageControls(bool show);
  // The page is destroyed: the dialog's buffer is emptied.
  void Destroy(const PtProgramHost& host);

  void SetRunCommand(PtProgramRun s) { m_run = s; }
  PtProgramRun RunCommand() const { return m_run; }
  PtSeries Series() const { return m_series; }
  bool Running() const { return m_running; }
  bool ViewerOpen() const { return m_viewer; }
  bool SettingsOpen() const { return m_settings; }
  const ProgramBlock& Record() const { return m_record; }

  const Item& KeyItem(int i) const { return m_keys[i]; }
  const Item& BoxItem(int i) const { return m_boxItems[i]; }
  PtPanelEditor& Box(int i) { return m_boxes[i]; }
  // The temperature box: 2314 for group A, 2315 otherwise (index 4 or 5).
  int TemperatureBox() const { return m_series == PtSeries::kGroupA ? 4 : 5; }
  // Bitmap of picture group g (0..5), index i; 0 = none.
  int Picture(int group, int index) const { return m_pictures[group][index]; }

  PtProgramEffects TakeEffects();

private:
  void SetKey(int k, bool shown, bool enabled);
  void Indicator(int group, int index, bool on);
  void ShowProgram(const StatusRecord& r, const PtProgramHost& host);
  void StateZero(const StatusRecord& r);
  void Notices(const StatusRecord& r, const PtProgramHost& host);
  void RunFlag(const StatusRecord& r, const PtProgramHost& host);
  void LiveValues(const StatusRecord& r, const PtProgramHost& host);
  void ReadBlock(const PtProgramHost& host);
  bool ReadBlockOf(int program);
  void OpenSettings();
  // The block of the program the device reports selected has been read.
  bool BlockRead() const { return m_blockProgram != 0 && m_blockProgram == m_program; }
  void Write(uint16_t reg, uint16_t value, uint16_t kind);
  void ShowTemperature(int box, double celsius, const PtProgramHost& host);
  void ForceCounters();
  void OpenViewer();

  PtSeries m_series;
  PtProgramRegisters m_regs;
  PtProgramRun m_run = PtProgramRun::kInactive;
  bool m_created = false;
  bool m_armed = false;       // notices may be raised
  bool m_first = false;       // first status handled
  bool m_firstBlock = false;  // first block received
  bool m_startSkip = false;   // the first program temperature after a start was skipped
  bool m_running = false;
  bool m_viewer = false;
  bool m_settings = false;
  int m_program = 0;              // the program the device reports selected
  int m_blockProgram = 0;         // the program of the last block received
  bool m_settingsWanted = false;  // the settings key waits for the block
  StatusRecord m_last;
  ProgramBlock m_record;
  Item m_keys[kPtProgramKeys];
  Item m_boxItems[kPtProgramBoxes];
  std::vector<PtPanelEditor> m_boxes;
  int m_pictures[6][3] = {};
  PtProgramEffects m_fx;
};

}  // namespace core
