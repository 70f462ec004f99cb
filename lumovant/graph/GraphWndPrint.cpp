// The graph's side of printing: its page setup, the copy of a page's
// samples, page rendering, and the preview it owns.
#include <utility>

#include "graph/DlgFullScreen.h"
#include "graph/GraphWnd.h"
#include "graph/PageImage.h"
#include "shell/MainFrame.h"

core::PageSetup CGraphWnd::PageSetupSnapshot() const {
  core::PageSetup setup;
  setup.kind = m_model.Kind;
  setup.settings = m_model.Settings;
  setup.pollPeriodMs = PaintContext().pollPeriodMs;
  RECT rc{};
  if (m_hWnd) GetClientRect(&rc);
  setup.titleRect = {rc.left, rc.top, rc.right, rc.bottom};
  return setup;
}

core::PageSamples CGraphWnd::CopyPageSamples(uint32_t c, int32_t page) const {
  if (!m_pStore) return core::PageSamples();
  return core::CopyPageSamples(*m_pStore, c == 0 ? m_model.SampleCount : c, page);
}

uint32_t CGraphWnd::RenderPage(std::unique_ptr<fw::CMemDC>& target, int height, int32_t page, uint32_t c,
                               core::PageSetup* setupOut, core::PageSamples* samplesOut) {
  const uint32_t count = c == 0 ? m_model.SampleCount : c;
  core::PageSetup setup = PageSetupSnapshot();
  core::PageSamples samples = CopyPageSamples(count, page);
  target = RenderPageImage(m_painter, setup, samples, count, page, height);
  if (!target) ::MessageBoxW(m_hWnd, L"CreateCompatibleBitmap Failed!!!", L"Lumovant", MB_OK | MB_ICONEXCLAMATION);
  if (setupOut) *setupOut = std::move(setup);
  if (samplesOut) *samplesOut = std::move(samples);
  return m_model.SampleCount;
}

void CGraphWnd::OpenPreview() {
  if (!m_hWnd) return;
  if (m_pPreview) {
    m_pPreview->ShowPage();
    m_pPreview->ShowWindow(SW_SHOW);
    ::SetFocus(m_pPreview->m_hWnd);
    return;
  }
  auto* preview = new CDlgFullScreen(this);
  if (!preview->CreateShown()) {
    delete preview;
    return;
  }
  m_pPreview = preview;
}

void CGraphWnd::ClosePreview() {
  // Let go first: a close notice that arrives while this one waits for a
  // print run finds no preview.
  // A preview closed under one of its own handlers (a printer box) goes
  // once that handler has returned.
  fw::DestroyAndDelete(m_pPreview);
}
