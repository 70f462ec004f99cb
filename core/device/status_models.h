// The model-code groups that change how a status block is decoded, which
// status bits are run bits and which bits raise notices. Codes outside the
// listed ranges fall to each rule's "other" case.
#pragma once

#include <cstddef>
#include <cstdint>

namespace core {
namespace status_models {

struct CodeRange {
  uint32_t first;
  uint32_t last;
};

template <size_t N>
constexpr bool InRanges(uint32_t code, const CodeRange (&ranges)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (code >= ranges[i].first && code <= ranges[i].last) return true;
  }
  return false;
}

// LED models whose set and present values travel as single-precision floats.
inline bool IsLedFloat(uint32_t code) {
  static constexpr CodeRange k[] = {{0x0301, 0x0303}, {0x0311, 0x0313}};
  return InRanges(code, k);
}

inline bool IsShaker(uint32_t code) {
  static constexpr CodeRange k[] = {{0x0601, 0x0604}, {0x0611, 0x0613}};
  return InRanges(code, k);
}

inline bool IsModelGroupA(uint32_t code) {
  static constexpr CodeRange k[] = {{0x1101, 0x1108}, {0x1111, 0x1114}, {0x1121, 0x1128}, {0x1131, 0x1134}};
  return InRanges(code, k);
}

inline bool IsModelGroupB(uint32_t code) {
  static constexpr CodeRange k[] = {{0x1301, 0x1303}, {0x1311, 0x1313}, {0x1321, 0x1326}, {0x1331, 0x1336}};
  return InRanges(code, k);
}

// PT series 0x21.
inline bool IsPtSeries21(uint32_t code) {
  static constexpr CodeRange k[] = {{0x2101, 0x2108}, {0x2111, 0x2114}};
  return InRanges(code, k);
}

// PT series 0x22 and 0x23.
inline bool IsPtSeries22Or23(uint32_t code) {
  static constexpr CodeRange k[] = {{0x2201, 0x2203}, {0x2211, 0x2214}, {0x2301, 0x2306},
                                    {0x2311, 0x2313}, {0x2321, 0x2329}, {0x2331, 0x2336}};
  return InRanges(code, k);
}

inline bool IsUm(uint32_t code) {
  static constexpr CodeRange k[] = {{0x1601, 0x1605}, {0x1611, 0x1614}, {0x1621, 0x1624}, {0x2701, 0x2705}};
  return InRanges(code, k);
}

// UM models that report speed only (no temperature).
inline bool IsUmSpeedOnly(uint32_t code) { return code >= 0x2701 && code <= 0x2705; }

constexpr uint32_t kTbxA120 = 0xA120;
constexpr uint32_t kTbxA220 = 0xA220;

}  // namespace status_models
}  // namespace core
