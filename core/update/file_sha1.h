// SHA-1 digests of files, as the update-info file lists them.
#pragma once
#include <filesystem>
#include <string>

#include "logs/sha1.h"

namespace core {

// The digest as 40 lower-case hexadecimal digits.
std::wstring Sha1Hex(const Sha1Digest& digest);
// The file's digest, read in blocks of 16,000 bytes; the path is wide on
// Windows. Empty when the file cannot be opened or read to its end.
std::wstring ComputeFileSha1(const std::filesystem::path& path);

}  // namespace core
