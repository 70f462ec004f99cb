#include "logs/profile_file.h"

#include <cstring>

#include "bytes/bytes.h"

namespace core {

std::vector<uint8_t> EncodeProfile(const std::vector<ProfileStep>& steps) {
  std::vector<uint8_t> out(steps.size() * kProfileStepSize, 0);
  uint8_t* p = out.data();
  for (const ProfileStep& s : steps) {
    PutU16LE(p, s.minutes);
    PutU16LE(p + 2, 0);
    PutF32LE(p + 4, s.temperature);
    p += kProfileStepSize;
  }
  return out;
}

bool DecodeProfile(const uint8_t* data, size_t size, std::vector<ProfileStep>* steps) {
  if (size > kMaxProfileBytes || (size > 0 && !data)) return false;
  std::vector<ProfileStep> read;
  read.reserve((size + kProfileStepSize - 1) / kProfileStepSize);
  uint8_t buffer[kProfileStepSize] = {};
  for (size_t at = 0; at < size; at += kProfileStepSize) {
    const size_t take = size - at < kProfileStepSize ? size - at : kProfileStepSize;
    std::memcpy(buffer, data + at, take);
    ProfileStep s;
    s.minutes = GetU16LE(buffer);
    s.temperature = GetF32LE(buffer + 4);
    read.push_back(s);
  }
  *steps = std::move(read);
  return true;
}

std::wstring ProfilePathFor(const std::wstring& chosen) {
  if (chosen.find(L".lmr") != std::wstring::npos) return chosen;
  return chosen + L".lmr";
}

}  // namespace core
