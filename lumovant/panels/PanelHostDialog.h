// The common part of the PT, UM and TBX dialogs: each is the host through
// which its pages reach the device. Every request it frames is kept, with
// its RequestKind, in the list of pending requests until the reply that
// answers it comes (core::PendingRequests): the document tells the dialog
// of each frame written to the port and hands over each reply, which goes
// to the request it answers, or nowhere.
#pragma once

#include "panels/PanelDialog.h"
#include "panels/panel_requests.h"
#include "device/modbus_parser.h"
#include "panels/panel_reply_route.h"
#include "panels/pending_requests.h"

class CPanelHostDialog : public CPanelDialog {
public:
  // Where a kind goes when its request is framed.
  enum class KindRule {
    kAlways,      // UM and TBX, and every read: the kind is appended, 0 included
    kUnlessNone,  // PT writes: kind 0 is not appended
  };

  // A reply to one of the dialog's requests, from the document, read at
  // arrivalMs (the system tick count): function 4 with the register data
  // behind the byte count (count = the byte count), or a write echo
  // (function 6 or 16) with its bytes from the function code on (count 7
  // for function 6, 4 for function 16). It goes to the oldest written
  // request it answers, after the requests whose time-out passed are
  // dropped; one that answers none is dropped. A reply shorter than its
  // kind needs (RequiredReplyBytes) answers its request but goes no
  // further; any other goes to OnReadReply. Returns the kind answered
  // (kRequestKindNone when none).
  uint16_t DeliverReply(uint8_t function, const uint8_t* data, uint32_t count, uint32_t arrivalMs);
  // The document wrote a frame to the port at nowMs, at that speed: the
  // request it carries starts waiting for its reply.
  void OnFrameWritten(const uint8_t* frame, uint32_t length, uint32_t nowMs, uint32_t baud);

  // The kinds waiting, oldest first.
  core::PendingRequestList GetPendingRequests() const { return m_pending.Kinds(); }
  const core::PendingRequests& PendingRequests() const { return m_pending; }
  // During OnReadReply: the tag of the request the reply answers.
  uint16_t ReplyTag() const { return m_nReplyTag; }
  // Empties the list (the Windows tests start from a known one).
  void ClearPendingRequests() { m_pending.Clear(); }
  // A panel action of the reply parser (a reply, a refusal, a damaged frame,
  // a reply the dialog cannot take now, a damaged UM read) carried out on
  // the requests (core::RoutePanelAction); a reply that answers one goes on
  // as DeliverReply says. Returns the UM timer the document restarts after
  // emptying its packet queue, or 0.
  int OnParseAction(const core::ParseAction& action);

protected:
  CPanelHostDialog(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress)
      : CPanelDialog(deviceNumber, modelCode, slaveAddress, kMainPanelClosed) {}

  // The reply of a request of kind `kind` (never 0: a reply that found the
  // list empty is not handed on), with at least RequiredReplyBytes bytes.
  virtual void OnReadReply(uint16_t /*kind*/, uint8_t /*function*/, const uint8_t* /*data*/, uint32_t /*count*/) {}
  // The bytes a reply of this kind and function must bring; 0 by default.
  virtual uint32_t RequiredReplyBytes(uint16_t /*kind*/, uint8_t /*function*/) const { return 0; }

  // The four request helpers. Each appends the request by the kind's rule,
  // then frames it. The request is taken back out when no frame reached the
  // packet queue (none could be made, no document, a full queue) or when
  // the frame was dropped as equal to the last one queued: one frame sent,
  // one request waiting for its reply. A read's tag comes back with its
  // reply (ReplyTag).
  bool QueueReadInputRegisters(uint16_t startRegister, uint16_t count, uint16_t kind, uint16_t tag = 0);
  bool QueueWriteRegister(uint16_t reg, uint16_t value, uint16_t kind, KindRule rule);
  bool QueueWriteValue(uint16_t reg, bool floatForm, double value, uint16_t kind, KindRule rule);
  bool QueueWriteBlock(uint16_t reg, const uint8_t* data, int length, uint16_t kind, KindRule rule);

  // A frame alone in the packet queue is written at once, otherwise the
  // form view's timer 2 writes the head later.
  PanelPacketResult QueueFrame(const uint8_t* frame, uint32_t length) override;
  bool ReportsMissingLibrary() const override { return true; }

private:
  template <typename Frame>
  bool Queue(const core::PanelRequest& request, bool append, Frame frame);

  // A reply that answered a request goes to OnReadReply when it brings the
  // bytes its kind needs.
  void Hand(const core::PanelRoute& route, const core::ParseAction& reply);

  core::PendingRequests m_pending;
  uint16_t m_nReplyTag = 0;
};
