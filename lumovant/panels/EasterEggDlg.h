// The hidden PID coefficient dialog of the PT family ("Read/Write PID"): reads
// and writes one of the four coefficient sets (Factory, MEMORY1-3) through its
// owner's requests (kinds 33-40); the replies come back through the owner's
// routing. Opened by the owner's key trigger; its close box posts code 1131
// to the owner, which destroys and deletes it.
//
// Control ids are those the controller's service tools know; several ids are
// shared between a label and another control (3810-3818, 3820, 3821, 3840),
// so commands are taken by notification code and control kind, never by id
// alone.
#pragma once

#include <array>
#include <string>

#include "Dialog.h"

class CDlgProgTypeBase;

class EasterEggDlg : public fw::CDialog {
public:
  static constexpr UINT kTemplateId = 332;
  static constexpr int kReadKey = 3820;
  static constexpr int kWriteKey = 3821;
  static constexpr int kSelector = 3840;
  static constexpr int kFirstReadBox = 3810;
  static constexpr int kFirstWriteBox = 3828;

  explicit EasterEggDlg(CDlgProgTypeBase* owner);
  ~EasterEggDlg() override;

  // A reply of kind 33 to 40 (function code, data as the owner got them).
  void OnReadReply(uint16_t kind, uint8_t function, const uint8_t* data, uint32_t count);
  // Reads or writes the selected set.
  void ReadSelected();
  void WriteSelected();

  BOOL PreTranslateMessage(MSG* msg) override;

protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void CreateControls();
  HWND MakeControl(const wchar_t* cls, const wchar_t* text, DWORD style, const RECT& rc, int id, DWORD exStyle = 0);
  int Selection() const;

  CDlgProgTypeBase* m_pOwner;  // not owned
  std::array<HWND, 18> m_readBoxes{};
  std::array<HWND, 18> m_writeBoxes{};
  HWND m_hSelector = nullptr;
  HFONT m_hFont = nullptr;
};
