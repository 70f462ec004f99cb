// The BMP reader over any file.
//
// Invariants beyond no crash:
// - a picture read holds the 40-byte header and its 1024-byte colour area,
//   and exactly the padded rows its header says, bottom-up with a positive
//   height;
// - the headers' layout lies inside the file;
// - round trip: the picture written again (EncodeBmp) reads back the same.
#include <vector>

#include "fuzz_support.h"
#include "skin/dib_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  core::BmpLayout layout;
  const core::BmpError headers = core::ParseBmpHeaders(data, size, size, &layout);
  if (headers == core::BmpError::kOk) {
    fuzz::Check(layout.header.height > 0 && layout.header.width > 0, "positive sides");
    fuzz::Check(layout.tableEntries <= 256, "at most 256 colours");
    fuzz::Check(uint64_t{layout.pixelOffset} + layout.imageBytes <= size, "rows inside the file");
    fuzz::Check(uint64_t{layout.imageBytes} ==
                    uint64_t{core::DibRowBytes(layout.header.width, layout.header.bitCount)} * layout.header.height,
                "image bytes are the padded rows");
  }

  core::HeldDib dib;
  const core::BmpError error = core::DecodeBmp(data, size, &dib);
  fuzz::Check((error == core::BmpError::kOk) == (headers == core::BmpError::kOk), "decode agrees with the headers");
  if (error != core::BmpError::kOk) {
    fuzz::Check(dib.info.empty() && dib.bits.empty(), "nothing held on failure");
    return 0;
  }
  fuzz::Check(dib.info.size() == core::kBmpInfoHeaderBytes + 1024, "info block");
  fuzz::Check(dib.bits.size() == layout.imageBytes, "rows held");
  const core::DibHeader held = core::ReadDibHeader(dib.info.data());
  fuzz::Check(held.height == layout.header.height && held.width == layout.header.width, "held header");

  const std::vector<uint8_t> again = core::EncodeBmp(dib);
  core::HeldDib back;
  fuzz::Check(core::DecodeBmp(again.data(), again.size(), &back) == core::BmpError::kOk, "encoded picture reads");
  fuzz::Check(back.bits == dib.bits, "rows round trip");
  const core::DibHeader backHeader = core::ReadDibHeader(back.info.data());
  fuzz::Check(
      backHeader.width == held.width && backHeader.height == held.height && backHeader.bitCount == held.bitCount,
      "header round trip");
  return 0;
}
