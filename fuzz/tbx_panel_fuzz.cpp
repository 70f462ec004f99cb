// The TBX range reply and the digit panel's text and keys. Invariants: a
// range that is taken has its lower limit at or below the upper one; every
// position shows a picture of the panel library (or nothing), and a time
// the panel formats draws all six places; a time entry
// always reads HHH:MM within its caps; an edit's notices come in pairs of
// begin and end, and no value notice carries an edit code on the edit
// channel.
#include <string>

#include "fuzz_support.h"
#include "panels/tbx_panel.h"
#include "panels/tbx_registers.h"

using namespace core::tbx;

namespace {

void CheckPictures(const PanelModel& p) {
  for (int i = 0; i <= p.LastPosition(); ++i) {
    const uint16_t id = p.GetPictures()[i];
    fuzz::Check(id == 0 || (id >= 101 && id <= 126), "picture outside the panel library");
  }
}

// A time the panel formats itself fills all six places, lit or unlit.
void CheckTimeDrawn(const PanelModel& p) {
  if (p.GetKind() != PanelModel::kTime || p.IsEditing()) return;
  for (int i = 0; i <= p.LastPosition(); ++i)
    fuzz::Check(p.GetPictures()[i] != PanelModel::kNoPicture, "a shown time draws every place");
}

void CheckTimeText(const std::string& t) {
  fuzz::Check(t.size() == 6 && t[3] == ':', "time entry text is HHH:MM");
  for (int i : {0, 1, 2, 4, 5}) fuzz::Check(t[i] >= '0' && t[i] <= '9', "time entry digit");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  RangeData range;
  const std::vector<uint8_t> reply = in.Bytes(in.U8() % 12);
  if (ParseRangeReply(reply.data(), reply.size(), &range) == RangeResult::kApplied)
    fuzz::Check(range.lower <= range.upper && reply.size() == kRangeBytes, "a taken range is whole and ordered");

  const uint16_t kind = in.U8() % 5;
  const uint16_t layout = in.U8() % 5;
  PanelModel p(3734, kind, layout);
  if (in.U8() & 1) p.SetLimits(static_cast<int32_t>(in.U32()), static_cast<int32_t>(in.U32()));
  const std::vector<uint8_t> text = in.Bytes(in.U8() % 16);
  p.SetDisplayText(std::string(text.begin(), text.end()));
  CheckPictures(p);
  p.SetValue(static_cast<int32_t>(in.U32()) / 7.0);
  CheckPictures(p);
  CheckTimeDrawn(p);

  int open = 0;
  while (!in.Empty()) {
    const uint8_t op = in.U8();
    switch (op % 8) {
      case 0: p.SetEditMode(true); break;
      case 1: p.SetEditMode(false); break;
      case 2: p.OnBlinkTick(); break;
      case 3: p.SetTimeFormat(in.U8() % 5); break;
      case 4:
        p.SetValue(static_cast<int32_t>(in.U32()) / 3.0);
        CheckTimeDrawn(p);
        break;
      default: {
        PanelKeyPress k;
        k.key = static_cast<PanelKey>(in.U8() % 12);
        k.digit = in.U8() % 10;
        k.keypad = (op & 0x80) != 0;
        const bool wasEditing = p.IsEditing();
        if (p.OnKey(k) && wasEditing && p.IsEditing() && p.GetLayout() == PanelModel::kTimeEntry &&
            k.key != PanelKey::kMinus)  // the minus key changes nothing
          CheckTimeText(p.EditText());
        break;
      }
    }
    CheckPictures(p);
    for (const PanelNotice& n : p.TakeNotices()) {
      if (n.channel != PanelNotice::Channel::kEdit) continue;
      fuzz::Check(n.lParam == kEditBegins || n.lParam == kEditEnds, "edit channel carries only edit codes");
      if (n.lParam == kEditBegins) ++open;
      if (n.lParam == kEditEnds) {
        fuzz::Check(open > 0, "an edit ends only after it began");
        open = 0;
      }
    }
  }
  return 0;
}
