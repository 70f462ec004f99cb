// The common part of the PT, UM and TBX dialogs: each is the host through
// which its pages reach the device. Every request it frames records its
// RequestKind in the PendingRequestList, and every reply the document hands
// over takes the head kind, which says what the reply answers.
#pragma once

#include "panels/PanelDialog.h"
#include "panels/panel_requests.h"

class CPanelHostDialog : public CPanelDialog {
public:
  // Where a kind goes when its request is framed.
  enum class KindRule {
    kAlways,      // UM and TBX, and every read: the kind is appended, 0 included
    kUnlessNone,  // PT writes: kind 0 is not appended
  };

  // A reply to one of the dialog's requests, from the document: function 4
  // with the register data behind the byte count (count = the byte count),
  // or a write echo (function 6 or 16) with its bytes from the function code
  // on (count 7 for function 6, 4 for function 16). Takes the head kind;
  // a reply shorter than that kind needs (RequiredReplyBytes) is dropped
  // after the pop, any other goes to OnReadReply. Returns the popped kind
  // (kRequestKindNone when the list was empty).
  uint16_t DeliverReply(uint8_t function, const uint8_t* data, uint32_t count);

  const core::PendingRequestList& GetPendingRequests() const { return m_lstPending; }
  // The document empties the list after a damaged reply to some kinds.
  void ClearPendingRequests() { m_lstPending.clear(); }
  // The document drops the head after an exception or unknown reply.
  void DropPendingHead() { core::PopRequestKind(m_lstPending); }

protected:
  CPanelHostDialog(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress)
      : CPanelDialog(deviceNumber, modelCode, slaveAddress, kMainPanelClosed) {}

  // The reply of a request of kind `kind` (never 0: a reply that found the
  // list empty is not handed on), with at least RequiredReplyBytes bytes.
  virtual void OnReadReply(uint16_t /*kind*/, uint8_t /*function*/, const uint8_t* /*data*/, uint32_t /*count*/) {}
  // The bytes a reply of this kind and function must bring; 0 by default.
  virtual uint32_t RequiredReplyBytes(uint16_t /*kind*/, uint8_t /*function*/) const { return 0; }

  // The four request helpers. Each appends the kind by rule, then frames the
  // request. The kind is taken back out when no frame reached the packet
  // queue (none could be made, no document, a full queue) or when the frame
  // was dropped as equal to the last one queued: one frame sent, one kind
  // waiting for its reply.
  bool QueueReadInputRegisters(uint16_t startRegister, uint16_t count, uint16_t kind);
  bool QueueWriteRegister(uint16_t reg, uint16_t value, uint16_t kind, KindRule rule);
  bool QueueWriteValue(uint16_t reg, bool floatForm, double value, uint16_t kind, KindRule rule);
  bool QueueWriteBlock(uint16_t reg, const uint8_t* data, int length, uint16_t kind, KindRule rule);

  // A frame alone in the packet queue is written at once, otherwise the
  // form view's timer 2 writes the head later.
  PanelPacketResult QueueFrame(const uint8_t* frame, uint32_t length) override;
  bool ReportsMissingLibrary() const override { return true; }

  core::PendingRequestList m_lstPending;

private:
  template <typename Frame>
  bool Queue(uint16_t kind, bool append, Frame frame);
};
