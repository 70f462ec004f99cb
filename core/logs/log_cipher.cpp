#include "logs/log_cipher.h"

#include <cstring>

#include "logs/sha1.h"

namespace core {

namespace {

// The password as UTF-16 code units, whatever the width of wchar_t.
std::vector<uint16_t> ToUtf16(const std::wstring& text) {
  std::vector<uint16_t> units;
  units.reserve(text.size());
  for (wchar_t wc : text) {
    const uint32_t c = static_cast<uint32_t>(wc);
    if (c <= 0xFFFF) {
      units.push_back(static_cast<uint16_t>(c));
    } else if (c <= 0x10FFFF) {
      const uint32_t v = c - 0x10000;
      units.push_back(static_cast<uint16_t>(0xD800 + (v >> 10)));
      units.push_back(static_cast<uint16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      units.push_back(0xFFFD);
    }
  }
  return units;
}

}  // namespace

std::vector<uint8_t> LogKeyMaterial(const std::wstring& password) {
  const std::vector<uint16_t> units = ToUtf16(password);
  // N bytes of the 2N-byte text: the first N / 2 characters whole, and for
  // an odd N the low byte of the next one.
  const size_t n = units.size();
  std::vector<uint8_t> material;
  material.reserve(n);
  for (size_t i = 0; material.size() < n; ++i) {
    material.push_back(static_cast<uint8_t>(units[i]));
    if (material.size() < n) material.push_back(static_cast<uint8_t>(units[i] >> 8));
  }
  return material;
}

bool DeriveLogKey(const std::wstring& password, LogKey* key) {
  if (key == nullptr || password.empty()) return false;
  const std::vector<uint8_t> material = LogKeyMaterial(password);
  const Sha1Digest digest = Sha1Of(material.data(), material.size());
  std::memcpy(key->data(), digest.data(), kLogKeySize);
  return true;
}

bool CRc4LogCipher::Init(const std::wstring& password) {
  LogKey key;
  if (!DeriveLogKey(password, &key)) {
    m_initial = Rc4();
    return false;
  }
  return InitWithKey(key);
}

bool CRc4LogCipher::InitWithKey(const LogKey& key) {
  if (!m_initial.SetKey(key.data(), key.size())) return false;
  Rc4 stream = m_initial;
  std::memset(m_prefix, 0, sizeof m_prefix);
  stream.Apply(m_prefix, sizeof m_prefix);  // XOR with zeros: the key stream itself
  return true;
}

bool CRc4LogCipher::Apply(uint8_t* data, size_t len) {
  if (!m_initial.HasKey() || (data == nullptr && len > 0)) return false;
  if (len <= kPrefixSize) {
    for (size_t i = 0; i < len; ++i) {
      data[i] ^= m_prefix[i];
    }
    return true;
  }
  Rc4 stream = m_initial;
  stream.Apply(data, len);
  return true;
}

}  // namespace core
