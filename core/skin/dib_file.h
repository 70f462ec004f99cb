// Reading and writing BMP files as a held device-independent picture: the
// 40-byte header with its colour-table area, and the pixel rows bottom-up.
//
// A BMP file is outside input. Every header field is checked against the
// file's length and against width x height x depth before anything is
// allocated or read, so a held picture always has every row that drawing
// reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace core {

constexpr uint32_t kBmpFileHeaderBytes = 14;
constexpr uint32_t kBmpInfoHeaderBytes = 40;
// A loaded picture keeps room for 256 colour entries whatever its depth:
// the layout a consumer taking the block as a BITMAPINFO expects.
constexpr uint32_t kDibColourTableBytes = 256 * 4;
// Skin pictures are a few hundred pixels; these keep a hostile header from
// asking for gigabytes.
constexpr int32_t kBmpMaxSide = 16384;
constexpr uint64_t kBmpMaxPixelBytes = 64ull << 20;

enum class BmpError {
  kOk,
  kTruncated,       // shorter than the two headers
  kNotBmp,          // type is not "BM"
  kHeaderSize,      // info header is not the 40-byte one (12-byte OS/2 and others)
  kBadSize,         // width or height zero, negative width, or too large a side
  kBadBitCount,     // not 1, 4, 8, 16, 24 or 32 bits per pixel
  kCompressed,      // only uncompressed rows are held
  kTooManyColours,  // colours-used above 256
  kBadPixelOffset,  // pixels start inside the headers or colour table, or past the end
  kPixelsMissing,   // bfSize - bfOffBits shorter than the rows, or past the file's end
  kTooLarge,        // rows above kBmpMaxPixelBytes
  kReadFailed,      // the reader could not deliver bytes it said it has
};

// The reason a load stopped, as text (never shown to the user).
const char* BmpErrorText(BmpError e);

// The fields of a BITMAPINFOHEADER.
struct DibHeader {
  uint32_t size = kBmpInfoHeaderBytes;
  int32_t width = 0;
  int32_t height = 0;  // positive: bottom-up rows
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  uint32_t compression = 0;  // BI_RGB
  uint32_t sizeImage = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t clrUsed = 0;
  uint32_t clrImportant = 0;
};
DibHeader ReadDibHeader(const uint8_t* p);  // p: 40 bytes
void WriteDibHeader(const DibHeader& h, uint8_t* p);

// Bytes of one row, padded to a multiple of 4. 0 for a width below 1.
uint32_t DibRowBytes(int32_t width, uint16_t bitCount);
// Colour-table entries a picture of this depth carries when written: 2, 16
// or 256 for 1, 4 or 8 bits, otherwise none.
uint32_t DibTableEntries(uint16_t bitCount);

// What a BMP file's headers say, after the checks.
struct BmpLayout {
  DibHeader header;           // height made positive
  bool topDown = false;       // the file's height was negative
  uint32_t tableEntries = 0;  // colour entries the file carries (0..256)
  uint32_t pixelOffset = 0;   // bfOffBits, from the start of the file
  uint32_t imageBytes = 0;    // padded rows x height: what is held and drawn
};

// head: the first bytes of the file (at least 54 for success); fileLength:
// the bytes from the file's start to its end.
BmpError ParseBmpHeaders(const uint8_t* head, size_t headLength, uint64_t fileLength, BmpLayout* out);

struct HeldDib {
  std::vector<uint8_t> info;  // 40-byte header, then the colour-table area
  std::vector<uint8_t> bits;  // rows bottom-up, each padded to 4 bytes
};

// Random access to a file's bytes from the position the load starts at.
class BmpSource {
public:
  virtual ~BmpSource() = default;
  virtual uint64_t Length() = 0;
  // Exactly n bytes at offset, or false.
  virtual bool ReadAt(uint64_t offset, uint8_t* dst, size_t n) = 0;
};

// Loads a BMP file. The rows are held bottom-up (a top-down file is turned
// over and its height made positive), the info block is 40 + 1024 bytes with
// the file's colour entries and zeros after them. *out changes only on kOk.
BmpError LoadBmp(BmpSource& file, HeldDib* out);
BmpError DecodeBmp(const uint8_t* data, size_t size, HeldDib* out);

// A BMP file of the held picture that LoadBmp reads back: file header, the
// info header with its image-size field 0, DibTableEntries(bitCount) colour
// entries and the rows. Empty when the picture is not whole.
std::vector<uint8_t> EncodeBmp(const HeldDib& dib);

}  // namespace core
