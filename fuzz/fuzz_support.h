// What every fuzz target shares: a check that stops the run with a message
// (libFuzzer keeps the input that made it fail), and a reader that cuts the
// fuzzer's bytes into the choices and pieces a target needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzz {

// An invariant broke: report it and abort, which libFuzzer records as a crash.
inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// Takes bytes off the front of the input; past the end every take gives 0
// or an empty piece, so a target never reads beyond the input.
class Input {
public:
  Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  bool Empty() const { return m_pos >= m_size; }
  size_t Left() const { return m_size - m_pos; }

  uint8_t U8() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  uint16_t U16() { return static_cast<uint16_t>((U8() << 8) | U8()); }
  uint32_t U32() { return (uint32_t{U16()} << 16) | U16(); }

  // Up to n bytes.
  std::vector<uint8_t> Bytes(size_t n) {
    if (n > Left()) n = Left();
    std::vector<uint8_t> b(m_data + m_pos, m_data + m_pos + n);
    m_pos += n;
    return b;
  }
  std::vector<uint8_t> Rest() { return Bytes(Left()); }

private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

}  // namespace fuzz
