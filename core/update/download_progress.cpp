#include "update/download_progress.h"

#include <cstdint>

#include "update/update_check.h"

namespace core {

int DownloadProgress::FileBar(uint32_t progress, uint32_t maximum) {
  if (maximum == 0) return 100;
  const uint64_t bar = static_cast<uint64_t>(progress) * 100u / maximum;
  return bar > 100 ? 100 : static_cast<int>(bar);
}

int DownloadProgress::PassBar(uint64_t transferred, uint64_t total) {
  if (total == 0 || transferred >= total) return 100;
  // transferred < total here, so a large transferred means a large total.
  const uint64_t bar = transferred <= UINT64_MAX / 100 ? transferred * 100 / total : transferred / (total / 100);
  // Below the total the bar is below 100, whatever the division rounded.
  return bar > 99 ? 99 : static_cast<int>(bar);
}

ProgressView DownloadProgress::OnProgress(const std::wstring& url, uint32_t progress, uint32_t maximum) {
  ProgressView v;
  if (progress == 0 && maximum == 0) {
    v.showFileBar = true;
    v.fileBar = 0;
    return v;
  }
  if (progress == m_lastProgress) return v;
  uint64_t increase;
  if (url == m_currentUrl) {
    increase = progress > m_lastProgress ? progress - m_lastProgress : 0;
  } else {
    m_currentUrl = url;
    increase = progress;
  }
  m_lastProgress = progress;
  v.showFileBar = true;
  v.fileBar = FileBar(progress, maximum);
  m_transferred = SaturatingAdd(m_transferred, increase);
  v.showTotals = true;
  v.bytesText = std::to_wstring(progress / 1024) + L" / " + std::to_wstring(maximum / 1024) + L"Kb";
  v.passBar = PassBar(m_transferred, m_total);
  return v;
}

}  // namespace core
