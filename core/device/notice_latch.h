// Device notices of the PT and UM families: which status-bit edges ask for a
// notice popup, and how a requested notice reaches the family dialog.
//
// A notice is requested when a listed status bit rises between the previous
// and the new StatusRecord. The request is latched: nothing else is
// requested until the latch is handed over to the family dialog. With no
// dialog open, the hand-over asks the view to open the main panel (once, by
// the pending flag) and keeps the latch, so the notice reaches the dialog
// with the first decode after the panel exists. The dialog's list holds each
// code at most once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/records.h"

namespace core {

// The notice list of a PT or UM dialog: a FIFO of 16-bit notice codes, each
// code at most once (so it never holds more than 65536 entries).
class NoticeList {
public:
  bool Empty() const { return codes_.empty(); }
  size_t Size() const { return codes_.size(); }
  bool Contains(uint16_t code) const;
  // Appends the code unless it is listed already; true when it was added.
  bool AppendUnique(uint16_t code);
  // The oldest code; 0 when the list is empty (check Empty first).
  uint16_t Head() const { return codes_.empty() ? 0 : codes_.front(); }
  void PopHead();
  // Removes the code wherever it stands; true when it was listed.
  bool Remove(uint16_t code);
  void Clear() { codes_.clear(); }

private:
  std::vector<uint16_t> codes_;
};

// The family dialog as the latch sees it. The document passes a null
// pointer while the dialog does not exist.
struct NoticeDialog {
  NoticeList* list = nullptr;  // the dialog's notice list (not owned; may be null)
  bool popupShown = false;     // a notice popup is on show
  uint16_t page = 0;           // current page number (0 is the main page)
};

enum class NoticeFamily : uint8_t { kPt, kUm };

// Timers the hand-over asks for.
constexpr uint32_t kNoticeOpenPanelTimerId = 12;  // the form view's: opens the main panel
constexpr uint32_t kNoticeOpenPanelDelayMs = 500;
constexpr uint32_t kNoticeShowTimerId = 1;  // the dialog's: shows the head notice
constexpr uint32_t kNoticeShowDelayMs = 10;

// What the document does after a hand-over.
struct NoticeHandOver {
  bool startOpenPanelTimer = false;  // start the view's timer 12 (500 ms)
  bool startShowTimer = false;       // start the dialog's timer 1 (10 ms)
  bool appended = false;             // the code was added to the dialog's list
  uint16_t code = 0;                 // the code handed over (when a dialog was there)
};

class NoticeLatch {
public:
  // Looks for a rising notice bit between previous and next. PT looks only
  // while no PT dialog exists; UM looks while no UM dialog exists or while
  // it is on a page other than 0. Of several rising bits only the first in
  // the family's order counts, and only while no notice is latched.
  // Returns true when a notice was requested.
  bool Detect(NoticeFamily family, uint32_t modelCode, const StatusRecord& previous, const StatusRecord& next,
              const NoticeDialog* dialog);

  // The hand-over at the end of a decode; does nothing while no notice is
  // latched. dialog is null while the family dialog does not exist.
  NoticeHandOver HandOver(NoticeDialog* dialog);

  uint8_t Code() const { return code_; }
  bool Pending() const { return pending_; }
  bool Latched() const { return latched_; }

private:
  uint8_t code_ = 0;
  bool pending_ = false;
  bool latched_ = false;
};

}  // namespace core
