// Draws a graph scene (the list of fills, lines, polylines, texts and
// blends that core::GraphModel::Paint yields) into a device context with
// GDI, in the scene's order. Keeps the pens and fonts it made for the next
// paint: a graph repaints once per sample with the same few of each.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "graph/graph_model.h"

class CGraphPainter {
public:
  CGraphPainter() = default;
  ~CGraphPainter();
  CGraphPainter(const CGraphPainter&) = delete;
  CGraphPainter& operator=(const CGraphPainter&) = delete;

  // The face of every font (at most LF_FACESIZE - 1 characters are used).
  // A new face drops the fonts made for the old one.
  void SetFace(const std::wstring& face);

  // legend: the picture that Blend ops stretch (not owned); without one
  // they draw nothing.
  void Render(HDC dc, const core::GraphScene& scene, HBITMAP legend);

  // The font of a text op, made on first use.
  HFONT Font(const core::GraphFont& f);

private:
  struct PenEntry {
    COLORREF colour;
    int width;
    bool flatEnds;
    bool dotted;
    HPEN pen;
  };
  struct FontEntry {
    int points, height, escapement;
    HFONT font;
  };
  HPEN Pen(COLORREF colour, int width, bool flatEnds, bool dotted = false);
  void DrawText(HDC dc, const core::GraphOp& op);
  void DrawPolyline(HDC dc, const core::GraphOp& op);
  void Blend(HDC dc, const core::GraphOp& op, HBITMAP legend);
  void ClearFonts();
  void ClearPens();

  std::wstring m_strFace;
  int m_nDpiY = 0;                 // of the screen, read once
  std::vector<PenEntry> m_pens;    // owned
  std::vector<FontEntry> m_fonts;  // owned
  std::vector<POINT> m_points;     // the polyline being drawn, kept for its capacity
  HFONT m_selectedFont = nullptr;  // in the DC during Render, one of m_fonts
};
