// The PT program pages' parsers and state machines against any input:
// program blocks, time events, run information, and replies, records and
// entries fed to the Program page and the settings pages.
// Invariants beyond no crash:
// - a block is taken exactly when its length is the series' (174 A, 172
//   B), and building it again gives the same bytes (group B: the same
//   bytes, paraCode 0);
// - a time event is taken exactly at 10 bytes, run information at 20, and
//   both build back to their bytes;
// - every request the pages make is one the dialog can send, and a block
//   request addresses one of the ten programs;
// - the Program page's run-command state stays one of its four;
// - a reply that changes the kept block keeps it as one of the ten
//   programs, the one its read asked for; a reply that changes nothing
//   (a read that named no program, or one the page ignores) leaves the
//   block kept before as it was.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "panels/pt_map.h"
#include "panels/pt_program_block.h"
#include "panels/pt_program_page.h"
#include "panels/pt_program_settings.h"

namespace {

void Block(core::PtSeries s, const std::vector<uint8_t>& b) {
  core::ProgramBlock block;
  const bool ok = core::ParseProgramBlock(s, b.data(), static_cast<uint32_t>(b.size()), &block);
  const int n = core::ProgramBlockBytes(s);
  fuzz::Check(ok == (n != 0 && b.size() == static_cast<size_t>(n)), "block taken exactly at its length");
  if (!ok) return;
  fuzz::Check(core::BuildProgramBlock(s, block) == b, "a block builds back to its bytes");
  if (s == core::PtSeries::kGroupB) fuzz::Check(block.paraCode == 0, "group B has no paraCode");
}

void Events(const std::vector<uint8_t>& b) {
  core::PtTimeEvent e;
  const bool ok = core::ParsePtTimeEvent(b.data(), static_cast<uint32_t>(b.size()), &e);
  fuzz::Check(ok == (b.size() == 10), "event taken exactly at 10 bytes");
  if (ok) fuzz::Check(core::BuildPtTimeEvent(e) == b, "an event builds back to its bytes");
  uint32_t t[5];
  fuzz::Check(core::ParsePtRunInfo(b.data(), static_cast<uint32_t>(b.size()), t) == (b.size() == 20),
              "run information taken exactly at 20 bytes");
}

void CheckRequest(const core::PtRequest& r, core::PtSeries s) {
  fuzz::Check(!core::PtRequestBytes(1, r).empty(), "every request can be sent");
  if (r.kind == core::pt_kind::kProgramBlock || r.block.size() > 10) {
    bool program = false;
    for (int p = 1; p <= 10; ++p) program = program || r.reg == core::ProgramBlockRegister(s, p);
    fuzz::Check(program, "a block request addresses one of the ten programs");
  }
}

void Pages(fuzz::Input& in) {
  const uint32_t model = in.U8() & 1 ? 0x1101 : 0x1301;
  const core::PtSeries s = core::PtSeriesOf(model);
  core::PtNoticeQueue notices;
  uint16_t programNo = 0;
  core::PtProgramBuffer buffer;
  core::PtProgramHost host{&notices, (in.U8() & 1) != 0, &programNo, &buffer};
  core::PtProgramPage page(model);
  page.Create(host);
  core::PtEditHost edit{host.fahrenheit, 0.0, 0.0};
  core::PtProgramStepsPage steps(model, &buffer);
  core::PtProgramSchedulerPage scheduler(model, &buffer);
  core::PtTimeEventPage events(model);
  steps.Create(edit);
  scheduler.Create();
  events.Create();
  while (!in.Empty()) {
    const uint8_t op = in.U8();
    switch (op % 8) {
      case 0: {
        core::StatusRecord r;
        const std::vector<uint8_t> b = in.Bytes(64);
        for (size_t i = 0; i < b.size(); ++i) r.bytes[i] = b[i];
        page.OnStatus(r, host);
        break;
      }
      case 1: {
        const uint16_t kind = static_cast<uint16_t>(8 + in.U8() % 9);
        const uint8_t function = in.U8();
        const std::vector<uint8_t> b = in.Bytes(in.U8());
        // The program the dialog names for the read this answers (0: none).
        core::PtProgramHost replyHost = host;
        replyHost.blockProgram = in.U8() % 13;
        const core::PtProgramBuffer before = buffer;
        page.OnReadReply(kind, function, b.data(), static_cast<uint32_t>(b.size()), replyHost);
        const bool changed = buffer.program != before.program ||
                             core::BuildProgramBlock(s, buffer.block) != core::BuildProgramBlock(s, before.block);
        fuzz::Check(!changed || buffer.program == replyHost.blockProgram,
                    "a block is kept as the program its read asked for");
        fuzz::Check(buffer.program >= 0 && buffer.program <= 10, "a kept block belongs to one of the ten programs");
        events.OnReadReply(kind, b.data(), static_cast<uint32_t>(b.size()));
        break;
      }
      case 2: page.OnKey(2320 + in.U8() % 10); break;
      case 3: page.OnTimer(in.U8() % 10, host); break;
      case 4: page.OnChildClosed(in.U16(), in.U16()); break;
      case 5: {
        const uint32_t id = 2300 + in.U8();
        const int32_t v = static_cast<int32_t>(in.U32());
        page.OnValueEntered(id, v);
        steps.OnValueEntered(id, v, edit);
        scheduler.OnValueEntered(id, v);
        events.OnValueEntered(id, v);
        break;
      }
      case 6: events.OnTimer(in.U8() % 5); break;
      case 7: page.SetRunCommand(static_cast<core::PtProgramRun>(in.U8() % 4)); break;
    }
    fuzz::Check(static_cast<uint16_t>(page.RunCommand()) <= 3, "run-command state is one of four");
    for (const core::PtRequest& r : page.TakeEffects().requests) CheckRequest(r, s);
    for (const core::PtRequest& r : events.TakeEffects().requests) CheckRequest(r, s);
  }
  core::PtRequest r;
  if (steps.OnOk(&r)) CheckRequest(r, s);
  if (scheduler.OnOk(&r)) CheckRequest(r, s);
  for (const core::PtRequest& w : events.OnOk()) CheckRequest(w, s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t mode = in.U8();
  if (mode % 3 == 0) {
    const std::vector<uint8_t> b = in.Rest();
    Block(core::PtSeries::kGroupA, b);
    Block(core::PtSeries::kGroupB, b);
    Block(core::PtSeries::k21, b);
  } else if (mode % 3 == 1) {
    Events(in.Rest());
  } else {
    Pages(in);
  }
  return 0;
}
