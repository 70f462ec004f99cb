// The block cipher of the account frames: DES with its key schedule, and the
// chaining that the data server expects of an account block (PKCS#5
// padding, a random first block, CBC and two-key triple DES in the
// encipher-decipher-encipher arrangement).
//
// The program only enciphers; the server deciphers. Random bytes come from
// a source the caller supplies, so that tests can fix them and the program
// can take them from the platform's cryptographic generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace core {

// Fills the buffer with random bytes; false when none could be had.
using RandomSource = std::function<bool(uint8_t* out, size_t count)>;

template <int Unused>
class ZifDESImplT {
public:
  static constexpr size_t kBlock = 8;
  using RoundKeys = uint64_t[16];  // 48 bits each, in the low bits

  ZifDESImplT() = default;
  virtual ~ZifDESImplT() = default;
  ZifDESImplT(const ZifDESImplT&) = delete;
  ZifDESImplT& operator=(const ZifDESImplT&) = delete;

  uint8_t key1[kBlock] = {};
  uint8_t key2[kBlock] = {};

  // The parity bits (bit 0 of every key byte) take no part.
  static void MakeKeySchedule(const uint8_t key[kBlock], RoundKeys out);
  // One block; direction 1 enciphers, 0 deciphers. in and out may be the
  // same buffer.
  static void CipherBlock(const RoundKeys keys, const uint8_t in[kBlock], uint8_t out[kBlock], int direction);

  // Enciphers length bytes of source into Output(): a random first block
  // (eight random bytes under single DES with key 1), then the padded
  // source in CBC, every block through E(key 1), D(key 2), E(key 1). The
  // output is 8 + 8 x (length / 8 + 1) bytes. False when the random source
  // failed (nothing is then output).
  bool Encrypt(const uint8_t* source, size_t length, const RandomSource& random);

  const uint8_t* Output() const { return m_out.data(); }
  size_t OutputLength() const { return m_outLength; }

private:
  std::vector<uint8_t> m_out;
  size_t m_outLength = 0;
};

using ZifDESImpl = ZifDESImplT<0>;

}  // namespace core
