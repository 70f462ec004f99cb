// The Outlook bar's pictures as the frame finds them: strips of square
// images in the program's resources, magenta where they are transparent,
// that make image lists of the expected counts.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <vector>

#include "resource.h"

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);

struct Strip {
  HBITMAP handle = nullptr;
  BITMAP info{};
  explicit Strip(int id)
      : handle(static_cast<HBITMAP>(
            ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))) {
    if (handle) ::GetObjectW(handle, sizeof(info), &info);
  }
  ~Strip() {
    if (handle) ::DeleteObject(handle);
  }
  Strip(const Strip&) = delete;
  Strip& operator=(const Strip&) = delete;
  // Top-down, 24-bit.
  COLORREF At(int x, int y) const {
    const auto* bits = static_cast<const BYTE*>(info.bmBits);
    const BYTE* p = bits + static_cast<size_t>(info.bmHeight - 1 - y) * info.bmWidthBytes + x * 3;
    return RGB(p[2], p[1], p[0]);
  }
};

}  // namespace

TEST(OutlookImages, StripsLoadWithTheirSizesAndMakeImageLists) {
  struct Case {
    int id, size, count;
  };
  const Case cases[] = {
      {IDB_EQUIPMENT_IMAGES, 32, 12},
      {IDB_CONTROL_IMAGES, 32, 9},
      {IDB_OUTLOOK_TABS_LARGE, 24, 2},
      {IDB_OUTLOOK_TABS_SMALL, 16, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Strip strip(c.id);
    ASSERT_NE(strip.handle, nullptr);
    EXPECT_EQ(strip.info.bmWidth, c.size * c.count);
    EXPECT_EQ(strip.info.bmHeight, c.size);
    ASSERT_EQ(strip.info.bmBitsPixel, 24);

    // Every image has a transparent margin and a drawn body, and no two
    // images are the same picture.
    std::vector<std::vector<COLORREF>> images;
    for (int i = 0; i < c.count; ++i) {
      std::vector<COLORREF> px;
      int keyed = 0;
      for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
          px.push_back(strip.At(i * c.size + x, y));
          keyed += px.back() == kKey;
        }
      EXPECT_GT(keyed, 0) << "image " << i;
      EXPECT_LT(keyed, c.size * c.size * 7 / 8) << "image " << i;  // not blank
      for (size_t j = 0; j < images.size(); ++j) EXPECT_NE(images[j], px) << "images " << j << " and " << i;
      images.push_back(px);
    }

    // As the frame builds its lists: colour with a mask from the key.
    HIMAGELIST list = ImageList_Create(c.size, c.size, ILC_COLOR24 | ILC_MASK, c.count, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_AddMasked(list, strip.handle, kKey), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), c.count);
    ImageList_Destroy(list);
  }
}
