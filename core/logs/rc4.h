// RC4 stream cipher. The data-log files are enciphered with it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace core {

class Rc4 {
public:
  // Keys of 1..256 bytes; anything else is refused (false) and leaves the
  // object without a key, so Apply does nothing.
  bool SetKey(const uint8_t* key, size_t len);
  bool HasKey() const { return m_hasKey; }

  // XORs len bytes at data with the next len key-stream bytes (enciphering
  // and deciphering are the same operation).
  void Apply(uint8_t* data, size_t len);

private:
  uint8_t m_s[256] = {};
  uint8_t m_i = 0;
  uint8_t m_j = 0;
  bool m_hasKey = false;
};

}  // namespace core
