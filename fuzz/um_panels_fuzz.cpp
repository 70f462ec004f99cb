// The UM dialog's reply handling and its value displays over any replies,
// request kinds, texts and key presses.
//
// Invariants beyond no crash:
// - each reply pops exactly one kind, and the follow-up reads it sends are
//   at most one per reply (the list never runs away);
// - the limits change only with a read reply carrying the whole block;
// - every place shows blank or a picture of the common library (101-249),
//   and no field keeps a text longer than its bound;
// - a key pad write of a limited mode stays inside the limits it was given.
#include <cmath>
#include <string>

#include "fuzz_support.h"
#include "panels/um_dialog.h"
#include "panels/um_keypad.h"
#include "panels/um_pages.h"

namespace {

struct Host : core::UmDialogHost {
  int sent = 0;
  core::UmDeviationLimits devi{false};
  core::UmGeneralSettings general;
  core::UmDialogLogic* dialog = nullptr;
  bool Send(const core::um::Request&) override { return ++sent, true; }
  void StartTimer(uint32_t, uint32_t) override {}
  void SetGraphRange(int, double, double) override {}
  void RefreshMainDisplay() override {}
  bool PageExists(uint16_t) const override { return true; }
  void CreatePage(uint16_t) override {}
  void ShowPage(bool) override {}
  bool KeyPadOpen() const override { return false; }
  void DestroyKeyPad() override {}
  void CreateNotice(uint16_t) override {}
  void DestroyNotice() override {}
  bool GeneralPageReply(uint16_t kind, const core::um::Reply& r) override {
    for (const auto& q : general.OnReply(kind, r)) dialog->Request(q);
    return true;
  }
  bool SystemPageReply(uint16_t kind, const core::um::Reply& r) override {
    if (kind < 10 || kind > 13) return false;
    for (const auto& q : devi.OnReply(kind - 10, r)) dialog->Request(q);
    return true;
  }
};

void CheckField(const core::UmField& f) {
  fuzz::Check(f.Places() >= 1 && f.Places() <= core::kUmMaxPlaces, "place count");
  for (int id : f.PlaceIds()) fuzz::Check(id == 0 || (id >= 101 && id <= 249), "place picture");
  fuzz::Check(f.GetText().size() <= core::kUmTextMax && f.ShownText().size() <= core::kUmTextMax, "text bound");
}

bool SameLimits(const core::um::Limits& a, const core::um::Limits& b) {
  auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
  return same(a.tempMax, b.tempMax) && same(a.tempMin, b.tempMin) && same(a.deviationMax, b.deviationMax) &&
         same(a.deviationMin, b.deviationMin) && a.speedMax == b.speedMax && a.speedMin == b.speedMin &&
         a.reg33Max == b.reg33Max && a.reg33Min == b.reg33Min;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  Host host;
  core::UmDialogLogic dialog(in.U8() & 1 ? 0x1601 : 0x2701, 2, &host);
  host.dialog = &dialog;
  for (int round = 0; round < 16 && !in.Empty(); ++round) {
    const uint8_t op = in.U8();
    if (op < 0x60) {
      dialog.Pending().push_back(in.U8() % 18);
      continue;
    }
    if (op < 0xE0) {
      static const uint8_t kFunctions[] = {4, 6, 16, 3};
      const uint8_t function = kFunctions[op & 3];
      const std::vector<uint8_t> bytes = in.Bytes(in.U8() % 48);
      const size_t before = dialog.Pending().size();
      const core::um::Limits limitsBefore = dialog.Limits();
      const int sentBefore = host.sent;
      const uint16_t head = before ? dialog.Pending().front() : 0;
      dialog.OnReadReply(core::um::Reply{function, bytes.data(), bytes.size()});
      const int follow = host.sent - sentBefore;
      fuzz::Check(follow <= 1, "one follow-up read at most");
      fuzz::Check(dialog.Pending().size() == (before ? before - 1 : 0) + static_cast<size_t>(follow), "one pop");
      const bool whole = function == 4 && head == 1 && bytes.size() >= core::um::RangeDataSize(dialog.Series());
      if (!whole) fuzz::Check(SameLimits(limitsBefore, dialog.Limits()), "limits only from a whole block");
      for (int i = 0; i < 4; ++i) CheckField(host.devi.Field(i));
      continue;
    }
    // A field given any text, and a key pad given any keys.
    core::UmField field(in.U8() % 21, in.U8() % 14);
    field.alternate = in.U8() & 1;
    const std::vector<uint8_t> t = in.Bytes(in.U8() % 40);
    field.SetText(in.U8() & 1, std::string(t.begin(), t.end()));
    CheckField(field);
    core::UmKeyPadEnv env;
    env.series = core::UmSeries::kTempSpeed;
    env.rangeLoaded = true;
    env.limits.tempMin = static_cast<int8_t>(in.U8());
    env.limits.tempMax = env.limits.tempMin + in.U8();
    env.fahrenheit = in.U8() & 1;
    const uint16_t mode = in.U8() % 7;
    core::StatusRecord status;
    const std::vector<uint8_t> rec = in.Bytes(64);
    status.SetBytes(0, rec.data(), rec.size());
    core::UmKeyPad pad(mode, status, static_cast<int16_t>(in.U16()) / 10.0, env);
    for (int k = 0; k < 12 && !in.Empty(); ++k) {
      const uint8_t key = in.U8();
      const auto r = key < 0xC0 ? pad.OnKey(static_cast<uint16_t>(3520 + key % 19)) : pad.OnKeyboardKey(key);
      for (const auto& q : r.requests) {
        if (mode == 0 && q.reg == 36) {
          fuzz::Check(q.number >= env.limits.tempMin && q.number <= env.limits.tempMax, "setpoint inside limits");
        }
      }
      for (int i = 0; i < core::UmKeyPad::kFields; ++i) {
        if (const core::UmField* f = pad.Field(i)) CheckField(*f);
      }
    }
  }
  return 0;
}
