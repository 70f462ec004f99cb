// Print pages drawn with GDI: a page image (kPageWidth x H) in a memory DC of
// its own, and the readouts over a scaled copy of one. Each caller brings its
// own painter, so the UI thread and a print thread never share a GDI object.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "Gdi.h"
#include "graph/GraphPainter.h"
#include "graph/graph_page.h"

// The page in a new memory DC compatible with the screen; null when its
// bitmap could not be made (the caller says so).
std::unique_ptr<fw::CMemDC> RenderPageImage(CGraphPainter& painter, const core::PageSetup& setup,
                                            const core::IGraphSamples& samples, uint32_t c, int32_t page, int height);

// The readouts of a page over the width x height copy of it in dc.
void DrawPageMarks(HDC dc, CGraphPainter& marksPainter, const core::PageSetup& setup,
                   const core::IGraphSamples& samples, uint32_t c, int32_t page, int width, int height, bool printing);
