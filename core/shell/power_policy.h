// Keep-awake decisions: while the main program runs, the user's mains-power
// disk, monitor and idle time-outs are set to "never"; at its regular end the
// user's own values come back. The user's values wait in a settings file
// together with a flag that says whose values are in force:
//   "1"            the user's own values are in force
//   "0"            the program's values (never) are in force and the file
//                  holds the user's values (also after a run that ended
//                  abnormally: the next regular end restores them)
//   missing/empty  nothing is ever read or changed
// The platform calls sit behind IPowerScheme so the table and the order of
// the writes can be checked without the system's power library.
#pragma once
#include <cstdint>

#include "ini/ini.h"

namespace core {

extern const wchar_t kPowerSection[];      // "PWR_MANAGER"
extern const wchar_t kPowerSpinDownKey[];  // "SPIN_DOWN_TIME_OUT"
extern const wchar_t kPowerVideoKey[];     // "VIDEO_TIME_OUT"
extern const wchar_t kPowerIdleKey[];      // "IDLE_TIME_OUT"
extern const wchar_t kPowerFlagKey[];      // "CHECK_USER_DEFINE_ROLL_BACK"

// The three mains-power time-outs of the user policy, in seconds as the
// platform stores them; 0 is "never".
struct PowerTimeouts {
  uint32_t spinDown = 0;
  uint32_t video = 0;
  uint32_t idle = 0;
};

// The power library as the decisions see it. One object serves one Apply.
class IPowerScheme {
public:
  virtual ~IPowerScheme() = default;
  // The library was loaded.
  virtual bool IsLoaded() const = 0;
  // The function that makes a scheme active can be found.
  virtual bool HasSetActive() = 0;
  // Finds the two reading functions, gets the active scheme and the current
  // global and scheme policies, and reports the scheme policy's mains-power
  // time-outs. False when a function is missing or a call fails.
  virtual bool ReadCurrent(PowerTimeouts* ac) = 0;
  // Makes active a copy of the policy ReadCurrent got with only the three
  // mains-power time-outs replaced. False when the call fails.
  virtual bool SetActive(const PowerTimeouts& ac) = 0;
  // Frees the library; nothing works after it.
  virtual void Release() = 0;
};

// keepAwake true at the frame's creation, false at its destruction. False
// when the library or one of its functions is missing or a platform call
// fails (the file is then not written); true otherwise, also when nothing
// had to change.
bool ApplyPowerPolicy(bool keepAwake, IPowerScheme& power, IIniStore& ini);

}  // namespace core
