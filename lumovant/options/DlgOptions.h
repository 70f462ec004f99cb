// The program's modal Options sheet: the General and Graph pages, and the
// Server page when the data-server link stands as the sheet is made. While
// it is open the data-server link reaches the Server page through the
// sheet's forwarders (COptionsServerHooks).
#pragma once
#include <memory>
#include <string>

#include "skin/PropertySheetEx.h"

class CMainFrame;
class CGeneralPage;
class CGraphPage;
class CServerSetPage;
class COptionsServerHooks;

class CDlgOptions : public CPropertySheetEx {
public:
  // Bitmap resource of the page icons: three 16 x 16 icons, magenta clear.
  static constexpr UINT kIconStrip = 342;

  explicit CDlgOptions(CMainFrame* frame);
  ~CDlgOptions() override;

  // The four forwarders the data-server code calls; each does nothing (or
  // gives the empty text) without the Server page.
  void ClearSlaveList();
  void AddSlaveEntry(const std::wstring& id, int control, int show);
  void SetServerStatus(const std::wstring& text);
  std::wstring GetServerLoginID() const;

  bool HasServerPage() const { return m_bHasServerPage; }
  // Set once the sheet's window is being destroyed.
  bool IsClosing() const { return m_bClosing; }
  CGeneralPage* GeneralPage() const { return m_pGeneralPage.get(); }
  CGraphPage* GraphPage() const { return m_pGraphPage.get(); }
  CServerSetPage* ServerPage() const { return m_pServerPage.get(); }
  CMainFrame* Frame() const { return m_pFrame; }
  COptionsServerHooks& ServerHooks() { return *m_hooks; }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void OnDestroy();

  CMainFrame* m_pFrame;  // not owned
  std::unique_ptr<CGeneralPage> m_pGeneralPage;
  std::unique_ptr<CGraphPage> m_pGraphPage;
  std::unique_ptr<CServerSetPage> m_pServerPage;  // null when the link was down
  bool m_bHasServerPage = false;
  bool m_bClosing = false;
  std::unique_ptr<COptionsServerHooks> m_hooks;
};

// Tools > Options: the sheet made, shown modally over frame with the link's
// hooks set while it runs, then deleted. The dialog's result.
INT_PTR RunOptionsSheet(CMainFrame* frame);
