// The Options sheet's rules without windows: the e-mail check, the account
// dialog's OK rules, the General page's writes and the Graph page's range
// edits (with the nested change notices a real edit sends).
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "ini/ini.h"
#include "options/account_input.h"
#include "options/email_address.h"
#include "options/graph_colors.h"
#include "options/general_settings.h"
#include "options/range_edits.h"

namespace {

TEST(EmailAddress, Cases) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"", false},
      {"a@b.c", true},
      {"user.name@mail.example.com", true},
      {"a@bc", false},            // no dot in the domain
      {"a.@b.c", false},          // local part ends in a dot
      {"@b.c", false},            // empty local part
      {"a@", false},              // empty domain
      {"a@.b.c", false},          // domain starts with a dot
      {"a@b..c", false},          // two dots in a row
      {"abc", false},             // no at sign
      {"a b@c.d", false},         // space outside quotes
      {"a,b@c.d", false},         // special character
      {"a@b,c.d", false},         // special character in the domain
      {"a@b@c.d", false},         // a second at sign is in the domain
      {"\"ab\"@c.d", true},       // quoted local part
      {"\"a\\ b\"@c.d", true},    // escaped space inside quotes
      {"\"a b\"@c.d", false},     // unescaped space inside quotes
      {"\"a\\xb\"@c.d", true},    // a backslash before another byte: that byte's own rule
      {"\"a\\\tb\"@c.d", false},  // ... a tab stays refused
      {"\"a,b\"@c.d", true},      // specials are allowed inside quotes
      {"\"ab@c.d", false},        // never closed
      {"\"ab\"x@c.d", false},     // closing quote not followed by '@' or '.'
      {"\"ab\".cd@e.f", true},    // quoted part then a dot
      {"ab.\"cd\"@e.f", true},    // quote opening after a dot
      {"a\"b\"@c.d", false},      // quote in the middle of a plain word
      {"a@b.c\x7f", false},       // byte above 126
      {"\xc3\xa9@b.c", false},    // non-ASCII
  };
  for (const Case& c : cases) EXPECT_EQ(core::IsValidEmailAddress(c.text), c.valid) << c.text;
}

TEST(AccountInput, OkRules) {
  using M = core::AccountDialogMode;
  struct Case {
    M mode;
    const char* first;
    const char* second;
    bool editedFirst;
    bool ok;
  } cases[] = {
      {M::kCreateId, "a@b.c", "abcd", false, true},
      {M::kCreateId, "a@b.c", "abc", false, false},  // 3 characters
      {M::kCreateId, "ab.c", "abcd", true, false},
      {M::kOwnPassword, "abcd", "abcd", false, true},
      {M::kOwnPassword, "abcd", "abce", true, false},
      {M::kOwnPassword, "abc", "abc", true, false},
      {M::kModify, "abcd", "abcd", true, true},
      {M::kModify, "", "", true, false},  // an edit change needs a password
  };
  for (const Case& c : cases)
    EXPECT_EQ(core::AccountOkAfterEdit(c.mode, c.first, c.second, c.editedFirst), c.ok) << c.first << " / " << c.second;

  EXPECT_TRUE(core::AccountOkAfterCheck("", ""));  // the permissions alone
  EXPECT_TRUE(core::AccountOkAfterCheck("abcd", "abcd"));
  EXPECT_FALSE(core::AccountOkAfterCheck("abc", "abc"));
  EXPECT_FALSE(core::AccountOkAfterCheck("abcd", ""));
}

TEST(AccountInput, TooLongIsRefusedBeforeAnyFrame) {
  EXPECT_EQ(core::AccountInputTooLong(std::string(50, 'a'), std::string(20, 'p')), L"");
  EXPECT_EQ(core::AccountInputTooLong(std::string(51, 'a'), "abcd"), L"The ID can have at most 50 characters.");
  EXPECT_EQ(core::AccountInputTooLong("", std::string(21, 'p')), L"The password can have at most 20 characters.");
}

TEST(GeneralSettings, LoadSelectAndSave) {
  struct Case {
    const wchar_t* file;
    int spanIndex;
    int scaleIndex;
  } cases[] = {
      {L"", -1, 0},  // missing keys: no time span, Celsius
      {L"[GENERAL]\r\nTIME_SPAN=3000\r\nTEMP_SCALE=1\r\n", -1, 1},
      {L"[GENERAL]\r\nTIME_SPAN=66536\r\nTEMP_SCALE=2\r\n", -1, -1},  // no u16 wrap to 1000
      {L"[general]\r\nTIME_SPAN=60000\r\n", 4, 0},
  };
  for (const Case& c : cases) {
    MemoryIniStore ini(c.file);
    core::GeneralSettings g;
    g.Load(ini);
    EXPECT_EQ(g.TimeSpanIndex(), c.spanIndex) << c.file;
    EXPECT_EQ(g.ScaleIndex(), c.scaleIndex) << c.file;
    const std::wstring before = ini.ToText();
    const core::GeneralSaveResult r = g.Save(ini);  // nothing chosen: nothing written
    EXPECT_FALSE(r.wroteTimeSpan || r.wroteScale);
    EXPECT_EQ(ini.ToText(), before);
  }

  MemoryIniStore ini(L"[GENERAL]\r\nTIME_SPAN=3000\r\nTEMP_SCALE=0\r\n");
  core::GeneralSettings g;
  g.Load(ini);
  EXPECT_FALSE(g.SelectScale(0));  // the loaded item again
  EXPECT_TRUE(g.SelectTimeSpan(4));
  EXPECT_TRUE(g.SelectScale(1));
  core::GeneralSaveResult r = g.Save(ini);
  EXPECT_TRUE(r.wroteTimeSpan && r.wroteScale && r.ok);
  EXPECT_EQ(ini.Read(L"GENERAL", L"TIME_SPAN"), L"60000");
  EXPECT_EQ(ini.Read(L"GENERAL", L"TEMP_SCALE"), L"1");
  EXPECT_TRUE(g.SelectScale(0));  // Celsius again, then OK
  r = g.Save(ini);
  EXPECT_EQ(ini.Read(L"GENERAL", L"TEMP_SCALE"), L"0");
  EXPECT_TRUE(r.wroteScale);

  // A change back to the loaded value stays pending and writes it again.
  MemoryIniStore back(L"[GENERAL]\r\nTIME_SPAN=1000\r\n");
  core::GeneralSettings h;
  h.Load(back);
  EXPECT_TRUE(h.SelectTimeSpan(1));
  EXPECT_TRUE(h.SelectTimeSpan(0));
  EXPECT_TRUE(h.Save(back).wroteTimeSpan);
  EXPECT_EQ(back.Read(L"GENERAL", L"TIME_SPAN"), L"1000");
}

// Two edits that notify the rules again whenever text is put into them.
class FakeRangePage : public core::RangeEditHost {
public:
  FakeRangePage(int min, int max) : rules(*this) {
    text[core::kRangeMinEditId] = std::to_wstring(min);
    text[core::kRangeMaxEditId] = std::to_wstring(max);
    rules.Load(min, max);
  }
  std::wstring EditText(int id) const override { return text.at(id); }
  void SetEditText(int id, const std::wstring& t) override {
    text[id] = t;
    rules.OnChange(id);
  }
  void ShowIntegersOnly() override { ++messages; }
  void SetModified(bool m) override { modified = m; }

  // The user types or pastes: each step is one change of the edit.
  void Type(int id, const std::vector<std::wstring>& steps) {
    for (const std::wstring& s : steps) SetEditText(id, s);
  }

  std::map<int, std::wstring> text;
  core::RangeEdits rules;
  int messages = 0;
  bool modified = false;
};

constexpr int kMin = core::kRangeMinEditId;
constexpr int kMax = core::kRangeMaxEditId;

// One change of an edit: what the user typed or pasted into it; kSave
// stands for the page being saved (the edits are settled).
constexpr int kSave = 0;
struct Step {
  int id;
  std::wstring text;
};

TEST(RangeEdits, CleaningClampingAndWaiting) {
  struct Case {
    const char* name;
    int loadedMin, loadedMax;
    std::vector<Step> steps;  // typed or pasted, in order
    const wchar_t* minText;
    const wchar_t* maxText;
    int messages;
    bool minChanged, maxChanged;
    int min, max;
    bool modified;
  } cases[] = {
      {"paste 1a5", -20, 150, {{kMax, L"1a5"}}, L"-20", L"15", 1, false, true, -20, 15, true},
      {"paste 1ab5", -20, 150, {{kMax, L"1ab5"}}, L"-20", L"15", 2, false, true, -20, 15, true},
      {"max above 300", -20, 150, {{kMax, L"500"}}, L"-20", L"300", 0, false, true, -20, 300, true},
      {"min not below max", -20, 150, {{kMin, L"160"}}, L"149", L"150", 0, true, false, 149, 150, true},
      {"min below -200",
       -20,
       150,
       {{kMin, L"-"}, {kMin, L"-3"}, {kMin, L"-30"}, {kMin, L"-300"}},
       L"-200",
       L"150",
       0,
       true,
       false,
       -200,
       150,
       true},
      {"wait at 2 and 25", 100, 150, {{kMax, L"2"}, {kMax, L"25"}}, L"100", L"25", 0, false, false, 100, 150, false},
      {"then 250", 100, 150, {{kMax, L"2"}, {kMax, L"25"}, {kMax, L"250"}}, L"100", L"250", 0, false, true, 100, 250, true},
      {"5 at once", -20, 150, {{kMax, L"5"}}, L"-20", L"5", 0, false, true, -20, 5, true},
      {"-0 becomes 0", -20, 150, {{kMin, L"-0"}}, L"0", L"150", 0, true, false, 0, 150, true},
      {"minus inside", -20, 150, {{kMax, L"1-2"}}, L"-20", L"12", 1, false, true, -20, 12, true},
      {"letter behind the loaded value", -20, 150, {{kMax, L"150a"}}, L"-20", L"150", 1, false, false, -20, 150, false},
      {"back to loaded", -20, 150, {{kMin, L"-2"}, {kMin, L"-20"}}, L"-20", L"150", 0, false, false, -20, 150, false},
      {"min above 300", -20, 150, {{kMin, L"2020"}}, L"149", L"150", 0, true, false, 149, 150, true},
      {"max below the min",
       -20,
       150,
       {{kMax, L"-"}, {kMax, L"-5"}, {kMax, L"-50"}, {kMax, L"-500"}},
       L"-20",
       L"-19",
       0,
       false,
       true,
       -20,
       -19,
       true},
      {"max below -200",
       -250,
       150,
       {{kMax, L"-"}, {kMax, L"-5"}, {kMax, L"-50"}, {kMax, L"-500"}},
       L"-250",
       L"-199",
       0,
       false,
       true,
       -250,
       -199,
       true},
      // Numbers past INT_MIN and INT_MAX, pasted into one edit or read from
      // the file: the bounds are clamped before anything is reckoned from
      // them, and the kept range is the one shown.
      {"min typed over a max pasted past INT_MIN",
       -20,
       150,
       {{kMin, L"-"}, {kMax, L"-99999999999"}, {kMin, L"5"}},
       L"-200",
       L"-199",
       0,
       true,
       true,
       -200,
       -199,
       true},
      {"min typed under a max pasted past INT_MIN, then saved",
       -20,
       150,
       {{kMin, L"-"}, {kMax, L"-99999999999"}, {kMin, L"-200"}, {kSave, L""}},
       L"-200",
       L"-199",
       0,
       true,
       true,
       -200,
       -199,
       true},
      {"max typed under a min pasted past INT_MAX, then saved",
       -20,
       150,
       {{kMax, L"-"}, {kMin, L"99999999999"}, {kMax, L"200"}, {kSave, L""}},
       L"299",
       L"300",
       0,
       true,
       true,
       299,
       300,
       true},
      {"max typed under a min read past INT_MAX",
       INT_MAX,
       150,
       {{kMax, L"-5"}},
       L"299",
       L"300",
       0,
       true,
       true,
       299,
       300,
       true},
      {"min typed over a max read past INT_MIN",
       -20,
       INT_MIN,
       {{kMin, L"5"}},
       L"-200",
       L"-199",
       0,
       true,
       true,
       -200,
       -199,
       true},
      {"both pasted past the limits",
       -20,
       150,
       {{kMax, L"99999999999"}, {kMin, L"-99999999999"}},
       L"-200",
       L"300",
       0,
       true,
       true,
       -200,
       300,
       true},
      {"max past INT_MIN alone", -20, 150, {{kMax, L"-99999999999"}}, L"-20", L"-19", 0, false, true, -20, -19, true},
      {"min past INT_MAX alone", -20, 150, {{kMin, L"99999999999"}}, L"149", L"150", 0, true, false, 149, 150, true},
      // The minimum pasted back to its loaded value above a pending maximum:
      // the maximum gives way, or the kept range would be upside down.
      {"min back to loaded above the max",
       -20,
       150,
       {{kMin, L"-30"}, {kMax, L"-25"}, {kMin, L"-20"}},
       L"-20",
       L"-19",
       0,
       false,
       true,
       -20,
       -19,
       true},
  };
  for (const Case& c : cases) {
    FakeRangePage page(c.loadedMin, c.loadedMax);
    for (const Step& step : c.steps) {
      if (step.id == kSave) {
        page.rules.Settle();
      } else {
        page.SetEditText(step.id, step.text);
      }
    }
    EXPECT_EQ(page.text[kMin], c.minText) << c.name;
    EXPECT_EQ(page.text[kMax], c.maxText) << c.name;
    EXPECT_EQ(page.messages, c.messages) << c.name;
    EXPECT_EQ(page.rules.MinChanged(), c.minChanged) << c.name;
    EXPECT_EQ(page.rules.MaxChanged(), c.maxChanged) << c.name;
    if (c.minChanged) {
      EXPECT_EQ(page.rules.Min(), c.min) << c.name;
    }
    if (c.maxChanged) {
      EXPECT_EQ(page.rules.Max(), c.max) << c.name;
    }
    EXPECT_EQ(page.modified, c.modified) << c.name;
    // Whatever was typed, the range kept is a minimum below the maximum.
    const int keptMin = page.rules.MinChanged() ? page.rules.Min() : page.rules.LoadedMin();
    const int keptMax = page.rules.MaxChanged() ? page.rules.Max() : page.rules.LoadedMax();
    EXPECT_LT(keptMin, keptMax) << c.name;
  }
}

TEST(RangeEdits, MinimumBackAtLoadedWhileMaximumChanged) {
  FakeRangePage page(-20, 150);
  page.Type(kMin, {L"-2"});
  page.Type(kMax, {L"200"});
  page.Type(kMin, {L"-20"});
  EXPECT_FALSE(page.rules.MinChanged());
  EXPECT_TRUE(page.rules.MaxChanged());
  EXPECT_EQ(page.rules.Max(), 200);

  page.rules.Saved();
  page.Type(kMax, {L"20", L"200"});  // the saved value typed back is no change
  EXPECT_FALSE(page.rules.MaxChanged());
  EXPECT_FALSE(page.modified);
}

// A long fuzz run found this: the maximum emptied to "-", 2020 typed into
// the minimum while the page waits, then "-02" into the maximum. The edits
// showed 2020 and 300 while 2020 and 2021 were kept.
TEST(RangeEdits, KeptBoundsAreWhatTheEditsShowWithinTheRange) {
  FakeRangePage page(-20, 150);
  page.Type(kMax, {L"-"});
  page.Type(kMin, {L"2", L"20", L"202", L"2020"});
  page.Type(kMax, {L"-0", L"-02"});
  EXPECT_EQ(page.text[kMin], L"299");
  EXPECT_EQ(page.text[kMax], L"300");
  EXPECT_TRUE(page.rules.MinChanged());
  EXPECT_TRUE(page.rules.MaxChanged());
  EXPECT_EQ(page.rules.Min(), 299);
  EXPECT_EQ(page.rules.Max(), 300);
}

// OK while the page waits for more typing: the range saved is the one the
// edits show, a lone sign giving back the bound kept.
TEST(RangeEdits, SettledBeforeSavingWhileWaiting) {
  FakeRangePage page(100, 150);
  page.Type(kMax, {L"2", L"25", L"250"});
  page.Type(kMax, {L"2"});  // waits: the minimum text is longer
  EXPECT_EQ(page.rules.Max(), 250);
  page.rules.Settle();
  EXPECT_EQ(page.text[kMax], L"101");
  EXPECT_TRUE(page.rules.MaxChanged());
  EXPECT_EQ(page.rules.Max(), 101);

  FakeRangePage sign(-20, 150);
  sign.Type(kMin, {L"-5"});
  sign.Type(kMin, {L"-"});
  sign.rules.Settle();
  EXPECT_EQ(sign.text[kMin], L"-5");
  EXPECT_EQ(sign.rules.Min(), -5);
  EXPECT_TRUE(sign.rules.MinChanged());

  FakeRangePage back(-20, 150);
  back.Type(kMax, {L"-"});
  back.rules.Settle();
  EXPECT_EQ(back.text[kMax], L"150");
  EXPECT_FALSE(back.rules.MaxChanged());
}

TEST(RangeEdits, IgnoredBeforeLoadAndForOtherIds) {
  class Host : public core::RangeEditHost {
  public:
    std::wstring EditText(int) const override { return L"x"; }
    void SetEditText(int, const std::wstring&) override { ++sets; }
    void ShowIntegersOnly() override { ++sets; }
    void SetModified(bool) override { ++sets; }
    int sets = 0;
  } host;
  core::RangeEdits rules(host);
  rules.OnChange(kMin);
  rules.Load(0, 10);
  rules.OnChange(1902);
  EXPECT_EQ(host.sets, 0);
}

}  // namespace

namespace {

TEST(GraphColors, ChooseAndSaveOnlyWhatChanged) {
  MemoryIniStore ini(L"[PSV]\r\nLINE_COLOR_1=10,20,30\r\nY_MIN_VALUE=-20\r\nY_MAX_VALUE=150\r\n");
  core::GraphColors colors;
  colors.Load(ini);
  EXPECT_EQ(colors.Color(core::kColorPv), 10u | (20u << 8) | (30u << 16));
  EXPECT_EQ(colors.Color(core::kColorSv), 0u);  // missing key: black

  bool ok = false;
  EXPECT_FALSE(core::SaveGraphOptions(colors, false, 0, false, 0, ini, &ok));          // nothing changed
  EXPECT_FALSE(colors.Choose(core::kColorPv, 10u | (20u << 8) | (30u << 16), false));  // the colour shown
  EXPECT_TRUE(colors.Choose(core::kColorPv, 0, true));                                 // "Default": 0,255,0
  EXPECT_TRUE(core::SaveGraphOptions(colors, false, 0, true, 200, ini, &ok));
  EXPECT_TRUE(ok);
  EXPECT_EQ(ini.Read(L"PSV", L"LINE_COLOR_1"), L"0,255,0");
  EXPECT_EQ(ini.Read(L"PV", L"LINE_COLOR_1"), L"0,255,0");
  EXPECT_EQ(ini.Read(L"SV", L"LINE_COLOR_1"), L"");  // SV was not changed
  EXPECT_EQ(ini.Read(L"PSV", L"Y_MIN_VALUE"), L"-20");
  EXPECT_EQ(ini.Read(L"PV", L"Y_MIN_VALUE"), L"");
  for (const wchar_t* s : {L"PSV", L"PV", L"SV"}) EXPECT_EQ(ini.Read(s, L"Y_MAX_VALUE"), L"200") << s;
}

}  // namespace
