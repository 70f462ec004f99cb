// What the Connection dialog decides without a window: which registry
// entries become port items, the items of its setting lists, and how a set
// of selections turns into the settings of the serial library or into the
// message that refuses them.
#pragma once
#include <string>
#include <string_view>

namespace core {

// Port numbers a port item may carry (the per-port state covers 1..260) and
// the ones the dialog will open.
constexpr int kCommListMaxPort = 260;
constexpr int kCommOpenMaxPort = 255;

// The port number of a SERIALCOMM value's data: "COM" followed by decimal
// digits only, giving 1..260. 0 for anything else ("COMx", "COM300", "COM",
// "\\.\COM7", "COM7 "), so that entry is skipped.
int ParseRegistryPortName(std::wstring_view data);
// True when the last component of the value's name (after its last
// backslash) begins with "VCP", case-sensitive: a USB virtual port.
bool IsUsbPortValueName(std::wstring_view valueName);
// The port list item: the port name, with "\t[USB]" after a USB port.
std::wstring PortListItem(std::wstring_view portName, bool usb);
// The number after the first three characters of a port item, up to the
// tab of its suffix; 0 for an empty item or one without a plain number there.
// Capped at 100000 so a long run of digits cannot overflow.
int PortNumberFromItem(std::wstring_view item);

// The setting lists that are not shared globals, and the default selections.
constexpr const wchar_t* kByteSizeItems[] = {L"4", L"5", L"6", L"7", L"8"};
constexpr int kDefaultBaudIndex = 6;      // "9600"
constexpr int kDefaultByteSizeIndex = 4;  // "8"
constexpr int kDefaultParityIndex = 2;    // "No parity"
constexpr int kDefaultStopBitsIndex = 0;  // "1"

// The dialog's selections; an index of -1 means nothing is selected.
struct CommSelection {
  std::wstring portItem;  // empty when no port is selected
  std::wstring baudItem;
  int byteSizeIndex = -1;
  int parityIndex = -1;
  int stopBitsIndex = -1;
};

// The arguments of the library's open call.
struct CommSettings {
  int port = 0;
  int baud = 0;
  int byteSize = 0;
  int parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
  int stopBits = 0;  // 0 one, 1 one and a half, 2 two
};

enum class CommError { kNone, kPort, kBaud, kByteSize, kParity, kStopBits, kOpenFailed };

// Checks the selections in order (port, baud, byte size, parity, stop bits)
// and fills *out when all are good. The first fault is returned.
CommError DecideCommSettings(const CommSelection& sel, CommSettings* out);
// The message shown for a fault; empty for kNone.
const wchar_t* CommErrorText(CommError error);

}  // namespace core
