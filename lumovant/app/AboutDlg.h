#pragma once
#include "Dialog.h"

// Help > About: the program icon, its name and version, and OK.
class CAboutDlg : public fw::CDialog {
public:
  CAboutDlg();
  ~CAboutDlg() override;

protected:
  BOOL OnInitDialog() override;

private:
  fw::CWnd m_icon, m_name, m_version, m_ok;
};
