#include "panels/um_pages.h"

#include "bytes/bytes.h"

namespace core {

using um::Request;
using um::Requests;

Requests UmGeneralSettings::OnReply(uint16_t kind, const um::Reply& reply) {
  if (kind != um::kKindGeneralA && kind != um::kKindGeneralB) return {};
  const uint16_t reg = kind == um::kKindGeneralA ? um::kRegGeneralA : um::kRegGeneralB;
  if (reply.IsEcho()) return {Request::Read(reg, kind)};
  if (!reply.IsRead() || reply.size < 2) return {};
  const int v = reply.Word() == 0 ? 0 : 1;
  if (kind == um::kKindGeneralB) {
    b_ = v;
    loadedB_ = true;
    return {};
  }
  a_ = v;
  if (!loadedB_) return {Request::Read(um::kRegGeneralB, um::kKindGeneralB)};
  return {};
}

Requests UmGeneralSettings::OnButton(uint16_t id, bool locked) const {
  if (locked || id < 3210 || id > 3213) return {};
  const bool a = id <= 3211;
  return {Request::Write(a ? um::kRegGeneralA : um::kRegGeneralB, a ? um::kKindGeneralA : um::kKindGeneralB,
                         static_cast<uint16_t>((id - 3210) & 1))};
}

UmDeviationLimits::UmDeviationLimits(bool fahrenheit)
    : fahrenheit_(fahrenheit), fields_{UmField(7, 6), UmField(12, 6), UmField(11, 6), UmField(12, 6)} {
  for (UmField& f : fields_) {
    f.fahrenheit = fahrenheit;
    f.SetText(false, "");
    f.clickable = true;
  }
}

int UmDeviationLimits::KeyPadMode(uint32_t id) {
  switch (id) {
    case 3370: return 3;
    case 3371: return 5;
    case 3372: return 4;
    case 3373: return 6;
    default: return -1;
  }
}

Requests UmDeviationLimits::OnReply(int index, const um::Reply& reply) {
  static constexpr uint16_t kRegs[4] = {um::kRegDeviation, um::kReg32, um::kReg33, um::kReg34};
  static constexpr uint16_t kKinds[4] = {um::kKindDeviation, um::kKind32, um::kKind33, um::kKind34};
  if (index < 0 || index > 3) return {};
  if (reply.IsEcho()) return {Request::Read(kRegs[index], kKinds[index], index == 0 ? 4 : 1)};
  const size_t need = index == 0 ? 8 : 2;
  if (!reply.IsRead() || reply.data == nullptr || reply.size < need) return {};
  if (index == 0) {
    const double c = GetF64LE(reply.data);
    fields_[0].SetValue(fahrenheit_ ? c * 1.8 + 32 : c);
  } else {
    fields_[static_cast<size_t>(index)].SetValue(reply.Word());
  }
  if (index == 3) {
    loaded_ = true;
    return {};
  }
  if (loaded_) return {};
  return {Request::Read(kRegs[index + 1], kKinds[index + 1])};
}

Requests UmStartStopKey::OnReply(const um::Reply& reply, uint8_t* setting) {
  if (reply.IsEcho()) return {FirstRead()};
  if (!reply.IsRead() || reply.size < 2) return {};
  const uint16_t w = reply.Word();
  value_ = w;
  if (setting) *setting = static_cast<uint8_t>(w & 0xFF);
  return {};
}

Requests UmStartStopKey::OnButton(uint16_t id, bool locked) const {
  if (locked || id < 3410 || id > 3412) return {};
  return {Request::Write(um::kRegStartStopKey, um::kKindStartStopKey, static_cast<uint16_t>(id - 3410))};
}

}  // namespace core
