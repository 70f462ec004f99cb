// The skin pictures as the programs find them: bitmaps by resource id in the
// executable, and the popup frame in "Image\" beside it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);

// A loaded 24-bit DIB section and a top-down pixel reader over it.
struct Picture {
  HBITMAP handle = nullptr;
  BITMAP info{};
  explicit Picture(HBITMAP h) : handle(h) {
    if (handle) ::GetObjectW(handle, sizeof(info), &info);
  }
  ~Picture() {
    if (handle) ::DeleteObject(handle);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  COLORREF At(int x, int y) const {
    const auto* bits = static_cast<const BYTE*>(info.bmBits);
    const BYTE* p = bits + static_cast<size_t>(info.bmHeight - 1 - y) * info.bmWidthBytes + x * 3;
    return RGB(p[2], p[1], p[0]);
  }
};

HBITMAP LoadById(int id) {
  return static_cast<HBITMAP>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

}  // namespace

TEST(SkinResources, BitmapsByIdHaveTheirSizesAndKeyColour) {
  struct Case {
    int id, width, height;
    bool strip;  // four button states, rounded: key colour in the corners
  };
  const Case cases[] = {
      {310, 92, 23, true},   {312, 216, 22, true},  {313, 332, 22, true},
      {314, 185, 23, false}, {315, 185, 23, false}, {316, 185, 13, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Picture pic(LoadById(c.id));
    ASSERT_NE(pic.handle, nullptr);
    EXPECT_EQ(pic.info.bmWidth, c.width);
    EXPECT_EQ(pic.info.bmHeight, c.height);
    ASSERT_EQ(pic.info.bmBitsPixel, 24);
    const int cell = c.strip ? c.width / 4 : c.width;
    for (int s = 0; s * cell < c.width; ++s) {
      // Every state: a key corner exactly where the others have one, and an
      // opaque middle.
      EXPECT_EQ(pic.At(s * cell, 0) == kKey, c.strip);
      EXPECT_NE(pic.At(s * cell + cell / 2, c.height / 2), kKey);
    }
    if (!c.strip) {
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) ASSERT_NE(pic.At(x, y), kKey) << x << "," << y;
    }
  }
}

TEST(SkinResources, PopupFrameLiesInImageFolderBesideTheProgram) {
  wchar_t exe[MAX_PATH];
  const DWORD n = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
  ASSERT_GT(n, 0u);
  std::wstring path(exe, n);
  path = path.substr(0, path.find_last_of(L'\\') + 1) + L"Image\\IDB_POPUP_BG.bmp";
  Picture pic(static_cast<HBITMAP>(
      ::LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
  ASSERT_NE(pic.handle, nullptr);
  EXPECT_EQ(pic.info.bmWidth, 287);
  EXPECT_EQ(pic.info.bmHeight, 347);
  // Inside the frame the window's fill shows through; the band, the borders
  // and the corners are drawn.
  EXPECT_EQ(pic.At(143, 170), kKey);
  EXPECT_EQ(pic.At(12, 330), kKey);  // inside of the bottom-left corner slice
  for (POINT p : {POINT{100, 10}, POINT{0, 0}, POINT{3, 100}, POINT{283, 100}, POINT{143, 343}, POINT{286, 346}})
    EXPECT_NE(pic.At(p.x, p.y), kKey) << p.x << "," << p.y;
}
