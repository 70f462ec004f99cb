#include "panels/panel_requests.h"

#include "device/status_models.h"

namespace core {

uint16_t PopRequestKind(PendingRequestList& list) {
  if (list.empty()) return kRequestKindNone;
  const uint16_t kind = list.front();
  list.pop_front();
  return kind;
}

RegisterSpan UmRangeRead(int modelCode) {
  const bool speedOnly = modelCode >= 0 && status_models::IsUmSpeedOnly(static_cast<uint32_t>(modelCode));
  return RegisterSpan{3, static_cast<uint16_t>(speedOnly ? 2 : 20)};
}

RegisterSpan TbxRangeRead() { return RegisterSpan{8, 4}; }

bool PtRangeRead(int modelCode, RegisterSpan* span) {
  if (modelCode < 0 || !span) return false;
  const uint32_t code = static_cast<uint32_t>(modelCode);
  if (status_models::IsModelGroupA(code)) {
    *span = RegisterSpan{1040, 8};
    return true;
  }
  if (status_models::IsModelGroupB(code) || status_models::IsPtSeries21(code) ||
      status_models::IsPtSeries22Or23(code)) {
    *span = RegisterSpan{1030, 8};
    return true;
  }
  return false;
}

}  // namespace core
