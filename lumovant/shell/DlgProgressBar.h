// The small modeless window shown while a data-log file is loaded or a
// device's samples are saved or exported. Work runs on a worker thread that
// reports range and position; the dialog animates its line of text until
// the bar is full, and its owner destroys and deletes it when the worker
// reports its end.
//
// Workers report through the channel (GetChannel, taken on the UI thread
// before the worker starts): it stays valid after the dialog is gone, when
// reports are simply dropped. SetRange/SetPos on the dialog itself may also
// be called from any thread, but only while the dialog object exists.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "shell/BannerDialog.h"
#include "shell/ProgressChannel.h"

class CDlgProgressBar : public CBannerDialog {
public:
  static constexpr UINT kBitmapId = 341;
  static constexpr UINT_PTR kDotTimer = 0;
  static constexpr UINT kDotIntervalMs = 500;

  // mode: 0 saving, 1 loading, 2 exporting (core::ProgressMode).
  explicit CDlgProgressBar(uint16_t mode);
  ~CDlgProgressBar() override;

  // A new dialog of mode, created from template 311 with parent as its
  // parent and shown; null when it could not be made. The caller owns it
  // (DestroyWindow, then delete; or just delete). The frame's
  // CreateProgressDialog forwards here once it has checked it is not
  // closing.
  static CDlgProgressBar* CreateShown(uint16_t mode, fw::CWnd* parent);

  // Any thread: the bar's range 0..upper and its position. Nothing while
  // the bar does not exist.
  void SetRange(uint32_t upper);
  void SetPos(uint32_t position);
  std::shared_ptr<CProgressChannel> GetChannel() const { return m_channel; }

  uint16_t GetMode() const { return m_nMode; }
  const std::wstring& GetText() const { return m_strText; }

protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

private:
  void OnPaint();
  void OnDestroy();
  void OnLButtonDown(LPARAM point);
  void OnProgressUpdate();
  void PlaceAndShow();

  const uint16_t m_nMode;
  uint16_t m_nDotPhase = 0;
  std::wstring m_strText;
  std::shared_ptr<CProgressChannel> m_channel = std::make_shared<CProgressChannel>();
};
