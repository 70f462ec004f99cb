// What the form views of both device generations share: the view window
// filling its frame in the views' background colour, the graph count and
// layout, and the active-device report when it gets the focus.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "Wnd.h"
#include "device/sample_store.h"
#include "graph/GraphWnd.h"
#include "graph/graph_settings.h"

class CDeviceFormView : public fw::CWnd {
public:
  CDeviceFormView(uint32_t deviceNumber, uint32_t model, uint16_t port)
      : m_nDeviceNumber(deviceNumber), m_nModel(model), m_nPort(port) {}
  ~CDeviceFormView() override;

  // Creates the view as a child of parent filling it. False when the window
  // could not be made (the caller then deletes the object); once made, the
  // view deletes itself when its window goes.
  bool Create(fw::CWnd* parent);
  static constexpr wchar_t kClassName[] = L"Lumova.GraphFormView";
  static constexpr COLORREF kBackground = RGB(225, 229, 238);
  static constexpr UINT kViewId = 0xE900;
  static constexpr UINT kFirstGraphId = 1100;  // the second graph is 1101

  virtual void CreateGraphs() = 0;
  uint16_t GetGraphCount() const { return m_nGraphCount; }
  // Graph 0 or 1, null when the view has no such graph.
  CGraphWnd* GetGraph(uint32_t index) const { return index < 2 ? m_pGraph[index].get() : nullptr; }
  // Graph 0 or 1 of the view: stores the range and redraws it at once.
  void SetGraphRange(uint32_t graph, int32_t minimum, int32_t maximum);
  void ReloadGraphSetup();
  void InvalidateGraphs();
  // A sample was stored: every graph shows one more.
  void OnNewSample();
  // The store was filled from a file: every graph shows all of it.
  void OnSamplesLoaded();
  // With two graphs the first takes the upper 70 % of the client height.
  static int FirstGraphHeight(int clientHeight) { return static_cast<int>(clientHeight * 0.7); }

  uint32_t GetDeviceNumber() const { return m_nDeviceNumber; }
  uint16_t GetPort() const { return m_nPort; }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override { DeleteLater(); }
  virtual void OnPollTick() {}
  // Makes count (1 or 2) graphs of the given kinds over store.
  void CreateGraphWindows(const core::SampleStore* store, uint16_t count, core::GraphKind first,
                          core::GraphKind second);
  void LayoutGraphs();
  void DestroyGraphs();
  // WM_GRAPH_SCROLLED from the graph at position: the other one follows.
  void OnGraphScrolled(WPARAM position, LPARAM offset);
  // A wheel turn that reached the view: to the graph under the pointer.
  bool ForwardWheel(WPARAM wParam, LPARAM lParam);

  uint32_t m_nDeviceNumber;
  uint32_t m_nModel;  // model code or old model index
  uint16_t m_nPort;
  uint16_t m_nGraphCount = 0;
  const core::SampleStore* m_pStore = nullptr;
  std::unique_ptr<CGraphWnd> m_pGraph[2];
};
