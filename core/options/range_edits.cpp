#include "options/range_edits.h"

#include "ini/ini.h"

namespace core {

const wchar_t kIntegersOnlyText[] = L"Integers can be entered.";

namespace {

bool StartsWithMinus(const std::wstring& s) { return !s.empty() && s[0] == L'-'; }

}  // namespace

bool IsCleanRangeText(const std::wstring& s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (!((s[i] >= L'0' && s[i] <= L'9') || (s[i] == L'-' && i == 0))) return false;
  return true;
}

void RangeEdits::Load(int loadedMin, int loadedMax) {
  m_loadedMin = m_min = loadedMin;
  m_loadedMax = m_max = loadedMax;
  m_minChanged = m_maxChanged = false;
  m_ready = true;
}

void RangeEdits::Saved() {
  if (m_minChanged) m_loadedMin = m_min;
  if (m_maxChanged) m_loadedMax = m_max;
}

void RangeEdits::OnChange(int id) {
  if (!m_ready || (id != kRangeMinEditId && id != kRangeMaxEditId)) return;
  const bool minEdited = id == kRangeMinEditId;

  std::wstring minText = m_host.EditText(kRangeMinEditId);
  std::wstring maxText = m_host.EditText(kRangeMaxEditId);
  // "150a" converts to the loaded 150 too, but its letter must still go.
  if (IniToInt(minText) == m_loadedMin && IniToInt(maxText) == m_loadedMax && IsCleanRangeText(m_host.EditText(id))) {
    m_minChanged = m_maxChanged = false;
    m_host.SetModified(false);
    return;
  }

  // Each removal is put into the edit at once; that nested run sees the
  // rest of the text and does its own cleaning and message.
  bool removed = false;
  std::wstring text = m_host.EditText(id);
  for (size_t i = 0; i < text.size();) {
    const wchar_t c = text[i];
    if ((c >= L'0' && c <= L'9') || (c == L'-' && i == 0)) {
      ++i;
      continue;
    }
    text.erase(i, 1);
    removed = true;
    m_host.SetEditText(id, text);
  }

  minText = m_host.EditText(kRangeMinEditId);
  maxText = m_host.EditText(kRangeMaxEditId);
  int min = IniToInt(minText);
  int max = IniToInt(maxText);

  const std::wstring& edited = minEdited ? minText : maxText;
  if (StartsWithMinus(edited) && IniToInt(edited) == 0 && edited.size() > 1) {
    m_host.SetEditText(id, L"0");
    minText = m_host.EditText(kRangeMinEditId);
    maxText = m_host.EditText(kRangeMaxEditId);
  }

  // A number still being typed: "-", or a bound that is only shorter so far.
  const bool wait =
      minText == L"-" || maxText == L"-" ||
      (!minEdited && !StartsWithMinus(minText) && !StartsWithMinus(maxText) &&
       (minText.size() > maxText.size() || (minText.size() == maxText.size() && min >= max))) ||
      (minEdited && StartsWithMinus(minText) && StartsWithMinus(maxText) && minText.size() < maxText.size());
  if (wait) {
    m_host.SetModified(false);
    return;
  }
  if (removed) {
    m_host.ShowIntegersOnly();
    return;
  }

  if (min == m_loadedMin) {
    m_minChanged = false;
  } else {
    bool adjusted = true;
    if (min < kRangeLowest)
      min = kRangeLowest;
    else if (minEdited && min >= max)
      min = max - 1;
    else
      adjusted = false;
    if (adjusted) m_host.SetEditText(kRangeMinEditId, std::to_wstring(min));
    m_min = min;
    m_minChanged = true;
    m_host.SetModified(true);
  }

  if (max == m_loadedMax) {
    m_maxChanged = false;
  } else {
    bool adjusted = true;
    if (max > kRangeHighest)
      max = kRangeHighest;
    else if (!minEdited && min >= max)
      max = min + 1;
    else
      adjusted = false;
    if (adjusted) m_host.SetEditText(kRangeMaxEditId, std::to_wstring(max));
    m_max = max;
    m_maxChanged = true;
    m_host.SetModified(true);
  }
}

}  // namespace core
