// Draws the main window's pictures: the toolbar images (16 x 16 each, 32-bit
// with alpha, side by side), the emblem shown on the empty MDI background
// (24-bit, on the background's own colour so it has no edge) and the Outlook
// bar's image strips (24-bit, magenta where they are transparent).
// Runs on the build machine: frame_art OUTPUT_FOLDER.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgba {
  double r, g, b, a;
};
struct Pt {
  double x, y;
};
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
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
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
  c.Fill(
      l, t, r, b, [&](double x, double y) { return InRoundRect(x, y, l, t, r, b, rad); },
      [&](double, double y) { return Mix(top, bottom, (y - t) / std::max(1.0, b - t)); });
}

void FillPolygon(Canvas& c, const Path& poly, Rgba colour) {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const Pt& p : poly) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  c.Fill(
      x0, y0, x1, y1, [&](double x, double y) { return InPolygon(x, y, poly); },
      [&](double, double) { return colour; });
}

void FillCircle(Canvas& c, double cx, double cy, double r, Rgba top, Rgba bottom) {
  c.Fill(
      cx - r, cy - r, cx + r, cy + r, [&](double x, double y) { return std::hypot(x - cx, y - cy) <= r; },
      [&](double, double y) { return Mix(top, bottom, (y - (cy - r)) / (2 * r)); });
}

// ---- Toolbar images, 16 x 16 each, drawn at an offset into one strip. ----

const Rgba kInk = Rgb(70, 82, 102);

void IconOpen(Canvas& c, double o) {
  FillRoundRect(c, o + 1.5, 3.5, o + 7.5, 6.5, 1, Rgb(236, 190, 84), Rgb(222, 170, 60));
  FillRoundRect(c, o + 1.5, 5, o + 14.5, 13.5, 1.2, Rgb(250, 214, 116), Rgb(226, 170, 58));
  FillPolygon(c, {{o + 3.5, 8}, {o + 15.5, 8}, {o + 13.5, 13.5}, {o + 1.5, 13.5}}, Rgb(255, 228, 142));
  Stroke(c, {{o + 3.5, 8}, {o + 15.5, 8}, {o + 13.5, 13.5}, {o + 1.5, 13.5}, {o + 1.5, 4}, {o + 7, 4}}, 0.9,
         Rgb(168, 118, 30, 0.9));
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

// ---- Outlook bar images: devices and Control List entries, 32 x 32 ----

// One picture cell: glyphs are drawn in a 32-unit square placed at (ox, oy)
// and scaled by s, so the pane tabs reuse them at 24 and 16 pixels.
struct Cell {
  Canvas& c;
  double ox, oy, s;

  Pt P(double x, double y) const { return {ox + x * s, oy + y * s}; }
  Path Map(const Path& p) const {
    Path out;
    for (const Pt& q : p) out.push_back(P(q.x, q.y));
    return out;
  }
  void Box(double l, double t, double r, double b, double rad, Rgba top, Rgba bottom) const {
    FillRoundRect(c, ox + l * s, oy + t * s, ox + r * s, oy + b * s, rad * s, top, bottom);
  }
  // A box with a one-pixel edge of its own colour.
  void Framed(double l, double t, double r, double b, double rad, Rgba edge, Rgba top, Rgba bottom) const {
    Box(l, t, r, b, rad, edge, edge);
    const double px = 1 / s;
    Box(l + px, t + px, r - px, b - px, std::max(0.0, rad - px), top, bottom);
  }
  void Disc(double cx, double cy, double r, Rgba top, Rgba bottom) const {
    FillCircle(c, ox + cx * s, oy + cy * s, r * s, top, bottom);
  }
  void Poly(const Path& p, Rgba colour) const { FillPolygon(c, Map(p), colour); }
  void Line(const Path& p, double width, Rgba colour) const { Stroke(c, Map(p), std::max(1.0, width * s), colour); }
};

const Rgba kEdge = Rgb(58, 68, 86);
const Rgba kBodyTop = Rgb(214, 222, 234), kBodyBottom = Rgb(160, 172, 192);  // a device's housing
const Rgba kBlueTop = Rgb(112, 146, 198), kBlueBottom = Rgb(60, 90, 144);    // accents, motors
const Rgba kScreen = Rgb(28, 34, 44);
const Rgba kRed = Rgb(255, 84, 60), kGreen = Rgb(96, 226, 110), kAmber = Rgb(255, 190, 60);
const Rgba kWhite = Rgb(255, 255, 255);

// Seven-segment digits, the way the controllers show their values.
void Digit(const Cell& k, double x, double y, double w, double h, int d, double width, Rgba ink) {
  static const int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const double m = h / 2;
  const Path seg[7] = {{{x, y}, {x + w, y}},         {{x + w, y}, {x + w, y + m}}, {{x + w, y + m}, {x + w, y + h}},
                       {{x, y + h}, {x + w, y + h}}, {{x, y + m}, {x, y + h}},     {{x, y}, {x, y + m}},
                       {{x, y + m}, {x + w, y + m}}};
  for (int i = 0; i < 7; ++i)
    if (kSegments[d] & (1 << i)) k.Line(seg[i], width, ink);
}

// A panel-mount controller: housing, a dark window, and keys below.
void Housing(const Cell& k, double l, double t, double r, double b) {
  k.Framed(l, t, r, b, 2.5, kEdge, kBodyTop, kBodyBottom);
}
void Keys(const Cell& k, double y, int n, double l, double r, Rgba top, Rgba bottom) {
  const double step = (r - l) / n;
  for (int i = 0; i < n; ++i) k.Framed(l + i * step + 0.6, y, l + (i + 1) * step - 0.6, y + 4, 1.2, kEdge, top, bottom);
}
void Screen(const Cell& k, double l, double t, double r, double b) { k.Box(l, t, r, b, 1, kScreen, Rgb(44, 52, 66)); }

// A ramp and soak program: up, hold, down.
void Profile(const Cell& k, double l, double t, double r, double b, double width, Rgba ink) {
  const double w = r - l, h = b - t;
  k.Line({{l, b}, {l + w * 0.3, t}, {l + w * 0.62, t}, {l + w * 0.8, t + h * 0.55}, {r, t + h * 0.55}}, width, ink);
}

void Gear(const Cell& k, double cx, double cy, double rOut, double rIn, int teeth, double phase, Rgba top, Rgba bottom,
          Rgba hole) {
  Path g;
  const int n = teeth * 8;
  for (int i = 0; i < n; ++i) {
    const double a = phase + i * 2 * kPi / n;
    const double r = (i % 8) < 4 ? rOut : rIn;
    g.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  k.Poly(g, kEdge);
  // The face one pixel inside the edge.
  Path face;
  for (const Pt& p : g) {
    const double dx = p.x - cx, dy = p.y - cy, d = std::hypot(dx, dy);
    face.push_back({cx + dx * (d - 1.1 / k.s) / d, cy + dy * (d - 1.1 / k.s) / d});
  }
  FillPolygon(k.c, k.Map(face), Mix(top, bottom, 0.4));
  k.Disc(cx, cy, rIn * 0.42, hole, hole);
}

// Stopwatch: a round face with the crown and two hands.
void Stopwatch(const Cell& k) {
  k.Box(13.5, 2, 18.5, 6, 1, kBlueTop, kBlueBottom);
  k.Line({{23, 7}, {25.5, 4.5}}, 2.4, kBlueBottom);
  k.Disc(16, 18, 12.5, kEdge, kEdge);
  k.Disc(16, 18, 11.3, kBlueTop, kBlueBottom);
  k.Disc(16, 18, 9.2, kWhite, Rgb(226, 232, 240));
  for (int i = 0; i < 12; ++i) {
    const double a = i * kPi / 6;
    const double r0 = i % 3 == 0 ? 6.6 : 7.6;
    k.Line({{16 + r0 * std::sin(a), 18 - r0 * std::cos(a)}, {16 + 8.4 * std::sin(a), 18 - 8.4 * std::cos(a)}},
           i % 3 == 0 ? 1.3 : 0.8, Rgb(110, 120, 138));
  }
  k.Line({{16, 18}, {16, 11.5}}, 1.8, kEdge);
  k.Line({{16, 18}, {20.5, 20.5}}, 1.5, Rgb(210, 52, 44));
  k.Disc(16, 18, 1.4, kEdge, kEdge);
}

// Equipment List pictures, by the catalogue's panel kind.

void DeviceUnknown(const Cell& k) {
  Housing(k, 5, 3, 27, 29);
  k.Line(Arc(16, 12.5, 4.6, 4.4, 160, -70, 20), 3.0, kEdge);
  k.Line({{17.6, 16.6}, {16, 18.5}, {16, 20}}, 3.0, kEdge);
  k.Disc(16, 24.5, 1.8, kEdge, kEdge);
}

void DeviceController(const Cell& k) {
  Housing(k, 3, 4, 29, 28);
  Screen(k, 6, 7, 26, 18);
  for (int i = 0; i < 3; ++i) Digit(k, 8.5 + i * 6, 9.3, 3.4, 6.4, (i == 0) ? 2 : (i == 1 ? 5 : 0), 1.3, kRed);
  Keys(k, 21, 3, 6, 26, Rgb(250, 252, 255), Rgb(200, 208, 220));
}

void DeviceShaker(const Cell& k) {
  // A flask on a rocking platform, with motion marks on both sides.
  k.Poly({{13, 3.5}, {19, 3.5}, {19, 9}, {24.5, 19}, {7.5, 19}, {13, 9}}, kEdge);
  k.Poly({{14.2, 4.7}, {17.8, 4.7}, {17.8, 9.4}, {22.6, 17.8}, {9.4, 17.8}, {14.2, 9.4}}, Rgb(236, 244, 252));
  k.Poly({{11.4, 13.2}, {20.6, 13.2}, {22.6, 17.8}, {9.4, 17.8}}, Rgb(90, 168, 232));
  k.Framed(3, 19, 29, 23, 1.2, kEdge, kBlueTop, kBlueBottom);
  k.Framed(7, 23.5, 25, 29, 1.5, kEdge, kBodyTop, kBodyBottom);
  for (double dx : {-1.0, 1.0}) {
    const double x = 16 + dx * 12.5;
    k.Line({{x, 8}, {x - dx * 1.6, 11}, {x, 14}}, 1.4, Rgb(200, 110, 30));
  }
}

void DeviceDualDisplay(const Cell& k) {
  Housing(k, 5, 2, 27, 30);
  Screen(k, 8, 5, 24, 12.5);
  Screen(k, 8, 14, 24, 21.5);
  for (int i = 0; i < 3; ++i) {
    Digit(k, 10 + i * 4.6, 6.4, 2.6, 4.8, i == 0 ? 1 : (i == 1 ? 8 : 0), 1.1, kRed);
    Digit(k, 10 + i * 4.6, 15.4, 2.6, 4.8, i == 0 ? 1 : (i == 1 ? 7 : 5), 1.1, kGreen);
  }
  Keys(k, 24, 3, 8, 24, Rgb(250, 252, 255), Rgb(200, 208, 220));
}

void DeviceTimer(const Cell& k) { Stopwatch(k); }

void DeviceStirrer(const Cell& k) {
  // An overhead stirrer: motor head, shaft and paddle in a beaker.
  k.Framed(9, 2, 23, 11, 2, kEdge, kBlueTop, kBlueBottom);
  k.Box(11.5, 4.5, 16, 6, 0.5, Rgb(200, 230, 255), Rgb(200, 230, 255));
  k.Line({{16, 11}, {16, 25}}, 1.8, kEdge);
  k.Line({{6, 13}, {7, 29}, {25, 29}, {26, 13}}, 1.5, kEdge);
  k.Poly({{7.5, 19}, {24.5, 19}, {24.2, 28.2}, {7.8, 28.2}}, Rgb(130, 196, 240, 0.85));
  k.Poly({{11, 23}, {21, 23}, {21, 26}, {11, 26}}, Rgb(70, 80, 98));
}

void DeviceSpeed(const Cell& k) {
  // A tachometer: a dial from green to red with its needle.
  k.Disc(16, 18, 14, kEdge, kEdge);
  k.Disc(16, 18, 12.8, Rgb(250, 252, 255), Rgb(220, 226, 236));
  const Rgba bands[] = {Rgb(70, 180, 80), Rgb(240, 190, 50), Rgb(226, 64, 48)};
  for (int i = 0; i < 3; ++i) k.Line(Arc(16, 18, 10, 10, 210 - i * 80, 210 - (i + 1) * 80 + 4, 16), 3.0, bands[i]);
  k.Line({{16, 18}, {24, 10.5}}, 2.0, kEdge);
  k.Disc(16, 18, 2.2, kBlueTop, kBlueBottom);
  k.Box(11, 23, 21, 27.5, 1, kScreen, kScreen);
  k.Line({{12.8, 25.2}, {19.2, 25.2}}, 1.2, kGreen);
}

void DeviceTorque(const Cell& k) {
  // A hexagonal nut with the arrow of a turning moment around it.
  Path hex, inner;
  for (int i = 0; i < 6; ++i) {
    const double a = i * kPi / 3 + kPi / 6;
    hex.push_back({16 + 8.2 * std::cos(a), 17 + 8.2 * std::sin(a)});
    inner.push_back({16 + 7.0 * std::cos(a), 17 + 7.0 * std::sin(a)});
  }
  k.Poly(hex, kEdge);
  k.Poly(inner, Rgb(196, 204, 216));
  k.Disc(16, 17, 3.6, kEdge, kEdge);
  k.Disc(16, 17, 2.6, Rgb(120, 130, 148), Rgb(90, 100, 118));
  k.Line(Arc(16, 17, 13, 13, 200, 20, 32), 2.4, Rgb(214, 76, 40));
  const Pt tip{16 + 13 * std::cos(20 * kPi / 180) + 1.2, 17 - 13 * std::sin(20 * kPi / 180) + 3};
  k.Poly({{tip.x + 3.4, tip.y - 6}, {tip.x - 3.2, tip.y - 4.8}, {tip.x + 0.6, tip.y + 0.8}}, Rgb(214, 76, 40));
}

void DeviceHeater(const Cell& k) {
  // A hot plate: heat rising over the plate, the body and its knob.
  const Rgba heat = Rgb(232, 96, 36);
  for (int i = 0; i < 3; ++i) {
    const double x = 10 + i * 6;
    k.Line({{x, 15}, {x - 1.8, 12}, {x, 9}, {x + 1.8, 6}, {x, 3}}, 1.6, heat);
  }
  k.Framed(3, 17, 29, 20.5, 1, kEdge, Rgb(120, 128, 140), Rgb(80, 88, 100));
  k.Framed(5, 20, 27, 29, 1.8, kEdge, kBodyTop, kBodyBottom);
  k.Disc(10, 24.5, 2.3, kEdge, kEdge);
  k.Disc(10, 24.5, 1.5, kBlueTop, kBlueBottom);
  Screen(k, 15, 22.5, 24.5, 26.5);
  k.Line({{16.5, 24.5}, {23, 24.5}}, 1.0, kRed);
}

void DeviceProgrammer(const Cell& k) {
  // A programmer with a green LCD showing its ramp and soak.
  Housing(k, 3, 3, 29, 29);
  k.Box(6, 6, 26, 18, 1, Rgb(160, 214, 120), Rgb(124, 184, 92));
  Profile(k, 8, 9, 24, 15.5, 1.5, Rgb(30, 60, 30));
  Keys(k, 21, 4, 6, 26, Rgb(250, 252, 255), Rgb(200, 208, 220));
}

void DeviceProgrammerKeys(const Cell& k) {
  // A programmer with a colour screen and a key pad beside it.
  Housing(k, 2, 5, 30, 27);
  Screen(k, 5, 8, 20, 24);
  k.Line({{6.5, 19}, {9, 14}, {11.5, 17}, {14, 11}, {18.5, 13}}, 1.4, kAmber);
  k.Line({{6.5, 21.5}, {18.5, 21.5}}, 0.8, Rgb(110, 130, 160));
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 2; ++col)
      k.Framed(21.6 + col * 3.6, 8 + r * 5.5, 24.6 + col * 3.6, 12 + r * 5.5, 0.8, kEdge,
               r == 2 && col == 1 ? Rgb(120, 210, 130) : Rgb(250, 252, 255),
               r == 2 && col == 1 ? Rgb(50, 150, 70) : Rgb(200, 208, 220));
}

void DeviceRecorder(const Cell& k) {
  // A chart recorder: paper with a grid and two traces.
  Housing(k, 4, 2, 28, 30);
  k.Box(7, 5, 25, 24, 0.5, kWhite, Rgb(236, 240, 246));
  for (double y : {9.0, 13.0, 17.0, 21.0}) k.Line({{7.5, y}, {24.5, y}}, 0.6, Rgb(200, 210, 224));
  k.Line({{8, 20}, {11, 15}, {14, 17}, {17, 10}, {20, 12}, {24, 8}}, 1.4, Rgb(214, 64, 48));
  k.Line({{8, 22}, {12, 20.5}, {16, 21.5}, {20, 18}, {24, 19}}, 1.4, Rgb(52, 110, 206));
  k.Box(8, 26, 24, 28, 0.6, kScreen, kScreen);
}

// Control List pictures, in the order of the entries.

void EntryController(const Cell& k) {
  Housing(k, 3, 6, 29, 26);
  Screen(k, 6, 9, 26, 18.5);
  Digit(k, 9, 10.8, 3.6, 6, 8, 1.4, kRed);
  Digit(k, 14.5, 10.8, 3.6, 6, 8, 1.4, kRed);
  Digit(k, 20, 10.8, 3.6, 6, 8, 1.4, kRed);
  Keys(k, 20.2, 3, 6, 26, Rgb(250, 252, 255), Rgb(200, 208, 220));
}

void EntryTimer(const Cell& k) { Stopwatch(k); }

void EntryProgram(const Cell& k) {
  // The program editor: a sheet with a profile over its steps.
  k.Poly({{5, 2.5}, {21, 2.5}, {27, 8.5}, {27, 29.5}, {5, 29.5}}, kEdge);
  k.Poly({{6, 3.5}, {20.6, 3.5}, {26, 8.9}, {26, 28.5}, {6, 28.5}}, kWhite);
  k.Poly({{20.6, 3.5}, {26, 8.9}, {20.6, 8.9}}, Rgb(206, 214, 226));
  Profile(k, 8.5, 11, 23.5, 19, 1.8, Rgb(214, 76, 40));
  for (double y : {22.5, 25.5}) k.Line({{9, y}, {23, y}}, 1.1, Rgb(150, 160, 180));
}

void EntryBasic(const Cell& k) {
  // The main readings: present value over set value.
  Housing(k, 3, 3, 29, 29);
  Screen(k, 6, 6, 26, 26);
  for (int i = 0; i < 3; ++i) {
    Digit(k, 9 + i * 5.4, 8.5, 3.2, 6.4, i == 0 ? 3 : (i == 1 ? 5 : 0), 1.4, kRed);
    Digit(k, 10.2 + i * 4.8, 18, 2.6, 5.2, i == 0 ? 3 : (i == 1 ? 6 : 0), 1.1, kGreen);
  }
}

void EntryPtProgram(const Cell& k) {
  // A profile on a chart grid, with the run triangle.
  k.Framed(2.5, 4, 29.5, 28, 1.5, kEdge, kWhite, Rgb(232, 236, 242));
  for (double x : {9.0, 16.0, 23.0}) k.Line({{x, 6}, {x, 26}}, 0.6, Rgb(200, 210, 224));
  k.Line({{5, 24}, {11, 10}, {18, 10}, {22, 17}, {27, 17}}, 2.0, Rgb(52, 110, 206));
  k.Disc(22, 23.5, 5, kEdge, kEdge);
  k.Disc(22, 23.5, 4.1, Rgb(120, 210, 130), Rgb(46, 150, 66));
  k.Poly({{20.4, 21}, {24.8, 23.5}, {20.4, 26}}, kWhite);
}

void EntryConfig(const Cell& k) {
  // A spanner.
  const Rgba steel = Rgb(150, 160, 176);
  k.Line({{8, 24}, {19, 13}}, 6.4, kEdge);
  k.Line({{8, 24}, {19, 13}}, 4.2, steel);
  k.Disc(21.5, 10.5, 7.2, kEdge, kEdge);
  k.Disc(21.5, 10.5, 6.1, Rgb(196, 204, 216), steel);
  // The jaw's mouth, cut open towards the top right.
  const Rgba clear{0, 0, 0, 0};
  Path mouth = {{21.5, 10.5}, {26, 4}, {31, 9}};
  for (int y = 0; y < k.c.H(); ++y)
    for (int x = static_cast<int>(k.ox); x < static_cast<int>(k.ox + 32 * k.s); ++x) {
      const double ux = (x + 0.5 - k.ox) / k.s, uy = (y + 0.5 - k.oy) / k.s;
      if (InPolygon(ux, uy, mouth) || std::hypot(ux - 21.5, uy - 10.5) < 2.4) k.c.At(x, y) = clear;
    }
  k.Disc(6.5, 25.5, 3.6, kEdge, kEdge);
  k.Disc(6.5, 25.5, 2.5, Rgb(196, 204, 216), steel);
}

void EntryDisplay(const Cell& k) {
  // A monitor showing a trace.
  k.Framed(2, 4, 30, 23, 1.8, kEdge, Rgb(96, 106, 124), Rgb(64, 72, 88));
  Screen(k, 4.5, 6.5, 27.5, 20.5);
  k.Line({{6, 17}, {10, 13}, {14, 15}, {18, 9}, {22, 12}, {26, 10}}, 1.6, kGreen);
  k.Box(13.5, 23, 18.5, 26.5, 0, kEdge, kEdge);
  k.Framed(8, 26, 24, 29.5, 1.2, kEdge, kBodyTop, kBodyBottom);
}

void EntryGeneralSetting(const Cell& k) {
  // Three sliders at different settings.
  const double knobs[] = {20, 10, 16};
  const Rgba tops[] = {Rgb(120, 170, 230), Rgb(110, 196, 120), Rgb(250, 200, 90)};
  const Rgba bots[] = {Rgb(60, 110, 186), Rgb(52, 146, 70), Rgb(222, 150, 40)};
  for (int i = 0; i < 3; ++i) {
    const double y = 7 + i * 9;
    k.Line({{4, y}, {28, y}}, 2.2, Rgb(140, 150, 166));
    k.Framed(knobs[i] - 3, y - 4, knobs[i] + 3, y + 4, 1.5, kEdge, tops[i], bots[i]);
  }
}

void EntrySystemSetting(const Cell& k) {
  Gear(k, 12, 19, 10.5, 7.6, 8, 0, Rgb(170, 180, 196), Rgb(110, 122, 142), Rgb(236, 238, 242));
  Gear(k, 23.5, 8.5, 7.2, 5.2, 6, 0.3, kBlueTop, kBlueBottom, Rgb(236, 238, 242));
}

// Pane tabs: the Equipment List (devices) and the Control List (entries).
void TabEquipment(const Cell& k) {
  k.Framed(9, 2, 30, 17, 2, kEdge, kBodyTop, kBodyBottom);
  Screen(k, 12, 5, 27, 11);
  // A light rim keeps the front device apart from the one behind, even at
  // 16 pixels.
  k.Box(0.5, 11.5, 24.5, 31.5, 3, Rgb(244, 246, 250), Rgb(244, 246, 250));
  k.Framed(2, 13, 23, 30, 2, kEdge, kBlueTop, kBlueBottom);
  Screen(k, 5, 16, 20, 23);
  k.Line({{7, 19.5}, {18, 19.5}}, 2.4, kRed);
  k.Disc(8, 26.5, 1.6, kWhite, kWhite);
  k.Disc(14, 26.5, 1.6, kWhite, kWhite);
}

void TabControl(const Cell& k) {
  k.Framed(2, 2, 30, 30, 2.5, kEdge, kWhite, Rgb(228, 232, 240));
  const Rgba tops[] = {Rgb(120, 170, 230), Rgb(110, 196, 120), Rgb(250, 200, 90)};
  const Rgba bots[] = {Rgb(60, 110, 186), Rgb(52, 146, 70), Rgb(222, 150, 40)};
  for (int i = 0; i < 3; ++i) {
    const double y = 6 + i * 8;
    k.Framed(5.5, y, 12, y + 6, 1.2, kEdge, tops[i], bots[i]);
    k.Line({{15, y + 3}, {26.5, y + 3}}, 2.2, Rgb(110, 120, 138));
  }
}

using Glyph32 = void (*)(const Cell&);

// Side by side at size x size; each glyph is drawn at its 32-unit scale.
Canvas Strip(const std::vector<Glyph32>& glyphs, int size) {
  Canvas c(size * static_cast<int>(glyphs.size()), size, Rgba{0, 0, 0, 0});
  for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i](Cell{c, static_cast<double>(size * i), 0, size / 32.0});
  return c;
}

// ---- Files ----

void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(x & 0xFF);
  v.push_back((x >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF);
}
uint8_t Byte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// 24-bit pictures are flattened onto the emblem's background, or, given a
// face, keyed: a pixel that is mostly clear becomes magenta (the image lists'
// transparent colour) and the rest is laid on the face the picture is drawn
// on, so that its antialiased edges suit it.
bool WriteBmp(const std::string& path, const Canvas& c, bool alpha, const Rgba* keyFace = nullptr) {
  const int bpp = alpha ? 32 : 24;
  const int row = ((c.W() * bpp / 8) + 3) & ~3;
  std::vector<uint8_t> v;
  v.push_back('B');
  v.push_back('M');
  Put32(v, static_cast<uint32_t>(54 + row * c.H()));
  Put32(v, 0);
  Put32(v, 54);
  Put32(v, 40);
  Put32(v, static_cast<uint32_t>(c.W()));
  Put32(v, static_cast<uint32_t>(c.H()));
  Put16(v, 1);
  Put16(v, static_cast<uint32_t>(bpp));
  Put32(v, 0);
  Put32(v, static_cast<uint32_t>(row * c.H()));
  Put32(v, 2835);
  Put32(v, 2835);
  Put32(v, 0);
  Put32(v, 0);
  for (int y = c.H() - 1; y >= 0; --y) {
    const size_t start = v.size();
    for (int x = 0; x < c.W(); ++x) {
      Rgba p = c.At(x, y);
      if (!alpha && keyFace)
        p = p.a < 0.3 ? Rgb(255, 0, 255) : Mix(*keyFace, Rgba{p.r, p.g, p.b, 1}, p.a);
      else if (!alpha)
        p = Mix(kBackground, Rgba{p.r, p.g, p.b, 1}, p.a);  // flatten onto the background
      v.push_back(Byte(p.b));
      v.push_back(Byte(p.g));
      v.push_back(Byte(p.r));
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

  void (*icons[])(Canvas&, double) = {IconOpen,      IconSave,    IconExport,   IconConnect, IconDisconnect,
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

  // The Outlook bar: the Equipment List pictures by panel kind, the Control
  // List pictures by entry, and the two pane tabs large and small. The lists
  // sit on the pane's face, the tabs on its caption gradient.
  const Canvas equipment =
      Strip({DeviceUnknown, DeviceController, DeviceShaker, DeviceDualDisplay, DeviceTimer, DeviceStirrer, DeviceSpeed,
             DeviceTorque, DeviceHeater, DeviceProgrammer, DeviceProgrammerKeys, DeviceRecorder},
            32);
  const Canvas control = Strip({EntryController, EntryTimer, EntryProgram, EntryBasic, EntryPtProgram, EntryConfig,
                                EntryDisplay, EntryGeneralSetting, EntrySystemSetting},
                               32);
  const Canvas tabsLarge = Strip({TabEquipment, TabControl}, 24);
  const Canvas tabsSmall = Strip({TabEquipment, TabControl}, 16);
  const Rgba paneFace = Rgb(236, 238, 242), tabFace = Rgb(212, 217, 225);

  if (!WriteBmp(out + "/MainToolbar.bmp", strip, true) || !WriteBmp(out + "/MdiBackground.bmp", bg, false) ||
      !WriteBmp(out + "/ProgressBackground.bmp", prog, false) ||
      !WriteBmp(out + "/EquipmentImages.bmp", equipment, false, &paneFace) ||
      !WriteBmp(out + "/ControlImages.bmp", control, false, &paneFace) ||
      !WriteBmp(out + "/OutlookTabsLarge.bmp", tabsLarge, false, &tabFace) ||
      !WriteBmp(out + "/OutlookTabsSmall.bmp", tabsSmall, false, &tabFace)) {
    std::fprintf(stderr, "frame_art: cannot write to %s\n", out.c_str());
    return 1;
  }
  return 0;
}
