#include "shell/PowerMngr.h"

#include <utility>

#include "helpers/ProgramFolder.h"
#include "shell/ProfileIniStore.h"
#include "shell/power_policy.h"

const wchar_t CPowerMngr::kIniRelativePath[] = L"Config\\PowerMngr.ini";

namespace {

// The library's functions as it exports them; looked up by name because
// the library is loaded at run time, never linked.
using GetActivePwrSchemeFn = BOOLEAN(WINAPI*)(PUINT);
using GetCurrentPowerPoliciesFn = BOOLEAN(WINAPI*)(PGLOBAL_POWER_POLICY, PPOWER_POLICY);
using SetActivePwrSchemeFn = BOOLEAN(WINAPI*)(UINT, PGLOBAL_POWER_POLICY, PPOWER_POLICY);

template <class Fn>
Fn Lookup(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

// The power library behind the decisions, keeping what it reads in the
// manager's members.
class CPowerMngr::Scheme : public core::IPowerScheme {
public:
  explicit Scheme(CPowerMngr& owner) : m(owner) {}

  bool IsLoaded() const override { return m.m_hPowrProf != nullptr; }

  bool HasSetActive() override {
    m_set = Lookup<SetActivePwrSchemeFn>(m.m_hPowrProf, "SetActivePwrScheme");
    return m_set != nullptr;
  }

  bool ReadCurrent(core::PowerTimeouts* ac) override {
    auto getActive = Lookup<GetActivePwrSchemeFn>(m.m_hPowrProf, "GetActivePwrScheme");
    auto getPolicies = Lookup<GetCurrentPowerPoliciesFn>(m.m_hPowrProf, "GetCurrentPowerPolicies");
    if (!getActive || !getPolicies) return false;
    if (!getActive(&m.m_nActiveScheme)) return false;
    if (!getPolicies(&m.m_globalPolicy, &m.m_schemePolicy)) return false;
    ac->spinDown = m.m_schemePolicy.user.SpindownTimeoutAc;
    ac->video = m.m_schemePolicy.user.VideoTimeoutAc;
    ac->idle = m.m_schemePolicy.user.IdleTimeoutAc;
    return true;
  }

  bool SetActive(const core::PowerTimeouts& ac) override {
    // Only the mains-power time-outs change; battery values and every other
    // field stay as read.
    POWER_POLICY copy = m.m_schemePolicy;
    copy.user.IdleTimeoutAc = ac.idle;
    copy.user.VideoTimeoutAc = ac.video;
    copy.user.SpindownTimeoutAc = ac.spinDown;
    return m_set && m_set(m.m_nActiveScheme, &m.m_globalPolicy, &copy);
  }

  void Release() override {
    if (m.m_hPowrProf) ::FreeLibrary(m.m_hPowrProf);
    m.m_hPowrProf = nullptr;
  }

private:
  CPowerMngr& m;
  SetActivePwrSchemeFn m_set = nullptr;
};

CPowerMngr::CPowerMngr() : CPowerMngr(GetProgramFolder() + kIniRelativePath) {}

CPowerMngr::CPowerMngr(std::wstring iniPath) : m_strIniPath(std::move(iniPath)) {
  m_hPowrProf = ::LoadLibraryW(L"powrprof.dll");
}

CPowerMngr::~CPowerMngr() {
  // Apply keeps the library when it had nothing to change.
  if (m_hPowrProf) ::FreeLibrary(m_hPowrProf);
}

BOOL CPowerMngr::Apply(UINT on) {
  Scheme scheme(*this);
  CProfileIniStore ini(m_strIniPath);
  return core::ApplyPowerPolicy(on != 0, scheme, ini) ? TRUE : FALSE;
}
