// The overview's tile area: a child of the overview (template 325) that
// holds one tile per device, 4 per row, and scrolls vertically when the
// rows need more than its 438 pixels.
#pragma once
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

#include "Dialog.h"
#include "device/records.h"

class CDlgShowAllStates;

class CDlgShowAllListBG : public fw::CDialog {
public:
  static constexpr UINT kTemplateId = 325;
  static constexpr int kColumns = 4;
  static constexpr int kTileWidth = 163, kTileHeight = 72;
  static constexpr int kStepX = 164, kStepY = 73;
  // Where the area sits in the overview's client area.
  static constexpr int kLeft = 6, kTop = 32, kWidth = 673, kHeight = 438;
  static constexpr int kScrollStep = 5;

  // owner: the overview, which outlives its tile area.
  explicit CDlgShowAllListBG(CDlgShowAllStates* owner) : fw::CDialog(kTemplateId), m_pOwner(owner) {}
  ~CDlgShowAllListBG() override;

  // Adds a hidden tile titled name + " - n" (n = device number mod 1000); a
  // device that has a tile keeps it and takes the new name.
  void AddDevice(uint32_t deviceNumber, const std::wstring& name);
  void UpdateDevice(uint32_t deviceNumber, const core::SampleRecord& sample);
  // Places and shows every tile in device-number order, back at the top.
  void LayoutTiles();
  // Removes the device's tile and lays the others out again. When no tile
  // is left the overview is asked to close (code 1007).
  void RemoveDevice(uint32_t deviceNumber);

  size_t GetTileCount() const { return m_mapTiles.size(); }
  // The device's tile window, null when it has none.
  HWND GetTileWindow(uint32_t deviceNumber) const;
  int GetContentHeight() const { return m_nContentHeight; }
  int GetScrollPos() const { return m_nScrollPos; }

protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  struct Tile {
    HWND hwnd = nullptr;  // child of the area, destroyed with the tile
    std::wstring title;
    bool hasSample = false;
    core::SampleRecord sample;
  };

  void ShowTileText(const Tile& tile) const;
  void SetContentHeight(int height);
  void OnVScroll(int code);

  CDlgShowAllStates* m_pOwner;
  std::map<uint32_t, Tile> m_mapTiles;
  int m_nContentHeight = kHeight;
  int m_nScrollPos = 0;
};
