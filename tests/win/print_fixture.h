// A printer for the preview's tests that blocks on each page until the test
// lets it go, and counts the pages it saw.
#pragma once
#include <windows.h>

#include <atomic>
#include <string>

#include "graph/GraphPrint.h"

// Lets one page through per Release(); a page waits 10 s at most.
class BlockingPrinter : public IPagePrinter {
public:
  explicit BlockingPrinter(PrintResult result = PrintResult::Printed, bool blocks = true)
      : m_result(result), m_blocks(blocks) {}
  ~BlockingPrinter() override {
    ::CloseHandle(m_entered);
    ::CloseHandle(m_release);
  }
  PrintResult PrintDib(const BITMAPINFO* info, const void*, const wchar_t* document) override {
    width = info->bmiHeader.biWidth;
    height = info->bmiHeader.biHeight;
    this->document = document;
    ++started;
    ::SetEvent(m_entered);
    if (m_blocks) ::WaitForSingleObject(m_release, 10000);
    ++finished;
    return m_result;
  }
  bool WaitEntered(DWORD ms) { return ::WaitForSingleObject(m_entered, ms) == WAIT_OBJECT_0; }
  void Release() { ::SetEvent(m_release); }

  std::atomic<int> started{0}, finished{0};
  std::atomic<LONG> width{0}, height{0};
  std::wstring document;

private:
  PrintResult m_result;
  bool m_blocks;
  HANDLE m_entered = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE m_release = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
};
