// The segmented bar gauge of the TBX basic page (horizontal beside the set
// value, vertical beside the torque). It draws segment pictures of the
// dialog's basic library as core::tbx::GaugeModel says; no input, no text.
#pragma once

#include "Gdi.h"
#include "Wnd.h"
#include "panels/tbx_gauge.h"

class CDlgTBXTypeBase;

class CWndTBXTypeGaze : public fw::CWnd {
public:
  CWndTBXTypeGaze(CDlgTBXTypeBase* owner, core::tbx::GaugeModel::Orientation orientation);

  bool Create(fw::CWnd* parent, UINT id, const RECT& rc);

  void SetValue(double value);
  void SetRange(double minimum, double maximum, uint16_t limitSegment);
  // The basic page drives the model through its logic, then calls Sync.
  core::tbx::GaugeModel& Model() { return m_model; }
  const core::tbx::GaugeModel& Model() const { return m_model; }
  void Sync() { Invalidate(TRUE); }

protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  int OnCreate();
  void OnPaint();

  CDlgTBXTypeBase* m_pOwner;  // not owned
  core::tbx::GaugeModel m_model;
  fw::CBitmap m_bmpUnlit;
  fw::CBitmap m_bmpLit;
  fw::CBitmap m_bmpOverLimit;
};
