#include "shell/comm_settings.h"

namespace core {
namespace {

constexpr int kNumberCap = 100000;

// Decimal digits of text, capped; -1 when text is empty or holds anything
// else.
int PlainNumber(std::wstring_view text) {
  if (text.empty()) return -1;
  int value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return -1;
    if (value < kNumberCap) value = value * 10 + (c - L'0');
  }
  return value < kNumberCap ? value : kNumberCap;
}

}  // namespace

int ParseRegistryPortName(std::wstring_view data) {
  if (data.size() < 4 || data.substr(0, 3) != L"COM") return 0;
  const int n = PlainNumber(data.substr(3));
  return n >= 1 && n <= kCommListMaxPort ? n : 0;
}

bool IsUsbPortValueName(std::wstring_view valueName) {
  const size_t slash = valueName.rfind(L'\\');
  const std::wstring_view last = slash == std::wstring_view::npos ? valueName : valueName.substr(slash + 1);
  return last.substr(0, 3) == L"VCP";
}

std::wstring PortListItem(std::wstring_view portName, bool usb) {
  std::wstring item(portName);
  if (usb) item += L"\t[USB]";
  return item;
}

int PortNumberFromItem(std::wstring_view item) {
  if (item.size() <= 3) return 0;
  std::wstring_view rest = item.substr(3);
  const size_t tab = rest.find(L'\t');
  if (tab != std::wstring_view::npos) rest = rest.substr(0, tab);
  const int n = PlainNumber(rest);
  return n < 0 ? 0 : n;
}

CommError DecideCommSettings(const CommSelection& sel, CommSettings* out) {
  CommSettings s;
  s.port = PortNumberFromItem(sel.portItem);
  if (s.port < 1 || s.port > kCommOpenMaxPort) return CommError::kPort;

  const int baud = PlainNumber(sel.baudItem);
  if (baud < 1) return CommError::kBaud;
  s.baud = baud;

  if (sel.byteSizeIndex < 0 || sel.byteSizeIndex > 4) return CommError::kByteSize;
  s.byteSize = sel.byteSizeIndex + 4;

  // List order "Even", "Mark", "No parity", "Odd", "Space" to library codes.
  static constexpr int kParityCode[] = {2, 3, 0, 1, 4};
  if (sel.parityIndex < 0 || sel.parityIndex > 4) return CommError::kParity;
  s.parity = kParityCode[sel.parityIndex];

  if (sel.stopBitsIndex < 0 || sel.stopBitsIndex > 2) return CommError::kStopBits;
  s.stopBits = sel.stopBitsIndex;

  if (out) *out = s;
  return CommError::kNone;
}

const wchar_t* CommErrorText(CommError error) {
  switch (error) {
    case CommError::kNone: return L"";
    case CommError::kPort: return L"Not available Send Port Number...";
    case CommError::kBaud: return L"Not available BaudRate(Send)...";
    case CommError::kByteSize: return L"Not available Byte Size(Send)...";
    case CommError::kParity: return L"Not available Parity(Send)...";
    case CommError::kStopBits: return L"Not available Stop Bits(Send)...";
    case CommError::kOpenFailed: return L"Port Open Error!";
  }
  return L"";
}

}  // namespace core
