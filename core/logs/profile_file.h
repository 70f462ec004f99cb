// The profile file of the program editor (".lmr"): the steps in order, 8
// bytes each, with no header and no trailer. A step is minutes (u16), a
// reserved u16 written as 0, and the temperature as an IEEE single, all
// little-endian. The file does not say in which scale its temperatures were
// typed: they are taken in the scale on screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace core {

struct ProfileStep {
  uint16_t minutes = 0;
  float temperature = 0.0f;
};

constexpr size_t kProfileStepSize = 8;
// The runner counts steps x loops (at most 9) in 16 bits: 7281 x 9 = 65,529
// is the most that fits. Longer files are refused and Insert stops here.
constexpr size_t kMaxProfileSteps = 7281;
constexpr size_t kMaxProfileBytes = kMaxProfileSteps * kProfileStepSize;

std::vector<uint8_t> EncodeProfile(const std::vector<ProfileStep>& steps);

// Reads ceil(size / 8) steps through one 8-byte buffer that starts zeroed: a
// trailing partial step keeps, past the file's last byte, the bytes of the
// step before it (or zeros in a file under 8 bytes). False, leaving *steps
// as it was, for a file longer than kMaxProfileBytes.
bool DecodeProfile(const uint8_t* data, size_t size, std::vector<ProfileStep>* steps);

// The path a chosen file name is saved to or loaded from: ".lmr" is
// appended unless the name contains it anywhere, in exactly that case
// ("abc.lmr.bak" stays, "ABC.LMR" becomes "ABC.LMR.lmr").
std::wstring ProfilePathFor(const std::wstring& chosen);

}  // namespace core
