// The UM image libraries as the windows load them: resources only, every
// bitmap id present and a real picture.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "helpers/ProgramFolder.h"

namespace {

struct UmLibrary {
  const wchar_t* name;
  std::vector<int> ids;
};

std::vector<int> Range(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

TEST(UmImageLibraries, EveryBitmapLoadsFromItsLibrary) {
  std::vector<int> mainDisp = Range(101, 115);
  mainDisp.push_back(121);
  const UmLibrary libraries[] = {{L"FaceUmCommon.dll", Range(101, 249)},
                                 {L"FaceUmMainDisp.dll", mainDisp},
                                 {L"FaceUmGenSet.dll", {101, 106, 107}},
                                 {L"FaceUmSysSet.dll", Range(101, 108)},
                                 {L"FaceUmNotify.dll", Range(101, 111)}};
  for (const UmLibrary& lib : libraries) {
    SCOPED_TRACE(std::string(lib.name, lib.name + wcslen(lib.name)));
    const std::wstring path = GetProgramFolder() + L"ResourceDLL\\" + lib.name;
    HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    for (int id : lib.ids) {
      HBITMAP bmp = static_cast<HBITMAP>(::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
      ASSERT_NE(bmp, nullptr) << "id " << id;
      BITMAP info{};
      ::GetObjectW(bmp, sizeof info, &info);
      EXPECT_GT(info.bmWidth, 0) << "id " << id;
      EXPECT_GT(info.bmHeight, 0) << "id " << id;
      ::DeleteObject(bmp);
    }
    // Nothing beyond the range answers.
    EXPECT_EQ(::LoadImageW(module, MAKEINTRESOURCEW(lib.ids.back() + 1), IMAGE_BITMAP, 0, 0, 0), nullptr);
    ::FreeLibrary(module);
  }
}

TEST(UmImageLibraries, NoticePicturesAndKeyStripsHaveTheirShapes) {
  const std::wstring folder = GetProgramFolder() + L"ResourceDLL\\";
  HMODULE notify = ::LoadLibraryExW((folder + L"FaceUmNotify.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HMODULE common = ::LoadLibraryExW((folder + L"FaceUmCommon.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(notify, nullptr);
  ASSERT_NE(common, nullptr);
  auto size = [](HMODULE m, int id) {
    BITMAP info{};
    HBITMAP bmp = static_cast<HBITMAP>(::LoadImageW(m, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
    if (bmp) ::GetObjectW(bmp, sizeof info, &info), ::DeleteObject(bmp);
    return SIZE{info.bmWidth, info.bmHeight};
  };
  // Strips hold four states of one width.
  for (int id : {231, 243, 249}) EXPECT_EQ(size(common, id).cx % 4, 0) << id;
  EXPECT_EQ(size(notify, 111).cx % 4, 0);
  // A digit of one set is as tall as its signs, so a row lines up.
  EXPECT_EQ(size(common, 101).cy, size(common, 112).cy);
  EXPECT_EQ(size(common, 134).cy, size(common, 145).cy);
  // Every message picture fits the popup's background from (18, 40).
  const SIZE back = size(notify, 101);
  for (int id = 102; id <= 110; ++id) {
    EXPECT_LE(18 + size(notify, id).cx, back.cx) << id;
    EXPECT_LE(40 + size(notify, id).cy, back.cy) << id;
  }
  ::FreeLibrary(notify);
  ::FreeLibrary(common);
}

// A bitmap of a library as 0xRRGGBB pixels, top row first.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> px;
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};
Pixels ReadBitmap(HMODULE module, int id) {
  Pixels p;
  HBITMAP bmp = static_cast<HBITMAP>(::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
  if (!bmp) return p;
  BITMAP info{};
  ::GetObjectW(bmp, sizeof info, &info);
  p.width = info.bmWidth;
  p.height = info.bmHeight;
  p.px.resize(static_cast<size_t>(p.width) * p.height);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), p.width, -p.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = ::GetDC(nullptr);
  ::GetDIBits(dc, bmp, 0, static_cast<UINT>(p.height), p.px.data(), &bi, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, dc);
  ::DeleteObject(bmp);
  return p;
}

// What the main display and the key pad draw fits the fields they draw it
// in: characters on their field's own fill, entry pictures as large as the
// entry boxes, the small lamps clear of each other and of the speed set
// value, the TIMER label clear of the speed part.
TEST(UmImageLibraries, PicturesFitTheFieldsTheyAreDrawnIn) {
  const std::wstring folder = GetProgramFolder() + L"ResourceDLL\\";
  HMODULE common = ::LoadLibraryExW((folder + L"FaceUmCommon.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HMODULE main = ::LoadLibraryExW((folder + L"FaceUmMainDisp.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(common, nullptr);
  ASSERT_NE(main, nullptr);
  // Sets A and A' stand on the pale fill of the present values and of the
  // entry boxes (245, 245, 245); set C on the limit fields' (219, 219, 219).
  const struct {
    int first, last;
    uint32_t fill;
  } sets[] = {{101, 117, 0xF5F5F5}, {118, 127, 0xF5F5F5}, {129, 133, 0xF5F5F5}, {181, 190, 0xDBDBDB}, {192, 193, 0xDBDBDB}};
  for (const auto& set : sets) {
    for (int id = set.first; id <= set.last; ++id) {
      if (id == 111) continue;  // no such character
      const Pixels c = ReadBitmap(common, id);
      ASSERT_GT(c.width, 0) << id;
      EXPECT_EQ(c.At(0, 0), set.fill) << "character " << id;
      EXPECT_EQ(c.At(c.width - 1, c.height - 1), set.fill) << "character " << id;
    }
  }
  // Entry boxes: three places 113 x 62, two 80 x 62, one 48 x 62.
  const int boxWidth[3] = {113, 80, 48};
  for (int id = 225; id <= 230; ++id) {
    const Pixels box = ReadBitmap(common, id);
    EXPECT_GE(box.width, boxWidth[(id - 225) / 2]) << id;
    EXPECT_GE(box.height, 62) << id;
    if (box.width > 0) {
      EXPECT_EQ(box.At(box.width / 2, box.height / 2), 0xF5F5F5u) << id;
    }
  }
  // Lamps 1,2 at (54, 158) and 1,1 at (54, 170), under the speed set value
  // (52, 131)-(137, 157).
  for (int id = 112; id <= 115; ++id) {
    const Pixels lamp = ReadBitmap(main, id);
    EXPECT_LE(lamp.height, 170 - 158) << id;
    EXPECT_LE(54 + lamp.width, 154) << id;
  }
  // Between the speed part (its present value ends at 178) and the timer
  // (from 189) the background is bare page.
  const Pixels back = ReadBitmap(main, 101);
  ASSERT_EQ(back.width, 320);
  for (int y = 181; y <= 186; ++y)
    for (int x = 136; x < 242; ++x) ASSERT_EQ(back.At(x, y), 0xF5F5F5u) << x << "," << y;
  ::FreeLibrary(main);
  ::FreeLibrary(common);
}

// The unit sign "RPM" of sets A, A' and C' is drawn whole: its picture's
// outer columns carry only the set's fill, so no letter runs over an edge.
// Set C' holds the key pad header's speed, four digits and the unit, in its
// field of 50 pixels.
TEST(UmImageLibraries, UnitSignsAreDrawnWhole) {
  const std::wstring folder = GetProgramFolder() + L"ResourceDLL\\";
  HMODULE common = ::LoadLibraryExW((folder + L"FaceUmCommon.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(common, nullptr);
  const struct {
    int id;
    uint32_t fill;
  } units[] = {{116, 0xF5F5F5}, {133, 0xF5F5F5}, {212, 0x044759}};
  for (const auto& unit : units) {
    const Pixels c = ReadBitmap(common, unit.id);
    ASSERT_GT(c.width, 0) << unit.id;
    for (int y = 0; y < c.height; ++y) {
      EXPECT_EQ(c.At(0, y), unit.fill) << "unit " << unit.id << " row " << y;
      EXPECT_EQ(c.At(c.width - 1, y), unit.fill) << "unit " << unit.id << " row " << y;
    }
  }
  EXPECT_LE(4 * ReadBitmap(common, 196).width + ReadBitmap(common, 212).width, 50);
  ::FreeLibrary(common);
}

}  // namespace
