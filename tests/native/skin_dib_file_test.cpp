// BMP files read into a held picture and written back. The files here are
// laid out by hand, field by field, apart from the encoder under test.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "skin/bmp_encode.h"
#include "skin/dib_file.h"

namespace {

void Put16(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  f[at] = static_cast<uint8_t>(v);
  f[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const std::vector<uint8_t>& f, size_t at) {
  return f[at] | (f[at + 1] << 8) | (f[at + 2] << 16) | (static_cast<uint32_t>(f[at + 3]) << 24);
}

// An 8-bit 3 x 2 picture with a full table: entry i is (b, g, r) = (i, 255-i, 7).
// Rows bottom-up, 3 bytes + 1 pad: bottom row 1 2 3, top row 4 5 6.
std::vector<uint8_t> EightBitFile() {
  std::vector<uint8_t> f(54 + 1024 + 8, 0);
  f[0] = 'B';
  f[1] = 'M';
  Put32(f, 2, static_cast<uint32_t>(f.size()));
  Put32(f, 10, 54 + 1024);
  Put32(f, 14, 40);
  Put32(f, 18, 3);
  Put32(f, 22, 2);
  Put16(f, 26, 1);
  Put16(f, 28, 8);
  for (int i = 0; i < 256; ++i) {
    f[54 + 4 * i] = static_cast<uint8_t>(i);
    f[54 + 4 * i + 1] = static_cast<uint8_t>(255 - i);
    f[54 + 4 * i + 2] = 7;
  }
  const uint8_t rows[8] = {1, 2, 3, 0, 4, 5, 6, 0};
  std::memcpy(&f[54 + 1024], rows, 8);
  return f;
}

// Decodes from a heap block of exactly the file's size, so that AddressSanitizer
// sees any read past the end.
core::BmpError DecodeExact(const std::vector<uint8_t>& file, core::HeldDib* out) {
  std::unique_ptr<uint8_t[]> exact(new uint8_t[file.size() ? file.size() : 1]);
  if (!file.empty()) std::memcpy(exact.get(), file.data(), file.size());
  return core::DecodeBmp(exact.get(), file.size(), out);
}

}  // namespace

TEST(SkinDibFile, ReadsEightBitFileWithItsTable) {
  core::HeldDib dib;
  ASSERT_EQ(DecodeExact(EightBitFile(), &dib), core::BmpError::kOk);
  ASSERT_EQ(dib.info.size(), 40u + 1024u);
  const core::DibHeader h = core::ReadDibHeader(dib.info.data());
  EXPECT_EQ(h.width, 3);
  EXPECT_EQ(h.height, 2);
  EXPECT_EQ(h.bitCount, 8);
  EXPECT_EQ(dib.info[40 + 4 * 200], 200);
  EXPECT_EQ(dib.info[40 + 4 * 200 + 1], 55);
  EXPECT_EQ(dib.bits, (std::vector<uint8_t>{1, 2, 3, 0, 4, 5, 6, 0}));
}

TEST(SkinDibFile, ColourAreaHoldsOnlyTheFilesEntries) {
  // A 24-bit file: the pixels follow the header at once. They must not end
  // up in the colour-table area, which stays zero.
  const uint32_t px[2] = {0x112233, 0x445566};
  const std::vector<uint8_t> f = core::EncodeBmp24(2, 1, px);
  core::HeldDib dib;
  ASSERT_EQ(DecodeExact(f, &dib), core::BmpError::kOk);
  ASSERT_EQ(dib.info.size(), 40u + 1024u);
  for (size_t i = 40; i < dib.info.size(); ++i) ASSERT_EQ(dib.info[i], 0) << i;
  EXPECT_EQ(dib.bits, (std::vector<uint8_t>{0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0}));

  // An 8-bit file naming two colours used carries just two entries.
  std::vector<uint8_t> two(54 + 8 + 4, 0);
  two[0] = 'B';
  two[1] = 'M';
  Put32(two, 2, static_cast<uint32_t>(two.size()));
  Put32(two, 10, 62);
  Put32(two, 14, 40);
  Put32(two, 18, 1);
  Put32(two, 22, 1);
  Put16(two, 26, 1);
  Put16(two, 28, 8);
  Put32(two, 46, 2);
  Put32(two, 54, 0x00AABBCC);
  Put32(two, 58, 0x00DDEEFF);
  two[62] = 1;
  ASSERT_EQ(DecodeExact(two, &dib), core::BmpError::kOk);
  EXPECT_EQ(Get32(dib.info, 44), 0x00DDEEFFu);
  EXPECT_EQ(Get32(dib.info, 48), 0u);
}

TEST(SkinDibFile, TopDownFileIsHeldBottomUp) {
  std::vector<uint8_t> f = EightBitFile();
  Put32(f, 22, static_cast<uint32_t>(-2));  // now the first stored row is the top one
  core::HeldDib dib;
  ASSERT_EQ(DecodeExact(f, &dib), core::BmpError::kOk);
  EXPECT_EQ(core::ReadDibHeader(dib.info.data()).height, 2);
  EXPECT_EQ(dib.bits, (std::vector<uint8_t>{4, 5, 6, 0, 1, 2, 3, 0}));
}

TEST(SkinDibFile, RefusesMalformedAndTruncatedFiles) {
  using E = core::BmpError;
  struct Case {
    const char* what;
    size_t at;  // field to change (0: none)
    int width;  // 2 or 4 bytes
    uint32_t value;
    size_t keep;  // bytes of the file kept (0: all)
    E expected;
  };
  const size_t full = EightBitFile().size();
  const Case cases[] = {
      {"empty", 0, 0, 0, 0, E::kTruncated},  // keep set below
      {"one byte", 0, 0, 0, 1, E::kTruncated},
      {"file header only", 0, 0, 0, 14, E::kTruncated},
      {"header cut", 0, 0, 0, 53, E::kTruncated},
      {"table cut", 0, 0, 0, 54 + 512, E::kBadPixelOffset},
      {"last pixel byte cut", 0, 0, 0, full - 1, E::kPixelsMissing},
      {"type BA", 0, 2, 'B' | ('A' << 8), 0, E::kNotBmp},
      {"OS/2 12-byte header", 14, 4, 12, 0, E::kHeaderSize},
      {"108-byte header", 14, 4, 108, 0, E::kHeaderSize},
      {"width 0", 18, 4, 0, 0, E::kBadSize},
      {"negative width", 18, 4, static_cast<uint32_t>(-3), 0, E::kBadSize},
      {"width too large", 18, 4, 16385, 0, E::kBadSize},
      {"height 0", 22, 4, 0, 0, E::kBadSize},
      {"height INT32_MIN", 22, 4, 0x80000000u, 0, E::kBadSize},
      {"height too large", 22, 4, 16385, 0, E::kBadSize},
      {"0 bits", 28, 2, 0, 0, E::kBadBitCount},
      {"2 bits", 28, 2, 2, 0, E::kBadBitCount},
      {"RLE8", 30, 4, 1, 0, E::kCompressed},
      {"257 colours used", 46, 4, 257, 0, E::kTooManyColours},
      {"4e9 colours used", 46, 4, 0xFFFFFFFFu, 0, E::kTooManyColours},
      {"pixels inside the table", 10, 4, 54 + 100, 0, E::kBadPixelOffset},
      {"pixels past the end", 10, 4, 0x7FFFFFFF, 0, E::kBadPixelOffset},
      {"bfSize past the end", 2, 4, static_cast<uint32_t>(full + 1), 0, E::kPixelsMissing},
      {"bfSize before the pixels", 2, 4, 54, 0, E::kPixelsMissing},
      {"bfSize - bfOffBits a row short", 2, 4, static_cast<uint32_t>(full - 4), 0, E::kPixelsMissing},
      {"24 bits, rows longer than the file", 28, 2, 24, 0, E::kPixelsMissing},
      {"rows above the memory bound", 18, 4, 16384, 0, E::kTooLarge},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> f = EightBitFile();
    if (c.width == 2) Put16(f, c.at, c.value);
    if (c.width == 4) Put32(f, c.at, c.value);
    if (&c == &cases[0])
      f.clear();
    else if (c.keep)
      f.resize(c.keep);
    if (c.expected == E::kTooLarge) Put32(f, 22, 16384);  // 16384 x 16384 x 8 bits
    core::HeldDib dib;
    dib.bits = {42};
    EXPECT_EQ(DecodeExact(f, &dib), c.expected) << c.what;
    EXPECT_EQ(dib.bits, std::vector<uint8_t>{42}) << c.what << ": output changed on failure";
  }
}

TEST(SkinDibFile, ErrorTextsOfTheTwoFileChecks) {
  EXPECT_STREQ(core::BmpErrorText(core::BmpError::kNotBmp), "Error:Unexpected file type, not a DIB\n");
  EXPECT_STREQ(core::BmpErrorText(core::BmpError::kHeaderSize), "Error:OS2 PM BMP Format not supported\n");
}

TEST(SkinDibFile, SaveLoadRoundTripsTwentyFourAndEightBits) {
  // 24 bits: 5 x 3 (15-byte rows padded to 16).
  std::vector<uint32_t> px(15);
  for (size_t i = 0; i < px.size(); ++i) px[i] = 0x010203u * static_cast<uint32_t>(i + 1);
  core::HeldDib a;
  ASSERT_EQ(DecodeExact(core::EncodeBmp24(5, 3, px.data()), &a), core::BmpError::kOk);
  const std::vector<uint8_t> saved = core::EncodeBmp(a);
  ASSERT_EQ(saved.size(), 54u + 16u * 3u);
  EXPECT_EQ(Get32(saved, 2), saved.size());
  EXPECT_EQ(Get32(saved, 10), 54u);
  EXPECT_EQ(Get32(saved, 34), 0u);  // image-size field written as 0
  core::HeldDib b;
  ASSERT_EQ(DecodeExact(saved, &b), core::BmpError::kOk);
  EXPECT_EQ(b.bits, a.bits);
  std::vector<uint8_t> want = a.info;
  Put32(want, 20, 0);  // only the image-size field differs
  EXPECT_EQ(b.info, want);

  // 8 bits: a 256-entry table goes out and comes back.
  core::HeldDib c;
  ASSERT_EQ(DecodeExact(EightBitFile(), &c), core::BmpError::kOk);
  const std::vector<uint8_t> saved8 = core::EncodeBmp(c);
  ASSERT_EQ(saved8.size(), 54u + 1024u + 8u);
  EXPECT_EQ(Get32(saved8, 10), 54u + 1024u);
  core::HeldDib d;
  ASSERT_EQ(DecodeExact(saved8, &d), core::BmpError::kOk);
  EXPECT_EQ(d.bits, c.bits);
  EXPECT_EQ(std::vector<uint8_t>(d.info.begin() + 40, d.info.end()),
            std::vector<uint8_t>(c.info.begin() + 40, c.info.end()));
}

TEST(SkinDibFile, SaveRefusesAPictureThatIsNotWhole) {
  core::HeldDib dib;
  ASSERT_EQ(DecodeExact(EightBitFile(), &dib), core::BmpError::kOk);
  core::HeldDib shortRows = dib;
  shortRows.bits.pop_back();
  EXPECT_TRUE(core::EncodeBmp(shortRows).empty());
  core::HeldDib shortTable = dib;
  shortTable.info.resize(40 + 16);  // 8 bits need 256 entries
  EXPECT_TRUE(core::EncodeBmp(shortTable).empty());
  EXPECT_TRUE(core::EncodeBmp(core::HeldDib{}).empty());
}
