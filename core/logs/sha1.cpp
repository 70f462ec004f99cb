#include "logs/sha1.h"

#include <cstring>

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

// One round: the five working words rotate by renaming, so each round writes
// only two of them. The message schedule is a 16-word ring, computed as the
// rounds need it. Written out so the compiler keeps everything in registers:
// the update check hashes whole installed files with this.
template <int kRound>
inline void Sha1Round(uint32_t a, uint32_t& b, uint32_t c, uint32_t d, uint32_t& e, uint32_t* w, int i) {
  uint32_t x;
  if (i < 16) {
    x = w[i];
  } else {
    x = Rotl(w[(i + 13) & 15] ^ w[(i + 8) & 15] ^ w[(i + 2) & 15] ^ w[i & 15], 1);
    w[i & 15] = x;
  }
  uint32_t f, k;
  if (kRound == 0) {
    f = d ^ (b & (c ^ d));
    k = 0x5A827999u;
  } else if (kRound == 1) {
    f = b ^ c ^ d;
    k = 0x6ED9EBA1u;
  } else if (kRound == 2) {
    f = (b & c) | (d & (b | c));
    k = 0x8F1BBCDCu;
  } else {
    f = b ^ c ^ d;
    k = 0xCA62C1D6u;
  }
  e += Rotl(a, 5) + f + k + x;
  b = Rotl(b, 30);
}

template <int kRound>
inline void Sha1FiveRounds(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e, uint32_t* w, int i) {
  Sha1Round<kRound>(a, b, c, d, e, w, i);
  Sha1Round<kRound>(e, a, b, c, d, w, i + 1);
  Sha1Round<kRound>(d, e, a, b, c, w, i + 2);
  Sha1Round<kRound>(c, d, e, a, b, w, i + 3);
  Sha1Round<kRound>(b, c, d, e, a, w, i + 4);
}

void Sha1::Compress(const uint8_t* block) {
  uint32_t w[16];
  for (int i = 0; i < 16; ++i) {
    w[i] = GetU32BE(block + 4 * i);
  }
  uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3], e = m_state[4];
  for (int i = 0; i < 20; i += 5) Sha1FiveRounds<0>(a, b, c, d, e, w, i);
  for (int i = 20; i < 40; i += 5) Sha1FiveRounds<1>(a, b, c, d, e, w, i);
  for (int i = 40; i < 60; i += 5) Sha1FiveRounds<2>(a, b, c, d, e, w, i);
  for (int i = 60; i < 80; i += 5) Sha1FiveRounds<3>(a, b, c, d, e, w, i);
  m_state[0] += a;
  m_state[1] += b;
  m_state[2] += c;
  m_state[3] += d;
  m_state[4] += e;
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
