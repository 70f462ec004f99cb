#include "update/file_sha1.h"

#include <cstdio>
#include <vector>

namespace core {

std::wstring Sha1Hex(const Sha1Digest& digest) {
  static const wchar_t kHex[] = L"0123456789abcdef";
  std::wstring s;
  s.reserve(40);
  for (uint8_t b : digest) {
    s.push_back(kHex[b >> 4]);
    s.push_back(kHex[b & 0xF]);
  }
  return s;
}

std::wstring ComputeFileSha1(const std::filesystem::path& path) {
#ifdef _WIN32
  FILE* f = _wfopen(path.c_str(), L"rb");
#else
  FILE* f = std::fopen(path.c_str(), "rb");
#endif
  if (!f) return std::wstring();
  std::vector<uint8_t> block(16000);
  Sha1 sha;
  bool ok = true;
  for (;;) {
    const size_t n = std::fread(block.data(), 1, block.size(), f);
    sha.Update(block.data(), n);
    if (n < block.size()) {
      ok = std::ferror(f) == 0;
      break;
    }
  }
  std::fclose(f);
  return ok ? Sha1Hex(sha.Final()) : std::wstring();
}

}  // namespace core
