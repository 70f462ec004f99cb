// "Print Preview": a skinned 1024 x 768 popup that shows a graph's samples
// page by page and prints the shown page ("Print") or every page ("Print
// All") to the default printer on a worker thread.
//
// The pages are cut from the sample count the preview was opened with; the
// graph owns the preview, shows it again on a later "Print Preview" and
// destroys it on the close notice (WM_KEY_STATE, lParam 1001) or with
// itself. Destroying the preview during a run cancels the run and waits for
// the print thread (messages dispatched meanwhile): the page at the printer
// finishes, and nothing the thread uses goes before it ends. Closed while a
// printer box of the run is up, it cannot wait (the thread waits for that
// box): the thread is let go, holding only its share of the job.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "Gdi.h"
#include "graph/GraphPainter.h"
#include "graph/GraphPrint.h"
#include "graph/graph_page.h"
#include "skin/BtnSkin.h"
#include "skin/DlgSkin.h"

class CGraphWnd;

class CDlgFullScreen : public CDlgSkin {
public:
  enum : UINT {
    kIdClose = 1000,
    kIdPrevious = 1001,
    kIdNext = 1002,
    kIdPrint = 1003,
    kIdPrintAll = 1004,
    kIdCancel = 1005,
    kIdLast = 1006,  // in the command range, does nothing
  };
  static constexpr int kButtons = 6;
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;
  static constexpr LPARAM kClosedNotice = 1001;  // WM_KEY_STATE lParam to the graph

  explicit CDlgFullScreen(CGraphWnd* graph);
  ~CDlgFullScreen() override;

  // The window (modeless, template 311, the graph as parent), shown. False
  // when it could not be made.
  bool CreateShown();

  // Renders CurrentPage again, sets the arrows, redraws.
  void ShowPage();
  void OnButton(UINT id);
  // The buttons by the run and the page (core::PreviewButtonsFor).
  void EnableButtons();
  // Cancels a run and waits for its thread, dispatching messages.
  void StopPrinting();
  bool IsPrinting() const { return m_hThread != nullptr; }

  // The printer the next runs print to (the default printer unless set).
  void SetPrinter(std::shared_ptr<IPagePrinter> printer) { m_printer = std::move(printer); }

  int32_t CurrentPage() const { return m_nCurrentPage; }
  int32_t LastPage() const { return m_nLastPage; }
  uint32_t PageSampleCount() const { return m_nPageSampleCount; }
  bool PageReady() const { return m_bPageReady; }
  const CBtnSkin* Button(UINT id) const;

protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Every box of the preview goes through here; the tests replace it.
  virtual void ShowMessageBox(const wchar_t* text, const wchar_t* caption, UINT flags);

private:
  void CreateButtons();
  void DestroyButtons();
  void OnPaint();
  void OnDestroy();
  void StartPrint(bool all);
  void OnPrintError(PrintResult result);
  void OnPrintDone(uint32_t id);
  void PlaceOverOwner();

  CGraphWnd* m_pGraph;                    // the owner graph, not owned
  std::unique_ptr<fw::CMemDC> m_pPageDC;  // the rendered current page
  core::PageSetup m_setup;                // of the current page, for its readouts
  core::PageSamples m_pageSamples;
  CBtnSkin* m_pButtons[kButtons] = {};  // owned
  bool m_bPageReady = false;
  int32_t m_nLastPage = 0;
  int32_t m_nCurrentPage = 0;
  uint32_t m_nPageSampleCount = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
  core::PreviewRun m_run = core::PreviewRun::Idle;
  std::shared_ptr<IPagePrinter> m_printer;
  std::shared_ptr<PrintJob> m_job;  // of the run, shared with its thread
  HANDLE m_hThread = nullptr;       // the run's thread, owned
  bool m_bThreadWaitsForBox = false;  // a printer box of the run is up
  uint32_t m_nJobs = 0;             // runs started, the id of the last
  CGraphPainter m_marksPainter;
};
