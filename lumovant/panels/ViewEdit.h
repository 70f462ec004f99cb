// The in-place cell editor of the program editor's step list. Enter and
// Escape end the edit by giving the focus back to the list, and losing the
// focus commits (so Escape keeps the typed text too). The editor widens to
// fit what is typed, never past the list's right client edge, and never
// shrinks while it is open.
#pragma once
#include <windows.h>

#include "Wnd.h"

class CListSetProgram;

class CViewEdit : public fw::CWnd {
public:
  explicit CViewEdit(CListSetProgram* list) : m_pList(list) {}

  // A hidden EDIT child of the list.
  bool Create(UINT id);

  // Enter, Delete, Escape and any key with Ctrl held go straight to the
  // editor, so the dialog's keyboard handling never sees them.
  BOOL PreTranslateMessage(MSG* msg) override;

  // The list is going: a focus change after this commits nothing.
  void Detach() { m_pList = nullptr; }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // The object deletes itself once its window is gone.
  void PostNcDestroy() override { delete this; }

private:
  void OnChar(WPARAM ch, LPARAM flags);
  void GrowToText();

  CListSetProgram* m_pList;  // the owner, borrowed; null once it is destroyed
};
