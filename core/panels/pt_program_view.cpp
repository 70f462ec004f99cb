#include "panels/pt_program_view.h"

#include <cwchar>

namespace core {

std::vector<PtViewerRow> PtViewerRows(const ProgramBlock& block, bool fahrenheit) {
  std::vector<PtViewerRow> rows;
  for (int k = 0; k < kPtProgramSteps; ++k) {
    const StepRecord& st = block.steps[k];
    PtViewerRow r;
    r.timed = st.stepSeconds != 0;
    r.step = k + 1;
    const float c = static_cast<float>(st.stepTemperature);
    r.temperature = fahrenheit ? c * 1.8f + 32.0f : c;
    r.seconds = st.stepSeconds;
    r.code = static_cast<int8_t>(st.stepCode & 0xFF);
    rows.push_back(r);
  }
  return rows;
}

PtViewerRowText PtViewerRowTexts(const PtViewerRow& row, bool fahrenheit) {
  PtViewerRowText t;
  wchar_t buf[64];
  std::swprintf(buf, 64, L"%d", row.step);
  t.cells[0] = buf;
  std::swprintf(buf, 64, fahrenheit ? L"%.01f\u2109" : L"%.01f\u2103", static_cast<double>(row.temperature));
  t.cells[1] = buf;
  std::swprintf(buf, 64, L"%02u:%02u", row.seconds / 60, row.seconds % 60);
  t.cells[2] = buf;
  std::swprintf(buf, 64, L"%d", static_cast<int>(row.code));
  t.cells[3] = buf;
  t.grey = !row.timed;
  return t;
}

std::vector<PtViewerRowText> PtViewerHalf(const std::vector<PtViewerRow>& rows, bool firstHalf, bool fahrenheit) {
  std::vector<PtViewerRowText> out;
  const size_t from = firstHalf ? 0 : 5;
  for (size_t i = from; i < from + 5 && i < rows.size(); ++i) out.push_back(PtViewerRowTexts(rows[i], fahrenheit));
  return out;
}

int PtSchedulerPicture(uint16_t code) { return code <= 11 ? 268 + code : 0; }

std::vector<PtViewerPanel> PtViewerPanels(bool repeat) {
  if (repeat) {
    return {{2340, {69, 29, 118, 44}, 34, 3},  {2341, {162, 29, 180, 41}, 17, 1}, {2342, {162, 58, 180, 70}, 17, 1},
            {2343, {268, 29, 285, 41}, 17, 1}, {2344, {227, 58, 245, 70}, 17, 1}, {2345, {288, 58, 306, 70}, 17, 1}};
  }
  return {{2340, {69, 29, 118, 44}, 34, 3}, {2341, {180, 42, 204, 57}, 17, 1}, {2342, {267, 42, 292, 57}, 17, 1}};
}

bool PtRunInfoRead(PtSeries s, PtRequest* out) {
  const uint16_t reg = PtRunInfoRegister(s);
  if (reg == 0 || out == nullptr) return false;
  *out = PtRequest::Read(reg, kPtRunInfoRegisters, pt_kind::kRunInfo);
  return true;
}

}  // namespace core
