#include "panels/um_dialog.h"

namespace core {

using um::Request;

UmDialogLogic::UmDialogLogic(uint32_t modelCode, uint16_t page, UmDialogHost* host, bool hostKeepsKinds)
    : series_(UmSeriesOf(modelCode)), page_(page), host_(host), hostKeepsKinds_(hostKeepsKinds) {}

bool UmDialogLogic::Request(const um::Request& request) {
  if (request.type == Request::Type::kWait) return true;
  if (hostKeepsKinds_) return host_ && host_->Send(request);
  pending_.push_back(request.kind);
  if (host_ && host_->Send(request)) return true;
  pending_.pop_back();
  return false;
}

bool UmDialogLogic::RequestRangeData() {
  const uint16_t count = series_ == UmSeries::kSpeedOnly ? 2 : 20;
  return Request(Request::Read(um::kRegRange, um::kKindRange, count));
}

uint16_t UmDialogLogic::OnReadReply(const um::Reply& reply) {
  const uint16_t kind = PopRequestKind(pending_);
  OnKindReply(kind, reply);
  return kind;
}

void UmDialogLogic::OnKindReply(uint16_t kind, const um::Reply& reply) {
  const size_t need = um::ReadReplySize(kind, series_);
  // A read reply too short for its kind answers it but carries nothing.
  if (reply.IsRead() && (reply.data == nullptr || reply.size < need)) return;
  switch (um::RouteOf(kind)) {
    case um::Route::kRange:
      if (!reply.IsRead() || !um::ParseRange(series_, reply.data, reply.size, &limits_)) break;
      if (series_ == UmSeries::kSpeedOnly) {
        if (host_) host_->SetGraphRange(0, 0, limits_.speedMax);
        if (host_) host_->RefreshMainDisplay();
        rangeLoaded_ = true;
      } else {
        if (host_) host_->SetGraphRange(1, 0, limits_.speedMax);
        Request(Request::Read(um::kRegStartStopKey, um::kKindStartStopKeyFirst));
      }
      break;
    case um::Route::kStartStopKeyFirst:
      if (!reply.IsRead()) break;
      startStopKey_ = static_cast<uint8_t>(reply.Word() & 0xFF);
      if (host_) host_->RefreshMainDisplay();
      rangeLoaded_ = true;
      break;
    case um::Route::kGeneralPage:
      if (host_) host_->GeneralPageReply(kind, reply);
      break;
    case um::Route::kSystemPage:
      if (host_) host_->SystemPageReply(kind, reply);
      break;
    case um::Route::kIgnore: break;
  }
}

UmDamagedReply UmDialogLogic::OnDamagedReply() {
  if (pending_.empty()) return UmDamagedReply::kNothing;
  const uint16_t head = pending_.front();
  uint32_t timer = 0;
  if (head == um::kKindGeneralA || head == um::kKindGeneralB) timer = kTimerRetryGeneral;
  if (head >= um::kKindDeviation && head <= um::kKind34) timer = kTimerRetryDeviation;
  if (head == um::kKindStartStopKey) timer = kTimerRetryStartStop;
  if (timer == 0) {
    pending_.pop_front();
    return UmDamagedReply::kDroppedHead;
  }
  pending_.clear();
  if (host_) host_->StartTimer(timer, 500);
  return UmDamagedReply::kRetry;
}

void UmDialogLogic::SwitchPage(uint16_t page) {
  if (page > 2 || host_ == nullptr) return;
  page_ = page;
  if (host_->KeyPadOpen()) host_->DestroyKeyPad();
  host_->StartTimer(kTimerCloseNotice, 100);
  if (host_->PageExists(page)) return;
  host_->CreatePage(page);
  if (page == 0 && rangeLoaded_) host_->RefreshMainDisplay();
  if (page == 1) Request(Request::Read(um::kRegGeneralA, um::kKindGeneralA));
  // The main display and the deviation limits need the limits: a dialog
  // opened on the general settings has never asked for them.
  if (page != 1 && !rangeLoaded_) RequestRangeData();
}

void UmDialogLogic::OnTimer(uint32_t id) {
  switch (id) {
    case kTimerAck:
      noticeShown_ = false;
      Request(Request::Write(um::kRegNoticeAck, um::kKindNoticeAck, 1));
      ResumePolling();
      break;
    case kTimerShowNotice:
      if (!notices_.Empty()) OpenNotify(notices_.Head(), true);
      break;
    case kTimerHoldOff: holdOff_ = false; break;
    case kTimerCloseNotice: DestroyNotice(); break;
    case kTimerRetryGeneral: Request(Request::Read(um::kRegGeneralA, um::kKindGeneralA)); break;
    case kTimerRetryDeviation: Request(Request::Read(um::kRegDeviation, um::kKindDeviation, 4)); break;
    case kTimerRetryStartStop: Request(Request::Read(um::kRegStartStopKey, um::kKindStartStopKey)); break;
    default: break;
  }
}

void UmDialogLogic::OnChildClosed(uintptr_t wParam, uint32_t code) {
  if (wParam != 0 || host_ == nullptr) return;
  if (code == kCodeKeyPadClosed) {
    // A close arriving after the key pad is gone (a second post) does nothing.
    if (!host_->KeyPadOpen()) return;
    if (!popupOpen_) host_->ShowPage(true);
    host_->DestroyKeyPad();
  } else if (code == kCodeNoticeClosed) {
    host_->StartTimer(kTimerCloseNotice, 100);
  }
}

void UmDialogLogic::OpenNotify(uint16_t code, bool forHead) {
  if (host_ == nullptr) return;
  host_->ShowPage(false);
  if (popupOpen_) return;
  host_->CreateNotice(code);
  popupOpen_ = true;
  popupForHead_ = forHead;
  popupCode_ = code;
  noticeShown_ = true;
}

void UmDialogLogic::OnNoticeOk(uint16_t code) {
  if (host_ == nullptr) return;
  if (code == 0 || code == 3) {
    OnChildClosed(0, kCodeNoticeClosed);
  } else {
    host_->StartTimer(kTimerAck, 100);
  }
}

void UmDialogLogic::ResumePolling() {
  if (host_ == nullptr) return;
  host_->ShowPage(true);
  holdOff_ = true;
  host_->StartTimer(kTimerCloseNotice, 100);
  host_->StartTimer(kTimerHoldOff, 1000);
}

void UmDialogLogic::DestroyNotice() {
  if (!popupOpen_) return;
  // Only a popup shown for the head of the list takes a code with it, and
  // only its own: a key-pad notice, or one whose bit cleared and was removed
  // already, leaves the waiting codes alone.
  if (popupForHead_) notices_.Remove(popupCode_);
  popupOpen_ = false;
  noticeShown_ = false;
  if (host_) {
    host_->DestroyNotice();
    if (!host_->KeyPadOpen()) host_->ShowPage(true);
  }
}

bool UmDialogLogic::OnStatusOffMain(const StatusRecord& record, uint32_t* marker) {
  if (page_ == 0 || series_ != UmSeries::kTempSpeed || !rangeLoaded_ || marker == nullptr) return false;
  if ((record.GetU8(43) & 0x08) != 0 || *marker != 0) return false;
  *marker = 1;
  SwitchPage(0);
  return true;
}

}  // namespace core
