// The ini reader over any text (bytes as Latin-1 characters, as the file
// store loads them), with a write of names and a value from the input.
//
// Invariants beyond no crash:
// - a value read is never longer than kIniValueMaxChars;
// - round trip: the text written out (ToText) parses to the same lines;
// - a write that is accepted reads back: a plain value as written, and
//   every line it did not replace stays as it was.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "ini/ini.h"

namespace {

std::wstring Latin1(const std::vector<uint8_t>& bytes) { return std::wstring(bytes.begin(), bytes.end()); }

// A value that reads back unchanged: no blanks around it, no quotes to lose,
// short enough not to be cut.
bool Plain(const std::wstring& v) {
  if (v.empty() || v.size() > kIniValueMaxChars) return false;
  const auto blank = [](wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
  };
  if (blank(v.front()) || blank(v.back())) return false;
  if (v.size() >= 2 && (v.front() == L'"' || v.front() == L'\'') && v.back() == v.front()) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const std::wstring section = Latin1(in.Bytes(in.U8() % 16));
  const std::wstring key = Latin1(in.Bytes(in.U8() % 16));
  const std::wstring value = Latin1(in.Bytes(in.U8()));
  const std::wstring text = Latin1(in.Rest());

  IniDocument doc(text);
  fuzz::Check(doc.Read(section, key).size() <= kIniValueMaxChars, "value bounded");
  const IniDocument again(doc.ToText());
  fuzz::Check(again.Lines() == doc.Lines(), "text round trip");

  const std::vector<std::wstring> before = doc.Lines();
  if (!doc.Write(section, key, value)) {
    fuzz::Check(doc.Lines() == before, "a refused write changes nothing");
    return 0;
  }
  const std::wstring read = doc.Read(section, key);
  fuzz::Check(read.size() <= kIniValueMaxChars, "value bounded after a write");
  if (Plain(value)) fuzz::Check(read == value, "a plain value reads back as written");
  // One line replaced, or one or two added: every other line stays, in order.
  const std::vector<std::wstring>& after = doc.Lines();
  fuzz::Check(after.size() >= before.size() && after.size() <= before.size() + 2, "at most two lines added");
  size_t differing = 0;
  for (size_t i = 0, j = 0; i < before.size(); ++i, ++j) {
    while (j < after.size() && after[j] != before[i] && after.size() - j > before.size() - i) ++j, ++differing;
    if (j >= after.size()) break;
    if (after[j] != before[i]) ++differing;
  }
  fuzz::Check(differing <= 2, "other lines kept");
  return 0;
}
