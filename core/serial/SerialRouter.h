// Where the bytes read from a serial port go.
//
// The router holds the connected-equipment map (COM port -> device number)
// and, per device number, the sink of that device's document. One read of a
// port goes:
// - port in the map, device registered: to the device's sink, then to the
//   firmware sink when one is set;
// - port in the map, device not registered: nowhere;
// - port not in the map: to the detection sink when one is set, else nowhere.
// While the owner is closing nothing goes anywhere.
//
// Single-threaded: the owner calls everything from one thread (the UI
// thread). A sink may change the router from inside OnSerialData (a device
// that disconnects, a dialog that ends); the dispatch reads the firmware
// sink only after the device's sink has returned.
#pragma once

#include <cstdint>
#include <map>
#include <set>

namespace core {

// Receives the bytes of one read. count is 1..1024; bytes are valid only for
// the call.
class ISerialSink {
public:
  virtual void OnSerialData(int port, const uint8_t* bytes, uint32_t count) = 0;

protected:
  ~ISerialSink() = default;
};

// Device category of a device number: 1 current generation, 2 old generation.
inline uint32_t DeviceCategory(uint32_t deviceNumber) { return deviceNumber / 1000; }
inline bool IsDeviceCategory(uint32_t deviceNumber) {
  const uint32_t category = DeviceCategory(deviceNumber);
  return category == 1 || category == 2;
}

class SerialRouter {
public:
  // Connected-equipment map. A port outside 1..260 or a device number of no
  // category is refused (false); a port already in the map is remapped.
  bool AddConnectedEquipment(uint32_t deviceNumber, int port);
  void RemoveConnectedEquipment(int port);
  // The device number of a port in the map; false when it is not there.
  bool FindConnectedDevice(int port, uint32_t* deviceNumber) const;
  // Ascending port order.
  const std::map<int, uint32_t>& ConnectedEquipment() const { return m_connected; }

  // Ports that a detection holds: from its start until its device window
  // is in the map, or the user declined it, or it found nothing. While
  // claimed, a port is in use though no window has it yet (the "Equipment
  // found" question may still be showing). A port outside 1..260 is not
  // claimed (false).
  bool ClaimForDetection(int port);
  void ReleaseDetectionClaim(int port);
  // A port a device window or a detection has: a repeated arrival of it is
  // no new device.
  bool IsPortTaken(int port) const { return m_connected.count(port) != 0 || m_claimed.count(port) != 0; }

  // The sink of a device's document. Not owned; the owner unregisters it
  // before it goes away. A null sink or a number of no category is refused.
  bool RegisterDevice(uint32_t deviceNumber, ISerialSink* sink);
  void UnregisterDevice(uint32_t deviceNumber);
  ISerialSink* FindDevice(uint32_t deviceNumber) const;

  // The detection and firmware dialogs while they exist (null: none). Not owned.
  void SetDetectionSink(ISerialSink* sink) { m_detection = sink; }
  void SetFirmwareSink(ISerialSink* sink) { m_firmware = sink; }

  void SetClosing(bool closing) { m_closing = closing; }
  bool IsClosing() const { return m_closing; }

  // Routes one read of port. Returns the number of sinks that got the bytes;
  // 0 for a port outside 1..260, no bytes, or more than one read's worth.
  int Dispatch(int port, const uint8_t* bytes, uint32_t count);

private:
  std::map<int, uint32_t> m_connected;
  std::set<int> m_claimed;
  std::map<uint32_t, ISerialSink*> m_devices;
  ISerialSink* m_detection = nullptr;
  ISerialSink* m_firmware = nullptr;
  bool m_closing = false;
};

}  // namespace core
