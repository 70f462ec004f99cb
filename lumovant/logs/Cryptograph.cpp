#include "logs/Cryptograph.h"

#include <cstring>
#include <vector>

#include "app/LumovaApp.h"
#include "logs/log_settings.h"

CCryptograph::~CCryptograph() {
  Release();
  m_strPassword.clear();
}

BOOL CCryptograph::Init(const std::wstring& password) {
  m_strPassword = password;
  if (password.empty()) return FALSE;
  if (!::CryptAcquireContextW(&m_hProv, kContainer, nullptr, PROV_RSA_FULL, 0)) {
    m_hProv = 0;
    if (::GetLastError() != static_cast<DWORD>(NTE_BAD_KEYSET)) return TRUE;  // no key: every block fails
    if (!::CryptAcquireContextW(&m_hProv, kContainer, MS_ENHANCED_PROV_W, PROV_RSA_FULL, CRYPT_NEWKEYSET)) {
      m_hProv = 0;
      return FALSE;
    }
  }
  if (!DeriveKey()) {
    // A provider that cannot make a 128-bit RC4 key (the base provider
    // stops at 56 bits) would leave every log unreadable and unwritable;
    // the enhanced provider makes the same key.
    Release();
    if (::CryptAcquireContextW(&m_hProv, nullptr, MS_ENHANCED_PROV_W, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT))
      DeriveKey();
    else
      m_hProv = 0;
  }
  TakeKeyStream();
  return TRUE;
}

void CCryptograph::TakeKeyStream() {
  m_bStream = false;
  ::SecureZeroMemory(m_stream, sizeof(m_stream));
  DWORD n = kStreamSize;
  // Enciphered as a final block, like every block of a file: the stream
  // starts afresh, so these are the bytes every block is XOR-ed with.
  m_bStream = Encrypt(m_stream, &n) && n == kStreamSize;
  if (!m_bStream) ::SecureZeroMemory(m_stream, sizeof(m_stream));
}

bool CCryptograph::ApplyKeyStream(uint8_t* data, size_t len) const {
  // Eight bytes at a time (a save applies it to every record), then the rest.
  size_t i = 0;
  for (; i + 8 <= len; i += 8) {
    uint64_t word, key;
    std::memcpy(&word, data + i, 8);
    std::memcpy(&key, m_stream + i, 8);
    word ^= key;
    std::memcpy(data + i, &word, 8);
  }
  for (; i < len; ++i) data[i] ^= m_stream[i];
  return true;
}

bool CCryptograph::DeriveKey() {
  // The hash covers as many bytes as the password has characters.
  const std::vector<uint8_t> material = core::LogKeyMaterial(m_strPassword);
  if (!::CryptCreateHash(m_hProv, CALG_SHA1, 0, 0, &m_hHash)) {
    m_hHash = 0;
    return false;
  }
  if (!::CryptHashData(m_hHash, material.data(), static_cast<DWORD>(material.size()), 0)) return false;
  if (!::CryptDeriveKey(m_hProv, CALG_RC4, m_hHash, 128u << 16, &m_hKey)) {
    m_hKey = 0;
    return false;
  }
  return true;
}

BOOL CCryptograph::Encrypt(BYTE* data, DWORD* length) {
  if (!m_hKey || !data || !length) return FALSE;
  return ::CryptEncrypt(m_hKey, 0, TRUE, 0, data, length, *length);
}

BOOL CCryptograph::Decrypt(BYTE* data, DWORD* length) {
  if (!m_hKey || !data || !length) return FALSE;
  return ::CryptDecrypt(m_hKey, 0, TRUE, 0, data, length);
}

bool CCryptograph::EncryptBlock(uint8_t* data, size_t len) {
  if (m_bStream && data && len <= kStreamSize) return ApplyKeyStream(data, len);
  DWORD n = static_cast<DWORD>(len);
  return len <= 0xFFFFFFFFu && Encrypt(data, &n) && n == len;
}

bool CCryptograph::DecryptBlock(uint8_t* data, size_t len) {
  if (m_bStream && data && len <= kStreamSize) return ApplyKeyStream(data, len);
  DWORD n = static_cast<DWORD>(len);
  return len <= 0xFFFFFFFFu && Decrypt(data, &n) && n == len;
}

void CCryptograph::Release() {
  if (m_hHash) ::CryptDestroyHash(m_hHash);
  if (m_hKey) ::CryptDestroyKey(m_hKey);
  if (m_hProv) ::CryptReleaseContext(m_hProv, 0);
  m_hHash = 0;
  m_hKey = 0;
  m_hProv = 0;
  m_bStream = false;
  ::SecureZeroMemory(m_stream, sizeof(m_stream));
}

std::wstring GetDataLogPassword() {
  wchar_t value[256] = {};
  DWORD size = sizeof(value) - sizeof(wchar_t);
  if (::RegGetValueW(HKEY_CURRENT_USER, theApp.m_strRegistryKey.c_str(), L"LogPassword", RRF_RT_REG_SZ, nullptr, value,
                     &size) == ERROR_SUCCESS &&
      value[0] != L'\0')
    return value;
  return core::kDefaultLogPassword;
}
