#include "options/range_edits.h"

#include "ini/ini.h"

namespace core {

const wchar_t kIntegersOnlyText[] = L"Integers can be entered.";

namespace {

bool StartsWithMinus(const std::wstring& s) { return !s.empty() && s[0] == L'-'; }
// Wide, so that a neighbour of a bound at INT_MIN or INT_MAX is still a number.
int Clamp(long long v, int lo, int hi) { return static_cast<int>(v < lo ? lo : v > hi ? hi : v); }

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
  if (!m_ready || m_applying || (id != kRangeMinEditId && id != kRangeMaxEditId)) return;
  const bool minEdited = id == kRangeMinEditId;
  m_lastMinEdited = minEdited;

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
    min = IniToInt(minText);
    max = IniToInt(maxText);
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

  Apply(minEdited, minText, maxText);
}

void RangeEdits::Apply(bool minEdited, const std::wstring& minText, const std::wstring& maxText) {
  int min = IniToInt(minText);
  int max = IniToInt(maxText);
  // Both bounds are decided first and then put into the edits, so what is
  // kept is what the edits show. A typed bound is clamped before anything
  // is reckoned from it (a pasted number can stand at INT_MIN or INT_MAX):
  // the minimum leaves room for a maximum above it (at most 299), the
  // maximum for one below it (at least -199).
  bool minPending = min != m_loadedMin;
  bool maxPending = max != m_loadedMax;
  if (minPending) min = Clamp(min, kRangeLowest, kRangeHighest - 1);
  if (maxPending) max = Clamp(max, kRangeLowest + 1, kRangeHighest);
  auto lowerMin = [&] {
    min = Clamp(static_cast<long long>(max) - 1, kRangeLowest, kRangeHighest - 1);
    minPending = true;
  };
  auto raiseMax = [&] {
    max = Clamp(static_cast<long long>(min) + 1, kRangeLowest + 1, kRangeHighest);
    maxPending = true;
  };
  if (min >= max && (minPending || maxPending)) {
    // The bound being typed gives way; a bound typed back to its loaded
    // value holds, and the other, still pending, gives way instead.
    const bool minGives = minPending && (minEdited || !maxPending);
    if (minGives) {
      lowerMin();
    } else {
      raiseMax();
    }
    // The bound that holds came from the file beyond the range: it moves too.
    if (min >= max) {
      if (minGives) {
        raiseMax();
      } else {
        lowerMin();
      }
    }
  }
  // The texts put back are our own: their notices must not decide again
  // from half-written edits.
  m_applying = true;
  if (minPending && min != IniToInt(minText)) m_host.SetEditText(kRangeMinEditId, std::to_wstring(min));
  if (maxPending && max != IniToInt(maxText)) m_host.SetEditText(kRangeMaxEditId, std::to_wstring(max));
  m_applying = false;

  m_minChanged = minPending;
  m_maxChanged = maxPending;
  if (minPending) m_min = min;
  if (maxPending) m_max = max;
  if (minPending || maxPending) m_host.SetModified(true);
}

void RangeEdits::Settle() {
  if (!m_ready) return;
  std::wstring text[2] = {m_host.EditText(kRangeMinEditId), m_host.EditText(kRangeMaxEditId)};
  const int ids[2] = {kRangeMinEditId, kRangeMaxEditId};
  const int kept[2] = {m_minChanged ? m_min : m_loadedMin, m_maxChanged ? m_max : m_loadedMax};
  m_applying = true;
  for (int i = 0; i < 2; ++i) {
    // A lone sign or an emptied edit is no number: the edit shows again the
    // bound kept for it.
    if (text[i].empty() || text[i] == L"-" || !IsCleanRangeText(text[i])) {
      text[i] = std::to_wstring(kept[i]);
      m_host.SetEditText(ids[i], text[i]);
    }
  }
  m_applying = false;
  if (IniToInt(text[0]) == m_loadedMin && IniToInt(text[1]) == m_loadedMax) {
    m_minChanged = m_maxChanged = false;
    return;
  }
  Apply(m_lastMinEdited, text[0], text[1]);
}

}  // namespace core
