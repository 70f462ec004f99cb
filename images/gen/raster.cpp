#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "skin/bmp_encode.h"

namespace raster {

Rgb Mix(Rgb a, Rgb b, double t) {
  if (t <= 0) return a;
  if (t >= 1) return b;
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint32_t Pack(Rgb c) {
  auto channel = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
  return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

Box Box::Inset(double d) const {
  auto shrink = [d](double r) { return std::max(0.0, r - d); };
  return {left + d,           top + d, right - d, bottom - d, shrink(rTopLeft), shrink(rTopRight), shrink(rBottomRight),
          shrink(rBottomLeft)};
}

namespace {

bool Inside(const Box& b, double x, double y) {
  if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) return false;
  // Within a corner's square, the point must also lie inside its arc.
  auto outsideArc = [x, y](double cx, double cy, double r) { return std::hypot(x - cx, y - cy) > r; };
  const double tl = b.rTopLeft, tr = b.rTopRight, br = b.rBottomRight, bl = b.rBottomLeft;
  if (x < b.left + tl && y < b.top + tl) return !outsideArc(b.left + tl, b.top + tl, tl);
  if (x > b.right - tr && y < b.top + tr) return !outsideArc(b.right - tr, b.top + tr, tr);
  if (x > b.right - br && y > b.bottom - br) return !outsideArc(b.right - br, b.bottom - br, br);
  if (x < b.left + bl && y > b.bottom - bl) return !outsideArc(b.left + bl, b.bottom - bl, bl);
  return true;
}

constexpr int kSamples = 8;

}  // namespace

double Coverage(const Box& box, int x, int y) {
  // Pixels wholly outside, or wholly inside and clear of the corners, need
  // no sampling.
  if (x + 1 <= box.left || x >= box.right || y + 1 <= box.top || y >= box.bottom) return 0;
  if (x >= box.left && x + 1 <= box.right && y >= box.top && y + 1 <= box.bottom) {
    const bool inTop = y < box.top + std::max(box.rTopLeft, box.rTopRight);
    const bool inBottom = y + 1 > box.bottom - std::max(box.rBottomLeft, box.rBottomRight);
    const bool inLeft = x < box.left + std::max(box.rTopLeft, box.rBottomLeft);
    const bool inRight = x + 1 > box.right - std::max(box.rTopRight, box.rBottomRight);
    if (!((inTop || inBottom) && (inLeft || inRight))) return 1;
  }
  int hits = 0;
  for (int j = 0; j < kSamples; ++j)
    for (int i = 0; i < kSamples; ++i)
      if (Inside(box, x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples)) ++hits;
  return static_cast<double>(hits) / (kSamples * kSamples);
}

double StrokeCoverage(double ax, double ay, double bx, double by, double halfWidth, int x, int y) {
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  int hits = 0;
  for (int j = 0; j < kSamples; ++j)
    for (int i = 0; i < kSamples; ++i) {
      const double px = x + (i + 0.5) / kSamples, py = y + (j + 0.5) / kSamples;
      double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      if (std::hypot(px - (ax + t * dx), py - (ay + t * dy)) <= halfWidth) ++hits;
    }
  return static_cast<double>(hits) / (kSamples * kSamples);
}

Canvas::Canvas(int width, int height, uint32_t fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

uint32_t Canvas::Raw(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Canvas::SetRaw(int x, int y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = rgb;
}

void Canvas::Blend(int x, int y, Rgb c, double alpha) {
  if (alpha <= 0) return;
  Set(x, y, Mix(At(x, y), c, alpha));
}

void Canvas::FillRect(int x0, int y0, int x1, int y1, uint32_t rgb) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) SetRaw(x, y, rgb);
}

void Canvas::PaintBox(const Box& box, const std::function<Rgb(int, int)>& colour) {
  const int x0 = static_cast<int>(std::floor(box.left)), x1 = static_cast<int>(std::ceil(box.right));
  const int y0 = static_cast<int>(std::floor(box.top)), y1 = static_cast<int>(std::ceil(box.bottom));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const double cover = Coverage(box, x, y);
      if (cover > 0) Blend(x, y, colour(x, y), cover);
    }
}

void Canvas::Place(const Canvas& src, int x, int y) {
  for (int j = 0; j < src.Height(); ++j)
    for (int i = 0; i < src.Width(); ++i) SetRaw(x + i, y + j, src.Raw(i, j));
}

bool WriteBmp(const std::string& path, const Canvas& canvas) {
  const std::vector<uint8_t> file = core::EncodeBmp24(canvas.Width(), canvas.Height(), canvas.Pixels().data());
  if (file.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace raster
