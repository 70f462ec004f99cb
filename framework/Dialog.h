// Dialogs made from empty in-memory templates; every control is created in
// code at a fixed pixel position (usually in OnInitDialog).
#pragma once
#include <string>
#include <vector>

#include "Wnd.h"

namespace fw {

struct DialogTemplateLayout {
  DWORD style = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  DWORD exStyle = 0;
  short cx = 0, cy = 0;  // dialog units; owners usually size in pixels afterwards
  std::wstring title;
};

// The empty templates the programs use: 311 (panels and frame-level dialogs),
// 325 (property pages and tiles), 332 (small dialogs, with a caption and a
// close box), and any registered by the program (its About box, for
// instance).
void RegisterDialogTemplate(UINT id, const DialogTemplateLayout& layout);
bool FindDialogTemplate(UINT id, DialogTemplateLayout* layout);
// The DLGTEMPLATE bytes for layout (no controls, no menu, standard class).
std::vector<WORD> BuildDialogTemplate(const DialogTemplateLayout& layout);

class CDialog : public CWnd {
public:
  explicit CDialog(UINT templateId = 0) : m_nTemplateId(templateId) {}

  // Modeless: the window exists when this returns true.
  bool Create(UINT templateId, CWnd* parent);
  bool Create(CWnd* parent) { return Create(m_nTemplateId, parent); }
  // Modal: returns the EndDialog result, or -1 when it could not be shown.
  INT_PTR DoModal(CWnd* parent = nullptr);
  void EndDialog(INT_PTR result);
  bool IsModal() const { return m_bModal; }

  BOOL PreTranslateMessage(MSG* msg) override;

protected:
  virtual BOOL OnInitDialog() { return TRUE; }
  virtual void OnOK();
  virtual void OnCancel();
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  UINT m_nTemplateId;

private:
  static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
  bool m_bModal = false;
};

}  // namespace fw
