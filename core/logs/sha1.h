// SHA-1 (FIPS 180-4). Used to turn the data-log password into its RC4 key;
// the updater compares installed files by SHA-1 as well.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace core {

using Sha1Digest = std::array<uint8_t, 20>;

// Incremental hash: any number of Update calls, then Final once. Final
// leaves the object reset, ready for a new message.
class Sha1 {
public:
  Sha1() { Reset(); }

  void Reset();
  // len bytes at data; a null data with len 0 is allowed.
  void Update(const uint8_t* data, size_t len);
  Sha1Digest Final();

private:
  void Compress(const uint8_t* block);

  uint32_t m_state[5];
  uint64_t m_totalBytes;
  uint8_t m_block[64];
  size_t m_blockUsed;
};

// Digest of len bytes at data in one call.
Sha1Digest Sha1Of(const uint8_t* data, size_t len);

}  // namespace core
