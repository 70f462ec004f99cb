// Draws the main window's pictures: the toolbar images (16 x 16 each, 32-bit
// with alpha, side by side) and the emblem shown on the empty MDI
// background (24-bit, on the background's own colour so it has no edge).
// Runs on the build machine: frame_art OUTPUT_FOLDER.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgba { double r, g, b, a; };
struct Pt { double x, y; };
using Path = std::vector<Pt>;

constexpr double kPi = 3.14159265358979323846;

class Canvas {
public:
  Canvas(int w, int h, Rgba fill) : w_(w), h_(h), px_(static_cast<size_t>(w * h), fill) {}
  int W() const { return w_; }
  int H() const { return h_; }
  Rgba& At(int x, int y) { return px_[static_cast<size_t>(y * w_ + x)]; }
  const Rgba& At(int x, int y) const { return px_[static_cast<size_t>(y * w_ + x)]; }

  // Source-over with coverage cover (0..1), straight alpha.
  void Blend(int x, int y, Rgba c, double cover) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || cover <= 0) return;
    Rgba& d = At(x, y);
    const double sa = c.a * std::min(1.0, cover);
    const double oa = sa + d.a * (1 - sa);
    if (oa <= 0) return;
    d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
    d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
    d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
    d.a = oa;
  }

  // Fills where inside(x, y) holds, 4 x 4 samples per pixel; colour may vary.
  template <class Inside, class Colour>
  void Fill(double x0, double y0, double x1, double y1, Inside inside, Colour colour) {
    for (int y = std::max(0, static_cast<int>(y0) - 1); y < std::min(h_, static_cast<int>(y1) + 2); ++y)
      for (int x = std::max(0, static_cast<int>(x0) - 1); x < std::min(w_, static_cast<int>(x1) + 2); ++x) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx)
            if (inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)) ++hits;
        if (hits) Blend(x, y, colour(x + 0.5, y + 0.5), hits / 16.0);
      }
  }

private:
  int w_, h_;
  std::vector<Rgba> px_;
};

Rgba Rgb(int r, int g, int b, double a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
Rgba Mix(Rgba a, Rgba b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

double SegDist(Pt p, Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = dx * dx + dy * dy;
  double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Strokes a polyline with round ends and joins, antialiased by distance.
void Stroke(Canvas& c, const Path& path, double width, Rgba colour) {
  if (path.empty()) return;
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const Pt& p : path) {
    x0 = std::min(x0, p.x); y0 = std::min(y0, p.y); x1 = std::max(x1, p.x); y1 = std::max(y1, p.y);
  }
  const double h = width / 2;
  for (int y = std::max(0, static_cast<int>(y0 - h) - 1); y < std::min(c.H(), static_cast<int>(y1 + h) + 2); ++y)
    for (int x = std::max(0, static_cast<int>(x0 - h) - 1); x < std::min(c.W(), static_cast<int>(x1 + h) + 2); ++x) {
      const Pt p{x + 0.5, y + 0.5};
      double d = 1e9;
      if (path.size() == 1) d = std::hypot(p.x - path[0].x, p.y - path[0].y);
      for (size_t i = 0; i + 1 < path.size(); ++i) d = std::min(d, SegDist(p, path[i], path[i + 1]));
      c.Blend(x, y, colour, std::clamp(h - d + 0.5, 0.0, 1.0));
    }
}

// An elliptic arc from a0 to a1 degrees (0 = right, counter-clockwise, y up).
Path Arc(double cx, double cy, double rx, double ry, double a0, double a1, int steps = 32) {
  Path p;
  for (int i = 0; i <= steps; ++i) {
    const double a = (a0 + (a1 - a0) * i / steps) * kPi / 180;
    p.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
  }
  return p;
}

bool InRoundRect(double x, double y, double l, double t, double r, double b, double rad) {
  if (x < l || x > r || y < t || y > b) return false;
  const double cx = std::clamp(x, l + rad, r - rad), cy = std::clamp(y, t + rad, b - rad);
  return std::hypot(x - cx, y - cy) <= rad;
}

bool InPolygon(double x, double y, const Path& poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if ((poly[i].y > y) != (poly[j].y > y) &&
        x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  }
  return in;
}

void FillRoundRect(Canvas& c, double l, double t, double r, double b, double rad, Rgba top, Rgba bottom) {
  c.Fill(l, t, r, b, [&](double x, double y) { return InRoundRect(x, y, l, t, r, b, rad); },
         [&](double, double y) { return Mix(top, bottom, (y - t) / std::max(1.0, b - t)); });
}

void FillPolygon(Canvas& c, const Path& poly, Rgba colour) {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const Pt& p : poly) {
    x0 = std::min(x0, p.x); y0 = std::min(y0, p.y); x1 = std::max(x1, p.x); y1 = std::max(y1, p.y);
  }
  c.Fill(x0, y0, x1, y1, [&](double x, double y) { return InPolygon(x, y, poly); },
         [&](double, double) { return colour; });
}

void FillCircle(Canvas& c, double cx, double cy, double r, Rgba top, Rgba bottom) {
  c.Fill(cx - r, cy - r, cx + r, cy + r, [&](double x, double y) { return std::hypot(x - cx, y - cy) <= r; },
         [&](double, double y) { return Mix(top, bottom, (y - (cy - r)) / (2 * r)); });
}

// ---- Toolbar images, 16 x 16 each, drawn at an offset into one strip. ----

const Rgba kInk = Rgb(70, 82, 102);

void IconOpen(Canvas& c, double o) {
  FillRoundRect(c, o + 1.5, 3.5, o + 7.5, 6.5, 1, Rgb(236, 190, 84), Rgb(222, 170, 60));
  FillRoundRect(c, o + 1.5, 5, o + 14.5, 13.5, 1.2, Rgb(250, 214, 116), Rgb(226, 170, 58));
  FillPolygon(c, {{o + 3.5, 8}, {o + 15.5, 8}, {o + 13.5, 13.5}, {o + 1.5, 13.5}}, Rgb(255, 228, 142));
  Stroke(c, {{o + 3.5, 8}, {o + 15.5, 8}, {o + 13.5, 13.5}, {o + 1.5, 13.5}, {o + 1.5, 4}, {o + 7, 4}},
         0.9, Rgb(168, 118, 30, 0.9));
}

void IconSave(Canvas& c, double o) {
  FillRoundRect(c, o + 1.5, 1.5, o + 14.5, 14.5, 1.5, Rgb(108, 136, 186), Rgb(66, 92, 142));
  FillRoundRect(c, o + 4, 2, o + 12, 6.5, 0.5, Rgb(236, 240, 246), Rgb(210, 218, 230));
  FillRoundRect(c, o + 9.5, 2.8, o + 11, 5.8, 0.3, Rgb(66, 92, 142), Rgb(66, 92, 142));
  FillRoundRect(c, o + 3.5, 9, o + 12.5, 14, 0.6, Rgb(250, 250, 252), Rgb(226, 230, 238));
  Stroke(c, {{o + 5, 11}, {o + 11, 11}}, 0.8, Rgb(150, 160, 180));
}

void IconExport(Canvas& c, double o) {
  FillPolygon(c, {{o + 2, 1.5}, {o + 9, 1.5}, {o + 12, 4.5}, {o + 12, 14.5}, {o + 2, 14.5}}, Rgb(252, 252, 253));
  Stroke(c, {{o + 2, 1.5}, {o + 9, 1.5}, {o + 12, 4.5}, {o + 12, 14.5}, {o + 2, 14.5}, {o + 2, 1.5}}, 0.9, kInk);
  for (double y : {5.5, 8.0, 10.5}) Stroke(c, {{o + 4, y}, {o + 8, y}}, 0.8, Rgb(150, 160, 180));
  Stroke(c, {{o + 7.5, 10}, {o + 13.5, 10}}, 2.2, Rgb(56, 150, 72));
  FillPolygon(c, {{o + 12, 6.5}, {o + 16, 10}, {o + 12, 13.5}}, Rgb(56, 150, 72));
}

// A plug (left, with prongs) and its socket (right) on one cable; apart
// spreads them and greys the plug.
void PlugAndSocket(Canvas& c, double o, double apart, Rgba plugTop, Rgba plugBottom) {
  const Rgba cable = Rgb(96, 106, 124);
  Stroke(c, {{o + 0.5, 8}, {o + 3 - apart, 8}}, 1.6, cable);
  Stroke(c, {{o + 13 + apart, 8}, {o + 15.5, 8}}, 1.6, cable);
  FillRoundRect(c, o + 2.5 - apart, 4.5, o + 7 - apart, 11.5, 1.2, plugTop, plugBottom);
  Stroke(c, {{o + 7 - apart, 6.5}, {o + 9.3 - apart, 6.5}}, 1.1, Rgb(150, 156, 168));
  Stroke(c, {{o + 7 - apart, 9.5}, {o + 9.3 - apart, 9.5}}, 1.1, Rgb(150, 156, 168));
  FillRoundRect(c, o + 9.3 + apart, 4, o + 13.5 + apart, 12, 1.2, Rgb(206, 212, 222), Rgb(140, 150, 166));
}

void IconConnect(Canvas& c, double o) { PlugAndSocket(c, o, 0, Rgb(110, 200, 124), Rgb(44, 140, 66)); }

void IconDisconnect(Canvas& c, double o) {
  PlugAndSocket(c, o, 2.2, Rgb(196, 202, 212), Rgb(132, 142, 158));
  Stroke(c, {{o + 6.2, 5.2}, {o + 9.8, 10.8}}, 1.6, Rgb(212, 52, 44));
  Stroke(c, {{o + 9.8, 5.2}, {o + 6.2, 10.8}}, 1.6, Rgb(212, 52, 44));
}

void IconAllStates(Canvas& c, double o) {
  const Rgba tops[] = {Rgb(110, 196, 120), Rgb(120, 170, 230), Rgb(250, 200, 90), Rgb(120, 170, 230)};
  const Rgba bots[] = {Rgb(52, 146, 70), Rgb(60, 110, 186), Rgb(222, 150, 40), Rgb(60, 110, 186)};
  for (int i = 0; i < 4; ++i) {
    const double x = o + 1.5 + (i % 2) * 7, y = 1.5 + (i / 2) * 7;
    FillRoundRect(c, x, y, x + 6, y + 6, 1.2, tops[i], bots[i]);
  }
}

void IconOptions(Canvas& c, double o) {
  const double cx = o + 8, cy = 8;
  Path gear;
  for (int i = 0; i < 48; ++i) {
    const double a = i * 2 * kPi / 48;
    const int tooth = (i / 3) % 2;
    const double r = tooth ? 7.2 : 5.6;
    gear.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  FillPolygon(c, gear, Rgb(128, 140, 160));
  FillCircle(c, cx, cy, 4.6, Rgb(196, 204, 216), Rgb(140, 150, 168));
  // A hole: clear the centre.
  for (int y = 5; y < 11; ++y)
    for (int x = static_cast<int>(o) + 5; x < static_cast<int>(o) + 11; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d < 2.3) c.At(x, y).a *= std::clamp(d - 1.3, 0.0, 1.0);
    }
}

void IconFirmware(Canvas& c, double o) {
  for (int i = 0; i < 4; ++i) {
    const double p = 4.5 + i * 2.4;
    Stroke(c, {{o + 1, p}, {o + 3, p}}, 1, Rgb(140, 148, 160));
    Stroke(c, {{o + 11, p}, {o + 13, p}}, 1, Rgb(140, 148, 160));
  }
  FillRoundRect(c, o + 3, 3, o + 11, 13.5, 1, Rgb(92, 100, 116), Rgb(52, 58, 72));
  FillCircle(c, o + 4.8, 4.8, 0.8, Rgb(180, 188, 200), Rgb(180, 188, 200));
  Stroke(c, {{o + 12.5, 14.5}, {o + 12.5, 8}}, 2.0, Rgb(56, 150, 72));
  FillPolygon(c, {{o + 9, 9}, {o + 12.5, 4.5}, {o + 16, 9}}, Rgb(56, 150, 72));
}

void IconAbout(Canvas& c, double o) {
  FillCircle(c, o + 8, 8, 7, Rgb(110, 160, 226), Rgb(44, 92, 170));
  FillCircle(c, o + 8, 4.7, 1.15, Rgb(255, 255, 255), Rgb(255, 255, 255));
  Stroke(c, {{o + 8, 7.3}, {o + 8, 11.8}}, 2.0, Rgb(255, 255, 255));
}

void IconCustomize(Canvas& c, double o) {
  Stroke(c, {{o + 5, 5.5}, {o + 11, 5.5}}, 1, kInk);
  FillPolygon(c, {{o + 4.5, 8}, {o + 11.5, 8}, {o + 8, 11.5}}, kInk);
}

// ---- The background emblem ----

const Rgba kBackground = Rgb(186, 193, 202);

// Strokes of a capital letter on a unit cap height (y 0 top, 1 baseline);
// returns the letter's width.
double Glyph(char ch, std::vector<Path>* strokes) {
  switch (ch) {
    case 'A': *strokes = {{{0, 1}, {0.42, 0}, {0.84, 1}}, {{0.16, 0.64}, {0.68, 0.64}}}; return 0.84;
    case 'C': *strokes = {Arc(0.48, 0.5, 0.48, 0.5, 45, 315)}; return 0.86;
    case 'D': {
      Path d = {{0.32, 1}, {0, 1}, {0, 0}, {0.32, 0}};
      Path arc = Arc(0.32, 0.5, 0.44, 0.5, 90, -90);
      d.insert(d.end(), arc.begin(), arc.end());
      *strokes = {d};
      return 0.76;
    }
    case 'G': {
      Path g = Arc(0.48, 0.5, 0.48, 0.5, 45, 340);
      *strokes = {g, {{0.52, 0.58}, {0.93, 0.58}, {0.93, 0.8}}};
      return 0.93;
    }
    case 'I': *strokes = {{{0, 0}, {0, 1}}}; return 0;
    case 'L': *strokes = {{{0, 0}, {0, 1}, {0.56, 1}}}; return 0.56;
    case 'M': *strokes = {{{0, 1}, {0, 0}, {0.46, 0.72}, {0.92, 0}, {0.92, 1}}}; return 0.92;
    case 'N': *strokes = {{{0, 1}, {0, 0}, {0.76, 1}, {0.76, 0}}}; return 0.76;
    case 'O': *strokes = {Arc(0.5, 0.5, 0.5, 0.5, 0, 360, 48)}; return 1.0;
    case 'R': {
      Path r = {{0, 1}, {0, 0}, {0.38, 0}};
      Path arc = Arc(0.38, 0.27, 0.27, 0.27, 90, -90, 16);
      r.insert(r.end(), arc.begin(), arc.end());
      r.push_back({0, 0.54});
      *strokes = {r, {{0.34, 0.54}, {0.7, 1}}};
      return 0.7;
    }
    case 'T': *strokes = {{{0, 0}, {0.72, 0}}, {{0.36, 0}, {0.36, 1}}}; return 0.72;
    case 'U': {
      Path u = {{0, 0}, {0, 0.62}};
      Path arc = Arc(0.36, 0.62, 0.36, 0.38, 180, 360, 24);
      u.insert(u.end(), arc.begin(), arc.end());
      u.push_back({0.72, 0});
      *strokes = {u};
      return 0.72;
    }
    case 'V': *strokes = {{{0, 0}, {0.41, 1}, {0.82, 0}}}; return 0.82;
  }
  strokes->clear();
  return 0.5;  // space
}

// Draws text at (x, baseline - cap) with the cap height and stroke width;
// returns the width drawn. dry only measures.
double Text(Canvas& c, const char* text, double x, double top, double cap, double stroke, double tracking, Rgba ink,
            bool dry = false) {
  double pen = x;
  for (const char* p = text; *p; ++p) {
    std::vector<Path> strokes;
    const double w = Glyph(*p, &strokes);
    if (!dry)
      for (Path s : strokes) {
        for (Pt& q : s) q = {pen + stroke / 2 + q.x * cap, top + q.y * cap};
        Stroke(c, s, stroke, ink);
      }
    pen += w * cap + stroke + tracking;
  }
  return pen - x - tracking;
}

void Emblem(Canvas& c, double l, double t, double size) {
  // A soft shadow under the tile.
  for (int i = 6; i >= 1; --i) {
    const double grow = i * 1.2;
    FillRoundRect(c, l - grow + 2, t - grow + 4, l + size + grow + 2, t + size + grow + 4, size * 0.2 + grow,
                  Rgb(60, 70, 86, 0.035), Rgb(60, 70, 86, 0.035));
  }
  FillRoundRect(c, l, t, l + size, t + size, size * 0.2, Rgb(128, 148, 176), Rgb(70, 90, 122));
  // A highlight across the upper half.
  FillRoundRect(c, l + 3, t + 3, l + size - 3, t + size * 0.5, size * 0.17, Rgb(255, 255, 255, 0.16),
                Rgb(255, 255, 255, 0.02));
  const Pt pts[] = {{0.16, 0.70}, {0.36, 0.46}, {0.52, 0.58}, {0.84, 0.26}};
  Path line;
  for (const Pt& p : pts) line.push_back({l + p.x * size, t + p.y * size});
  Stroke(c, line, size * 0.075, Rgb(255, 255, 255, 0.95));
  Stroke(c, {{l + 0.14 * size, t + 0.8 * size}, {l + 0.86 * size, t + 0.8 * size}}, size * 0.03,
         Rgb(255, 255, 255, 0.55));
  Stroke(c, {line.back()}, size * 0.13, Rgb(255, 214, 120));
}

// ---- Files ----

void Put16(std::vector<uint8_t>& v, uint32_t x) { v.push_back(x & 0xFF); v.push_back((x >> 8) & 0xFF); }
void Put32(std::vector<uint8_t>& v, uint32_t x) { for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF); }
uint8_t Byte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

bool WriteBmp(const std::string& path, const Canvas& c, bool alpha) {
  const int bpp = alpha ? 32 : 24;
  const int row = ((c.W() * bpp / 8) + 3) & ~3;
  std::vector<uint8_t> v;
  v.push_back('B'); v.push_back('M');
  Put32(v, static_cast<uint32_t>(54 + row * c.H())); Put32(v, 0); Put32(v, 54);
  Put32(v, 40); Put32(v, static_cast<uint32_t>(c.W())); Put32(v, static_cast<uint32_t>(c.H()));
  Put16(v, 1); Put16(v, static_cast<uint32_t>(bpp));
  Put32(v, 0); Put32(v, static_cast<uint32_t>(row * c.H())); Put32(v, 2835); Put32(v, 2835); Put32(v, 0); Put32(v, 0);
  for (int y = c.H() - 1; y >= 0; --y) {
    const size_t start = v.size();
    for (int x = 0; x < c.W(); ++x) {
      Rgba p = c.At(x, y);
      if (!alpha) p = Mix(kBackground, Rgba{p.r, p.g, p.b, 1}, p.a);  // flatten onto the background
      v.push_back(Byte(p.b)); v.push_back(Byte(p.g)); v.push_back(Byte(p.r));
      if (alpha) v.push_back(Byte(p.a));
    }
    while (v.size() - start < static_cast<size_t>(row)) v.push_back(0);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(v.data(), 1, v.size(), f) == v.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: frame_art OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string out = argv[1];

  void (*icons[])(Canvas&, double) = {IconOpen,      IconSave,    IconExport,    IconConnect, IconDisconnect,
                                      IconAllStates, IconOptions, IconFirmware, IconAbout,   IconCustomize};
  const int n = static_cast<int>(sizeof(icons) / sizeof(icons[0]));
  Canvas strip(16 * n, 16, Rgba{0, 0, 0, 0});
  for (int i = 0; i < n; ++i) icons[i](strip, 16.0 * i);

  // The emblem, then the word mark and a tag line under a rule; the picture
  // is as wide as they need.
  const double tile = 100, height = 160, tileTop = (height - tile) / 2;
  const double textX = 14 + tile + 30;
  const double cap = 50, stroke = 7.5, tracking = 13;
  const double tagCap = 11, tagStroke = 1.7, tagTracking = 5.2;
  Canvas probe(1, 1, Rgba{0, 0, 0, 0});
  const double wordWidth = Text(probe, "LUMOVANT", 0, 0, cap, stroke, tracking, kInk, true);
  const double tagWidth = Text(probe, "MONITORING AND CONTROL", 0, 0, tagCap, tagStroke, tagTracking, kInk, true);
  Canvas bg(static_cast<int>(textX + wordWidth + 16), static_cast<int>(height),
            Rgba{kBackground.r, kBackground.g, kBackground.b, 0});
  Emblem(bg, 14, tileTop, tile);
  const double top = tileTop + 8;
  // Engraved: a light line under the dark ink.
  Text(bg, "LUMOVANT", textX, top + 1.5, cap, stroke, tracking, Rgb(214, 219, 226, 0.9));
  Text(bg, "LUMOVANT", textX, top, cap, stroke, tracking, Rgb(76, 88, 108));
  const double ruleY = top + cap + 17;
  Stroke(bg, {{textX, ruleY}, {textX + wordWidth, ruleY}}, 1.0, Rgb(120, 130, 146, 0.8));
  Stroke(bg, {{textX, ruleY + 1}, {textX + wordWidth, ruleY + 1}}, 1.0, Rgb(214, 219, 226, 0.8));
  Text(bg, "MONITORING AND CONTROL", textX + (wordWidth - tagWidth) / 2, ruleY + 11, tagCap, tagStroke, tagTracking,
       Rgb(92, 104, 122));

  // The progress dialog's picture (570 x 260): a steel-blue face with the
  // emblem and the word mark, and a dark band at the bottom that the
  // dialog's text (y 210..224) and bar (y 226..233) sit on.
  Canvas prog(570, 260, Rgba{0, 0, 0, 1});
  for (int y = 0; y < prog.H(); ++y) {
    const double t = y / 259.0;
    for (int x = 0; x < prog.W(); ++x)
      prog.At(x, y) = Rgb(static_cast<int>(40 + (18 - 40) * t), static_cast<int>(70 + (38 - 70) * t),
                          static_cast<int>(110 + (68 - 110) * t));
  }
  for (int y = 196; y < 246; ++y)
    for (int x = 0; x < prog.W(); ++x) prog.At(x, y) = Rgb(0, 14, 31);
  Stroke(prog, {{0, 195.5}, {570, 195.5}}, 1.0, Rgb(110, 140, 180, 0.9));
  Stroke(prog, {{0, 246.5}, {570, 246.5}}, 1.0, Rgb(110, 140, 180, 0.6));
  Emblem(prog, 40, 48, 100);
  const double pCap = 38, pStroke = 6, pTracking = 9;
  Text(prog, "LUMOVANT", 176, 66, pCap, pStroke, pTracking, Rgb(232, 238, 246));
  const double pRule = 66 + pCap + 16;
  const double pWord = Text(probe, "LUMOVANT", 0, 0, pCap, pStroke, pTracking, kInk, true);
  Stroke(prog, {{176, pRule}, {176 + pWord, pRule}}, 1.0, Rgb(150, 175, 210, 0.8));
  const double pTag = Text(probe, "MONITORING AND CONTROL", 0, 0, tagCap, tagStroke, tagTracking, kInk, true);
  Text(prog, "MONITORING AND CONTROL", 176 + (pWord - pTag) / 2, pRule + 10, tagCap, tagStroke, tagTracking,
       Rgb(180, 198, 222));

  if (!WriteBmp(out + "/MainToolbar.bmp", strip, true) || !WriteBmp(out + "/MdiBackground.bmp", bg, false) ||
      !WriteBmp(out + "/ProgressBackground.bmp", prog, false)) {
    std::fprintf(stderr, "frame_art: cannot write to %s\n", out.c_str());
    return 1;
  }
  return 0;
}
