#include "legacy/seven_segment.h"

#include <array>

namespace core {

namespace {

// Pattern byte -> text; nullptr for a byte that shows nothing. The point of
// the digits 2 to 9 belongs to the byte with bit 7 set, that of 0, 1 and the
// letters to the byte with bit 7 clear, as the displays wire them.
constexpr std::array<const char*, 256> MakeTable() {
  std::array<const char*, 256> t{};
  struct Entry {
    uint8_t byte;
    const char* text;
  };
  constexpr Entry entries[] = {
      {0xC0, "0"},  {0x40, "0."}, {0xF9, "1"},  {0x79, "1."}, {0x24, "2"},  {0xA4, "2."}, {0x30, "3"},
      {0xB0, "3."}, {0x19, "4"},  {0x99, "4."}, {0x12, "5"},  {0x92, "5."}, {0x02, "6"},  {0x82, "6."},
      {0x78, "7"},  {0xF8, "7."}, {0x00, "8"},  {0x80, "8."}, {0x10, "9"},  {0x90, "9."}, {0xFF, " "},
      {0x88, "a"},  {0xA7, "c"},  {0x21, "d."}, {0x8E, "f"},  {0x0E, "f."}, {0x85, "k"},  {0xC7, "l"},
      {0xAB, "n"},  {0x2B, "n."}, {0xA3, "o"},  {0x8C, "p"},  {0xAF, "r"},  {0x87, "t"},  {0xE3, "u"},
  };
  for (const Entry& e : entries) t[e.byte] = e.text;
  return t;
}
constexpr std::array<const char*, 256> kText = MakeTable();

constexpr uint8_t kDigitPatterns[] = {0x40, 0x79, 0x24, 0x30, 0x19, 0x12, 0x02, 0x78, 0x00, 0x10};
constexpr uint8_t kBlank = 0xFF;

constexpr std::array<bool, 256> MakeValid() {
  std::array<bool, 256> t{};
  for (uint8_t p : kDigitPatterns) t[p] = true;
  t[kBlank] = true;
  return t;
}
constexpr std::array<bool, 256> kValid = MakeValid();

constexpr std::array<bool, 128> MakeKnown() {
  std::array<bool, 128> t{};
  for (uint8_t p : kDigitPatterns) t[p] = true;
  t[kBlank & 0x7F] = true;
  return t;
}
constexpr std::array<bool, 128> kKnown = MakeKnown();

}  // namespace

std::string CAnalysisFND::DecodeDisplay(const uint8_t* display) const {
  std::string text;
  if (!display) return text;
  for (int i = 3; i >= 0; --i)
    if (const char* part = kText[display[i]]) text += part;
  return text;
}

bool CAnalysisFND::IsValidPattern(uint8_t pattern) const { return kValid[pattern]; }

bool CAnalysisFND::IsKnownPattern(uint32_t pattern) const { return kKnown[pattern & 0x7F]; }

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string WithoutPoints(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '.') out += c;
  return out;
}

}  // namespace core
