// The updater's About box (template 100), opened from the system menu.
#pragma once
#include "Dialog.h"
#include "Gdi.h"

class CAboutDlg : public fw::CDialog {
public:
  CAboutDlg();
  static void RegisterTemplate();

protected:
  BOOL OnInitDialog() override;

private:
  fw::CFont m_font;
};
