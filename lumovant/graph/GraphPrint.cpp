#include "graph/GraphPrint.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>

#include "Gdi.h"
#include "graph/PageImage.h"

namespace {

// Frees a global memory handle at the end of a scope.
class CGlobal {
public:
  explicit CGlobal(HGLOBAL h = nullptr) : m_h(h) {}
  ~CGlobal() {
    if (m_h) ::GlobalFree(m_h);
  }
  CGlobal(const CGlobal&) = delete;
  CGlobal& operator=(const CGlobal&) = delete;
  HGLOBAL Get() const { return m_h; }

private:
  HGLOBAL m_h;
};

// A palette of the screen's system entries, for a palette-based screen only.
HPALETTE SystemPalette(HDC screen) {
  if ((::GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) == 0) return nullptr;
  struct {
    LOGPALETTE head;
    PALETTEENTRY more[255];
  } pal{};
  pal.head.palVersion = 0x300;
  pal.head.palNumEntries = 256;
  ::GetSystemPaletteEntries(screen, 0, 256, pal.head.palPalEntry);
  return ::CreatePalette(&pal.head);
}

}  // namespace

const wchar_t* PrintErrorText(PrintResult result) {
  switch (result) {
    case PrintResult::NoPrinter: return L"The printer is not installed.";
    case PrintResult::NoPrinterDC: return L"Can not find printer. Please check installed/default printers.";
    case PrintResult::StartDocFailed: return L"Printing error occured. Unable to find printer.";
    case PrintResult::NoBitmap: return L"CreateCompatibleBitmap Failed!!!";
    case PrintResult::Printed: break;
  }
  return L"";
}

fw::CCriticalSection& PrintLock() {
  static fw::CCriticalSection lock;
  return lock;
}

HGLOBAL CreateDibFromBitmap(HBITMAP bitmap, HPALETTE palette) {
  BITMAP bm{};
  if (!bitmap || ::GetObjectW(bitmap, sizeof(bm), &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
  const int bits = bm.bmPlanes * bm.bmBitsPixel;
  const DWORD colours = bits <= 8 ? (1u << bits) : 0;
  BITMAPINFOHEADER bi{};
  bi.biSize = sizeof(bi);
  bi.biWidth = bm.bmWidth;
  bi.biHeight = bm.bmHeight;
  bi.biPlanes = 1;
  bi.biBitCount = static_cast<WORD>(bits);
  bi.biCompression = BI_RGB;
  const size_t headerSize = sizeof(bi) + colours * sizeof(RGBQUAD);

  HDC screen = ::GetDC(nullptr);
  if (!screen) return nullptr;
  HPALETTE use = palette ? palette : static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE));
  HPALETTE oldPalette = ::SelectPalette(screen, use, FALSE);
  ::RealizePalette(screen);

  HGLOBAL result = nullptr;
  HGLOBAL header = ::GlobalAlloc(GMEM_MOVEABLE, headerSize);
  if (header) {
    auto* info = static_cast<BITMAPINFO*>(::GlobalLock(header));
    info->bmiHeader = bi;
    // The first reading fills in the image size.
    ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), nullptr, info, DIB_RGB_COLORS);
    bi = info->bmiHeader;
    ::GlobalUnlock(header);
    if (bi.biSizeImage == 0) {
      const DWORD row = ((static_cast<DWORD>(bm.bmWidth) * static_cast<DWORD>(bits) + 31) & ~31u) / 8;
      bi.biSizeImage = row * static_cast<DWORD>(bm.bmHeight);
    }
    ::GlobalFree(header);
    result = ::GlobalAlloc(GMEM_MOVEABLE, headerSize + bi.biSizeImage);
    if (result) {
      auto* info2 = static_cast<BITMAPINFO*>(::GlobalLock(result));
      info2->bmiHeader = bi;
      BYTE* pixels = reinterpret_cast<BYTE*>(info2) + headerSize;
      const int rows = ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), pixels, info2, DIB_RGB_COLORS);
      ::GlobalUnlock(result);
      if (rows == 0) {
        ::GlobalFree(result);
        result = nullptr;
      }
    }
  }
  ::SelectPalette(screen, oldPalette, FALSE);
  ::ReleaseDC(nullptr, screen);
  return result;
}

PrintResult CDefaultPrinter::PrintDib(const BITMAPINFO* info, const void* bits, const wchar_t* document) {
  PRINTDLGW pd{};
  pd.lStructSize = sizeof(pd);
  pd.Flags = PD_RETURNDEFAULT;
  const BOOL found = ::PrintDlgW(&pd);
  CGlobal names(pd.hDevNames), mode(pd.hDevMode);
  if (!found || !names.Get()) return PrintResult::NoPrinter;

  // The job's own copies: landscape is set on them, never on the printer's
  // settings for the rest of the program.
  std::wstring driver, device;
  if (auto* dn = static_cast<DEVNAMES*>(::GlobalLock(names.Get()))) {
    const wchar_t* base = reinterpret_cast<const wchar_t*>(dn);
    driver = base + dn->wDriverOffset;
    device = base + dn->wDeviceOffset;
    ::GlobalUnlock(names.Get());
  }
  std::vector<BYTE> devmode;
  if (mode.Get()) {
    if (auto* dm = static_cast<DEVMODEW*>(::GlobalLock(mode.Get()))) {
      const size_t size = std::min<size_t>(::GlobalSize(mode.Get()), size_t{dm->dmSize} + dm->dmDriverExtra);
      if (size >= sizeof(DEVMODEW)) devmode.assign(reinterpret_cast<BYTE*>(dm), reinterpret_cast<BYTE*>(dm) + size);
      ::GlobalUnlock(mode.Get());
    }
  }
  DEVMODEW* landscape = devmode.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(devmode.data());
  if (landscape) {
    landscape->dmOrientation = DMORIENT_LANDSCAPE;
    landscape->dmFields |= DM_ORIENTATION;
  }
  HDC dc = ::CreateDCW(driver.empty() ? nullptr : driver.c_str(), device.c_str(), nullptr, landscape);
  if (!dc) return PrintResult::NoPrinterDC;

  DOCINFOW di{};
  di.cbSize = sizeof(di);
  di.lpszDocName = document;
  if (::StartDocW(dc, &di) <= 0) {
    ::DeleteDC(dc);
    return PrintResult::StartDocFailed;
  }
  ::SetMapMode(dc, MM_TEXT);
  ::StartPage(dc);
  const int width = ::GetDeviceCaps(dc, PHYSICALWIDTH);
  const int height = ::GetDeviceCaps(dc, PHYSICALHEIGHT);
  ::SetStretchBltMode(dc, COLORONCOLOR);
  ::StretchDIBits(dc, 100, 200, width - 400, height - 280, 0, 0, info->bmiHeader.biWidth, info->bmiHeader.biHeight,
                  bits, info, DIB_RGB_COLORS, SRCCOPY);
  ::EndPage(dc);
  ::EndDoc(dc);
  ::DeleteDC(dc);
  return PrintResult::Printed;
}

PrintResult PrintGraphPage(PrintJob& job, HDC pageImage, int pageHeight, size_t index) {
  fw::CSingleLock hold(PrintLock());
  HDC screen = ::GetDC(nullptr);
  fw::CMemDC paper(screen, core::kPrintImageWidth, core::kPrintImageHeight);
  HPALETTE palette = screen ? SystemPalette(screen) : nullptr;
  ::ReleaseDC(nullptr, screen);
  if (!paper.IsValid()) {
    if (palette) ::DeleteObject(palette);
    return PrintResult::NoBitmap;
  }
  ::SetStretchBltMode(paper, COLORONCOLOR);
  ::StretchBlt(paper, 0, 0, core::kPrintImageWidth, core::kPrintImageHeight, pageImage, 0, 0, core::kPageWidth,
               pageHeight, SRCCOPY);
  CGraphPainter marks;
  DrawPageMarks(paper, marks, job.setup, job.samples[index], job.sampleCount, job.pages[index], core::kPrintImageWidth,
                core::kPrintMarksHeight, true);

  // GetDIBits wants the bitmap out of every DC.
  HBITMAP bitmap = static_cast<HBITMAP>(::GetCurrentObject(paper, OBJ_BITMAP));
  HGDIOBJ selected = ::SelectObject(paper, ::CreateCompatibleBitmap(paper, 1, 1));
  CGlobal dib(CreateDibFromBitmap(bitmap, palette));
  ::DeleteObject(::SelectObject(paper, selected));
  if (palette) ::DeleteObject(palette);
  if (!dib.Get()) return PrintResult::NoBitmap;

  auto* info = static_cast<BITMAPINFO*>(::GlobalLock(dib.Get()));
  if (!info) return PrintResult::NoBitmap;
  const DWORD colours = info->bmiHeader.biBitCount <= 8 ? (1u << info->bmiHeader.biBitCount) : 0;
  const BYTE* bits = reinterpret_cast<const BYTE*>(info) + sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD);
  const PrintResult result =
      job.printer ? job.printer->PrintDib(info, bits, job.document.c_str()) : PrintResult::NoPrinter;
  ::GlobalUnlock(dib.Get());
  return result;
}

void RunPrintJob(PrintJob& job) {
  CGraphPainter painter;
  for (size_t i = 0; i < job.pages.size() && i < job.samples.size(); ++i) {
    if (job.cancel.load()) break;
    PrintResult result = PrintResult::NoBitmap;
    if (auto image =
            RenderPageImage(painter, job.setup, job.samples[i], job.sampleCount, job.pages[i], core::kPageHeight))
      result = PrintGraphPage(job, *image, core::kPageHeight, i);
    // The box is the preview's; the run waits for its OK, outside the lock.
    if (result != PrintResult::Printed && job.preview)
      ::SendMessageW(job.preview, WM_PRINT_ERROR, static_cast<WPARAM>(result), 0);
  }
  if (job.preview) ::PostMessageW(job.preview, WM_PRINT_DONE, job.id, 0);
}

namespace {

DWORD WINAPI PrintThreadProc(LPVOID param) {
  std::unique_ptr<std::shared_ptr<PrintJob>> job(static_cast<std::shared_ptr<PrintJob>*>(param));
  RunPrintJob(**job);
  return 0;
}

}  // namespace

HANDLE StartPrintThread(std::shared_ptr<PrintJob> job) {
  auto* param = new std::shared_ptr<PrintJob>(std::move(job));
  HANDLE thread = ::CreateThread(nullptr, 0, PrintThreadProc, param, 0, nullptr);
  if (!thread) delete param;
  return thread;
}
