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

void Sha1::Compress(const uint8_t* block) {
  uint32_t w[80];
  for (int i = 0; i < 16; ++i) {
    w[i] = GetU32BE(block + 4 * i);
  }
  for (int i = 16; i < 80; ++i) {
    w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  }
  uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3], e = m_state[4];
  for (int i = 0; i < 80; ++i) {
    uint32_t f;
    uint32_t k;
    if (i < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999u;
    } else if (i < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (i < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    const uint32_t t = Rotl(a, 5) + f + e + k + w[i];
    e = d;
    d = c;
    c = Rotl(b, 30);
    b = a;
    a = t;
  }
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
