// The data-log cipher on the system's cryptographic provider: the password's
// SHA-1 (over its first N UTF-16LE bytes) derives a 128-bit RC4 key, and
// every block is enciphered as one final block, so the key stream starts
// afresh for the next one. core::CRc4LogCipher computes the same bytes on
// its own; the tests hold the two against each other.
//
// Since every block is XOR-ed with the start of one and the same key stream,
// that start is taken from the provider once (a block of zeros enciphered)
// and applied to each header and record: a call into the provider for every
// 44-byte record would cost more than the rest of a save. Longer blocks still
// go to the provider.
#pragma once
#include <windows.h>
#include <wincrypt.h>

#include <string>

#include "logs/log_cipher.h"

class CCryptograph : public core::ILogBlockCipher {
public:
  CCryptograph() = default;
  virtual ~CCryptograph();
  CCryptograph(const CCryptograph&) = delete;
  CCryptograph& operator=(const CCryptograph&) = delete;

  // FALSE for an empty password or a provider that cannot be had. TRUE
  // otherwise, also when the key could not be derived: every block then
  // fails.
  BOOL Init(const std::wstring& password);
  // In place; FALSE without a key or when the provider refuses.
  BOOL Encrypt(BYTE* data, DWORD* length);
  BOOL Decrypt(BYTE* data, DWORD* length);
  void Release();
  bool HasKey() const { return m_hKey != 0; }

  // core::ILogBlockCipher
  bool EncryptBlock(uint8_t* data, size_t len) override;
  bool DecryptBlock(uint8_t* data, size_t len) override;

  static constexpr wchar_t kContainer[] = L"Container";

private:
  bool DeriveKey();
  void TakeKeyStream();
  bool ApplyKeyStream(uint8_t* data, size_t len) const;

  HCRYPTPROV m_hProv = 0;
  HCRYPTHASH m_hHash = 0;
  HCRYPTKEY m_hKey = 0;
  std::wstring m_strPassword;
  // The first bytes of the key stream, valid while m_bStream is set.
  static constexpr size_t kStreamSize = 64;
  BYTE m_stream[kStreamSize] = {};
  bool m_bStream = false;
};

// The data-log password: the value "LogPassword" (a string) under the
// program's key HKEY_CURRENT_USER\Software\Lumova\Lumovant, or the default
// under which every log so far was written when it is absent or empty.
std::wstring GetDataLogPassword();
