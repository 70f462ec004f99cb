// The UM dialog without its window: the PendingRequestList and the reply
// routing, the range data, the notice flow with its timers, page switching
// and the close of the key pad. The window implements UmDialogHost and
// forwards its messages and timers here.
#pragma once

#include <cstdint>

#include "device/notice_latch.h"
#include "device/records.h"
#include "panels/panel_requests.h"
#include "panels/um_registers.h"

namespace core {

class UmDialogHost {
public:
  virtual ~UmDialogHost() = default;
  // Frames and queues a request; false when no frame could be made.
  virtual bool Send(const um::Request& request) = 0;
  virtual void StartTimer(uint32_t id, uint32_t ms) = 0;
  virtual void SetGraphRange(int graph, double minimum, double maximum) = 0;
  virtual void RefreshMainDisplay() = 0;
  // Page windows: whether page p exists; create it (destroying the others).
  virtual bool PageExists(uint16_t page) const = 0;
  virtual void CreatePage(uint16_t page) = 0;
  // Show and enable (true) or hide and disable (false) the current page.
  virtual void ShowPage(bool shown) = 0;
  virtual bool KeyPadOpen() const = 0;
  virtual void DestroyKeyPad() = 0;
  virtual void CreateNotice(uint16_t code) = 0;
  virtual void DestroyNotice() = 0;
  // Replies for the settings pages; false when that page does not exist.
  virtual bool GeneralPageReply(uint16_t kind, const um::Reply& reply) = 0;
  virtual bool SystemPageReply(uint16_t kind, const um::Reply& reply) = 0;
};

// What the document does with a damaged (bad CRC) read reply.
enum class UmDamagedReply : uint8_t { kNothing, kDroppedHead, kRetry };

class UmDialogLogic {
public:
  static constexpr uint32_t kTimerAck = 0, kTimerShowNotice = 1, kTimerHoldOff = 2, kTimerCloseNotice = 3;
  static constexpr uint32_t kTimerRetryGeneral = 13, kTimerRetryDeviation = 14, kTimerRetryStartStop = 15;
  static constexpr uint32_t kCodeKeyPadClosed = 1230, kCodeNoticeClosed = 3550;

  // hostKeepsKinds: the host's Send appends each request's kind to a list
  // of its own and pops it per reply (then OnKindReply is called with the
  // popped kind); otherwise this object keeps the PendingRequestList.
  UmDialogLogic(uint32_t modelCode, uint16_t page, UmDialogHost* host, bool hostKeepsKinds = false);

  UmSeries Series() const { return series_; }
  uint16_t Page() const { return page_; }
  const um::Limits& Limits() const { return limits_; }
  bool RangeLoaded() const { return rangeLoaded_; }
  uint32_t& LockFlag() { return lockFlag_; }
  bool NoticeShown() const { return noticeShown_; }
  bool HoldOff() const { return holdOff_; }
  bool NoticeOpen() const { return popupOpen_; }
  uint8_t& StartStopKeySetting() { return startStopKey_; }
  NoticeList& Notices() { return notices_; }
  PendingRequestList& Pending() { return pending_; }

  // Appends the kind, then has the host send; the kind is taken back when
  // no frame could be made, as no reply will come for it.
  bool Request(const um::Request& request);
  bool RequestRangeData();

  // A reply: pops the head kind and acts on it. Returns the kind.
  uint16_t OnReadReply(const um::Reply& reply);
  // The reply of a kind already popped.
  void OnKindReply(uint16_t kind, const um::Reply& reply);
  // A read reply that failed its CRC: by the head kind the list is emptied
  // and a re-read scheduled (kRetry: the document also empties its packet
  // queue), or the head dropped.
  UmDamagedReply OnDamagedReply();

  void SwitchPage(uint16_t page);
  void OnTimer(uint32_t id);
  // WM_USER+1 from a child.
  void OnChildClosed(uintptr_t wParam, uint32_t code);
  // code: the notice to show; forHead: it is the head of the list (timer 1),
  // as against the key pad's own notices 0 and 3.
  void OpenNotify(uint16_t code, bool forHead);
  // The popup's OK.
  void OnNoticeOk(uint16_t code);
  void ResumePolling();
  // Pages 1 and 2 of a series 0x16 device go back to the main display when
  // the device stops accepting settings; marker is the frame's lock marker.
  // True when the dialog switched.
  bool OnStatusOffMain(const StatusRecord& record, uint32_t* marker);

private:
  void DestroyNotice();

  UmSeries series_;
  uint16_t page_;
  UmDialogHost* host_;
  bool hostKeepsKinds_;
  PendingRequestList pending_;
  um::Limits limits_;
  bool rangeLoaded_ = false;
  uint32_t lockFlag_ = 0;
  bool noticeShown_ = false;
  bool holdOff_ = false;
  uint8_t startStopKey_ = 0;
  NoticeList notices_;
  bool popupOpen_ = false;
  bool popupForHead_ = false;
  uint16_t popupCode_ = 0;
};

// Counts the handlers of a window that are running (one of them may wait in
// a message pump); a close asked for meanwhile is carried out when the last
// one returns, so no window is deleted under its own handler and nothing is
// written for a window that is closing.
class UmHandlerGuard {
public:
  class Scope {
  public:
    explicit Scope(UmHandlerGuard& g) : g_(g) { ++g_.depth_; }
    ~Scope() { --g_.depth_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    UmHandlerGuard& g_;
  };
  bool Busy() const { return depth_ > 0; }
  // True when the close may happen now; otherwise it is remembered.
  bool RequestClose() {
    closing_ = true;
    return depth_ == 0;
  }
  bool Closing() const { return closing_; }
  // After a handler returned: true once when a remembered close is due.
  bool TakeDueClose() {
    if (depth_ != 0 || !closing_ || done_) return false;
    done_ = true;
    return true;
  }

private:
  int depth_ = 0;
  bool closing_ = false;
  bool done_ = false;
};

}  // namespace core
