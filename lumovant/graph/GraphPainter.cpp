#include "graph/GraphPainter.h"

#include <algorithm>

namespace {

// Settings bring a handful of colours; a scene never needs more pens or
// fonts than this, so a full cache means the settings changed under it.
constexpr size_t kMaxCached = 32;

// Series pens up to this width are drawn as shifted one-pixel polylines.
constexpr int kMaxStampedWidth = 4;

UINT TextFormat(core::GraphTextPlace place) {
  switch (place) {
    case core::GraphTextPlace::Centre: return DT_CENTER | DT_SINGLELINE | DT_NOPREFIX;
    case core::GraphTextPlace::Right: return DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX;
    case core::GraphTextPlace::VCentre: return DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    case core::GraphTextPlace::At: break;
  }
  return DT_SINGLELINE | DT_NOPREFIX;
}

}  // namespace

CGraphPainter::~CGraphPainter() {
  ClearFonts();
  ClearPens();
}

void CGraphPainter::ClearFonts() {
  for (const FontEntry& f : m_fonts) ::DeleteObject(f.font);
  m_fonts.clear();
}

void CGraphPainter::ClearPens() {
  for (const PenEntry& p : m_pens) ::DeleteObject(p.pen);
  m_pens.clear();
}

void CGraphPainter::SetFace(const std::wstring& face) {
  const std::wstring cut = face.substr(0, LF_FACESIZE - 1);
  if (cut == m_strFace) return;
  m_strFace = cut;
  ClearFonts();
}

HFONT CGraphPainter::Font(const core::GraphFont& f) {
  for (const FontEntry& e : m_fonts)
    if (e.points == f.points && e.height == f.height && e.escapement == f.escapement) return e.font;
  if (m_fonts.size() >= kMaxCached) ClearFonts();
  if (m_nDpiY == 0) {
    HDC screen = ::GetDC(nullptr);
    m_nDpiY = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ::ReleaseDC(nullptr, screen);
    if (m_nDpiY <= 0) m_nDpiY = 96;
  }
  LOGFONTW lf{};
  lf.lfWeight = FW_BOLD;
  if (f.points > 0) {
    lf.lfHeight = -::MulDiv(f.points, m_nDpiY, 72);
    lf.lfCharSet = ANSI_CHARSET;
  } else {
    // The rotated axis title: a height in logical units, turned.
    lf.lfHeight = f.height;
    lf.lfEscapement = f.escapement;
    lf.lfOrientation = f.escapement;
    lf.lfCharSet = DEFAULT_CHARSET;
  }
  lstrcpynW(lf.lfFaceName, m_strFace.c_str(), LF_FACESIZE);
  HFONT font = ::CreateFontIndirectW(&lf);
  if (font) m_fonts.push_back({f.points, f.height, f.escapement, font});
  return font;
}

HPEN CGraphPainter::Pen(COLORREF colour, int width, bool flatEnds, bool dotted) {
  for (const PenEntry& e : m_pens)
    if (e.colour == colour && e.width == width && e.flatEnds == flatEnds && e.dotted == dotted) return e.pen;
  if (m_pens.size() >= kMaxCached) ClearPens();
  HPEN pen = nullptr;
  if (dotted) {
    pen = ::CreatePen(PS_DOT, 1, colour);
  } else if (flatEnds) {
    LOGBRUSH lb{BS_SOLID, colour, 0};
    pen = ::ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, static_cast<DWORD>(std::max(width, 1)), &lb, 0,
                         nullptr);
  } else {
    pen = ::CreatePen(PS_SOLID, width, colour);
  }
  if (pen) m_pens.push_back({colour, width, flatEnds, dotted, pen});
  return pen;
}

void CGraphPainter::DrawText(HDC dc, const core::GraphOp& op) {
  // A full cache is emptied by Font: the font in the DC goes out first.
  if (m_selectedFont && m_fonts.size() >= kMaxCached) {
    ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    m_selectedFont = nullptr;
  }
  HFONT font = Font(op.font);
  if (!font) return;
  // A scene's texts come in runs of one font: it is selected when it
  // changes, not for every text; Render puts the DC's own back at the end.
  if (font != m_selectedFont) {
    ::SelectObject(dc, font);
    m_selectedFont = font;
  }
  ::SetTextColor(dc, op.colour);
  // Readouts stand on their own background, whatever lies under them.
  if (op.opaque) {
    ::SetBkMode(dc, OPAQUE);
    ::SetBkColor(dc, op.backColour);
  }
  const int len = static_cast<int>(op.text.size());
  if (op.place == core::GraphTextPlace::At) {
    ::TextOutW(dc, op.rect.left, op.rect.top, op.text.c_str(), len);
  } else if (op.place == core::GraphTextPlace::VCentre && op.font.escapement != 0) {
    // Text turned to read upward: DrawText would centre the line's height,
    // not its length, and start it at the middle, running up out of a short
    // graph. Centre its length on the rectangle's middle instead; it starts
    // below the middle and ends as far above.
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, op.text.c_str(), len, &extent);
    const int middle = (op.rect.top + op.rect.bottom) / 2;
    ::TextOutW(dc, op.rect.left, middle + extent.cx / 2, op.text.c_str(), len);
  } else {
    RECT rc{op.rect.left, op.rect.top, op.rect.right, op.rect.bottom};
    ::DrawTextW(dc, op.text.c_str(), len, &rc, TextFormat(op.place));
  }
  if (op.opaque) ::SetBkMode(dc, TRANSPARENT);
}

void CGraphPainter::DrawPolyline(HDC dc, const core::GraphOp& op) {
  if (op.points.size() < 2) return;
  m_points.resize(op.points.size());
  for (size_t i = 0; i < op.points.size(); ++i) m_points[i] = {op.points[i].x, op.points[i].y};
  const int count = static_cast<int>(m_points.size());
  const int width = std::max(op.penWidth, 1);
  if (width == 1 || width > kMaxStampedWidth) {
    if (HPEN pen = Pen(op.colour, width, false)) {
      ::SelectObject(dc, pen);
      ::Polyline(dc, m_points.data(), count);
    }
    return;
  }
  // A series of a thousand points with a pen wider than one pixel is slow
  // in some GDIs (each segment becomes a polygon): one paint took 15 ms for
  // its two series. The same stroke, a square of width x width pixels
  // swept along the curve, is drawn as that many one-pixel polylines
  // shifted by the viewport, at a fraction of the cost.
  HPEN pen = Pen(op.colour, 1, false);
  if (!pen) return;
  ::SelectObject(dc, pen);
  const int from = -(width / 2);
  for (int dx = from; dx < from + width; ++dx)
    for (int dy = from; dy < from + width; ++dy) {
      POINT origin;
      ::OffsetViewportOrgEx(dc, dx, dy, &origin);
      ::Polyline(dc, m_points.data(), count);
      ::SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    }
}

void CGraphPainter::Blend(HDC dc, const core::GraphOp& op, HBITMAP legend) {
  BITMAP bm{};
  if (!legend || ::GetObjectW(legend, sizeof(bm), &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0) return;
  HDC src = ::CreateCompatibleDC(dc);
  if (!src) return;
  HGDIOBJ old = ::SelectObject(src, legend);
  const BLENDFUNCTION bf{AC_SRC_OVER, 0, static_cast<BYTE>(std::min(std::max(op.alpha, 0), 255)), 0};
  ::AlphaBlend(dc, op.rect.left, op.rect.top, op.rect.right - op.rect.left, op.rect.bottom - op.rect.top, src, 0, 0,
               bm.bmWidth, bm.bmHeight, bf);
  ::SelectObject(src, old);
  ::DeleteDC(src);
}

void CGraphPainter::Render(HDC dc, const core::GraphScene& scene, HBITMAP legend) {
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  const int oldAlign = static_cast<int>(::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP));
  HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
  HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  m_selectedFont = nullptr;
  for (const core::GraphOp& op : scene.ops) {
    switch (op.kind) {
      case core::GraphOpKind::Fill: {
        // The DC's own brush in the fill's colour: no brush made and
        // deleted for each of a scene's fills.
        const RECT rc{op.rect.left, op.rect.top, op.rect.right, op.rect.bottom};
        ::SetDCBrushColor(dc, op.colour);
        ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
        break;
      }
      case core::GraphOpKind::Line:
        if (op.points.size() < 2) break;
        if (HPEN pen = Pen(op.colour, op.penWidth, op.flatEnds, op.dotted)) {
          ::SelectObject(dc, pen);
          ::MoveToEx(dc, op.points[0].x, op.points[0].y, nullptr);
          ::LineTo(dc, op.points[1].x, op.points[1].y);
        }
        break;
      case core::GraphOpKind::Polyline: DrawPolyline(dc, op); break;
      case core::GraphOpKind::Text: DrawText(dc, op); break;
      case core::GraphOpKind::Blend: Blend(dc, op, legend); break;
    }
  }
  // The cached pens and fonts must not stay selected into a DC that outlives
  // them.
  ::SelectObject(dc, oldFont);
  m_selectedFont = nullptr;
  ::SelectObject(dc, oldPen);
  ::SetTextAlign(dc, static_cast<UINT>(oldAlign));
  ::SetBkMode(dc, oldMode);
}
