// What the LED-display and shaker panels share besides their base: the
// Timer kind's labels and edit boxes (wait-ON and wait-OFF hours and
// minutes, the remaining time), and the lamp pictures of "FaceLamp.dll" as
// icons.
#pragma once
#include <windows.h>

#include <array>
#include <memory>
#include <vector>

#include "Wnd.h"
#include "skin/ColorStatic.h"

// A 16 x 16 lamp picture of the library as an icon (fully opaque); null
// without the library or the picture. The caller destroys it.
HICON FaceLampIcon(HMODULE lib, UINT id);

class CFaceTimerControls {
public:
  // Edit box ids: ON hours, ON minutes, OFF hours, OFF minutes, remaining;
  // after the lamps, whose ids run to 1340 on the shaker panel.
  enum : UINT { kIdOnHours = 1341, kIdOnMinutes, kIdOffHours, kIdOffMinutes, kIdRemaining };

  // Creates the seven labels and five edit boxes on parent; remaining: the
  // remaining-time box's first text.
  void Create(fw::CWnd* parent, const wchar_t* remaining);
  void Destroy();

  // An edit box's text as a decimal number (0 when empty or not created).
  int Number(UINT id) const;
  void SetRemaining(const wchar_t* text) const;
  HWND Edit(UINT id) const { return id >= kIdOnHours && id <= kIdRemaining ? m_edits[id - kIdOnHours] : nullptr; }

private:
  std::vector<std::unique_ptr<CColorStatic>> m_labels;
  std::array<HWND, 5> m_edits{};  // children of the panel, destroyed with it
};
