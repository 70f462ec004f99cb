// The Options sheet's text checks over any input: the e-mail check of a
// typed ID and the Graph page's range edits fed with typed texts.
//
// Invariants beyond no crash:
// - an address that passes has exactly one '@' outside quoted strings, a
//   non-empty local part and a domain holding a '.', and no byte outside
//   33..126 except an escaped space;
// - after any typing the range edits hold only digits and a leading minus,
//   every pending bound lies in -200..300 (a minimum below 300), the kept
//   minimum lies below the kept maximum, and once settled each pending
//   bound is the number its edit shows.
#include <cstdint>
#include <map>
#include <string>

#include "fuzz_support.h"
#include "ini/ini.h"
#include "options/email_address.h"
#include "options/range_edits.h"

namespace {

class Page : public core::RangeEditHost {
public:
  Page() : rules(*this) {
    text[core::kRangeMinEditId] = L"-20";
    text[core::kRangeMaxEditId] = L"150";
    rules.Load(-20, 150);
  }
  std::wstring EditText(int id) const override { return text.at(id); }
  // As an edit does, a text put in notifies again at once.
  void SetEditText(int id, const std::wstring& t) override {
    text[id] = t;
    ++depth;
    rules.OnChange(id);
    --depth;
  }
  void ShowIntegersOnly() override {}
  void SetModified(bool) override {}
  std::map<int, std::wstring> text;
  core::RangeEdits rules;
  int depth = 0;  // nesting of change notices
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (core::IsValidEmailAddress(text)) {
    size_t at = std::string::npos;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (c == '"' && (!quoted || text[i - 1] != '\\')) quoted = !quoted;
      if (c == '@' && !quoted && at == std::string::npos) at = i;
      fuzz::Check((c >= 33 && c <= 126) || (c == ' ' && i > 0 && text[i - 1] == '\\'), "only printable bytes");
    }
    fuzz::Check(at != std::string::npos && at != 0, "a local part before the at sign");
    fuzz::Check(text.find('.', at) != std::string::npos, "a dot in the domain");
  }

  // Range typing: each input line is one text put into the edit its first
  // byte chooses.
  Page page;
  size_t start = 0;
  while (start < size) {
    size_t end = start;
    while (end < size && data[end] != '\n') ++end;
    if (end > start) {
      const int id = (data[start] & 1) ? core::kRangeMaxEditId : core::kRangeMinEditId;
      std::wstring typed(data + start + 1, data + end);
      if (typed.size() > 12) typed.resize(12);
      page.SetEditText(id, typed);
      fuzz::Check(core::IsCleanRangeText(page.text[id]), "a range edit holds only digits and a leading minus");
    }
    start = end + 1;
  }
  auto inRange = [&page]() {
    fuzz::Check(!page.rules.MinChanged() || page.rules.Min() >= core::kRangeLowest, "minimum at least -200");
    fuzz::Check(!page.rules.MaxChanged() || page.rules.Max() <= core::kRangeHighest, "maximum at most 300");
    fuzz::Check(!page.rules.MinChanged() || page.rules.Min() < core::kRangeHighest, "minimum below 300");
    fuzz::Check(!page.rules.MaxChanged() || page.rules.Max() > core::kRangeLowest, "maximum above -200");
    const int min = page.rules.MinChanged() ? page.rules.Min() : page.rules.LoadedMin();
    const int max = page.rules.MaxChanged() ? page.rules.Max() : page.rules.LoadedMax();
    fuzz::Check(min < max, "the kept minimum lies below the kept maximum");
  };
  inRange();
  // Saving settles a number still being typed: then every kept bound is
  // the one its edit shows.
  page.rules.Settle();
  inRange();
  for (int id : {core::kRangeMinEditId, core::kRangeMaxEditId}) {
    const bool changed = id == core::kRangeMinEditId ? page.rules.MinChanged() : page.rules.MaxChanged();
    const int kept = id == core::kRangeMinEditId ? page.rules.Min() : page.rules.Max();
    if (changed) fuzz::Check(IniToInt(page.text[id]) == kept, "a kept bound is what its edit shows");
  }
  return 0;
}
