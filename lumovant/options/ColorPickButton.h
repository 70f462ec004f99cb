// A button that shows a colour and, when pressed, offers a menu: the
// automatic entry "Default" (the button's default colour), a palette in
// seven columns, and "Other ..." through the system colour dialog. A choice
// is told to the parent as WM_COMMAND with the button's id and
// kColorChanged.
#pragma once
#include <windows.h>

#include <string>

#include "Wnd.h"

class CColorPickButton : public fw::CWnd {
public:
  // The notification code of a choice (BN_CLICKED is kept for the press).
  static constexpr WORD kColorChanged = 0x0C01;
  // A choice made by message, as if from the menu: wParam the COLORREF,
  // lParam 1 for the automatic entry.
  static constexpr UINT kMsgChoose = WM_APP + 0x1C1;

  bool Create(const wchar_t* text, const RECT& rc, fw::CWnd* parent, UINT id);
  // The default colour and the automatic entry's label.
  void EnableAutomatic(const wchar_t* label, COLORREF defaultColor);
  // Shows color; when it equals the default, the automatic entry.
  void SetColor(COLORREF color);
  COLORREF GetColor() const { return m_color; }
  COLORREF GetAutomaticColor() const { return m_default; }
  bool IsAutomatic() const { return m_bAutomatic; }
  void SetOtherLabel(const wchar_t* label) { m_strOther = label; }
  void SetColumns(int columns) { m_nColumns = columns > 0 ? columns : 1; }
  // The user's choice: shown, then told to the parent.
  void Choose(COLORREF color, bool automatic);

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
  void ShowChoices();
  void ChooseOther();
  void Draw(const DRAWITEMSTRUCT& dis) const;

  COLORREF m_color = 0;
  COLORREF m_default = 0;
  bool m_bAutomatic = false;
  std::wstring m_strAutomatic = L"Default";
  std::wstring m_strOther = L"Other ...";
  int m_nColumns = 7;
  COLORREF m_custom[16] = {};
};
