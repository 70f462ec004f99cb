#include "device/DeviceFormView.h"

#include "Gdi.h"
#include "graph/GraphMessages.h"
#include "graph/GraphWnd.h"
#include "app/Messages.h"
#include "shell/MainFrame.h"
#include "shell/MultimediaTimer.h"

bool CDeviceFormView::Create(fw::CWnd* parent) {
  if (!parent || !parent->m_hWnd) return false;
  static const HBRUSH background = ::CreateSolidBrush(kBackground);  // the class keeps it for the run
  if (!RegisterClass(kClassName, CS_DBLCLKS, nullptr, background)) return false;
  RECT rc;
  parent->GetClientRect(&rc);
  return CreateEx(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, 0, 0, rc.right - rc.left,
                  rc.bottom - rc.top, parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kViewId)));
}

CDeviceFormView::~CDeviceFormView() { DestroyGraphs(); }

void CDeviceFormView::CreateGraphWindows(const core::SampleStore* store, uint16_t count, core::GraphKind first,
                                         core::GraphKind second) {
  DestroyGraphs();
  m_pStore = store;
  m_nGraphCount = count < 1 ? 1 : (count > 2 ? 2 : count);
  const core::GraphKind kinds[2] = {first, second};
  for (uint16_t i = 0; i < m_nGraphCount; ++i) {
    auto graph = std::make_unique<CGraphWnd>(store, kinds[i], i);
    const RECT none{0, 0, 0, 0};
    if (!graph->Create(this, none, kFirstGraphId + i)) continue;
    // Samples stored before the graphs existed (a loaded file) are shown too.
    if (store) graph->SetSampleCount(store->Count());
    m_pGraph[i] = std::move(graph);
  }
  LayoutGraphs();
}

void CDeviceFormView::DestroyGraphs() {
  // A graph closed while one of its handlers runs a nested loop (its menu,
  // the wait of its preview's print run) goes once that loop is over.
  for (auto& graph : m_pGraph) {
    CGraphWnd* g = graph.release();
    fw::DestroyAndDelete(g);
  }
}

void CDeviceFormView::LayoutGraphs() {
  if (!m_hWnd) return;
  RECT rc;
  GetClientRect(&rc);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  CGraphWnd* first = m_pGraph[0].get();
  CGraphWnd* second = m_pGraph[1].get();
  if (first && second) {
    const int top = FirstGraphHeight(h);
    ::MoveWindow(first->m_hWnd, 0, 0, w, top, TRUE);
    ::MoveWindow(second->m_hWnd, 0, top, w, h - top, TRUE);
  } else if (CGraphWnd* only = first ? first : second) {
    ::MoveWindow(only->m_hWnd, 0, 0, w, h, TRUE);
  }
}

void CDeviceFormView::SetGraphRange(uint32_t graph, int32_t minimum, int32_t maximum) {
  CGraphWnd* g = GetGraph(graph);
  if (!g || !g->m_hWnd) return;
  g->SetRange(minimum, maximum);
  ::InvalidateRect(g->m_hWnd, nullptr, TRUE);
  ::UpdateWindow(g->m_hWnd);
}

void CDeviceFormView::ReloadGraphSetup() {
  for (auto& graph : m_pGraph)
    if (graph) graph->LoadSetup();
  InvalidateGraphs();
}

void CDeviceFormView::InvalidateGraphs() {
  for (auto& graph : m_pGraph)
    if (graph && graph->m_hWnd) ::InvalidateRect(graph->m_hWnd, nullptr, TRUE);
}

void CDeviceFormView::OnNewSample() {
  // A graph no one can see (its window minimised, hidden or covered) is not
  // painted for each sample: it paints the newest samples when the system
  // invalidates it on being shown again. Most windows of many are wholly
  // behind others: one look at the view settles both graphs.
  const bool viewSeen = fw::HasVisiblePart(m_hWnd);
  for (auto& graph : m_pGraph) {
    if (!graph) continue;
    graph->SetSampleCount(graph->SampleCount() + 1);
    if (viewSeen && graph->m_hWnd && fw::HasVisiblePart(graph->m_hWnd)) ::InvalidateRect(graph->m_hWnd, nullptr, FALSE);
  }
}

void CDeviceFormView::OnSamplesLoaded() {
  for (auto& graph : m_pGraph)
    if (graph && m_pStore) graph->SetSampleCount(m_pStore->Count());
  InvalidateGraphs();
}

void CDeviceFormView::OnGraphScrolled(WPARAM position, LPARAM offset) {
  // The other graph of the pair follows, so both show the same samples.
  CGraphWnd* other = GetGraph(position != 0 ? 0 : 1);
  if (!other || !other->m_hWnd) return;
  other->SetScrollOffset(static_cast<int32_t>(offset));
  ::InvalidateRect(other->m_hWnd, nullptr, TRUE);
}

bool CDeviceFormView::ForwardWheel(WPARAM wParam, LPARAM lParam) {
  // The wheel goes to the focus, which a click on a graph gives to the view:
  // hand it on to the graph under the pointer.
  const POINT screen{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  for (auto& graph : m_pGraph) {
    if (!graph || !graph->m_hWnd) continue;
    RECT rc;
    graph->GetWindowRect(&rc);
    if (::PtInRect(&rc, screen)) {
      ::SendMessageW(graph->m_hWnd, WM_MOUSEWHEEL, wParam, lParam);
      return true;
    }
  }
  return false;
}

LRESULT CDeviceFormView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GRAPH_SCROLLED: OnGraphScrolled(wParam, lParam); return 0;
    case WM_MOUSEWHEEL:
      if (ForwardWheel(wParam, lParam)) return 0;
      break;
    case WM_SETFOCUS: {
      const LRESULT r = fw::CWnd::WindowProc(msg, wParam, lParam);
      if (g_pMainFrame && g_pMainFrame->m_hWnd)
        ::SendMessageW(g_pMainFrame->m_hWnd, WM_SET_ACTIVE_DEVICE, 0, static_cast<LPARAM>(m_nDeviceNumber));
      return r;
    }
    case WM_MOUSEACTIVATE:
      // A click in the view gives it the focus, and so makes it the active device.
      ::SetFocus(m_hWnd);
      break;
    case WM_POLL_TICK: OnPollTick(); return 0;
    case WM_SIZE: LayoutGraphs(); break;
    case WM_DESTROY:
      for (UINT_PTR id : {1, 2}) ::KillTimer(m_hWnd, id);
      DestroyGraphs();
      break;
  }
  return fw::CWnd::WindowProc(msg, wParam, lParam);
}
