// The PT dialog's parsers and editors against any input: range replies,
// coefficient replies and boxes, panel keys, and replies to the Basic page
// and timer window.
// Invariants beyond no crash:
// - a range reply is taken exactly when it is 16 bytes of two finite
//   limits, and the graph limits keep their order;
// - a coefficient read always fills 18 boxes; a coefficient write succeeds
//   only with 18 finite values in a 144-byte block;
// - a panel draws only bitmaps of the common library (101..304), edit
//   messages carry only the two codes, and Enter or Escape ends editing;
// - a box with bounds posts only values within them (tenths for the
//   one-decimal boxes, whole numbers for the others; times have none);
// - the Basic page's run-command state stays one of its four.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bytes/bytes.h"
#include "fuzz_support.h"
#include "panels/pt_basic.h"
#include "panels/pt_host.h"
#include "panels/pt_map.h"
#include "panels/pt_panel.h"
#include "panels/pt_timer_window.h"

namespace {

void Range(const std::vector<uint8_t>& b) {
  core::PtRange r;
  const bool ok = core::ParsePtRange(b.data(), static_cast<uint32_t>(b.size()), &r);
  const bool expect = b.size() == 16 && std::isfinite(GetF64LE(b.data())) && std::isfinite(GetF64LE(b.data() + 8));
  fuzz::Check(ok == expect, "range taken exactly when 16 bytes of finite limits");
  if (ok) fuzz::Check((r.low <= r.high) == (r.graphLow <= r.graphHigh) || r.graphLow == r.graphHigh, "graph order");
}

void Pid(fuzz::Input& in) {
  const std::vector<uint8_t> b = in.Bytes(in.U8());
  fuzz::Check(core::DecodePidRead(b.data(), static_cast<uint32_t>(b.size())).size() == 18, "18 boxes");
  std::vector<std::string> texts;
  for (int i = 0; i < 18; ++i) {
    const std::vector<uint8_t> t = in.Bytes(in.U8() % 12);
    texts.emplace_back(t.begin(), t.end());
    const size_t nul = texts.back().find('\0');
    if (nul != std::string::npos) texts.back().resize(nul);
  }
  std::vector<uint8_t> block;
  int bad = -1;
  if (core::EncodePidWrite(texts, &block, &bad)) {
    fuzz::Check(block.size() == 144, "block of 144");
    for (int i = 0; i < 18; ++i) fuzz::Check(std::isfinite(GetF64LE(block.data() + 8 * i)), "finite values");
  } else {
    fuzz::Check(bad >= 0 && bad < 18, "a refused write names its box");
  }
}

bool In(uint16_t v, std::initializer_list<uint16_t> set) {
  for (uint16_t s : set)
    if (s == v) return true;
  return false;
}

void Panel(fuzz::Input& in) {
  const uint16_t kind = in.U8() % 19, tag = in.U8() % 41;
  core::PtPanelEditor p(2110, kind, tag);
  p.SetEditable(true);
  p.SetBounds(in.U8() & 1, static_cast<int32_t>(in.U16()) - 1000, static_cast<int32_t>(in.U16()));
  const bool time = In(tag, {11, 12, 13, 23, 24, 26, 27, 30});
  const int64_t scale =
      (tag == 0 && In(kind, {0, 7, 13})) || In(tag, {1, 2, 5, 6, 7, 8, 9, 10, 14, 19, 20, 21, 22, 29}) ? 10 : 1;
  const bool bounded = p.BoundsOn() && !time && p.Minimum() <= p.Maximum();
  const std::vector<uint8_t> v = in.Bytes(8);
  if (v.size() == 8) p.SetValue(GetF64LE(v.data()));
  for (int n = 0; n < 64 && !in.Empty(); ++n) {
    const uint8_t op = in.U8();
    if (op < 200) {
      const core::PtKey key = static_cast<core::PtKey>(op % 20);
      p.OnKey(key);
      if (key == core::PtKey::kEscape) fuzz::Check(!p.Editing(), "Escape ends editing");
    } else if (op < 230) {
      p.OnBlinkTimer();
    } else if (op < 250) {
      p.SetEditMode(true);
    } else {
      p.OnToggle(core::kPtToggleOnId + op % 2);
    }
    const core::PtPanelPicture pic = p.Picture(op & 1, op & 2);
    for (int id : pic.places) fuzz::Check(id == 0 || (id >= 101 && id <= 304), "place bitmap in the library");
    fuzz::Check(pic.caption == 0 || (pic.caption >= 101 && pic.caption <= 304), "caption in the library");
    for (const core::PtPanelMessage& m : p.TakeEffects().messages) {
      if (m.type == core::PtPanelMessage::Type::kEdit)
        fuzz::Check(m.lParam == core::kPtEditStarted || m.lParam == core::kPtEditEnded, "edit codes only");
      else if (bounded)
        fuzz::Check(m.lParam >= scale * p.Minimum() && m.lParam <= scale * p.Maximum(), "posted within the bounds");
    }
  }
}

void Pages(fuzz::Input& in) {
  static const uint32_t kModels[] = {0x1101, 0x1301, 0x2101, 0x2301, 0xF301};
  const uint32_t model = kModels[in.U8() % 5];
  core::PtNoticeQueue notices;
  core::PtBasicHost host;
  host.notices = &notices;
  core::PtBasicPage page(model);
  page.Create(host);
  core::PtTimerWindow window(model);
  for (int n = 0; n < 32 && !in.Empty(); ++n) {
    const uint8_t op = in.U8();
    const std::vector<uint8_t> b = in.Bytes(in.U8() % 70);
    if (op % 4 == 0) {
      core::StatusRecord r;
      for (size_t i = 0; i < b.size() && i < core::StatusRecord::kSize; ++i) r.bytes[i] = b[i];
      page.OnStatus(r, host);
      window.OnStatus(r);
    } else if (op % 4 == 1) {
      const uint16_t kind = static_cast<uint16_t>(op % 8);
      const uint8_t function = (op & 0x10) ? 4 : (op & 0x20) ? 6 : 16;
      page.OnReadReply(kind, function, b.data(), static_cast<uint32_t>(b.size()), host);
      window.OnReadReply(kind, function, b.data(), static_cast<uint32_t>(b.size()));
    } else if (op % 4 == 2) {
      page.OnTimer(op % 10, host);
      window.OnTimer(op % 3);
    } else {
      page.OnKey(core::kPtBasicKeyFirst + op % 6);
      window.OnKey(core::kPtTimerSaveKey + op % 2);
    }
    page.TakeEffects();
    window.TakeEffects();
    fuzz::Check(static_cast<uint16_t>(page.RunCommand()) <= 3, "run-command state");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  switch (in.U8() % 4) {
    case 0: Range(in.Rest()); break;
    case 1: Pid(in); break;
    case 2: Panel(in); break;
    default: Pages(in); break;
  }
  return 0;
}
