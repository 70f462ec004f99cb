// The receipt trace: when it is switched on, the moments at which a reply's
// sample was stored and at which the panels and the window were told of it,
// kept in memory and written to a file when the buffer fills and when the
// program ends. A measuring tool pairs them with its peers' send times.
//
// Switched on by the string value "Trace" under the program's registry key:
// the path of the file to write. The value is read once, at start; while it
// is absent or empty each call below is one test of a flag that never
// changes. UI thread only (where the documents take their replies).
#pragma once

#include <cstdint>
#include <string>

#include "trace/receipt_trace.h"

namespace trace {

extern bool g_bOn;

// Reads the switch under HKCU\registryKey; at most once a run.
void Start(const std::wstring& registryKey);
// Writes what is left; the trace is off afterwards.
void Finish();
void Record(core::ReceiptKind kind, int port, int slave);

// stored: whether the store took the sample (a sample it refused is no event).
inline void SampleStored(bool stored, int port, int slave) {
  if (g_bOn && stored) Record(core::ReceiptKind::kStored, port, slave);
}
inline void SampleShown(bool stored, int port, int slave) {
  if (g_bOn && stored) Record(core::ReceiptKind::kShown, port, slave);
}

}  // namespace trace
