#include "panels/pt_host.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bytes/bytes.h"
#include "panels/pt_map.h"

namespace core {

bool PtNoticeQueue::ConditionEnded(uint16_t code) {
  if (m_popup && m_popupCode == code) return true;  // the popup's destruction removes it
  m_list.Remove(code);
  return false;
}

bool PtNoticeQueue::TakeShow(uint16_t* code) {
  if (m_popup || m_list.Empty()) return false;
  m_popup = true;
  m_popupCode = m_list.Head();
  if (code) *code = m_popupCode;
  return true;
}

void PtNoticeQueue::PopupDestroyed() {
  if (!m_popup) return;
  m_list.Remove(m_popupCode);
  m_popup = false;
  m_popupCode = 0;
}

bool PtPidTrigger::OnKey(uint32_t vk, uint16_t page) {
  if (page > 1 || vk != virtualKey) return false;
  if (++pressed < count) return false;
  pressed = 0;
  return true;
}

PtSettings BoundPtSettings(bool hasKey, uint32_t key, bool hasCount, uint32_t count, bool hasGuard, uint32_t guard) {
  PtSettings s;
  if (hasKey && key >= 0x70 && key <= 0x87) s.triggerKey = key;
  if (hasCount && count >= 1 && count <= 50) s.triggerCount = count;
  if (hasGuard && guard >= 1 && guard <= 0xFFFF) s.firmwareGuard = static_cast<uint16_t>(guard);
  return s;
}

uint16_t PidSetRegister(int set) {
  static const uint16_t kFirst[kPidSets] = {1048, 1120, 1192, 1264};
  return set >= 0 && set < kPidSets ? kFirst[set] : 0;
}

const char* PidValueName(int i) {
  static const char* const kNames[kPidValues] = {
      "coff0 kp", "coff0 ki", "coff0 kd", "coff1 kp", "coff1 ki", "coff1 kd", "coff2 kp", "coff2 ki", "coff2 kd",
      "coff3 kp", "coff3 ki", "coff3 kd", "coff4 kp", "coff4 ki", "coff4 kd", "coff5 kp", "coff5 ki", "coff5 kd"};
  return i >= 0 && i < kPidValues ? kNames[i] : "";
}

std::vector<std::string> DecodePidRead(const uint8_t* data, uint32_t count) {
  double values[kPidValues] = {};
  const uint32_t n = data == nullptr ? 0 : (count < kPidBytes ? count : kPidBytes);
  for (uint32_t i = 0; i + 8 <= n; i += 8) values[i / 8] = GetF64LE(data + i) + 0.00004;
  std::vector<std::string> out;
  for (double v : values) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%0.4f", v);
    out.push_back(buf);
  }
  return out;
}

bool EncodePidWrite(const std::vector<std::string>& texts, std::vector<uint8_t>* block, int* badIndex) {
  if (block == nullptr) return false;
  std::vector<uint8_t> out(kPidBytes, 0);
  for (int i = 0; i < kPidValues; ++i) {
    const std::string t = i < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(i)] : std::string();
    const char* begin = t.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    const bool whole = end != begin && end && *end == '\0' && t.find_first_not_of(" \t") != std::string::npos;
    if (!whole || !std::isfinite(v)) {
      if (badIndex) *badIndex = i;
      return false;
    }
    PutF64LE(out.data() + 8 * i, v);
  }
  *block = out;
  return true;
}

bool PidWriteSucceeded(uint16_t kind, const uint8_t* data, uint32_t count) {
  if (kind < pt_kind::kPidWriteFirst || kind > pt_kind::kPidLast || data == nullptr || count < 3) return false;
  return data[0] == 0x10 && GetU16BE(data + 1) == PidSetRegister(kind - pt_kind::kPidWriteFirst);
}

}  // namespace core
