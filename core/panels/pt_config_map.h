// What the PT configuration pages know about the controller: which model
// groups read and write what, the request kinds of the pages, the reads
// each page makes (one every 500 ms), where a reply goes, the calibration
// map and the codec of the digital input and output blocks.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "panels/pt_map.h"

namespace core {

// Group A and B read and write everything; group C (series 0x22 and 0x23)
// reads register 3 and writes calibrations only; kNone is every other code
// and a page whose dialog has no window.
enum class PtConfigGroup : uint8_t { kNone, kA, kB, kC };
PtConfigGroup PtConfigGroupOf(uint32_t modelCode);
inline bool IsPtConfigAB(PtConfigGroup g) { return g == PtConfigGroup::kA || g == PtConfigGroup::kB; }

namespace pt_kind {
constexpr uint16_t kDioWrite = 17;
constexpr uint16_t kGeneral3 = 18;
constexpr uint16_t kGeneral4 = 19;
constexpr uint16_t kCalibrationRead = 20;
constexpr uint16_t kCalibrationWriteFirst = 21;  // + panel index, to 26
constexpr uint16_t kInput1 = 27;
constexpr uint16_t kInput2 = 28;
constexpr uint16_t kOutput1 = 29;  // 30, 31: outputs 2 and 3
constexpr uint16_t kOutput3 = 31;
}  // namespace pt_kind

// Control ids of the configuration menu and of the pages it opens.
namespace pt_config_id {
constexpr uint32_t kMenu = 2600;
constexpr uint32_t kGeneralButton = 2610;
constexpr uint32_t kCalibrationButton = 2611;
constexpr uint32_t kDioButton = 2612;
constexpr uint32_t kGeneral = 2650;
constexpr uint32_t kCalibration = 2700;
constexpr uint32_t kDio = 2750;
constexpr uint32_t kDioInputs = 2800;
constexpr uint32_t kDioOutput = 2801;  // its own id, apart from the input page's
constexpr uint32_t kDioSet = 2850;
constexpr int32_t kGeneralClosed = 1121;
constexpr int32_t kCalibrationClosed = 1122;
constexpr int32_t kDioClosed = 1123;
}  // namespace pt_config_id

// The pause between two reads of one page.
constexpr uint32_t kPtConfigReadStepMs = 500;

// The reads a page of the configuration menu makes, one per step: the first
// when the page opens, each next one kPtConfigReadStepMs later. Stop() ends
// it (the page closed): nothing more is sent.
class PtReadSequence {
public:
  PtReadSequence() = default;
  explicit PtReadSequence(std::vector<PtRequest> steps) : m_steps(std::move(steps)) {}

  // The next read, false when none is left or the sequence was stopped.
  bool Next(PtRequest* out);
  // True while a step is waiting (the page's timer must run).
  bool Pending() const { return !m_stopped && m_next < m_steps.size(); }
  void Stop() { m_stopped = true; }

private:
  std::vector<PtRequest> m_steps;
  size_t m_next = 0;
  bool m_stopped = false;
};

// The reads of the General page (registers 3 then 4 for A and B, 3 only for
// C), of the Calibration page (24 registers from 5 for A and B) and of the
// digital input and output page (the five blocks for A and B).
PtReadSequence PtGeneralReads(PtConfigGroup g);
PtReadSequence PtCalibrationReads(PtConfigGroup g);
PtReadSequence PtDioReads(PtConfigGroup g);

// Where the configuration menu hands a reply of kinds 18-31.
enum class PtConfigTarget : uint8_t { kNone, kGeneral, kCalibration, kDio };
PtConfigTarget PtConfigRoute(uint16_t kind);
// The data length each read kind must have; a reply of another length is
// dropped. 0 for a kind whose reply carries no data the pages use.
uint32_t PtConfigReplyLength(uint16_t kind);
inline bool PtConfigReplyFits(uint16_t kind, uint32_t count) {
  return PtConfigReplyLength(kind) != 0 && PtConfigReplyLength(kind) == count;
}

// Calibration: six doubles read at 5-28; panel i (control id 2710 + i)
// shows read slot kPtCalibrationSlot[i] (the grid fills row by row) and is
// written to 29 + 4i with kind 21 + i.
constexpr uint16_t kPtCalibrationRead = 5;
constexpr uint16_t kPtCalibrationRegisters = 24;
constexpr uint32_t kPtCalibrationBytes = 48;
constexpr int kPtCalibrationPanels = 6;
constexpr int kPtCalibrationSlot[kPtCalibrationPanels] = {0, 2, 4, 1, 3, 5};
inline uint16_t PtCalibrationWriteRegister(int panel) { return static_cast<uint16_t>(29 + 4 * panel); }
inline uint16_t PtCalibrationWriteKind(int panel) {
  return static_cast<uint16_t>(pt_kind::kCalibrationWriteFirst + panel);
}

// Digital inputs: two words at 95 and 97 (big-endian).
struct DigitalInputBlock {
  uint16_t mode = 0;  // 0 first function, 1 second, 2 neither
  uint16_t minutes = 0;
};
// Digital outputs: fourteen registers at 53, 67 and 81; the words are
// big-endian, the doubles' eight bytes little-endian as they stand.
struct DigitalOutputBlock {
  uint16_t function = 0;  // 0-9; 10 = none
  double value1 = 0.0;
  double value2 = 0.0;
  uint16_t minutes = 0;
  double temperature = 0.0;
};
constexpr uint32_t kPtInputBlockBytes = 4;
constexpr uint32_t kPtOutputBlockBytes = 28;
constexpr uint16_t kPtInputRegister[2] = {95, 97};
constexpr uint16_t kPtOutputRegister[3] = {53, 67, 81};

// False (nothing stored) for any length but the block's own.
bool DecodeInputBlock(const uint8_t* data, uint32_t count, DigitalInputBlock* out);
bool DecodeOutputBlock(const uint8_t* data, uint32_t count, DigitalOutputBlock* out);
std::vector<uint8_t> EncodeInputBlock(const DigitalInputBlock& b);
std::vector<uint8_t> EncodeOutputBlock(const DigitalOutputBlock& b);

// What a configuration page is lent by its dialog.
struct PtConfigHost {
  uint32_t modelCode = 0;  // 0 when the dialog has no window
  bool hasWindow = false;
  double rangeLow = 0.0;   // the range pair's second value
  double rangeHigh = 0.0;  // its first value
  bool fahrenheit = false;
  bool HasRange() const { return rangeLow != 0.0 || rangeHigh != 0.0; }
  PtConfigGroup Group() const { return hasWindow ? PtConfigGroupOf(modelCode) : PtConfigGroup::kNone; }
};

// Temperatures travel in Celsius and are shown in the current scale.
inline double PtToShown(double celsius, bool fahrenheit) { return fahrenheit ? celsius * 1.8 + 32.0 : celsius; }
inline double PtFromShown(double shown, bool fahrenheit) { return fahrenheit ? (shown - 32.0) / 1.8 : shown; }

// The bounds of a temperature panel: lower .. upper of the range pair in
// the shown scale, truncated; while the pair is unknown -50 .. 250 C
// (-58 .. 482 F).
struct PtBounds {
  int32_t low = 0;
  int32_t high = 0;
  bool operator==(const PtBounds& o) const { return low == o.low && high == o.high; }
};
PtBounds PtTemperatureBounds(const PtConfigHost& host);

}  // namespace core
