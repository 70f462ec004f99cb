// What the form views of both device generations share: the view window
// filling its frame in the views' background colour, the graph count and
// layout, and the active-device report when it gets the focus.
#pragma once
#include <windows.h>

#include <cstdint>

#include "Wnd.h"

class CDeviceFormView : public fw::CWnd {
public:
  CDeviceFormView(uint32_t deviceNumber, uint32_t model, uint16_t port)
      : m_nDeviceNumber(deviceNumber), m_nModel(model), m_nPort(port) {}

  // Creates the view as a child of parent filling it. False when the window
  // could not be made (the caller then deletes the object); once made, the
  // view deletes itself when its window goes.
  bool Create(fw::CWnd* parent);
  static constexpr wchar_t kClassName[] = L"Lumova.GraphFormView";
  static constexpr COLORREF kBackground = RGB(225, 229, 238);
  static constexpr UINT kViewId = 0xE900;

  virtual void CreateGraphs() = 0;
  uint16_t GetGraphCount() const { return m_nGraphCount; }
  // Graph 0 or 1 of the view: stores the range and redraws it at once.
  void SetGraphRange(uint32_t graph, int32_t minimum, int32_t maximum);
  void ReloadGraphSetup();
  void InvalidateGraphs();

  uint32_t GetDeviceNumber() const { return m_nDeviceNumber; }
  uint16_t GetPort() const { return m_nPort; }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override { DeleteLater(); }
  virtual void OnPollTick() {}

  uint32_t m_nDeviceNumber;
  uint32_t m_nModel;  // model code or old model index
  uint16_t m_nPort;
  uint16_t m_nGraphCount = 0;
};
