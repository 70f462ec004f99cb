#include "catalogue/DeviceNumDetection.h"

#include <cstdint>

namespace {

const wchar_t kUnknownName[] = L"Unknown";
const int kModelBase = 1000;
const int kOldModelBase = 2000;
const int kOldIndexMin = 1;
const int kOldIndexMax = 201;

// One run of consecutive model codes of one series. A model's display name
// is its series name, a space and its code in hex without leading zeros
// ("Lumo 10A" for 0x010A), unless the run carries a fixed name shared by
// every code in it.
struct ModelRange {
  uint16_t first;
  uint16_t last;
  uint8_t panelKind;
  const wchar_t* series;
  const wchar_t* fixedName;  // null: the name is built from series and code
};

// Sorted by code; ranges do not overlap. 188 codes in all.
const ModelRange kModelRanges[] = {
    {0x0100, 0x010A, 1, L"Lumo", nullptr},
    {0x0110, 0x0112, 1, L"Lumo", nullptr},
    {0x0120, 0x0121, 1, L"Lumo", nullptr},
    {0x0301, 0x0303, 3, L"Dalvo", nullptr},
    {0x0311, 0x0313, 3, L"Dalvo", nullptr},
    {0x0321, 0x0324, 3, L"Dalvo", nullptr},
    {0x0331, 0x0339, 2, L"Dalvo", nullptr},
    {0x0401, 0x040A, 4, L"Ferin", nullptr},
    {0x0410, 0x0423, 4, L"Ferin", nullptr},
    {0x0500, 0x050A, 4, L"Orvik", nullptr},
    {0x0601, 0x0604, 2, L"Tremo", nullptr},
    {0x0611, 0x0613, 2, L"Tremo", nullptr},
    {0x1101, 0x1108, 1, L"Pyrat", nullptr},
    {0x1111, 0x1114, 1, L"Pyrat", nullptr},
    {0x1121, 0x1128, 10, L"Pyrat", nullptr},
    {0x1131, 0x1134, 9, L"Pyrat", nullptr},
    {0x1301, 0x1303, 3, L"Pyrel", nullptr},
    {0x1311, 0x1313, 3, L"Pyrel", nullptr},
    // Known and served, but it never had a name of its own on screen.
    {0x1321, 0x1321, 11, nullptr, kUnknownName},
    {0x1322, 0x1326, 11, L"Pyrel", nullptr},
    {0x1331, 0x1336, 11, L"Pyrel", nullptr},
    {0x1601, 0x1605, 5, L"Umet", nullptr},
    {0x1611, 0x1614, 8, L"Umet", nullptr},
    {0x1621, 0x1624, 2, L"Umet", nullptr},
    {0x2101, 0x2108, 10, L"Kalto", nullptr},
    {0x2111, 0x2114, 9, L"Kalto", nullptr},
    {0x2201, 0x2203, 3, L"Kelva", nullptr},
    {0x2211, 0x2214, 3, L"Kelva", nullptr},
    {0x2301, 0x2306, 3, L"Kovin", nullptr},
    {0x2311, 0x2313, 11, L"Kovin", nullptr},
    {0x2321, 0x2322, 11, L"Kovin", nullptr},
    // Variants of one model that differ only inside; they show as one.
    {0x2323, 0x2329, 11, nullptr, L"Kovin Flex"},
    {0x2331, 0x2336, 11, L"Kovin", nullptr},
    {0x2701, 0x2705, 6, L"Umira", nullptr},
    {0xA120, 0xA120, 7, L"Torva", nullptr},
    {0xA220, 0xA220, 7, L"Torva", nullptr},
};

// One run of consecutive old model indices. The name is the series name, a
// space, the index in decimal and "(o)" ("Lumo 148(o)"), at most 11
// characters, so an old device is told apart from a current one.
struct OldModelRange {
  uint8_t first;
  uint8_t last;
  uint8_t panelKind;
  const wchar_t* series;
};

// Sorted by index; ranges do not overlap. 39 indices in all.
const OldModelRange kOldModelRanges[] = {
    {1, 3, 3, L"Dalv"},     {21, 23, 3, L"Dalv"},   {41, 42, 3, L"Dalv"},   {51, 52, 3, L"Dalv"},
    {61, 63, 2, L"Trem"},   {81, 82, 2, L"Trem"},   {101, 103, 1, L"Lumo"}, {121, 123, 1, L"Lumo"},
    {141, 148, 1, L"Lumo"}, {161, 162, 1, L"Lumo"}, {181, 187, 2, L"Trem"}, {201, 201, 2, L"Trem"},
};

const ModelRange* FindModel(int modelCode) {
  if (modelCode < 0 || modelCode > 0xFFFF) {
    return nullptr;
  }
  for (const ModelRange& r : kModelRanges) {
    if (modelCode >= r.first && modelCode <= r.last) {
      return &r;
    }
  }
  return nullptr;
}

const OldModelRange* FindOldModel(int oldIndex) {
  if (oldIndex < kOldIndexMin || oldIndex > kOldIndexMax) {
    return nullptr;
  }
  for (const OldModelRange& r : kOldModelRanges) {
    if (oldIndex >= r.first && oldIndex <= r.last) {
      return &r;
    }
  }
  return nullptr;
}

std::wstring HexWithoutLeadingZeros(unsigned value) {
  static const wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring out;
  do {
    out.insert(out.begin(), kDigits[value & 0xFu]);
    value >>= 4;
  } while (value != 0);
  return out;
}

}  // namespace

bool CDeviceNumDetection::IsKnownModel(int modelCode) const { return FindModel(modelCode) != nullptr; }

std::wstring CDeviceNumDetection::GetModelName(int modelCode) const {
  const ModelRange* r = FindModel(modelCode);
  if (r == nullptr) {
    return kUnknownName;
  }
  if (r->fixedName != nullptr) {
    return r->fixedName;
  }
  return std::wstring(r->series) + L" " + HexWithoutLeadingZeros(static_cast<unsigned>(modelCode));
}

int CDeviceNumDetection::GetDeviceNumberBase(int modelCode) const {
  return FindModel(modelCode) != nullptr ? kModelBase : 0;
}

int CDeviceNumDetection::GetPanelKind(int modelCode) const {
  const ModelRange* r = FindModel(modelCode);
  return r != nullptr ? r->panelKind : 0;
}

bool CDeviceNumDetection::IsKnownOldModel(int oldIndex) const { return FindOldModel(oldIndex) != nullptr; }

std::wstring CDeviceNumDetection::GetOldModelName(int oldIndex) const {
  const OldModelRange* r = FindOldModel(oldIndex);
  if (r == nullptr) {
    return kUnknownName;
  }
  return std::wstring(r->series) + L" " + std::to_wstring(oldIndex) + L"(o)";
}

int CDeviceNumDetection::GetOldDeviceNumberBase(int oldIndex) const {
  return FindOldModel(oldIndex) != nullptr ? kOldModelBase : 0;
}

int CDeviceNumDetection::GetOldPanelKind(int oldIndex) const {
  const OldModelRange* r = FindOldModel(oldIndex);
  return r != nullptr ? r->panelKind : 0;
}
