// The common part of the PT, UM and TBX dialogs: each is the host through
// which its pages reach the device. Every request it frames records its
// RequestKind in the PendingRequestList, and every reply the document hands
// to OnReadReply takes the head kind, which says what the reply answers.
#pragma once

#include "panels/PanelDialog.h"
#include "panels/panel_requests.h"

class CPanelHostDialog : public CPanelDialog {
public:
  // A reply to one of the dialog's requests: the register data behind the
  // byte count of a read reply (size = the byte count), or the write echo
  // from its function byte on. Returns the kind it answers (the popped head,
  // kRequestKindNone when the list was empty). The stand-ins route nothing.
  virtual uint16_t OnReadReply(const uint8_t* data, uint32_t size);

  const core::PendingRequestList& GetPendingRequests() const { return m_lstPending; }
  // The document empties the list after a damaged reply to some kinds.
  void ClearPendingRequests() { m_lstPending.clear(); }
  // The document drops the head after an exception or unknown reply.
  void DropPendingHead() { core::PopRequestKind(m_lstPending); }

protected:
  CPanelHostDialog(uint32_t deviceNumber, uint32_t modelCode, uint16_t slaveAddress)
      : CPanelDialog(deviceNumber, modelCode, slaveAddress, kMainPanelClosed, PanelWrite::kWriteLoneOrLater) {}

  // Function 4: appends kind, then frames slave, 4, start, count. False when
  // no frame could be made (no window, no packet maker); the kind is then
  // taken back, since no reply will come for it to pair with.
  bool QueueReadInputRegisters(uint16_t startRegister, uint16_t count, uint16_t kind);
  // Function 6: appends kind (unless it is 0 and appendNone is false), then
  // frames slave, 6, register, value.
  bool QueueWriteRegister(uint16_t reg, uint16_t value, uint16_t kind, bool appendNone);

  core::PendingRequestList m_lstPending;

private:
  bool Queue(const core::ModbusRequest& request, uint16_t kind, bool append);
};
