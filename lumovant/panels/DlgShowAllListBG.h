// The overview's tile area: a child of the overview (template 325) that
// owns one tile per device, four to a row in device-number order, and
// scrolls vertically when the rows need more than its 438 pixels.
#pragma once
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Dialog.h"
#include "device/records.h"
#include "panels/DlgShowAllEquipOBJ.h"
#include "panels/overview_tiles.h"

class CDlgShowAllStates;

class CDlgShowAllListBG : public fw::CDialog {
public:
  static constexpr UINT kTemplateId = 325;
  static constexpr UINT kEmblemBitmap = 348;
  static constexpr COLORREF kFill = 0xEEE5E0;
  // Where the area sits in the overview's client area.
  static constexpr int kLeft = 6, kTop = 32, kWidth = core::kOverviewAreaWidth, kHeight = core::kOverviewAreaHeight;

  // owner: the overview, which outlives its tile area.
  explicit CDlgShowAllListBG(CDlgShowAllStates* owner) : fw::CDialog(kTemplateId), m_pOwner(owner) {}
  ~CDlgShowAllListBG() override;

  // Adds a hidden tile titled name + " - n" (n = device number mod 1000),
  // shown by the next LayoutTiles; a device that has a tile keeps it and
  // takes the new name.
  void AddDevice(uint32_t deviceNumber, const std::wstring& name);
  void UpdateDevice(uint32_t deviceNumber, const core::SampleRecord& sample);
  // Places and shows every tile, back at the top, and sets the content
  // height (and so the scroll bar) afresh.
  void LayoutTiles();
  // Removes the device's tile and lays the others out again. When no tile
  // is left the overview is asked to close (code 1007).
  void RemoveDevice(uint32_t deviceNumber);

  size_t GetTileCount() const { return m_mapTiles.size(); }
  CDlgShowAllEquipOBJ* GetTile(uint32_t deviceNumber) const;
  // The device's tile window, null when it has none.
  HWND GetTileWindow(uint32_t deviceNumber) const;
  int GetContentHeight() const { return m_nContentHeight; }
  int GetScrollPos() const { return m_nScrollPos; }

protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void OnSize(int height);
  void OnVScroll(int code);
  void OnPaint();

  CDlgShowAllStates* m_pOwner;
  // Owned; ordered by device number, the order of the layout.
  std::map<uint32_t, std::unique_ptr<CDlgShowAllEquipOBJ>> m_mapTiles;
  int m_nContentHeight = kHeight;
  int m_nScrollPos = 0;
};
