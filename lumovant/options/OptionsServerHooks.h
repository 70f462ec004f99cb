// What the data-server link reaches while the Options sheet is open: the
// sheet's forwarders to its Server page, the page's view mode and "Save
// ID" box, enabling the sheet and message boxes over it. Set on the link
// for as long as the sheet runs.
#pragma once
#include <string>

#include "server/server_link.h"

class CDlgOptions;

class COptionsServerHooks : public core::IServerSheet {
public:
  explicit COptionsServerHooks(CDlgOptions* sheet) : m_pSheet(sheet) {}

  void SetServerStatus(const std::wstring& text) override;
  void ClearSlaveList() override;
  void AddSlaveEntry(const std::string& id, bool control, bool show) override;
  std::wstring GetServerLoginID() override;
  bool IsSaveIdChecked() override;
  void SetViewMode(int mode) override;
  void EnableSheet() override;
  void ShowMessage(const std::wstring& text) override;
  void RequestAnswered(uint8_t command, uint8_t result, uint8_t detail) override;
  void RequestTimedOut(uint8_t command) override;

private:
  CDlgOptions* m_pSheet;  // not owned: the sheet owns the hooks
};
