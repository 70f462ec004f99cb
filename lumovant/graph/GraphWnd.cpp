#include "graph/GraphWnd.h"

#include <windowsx.h>

#include "Gdi.h"
#include "graph/GraphMessages.h"
#include "graph/GraphSamples.h"
#include "helpers/ProgramFolder.h"
#include "shell/MainFrame.h"
#include "shell/ProfileIniStore.h"
#include "skin/BtnSkin.h"
#include "skin/NewMenu.h"

namespace {

std::wstring DefaultIniPath() {
  const std::wstring folder = g_pMainFrame ? g_pMainFrame->ProgramFolder() : GetProgramFolder();
  return folder + core::kGraphSetupRelativePath;
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The preview's close notice (WM_KEY_STATE with this lParam).
constexpr LPARAM kPreviewClosed = 1001;

// The look of every menu of the context menu; the top menu highlights in
// near-black, its submenus in black.
void SkinMenu(CNewMenu& menu, COLORREF highlight) {
  menu.InitMenuBitmaps();
  menu.LoadPopupBitmap();
  menu.SetMargins(30, 0, 160, 26);
  menu.m_crText = RGB(0, 31, 100);
  menu.m_crDisabled = RGB(113, 139, 157);
  menu.m_crHighlight = highlight;
}

}  // namespace

CGraphWnd::CGraphWnd(const core::SampleStore* store, core::GraphKind kind, uint16_t position)
    : CGraphWnd(store, kind, position, DefaultIniPath()) {}

CGraphWnd::CGraphWnd(const core::SampleStore* store, core::GraphKind kind, uint16_t position, std::wstring iniPath)
    : m_pStore(store), m_model(kind, position) {
  m_model.Settings.IniPath = std::move(iniPath);
  const bool existed = FileExists(m_model.Settings.IniPath);
  CProfileIniStore ini(m_model.Settings.IniPath);
  core::LoadSetupForNewWindow(ini, existed, kind, m_model.Settings);
}

CGraphWnd::~CGraphWnd() {
  ClosePreview();
  if (m_hLegend) ::DeleteObject(m_hLegend);
}

bool CGraphWnd::Create(fw::CWnd* parent, const RECT& rc, UINT id) {
  if (!parent || !parent->m_hWnd) return false;
  // No CS_DBLCLKS: two quick presses on the legend marker are two toggles.
  if (!RegisterClass(kClassName, CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, ::LoadCursorW(nullptr, IDC_ARROW)))
    return false;
  if (!m_hLegend)
    m_hLegend = static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kLegendPicture),
                                                  IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  return CreateEx(0, kClassName, L"", WS_CHILD | WS_VISIBLE, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                  parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

bool CGraphWnd::LoadSetup() {
  CProfileIniStore ini(m_model.Settings.IniPath);
  return core::LoadSetup(ini, FileExists(m_model.Settings.IniPath), m_model.Kind, m_model.Settings);
}

core::GraphPaintContext CGraphWnd::PaintContext() const {
  core::GraphPaintContext ctx;
  ctx.tempScale = g_nTempScale;
  ctx.pollPeriodMs = g_pMainFrame ? g_pMainFrame->m_nPollPeriod : 1000;
  return ctx;
}

// ---- Painting ----------------------------------------------------------------

void CGraphWnd::PaintTo(HDC dc, int cw, int ch) {
  const CGraphSamples samples(m_pStore, m_model.SampleCount);
  const core::GraphScene scene = m_model.Paint(samples, cw, ch, PaintContext());
  ApplySliderPlan(scene.slider);
  m_painter.SetFace(core::GraphFontFace(m_model.Settings));
  m_painter.Render(dc, scene, m_hLegend);
  // The slider is a child window over the picture; its image goes into the
  // picture too, so that the copy to the screen shows it as it is now.
  const core::GraphRect& s = m_model.SliderRect;
  if (IsSliderShown() && !s.IsEmpty()) m_slider.Draw(dc, s.left, s.top);
}

void CGraphWnd::ApplySliderPlan(const core::GraphSliderPlan& plan) {
  using Action = core::GraphSliderPlan::Action;
  if (plan.action == Action::Leave) return;
  // Moving or creating the slider sizes it, and a sized slider reports its
  // thumb as if the user had moved it; that report is ignored (see
  // OnSliderMoved), and the thumb is set from the offset right after.
  m_bPlacingSlider = true;
  if (plan.action == Action::Hide) {
    if (m_slider.m_hWnd) m_slider.ShowWindow(SW_HIDE);
  } else {
    const RECT rc{plan.rect.left, plan.rect.top, plan.rect.right, plan.rect.bottom};
    if (!m_slider.m_hWnd && plan.mayCreate && m_slider.Create(this, rc, kSliderId)) {
      m_slider.RangeMax = core::kGraphSliderRange;
      m_slider.LastX = rc.right - rc.left;
      m_model.SliderCreated = true;
    }
    if (m_slider.m_hWnd) {
      RECT now;
      m_slider.GetWindowRect(&now);
      ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&now), 2);
      if (!::EqualRect(&now, &rc))
        ::MoveWindow(m_slider.m_hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
      // The thumb width first, so the position is kept inside the bar with
      // the width it is drawn with.
      m_slider.ThumbWidth = plan.thumbWidth;
      if (plan.setPosition) m_slider.SetPosition(plan.position);
      if (!IsSliderShown()) m_slider.ShowWindow(SW_SHOWNA);
    }
  }
  m_bPlacingSlider = false;
}

bool CGraphWnd::IsSliderShown() const {
  // A graph painted while its parents are hidden still draws the slider.
  return m_slider.m_hWnd && (::GetWindowLongPtrW(m_slider.m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

fw::CPaintBuffer& CGraphWnd::PaintBuffer() {
  // Every graph repaints once a sample: they share one buffer, which the
  // UI thread uses for one paint at a time, rather than each keeping a
  // picture of its size (hundreds of windows) or making one per paint.
  static fw::CPaintBuffer buffer;
  return buffer;
}

void CGraphWnd::OnPaint() {
  fw::CPaintDC dc(m_hWnd);
  RECT rc;
  GetClientRect(&rc);
  ++m_nPaints;
  m_nPaintedCount = m_model.SampleCount;
  // A paint that starts while another graph paints (a message sent from
  // inside it) must not draw over that one's picture: it gets its own.
  static bool s_bufferInUse = false;
  if (s_bufferInUse) {
    fw::CMemDC own(dc, rc.right, rc.bottom);
    PaintTo(own.IsValid() ? static_cast<HDC>(own) : static_cast<HDC>(dc), rc.right, rc.bottom);
    if (own.IsValid()) own.BlitTo(dc);
    return;
  }
  HDC mem = PaintBuffer().Prepare(dc, rc.right, rc.bottom);
  if (!mem) {
    PaintTo(dc, rc.right, rc.bottom);  // flickers, but shows the graph
    return;
  }
  // Only the part to be painted is drawn and copied: of a window behind
  // others that is the strip still in sight. The rest of the shared picture
  // holds whatever was painted there last and is never copied.
  RECT dirty = dc.ps().rcPaint;
  if (!::IntersectRect(&dirty, &dirty, &rc)) return;
  s_bufferInUse = true;
  ::IntersectClipRect(mem, dirty.left, dirty.top, dirty.right, dirty.bottom);
  PaintTo(mem, rc.right, rc.bottom);
  ::SelectClipRgn(mem, nullptr);
  s_bufferInUse = false;
  PaintBuffer().BlitTo(dc, dirty);
}

void CGraphWnd::Redraw() {
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  ::UpdateWindow(m_hWnd);
}

void CGraphWnd::ReportScroll() {
  ::SendMessageW(GetParent(), WM_GRAPH_SCROLLED, m_model.Position, static_cast<LPARAM>(m_model.ScrollOffset));
}

// ---- Mouse -------------------------------------------------------------------

void CGraphWnd::OnLButtonDown(POINT pt) {
  switch (m_model.OnLButtonDown(pt.x, pt.y)) {
    case core::GraphPress::LegendToggled:
    case core::GraphPress::LegendClicked: Redraw(); break;
    case core::GraphPress::DragStarted: {
      ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
      ::SetCapture(m_hWnd);
      RECT rc;
      GetClientRect(&rc);
      ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
      ::ClipCursor(&rc);
      break;
    }
  }
}

void CGraphWnd::OnMouseMove(POINT pt) {
  if (!m_model.OnMouseMove(pt.x, pt.y)) return;
  ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
  ReportScroll();
  Redraw();
}

void CGraphWnd::EndDrag() {
  if (!m_model.Dragging) return;
  m_model.OnLButtonUp();
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  ::ClipCursor(nullptr);
}

void CGraphWnd::OnLButtonUp() { EndDrag(); }

void CGraphWnd::OnRButtonDown(POINT pt) {
  m_model.OnRButtonDown();
  Redraw();
  POINT screen = pt;
  ::ClientToScreen(m_hWnd, &screen);
  ShowContextMenu(screen);
}

void CGraphWnd::OnMButtonDown(POINT pt) {
  if (!m_model.OnMButtonDown(pt.x, pt.y, IsContextMenuOpen())) return;
  // The line shows at once; the repaint then draws it with the readout.
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  fw::CClientDC dc(m_hWnd);
  fw::CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  fw::CSelectObject select(dc, pen);
  const int oldRop = ::SetROP2(dc, R2_XORPEN);
  ::MoveToEx(dc, pt.x, core::kGraphPlotTop + 1, nullptr);
  ::LineTo(dc, pt.x, m_model.PlotHeight + 9);
  ::SetROP2(dc, oldRop);
}

void CGraphWnd::OnMouseWheel(int delta) {
  if (m_model.OnMouseWheel(delta)) Redraw();
}

LRESULT CGraphWnd::OnSliderMoved(WPARAM wParam, LPARAM lParam) {
  // A report from a slider this paint is moving or sizing is no user move:
  // taken as one, a resize would scroll a graph that follows the newest
  // sample back by where the thumb happened to sit in the old width.
  if (m_bPlacingSlider) return 0;
  if (m_model.OnSliderMoved(static_cast<int>(wParam), lParam != 0)) {
    ReportScroll();
    Invalidate(TRUE);
  }
  return 0;
}

// ---- Context menu --------------------------------------------------------------

void CGraphWnd::ShowContextMenu(POINT screen) {
  if (m_pContextMenu) return;
  RECT rc;
  GetClientRect(&rc);
  const core::GraphMenuPlan plan = m_model.MenuPlan(rc.right);
  // Submenus are declared after the top menu: they go first, and the top
  // menu, which holds their handles, destroys them with itself.
  CNewMenu top;
  if (!top.CreatePopupMenu()) return;
  SkinMenu(top, RGB(22, 22, 22));
  CNewMenu position, zoom, manual;
  if (plan.positionControl && position.CreatePopupMenu()) {
    SkinMenu(position, RGB(0, 0, 0));
    position.AppendItem(ID_GO_TO_BEGINNING, L"Go to the beginning");
    position.AppendItem(ID_GO_TO_END, L"Go to end");
    position.AppendSeparator();
    position.AppendItem(ID_BACKWARD, L"Backward");
    position.AppendItem(ID_FORWARD, L"Forward");
    top.AppendPopup(position.m_hMenu, L"Position Control");
  }
  if (plan.zoom && zoom.CreatePopupMenu()) {
    SkinMenu(zoom, RGB(0, 0, 0));
    zoom.AppendItem(ID_ZOOM_DEFAULT, L"Default");
    if (plan.autoZoomItem) {
      zoom.AppendSeparator();
      zoom.AppendItem(ID_AUTO_ZOOM, L"Automation Zoom");
      if (plan.manualZoom && manual.CreatePopupMenu()) {
        SkinMenu(manual, RGB(0, 0, 0));
        manual.AppendItem(ID_ZOOM_IN, L"Zoom In");
        manual.AppendItem(ID_ZOOM_OUT, L"Zoom Out");
        zoom.AppendPopup(manual.m_hMenu, L"Manual Zoom");
      }
    }
    top.AppendPopup(zoom.m_hMenu, L"Zoom");
    top.AppendSeparator();
  }
  top.AppendItem(ID_PRINT_PREVIEW, L"Print Preview");

  // The command comes back as the result, never as WM_COMMAND: the ids
  // 10000.. are also the main frame's Control List commands, and a posted
  // WM_COMMAND could reach the frame.
  m_pContextMenu = &top;
  const UINT command = static_cast<UINT>(top.TrackPopupMenu(
      TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, screen.x, screen.y, m_hWnd));
  m_pContextMenu = nullptr;
  // The menu ran messages: a graph closed meanwhile takes no command.
  if (command != 0 && m_hWnd) OnMenuCommand(command);
}

void CGraphWnd::OnMenuCommand(UINT id) {
  bool scrolled = false;
  switch (id) {
    case ID_GO_TO_END:
      m_model.GoToEnd();
      scrolled = true;
      break;
    case ID_GO_TO_BEGINNING:
      m_model.GoToBeginning();
      scrolled = true;
      break;
    case ID_BACKWARD:
      m_model.Backward();
      scrolled = true;
      break;
    case ID_FORWARD:
      m_model.Forward();
      scrolled = true;
      break;
    case ID_ZOOM_DEFAULT: {
      const CProfileIniStore ini(m_model.Settings.IniPath);
      m_model.DefaultZoom(ini);
      break;
    }
    case ID_AUTO_ZOOM: m_model.StartAutoZoom(); break;
    case ID_ZOOM_IN: m_model.ZoomIn(); break;
    case ID_ZOOM_OUT: m_model.ZoomOut(); break;
    case ID_PRINT_PREVIEW: OpenPreview(); return;
    default: return;
  }
  if (scrolled) ReportScroll();
  Redraw();
}

// ---- Lifetime ------------------------------------------------------------------

void CGraphWnd::OnDestroy() {
  ClosePreview();
  EndDrag();
  const CProfileIniStore ini(m_model.Settings.IniPath);
  m_model.ResetView(ini);
}

LRESULT CGraphWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if ((msg == WM_MEASUREITEM || msg == WM_DRAWITEM) && CNewMenu::HandleOwnerDraw(msg, wParam, lParam, &result))
    return result;
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_CREATE: return fw::CWnd::WindowProc(msg, wParam, lParam) == -1 ? -1 : 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return 1;  // the paint covers everything
    case WM_MOUSEMOVE:
      result = fw::CWnd::WindowProc(msg, wParam, lParam);
      OnMouseMove(pt);
      return result;
    case WM_LBUTTONDOWN:
      result = fw::CWnd::WindowProc(msg, wParam, lParam);
      OnLButtonDown(pt);
      return result;
    case WM_LBUTTONUP:
      result = fw::CWnd::WindowProc(msg, wParam, lParam);
      OnLButtonUp();
      return result;
    case WM_CAPTURECHANGED:
      // Capture taken away mid-drag: the drag ends and the pointer is freed.
      if (reinterpret_cast<HWND>(lParam) != m_hWnd) EndDrag();
      break;
    case WM_RBUTTONDOWN:
      result = fw::CWnd::WindowProc(msg, wParam, lParam);
      OnRButtonDown(pt);
      return result;
    case WM_DESTROY:
      result = fw::CWnd::WindowProc(msg, wParam, lParam);
      OnDestroy();
      return result;
    case WM_COMMAND:
      if (HIWORD(wParam) == 0 && LOWORD(wParam) >= ID_GO_TO_END && LOWORD(wParam) <= ID_PRINT_PREVIEW) {
        OnMenuCommand(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_KEY_STATE:
      // The preview's close notice.
      if (lParam == kPreviewClosed) {
        ClosePreview();
        return 0;
      }
      break;
    case WM_MOUSEWHEEL: OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case WM_MBUTTONDOWN: OnMButtonDown(pt); return fw::CWnd::WindowProc(msg, wParam, lParam);
    case WM_MBUTTONUP:
      // A release leaves the cursor where the press put it.
      return fw::CWnd::WindowProc(msg, wParam, lParam);
    case WM_SLIDER_MOVED: return OnSliderMoved(wParam, lParam);
  }
  return fw::CWnd::WindowProc(msg, wParam, lParam);
}
