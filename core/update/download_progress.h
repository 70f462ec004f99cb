// The arithmetic of the two progress bars and the byte text while files
// download. Reports arrive as unsigned 32-bit numbers; every product and sum
// is done in 64 bits, so sizes of 2 GiB and more stay right.
#pragma once
#include <cstdint>
#include <string>

namespace core {

struct ProgressView {
  bool showFileBar = false;  // fileBar changed
  int fileBar = 0;           // 0..100: the current file
  bool showTotals = false;   // passBar and bytesText changed
  int passBar = 0;           // 0..100: the whole pass
  std::wstring bytesText;    // "%u / %uKb"
};

class DownloadProgress {
public:
  // The sum of the queued files' sizes over the pass.
  void SetTotal(uint64_t total) { m_total = total; }
  uint64_t Total() const { return m_total; }
  uint64_t Transferred() const { return m_transferred; }

  // One report of a transfer of url. A repeated progress changes nothing (also
  // for a new file whose first report repeats the last one's); a step back
  // adds nothing; a new URL counts its whole progress.
  ProgressView OnProgress(const std::wstring& url, uint32_t progress, uint32_t maximum);

  // Whole-pass bar: transferred x 100 / total, at most 100; 100 when the
  // queued sizes add up to 0.
  static int PassBar(uint64_t transferred, uint64_t total);
  // progress x 100 / maximum, at most 100; 100 for an unknown size (0).
  static int FileBar(uint32_t progress, uint32_t maximum);

private:
  uint64_t m_total = 0;
  uint64_t m_transferred = 0;
  uint32_t m_lastProgress = 0;
  std::wstring m_currentUrl;
};

}  // namespace core
