// The PT configuration pages against any replies, presses and entries:
// the digital input and output block codec, the calibration reply and the
// writes of a save.
// Invariants beyond no crash:
// - a block decodes exactly when it has its own length, and encodes back
//   to the same bytes;
// - the calibration page writes one 8-byte block per entered panel, at
//   29 + 4i with kind 21 + i, holding the value it keeps for that panel;
// - the digital page writes only kind-17 blocks of 4 bytes at 95/97 or of
//   28 bytes at 53/67/81, in that order, each the bytes of the block it
//   keeps; of each function's off and on picture exactly one is shown, and
//   at most one output function is on.
#include <cstdint>
#include <vector>

#include "bytes/bytes.h"
#include "fuzz_support.h"
#include "panels/pt_config_dio.h"
#include "panels/pt_config_map.h"
#include "panels/pt_config_pages.h"

namespace {

const uint32_t kCodes[] = {0x1101, 0x1301, 0x2201, 0x2101, 0};

core::PtConfigHost HostFrom(fuzz::Input& in) {
  core::PtConfigHost h;
  h.modelCode = kCodes[in.U8() % 5];
  h.hasWindow = h.modelCode != 0;
  h.fahrenheit = in.U8() & 1;
  if (in.U8() & 1) {
    h.rangeHigh = static_cast<int16_t>(in.U16());
    h.rangeLow = static_cast<int16_t>(in.U16());
  }
  return h;
}

void Codec(fuzz::Input& in) {
  const std::vector<uint8_t> b = in.Bytes(in.U8() % 40);
  const uint32_t n = static_cast<uint32_t>(b.size());
  core::DigitalInputBlock i;
  const bool inOk = core::DecodeInputBlock(b.data(), n, &i);
  fuzz::Check(inOk == (n == 4), "input block only of 4 bytes");
  if (inOk) fuzz::Check(core::EncodeInputBlock(i) == b, "input block round trip");
  core::DigitalOutputBlock o;
  const bool outOk = core::DecodeOutputBlock(b.data(), n, &o);
  fuzz::Check(outOk == (n == 28), "output block only of 28 bytes");
  if (outOk) fuzz::Check(core::EncodeOutputBlock(o) == b, "output block round trip");
}

void Calibration(fuzz::Input& in) {
  core::PtConfigHost h = HostFrom(in);
  core::PtConfCalibration page(h);
  while (!in.Empty()) {
    const uint8_t op = in.U8() % 4;
    if (op == 0) {
      const std::vector<uint8_t> d = in.Bytes(in.U8() % 2 ? 48 : in.U8() % 64);
      page.OnReadReply(in.U8() % 8, d.data(), static_cast<uint32_t>(d.size()), h);
    } else if (op == 1) {
      page.OnValueEntered(2708 + in.U8() % 10, static_cast<int32_t>(in.U32()), h);
    } else if (op == 2) {
      h.fahrenheit = !h.fahrenheit;
      page.Refresh(h);
    } else {
      break;
    }
  }
  const std::vector<core::PtRequest> writes = page.Save(h);
  size_t expected = 0;
  for (int i = 0; i < core::kPtCalibrationPanels; ++i) expected += page.Modified(i) ? 1 : 0;
  if (h.Group() == core::PtConfigGroup::kNone) expected = 0;
  fuzz::Check(writes.size() == expected, "one write per entered panel");
  int last = -1;
  for (const core::PtRequest& w : writes) {
    const int i = (w.reg - 29) / 4;
    fuzz::Check(w.reg >= 29 && w.reg <= 49 && (w.reg - 29) % 4 == 0 && i > last, "write registers in panel order");
    fuzz::Check(w.kind == 21 + i && page.Modified(i), "write kind of its panel");
    uint8_t kept[8];
    PutF64LE(kept, page.Stored(i));
    fuzz::Check(w.block == std::vector<uint8_t>(kept, kept + 8), "the kept value is written");
    last = i;
  }
}

void Dio(fuzz::Input& in) {
  core::PtConfigHost h = HostFrom(in);
  core::PtConfDio page(h);
  while (!in.Empty()) {
    const uint8_t op = in.U8() % 7;
    if (op == 0) {
      const uint16_t kind = static_cast<uint16_t>(17 + in.U8() % 16);
      const std::vector<uint8_t> d = in.Bytes(in.U8() % 2 ? core::PtConfigReplyLength(kind) : in.U8() % 32);
      page.OnReadReply(kind, d.data(), static_cast<uint32_t>(d.size()), h);
    } else if (op == 1) {
      page.OnTab(2768 + in.U8() % 9, h);
    } else if (op == 2) {
      page.Inputs().OnButton(2808 + in.U8() % 14);
    } else if (op == 3) {
      page.Output().OnButton(2838 + in.U8() % 28, h);
    } else if (op == 4) {
      page.Output().OnValueEntered(2829 + in.U8() % 4, static_cast<int32_t>(in.U32()), h);
    } else if (op == 5) {
      page.Set().OnButton(2868 + in.U8() % 10, h);
      page.Set().OnValueEntered(2859 + in.U8() % 4, static_cast<int32_t>(in.U32()), h);
    } else {
      h.fahrenheit = !h.fahrenheit;
      page.Refresh(h);
    }
  }
  for (int i = 0; i < 8; i += 2)
    fuzz::Check(page.Inputs().Button(i).shown != page.Inputs().Button(i + 1).shown, "one input picture per function");
  int on = 0;
  for (int i = 0; i < 20; i += 2) {
    fuzz::Check(page.Output().Button(i).shown != page.Output().Button(i + 1).shown, "one output picture per function");
    on += page.Output().Button(i + 1).shown ? 1 : 0;
  }
  fuzz::Check(on <= 1, "at most one output function on");

  const uint16_t order[5] = {95, 97, 53, 67, 81};
  int last = -1;
  for (const core::PtRequest& w : page.Save(h)) {
    int slot = -1;
    for (int i = 0; i < 5; ++i)
      if (order[i] == w.reg) slot = i;
    fuzz::Check(slot > last && w.kind == 17 && w.op == core::PtRequest::Op::kWriteBlock, "blocks in order, kind 17");
    const std::vector<uint8_t> kept =
        slot < 2 ? core::EncodeInputBlock(page.Input(slot)) : core::EncodeOutputBlock(page.OutputBlock(slot - 2));
    fuzz::Check(w.block == kept, "the kept block is written");
    last = slot;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  switch (in.U8() % 3) {
    case 0: Codec(in); break;
    case 1: Calibration(in); break;
    default: Dio(in); break;
  }
  return 0;
}
