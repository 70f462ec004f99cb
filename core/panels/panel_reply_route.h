// What the reply parser's panel actions do to a PT, UM or TBX dialog's
// pending requests. The dialog and the tests drive this one path: a reply
// goes to the request it answers, a refusal takes out the request it
// refused, a damaged frame marks a request of its shape, a reply the dialog
// cannot take now answers its request all the same, and a damaged UM read
// applies the UM read-failure rule.
#pragma once

#include <cstdint>

#include "device/modbus_parser.h"
#include "panels/pending_requests.h"

namespace core {

struct PanelRoute {
  enum class Do : uint8_t {
    kNothing,
    // Hand the reply on: OnReadReply with `kind` (never kRequestKindNone),
    // `tag`, and the action's function, data and size.
    kDeliver,
    // The UM read-failure rule: empty the packet queue, then kill and
    // restart the dialog's timer `umTimer` with kUmReadRetryMs. The
    // requests that never went out are already taken out.
    kRestartUmRead,
  };
  Do what = Do::kNothing;
  uint16_t kind = kRequestKindNone;
  uint16_t tag = 0;
  int umTimer = 0;
};

// Carries one parser action out on the family dialog's requests. Actions
// of other kinds (status blocks, exceptions, drops) do nothing here.
PanelRoute RoutePanelAction(const ParseAction& action, PendingRequests& pending);

}  // namespace core
