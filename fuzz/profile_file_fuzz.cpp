// The profile loader over any file, and the step table's commit conversions
// over the same bytes taken as typed text.
//
// Invariants beyond no crash:
// - a file longer than the step limit is refused and leaves the steps alone;
//   any other loads ceil(size / 8) steps;
// - round trip: the steps written again give back every whole record of the
//   file, its reserved bytes as 0;
// - a committed cell always reads back within the table's ranges.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "logs/profile_file.h"
#include "panels/step_cells.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<core::ProfileStep> steps{{42, 1.5f}};
  const bool loaded = core::DecodeProfile(data, size, &steps);
  if (size > core::kMaxProfileBytes) {
    fuzz::Check(!loaded && steps.size() == 1 && steps[0].minutes == 42, "an overlong file changes nothing");
    return 0;
  }
  fuzz::Check(loaded, "a file within the limit loads");
  fuzz::Check(steps.size() == (size + 7) / 8, "one step per started record");
  const size_t whole = size / 8;
  const std::vector<uint8_t> out =
      core::EncodeProfile(std::vector<core::ProfileStep>(steps.begin(), steps.begin() + whole));
  fuzz::Check(out.size() == whole * 8, "eight bytes a step");
  for (size_t i = 0; i < out.size(); ++i) {
    const bool reserved = i % 8 == 2 || i % 8 == 3;
    fuzz::Check(out[i] == (reserved ? 0 : data[i]), "round trip");
  }

  std::wstring text;
  for (size_t i = 0; i < size && i < 64; ++i) text.push_back(static_cast<wchar_t>(data[i]));
  const int minutes = static_cast<int>(core::ReadMinutesCell(core::CommitMinutesText(text)));
  fuzz::Check(minutes >= 1 && minutes <= 2000, "minutes within 1..2000");
  const float temp = core::ReadTempCell(core::CommitTempText(text));
  fuzz::Check(std::isfinite(temp) && temp >= -300.0f && temp <= 300.0f, "temperature within -300..300");
  const uint16_t loops = core::ParseLoopCount(text);
  fuzz::Check(loops >= 1 && loops <= 9, "loops within 1..9");
  return 0;
}
