// The program settings menu (2400) over the Program page, and the five
// settings pages it opens over itself: parameters (2430), steps (2460),
// scheduler (2490), reset (2520) and time events (2540). The pages that
// edit the block work on a copy taken from the Program page when they
// open and write it back to the program it came from
// (core/panels/pt_program_settings.h holds their logic).
#pragma once

#include <functional>

#include "panels/ProgTypeSubPage.h"
#include "panels/pt_program_settings.h"

class CProgTypeSettingsPage;

class CWndProgTypeProgramSet : public CProgTypeSubPage {
public:
  CWndProgTypeProgramSet(CDlgProgTypeBase* owner, const CProgTypeProgramState* state);
  ~CWndProgTypeProgramSet() override;

  // Box 2410 shows the selected program number (when there is one).
  void ShowProgramNo();
  // A block arrived: the number again, and the open editing page shows
  // its copy again with renewed limits.
  void SetProgramData();
  // A time-event reply (kinds 11-14) for the time-event page, if open.
  void OnTimeEventReply(uint16_t kind, const uint8_t* data, uint32_t count);
  CProgTypeSettingsPage* OpenPage() const { return m_pPage; }

protected:
  void OnCreatePage() override;
  void OnKey(UINT id) override;
  void OnValueEdit(uint32_t wParam, int32_t code) override;
  void OnValueEntered(uint32_t id, int32_t value) override;
  void OnChildClosed(WPARAM wParam, LPARAM code) override;
  void OnDestroyPage() override;

private:
  void ShowMenu(bool show);

  const CProgTypeProgramState* m_pState;     // not owned
  CProgTypeSettingsPage* m_pPage = nullptr;  // owned; at most one is open
  UINT m_nPageId = 0;
};

// A settings page: the menu asks it to show its copy again.
class CProgTypeSettingsPage : public CProgTypeSubPage {
public:
  using CProgTypeSubPage::CProgTypeSubPage;
  virtual void SetProgramData() {}
  virtual void OnTimeEventReply(uint16_t /*kind*/, const uint8_t* /*data*/, uint32_t /*count*/) {}

protected:
  struct PanelPlace {
    UINT id;
    RECT rc;
    int originX, originY;
  };
  // Panels over the logic's editors, first to last.
  void AddPanels(const PanelPlace* places, int n, const std::function<core::PtPanelEditor*(int)>& editor);
  core::PtEditHost EditHost() const;
  void Send(const core::PtRequest& r) const;
  // OK (187, 214) and Cancel (249, 214) from the common library.
  void AddOkCancel(UINT ok, UINT cancel);
};

// Makes the settings page of menu key 2420-2424; null for another key.
CProgTypeSettingsPage* MakeProgramSettingsPage(UINT key, CDlgProgTypeBase* owner, const CProgTypeProgramState* state);
