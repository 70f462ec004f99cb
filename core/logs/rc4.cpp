#include "logs/rc4.h"

namespace core {

bool Rc4::SetKey(const uint8_t* key, size_t len) {
  m_hasKey = false;
  m_i = 0;
  m_j = 0;
  if (key == nullptr || len == 0 || len > 256) return false;
  for (int k = 0; k < 256; ++k) {
    m_s[k] = static_cast<uint8_t>(k);
  }
  uint8_t j = 0;
  for (int k = 0; k < 256; ++k) {
    j = static_cast<uint8_t>(j + m_s[k] + key[static_cast<size_t>(k) % len]);
    const uint8_t t = m_s[k];
    m_s[k] = m_s[j];
    m_s[j] = t;
  }
  m_hasKey = true;
  return true;
}

void Rc4::Apply(uint8_t* data, size_t len) {
  if (!m_hasKey || data == nullptr) return;
  uint8_t i = m_i;
  uint8_t j = m_j;
  for (size_t n = 0; n < len; ++n) {
    i = static_cast<uint8_t>(i + 1);
    j = static_cast<uint8_t>(j + m_s[i]);
    const uint8_t t = m_s[i];
    m_s[i] = m_s[j];
    m_s[j] = t;
    data[n] ^= m_s[static_cast<uint8_t>(m_s[i] + m_s[j])];
  }
  m_i = i;
  m_j = j;
}

}  // namespace core
