// The data-log cipher: the password-to-key derivation and the block cipher
// that enciphers a log file one block at a time.
//
// The key: SHA-1 over the first N bytes of the password's UTF-16LE text,
// N being its number of UTF-16 units (not 2N: an eight-letter password
// contributes only its first four letters), and the RC4 key is the first 16
// bytes of that digest, which is what the system's cryptographic provider
// makes of a 128-bit RC4 key derived from an unsalted hash. Every stored file
// depends on each of these steps, so none of them may change.
//
// Every block (the 12-byte header, each 44-byte record) is enciphered on its
// own with RC4 started afresh from the key, i.e. XOR-ed with the first bytes
// of one and the same key stream.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "logs/rc4.h"

namespace core {

constexpr size_t kLogKeySize = 16;
using LogKey = std::array<uint8_t, kLogKeySize>;

// The bytes that are hashed for the password: its first N UTF-16LE bytes.
// wchar_t values above 0xFFFF (Linux) count as their two UTF-16 units,
// values that are no Unicode scalar as U+FFFD. Empty for an empty password.
std::vector<uint8_t> LogKeyMaterial(const std::wstring& password);

// The 128-bit RC4 key of a password; false (and key untouched) for an empty
// password, which has no key.
bool DeriveLogKey(const std::wstring& password, LogKey* key);

// One block at a time, each from the key's initial state. The program's
// implementation sits on the system's cryptographic provider; the core's
// own (below) serves the tests, the tools and any build without it.
class ILogBlockCipher {
public:
  // Enciphers / deciphers len bytes at data in place. False when there is
  // no key or the cipher fails; the data may then be changed and must not be used.
  virtual bool EncryptBlock(uint8_t* data, size_t len) = 0;
  virtual bool DecryptBlock(uint8_t* data, size_t len) = 0;

protected:
  ~ILogBlockCipher() = default;
};

class CRc4LogCipher final : public ILogBlockCipher {
public:
  // Derives the key; false for an empty password (no key: every block
  // then fails, as a cipher without a key must).
  bool Init(const std::wstring& password);
  bool InitWithKey(const LogKey& key);
  bool HasKey() const { return m_initial.HasKey(); }

  bool EncryptBlock(uint8_t* data, size_t len) override { return Apply(data, len); }
  bool DecryptBlock(uint8_t* data, size_t len) override { return Apply(data, len); }

private:
  bool Apply(uint8_t* data, size_t len);

  // Every block starts the stream afresh, so the first bytes of the
  // stream are computed once; longer blocks run a copy of the initial
  // state.
  static constexpr size_t kPrefixSize = 64;
  Rc4 m_initial;
  uint8_t m_prefix[kPrefixSize] = {};
};

}  // namespace core
