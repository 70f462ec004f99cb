#include "panels/PanelHostDialog.h"

uint16_t CPanelHostDialog::OnReadReply(const uint8_t* /*data*/, uint32_t /*size*/) {
  return core::PopRequestKind(m_lstPending);
}

bool CPanelHostDialog::QueueReadInputRegisters(uint16_t startRegister, uint16_t count, uint16_t kind) {
  const uint8_t slave = static_cast<uint8_t>(m_nSlaveAddress);
  return Queue(core::BuildReadInputRegistersRequest(slave, startRegister, count), kind, true);
}

bool CPanelHostDialog::QueueWriteRegister(uint16_t reg, uint16_t value, uint16_t kind, bool appendNone) {
  const uint8_t slave = static_cast<uint8_t>(m_nSlaveAddress);
  return Queue(core::BuildWriteRegisterRequest(slave, reg, value), kind, appendNone || kind != core::kRequestKindNone);
}

bool CPanelHostDialog::Queue(const core::ModbusRequest& request, uint16_t kind, bool append) {
  // The kind goes in first: the packet maker delivers the frame before it
  // returns, and the frame may be written at once.
  if (append) m_lstPending.push_back(kind);
  if (SendRequest(request)) return true;
  if (append) m_lstPending.pop_back();
  return false;
}
