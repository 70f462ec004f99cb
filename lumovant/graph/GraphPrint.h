// Printing a graph's pages on a worker thread, one print job per page.
//
// The job is a snapshot taken on the UI thread when the user presses "Print"
// or "Print All": the graph's page setup and a copy of each page's samples.
// The thread renders every page itself, with its own painter and memory DCs,
// scales it to 2970 x 2100 with the readouts at printer scale, and hands the
// bitmap to the printer under the program's print lock. It never touches a
// window object: a failure is sent to the preview's window (which shows the
// box, so the run waits for OK), and the end is posted to it.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Sync.h"
#include "graph/graph_page.h"

enum class PrintResult : int {
  Printed = 0,
  NoPrinter,       // no default printer
  NoPrinterDC,     // its device context cannot be made
  StartDocFailed,  // the document did not start
  NoBitmap,        // the page image could not be made
};

// The box of a failure: its text ("The printer is not installed." ...).
const wchar_t* PrintErrorText(PrintResult result);

// Where a finished page goes: a packed device-independent bitmap printed as
// one document of one page.
class IPagePrinter {
public:
  virtual ~IPagePrinter() = default;
  virtual PrintResult PrintDib(const BITMAPINFO* info, const void* bits, const wchar_t* document) = 0;
};

// The default printer, taken afresh for every page without a dialog; the
// page goes in landscape on the job's own copy of the printer's settings,
// stretched onto the rectangle at (100, 200) of (physical width - 400) x
// (physical height - 280) device units.
class CDefaultPrinter : public IPagePrinter {
public:
  PrintResult PrintDib(const BITMAPINFO* info, const void* bits, const wchar_t* document) override;
};

// Sent to the preview (wParam a PrintResult): show the failure's box.
constexpr UINT WM_PRINT_ERROR = WM_USER + 110;
// Posted to the preview when the print thread is about to end; wParam the
// job's id, so a notice of an earlier run is told apart.
constexpr UINT WM_PRINT_DONE = WM_USER + 111;

struct PrintJob {
  core::PageSetup setup;
  uint32_t sampleCount = 0;                // the preview's PageSampleCount
  std::vector<int32_t> pages;              // in printing order
  std::vector<core::PageSamples> samples;  // one copy per page
  std::shared_ptr<IPagePrinter> printer;
  std::wstring document = L"Lumovant";
  uint32_t id = 0;                  // sent back with WM_PRINT_DONE
  HWND preview = nullptr;           // gets WM_PRINT_ERROR (sent) and WM_PRINT_DONE (posted)
  std::atomic<bool> cancel{false};  // no further page once set
};

// The thread body: each page in turn until the job is cancelled, then
// WM_PRINT_DONE. Also run directly by the tests.
void RunPrintJob(PrintJob& job);

// Starts the print thread on job; its handle (the caller waits for and
// closes it), or null when no thread could be started.
HANDLE StartPrintThread(std::shared_ptr<PrintJob> job);

// One page image (kPageWidth x H in pageImage) to the printer: the 2970 x
// 2100 copy with the readouts, its device-independent bitmap, the printer.
// Holds the print lock while it runs.
PrintResult PrintGraphPage(PrintJob& job, HDC pageImage, int pageHeight, size_t index);

// A packed device-independent bitmap of bitmap (header, colour table for 8
// bits or fewer, pixels) in movable global memory, read through the screen
// with palette (or the default palette); null on failure. The caller frees it.
HGLOBAL CreateDibFromBitmap(HBITMAP bitmap, HPALETTE palette);

// One for the whole program: two previews never print at the same time.
fw::CCriticalSection& PrintLock();
