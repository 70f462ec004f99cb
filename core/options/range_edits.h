// The Y-range edits of the Graph page without windows: how typed text is
// cleaned, when the page waits for more typing, and how the minimum and
// maximum are clamped to -200..300 with the minimum below the maximum.
//
// The host owns the two edits. Putting text into an edit notifies the page
// again at once (as a single-line edit does), so SetText must call back
// OnChange for that edit before it returns; the rules below rely on that
// nested run.
#pragma once
#include <cstdint>
#include <string>

namespace core {

constexpr int kRangeMinEditId = 1900;
constexpr int kRangeMaxEditId = 1901;
constexpr int kRangeLowest = -200;
constexpr int kRangeHighest = 300;
extern const wchar_t kIntegersOnlyText[];  // "Integers can be entered."

// True when s holds only digits and at most a leading minus sign, as the
// cleaning leaves a range edit.
bool IsCleanRangeText(const std::wstring& s);

class RangeEditHost {
public:
  virtual ~RangeEditHost() = default;
  virtual std::wstring EditText(int id) const = 0;
  virtual void SetEditText(int id, const std::wstring& text) = 0;  // notifies OnChange(id) again
  virtual void ShowIntegersOnly() = 0;                             // the message box, modal
  virtual void SetModified(bool modified) = 0;
};

class RangeEdits {
public:
  explicit RangeEdits(RangeEditHost& host) : m_host(host) {}

  // The range as read from the file (or last saved); it is what a range
  // "back where it was" compares against. Also starts taking notifications.
  void Load(int loadedMin, int loadedMax);

  // EN_CHANGE of edit id; ignored before Load and for other ids.
  void OnChange(int id);

  // Before a save: a number still being typed is taken as it stands (the
  // page does not wait any more), so the range kept is the one the edits
  // show.
  void Settle();

  // After a save: the pending values become the loaded ones.
  void Saved();

  bool MinChanged() const { return m_minChanged; }
  bool MaxChanged() const { return m_maxChanged; }
  int Min() const { return m_min; }
  int Max() const { return m_max; }
  int LoadedMin() const { return m_loadedMin; }
  int LoadedMax() const { return m_loadedMax; }

private:
  void Apply(bool minEdited, const std::wstring& minText, const std::wstring& maxText);

  RangeEditHost& m_host;
  bool m_ready = false;
  bool m_applying = false;  // putting adjusted bounds into the edits
  bool m_lastMinEdited = false;
  int m_loadedMin = 0;
  int m_loadedMax = 0;
  int m_min = 0;
  int m_max = 0;
  bool m_minChanged = false;
  bool m_maxChanged = false;
};

}  // namespace core
