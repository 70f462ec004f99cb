// The five settings pages of the program settings menu. Each is small: a
// background, its boxes over the logic's editors, OK and Cancel; the logic
// (core/panels/pt_program_settings.h) decides what is stored and written.
#include "panels/DlgProgTypeBase.h"
#include "panels/MessageLater.h"
#include "panels/ProgTypePanel.h"
#include "panels/ProgTypeProgramSet.h"
#include "panels/TBXPictures.h"

namespace {

using core::PtSeries;

constexpr WPARAM kOpenViewer = 1000;

PtSeries SeriesOf(const CDlgProgTypeBase* owner) {
  return core::PtSeriesOf(owner && owner->m_hWnd ? owner->GetConstructedModelCode() : 0);
}
uint32_t ModelOf(const CDlgProgTypeBase* owner) {
  return owner && owner->m_hWnd ? owner->GetConstructedModelCode() : 0;
}
const core::PtProgramBuffer* BufferOf(const CProgTypeProgramState* state) { return state ? &state->buffer : nullptr; }

// OK on a page of a device with program blocks whose copy belongs to no
// program (no block was read): nothing can be written. The page says so and
// stays open; the message waits for the message loop, so that no page is
// under the box while it runs.
bool SaidNothingToWrite(const fw::CWnd& page, PtSeries series, bool hasProgram) {
  if (!core::IsPtGroupAB(series) || hasProgram) return false;
  ShowMessageLater(::GetAncestor(page.m_hWnd, GA_ROOT), L"No program data has been read: nothing was written.",
                   L"Lumovant");
  return true;
}

// ---- parameters ----------------------------------------------------------

class CWndProgTypeProgramSetPara : public CProgTypeSettingsPage {
public:
  CWndProgTypeProgramSetPara(CDlgProgTypeBase* owner, const CProgTypeProgramState* state)
      : CProgTypeSettingsPage(owner, SeriesOf(owner) == PtSeries::kGroupA ? 136 : 104),
        m_logic(ModelOf(owner), BufferOf(state)) {}
  ~CWndProgTypeProgramSetPara() override {
    if (m_hWnd) DestroyWindow();
  }
  void SetProgramData() override { m_logic.SetProgramData(EditHost()); }

protected:
  void OnCreatePage() override {
    static const PanelPlace kA[4] = {{2440, {23, 42, 297, 75}, 229, 9},
                                     {2441, {23, 80, 297, 113}, 262, 9},
                                     {2442, {23, 118, 297, 151}, 262, 9},
                                     {2443, {23, 156, 297, 189}, 247, 9}};
    static const PanelPlace kB[4] = {{2440, {0, 0, 0, 0}, 0, 0},
                                     {2441, {23, 52, 297, 90}, 262, 12},
                                     {2442, {23, 96, 297, 134}, 262, 12},
                                     {2443, {23, 140, 297, 177}, 247, 12}};
    m_logic.Create(EditHost());
    const bool a = m_logic.Series() == PtSeries::kGroupA;
    AddPanels(a ? kA : kB, 4, [this](int i) { return m_logic.BoxExists(i) ? &m_logic.Box(i) : nullptr; });
    AddOkCancel(2450, 2451);
  }
  void OnKey(UINT id) override {
    if (id == 2450 && SaidNothingToWrite(*this, m_logic.Series(), m_logic.HasProgram())) return;
    core::PtRequest r;
    if (id == 2450 && m_logic.OnOk(&r)) Send(r);
    if (id == 2450 || id == 2451) PostClose(0, core::kPtParaClosed);
  }
  void OnValueEdit(uint32_t wParam, int32_t code) override { m_logic.OnValueEdit(wParam, code); }
  void OnValueEntered(uint32_t id, int32_t v) override { m_logic.OnValueEntered(id, v, EditHost()); }

private:
  core::PtProgramParaPage m_logic;
};

// ---- steps ---------------------------------------------------------------

class CWndProgTypeProgramSetSteps : public CProgTypeSettingsPage {
public:
  CWndProgTypeProgramSetSteps(CDlgProgTypeBase* owner, const CProgTypeProgramState* state)
      : CProgTypeSettingsPage(owner, 106), m_logic(ModelOf(owner), BufferOf(state)) {}
  ~CWndProgTypeProgramSetSteps() override {
    if (m_hWnd) DestroyWindow();
  }
  void SetProgramData() override { m_logic.SetProgramData(EditHost()); }

protected:
  void OnCreatePage() override {
    static const PanelPlace kPlaces[4] = {{2470, {25, 41, 299, 74}, 228, 9},
                                          {2471, {25, 79, 299, 112}, 259, 8},
                                          {2472, {25, 117, 299, 150}, 241, 9},
                                          {2473, {25, 155, 299, 188}, 221, 9}};
    m_logic.Create(EditHost());
    AddPanels(kPlaces, 4, [this](int i) { return &m_logic.Box(i); });
    AddKey(2480, 12, 214, 124, false);
    AddOkCancel(2481, 2482);
  }
  void OnKey(UINT id) override {
    if (id == 2481 && SaidNothingToWrite(*this, m_logic.Series(), m_logic.HasProgram())) return;
    core::PtRequest r;
    if (id == 2481 && m_logic.OnOk(&r)) Send(r);
    if (id == 2480) PostClose(kOpenViewer, core::kPtStepsClosed);
    if (id == 2481 || id == 2482) PostClose(0, core::kPtStepsClosed);
  }
  void OnValueEdit(uint32_t wParam, int32_t code) override { m_logic.OnValueEdit(wParam, code); }
  void OnValueEntered(uint32_t id, int32_t v) override { m_logic.OnValueEntered(id, v, EditHost()); }

private:
  core::PtProgramStepsPage m_logic;
};

// ---- scheduler -----------------------------------------------------------

class CWndProgTypeProgramSetScheduler : public CProgTypeSettingsPage {
public:
  CWndProgTypeProgramSetScheduler(CDlgProgTypeBase* owner, const CProgTypeProgramState* state)
      : CProgTypeSettingsPage(owner, 115), m_logic(ModelOf(owner), BufferOf(state)) {}
  ~CWndProgTypeProgramSetScheduler() override {
    if (m_hWnd) DestroyWindow();
  }
  void SetProgramData() override {
    m_logic.SetProgramData();
    Looks();
  }

protected:
  void OnCreatePage() override {
    static const PanelPlace kPlaces[6] = {{2500, {20, 29, 80, 81}, 41, 31},     {2501, {20, 107, 80, 158}, 41, 31},
                                          {2502, {150, 26, 268, 58}, 108, 9},   {2503, {122, 107, 182, 158}, 41, 31},
                                          {2504, {237, 107, 297, 158}, 41, 31}, {2505, {23, 173, 297, 204}, 252, 8}};
    m_logic.Create();
    AddPanels(kPlaces, 6, [this](int i) { return &m_logic.Box(i); });
    AddKey(2510, 12, 214, 124, false);
    AddOkCancel(2511, 2512);
    Looks();
  }
  void OnKey(UINT id) override {
    if (id == 2511 && SaidNothingToWrite(*this, m_logic.Series(), m_logic.HasProgram())) return;
    core::PtRequest r;
    if (id == 2511 && m_logic.OnOk(&r)) Send(r);
    if (id == 2510) PostClose(kOpenViewer, core::kPtSchedulerClosed);
    if (id == 2511 || id == 2512) PostClose(0, core::kPtSchedulerClosed);
  }
  void OnValueEdit(uint32_t wParam, int32_t code) override { m_logic.OnValueEdit(wParam, code); }
  void OnValueEntered(uint32_t id, int32_t v) override {
    m_logic.OnValueEntered(id, v);
    Looks();
    Invalidate(FALSE);
  }
  void OnPaintOver(HDC dc) override {
    for (int i = 0; i < 3; ++i) {
      const core::PtProgramSchedulerPage::Picture p = m_logic.RepeatPicture(i);
      if (p.bitmap == 0) continue;
      fw::CBitmap bmp = tbx_pictures::Load(m_pOwner->PageLibrary(), p.bitmap);
      tbx_pictures::Draw(dc, bmp, p.x, p.y);
    }
  }

private:
  // The repeat range draws in the other digits while repeating is off.
  void Looks() {
    for (UINT id : {2503u, 2504u})
      if (CWndProgTypePanel* p = Panel(id)) {
        p->SetAltDigits(m_logic.AltDigits());
        p->Invalidate(FALSE);
      }
  }
  core::PtProgramSchedulerPage m_logic;
};

// ---- reset ---------------------------------------------------------------

class CWndProgTypeProgramSetReset : public CProgTypeSettingsPage {
public:
  CWndProgTypeProgramSetReset(CDlgProgTypeBase* owner, const CProgTypeProgramState* state)
      : CProgTypeSettingsPage(owner, 117), m_pState(state) {}
  ~CWndProgTypeProgramSetReset() override {
    if (m_hWnd) DestroyWindow();
  }

protected:
  void OnCreatePage() override { AddOkCancel(2530, 2531); }
  void OnKey(UINT id) override {
    if (id == 2530) {
      const bool program = m_pState && m_pState->programNo >= 1 && m_pState->programNo <= core::kPtPrograms;
      if (SaidNothingToWrite(*this, SeriesOf(m_pOwner), program)) return;
      core::PtRequest r;
      if (m_pState && core::PtProgramResetWrite(SeriesOf(m_pOwner), m_pState->programNo, &r)) Send(r);
      PostClose(1, core::kPtResetClosed);
    } else if (id == 2531) {
      PostClose(0, core::kPtResetClosed);
    }
  }

private:
  const CProgTypeProgramState* m_pState;  // not owned
};

// ---- time events ---------------------------------------------------------

class CWndProgTypeProgramSetDOTimeEvt : public CProgTypeSettingsPage {
public:
  explicit CWndProgTypeProgramSetDOTimeEvt(CDlgProgTypeBase* owner)
      : CProgTypeSettingsPage(owner, 116), m_logic(ModelOf(owner)) {}
  ~CWndProgTypeProgramSetDOTimeEvt() override {
    if (m_hWnd) DestroyWindow();
  }
  void OnTimeEventReply(uint16_t kind, const uint8_t* data, uint32_t count) override {
    m_logic.OnReadReply(kind, data, count);
    Apply();
  }

protected:
  void OnCreatePage() override {
    static const PanelPlace kPlaces[4] = {{2550, {25, 41, 299, 74}, 221, 9},
                                          {2551, {25, 79, 299, 112}, 265, 8},
                                          {2552, {25, 117, 299, 150}, 241, 9},
                                          {2553, {25, 155, 299, 188}, 241, 9}};
    m_logic.Create();
    AddPanels(kPlaces, 4, [this](int i) { return &m_logic.Box(i); });
    AddOkCancel(2560, 2561);
    Apply();
  }
  void OnKey(UINT id) override {
    if (id == 2560)
      for (const core::PtRequest& r : m_logic.OnOk()) Send(r);
    if (id == 2560 || id == 2561) PostClose(0, core::kPtTimeEventClosed);
  }
  void OnValueEdit(uint32_t wParam, int32_t code) override { m_logic.OnValueEdit(wParam, code); }
  void OnValueEntered(uint32_t id, int32_t v) override { m_logic.OnValueEntered(id, v); }
  void OnTimer(UINT_PTR id) override {
    KillTimer(id);
    m_logic.OnTimer(static_cast<uint32_t>(id));
    Apply();
  }
  void OnDestroyPage() override {
    // The reads still due go with the page.
    for (UINT_PTR id = 1; id < core::kPtTimeEvents; ++id) KillTimer(id);
  }

private:
  void Apply() {
    core::PtTimeEventPage::Effects fx = m_logic.TakeEffects();
    for (const core::PtRequest& r : fx.requests) Send(r);
    for (const auto& t : fx.timers) SetTimer(t.first, t.second == 0 ? USER_TIMER_MINIMUM : t.second);
    SyncPanels();
  }
  core::PtTimeEventPage m_logic;
};

}  // namespace

CProgTypeSettingsPage* MakeProgramSettingsPage(UINT key, CDlgProgTypeBase* owner, const CProgTypeProgramState* state) {
  switch (key) {
    case 2420: return new CWndProgTypeProgramSetPara(owner, state);
    case 2421: return new CWndProgTypeProgramSetSteps(owner, state);
    case 2422: return new CWndProgTypeProgramSetScheduler(owner, state);
    case 2423: return new CWndProgTypeProgramSetReset(owner, state);
    case 2424: return new CWndProgTypeProgramSetDOTimeEvt(owner);
    default: return nullptr;
  }
}
