// The fixed catalogue of controllers the program can serve.
//
// Two key spaces: the current generation by its 16-bit model code (high
// byte the series, low byte the model), the old generation by its old model
// index (1..201). Every answer is a pure lookup in constant tables; a key
// that is not in them gets the unknown answer (false, "Unknown", 0). The
// device-number base is what decides a new window's device category.
//
// Stateless: make a short-lived instance wherever an answer is needed.
#pragma once

#include <string>

class CDeviceNumDetection {
public:
  virtual ~CDeviceNumDetection() = default;

  // Current generation, keyed by model code. Values outside 0..0xFFFF are
  // unknown (they are not folded into 16 bits).
  bool IsKnownModel(int modelCode) const;
  std::wstring GetModelName(int modelCode) const;  // "Unknown" if unknown
  int GetDeviceNumberBase(int modelCode) const;    // 1000 or 0
  int GetPanelKind(int modelCode) const;           // 1..11 or 0

  // Old generation, keyed by old model index; only 1..201 can be known.
  bool IsKnownOldModel(int oldIndex) const;
  std::wstring GetOldModelName(int oldIndex) const;  // ends in "(o)"; "Unknown" if unknown
  int GetOldDeviceNumberBase(int oldIndex) const;    // 2000 or 0
  int GetOldPanelKind(int oldIndex) const;           // 1..3 or 0
};
