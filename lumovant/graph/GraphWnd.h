// One trend graph of a device window: it reads the document's sample store
// in place and draws the samples of its kind.
#pragma once
#include <windows.h>

#include <cstdint>

#include "Wnd.h"
#include "device/sample_store.h"
#include "graph/graph_settings.h"

class CGraphWnd : public fw::CWnd {
public:
  // position: 0 the first (upper) graph of the view, 1 the second.
  CGraphWnd(const core::SampleStore* store, core::GraphKind kind, uint16_t position);

  // A visible child of parent at rc. False when the window could not be
  // made; once made, the object lives until the view deletes it.
  bool Create(fw::CWnd* parent, const RECT& rc, UINT id);

  core::GraphKind Kind() const { return m_kind; }
  uint16_t Position() const { return m_nPosition; }
  // The samples the graph shows: 1..SampleCount of the store.
  uint32_t SampleCount() const { return m_nSampleCount; }
  void SetSampleCount(uint32_t count) { m_nSampleCount = count; }
  // Both Y axes' limits.
  void SetRange(double minimum, double maximum);
  double ScreenYMin() const { return m_dScreenYMin; }
  double ScreenYMax() const { return m_dScreenYMax; }
  // Re-reads the graph settings.
  void LoadSetup() {}

  static constexpr wchar_t kClassName[] = L"Lumova.GraphWnd";

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void OnPaint();

  const core::SampleStore* m_pStore;
  core::GraphKind m_kind;
  uint16_t m_nPosition;
  uint32_t m_nSampleCount = 0;
  double m_dScreenYMin = -20, m_dScreenYMax = 150;
  double m_dPageYMin = -20, m_dPageYMax = 150;
};
