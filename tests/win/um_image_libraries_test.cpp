// The UM image libraries as the windows load them: resources only, every
// bitmap id present and a real picture.
#include <gtest/gtest.h>
#include <windows.h>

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

}  // namespace
