// Explicit byte-order helpers and defined numeric narrowing.
//
// Every wire and file layout of the system is written and read field by
// field through these helpers, never by casting a buffer to a struct:
// Modbus registers are big-endian, the doubles and 32-bit counters inside
// them little-endian, server frames big-endian, files little-endian. The
// helpers shift bytes, so they give the same result on any host, and the
// floating-point ones go through memcpy, so no aliasing rule is broken.
//
// Every pointer must address at least as many bytes as the field is wide;
// bounding the buffer is the caller's job.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// ---- 16 bits -------------------------------------------------------------

inline void PutU16BE(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}

inline uint16_t GetU16BE(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

inline void PutU16LE(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline uint16_t GetU16LE(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// ---- 32 bits -------------------------------------------------------------

inline void PutU32BE(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

inline uint32_t GetU32BE(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

inline void PutU32LE(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

inline uint32_t GetU32LE(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// ---- 64 bits -------------------------------------------------------------

inline void PutU64LE(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
}

inline uint64_t GetU64LE(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) {
    v = (v << 8) | p[i];
  }
  return v;
}

// Two's complement bytes of the value (the unsigned conversion is defined).
inline void PutI64LE(uint8_t* p, int64_t v) { PutU64LE(p, static_cast<uint64_t>(v)); }

inline int64_t GetI64LE(const uint8_t* p) {
  const uint64_t u = GetU64LE(p);
  int64_t v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

// ---- IEEE 754 ------------------------------------------------------------

static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559, "wire doubles are IEEE 754 binary64");
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559, "wire floats are IEEE 754 binary32");

inline void PutF64LE(uint8_t* p, double v) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  PutU64LE(p, u);
}

inline double GetF64LE(const uint8_t* p) {
  const uint64_t u = GetU64LE(p);
  double v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

inline void PutF32LE(uint8_t* p, float v) {
  uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  PutU32LE(p, u);
}

inline float GetF32LE(const uint8_t* p) {
  const uint32_t u = GetU32LE(p);
  float v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

// ---- Defined narrowing -----------------------------------------------------
//
// A double converted to an integer or float type whose range it exceeds is
// undefined behaviour in C++. Values from a device, a file or a user entry
// can be anything, so every such conversion goes through these helpers.

namespace bytes_detail {

template <typename Int>
inline Int TruncToInt(double v) {
  using Limits = std::numeric_limits<Int>;
  if (std::isnan(v)) {
    return 0;
  }
  // max + 1 is a power of two and exact in a double for every width used
  // here; anything at or above it would not fit after truncation.
  const double upper = static_cast<double>(Limits::max()) + 1.0;
  if (v >= upper) {
    return Limits::max();
  }
  // min - 1 is exact for 16 and 32 bits; for 64 bits it rounds to min
  // itself, which truncates to min anyway.
  const double lower = static_cast<double>(Limits::min()) - 1.0;
  if (v <= lower) {
    return Limits::min();
  }
  return static_cast<Int>(v);  // in range: truncation toward zero
}

}  // namespace bytes_detail

// NaN gives 0, values beyond the type's range clamp to its min or max,
// everything else truncates toward zero (-1.5 -> -1, 90.9 -> 90).
inline int16_t TruncToI16(double v) { return bytes_detail::TruncToInt<int16_t>(v); }
inline int32_t TruncToI32(double v) { return bytes_detail::TruncToInt<int32_t>(v); }
inline int64_t TruncToI64(double v) { return bytes_detail::TruncToInt<int64_t>(v); }

// Double to single precision with IEEE round-to-nearest-even, including its
// overflow rule: a magnitude that rounds past FLT_MAX becomes infinity. NaN
// and infinities carry over. Written out because the plain cast of an
// out-of-range double is undefined.
inline float NarrowToF32(double v) {
  if (std::isnan(v)) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  const double maxF = static_cast<double>(std::numeric_limits<float>::max());
  // Halfway between FLT_MAX and the next (unrepresentable) step; FLT_MAX
  // has an odd significand, so the halfway point itself rounds up.
  const double overflowAt = 0x1.ffffffp127;
  if (v >= overflowAt) {
    return std::numeric_limits<float>::infinity();
  }
  if (v <= -overflowAt) {
    return -std::numeric_limits<float>::infinity();
  }
  if (v > maxF) {
    return std::numeric_limits<float>::max();
  }
  if (v < -maxF) {
    return -std::numeric_limits<float>::max();
  }
  return static_cast<float>(v);
}
