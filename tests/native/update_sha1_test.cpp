// File digests against sha1sum's, across the 16,000-byte read blocks.
#include "update/file_sha1.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(UpdateSha1, FileDigestsEqualSha1sum) {
  // Byte k of each file is k mod 256; digests from sha1sum.
  const struct {
    size_t n;
    const wchar_t* digest;
  } cases[] = {
      {0, L"da39a3ee5e6b4b0d3255bfef95601890afd80709"},     {55, L"8ae2d46729cfe68ff927af5eec9c7d1b66d65ac2"},
      {56, L"636e2ec698dac903498e648bd2f3af641d3c88cb"},    {64, L"c6138d514ffa2135bfce0ed0b8fac65669917ec7"},
      {16000, L"101c9b5b87f5483c050f8507c81d20c2abc55763"}, {16001, L"0a92c87d9cdd42b8dcc6c189f5f4a34908b9d71b"},
  };
  const fs::path dir = fs::temp_directory_path() / "update_sha1_test";
  fs::create_directories(dir);
  for (const auto& c : cases) {
    const fs::path file = dir / ("f" + std::to_string(c.n));
    {
      std::ofstream out(file, std::ios::binary);
      for (size_t k = 0; k < c.n; ++k) out.put(static_cast<char>(k % 256));
    }
    EXPECT_EQ(core::ComputeFileSha1(file), c.digest) << c.n;
  }
  EXPECT_EQ(core::ComputeFileSha1(dir / "absent"), L"");  // unreadable: differs from every digest
  EXPECT_EQ(core::ComputeFileSha1(dir), L"");             // a folder cannot be read either
  fs::remove_all(dir);
}

}  // namespace
