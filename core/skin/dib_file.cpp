#include "skin/dib_file.h"

#include <algorithm>
#include <cstring>

#include "bytes/bytes.h"

namespace core {
namespace {

int32_t GetI32LE(const uint8_t* p) { return static_cast<int32_t>(GetU32LE(p)); }

class BufferSource : public BmpSource {
public:
  BufferSource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  uint64_t Length() override { return m_size; }
  bool ReadAt(uint64_t offset, uint8_t* dst, size_t n) override {
    if (offset > m_size || n > m_size - offset) return false;
    if (n) std::memcpy(dst, m_data + offset, n);
    return true;
  }

private:
  const uint8_t* m_data;
  size_t m_size;
};

}  // namespace

const char* BmpErrorText(BmpError e) {
  switch (e) {
    case BmpError::kOk: return "";
    case BmpError::kTruncated: return "file shorter than its headers\n";
    case BmpError::kNotBmp: return "Error:Unexpected file type, not a DIB\n";
    case BmpError::kHeaderSize: return "Error:OS2 PM BMP Format not supported\n";
    case BmpError::kBadSize: return "width or height out of range\n";
    case BmpError::kBadBitCount: return "unsupported bits per pixel\n";
    case BmpError::kCompressed: return "compressed pixel rows not supported\n";
    case BmpError::kTooManyColours: return "more than 256 colours used\n";
    case BmpError::kBadPixelOffset: return "pixel offset outside the file\n";
    case BmpError::kPixelsMissing: return "pixel rows shorter than the picture\n";
    case BmpError::kTooLarge: return "picture too large\n";
    case BmpError::kReadFailed: return "file could not be read\n";
  }
  return "";
}

DibHeader ReadDibHeader(const uint8_t* p) {
  DibHeader h;
  h.size = GetU32LE(p);
  h.width = GetI32LE(p + 4);
  h.height = GetI32LE(p + 8);
  h.planes = GetU16LE(p + 12);
  h.bitCount = GetU16LE(p + 14);
  h.compression = GetU32LE(p + 16);
  h.sizeImage = GetU32LE(p + 20);
  h.xPelsPerMeter = GetI32LE(p + 24);
  h.yPelsPerMeter = GetI32LE(p + 28);
  h.clrUsed = GetU32LE(p + 32);
  h.clrImportant = GetU32LE(p + 36);
  return h;
}

void WriteDibHeader(const DibHeader& h, uint8_t* p) {
  PutU32LE(p, h.size);
  PutU32LE(p + 4, static_cast<uint32_t>(h.width));
  PutU32LE(p + 8, static_cast<uint32_t>(h.height));
  PutU16LE(p + 12, h.planes);
  PutU16LE(p + 14, h.bitCount);
  PutU32LE(p + 16, h.compression);
  PutU32LE(p + 20, h.sizeImage);
  PutU32LE(p + 24, static_cast<uint32_t>(h.xPelsPerMeter));
  PutU32LE(p + 28, static_cast<uint32_t>(h.yPelsPerMeter));
  PutU32LE(p + 32, h.clrUsed);
  PutU32LE(p + 36, h.clrImportant);
}

uint32_t DibRowBytes(int32_t width, uint16_t bitCount) {
  if (width <= 0) return 0;
  const uint64_t bits = static_cast<uint64_t>(width) * bitCount;
  return static_cast<uint32_t>(((bits + 31) / 32) * 4);
}

uint32_t DibTableEntries(uint16_t bitCount) {
  switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

BmpError ParseBmpHeaders(const uint8_t* head, size_t headLength, uint64_t fileLength, BmpLayout* out) {
  constexpr uint32_t kHeaders = kBmpFileHeaderBytes + kBmpInfoHeaderBytes;
  headLength = static_cast<size_t>(std::min<uint64_t>(headLength, fileLength));
  if (!head || headLength < 2) return BmpError::kTruncated;
  if (head[0] != 'B' || head[1] != 'M') return BmpError::kNotBmp;
  if (headLength < kBmpFileHeaderBytes + 4) return BmpError::kTruncated;
  if (GetU32LE(head + kBmpFileHeaderBytes) != kBmpInfoHeaderBytes) return BmpError::kHeaderSize;
  if (headLength < kHeaders) return BmpError::kTruncated;

  const uint32_t fileSize = GetU32LE(head + 2);
  const uint32_t offBits = GetU32LE(head + 10);
  BmpLayout l;
  l.header = ReadDibHeader(head + kBmpFileHeaderBytes);
  DibHeader& h = l.header;

  // Height INT32_MIN has no positive counterpart; the side bound refuses it.
  if (h.width <= 0 || h.width > kBmpMaxSide || h.height == 0 || h.height < -kBmpMaxSide || h.height > kBmpMaxSide)
    return BmpError::kBadSize;
  switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return BmpError::kBadBitCount;
  }
  // Compressed rows have no size that width x height x depth can check.
  if (h.compression != 0) return BmpError::kCompressed;
  if (h.clrUsed > 256) return BmpError::kTooManyColours;
  l.tableEntries = h.bitCount <= 8 ? (h.clrUsed ? h.clrUsed : (1u << h.bitCount)) : h.clrUsed;

  // The colour table sits between the headers and the rows, inside the file.
  const uint64_t tableEnd = kHeaders + 4ull * l.tableEntries;
  if (offBits < tableEnd || offBits > fileLength) return BmpError::kBadPixelOffset;

  const uint64_t rows = static_cast<uint64_t>(h.height < 0 ? -static_cast<int64_t>(h.height) : h.height);
  const uint64_t imageBytes = static_cast<uint64_t>(DibRowBytes(h.width, h.bitCount)) * rows;
  if (imageBytes > kBmpMaxPixelBytes) return BmpError::kTooLarge;
  // bfSize - bfOffBits is what the file says it holds of pixels: it must lie
  // inside the file and cover every row.
  if (fileSize < offBits || fileSize > fileLength || fileSize - offBits < imageBytes) return BmpError::kPixelsMissing;

  l.topDown = h.height < 0;
  if (l.topDown) h.height = -h.height;
  l.pixelOffset = offBits;
  l.imageBytes = static_cast<uint32_t>(imageBytes);
  *out = l;
  return BmpError::kOk;
}

BmpError LoadBmp(BmpSource& file, HeldDib* out) {
  constexpr uint32_t kHeaders = kBmpFileHeaderBytes + kBmpInfoHeaderBytes;
  const uint64_t length = file.Length();
  uint8_t head[kHeaders] = {};
  const size_t headLength = static_cast<size_t>(std::min<uint64_t>(length, kHeaders));
  if (!file.ReadAt(0, head, headLength)) return BmpError::kReadFailed;
  BmpLayout l;
  const BmpError e = ParseBmpHeaders(head, headLength, length, &l);
  if (e != BmpError::kOk) return e;

  HeldDib dib;
  dib.info.assign(kBmpInfoHeaderBytes + kDibColourTableBytes, 0);
  WriteDibHeader(l.header, dib.info.data());
  if (!file.ReadAt(kHeaders, dib.info.data() + kBmpInfoHeaderBytes, 4u * l.tableEntries)) return BmpError::kReadFailed;
  dib.bits.resize(l.imageBytes);
  if (!file.ReadAt(l.pixelOffset, dib.bits.data(), l.imageBytes)) return BmpError::kReadFailed;
  if (l.topDown) {
    const size_t row = DibRowBytes(l.header.width, l.header.bitCount);
    const size_t rows = static_cast<size_t>(l.header.height);
    for (size_t y = 0; y < rows / 2; ++y)
      std::swap_ranges(dib.bits.begin() + static_cast<ptrdiff_t>(y * row),
                       dib.bits.begin() + static_cast<ptrdiff_t>((y + 1) * row),
                       dib.bits.begin() + static_cast<ptrdiff_t>((rows - 1 - y) * row));
  }
  *out = std::move(dib);
  return BmpError::kOk;
}

BmpError DecodeBmp(const uint8_t* data, size_t size, HeldDib* out) {
  BufferSource src(data, data ? size : 0);
  return LoadBmp(src, out);
}

std::vector<uint8_t> EncodeBmp(const HeldDib& dib) {
  if (dib.info.size() < kBmpInfoHeaderBytes) return {};
  DibHeader h = ReadDibHeader(dib.info.data());
  if (h.width <= 0 || h.height <= 0 || h.width > kBmpMaxSide || h.height > kBmpMaxSide ||
      DibRowBytes(h.width, h.bitCount) == 0 || h.compression != 0)
    return {};
  switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return {};
  }
  const uint32_t n = DibTableEntries(h.bitCount);
  const uint64_t image = static_cast<uint64_t>(DibRowBytes(h.width, h.bitCount)) * h.height;
  if (dib.info.size() < kBmpInfoHeaderBytes + 4ull * n || dib.bits.size() < image) return {};
  const uint32_t offset = kBmpFileHeaderBytes + kBmpInfoHeaderBytes + 4 * n;
  std::vector<uint8_t> out(offset + image, 0);
  out[0] = 'B';
  out[1] = 'M';
  PutU32LE(out.data() + 2, static_cast<uint32_t>(out.size()));
  PutU32LE(out.data() + 10, offset);
  h.sizeImage = 0;
  // Colours-used must not name entries the file does not carry, or the file
  // would not load back.
  if (h.clrUsed > n) h.clrUsed = 0;
  if (h.clrImportant > n) h.clrImportant = 0;
  WriteDibHeader(h, out.data() + kBmpFileHeaderBytes);
  std::copy_n(dib.info.begin() + kBmpInfoHeaderBytes, 4 * n, out.begin() + kBmpFileHeaderBytes + kBmpInfoHeaderBytes);
  std::copy_n(dib.bits.begin(), image, out.begin() + offset);
  return out;
}

}  // namespace core
