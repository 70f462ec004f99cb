// A group box that draws itself: a rounded frame with the caption set into
// its top line, in the box's own font and colours. The setters return the box
// so that they can be chained.
#pragma once
#include <windows.h>

#include <string>

#include "Gdi.h"
#include "Wnd.h"

class CXPGroupBox : public fw::CWnd {
public:
  // pNotifyWnd (not owned, may be null) receives the box's left-button presses.
  explicit CXPGroupBox(fw::CWnd* pNotifyWnd = nullptr);
  ~CXPGroupBox() override = default;

  // A BUTTON child of parent; the caption font starts as the window's font
  // (the system font when it has none).
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rc, fw::CWnd* parent, UINT id);

  virtual CXPGroupBox& SetBorderColor(COLORREF crBorder);
  virtual CXPGroupBox& SetCaptionColor(COLORREF crCaption);
  virtual CXPGroupBox& SetBackgroundColor(COLORREF crFill, COLORREF crFill2);
  virtual CXPGroupBox& SetBackgroundColor(COLORREF crFill);
  virtual CXPGroupBox& SetCaptionStyle(int nStyle);
  // Changes nothing before the window exists.
  virtual CXPGroupBox& SetText(LPCWSTR text);
  virtual CXPGroupBox& SetFontBold(BOOL bBold);
  virtual CXPGroupBox& SetFontName(const std::wstring& face, BYTE charset = DEFAULT_CHARSET);
  virtual CXPGroupBox& SetFontUnderline(BYTE bUnderline);
  virtual CXPGroupBox& SetFontItalic(BYTE bItalic);
  virtual CXPGroupBox& SetFontSize(int nPoints);
  virtual CXPGroupBox& SetFont(LOGFONTW lf);
  virtual CXPGroupBox& SetAlignment(int nAlign);

  const std::wstring& GetCaption() const { return m_strCaption; }
  const LOGFONTW& GetLogFont() const { return m_logFont; }
  int GetAlignment() const { return m_nAlign; }
  COLORREF GetFillColor() const { return m_crFill; }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void OnPaint();
  // Draws into dc and leaves its state as it was.
  void Draw(HDC dc);
  void DrawFrame(HDC dc);
  void RemakeFont();
  void Refresh();

  fw::CWnd* m_pNotifyWnd;
  std::wstring m_strCaption;  // as drawn, with a space on each side
  COLORREF m_crBorder = RGB(0, 0, 0);
  COLORREF m_crFill;
  COLORREF m_crFill2;  // kept for looks other than the frame
  COLORREF m_crCaption;
  int m_nCaptionStyle = 0;  // 0: the frame look, the only one drawn
  int m_nAlign = 0;
  LOGFONTW m_logFont{};
  fw::CFont m_font;
};
