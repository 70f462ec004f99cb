#include "skin/PropertySheetEx.h"

namespace {

constexpr int kItemHeight = 26;
constexpr COLORREF kListFill = RGB(244, 246, 250);
constexpr COLORREF kListSelected = RGB(60, 90, 150);

void RegisterSheetTemplate() {
  if (fw::FindDialogTemplate(CPropertySheetEx::kTemplateId, nullptr)) return;
  fw::DialogTemplateLayout layout;
  layout.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
  layout.exStyle = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME;
  fw::RegisterDialogTemplate(CPropertySheetEx::kTemplateId, layout);
}

HFONT ListFont() { return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)); }

}  // namespace

void CPropertyPageEx::SetModified(BOOL modified) {
  m_bModified = modified != FALSE;
  if (m_pSheet) m_pSheet->OnPageModified();
}

BOOL CPropertyPageEx::OnApply() {
  OnOK();
  return TRUE;
}

CPropertySheetEx::CPropertySheetEx(const std::wstring& title, fw::CWnd* parent, int selectPage)
    : fw::CDialog(kTemplateId), m_strTitle(title), m_pParent(parent), m_nActive(selectPage) {
  RegisterSheetTemplate();
}

CPropertySheetEx::~CPropertySheetEx() {
  if (IsWindow()) DestroyWindow();
  if (m_hIcons) ::ImageList_Destroy(m_hIcons);
}

bool CPropertySheetEx::SetIconStrip(UINT bitmapId, int cx, COLORREF transparent) {
  HBITMAP strip = static_cast<HBITMAP>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!strip) return false;
  if (m_hIcons) ::ImageList_Destroy(m_hIcons);
  m_hIcons = ::ImageList_Create(cx, cx, ILC_COLOR24 | ILC_MASK, 3, 1);
  if (m_hIcons) ::ImageList_AddMasked(m_hIcons, strip, transparent);
  ::DeleteObject(strip);
  return m_hIcons != nullptr;
}

void CPropertySheetEx::AddPage(CPropertyPageEx* page) {
  if (!page) return;
  page->m_pSheet = this;
  m_pages.push_back(page);
  if (m_hList) ::SendMessageW(m_hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(page->GetTitle().c_str()));
}

void CPropertySheetEx::RemovePage(CPropertyPageEx* page) {
  for (size_t i = 0; i < m_pages.size(); ++i) {
    if (m_pages[i] != page) continue;
    if (page->IsWindow()) page->DestroyWindow();
    page->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + static_cast<std::ptrdiff_t>(i));
    if (m_hList) ::SendMessageW(m_hList, LB_DELETESTRING, i, 0);
    if (m_nActive >= static_cast<int>(m_pages.size())) m_nActive = m_pages.empty() ? 0 : GetPageCount() - 1;
    return;
  }
}

CPropertyPageEx* CPropertySheetEx::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

bool CPropertySheetEx::SetActivePage(CPropertyPageEx* page) {
  for (int i = 0; i < GetPageCount(); ++i)
    if (m_pages[static_cast<size_t>(i)] == page) return SetActivePage(i);
  return false;
}

bool CPropertySheetEx::SetActivePage(int index) {
  if (!GetPage(index)) return false;
  if (!m_hWnd) {
    m_nActive = index;
    return true;
  }
  ShowPage(index);
  return true;
}

RECT CPropertySheetEx::PageRect() const {
  const int left = kMargin + m_nListWidth + kMargin;
  return RECT{left, kMargin, left + kPageWidth, kMargin + kPageHeight};
}

BOOL CPropertySheetEx::OnInitDialog() {
  SetWindowText(m_strTitle.c_str());
  const int clientW = kMargin + m_nListWidth + kMargin + kPageWidth + kMargin;
  const int clientH = kMargin + kPageHeight + kButtonBand + kMargin;
  RECT rc{0, 0, clientW, clientH};
  ::AdjustWindowRectEx(&rc, static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)));
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // Centred over the parent (the screen when there is none).
  RECT over{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  if (m_pParent && m_pParent->IsWindow()) m_pParent->GetWindowRect(&over);
  const int x = over.left + ((over.right - over.left) - w) / 2, y = over.top + ((over.bottom - over.top) - h) / 2;
  ::SetWindowPos(m_hWnd, nullptr, x > 0 ? x : 0, y > 0 ? y : 0, w, h, SWP_NOZORDER);

  m_hList = ::CreateWindowExW(
      WS_EX_CLIENTEDGE, L"LISTBOX", L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
      kMargin, kMargin, m_nListWidth, kPageHeight, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdPageList)),
      ::GetModuleHandleW(nullptr), nullptr);
  if (m_hList) {
    ::SendMessageW(m_hList, WM_SETFONT, reinterpret_cast<WPARAM>(ListFont()), FALSE);
    for (CPropertyPageEx* page : m_pages)
      ::SendMessageW(m_hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(page->GetTitle().c_str()));
  }
  CreateButtons();
  ShowPage(GetPage(m_nActive) ? m_nActive : 0);
  return TRUE;
}

void CPropertySheetEx::CreateButtons() {
  RECT rc;
  GetClientRect(&rc);
  const struct {
    CBtnSkin* btn;
    UINT id;
    const wchar_t* text;
  } buttons[] = {{&m_btnOk, IDOK, L"OK"}, {&m_btnCancel, IDCANCEL, L"Cancel"}, {&m_btnApply, kIdApply, L"Apply"}};
  int x = rc.right - kMargin - 3 * 60;
  for (const auto& b : buttons) {
    if (!b.btn->IsWindow()) {
      b.btn->Create(312, WS_CHILD | WS_VISIBLE | WS_TABSTOP, this, b.id, x, rc.bottom - kMargin - 24);
      b.btn->SetCaption(b.text, 0, 0, b.btn->GetStateWidth(), b.btn->GetStateHeight(), RGB(255, 255, 255), 9, TRUE,
                        FALSE, TRUE);
    }
    x += 60;
  }
  m_btnApply.m_bEnabled = FALSE;
  m_btnApply.EnableWindow(FALSE);
}

void CPropertySheetEx::ShowPage(int index) {
  CPropertyPageEx* page = GetPage(index);
  if (!page) return;
  const RECT area = PageRect();
  if (!page->IsWindow()) {
    if (!page->Create(325, this)) return;
    ::SetWindowPos(page->m_hWnd, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (CPropertyPageEx* other : m_pages)
    if (other != page && other->IsWindow()) other->ShowWindow(SW_HIDE);
  page->ShowWindow(SW_SHOW);
  m_nActive = index;
  if (m_hList) ::SendMessageW(m_hList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void CPropertySheetEx::OnPageModified() {
  bool any = false;
  for (const CPropertyPageEx* page : m_pages) any = any || page->IsModified();
  if (!m_btnApply.IsWindow()) return;
  m_btnApply.m_bEnabled = any ? TRUE : FALSE;
  m_btnApply.EnableWindow(any ? TRUE : FALSE);
  m_btnApply.Invalidate();
}

bool CPropertySheetEx::ApplyPages() {
  // A page may remove itself or others while it applies: walk a copy.
  const std::vector<CPropertyPageEx*> pages = m_pages;
  for (CPropertyPageEx* page : pages) {
    if (!page->IsWindow()) continue;
    if (!page->OnApply()) {
      SetActivePage(page);
      return false;
    }
    page->m_bModified = false;
  }
  OnPageModified();
  return true;
}

void CPropertySheetEx::OnOK() {
  if (ApplyPages()) EndDialog(IDOK);
}

void CPropertySheetEx::OnCancel() { EndDialog(IDCANCEL); }

void CPropertySheetEx::DrawPageItem(const DRAWITEMSTRUCT& dis) {
  if (dis.itemID == static_cast<UINT>(-1)) return;
  const bool selected = (dis.itemState & ODS_SELECTED) != 0;
  HBRUSH fill = ::CreateSolidBrush(selected ? kListSelected : kListFill);
  ::FillRect(dis.hDC, &dis.rcItem, fill);
  ::DeleteObject(fill);
  const int iconTop = dis.rcItem.top + (kItemHeight - 16) / 2;
  if (m_hIcons)
    ::ImageList_Draw(m_hIcons, static_cast<int>(dis.itemID), dis.hDC, dis.rcItem.left + 6, iconTop, ILD_TRANSPARENT);
  wchar_t text[64] = {};
  const LRESULT len = ::SendMessageW(m_hList, LB_GETTEXTLEN, dis.itemID, 0);
  if (len > 0 && len < 64) ::SendMessageW(m_hList, LB_GETTEXT, dis.itemID, reinterpret_cast<LPARAM>(text));
  RECT rt = dis.rcItem;
  rt.left += 28;
  ::SetBkMode(dis.hDC, TRANSPARENT);
  ::SetTextColor(dis.hDC, selected ? RGB(255, 255, 255) : RGB(30, 30, 30));
  HGDIOBJ old = ::SelectObject(dis.hDC, ListFont());
  ::DrawTextW(dis.hDC, text, -1, &rt, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  ::SelectObject(dis.hDC, old);
  if (dis.itemState & ODS_FOCUS) ::DrawFocusRect(dis.hDC, &dis.rcItem);
}

LRESULT CPropertySheetEx::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MEASUREITEM:
      if (wParam == kIdPageList) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kItemHeight;
        return TRUE;
      }
      break;
    case WM_DRAWITEM:
      if (wParam == kIdPageList) {
        DrawPageItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      }
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == kIdPageList && HIWORD(wParam) == LBN_SELCHANGE) {
        const int sel = static_cast<int>(::SendMessageW(m_hList, LB_GETCURSEL, 0, 0));
        if (sel >= 0) ShowPage(sel);
        return 0;
      }
      if (LOWORD(wParam) == kIdApply && HIWORD(wParam) == BN_CLICKED) {
        ApplyPages();
        return 0;
      }
      break;
    default: break;
  }
  return fw::CDialog::WindowProc(msg, wParam, lParam);
}
