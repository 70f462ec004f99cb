// Draws the Options sheet's page icons: a strip of three 16 x 16 icons
// (General: a gear, Graph: a trend line on axes, Server: a networked
// computer), 48 x 16 pixels at 4 bits per pixel, magenta (255, 0, 255) where
// the list's own colour shows through.
//
//   options_icons OUT_DIR   -> OUT_DIR/OptionsIcons.bmp
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kW = 48, kH = 16;
// The palette: the indices the icons are painted with.
enum : uint8_t { kClear, kBlack, kGrey, kLight, kWhite, kBlue, kDarkBlue, kGreen, kRed, kOrange, kCount };
const uint8_t kPalette[16][3] = {{255, 0, 255}, {20, 20, 20},  {110, 110, 120}, {190, 195, 205}, {255, 255, 255},
                                 {60, 110, 200}, {25, 50, 110}, {0, 170, 60},   {220, 50, 50},   {250, 150, 20}};

struct Canvas {
  uint8_t px[kH][kW] = {};
  void Set(int x, int y, uint8_t c) {
    if (x >= 0 && x < kW && y >= 0 && y < kH) px[y][x] = c;
  }
  void Rect(int l, int t, int r, int b, uint8_t c) {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) Set(x, y, c);
  }
  void Line(int x0, int y0, int x1, int y1, uint8_t c) {
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i)
      Set(x0 + (x1 - x0) * i / (n ? n : 1), y0 + (y1 - y0) * i / (n ? n : 1), c);
  }
};

void Gear(Canvas& c, int ox) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const double dx = x - 7.5, dy = y - 7.5, r = std::sqrt(dx * dx + dy * dy);
      const double a = std::atan2(dy, dx);
      const bool tooth = std::fmod(a + 3.14159 * 2 + 0.2, 3.14159 / 4) < 0.4;
      if (r < 2.2) continue;
      if (r < 5.2 || (tooth && r < 7.4)) c.Set(ox + x, y, r < 3.2 ? kDarkBlue : kGrey);
    }
}

void Graph(Canvas& c, int ox) {
  c.Rect(ox + 1, 1, ox + 15, 15, kWhite);
  c.Line(ox + 2, 1, ox + 2, 14, kBlack);
  c.Line(ox + 2, 14, ox + 15, 14, kBlack);
  const int pts[][2] = {{3, 11}, {6, 7}, {9, 9}, {13, 3}};
  for (int i = 0; i + 1 < 4; ++i) c.Line(ox + pts[i][0], pts[i][1], ox + pts[i + 1][0], pts[i + 1][1], kGreen);
  c.Line(ox + 3, 12, ox + 14, 6, kRed);
}

void Server(Canvas& c, int ox) {
  c.Rect(ox + 1, 1, ox + 15, 10, kGrey);
  c.Rect(ox + 2, 2, ox + 14, 9, kBlue);
  c.Rect(ox + 6, 10, ox + 10, 12, kGrey);
  c.Rect(ox + 3, 12, ox + 13, 13, kGrey);
  c.Line(ox + 8, 13, ox + 8, 15, kOrange);
  c.Line(ox + 1, 15, ox + 15, 15, kOrange);
}

void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Canvas c;
  Gear(c, 0);
  Graph(c, 16);
  Server(c, 32);
  const uint32_t rowBytes = ((kW * 4 + 31) / 32) * 4;
  const uint32_t pixelBytes = rowBytes * kH, offset = 14 + 40 + 16 * 4;
  std::string f;
  f += "BM";
  Put32(f, offset + pixelBytes);
  Put32(f, 0);
  Put32(f, offset);
  Put32(f, 40);
  Put32(f, kW);
  Put32(f, kH);
  Put16(f, 1);
  Put16(f, 4);
  Put32(f, 0);
  Put32(f, pixelBytes);
  Put32(f, 2835);
  Put32(f, 2835);
  Put32(f, 16);
  Put32(f, 0);
  for (const auto& p : kPalette) {
    f += static_cast<char>(p[2]);
    f += static_cast<char>(p[1]);
    f += static_cast<char>(p[0]);
    f += '\0';
  }
  for (int y = kH - 1; y >= 0; --y) {
    std::string row(rowBytes, '\0');
    for (int x = 0; x < kW; ++x) {
      const uint8_t v = c.px[y][x] & 0x0F;
      row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 ? v : v << 4));
    }
    f += row;
  }
  const std::string path = std::string(argv[1]) + "/OptionsIcons.bmp";
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 1;
  const bool ok = std::fwrite(f.data(), 1, f.size(), out) == f.size();
  return std::fclose(out) == 0 && ok ? 0 : 1;
}
