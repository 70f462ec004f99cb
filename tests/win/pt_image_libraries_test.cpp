// The PT dialog's image libraries as the dialog finds them: resource-only
// DLLs in "ResourceDLL\" beside the program whose bitmaps have the sizes the
// pages place them by, digits of one set alike in size and all different.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/ProgramFolder.h"

namespace {

struct Library {
  HMODULE handle;
  explicit Library(const wchar_t* name)
      : handle(::LoadLibraryExW((GetProgramFolder() + L"ResourceDLL\\" + name).c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE)) {}
  ~Library() {
    if (handle) ::FreeLibrary(handle);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
};

// Width and height of a bitmap, 0 x 0 when it is missing.
SIZE BitmapSize(HMODULE lib, int id) {
  SIZE size{0, 0};
  HBITMAP bmp = static_cast<HBITMAP>(::LoadImageW(lib, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
  if (!bmp) return size;
  BITMAP info{};
  ::GetObjectW(bmp, sizeof(info), &info);
  ::DeleteObject(bmp);
  return {info.bmWidth, info.bmHeight};
}

std::vector<BYTE> Pixels(HMODULE lib, int id) {
  HBITMAP bmp = static_cast<HBITMAP>(::LoadImageW(lib, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  std::vector<BYTE> out;
  if (!bmp) return out;
  DIBSECTION dib{};
  ::GetObjectW(bmp, sizeof(dib), &dib);
  const auto* bits = static_cast<const BYTE*>(dib.dsBm.bmBits);
  out.assign(bits, bits + static_cast<size_t>(dib.dsBm.bmWidthBytes) * dib.dsBm.bmHeight);
  ::DeleteObject(bmp);
  return out;
}

}  // namespace

TEST(PtImageLibraries, EveryPictureIsThereWithTheSizeItIsPlacedBy) {
  struct Case {
    const wchar_t* library;
    int first, last;
    LONG width, height;  // 0: any size, only present
  };
  const Case cases[] = {
      {L"FaceProgCommon.dll", 101, 106, 16, 16},   // lamps
      {L"FaceProgCommon.dll", 107, 123, 24, 30},   // process-value digits
      {L"FaceProgCommon.dll", 125, 141, 11, 18},   // set-value digits: seven fit a box 79 wide
      {L"FaceProgCommon.dll", 143, 159, 7, 11},    // small time digits
      {L"FaceProgCommon.dll", 161, 177, 11, 18},   // alternative digits
      {L"FaceProgCommon.dll", 179, 180, 150, 32},  // set-value caption
      {L"FaceProgCommon.dll", 181, 210, 0, 0},
      {L"FaceProgCommon.dll", 185, 190, 144, 88},  // timer-window captions
      {L"FaceProgCommon.dll", 213, 216, 0, 0},
      {L"FaceProgCommon.dll", 222, 304, 0, 0},
      {L"FaceProgCommon.dll", 299, 300, 240, 24},  // OK, close: 4 states of 60
      {L"FaceProgCommon.dll", 301, 302, 312, 30},  // RUN, STOP: 4 states of 78
      {L"FaceProgBasic.dll", 101, 103, 320, 240},  // backgrounds
      {L"FaceProgBasic.dll", 104, 123, 0, 0},
      {L"FaceProgBasic.dll", 119, 122, 312, 30},  // page keys
      {L"FaceProgNotify.dll", 101, 101, 320, 240},
      {L"FaceProgNotify.dll", 102, 104, 294, 170},   // fit between (13, 31) and the OK key
      {L"FaceProgProgram.dll", 101, 106, 320, 240},  // page, viewer, settings backgrounds
      {L"FaceProgProgram.dll", 107, 109, 312, 30},   // page keys: 4 states of 78
      {L"FaceProgProgram.dll", 110, 114, 0, 0},
      {L"FaceProgProgram.dll", 115, 117, 320, 240},
      {L"FaceProgProgram.dll", 118, 122, 0, 0},
      {L"FaceProgProgram.dll", 123, 123, 320, 240},
      {L"FaceProgProgram.dll", 124, 135, 0, 0},
      {L"FaceProgProgram.dll", 136, 136, 320, 240},
      {L"FaceProgProgram.dll", 137, 137, 94, 12},
      {L"FaceProgConfig.dll", 101, 101, 320, 240},
      {L"FaceProgConfig.dll", 102, 104, 784, 44},   // menu buttons: 4 states of 196
      {L"FaceProgConfig.dll", 105, 109, 240, 28},   // tabs: 4 states of 60
      {L"FaceProgConfig.dll", 110, 112, 232, 28},   // set-page items: 4 states of 58
      {L"FaceProgConfig.dll", 113, 116, 512, 30},   // input functions: 4 states of 128
      {L"FaceProgConfig.dll", 117, 119, 320, 240},  // General B, Calibration, Digital I/O
      {L"FaceProgConfig.dll", 120, 122, 306, 148},  // the sub-pages at (7, 57)-(313, 205)
      {L"FaceProgConfig.dll", 123, 124, 62, 30},    // value toggle: clear of the value at x 77
      {L"FaceProgConfig.dll", 125, 146, 70, 30},    // output functions: one state
      {L"FaceProgConfig.dll", 147, 147, 320, 240},  // General A
  };
  for (const Case& c : cases) {
    Library lib(c.library);
    ASSERT_NE(lib.handle, nullptr) << c.library;
    for (int id = c.first; id <= c.last; ++id) {
      SCOPED_TRACE(std::to_string(id));
      const SIZE size = BitmapSize(lib.handle, id);
      EXPECT_GT(size.cx, 0) << "missing";
      if (c.width) {
        EXPECT_EQ(size.cx, c.width);
        EXPECT_EQ(size.cy, c.height);
      }
    }
  }
}

TEST(PtImageLibraries, CharactersOfADigitSetAndNoticePicturesDiffer) {
  struct Case {
    const wchar_t* library;
    int first, last;
  };
  const Case cases[] = {{L"FaceProgCommon.dll", 107, 123},
                        {L"FaceProgCommon.dll", 125, 141},
                        {L"FaceProgCommon.dll", 143, 159},
                        {L"FaceProgCommon.dll", 161, 177},
                        {L"FaceProgNotify.dll", 102, 104}};
  for (const Case& c : cases) {
    Library lib(c.library);
    ASSERT_NE(lib.handle, nullptr);
    std::vector<std::vector<BYTE>> seen;
    for (int id = c.first; id <= c.last; ++id) {
      std::vector<BYTE> p = Pixels(lib.handle, id);
      ASSERT_FALSE(p.empty()) << id;
      for (const auto& other : seen) EXPECT_NE(p, other) << id;
      seen.push_back(std::move(p));
    }
  }
}

// The config page's three menu buttons letter their names in one size
// ("GENERAL" was drawn larger than "CALIBRATION" and "DIGITAL I/O").
TEST(PtImageLibraries, ConfigMenuButtonsShareOneLetterSize) {
  Library lib(L"FaceProgConfig.dll");
  ASSERT_NE(lib.handle, nullptr);
  // Rows of the first state's cell (196 x 44) that hold dark lettering.
  auto letterRows = [&](int id) {
    HBITMAP bmp = static_cast<HBITMAP>(::LoadImageW(lib.handle, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
    if (!bmp) return -1;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bmp);
    int rows = 0;
    for (int y = 4; y < 40; ++y) {
      bool ink = false;
      for (int x = 8; x < 188 && !ink; ++x) {
        const COLORREF c = ::GetPixel(dc, x, y);
        ink = GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 110;
      }
      rows += ink;
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(bmp);
    return rows;
  };
  const int calibration = letterRows(102);
  EXPECT_GT(calibration, 0);
  EXPECT_EQ(letterRows(103), calibration);
  EXPECT_EQ(letterRows(104), calibration);
}
