// The all-states overview ("Show All States"): a skinned popup owned by
// the main frame with one tile per connected device in its tile area, and
// a close button (command 1700).
//
// The overview never destroys itself: its close button, its close box and
// the removal of its last tile post WM_EQUIPMENT_EVENT (wParam 0, lParam
// kEventOverviewClosed) to its owner, once, and the owner then destroys and
// deletes it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "skin/BtnSkin.h"
#include "skin/DlgSkin.h"
#include "app/Messages.h"
#include "device/records.h"
#include "panels/DlgShowAllListBG.h"

class CDlgShowAllStates : public CDlgSkin {
public:
  static constexpr UINT kTemplateId = 311;
  static constexpr UINT kCloseButtonId = 1700;
  static constexpr LPARAM kClosedCode = kEventOverviewClosed;
  static constexpr int kClientWidth = 685;
  static constexpr int kClientHeight = 476;

  // owner: the window that gets the end code (the main frame); not owned.
  explicit CDlgShowAllStates(fw::CWnd* owner);
  ~CDlgShowAllStates() override;

  // A new overview created from template 311 with frame as its parent and
  // owner, and shown; null when the window could not be made. The caller
  // owns it.
  static CDlgShowAllStates* CreateShown(fw::CWnd* frame);

  // Made while the window initialises; null before that (and when it could
  // not be made). Owned by the overview.
  CDlgShowAllListBG* GetTileArea() const { return m_pTileArea.get(); }

  // A tile for the device, hidden until the tile area's next LayoutTiles.
  // Nothing without a tile area.
  void AddDevice(uint32_t deviceNumber, const std::wstring& name);
  // The device's newest sample to its tile. Runs on the UI thread (the
  // readers hand their bytes over), so it takes no lock; it only sets the
  // tile's text.
  void UpdateDevice(uint32_t deviceNumber, const core::SampleRecord& sample);

  // Commands 1700-1701: 1700 posts the end code (the first time only);
  // 1701 does nothing.
  void OnButton(UINT id);

protected:
  BOOL OnInitDialog() override;
  // Enter and Escape do not close the overview.
  void OnOK() override {}
  void OnCancel() override {}
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  fw::CWnd* m_pOwner;
  std::unique_ptr<CDlgShowAllListBG> m_pTileArea;
  CBtnSkin m_btnClose;
  bool m_bEndPosted = false;
};
