// A window as the screen shows it: its pixels read back for the tests that
// check what is drawn, and saved as a BMP in $LUMO_ARTIFACTS for the eye.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "skin/bmp_encode.h"

struct WindowPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, top row first
  // The pixel at (x, y) in the window's own (outer) coordinates; 0 outside.
  uint32_t At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<size_t>(y) * width + x] : 0;
  }
};

// Repaints the window and its children, then copies it from the screen.
inline WindowPicture TakeWindowPicture(HWND hwnd) {
  ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  WindowPicture p;
  RECT rc{};
  ::GetWindowRect(hwnd, &rc);
  p.width = rc.right - rc.left;
  p.height = rc.bottom - rc.top;
  if (p.width <= 0 || p.height <= 0) return p;
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), p.width, -p.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  ::BitBlt(mem, 0, 0, p.width, p.height, screen, rc.left, rc.top, SRCCOPY);
  ::GdiFlush();
  p.pixels.assign(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + p.width * p.height);
  for (uint32_t& px : p.pixels) px &= 0xFFFFFF;
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
  return p;
}

// Saves the picture as $LUMO_ARTIFACTS/name; nothing without the variable.
inline void SaveWindowPicture(const WindowPicture& p, const char* name) {
  const char* dir = std::getenv("LUMO_ARTIFACTS");
  if (!dir || !*dir || p.pixels.empty()) return;
  const std::string path = std::string("Z:") + dir + "\\" + name;
  const std::vector<uint8_t> file = core::EncodeBmp24(p.width, p.height, p.pixels.data());
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
  }
}
