#include "ToolBar.h"

#include "Gdi.h"
#include "ResString.h"
#include "SilverTheme.h"

namespace fw {
namespace {

constexpr int kGripperWidth = 10;  // room left of the first button
constexpr int kButtonPad = 8;      // button size = image + this
constexpr int kBarPad = 4;         // bar height = button + this

// The toolbar resource taken apart; false when it is not one we can use.
bool ReadToolBarResource(UINT id, int* width, int* height, std::vector<UINT>* commands) {
  HINSTANCE inst = ::GetModuleHandleW(nullptr);
  HRSRC res = ::FindResourceW(inst, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(RT_TOOLBAR_ID));
  if (!res) return false;
  HGLOBAL mem = ::LoadResource(inst, res);
  const DWORD size = ::SizeofResource(inst, res);
  const auto* words = mem ? static_cast<const WORD*>(::LockResource(mem)) : nullptr;
  if (!words || size < 4 * sizeof(WORD)) return false;
  const WORD version = words[0], w = words[1], h = words[2], count = words[3];
  // Bound every field before it sizes or indexes anything.
  if (version != 1 || w == 0 || h == 0 || w > 256 || h > 256) return false;
  if (size < (4u + count) * sizeof(WORD)) return false;
  *width = w;
  *height = h;
  commands->assign(words + 4, words + 4 + count);
  return true;
}

// Alpha in a 32-bit bitmap: used as it is; otherwise magenta is transparent.
HIMAGELIST MakeImageList(HBITMAP bmp, int width, int height) {
  DIBSECTION ds{};
  const bool dib = ::GetObjectW(bmp, sizeof(ds), &ds) == sizeof(ds);
  BITMAP bm{};
  if (!dib && !::GetObjectW(bmp, sizeof(bm), &bm)) return nullptr;
  const BITMAP& b = dib ? ds.dsBm : bm;
  if (b.bmWidth < width || b.bmHeight < height) return nullptr;
  const int count = b.bmWidth / width;
  HIMAGELIST il;
  if (b.bmBitsPixel == 32) {
    il = ImageList_Create(width, height, ILC_COLOR32, count, 4);
    if (il && ImageList_Add(il, bmp, nullptr) < 0) {
      ImageList_Destroy(il);
      il = nullptr;
    }
  } else {
    il = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, count, 4);
    if (il && ImageList_AddMasked(il, bmp, RGB(255, 0, 255)) < 0) {
      ImageList_Destroy(il);
      il = nullptr;
    }
  }
  return il;
}

}  // namespace

CToolBar::~CToolBar() {
  if (m_hWnd && ::IsWindow(m_hWnd)) ::SendMessageW(m_hWnd, TB_SETIMAGELIST, 0, 0);
  if (m_images) ImageList_Destroy(m_images);
}

bool CToolBar::Create(CWnd* parent, UINT id) {
  const DWORD style = WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_ADJUSTABLE | CCS_NODIVIDER |
                      CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_TOP;
  if (!CreateControl(TOOLBARCLASSNAMEW, nullptr, style, RECT{0, 0, 100, 30}, parent, id)) return false;
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  SendMessage(TB_SETINDENT, kGripperWidth);
  m_dock = DockSide::Top;
  return true;
}

bool CToolBar::LoadToolBar(UINT resourceId) {
  if (!m_hWnd) return false;
  int width = 0, height = 0;
  std::vector<UINT> commands;
  if (!ReadToolBarResource(resourceId, &width, &height, &commands)) return false;
  HBITMAP bmp = static_cast<HBITMAP>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!bmp) return false;
  HIMAGELIST il = MakeImageList(bmp, width, height);
  ::DeleteObject(bmp);
  if (!il) return false;

  while (SendMessage(TB_BUTTONCOUNT) > 0) SendMessage(TB_DELETEBUTTON, 0);
  SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(il));
  if (m_images) ImageList_Destroy(m_images);
  m_images = il;
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(width, height));
  SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(width + kButtonPad, height + kButtonPad));

  m_layout.clear();
  int image = 0;
  for (UINT command : commands) {
    Button b{command, command ? image++ : -1};
    m_layout.push_back(b);
    InsertButton(b);
  }
  return true;
}

bool CToolBar::InsertButton(const Button& b) {
  TBBUTTON tb{};
  tb.idCommand = static_cast<int>(b.command);
  tb.iBitmap = b.command ? b.image : 6;  // a separator's width
  tb.fsState = TBSTATE_ENABLED;
  tb.fsStyle = b.command ? BTNS_BUTTON : BTNS_SEP;
  return SendMessage(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&tb)) != 0;
}

bool CToolBar::AddButton(UINT command, int image, const std::wstring& tip) {
  if (!m_hWnd || command == 0 || image < 0 || image >= GetImageCount()) return false;
  Button b{command, image};
  if (!InsertButton(b)) return false;
  m_layout.push_back(b);
  if (!tip.empty()) m_tips[command] = tip;
  return true;
}

bool CToolBar::AddSeparator() {
  Button b{0, -1};
  if (!m_hWnd || !InsertButton(b)) return false;
  m_layout.push_back(b);
  return true;
}

void CToolBar::RestoreButtons() {
  if (!m_hWnd) return;
  while (SendMessage(TB_BUTTONCOUNT) > 0) SendMessage(TB_DELETEBUTTON, 0);
  for (const Button& b : m_layout) InsertButton(b);
}

int CToolBar::GetButtonCount() const { return m_hWnd ? static_cast<int>(SendMessage(TB_BUTTONCOUNT)) : 0; }

UINT CToolBar::GetButtonCommand(int index) const {
  TBBUTTON tb{};
  if (!m_hWnd || !SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tb))) return 0;
  return (tb.fsStyle & BTNS_SEP) ? 0 : static_cast<UINT>(tb.idCommand);
}

int CToolBar::GetImageCount() const { return m_images ? ImageList_GetImageCount(m_images) : 0; }

void CToolBar::Customize() {
  if (m_hWnd) SendMessage(TB_CUSTOMIZE);
}

int CToolBar::CalcThickness(int) {
  const DWORD size = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE));
  return HIWORD(size) + kBarPad;
}

void CToolBar::UpdateCmdUI(ICmdUITarget& target) {
  const int count = GetButtonCount();
  for (int i = 0; i < count; ++i) {
    const UINT command = GetButtonCommand(i);
    if (!command) continue;
    CCmdUI ui;
    ui.id = command;
    target.UpdateCmdUI(ui);
    const bool enabled = ui.handled && ui.enabled;
    // Change only what differs: every change repaints the button.
    if ((SendMessage(TB_ISBUTTONENABLED, command) != 0) != enabled) SendMessage(TB_ENABLEBUTTON, command, enabled);
    if ((SendMessage(TB_ISBUTTONCHECKED, command) != 0) != ui.checked) SendMessage(TB_CHECKBUTTON, command, ui.checked);
  }
}

void CToolBar::PaintBackground(HDC dc) {
  RECT rc;
  GetClientRect(&rc);
  silver::FillGradient(dc, rc, silver::kBarTop, silver::kBarBottom);
  silver::HLine(dc, rc.left, rc.right, rc.bottom - 1, silver::kBarBorder);
  // The gripper: a column of raised dots.
  const int x = 4;
  for (int y = rc.top + 5; y + 2 < rc.bottom - 4; y += 4) {
    RECT light = {x + 1, y + 1, x + 3, y + 3};
    RECT dark = {x, y, x + 2, y + 2};
    CBrush l(silver::kBarLight), d(silver::kTextDim);
    ::FillRect(dc, &light, l);
    ::FillRect(dc, &dark, d);
  }
}

LRESULT CToolBar::OnCustomDraw(NMTBCUSTOMDRAW* cd) {
  switch (cd->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const UINT state = cd->nmcd.uItemState;
      const bool pressed = (state & (CDIS_SELECTED | CDIS_CHECKED)) != 0;
      if (!(state & CDIS_DISABLED) && (pressed || (state & CDIS_HOT))) {
        RECT r = cd->nmcd.rc;
        ::InflateRect(&r, -1, -1);
        silver::DrawHighlight(cd->nmcd.hdc, r, pressed);
      }
      return TBCDRF_NOEDGES | TBCDRF_NOOFFSET | TBCDRF_NOETCHEDEFFECT | TBCDRF_NOMARK | TBCDRF_NOBACKGROUND;
    }
  }
  return CDRF_DODEFAULT;
}

bool CToolBar::OnChildNotify(UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
  if (msg != WM_NOTIFY || !lParam) return false;
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  switch (hdr->code) {
    case NM_CUSTOMDRAW: *result = OnCustomDraw(reinterpret_cast<NMTBCUSTOMDRAW*>(lParam)); return true;
    case TBN_GETINFOTIPW: {
      auto* tip = reinterpret_cast<NMTBGETINFOTIPW*>(lParam);
      auto it = m_tips.find(static_cast<UINT>(tip->iItem));
      m_tipBuffer = it != m_tips.end() ? it->second : CommandString(static_cast<UINT>(tip->iItem), 1);
      if (tip->pszText && tip->cchTextMax > 0) lstrcpynW(tip->pszText, m_tipBuffer.c_str(), tip->cchTextMax);
      *result = 0;
      return true;
    }
    // Customisation: every button of the layout may be removed, put back
    // and moved; "Reset" restores the layout.
    case TBN_QUERYINSERT:
    case TBN_QUERYDELETE: *result = TRUE; return true;
    case TBN_GETBUTTONINFOW: {
      auto* nm = reinterpret_cast<NMTOOLBARW*>(lParam);
      int index = -1;
      for (const Button& b : m_layout) {
        if (!b.command || ++index != nm->iItem) continue;
        nm->tbButton = TBBUTTON{};
        nm->tbButton.iBitmap = b.image;
        nm->tbButton.idCommand = static_cast<int>(b.command);
        nm->tbButton.fsState = TBSTATE_ENABLED;
        nm->tbButton.fsStyle = BTNS_BUTTON;
        auto it = m_tips.find(b.command);
        const std::wstring text = it != m_tips.end() ? it->second : CommandString(b.command, 1);
        if (nm->pszText && nm->cchText > 0) lstrcpynW(nm->pszText, text.c_str(), nm->cchText);
        *result = TRUE;
        return true;
      }
      *result = FALSE;
      return true;
    }
    case TBN_RESET:
      RestoreButtons();
      *result = 0;
      return true;
  }
  return false;
}

LRESULT CToolBar::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ERASEBKGND) {
    PaintBackground(reinterpret_cast<HDC>(wParam));
    return 1;
  }
  return CControlBar::WindowProc(msg, wParam, lParam);
}

}  // namespace fw
