// The two records every device document keeps: the StatusRecord (the last
// decoded state, handed by value to the panels) and the SampleRecord (one
// stored sample, the unit of the sample store, the data-log file and the
// exports).
//
// Both are fixed byte layouts. The StatusRecord is kept as its 64 bytes,
// because its meaning depends on the device family: the family structs below
// are typed views of it, each written and read field by field. The
// SampleRecord is one layout for every family; its struct mirrors the 44
// little-endian bytes and is converted to and from them field by field
// (never by copying the struct), so the file bytes do not depend on the
// host.
#pragma once

#include <cstddef>
#include <cstdint>

namespace core {

// ---- StatusRecord --------------------------------------------------------

// 64 bytes (16 dwords), zero-filled before every decode. Multi-byte numbers
// in it are little-endian; "wire order" runs hold register bytes exactly as
// they came from the device (high byte first within each register).
struct StatusRecord {
  static constexpr size_t kSize = 64;
  static constexpr size_t kDwords = 16;

  uint8_t bytes[kSize] = {};

  void Clear();

  // Typed access at a byte offset. An access that does not fit inside the
  // record reads 0 and writes nothing, so a wrong offset can never reach
  // past the 64 bytes.
  uint8_t GetU8(size_t offset) const;
  void SetU8(size_t offset, uint8_t v);
  uint16_t GetU16(size_t offset) const;
  void SetU16(size_t offset, uint16_t v);
  uint32_t GetU32(size_t offset) const;
  void SetU32(size_t offset, uint32_t v);
  int32_t GetI32(size_t offset) const;
  void SetI32(size_t offset, int32_t v);
  double GetF64(size_t offset) const;
  void SetF64(size_t offset, double v);
  // Raw runs (wire-order register bytes). Out-of-range runs copy nothing;
  // GetBytes then zero-fills dst.
  void SetBytes(size_t offset, const uint8_t* src, size_t count);
  void GetBytes(size_t offset, uint8_t* dst, size_t count) const;

  // Dword i (0..15) as a little-endian number; 0 outside that range.
  uint32_t Dword(size_t index) const { return GetU32(index * 4); }
};
static_assert(sizeof(StatusRecord) == StatusRecord::kSize, "a StatusRecord is 64 bytes");

// Every family keeps its set value as an f64 at byte 0 and its present value
// at byte 8 (the sample record reads them so), and temperatures in degrees
// Celsius.

// LED family, 19 registers.
struct LedStatus {
  double setValue = 0;         // 0-7
  double presentValue = 0;     // 8-15
  uint32_t heatingOutput = 0;  // 16-19, register 8
  uint32_t register9 = 0;      // 20-23
  double timer1Seconds = 0;    // 24-31
  double timer2Seconds = 0;    // 32-39
  uint32_t statusWord = 0;     // 40-43, register 18 (low byte is byte 40)
  // 44-63 zero

  StatusRecord ToRecord() const;
  static LedStatus FromRecord(const StatusRecord& r);
};

// Shaker family, 29 registers.
struct ShakerStatus {
  double setValue = 0;            // 0-7
  double presentValue = 0;        // 8-15
  uint32_t register8 = 0;         // 16-19
  uint32_t register9 = 0;         // 20-23
  double timer1Seconds = 0;       // 24-31
  double timer2Seconds = 0;       // 32-39
  uint8_t wireReg18to19[4] = {};  // 40-43 (byte 40 is the high byte of register 18)
  uint8_t wireReg20[2] = {};      // 44-45
  uint8_t wireReg21[2] = {};      // 46-47
  uint8_t wireReg22to23[4] = {};  // 48-51
  uint8_t wireReg26to27[4] = {};  // 52-55 (registers 24-25 are not kept)
  uint8_t wireReg28[2] = {};      // 56-57
  // 58-63 zero

  StatusRecord ToRecord() const;
  static ShakerStatus FromRecord(const StatusRecord& r);
};

// PT family, 25 registers, three layouts. Layout B is in force while bit 7
// of byte 58 (the high byte of register 22 in that layout) is set; layout C
// serves the PT series outside the two model groups.
struct PtStatusA {
  double setValue = 0;        // 0-7, registers 0-3
  double presentValue = 0;    // 8-15, registers 4-7
  int32_t heatingOutput = 0;  // 16-19, register 8 x 1.2
  // 20-23 zero
  double time1 = 0;           // 24-31, registers 10-11 as i32
  double time2 = 0;           // 32-39, registers 12-13 as i32
  uint8_t wireReg9[2] = {};   // 40-41; 42-47 zero
  uint8_t wireReg17[2] = {};  // 48-49; 50-53 zero
  uint8_t wireReg16[2] = {};  // 54-55
  uint8_t wireReg14[2] = {};  // 56-57
  uint8_t wireReg15[2] = {};  // 58-59; 60-63 zero

  StatusRecord ToRecord() const;
  static PtStatusA FromRecord(const StatusRecord& r);
};

struct PtStatusB {
  double setValue = 0;            // 0-7, registers 4-7
  double presentValue = 0;        // 8-15, registers 12-15
  uint32_t register16 = 0;        // 16-19
  uint8_t wireReg17to18[4] = {};  // 20-23
  uint8_t wireReg8to11[8] = {};   // 24-31
  double time2 = 0;               // 32-39, registers 19-20 as i32
  uint8_t wireReg0to3[8] = {};    // 40-47
  uint8_t wireReg24[2] = {};      // 48-49; 50-53 zero
  uint8_t wireReg23[2] = {};      // 54-55
  uint8_t wireReg21[2] = {};      // 56-57
  uint8_t wireReg22[2] = {};      // 58-59 (bit 7 of byte 58 marks this layout); 60-63 zero

  StatusRecord ToRecord() const;
  static PtStatusB FromRecord(const StatusRecord& r);
};

struct PtStatusC {
  double setValue = 0;        // 0-7, registers 0-3
  double presentValue = 0;    // 8-15, registers 4-7
  int32_t heatingOutput = 0;  // 16-19, register 8 x 1.2
  // 20-23 zero
  double time1 = 0;               // 24-31, registers 10-11 as i32
  double time2 = 0;               // 32-39, registers 12-13 as i32
  uint8_t wireReg9[2] = {};       // 40-41; 42-47 zero
  uint8_t wireReg24[2] = {};      // 48-49; 50-55 zero
  uint8_t wireReg14to15[4] = {};  // 56-59; 60-63 zero

  StatusRecord ToRecord() const;
  static PtStatusC FromRecord(const StatusRecord& r);
};

constexpr size_t kPtLayoutFlagByte = 58;
constexpr uint8_t kPtLayoutFlagBit = 0x80;

// True when the record was filled by PT layout B (the program page).
inline bool IsPtLayoutB(const StatusRecord& r) { return (r.bytes[kPtLayoutFlagByte] & kPtLayoutFlagBit) != 0; }

// UM family, 18 registers. Codes 0x2701-0x2705 leave register9 and wireReg8
// zero and carry register 8 and 9 as the set and present values.
struct UmStatus {
  double setValue = 0;      // 0-7
  double presentValue = 0;  // 8-15
  // 16-19 zero
  uint32_t register9 = 0;    // 20-23
  double time1 = 0;          // 24-31, registers 10-11 as i32
  double time2 = 0;          // 32-39, registers 12-13 as i32
  uint8_t status[4] = {};    // 40-43, registers 14-15 wire order
  uint8_t wireReg8[2] = {};  // 44-45
  uint8_t reg16High = 0;     // 46; 47-63 zero

  StatusRecord ToRecord() const;
  static UmStatus FromRecord(const StatusRecord& r);
};

// TBX family, 13 registers.
struct TbxStatus {
  double setValue = 0;      // 0-7, register 3
  double presentValue = 0;  // 8-15, register 5
  // 16-19 zero
  int32_t register6 = 0;  // 20-23, signed
  // 24-31 zero
  double register0 = 0;           // 32-39 (0xA120 only)
  uint8_t register1Set = 0;       // 40 (0xA120 only): 1 when register 1 is not 0
  uint8_t wireReg7to12[12] = {};  // 41-52 (byte 51 is the TBX status byte)
  uint8_t wireReg4[2] = {};       // 53-54; 55-63 zero

  StatusRecord ToRecord() const;
  static TbxStatus FromRecord(const StatusRecord& r);
};

// ---- SampleRecord --------------------------------------------------------

// 44 bytes, little-endian. Offsets in the comments are file offsets.
struct SampleRecord {
  static constexpr size_t kSize = 44;
  static constexpr size_t kStatusOffset = 16;
  static constexpr size_t kStatusSize = 20;

  int16_t setValue = 0;              // 0: degrees Celsius x 100 (or whole units, by family)
  int16_t presentValue = 0;          // 2: likewise
  uint8_t heating = 0;               // 4: heating output byte
  uint8_t reserved5 = 0;             // 5
  uint16_t auxValue = 0;             // 6: low 16 bits of status bytes 20-23 (RPM, torque)
  int32_t time1 = 0;                 // 8: whole seconds
  int32_t time2 = 0;                 // 12
  uint8_t status[kStatusSize] = {};  // 16-35: status bytes 40-59 unchanged
  uint8_t year = 0;                  // 36: year % 100 of the local time
  uint8_t month = 0;                 // 37
  uint8_t day = 0;                   // 38
  uint8_t hour = 0;                  // 39
  uint8_t minute = 0;                // 40
  uint8_t second = 0;                // 41
  uint8_t reserved42[2] = {};        // 42-43

  // Writes the 44 bytes at out.
  void ToBytes(uint8_t* out) const;
  // Reads 44 bytes at in.
  static SampleRecord FromBytes(const uint8_t* in);

  bool operator==(const SampleRecord& o) const;
  bool operator!=(const SampleRecord& o) const { return !(*this == o); }
};
// Natural alignment already gives the 44-byte layout; the struct is still
// never copied to or from a buffer as a whole.
static_assert(sizeof(SampleRecord) == SampleRecord::kSize, "a SampleRecord is 44 bytes");

}  // namespace core
