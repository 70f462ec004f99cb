// Draws the programs' icons: a rounded tile with a trend line, written as
// 32-bit .ico files (16, 32 and 48 pixels). Runs on the build machine.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(x & 0xFF);
  v.push_back(x >> 8);
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF);
}

// Coverage of a rounded rectangle at pixel centre (x, y), antialiased.
double RoundRect(double x, double y, double size, double radius) {
  const double cx = std::fmin(std::fmax(x, radius), size - radius);
  const double cy = std::fmin(std::fmax(y, radius), size - radius);
  const double d = std::hypot(x - cx, y - cy) - radius;
  return std::fmin(1.0, std::fmax(0.0, 0.5 - d));
}

double DistToSegment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
  t = std::fmin(1.0, std::fmax(0.0, t));
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

std::vector<Rgba> Draw(int n, Rgba top, Rgba bottom) {
  std::vector<Rgba> img(static_cast<size_t>(n * n));
  const double s = n;
  // A trend line across the tile, in units of the tile size.
  const double pts[][2] = {{0.16, 0.70}, {0.36, 0.46}, {0.52, 0.58}, {0.84, 0.26}};
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double cover = RoundRect(px, py, s, s * 0.2);
      const double t = py / s;
      double r = top.r + (bottom.r - top.r) * t, g = top.g + (bottom.g - top.g) * t, b = top.b + (bottom.b - top.b) * t;
      double line = 1e9;
      for (int i = 0; i < 3; ++i)
        line = std::fmin(line, DistToSegment(px / s, py / s, pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1]));
      const double w = std::fmax(0.055, 1.2 / s);
      const double ink = std::fmin(1.0, std::fmax(0.0, (w - line) * s + 0.5));
      r += (255 - r) * ink;
      g += (255 - g) * ink;
      b += (255 - b) * ink;
      // Base line of the chart.
      if (py / s > 0.78 && py / s < 0.78 + std::fmax(0.04, 1.0 / s) && px / s > 0.14 && px / s < 0.86) {
        r = r * 0.5 + 255 * 0.5;
        g = g * 0.5 + 255 * 0.5;
        b = b * 0.5 + 255 * 0.5;
      }
      img[static_cast<size_t>(y * n + x)] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                                             static_cast<uint8_t>(cover * 255)};
    }
  }
  return img;
}

std::vector<uint8_t> IconImage(int n, const std::vector<Rgba>& px) {
  std::vector<uint8_t> v;
  Put32(v, 40);
  Put32(v, n);
  Put32(v, n * 2);
  Put16(v, 1);
  Put16(v, 32);
  Put32(v, 0);
  Put32(v, 0);
  Put32(v, 0);
  Put32(v, 0);
  Put32(v, 0);
  Put32(v, 0);
  for (int y = n - 1; y >= 0; --y)
    for (int x = 0; x < n; ++x) {
      const Rgba& p = px[static_cast<size_t>(y * n + x)];
      v.push_back(p.b);
      v.push_back(p.g);
      v.push_back(p.r);
      v.push_back(p.a);
    }
  const int maskRow = ((n + 31) / 32) * 4;
  v.insert(v.end(), static_cast<size_t>(maskRow * n), 0);
  return v;
}

bool WriteIcon(const std::string& path, Rgba top, Rgba bottom) {
  const int sizes[] = {16, 32, 48};
  std::vector<std::vector<uint8_t>> images;
  for (int n : sizes) images.push_back(IconImage(n, Draw(n, top, bottom)));
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 3);
  uint32_t offset = 6 + 16 * 3;
  for (size_t i = 0; i < 3; ++i) {
    out.push_back(static_cast<uint8_t>(sizes[i]));
    out.push_back(static_cast<uint8_t>(sizes[i]));
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, static_cast<uint32_t>(images[i].size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (auto& img : images) out.insert(out.end(), img.begin(), img.end());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: icons OUTPUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  if (!WriteIcon(dir + "/Lumovant.ico", {64, 120, 190, 255}, {24, 54, 104, 255})) return 1;
  if (!WriteIcon(dir + "/Brisko.ico", {70, 160, 110, 255}, {24, 90, 56, 255})) return 1;
  return 0;
}
