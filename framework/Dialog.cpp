#include "Dialog.h"

#include <map>

namespace fw {
namespace {

std::map<UINT, DialogTemplateLayout>& Templates() {
  static std::map<UINT, DialogTemplateLayout> t = [] {
    std::map<UINT, DialogTemplateLayout> m;
    DialogTemplateLayout popup;  // 311: skinned popups, panels, frame-level dialogs
    m[311] = popup;
    DialogTemplateLayout child;  // 325: property pages, tiles
    child.style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | DS_CONTROL;
    child.exStyle = WS_EX_CONTROLPARENT;
    m[325] = child;
    DialogTemplateLayout small;  // 332: small popups, with a caption and a close box
    small.style |= WS_CAPTION | WS_SYSMENU;
    m[332] = small;
    return m;
  }();
  return t;
}

void PushString(std::vector<WORD>& out, const std::wstring& s) {
  for (wchar_t c : s) out.push_back(static_cast<WORD>(c));
  out.push_back(0);
}

}  // namespace

void RegisterDialogTemplate(UINT id, const DialogTemplateLayout& layout) { Templates()[id] = layout; }

bool FindDialogTemplate(UINT id, DialogTemplateLayout* layout) {
  auto& t = Templates();
  auto it = t.find(id);
  if (it == t.end()) return false;
  if (layout) *layout = it->second;
  return true;
}

std::vector<WORD> BuildDialogTemplate(const DialogTemplateLayout& layout) {
  std::vector<WORD> out;
  DLGTEMPLATE head{};
  head.style = layout.style & ~DS_SETFONT;  // no font block: controls get theirs in code
  head.dwExtendedStyle = layout.exStyle;
  head.cdit = 0;
  head.cx = layout.cx;
  head.cy = layout.cy;
  const WORD* p = reinterpret_cast<const WORD*>(&head);
  out.assign(p, p + sizeof(head) / sizeof(WORD));
  out.push_back(0);  // no menu
  out.push_back(0);  // standard dialog class
  PushString(out, layout.title);
  return out;
}

bool CDialog::Create(UINT templateId, CWnd* parent) {
  if (m_hWnd) return false;
  DialogTemplateLayout layout;
  if (!FindDialogTemplate(templateId, &layout)) return false;
  m_nTemplateId = templateId;
  m_bModal = false;
  std::vector<WORD> tpl = BuildDialogTemplate(layout);
  HWND hwnd = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(tpl.data()),
                                           parent ? parent->m_hWnd : nullptr, &CDialog::DialogProc,
                                           reinterpret_cast<LPARAM>(this));
  if (!hwnd) {
    if (m_hWnd) UnsubclassWindow();
    return false;
  }
  return true;
}

INT_PTR CDialog::DoModal(CWnd* parent) {
  if (m_hWnd) return -1;
  DialogTemplateLayout layout;
  if (!FindDialogTemplate(m_nTemplateId, &layout)) return -1;
  m_bModal = true;
  std::vector<WORD> tpl = BuildDialogTemplate(layout);
  INT_PTR r = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(tpl.data()),
                                        parent ? parent->m_hWnd : nullptr, &CDialog::DialogProc,
                                        reinterpret_cast<LPARAM>(this));
  m_bModal = false;
  return r;
}

void CDialog::EndDialog(INT_PTR result) {
  if (m_hWnd && m_bModal) ::EndDialog(m_hWnd, result);
}

void CDialog::OnOK() {
  if (m_bModal) EndDialog(IDOK);
}
void CDialog::OnCancel() {
  if (m_bModal) EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (!m_hWnd || m_bModal) return FALSE;
  // Only the dialog's own top level: a child dialog leaves it to its parent.
  if (::GetWindowLongPtrW(m_hWnd, GWL_STYLE) & WS_CHILD) return FALSE;
  return ::IsDialogMessageW(m_hWnd, msg);
}

LRESULT CDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && lParam == 0) {
    switch (LOWORD(wParam)) {
      case IDOK: OnOK(); return 0;
      case IDCANCEL: OnCancel(); return 0;
    }
  }
  if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && HIWORD(wParam) == BN_CLICKED) {
    LOWORD(wParam) == IDOK ? OnOK() : OnCancel();
    return 0;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT msg, WPARAM, LPARAM lParam) {
  if (msg != WM_INITDIALOG) return FALSE;
  auto* dlg = reinterpret_cast<CDialog*>(lParam);
  if (!dlg || !dlg->SubclassWindow(hwnd)) return TRUE;
  const CHandlerScope running(dlg);
  return dlg->OnInitDialog();
}

}  // namespace fw
