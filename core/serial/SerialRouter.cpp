#include "serial/SerialRouter.h"

#include "serial/PortRx.h"

namespace core {

bool SerialRouter::AddConnectedEquipment(uint32_t deviceNumber, int port) {
  if (!IsValidComPort(port) || !IsDeviceCategory(deviceNumber)) return false;
  m_connected[port] = deviceNumber;
  return true;
}

void SerialRouter::RemoveConnectedEquipment(int port) { m_connected.erase(port); }

bool SerialRouter::FindConnectedDevice(int port, uint32_t* deviceNumber) const {
  const auto it = m_connected.find(port);
  if (it == m_connected.end()) return false;
  if (deviceNumber) *deviceNumber = it->second;
  return true;
}

bool SerialRouter::ClaimForDetection(int port) {
  if (!IsValidComPort(port)) return false;
  m_claimed.insert(port);
  return true;
}

void SerialRouter::ReleaseDetectionClaim(int port) { m_claimed.erase(port); }

bool SerialRouter::RegisterDevice(uint32_t deviceNumber, ISerialSink* sink) {
  if (!sink || !IsDeviceCategory(deviceNumber)) return false;
  m_devices[deviceNumber] = sink;
  return true;
}

void SerialRouter::UnregisterDevice(uint32_t deviceNumber) { m_devices.erase(deviceNumber); }

ISerialSink* SerialRouter::FindDevice(uint32_t deviceNumber) const {
  const auto it = m_devices.find(deviceNumber);
  return it == m_devices.end() ? nullptr : it->second;
}

int SerialRouter::Dispatch(int port, const uint8_t* bytes, uint32_t count) {
  if (m_closing || !IsValidComPort(port) || !bytes || count == 0 || count > kPortRxBufferSize) return 0;
  uint32_t deviceNumber = 0;
  if (!FindConnectedDevice(port, &deviceNumber)) {
    if (!m_detection) return 0;
    m_detection->OnSerialData(port, bytes, count);
    return 1;
  }
  ISerialSink* device = FindDevice(deviceNumber);
  if (!device) return 0;
  device->OnSerialData(port, bytes, count);
  int reached = 1;
  // Read again: the device's handler may have closed the frame or the dialog.
  if (m_firmware && !m_closing) {
    m_firmware->OnSerialData(port, bytes, count);
    ++reached;
  }
  return reached;
}

}  // namespace core
