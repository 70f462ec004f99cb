// The seven-segment decoder of the old-generation controllers. Their frames
// carry what the two four-digit displays show as raw segment patterns, one
// byte a digit; these turn them into text (to recognise the labels "on.t",
// "off.t" and "lock" and to read a shown time) and tell digits apart.
// Pure table lookups, no state.
#pragma once

#include <cstdint>
#include <string>

namespace core {

class CAnalysisFND {
public:
  virtual ~CAnalysisFND() = default;

  // The text of the four patterns at display: byte 3 first (the leftmost
  // character), then bytes 2, 1 and 0. A byte of no character adds nothing;
  // the blank pattern adds one blank, which callers trim. Null reads as
  // four unknown bytes.
  std::string DecodeDisplay(const uint8_t* display) const;

  // The ten digit patterns (bit 7 clear) and the blank 0xFF.
  bool IsValidPattern(uint8_t pattern) const;

  // A pattern with its bit 7 removed: the ten digit patterns and the blank
  // without bit 7 (0x7F). The argument is masked to seven bits first, so
  // any byte is a safe index.
  bool IsKnownPattern(uint32_t pattern) const;
};

// The text with blanks trimmed at both ends.
std::string TrimBlanks(const std::string& text);
// The text with every point removed.
std::string WithoutPoints(const std::string& text);

}  // namespace core
