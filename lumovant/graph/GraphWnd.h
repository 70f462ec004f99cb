// One trend graph of a device window: it reads the document's sample store
// in place and draws the newest stretch of samples of its kind over a grid,
// with value and sample scales, legend, header, readout cursor and scroll
// slider; the user scrolls it by dragging, with the slider or the context
// menu, and zooms its value axis with the wheel or the menu.
//
// The arithmetic lives in core::GraphModel; this window feeds it the mouse,
// wheel, menu and slider, renders what its Paint yields (double-buffered:
// one copy to the screen per paint) and keeps the slider window.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Gdi.h"
#include "Wnd.h"
#include "device/sample_store.h"
#include "graph/GraphPainter.h"
#include "graph/SliderWnd.h"
#include "graph/graph_model.h"
#include "graph/graph_page.h"
#include "graph/graph_settings.h"

class CNewMenu;
class CDlgFullScreen;

class CGraphWnd : public fw::CWnd {
public:
  // The context menu's commands.
  enum : UINT {
    ID_GO_TO_END = 10000,
    ID_GO_TO_BEGINNING = 10001,
    ID_BACKWARD = 10002,
    ID_FORWARD = 10003,
    ID_ZOOM_DEFAULT = 10004,
    ID_AUTO_ZOOM = 10005,
    ID_ZOOM_IN = 10006,
    ID_ZOOM_OUT = 10007,
    ID_PRINT_PREVIEW = 10008,
  };
  static constexpr UINT kSliderId = 2000;
  static constexpr int kLegendPicture = 319;
  static constexpr wchar_t kClassName[] = L"Lumova.GraphWnd";

  // position: 0 the first (upper) graph of the view, 1 the second. Loads
  // the settings from "<program folder>Config\GraphSetup.ini", writing the
  // kind's fixed range first and the whole default file when it is missing
  // or incomplete.
  CGraphWnd(const core::SampleStore* store, core::GraphKind kind, uint16_t position);
  // The same with the settings file at iniPath.
  CGraphWnd(const core::SampleStore* store, core::GraphKind kind, uint16_t position, std::wstring iniPath);
  ~CGraphWnd() override;

  // A visible child of parent at rc. False when the window could not be
  // made; once made, the object lives until the view deletes it.
  bool Create(fw::CWnd* parent, const RECT& rc, UINT id);

  core::GraphKind Kind() const { return m_model.Kind; }
  uint16_t Position() const { return m_model.Position; }
  // The samples the graph shows: 1..SampleCount of the store.
  uint32_t SampleCount() const { return m_model.SampleCount; }
  void SetSampleCount(uint32_t count) { m_model.SampleCount = count; }
  // Both Y axes' limits.
  void SetRange(double minimum, double maximum) { m_model.SetRange(maximum, minimum); }
  double ScreenYMin() const { return m_model.Settings.ScreenYMin; }
  double ScreenYMax() const { return m_model.Settings.ScreenYMax; }
  int32_t ScrollOffset() const { return m_model.ScrollOffset; }
  // The view's answer to the other graph's WM_GRAPH_SCROLLED; the caller
  // invalidates.
  void SetScrollOffset(int32_t offset) { m_model.ScrollOffset = offset; }
  // Re-reads the settings (after the options changed). A missing or empty
  // key ends the reading there; nothing is rewritten. False then.
  bool LoadSetup();
  const std::wstring& IniPath() const { return m_model.Settings.IniPath; }

  // The whole graph as a paint draws it, into dc (cw x ch pixels, the
  // client size): model, GDI and the slider's picture. OnPaint runs it on a
  // memory DC and copies that to the window.
  void PaintTo(HDC dc, int cw, int ch);

  // Opens the context menu at a screen point and carries out what is chosen.
  void ShowContextMenu(POINT screen);
  void OnMenuCommand(UINT id);

  // Print pages (GraphWndPrint.cpp). RenderPage draws page of the first c
  // samples (0: all the graph knows) into a new target, height pixels high,
  // and returns the graph's SampleCount; setup and samples, when given, get
  // what the page was drawn from.
  uint32_t RenderPage(std::unique_ptr<fw::CMemDC>& target, int height, int32_t page, uint32_t c,
                      core::PageSetup* setup = nullptr, core::PageSamples* samples = nullptr);
  core::PageSetup PageSetupSnapshot() const;
  core::PageSamples CopyPageSamples(uint32_t c, int32_t page) const;
  // "Print Preview": the open preview shown again, or a new one.
  void OpenPreview();
  // Destroys the preview (waiting for a print run it has).
  void ClosePreview();
  CDlgFullScreen* Preview() const { return m_pPreview; }

  // For the window tests: the state behind the picture.
  const core::GraphModel& Model() const { return m_model; }
  const CSliderWnd& Slider() const { return m_slider; }
  // The slider window exists and is shown (its own flag, whatever its
  // parents' state).
  bool IsSliderShown() const;
  bool IsContextMenuOpen() const { return m_pContextMenu != nullptr; }
  // How many WM_PAINTs the graph answered, and the sample count the last
  // one showed.
  unsigned PaintCount() const { return m_nPaints; }
  uint32_t PaintedSampleCount() const { return m_nPaintedCount; }
  // The memory picture every graph paints into before the copy to the screen.
  static fw::CPaintBuffer& PaintBuffer();

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void OnPaint();
  void OnDestroy();
  void OnLButtonDown(POINT pt);
  void OnMouseMove(POINT pt);
  void OnLButtonUp();
  void OnRButtonDown(POINT pt);
  void OnMButtonDown(POINT pt);
  void OnMouseWheel(int delta);
  LRESULT OnSliderMoved(WPARAM wParam, LPARAM lParam);
  void ApplySliderPlan(const core::GraphSliderPlan& plan);
  void ReportScroll();
  void Redraw();
  void EndDrag();
  core::GraphPaintContext PaintContext() const;

  const core::SampleStore* m_pStore;  // the document's, not owned
  core::GraphModel m_model;
  CGraphPainter m_painter;
  HBITMAP m_hLegend = nullptr;  // picture 319, owned
  CSliderWnd m_slider;
  bool m_bPlacingSlider = false;         // the paint is moving the slider window
  CNewMenu* m_pContextMenu = nullptr;    // the top menu while it is open
  CDlgFullScreen* m_pPreview = nullptr;  // the print preview, owned
  unsigned m_nPaints = 0;
  uint32_t m_nPaintedCount = 0;
};
