#include "logs/sha1.h"

#include <cstring>
#include <utility>

#include "bytes/bytes.h"

namespace core {

namespace {

inline uint32_t Rotl(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

}  // namespace

void Sha1::Reset() {
  m_state[0] = 0x67452301u;
  m_state[1] = 0xEFCDAB89u;
  m_state[2] = 0x98BADCFEu;
  m_state[3] = 0x10325476u;
  m_state[4] = 0xC3D2E1F0u;
  m_totalBytes = 0;
  m_blockUsed = 0;
}

// The 80 rounds written out by the compiler: the round number is a
// template argument, so the choice of function and constant, the schedule's
// ring positions and the renaming of the five working words (each round
// writes only two of them) are all fixed at compile time, and everything
// stays in registers. The message schedule is a 16-word ring, computed as
// the rounds need it. The update check hashes whole installed files with
// this.
template <int kI>
inline void Sha1Round(uint32_t (&v)[5], uint32_t (&w)[16]) {
  // At round i the working word a is v[-i mod 5], b the next, and so on.
  uint32_t& a = v[(5 - kI % 5) % 5];
  uint32_t& b = v[(6 - kI % 5) % 5];
  const uint32_t c = v[(7 - kI % 5) % 5];
  const uint32_t d = v[(8 - kI % 5) % 5];
  uint32_t& e = v[(9 - kI % 5) % 5];
  uint32_t x;
  if constexpr (kI < 16) {
    x = w[kI];
  } else {
    x = Rotl(w[(kI + 13) & 15] ^ w[(kI + 8) & 15] ^ w[(kI + 2) & 15] ^ w[kI & 15], 1);
    w[kI & 15] = x;
  }
  uint32_t f, k;
  if constexpr (kI < 20) {
    f = d ^ (b & (c ^ d));
    k = 0x5A827999u;
  } else if constexpr (kI < 40) {
    f = b ^ c ^ d;
    k = 0x6ED9EBA1u;
  } else if constexpr (kI < 60) {
    f = (b & c) | (d & (b | c));
    k = 0x8F1BBCDCu;
  } else {
    f = b ^ c ^ d;
    k = 0xCA62C1D6u;
  }
  e += Rotl(a, 5) + f + k + x;
  b = Rotl(b, 30);
}

template <int... kI>
inline void Sha1Rounds(uint32_t (&v)[5], uint32_t (&w)[16], std::integer_sequence<int, kI...>) {
  (Sha1Round<kI>(v, w), ...);
}

void Sha1::Compress(const uint8_t* block) {
  uint32_t w[16];
  for (int i = 0; i < 16; ++i) {
    w[i] = GetU32BE(block + 4 * i);
  }
  uint32_t v[5] = {m_state[0], m_state[1], m_state[2], m_state[3], m_state[4]};
  Sha1Rounds(v, w, std::make_integer_sequence<int, 80>{});
  for (int i = 0; i < 5; ++i) m_state[i] += v[i];
}

void Sha1::Update(const uint8_t* data, size_t len) {
  if (data == nullptr || len == 0) return;
  m_totalBytes += len;
  if (m_blockUsed > 0) {
    const size_t take = len < 64 - m_blockUsed ? len : 64 - m_blockUsed;
    std::memcpy(m_block + m_blockUsed, data, take);
    m_blockUsed += take;
    data += take;
    len -= take;
    if (m_blockUsed < 64) return;
    Compress(m_block);
    m_blockUsed = 0;
  }
  while (len >= 64) {
    Compress(data);
    data += 64;
    len -= 64;
  }
  std::memcpy(m_block, data, len);
  m_blockUsed = len;
}

Sha1Digest Sha1::Final() {
  const uint64_t bitLength = m_totalBytes * 8;
  // 0x80, zeros up to 56 bytes into a block, then the 64-bit length.
  m_block[m_blockUsed++] = 0x80;
  if (m_blockUsed > 56) {
    std::memset(m_block + m_blockUsed, 0, 64 - m_blockUsed);
    Compress(m_block);
    m_blockUsed = 0;
  }
  std::memset(m_block + m_blockUsed, 0, 56 - m_blockUsed);
  PutU32BE(m_block + 56, static_cast<uint32_t>(bitLength >> 32));
  PutU32BE(m_block + 60, static_cast<uint32_t>(bitLength));
  Compress(m_block);

  Sha1Digest digest;
  for (int i = 0; i < 5; ++i) {
    PutU32BE(digest.data() + 4 * i, m_state[i]);
  }
  Reset();
  return digest;
}

Sha1Digest Sha1Of(const uint8_t* data, size_t len) {
  Sha1 h;
  h.Update(data, len);
  return h.Final();
}

}  // namespace core
