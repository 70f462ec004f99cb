#include "skin/ColorStatic.h"

BOOL CColorStatic::Create(LPCWSTR text, DWORD style, const RECT& rc, fw::CWnd* parent, UINT id) {
  return CreateControl(L"STATIC", text ? text : L"", style | WS_CHILD, rc, parent, id) ? TRUE : FALSE;
}

bool CColorStatic::OnChildNotify(UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
  if (msg != WM_CTLCOLORSTATIC) return false;
  HBRUSH brush = CtlColor(reinterpret_cast<HDC>(wParam));
  if (!brush) return false;  // let the parent colour it
  *result = reinterpret_cast<LRESULT>(brush);
  return true;
}
