#include "graph/PageImage.h"

std::unique_ptr<fw::CMemDC> RenderPageImage(CGraphPainter& painter, const core::PageSetup& setup,
                                            const core::IGraphSamples& samples, uint32_t c, int32_t page, int height) {
  HDC screen = ::GetDC(nullptr);
  auto image = std::make_unique<fw::CMemDC>(screen, core::kPageWidth, height);
  ::ReleaseDC(nullptr, screen);
  if (!image->IsValid()) return nullptr;
  const core::GraphScene scene = core::BuildPageScene(setup, samples, c, page, height);
  painter.SetFace(core::GraphFontFace(setup.settings));
  painter.Render(*image, scene, nullptr);
  return image;
}

void DrawPageMarks(HDC dc, CGraphPainter& marksPainter, const core::PageSetup& setup,
                   const core::IGraphSamples& samples, uint32_t c, int32_t page, int width, int height, bool printing) {
  marksPainter.SetFace(core::kPageMarksFace);
  marksPainter.Render(dc, core::BuildPageMarks(setup, samples, c, page, width, height, printing), nullptr);
}
