// A device's line as the document drives the reply parser, for the stress
// test and the fuzz target: a stream of bytes in which every good reply the
// device sent is marked, cut into reads, with reply time-outs where the line
// went idle; the parser's actions are mapped back onto the stream, so that
// each frame it took is known by the bytes it came from.
//
// Panel requests go through the family dialog's pending requests as the
// document drives them (core::RoutePanelAction), on one clock: requests are
// written 500 ms apart, the device answers at 9600 baud, and each read is
// stamped by when the reader took it. So the count also says, for every
// untouched panel reply, whether it reached the request it answers.
//
// What it counts:
// - lost: a good reply the damage did not touch that was never taken;
// - invented: a frame taken that is no good reply (its CRC held by chance:
//   noise, a damaged reply or another slave's data that happens to carry
//   our address, a known function and a matching CRC);
// - lost to a collision: a good reply never taken with an invented frame
//   over some of its bytes or at most a receive buffer before it;
// - misread: the n-th panel reply handed out is not the n-th untouched
//   panel reply sent (a dialog would read it against the wrong request);
// - panel replies lost or misread at the requests: an untouched panel reply
//   the parser took that reached no request, or another request than its
//   own. Explained when an invented frame lay over or close before it, or
//   when it came with two requests of its shape waiting (the line cannot
//   tell them apart: its own request's time had run out).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "device/modbus_parser.h"
#include "panels/panel_reply_route.h"
#include "panels/pending_requests.h"

namespace line {

enum class ReplyKind : uint8_t {
  kStatus,     // the poll's status block
  kPanel,      // a read reply or write echo for the family dialog
  kException,  // an exception reply
  kUnrouted,   // a write echo of an LED or shaker device: framed, handed to nobody
};

// A reply the device sent: where it lies in the stream.
struct Reply {
  size_t offset = 0;
  size_t length = 0;
  ReplyKind kind = ReplyKind::kStatus;
  bool intact = true;  // its bytes reached the line whole and in one run, whatever the faults did
  bool clean = true;   // its round had no fault at all
  uint16_t tag = 0;    // a panel reply: the tag of the request it answers (0: none)
  // Whole in the stream, but not in one run in time (a stray address byte
  // long before a reply that lost its first byte): not untouched, yet no
  // invented frame when taken.
  bool split = false;
};

// A frame the parser took, by the stream bytes it came from.
struct Taken {
  size_t offset = 0;
  size_t length = 0;
  ReplyKind kind = ReplyKind::kStatus;
  uint16_t deliveredTag = 0;  // a panel reply: the tag of the request that took it (0: none)
  uint16_t refusedTag = 0;    // an exception: the tag of the request it took out (0: none)
  bool ambiguous = false;     // it answered two requests waiting
};

struct Tally {
  uint64_t replies = 0;  // good replies sent (unrouted echoes aside)
  uint64_t intact = 0;
  uint64_t clean = 0;          // of them, in rounds without any fault
  uint64_t damagedPanels = 0;  // panel replies a fault touched
  uint64_t taken = 0;          // good replies taken
  uint64_t lost = 0;
  uint64_t lostClean = 0;  // of them, in rounds without any fault
  uint64_t invented = 0;
  uint64_t lostToCollision = 0;
  uint64_t misread = 0;
  uint64_t misreadUnexplained = 0;  // misread, with what collisions explain left out
  uint64_t pops = 0;                // pending-request pops for damaged frames (kBadCrc) and UM read failures
  uint64_t chanceFrames = 0;        // clean replies with a frame of good CRC inside their own bytes
  uint64_t timeouts = 0;
  // At the requests: untouched panel replies with a request, and those the
  // parser took that reached no request or another one.
  uint64_t panelAsked = 0;
  uint64_t panelLost = 0;
  uint64_t panelLostUnexplained = 0;
  uint64_t panelMisread = 0;
  uint64_t panelMisreadUnexplained = 0;
  uint64_t panelAmbiguous = 0;  // of the lost and misread, those that came with two requests of their shape waiting

  void Add(const Tally& t) {
    replies += t.replies;
    intact += t.intact;
    clean += t.clean;
    damagedPanels += t.damagedPanels;
    chanceFrames += t.chanceFrames;
    taken += t.taken;
    lost += t.lost;
    lostClean += t.lostClean;
    invented += t.invented;
    lostToCollision += t.lostToCollision;
    misread += t.misread;
    misreadUnexplained += t.misreadUnexplained;
    pops += t.pops;
    timeouts += t.timeouts;
    panelAsked += t.panelAsked;
    panelLost += t.panelLost;
    panelLostUnexplained += t.panelLostUnexplained;
    panelMisread += t.panelMisread;
    panelMisreadUnexplained += t.panelMisreadUnexplained;
    panelAmbiguous += t.panelAmbiguous;
  }
  std::string Line() const {
    return "replies " + std::to_string(replies) + " (clean " + std::to_string(clean) + ", untouched " +
           std::to_string(intact) + "), taken " + std::to_string(taken) + ", lost " + std::to_string(lost) +
           " (in clean rounds " + std::to_string(lostClean) + "), invented " + std::to_string(invented) +
           " (good ones lost to them " + std::to_string(lostToCollision) + "), misread " + std::to_string(misread) +
           " (beyond collisions " + std::to_string(misreadUnexplained) + "), pops " + std::to_string(pops) + " for " +
           std::to_string(damagedPanels) + " damaged panel replies, reply time-outs " + std::to_string(timeouts) +
           "; at the requests: " + std::to_string(panelAsked) + " untouched panel replies, lost " +
           std::to_string(panelLost) + " (unexplained " + std::to_string(panelLostUnexplained) + "), misread " +
           std::to_string(panelMisread) + " (unexplained " + std::to_string(panelMisreadUnexplained) +
           "), with two requests of their shape waiting " + std::to_string(panelAmbiguous);
  }
};

// Drives one parser over a stream: Feed() each read in stream order,
// Timeout() where the line went idle with the poll unanswered; then Score().
class Run {
public:
  // pending: the family dialog's requests, or null for families without one.
  Run(core::ModbusReplyParser& parser, core::PendingRequests* pending) : m_parser(parser), m_pending(pending) {}

  void Feed(const uint8_t* bytes, size_t count, uint32_t arrivalMs = 0) {
    Account(m_parser.OnReceive(bytes, count, true, arrivalMs));
  }
  void Timeout() {
    ++m_timeouts;
    Account(m_parser.OnReplyTimeout(true));
  }
  // The line was quiet for the document's idle time with bytes held: what
  // the document does then (a head that may be the awaited status block is
  // left to the poll's time-out).
  void Idle(bool pollWaiting) {
    if (m_parser.HeldCount() == 0 || (pollWaiting && m_parser.HeldHeadMayBeStatus())) return;
    Account(m_parser.OnReplyTimeout(true));
  }

  const std::vector<Taken>& Frames() const { return m_taken; }

  // Whether the reply was taken as itself.
  bool WasTaken(const Reply& r) const {
    for (auto it = m_taken.rbegin(); it != m_taken.rend(); ++it) {
      if (it->offset + it->length <= r.offset) break;
      if (it->offset == r.offset && it->length == r.length && it->kind == r.kind) return true;
    }
    return false;
  }

  // Matches every frame taken against the replies sent (both in stream
  // order) and counts. Frames still held are not scored: call Timeout()
  // first when the line has gone idle.
  Tally Score(const std::vector<Reply>& sent) const {
    constexpr size_t kNone = SIZE_MAX;
    constexpr size_t kCollisionShadow = core::ModbusReplyParser::kBufferSize;
    Tally t;
    std::vector<const Taken*> takenAs(sent.size(), nullptr);
    std::vector<const Taken*> invented;
    t.pops = m_pops;
    t.timeouts = m_timeouts;
    std::vector<bool> matched(sent.size(), false), collided(sent.size(), false);
    std::vector<size_t> handed;  // panel frames in the order taken: the reply sent, or kNone when invented
    size_t j = 0;
    for (const Taken& f : m_taken) {
      while (j < sent.size() && sent[j].offset + sent[j].length <= f.offset) ++j;
      size_t index = kNone;
      if (j < sent.size() && (sent[j].intact || sent[j].split) && sent[j].offset == f.offset &&
          sent[j].length == f.length && sent[j].kind == f.kind) {
        index = j;
        matched[j] = true;
        takenAs[j] = &f;
      } else {
        ++t.invented;
        invented.push_back(&f);
        // What it took bytes of, and what lies close behind it: a frame taken
        // by chance may also have used up the read count a later reply needs.
        for (size_t k = j; k < sent.size() && sent[k].offset < f.offset + f.length + kCollisionShadow; ++k) {
          collided[k] = true;
        }
      }
      // A reassembled reply is neither handed out as an untouched one nor
      // expected.
      if (IsPanel(f.kind) && (index == kNone || sent[index].intact)) handed.push_back(index);
    }
    std::vector<size_t> expected;  // untouched panel replies in the order sent
    for (size_t i = 0; i < sent.size(); ++i) {
      const Reply& r = sent[i];
      if (r.kind == ReplyKind::kUnrouted) continue;
      ++t.replies;
      if (r.clean) ++t.clean;
      if (matched[i]) ++t.taken;
      if (!r.intact && IsPanel(r.kind)) ++t.damagedPanels;
      if (!r.intact) continue;
      ++t.intact;
      if (IsPanel(r.kind)) expected.push_back(i);
      if (matched[i]) continue;
      if (collided[i]) {
        ++t.lostToCollision;
      } else {
        ++t.lost;
        if (r.clean) ++t.lostClean;
      }
    }
    // Which reply took each request: a reply whose request another one took
    // is explained as that one is.
    std::vector<size_t> takerOf(size_t{UINT16_MAX} + 1, kNone);
    for (size_t i = 0; i < sent.size(); ++i) {
      if (takenAs[i] && takenAs[i]->deliveredTag != 0) takerOf[takenAs[i]->deliveredTag] = i;
    }
    // Requests an invented frame took, as a reply or as a refusal, however
    // long before their own replies came.
    std::vector<bool> takenByInvented(size_t{UINT16_MAX} + 1, false);
    for (const Taken* f : invented) {
      takenByInvented[f->deliveredTag] = f->deliveredTag != 0;
      if (f->refusedTag != 0) takenByInvented[f->refusedTag] = true;
    }
    for (size_t i = 0; i < sent.size(); ++i) {
      const Reply& r = sent[i];
      if (!m_pending || r.kind != ReplyKind::kPanel || !r.intact || r.tag == 0) continue;
      ++t.panelAsked;
      if (!matched[i]) continue;  // lost at the parser, counted above
      const Taken& f = *takenAs[i];
      if (f.deliveredTag == r.tag) continue;
      const size_t taker = takerOf[r.tag];
      const bool takenByAnother = taker != kNone && taker != i && (collided[taker] || takenAs[taker]->ambiguous);
      const bool explained = collided[i] || f.ambiguous || takenByAnother || takenByInvented[r.tag];
      if (f.ambiguous || takenByAnother) ++t.panelAmbiguous;
      if (f.deliveredTag == 0) {
        ++t.panelLost;
        if (!explained) ++t.panelLostUnexplained;
      } else {
        ++t.panelMisread;
        if (!explained) ++t.panelMisreadUnexplained;
      }
    }
    t.misread = Mismatches(handed, expected);
    // What collisions do not explain: invented frames taken out of the
    // handed ones, the good replies they took out of the expected ones.
    std::vector<size_t> genuine, survivors;
    for (size_t i : handed)
      if (i != kNone) genuine.push_back(i);
    for (size_t i : expected)
      if (matched[i] || !collided[i]) survivors.push_back(i);
    t.misreadUnexplained = Mismatches(genuine, survivors);
    return t;
  }

private:
  void Account(const std::vector<core::ParseAction>& actions) {
    for (const core::ParseAction& a : actions) {
      Taken f;
      f.offset = m_consumed;
      switch (a.kind) {
        case core::ParseActionKind::kPollReply:
          f.length = a.data.size() + 5;
          f.kind = ReplyKind::kStatus;
          break;
        case core::ParseActionKind::kPanelReply:
          f.length = a.form == core::ReplyForm::kRead ? a.size + 5 : 8;
          f.kind = ReplyKind::kPanel;
          if (m_pending) {
            size_t answering = 0;
            for (const core::PanelRequest& r : m_pending->Requests()) {
              const bool out = r.written && static_cast<int32_t>(a.arrivalMs - r.writtenAtMs) >= 0 &&
                               static_cast<int32_t>(a.arrivalMs - r.writtenAtMs) <= static_cast<int32_t>(r.timeoutMs);
              if (out && r.IsAnsweredBy(a.function, a.data.data(), a.size)) ++answering;
            }
            f.ambiguous = answering > 1;
            const core::PanelRoute route = core::RoutePanelAction(a, *m_pending);
            if (route.what == core::PanelRoute::Do::kDeliver) f.deliveredTag = route.tag;
          }
          break;
        case core::ParseActionKind::kException:
          f.length = 5;
          f.kind = ReplyKind::kException;
          break;
        case core::ParseActionKind::kDropped:
          if (a.dropReason == core::DropReason::kNotRouted) {
            f.length = a.droppedBytes;
            f.kind = ReplyKind::kUnrouted;
            break;
          }
          m_consumed += a.droppedBytes;
          continue;
        case core::ParseActionKind::kPopPending: {
          // Undeliverable replies never occur here (every reply is
          // deliverable); a pop without bytes is a damaged frame's charge.
          m_consumed += a.droppedBytes;
          if (a.popReason == core::PopReason::kBadCrc) ++m_pops;
          if (!m_pending) continue;
          std::vector<uint16_t> before;
          for (const core::PanelRequest& r : m_pending->Requests()) before.push_back(r.tag);
          core::RoutePanelAction(a, *m_pending);
          if (a.popReason == core::PopReason::kException && !m_taken.empty()) {
            // Which request the refusal took out.
            for (uint16_t tag : before) {
              bool left = false;
              for (const core::PanelRequest& r : m_pending->Requests()) left = left || r.tag == tag;
              if (!left) m_taken.back().refusedTag = tag;
            }
          }
          continue;
        }
        case core::ParseActionKind::kUmReadFailure:
          ++m_pops;
          if (m_pending) core::RoutePanelAction(a, *m_pending);
          continue;
      }
      m_consumed += f.length;
      m_taken.push_back(f);
    }
  }

  core::ModbusReplyParser& m_parser;
  core::PendingRequests* m_pending;
  size_t m_consumed = 0;
  uint64_t m_pops = 0;
  uint64_t m_timeouts = 0;
  std::vector<Taken> m_taken;

  static bool IsPanel(ReplyKind k) { return k == ReplyKind::kPanel || k == ReplyKind::kException; }
  // Positions where the n-th of one list is not the n-th of the other.
  static uint64_t Mismatches(const std::vector<size_t>& a, const std::vector<size_t>& b) {
    uint64_t n = 0;
    for (size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
      if (k >= a.size() || k >= b.size() || a[k] != b[k]) ++n;
    }
    return n;
  }
};

// ---- The device and its faults ----------------------------------------------

// Where the choices come from: a seeded generator for the stress test, the
// fuzzer's bytes for the fuzz target.
class Source {
public:
  // A number in 0..n-1 (0 for n <= 1).
  virtual uint32_t Below(uint32_t n) = 0;
  bool Chance(uint32_t percent) { return Below(100) < percent; }
  uint8_t Byte() { return static_cast<uint8_t>(Below(256)); }

protected:
  ~Source() = default;
};

// The stress test's source: a seeded generator, the same run every time.
class Seeded : public Source {
public:
  explicit Seeded(uint64_t seed) : m_random(seed) {}
  uint32_t Below(uint32_t n) override { return n <= 1 ? 0 : static_cast<uint32_t>(m_random() % n); }

private:
  std::mt19937_64 m_random;
};

inline void AppendCrc(std::vector<uint8_t>& frame) {
  uint16_t crc = 0xFFFF;
  for (uint8_t b : frame) {
    crc ^= b;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : (crc >> 1);
  }
  frame.push_back(static_cast<uint8_t>(crc & 0xFF));
  frame.push_back(static_cast<uint8_t>(crc >> 8));
}

// One piece of a round on the line: a reply of the device, or bytes that are
// none (noise, a stray byte, another slave's reply).
struct Segment {
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> original;  // a reply's bytes as the device sent them
  bool reply = false;
  ReplyKind kind = ReplyKind::kStatus;
  bool intact = true;
  uint16_t tag = 0;        // a panel reply: its request's tag
  double notBefore = 0.0;  // a reply: when the device has its request and has answered (ms)
};

// The faults a round may carry.
enum class Fault : uint8_t {
  kNoiseBurst,    // 1..24 bytes, heavy in slave addresses and function codes, between or inside replies
  kStrayAddress,  // the slave address alone before a reply
  kBitFlips,      // 1..3 bits of a reply
  kCut,           // a reply's tail missing
  kDroppedBytes,  // 1..3 bytes missing inside a reply
  kOtherSlave,    // another slave's whole reply, its data sometimes holding our address and a function
  kLostReply,     // a reply never sent
  kFlood,         // 100..2000 bytes of noise before a reply: seconds of line time
  kCount
};

// The clock of the line: 9600 baud, 11 bits a byte; the document's poll
// and panel writes 500 ms apart (the dialogs' pace between two requests of
// one reply length), a round every 1500 ms.
constexpr double kByteMs = 11.0 * 1000.0 / 9600.0;
constexpr uint32_t kWriteGapMs = 500;
constexpr uint32_t kRoundMs = 1500;
constexpr uint32_t kBaud = 9600;

// A device of one family at one slave address, and the document driving
// the parser and the family dialog's pending requests: each round writes
// the poll and panel requests 500 ms apart, the device answers each in
// order once it has it, half the rounds (faultPercent) carry faults, the
// reader cuts the bytes into reads of 1 to 400 stamped by when they were
// read, a line quiet for the document's idle time with bytes held frees
// them, and a poll left unanswered at the end of a round runs into the reply
// time-out.
class Device {
public:
  Device(uint32_t modelCode, uint8_t slave, Source& source, uint32_t faultPercent = 50)
      : m_parser(modelCode, slave),
        m_family(core::LinkFamilyOf(modelCode)),
        m_run(m_parser, core::HasReplyDialog(m_family) ? &m_pending : nullptr),
        m_slave(slave),
        m_status(core::StatusBlockBytes(m_family)),
        m_source(source),
        m_faultPercent(faultPercent) {}

  // One round on the line.
  void Round() {
    std::vector<Write> writes;
    std::vector<Segment> segments = Answers(writes);
    const bool faulty = m_source.Chance(m_faultPercent);
    if (faulty) {
      const uint32_t faults = 1 + m_source.Below(3);
      bool flooded = false;  // one flood a round: seconds of noise, never more than a reply may wait
      for (uint32_t i = 0; i < faults; ++i) {
        Fault fault = static_cast<Fault>(m_source.Below(uint32_t(Fault::kCount)));
        if (fault == Fault::kFlood && std::exchange(flooded, true)) fault = Fault::kNoiseBurst;
        Apply(fault, segments);
      }
    }
    // The bytes on the line and when each one has arrived.
    std::vector<uint8_t> bytes;
    std::vector<double> times;
    std::vector<size_t> starts;
    double at = std::max(m_lineFree, double(m_now));
    for (const Segment& s : segments) {
      starts.push_back(bytes.size());
      if (s.reply) at = std::max(at, s.notBefore);
      for (uint8_t b : s.bytes) {
        at += kByteMs;
        bytes.push_back(b);
        times.push_back(at);
      }
    }
    m_lineFree = at;
    size_t poll = SIZE_MAX;
    for (size_t i = 0; i < segments.size(); ++i) {
      const Segment& s = segments[i];
      if (!s.reply) continue;
      Reply r;
      r.offset = m_offset + starts[i];
      r.length = s.bytes.size();
      r.kind = s.kind;
      r.clean = !faulty;
      r.tag = s.tag;
      // A fault may leave the reply whole on the line all the same: a bit
      // flipped twice, a stray address byte beside the address, a dropped
      // first byte with a stray address right before it.
      // Looked for among its own bytes and the bytes between it and its
      // neighbour replies, never in theirs.
      size_t from = 0, to = bytes.size();
      for (size_t k = 0; k < segments.size(); ++k) {
        if (!segments[k].reply || segments[k].bytes.empty()) continue;
        if (k < i) from = starts[k] + segments[k].bytes.size();
        if (k > i) {
          to = starts[k];
          break;
        }
      }
      const auto found =
          std::search(bytes.begin() + long(from), bytes.begin() + long(to), s.original.begin(), s.original.end());
      if (found != bytes.begin() + long(to)) {
        r.offset = m_offset + size_t(found - bytes.begin());
        r.length = s.original.size();
        // In one run on the line also in time: a stray address byte sent
        // long before a reply that lost its own first byte only looks like it.
        const size_t first = size_t(found - bytes.begin());
        for (size_t k = first + 1; k < first + s.original.size(); ++k) {
          if (times[k] - times[k - 1] > 2 * kByteMs) r.split = true;
        }
        r.intact = !r.split;
      } else {
        r.intact = false;
      }
      if (s.kind == ReplyKind::kStatus && r.intact) poll = m_sent.size();
      if (!faulty) CountChanceFrames(s.bytes);
      m_sent.push_back(r);
    }
    // Writes and reads in the order of the clock.
    size_t w = 0;
    bool pollWaiting = false;
    for (size_t from = 0; from < bytes.size();) {
      // The reader takes what has come within one of its 100 ms turns, in
      // pieces of any size.
      size_t n = std::min(bytes.size() - from, size_t{ReadSize()});
      for (size_t k = 1; k < n; ++k) {
        if (times[from + k] > times[from] + 100) {
          n = k;
          break;
        }
      }
      const uint32_t stamp = std::max(m_lastRead, static_cast<uint32_t>(times[from + n - 1]) + m_source.Below(100));
      for (; w < writes.size() && writes[w].at <= stamp; ++w) pollWaiting = Do(writes[w]) || pollWaiting;
      if (m_lastRead != 0 && stamp - m_lastRead >= core::kLineIdleReleaseMs) m_run.Idle(pollWaiting);
      m_run.Feed(bytes.data() + from, n, stamp);
      if (poll != SIZE_MAX && m_run.WasTaken(m_sent[poll])) pollWaiting = false;
      m_lastRead = stamp;
      from += n;
    }
    for (; w < writes.size(); ++w) pollWaiting = Do(writes[w]) || pollWaiting;
    if (poll == SIZE_MAX || !m_run.WasTaken(m_sent[poll])) m_run.Timeout();
    // Now and then the line stays quiet longer than the idle time. The next
    // round starts once the device has sent what it owes: the window polls
    // again only when the poll is answered, and a line that carries seconds
    // of noise is not asked more on top of it.
    m_now += m_source.Chance(12) ? 2 * kRoundMs : kRoundMs;
    m_now = std::max(m_now, static_cast<uint32_t>(m_lineFree) + 100);
    if (m_now - m_lastRead >= core::kLineIdleReleaseMs) m_run.Idle(false);
    if (m_keepStream) m_stream.insert(m_stream.end(), bytes.begin(), bytes.end());
    m_offset += bytes.size();
  }

  // The line goes idle for good: what is held runs into the time-out.
  Tally Finish() {
    if (m_parser.HeldCount() > 0) m_run.Timeout();
    Tally t = m_run.Score(m_sent);
    t.chanceFrames = m_chanceFrames;
    return t;
  }
  core::ModbusReplyParser& Parser() { return m_parser; }
  // For a look at what went wrong: every byte sent, and the frames taken.
  void KeepStream() { m_keepStream = true; }
  const std::vector<uint8_t>& Stream() const { return m_stream; }
  const std::vector<Reply>& Sent() const { return m_sent; }
  const Run& Parsed() const { return m_run; }

private:
  // A request the document writes at `at`: the frame (CRC included) and,
  // for a family dialog's request, what the dialog keeps for it.
  struct Write {
    uint32_t at = 0;
    std::vector<uint8_t> frame;
    bool panel = false;
    core::PanelRequest request;
  };

  // Carries a write out; true for the poll.
  bool Do(const Write& w) {
    m_parser.OnRequestSent(w.frame.data(), w.frame.size());
    if (w.panel && core::HasReplyDialog(m_family)) {
      m_pending.Append(w.request);
      m_pending.Settle(true, core::FrameFate::kQueued);
      m_pending.OnWritten(w.frame.data(), w.frame.size(), w.at, kBaud);
    }
    return !w.panel;
  }

  uint32_t ReadSize() {
    // Most reads take a reply whole or more; many cut replies into small pieces.
    return m_source.Chance(50) ? 1 + m_source.Below(400) : 1 + m_source.Below(24);
  }

  std::vector<uint8_t> Random(size_t n) {
    std::vector<uint8_t> b(n);
    for (uint8_t& x : b) x = m_source.Byte();
    return b;
  }

  Segment Frame(std::vector<uint8_t> bytes, ReplyKind kind, uint32_t writtenAt) {
    AppendCrc(bytes);
    Segment s;
    s.bytes = std::move(bytes);
    s.original = s.bytes;
    s.reply = true;
    s.kind = kind;
    // The device answers 5 to 40 ms after the request's last byte.
    s.notBefore = writtenAt + 8 * kByteMs + 5 + m_source.Below(36);
    return s;
  }

  Write Request(std::vector<uint8_t> request, uint32_t at) {
    AppendCrc(request);
    Write w;
    w.at = at;
    w.frame = std::move(request);
    return w;
  }

  // Tags tell requests apart in the score; 0 is none.
  uint16_t NextTag() {
    if (++m_tag == 0) ++m_tag;
    return m_tag;
  }
  // The panel request's kind: for UM, now and then one whose damaged reply
  // starts the settings read over.
  uint16_t Kind() {
    if (m_family == core::LinkFamily::kUm && m_source.Chance(20)) return 6;
    return static_cast<uint16_t>(1 + m_source.Below(5));
  }

  // The poll and the panel requests of a round, as the device answers them.
  std::vector<Segment> Answers(std::vector<Write>& writes) {
    std::vector<Segment> out;
    const bool dialog = core::HasReplyDialog(m_family);
    const uint32_t panels = dialog ? 2 : m_source.Below(2);
    const uint32_t pollAt = m_source.Below(panels + 1);
    for (uint32_t i = 0; i <= panels; ++i) {
      const uint32_t at = m_now + i * kWriteGapMs;
      if (i == pollAt) {
        writes.push_back(Request({m_slave, 4, 0x03, 0xE1, 0, static_cast<uint8_t>(m_status / 2)}, at));
        std::vector<uint8_t> f = {m_slave, 4, m_status};
        const std::vector<uint8_t> data = Random(m_status);
        f.insert(f.end(), data.begin(), data.end());
        out.push_back(Frame(f, ReplyKind::kStatus, at));
        continue;
      }
      const uint32_t what = m_source.Below(dialog ? 10 : 3);
      const uint8_t reg = m_source.Byte();
      const uint16_t tag = NextTag();
      Write w;
      if (what == 0) {
        // The device refuses: an exception to a read or a write.
        const uint8_t function = m_source.Chance(50) ? 4 : 6;
        w = Request({m_slave, function, 0, reg, 0, 1}, at);
        w.request = function == 4 ? core::PanelRequest::Read(Kind(), reg, 1, tag)
                                  : core::PanelRequest::WriteRegister(Kind(), reg, 1);
        out.push_back(Frame({m_slave, static_cast<uint8_t>(0x80 | function), uint8_t(1 + m_source.Below(4))},
                            ReplyKind::kException, at));
      } else if (what <= 2 || !dialog) {
        // A write: its echo.
        const uint8_t function = m_source.Chance(70) ? 6 : 16;
        std::vector<uint8_t> echo = {m_slave, function, 0, reg, m_source.Byte(), m_source.Byte()};
        if (function == 16) echo[4] = 0, echo[5] = uint8_t(1 + m_source.Below(8));
        w = Request(echo, at);
        const uint16_t word = static_cast<uint16_t>(echo[4] << 8 | echo[5]);
        w.request = function == 6 ? core::PanelRequest::WriteRegister(Kind(), reg, word)
                                  : core::PanelRequest::WriteRegisters(Kind(), reg, word);
        out.push_back(Frame(echo, dialog ? ReplyKind::kPanel : ReplyKind::kUnrouted, at));
      } else {
        // A read of 1 to 60 registers; never one of the status block's size
        // (that read would be taken for a status block).
        uint8_t registers = static_cast<uint8_t>(1 + m_source.Below(60));
        if (registers * 2 == m_status) ++registers;
        w = Request({m_slave, 4, 0, reg, 0, registers}, at);
        w.request = core::PanelRequest::Read(Kind(), reg, registers, tag);
        std::vector<uint8_t> f = {m_slave, 4, static_cast<uint8_t>(registers * 2)};
        const std::vector<uint8_t> data = Random(registers * 2u);
        f.insert(f.end(), data.begin(), data.end());
        out.push_back(Frame(f, ReplyKind::kPanel, at));
      }
      // Writes carry no tag of their own: the score knows them by the one
      // given here.
      w.request.tag = tag;
      w.panel = true;
      writes.push_back(w);
      out.back().tag = dialog && out.back().kind == ReplyKind::kPanel ? tag : 0;
    }
    return out;
  }

  // A byte of noise: often the slave address or a function code, the bytes
  // that make false frame starts.
  uint8_t NoiseByte() {
    static const uint8_t kFunctions[] = {4, 6, 16, 0x80, 0x83, 0x84, 0x86, 3, 5, 0xB7};
    const uint32_t pick = m_source.Below(10);
    if (pick < 3) return m_slave;
    if (pick < 5) return kFunctions[m_source.Below(sizeof kFunctions)];
    if (pick < 6) return static_cast<uint8_t>(2 * (1 + m_source.Below(60)));  // a plausible byte count
    return m_source.Byte();
  }

  std::vector<size_t> ReplyIndices(const std::vector<Segment>& segments) const {
    std::vector<size_t> r;
    for (size_t i = 0; i < segments.size(); ++i)
      if (segments[i].reply && !segments[i].bytes.empty()) r.push_back(i);
    return r;
  }

  Segment Insert(std::vector<uint8_t> bytes) {
    Segment s;
    s.bytes = std::move(bytes);
    return s;
  }

  void Apply(Fault fault, std::vector<Segment>& segments) {
    const std::vector<size_t> replies = ReplyIndices(segments);
    const size_t gap = m_source.Below(uint32_t(segments.size() + 1));  // insert before this segment
    Segment* victim = replies.empty() ? nullptr : &segments[replies[m_source.Below(uint32_t(replies.size()))]];
    switch (fault) {
      case Fault::kNoiseBurst: {
        std::vector<uint8_t> noise(1 + m_source.Below(24));
        for (uint8_t& b : noise) b = NoiseByte();
        if (victim && m_source.Chance(30)) {
          // Inside a reply.
          const size_t at = 1 + m_source.Below(uint32_t(victim->bytes.size() - 1));
          victim->bytes.insert(victim->bytes.begin() + at, noise.begin(), noise.end());
        } else {
          segments.insert(segments.begin() + gap, Insert(noise));
        }
        break;
      }
      case Fault::kStrayAddress: segments.insert(segments.begin() + gap, Insert({m_slave})); break;
      case Fault::kBitFlips:
        if (!victim) break;
        for (uint32_t i = 0, n = 1 + m_source.Below(3); i < n; ++i) {
          victim->bytes[m_source.Below(uint32_t(victim->bytes.size()))] ^=
              static_cast<uint8_t>(1u << m_source.Below(8));
        }
        break;
      case Fault::kCut:
        if (!victim) break;
        victim->bytes.resize(1 + m_source.Below(uint32_t(victim->bytes.size() - 1)));
        break;
      case Fault::kDroppedBytes:
        if (!victim) break;
        for (uint32_t i = 0, n = 1 + m_source.Below(3); i < n && victim->bytes.size() > 1; ++i) {
          victim->bytes.erase(victim->bytes.begin() + m_source.Below(uint32_t(victim->bytes.size())));
        }
        break;
      case Fault::kOtherSlave: {
        uint8_t other = static_cast<uint8_t>(1 + m_source.Below(247));
        if (other == m_slave) other = static_cast<uint8_t>(other % 247 + 1);
        const uint8_t count = static_cast<uint8_t>(2 * (1 + m_source.Below(40)));
        std::vector<uint8_t> f = {other, 4, count};
        std::vector<uint8_t> data = Random(count);
        if (count >= 3 && m_source.Chance(50)) {
          // Our address and a known function inside its data.
          const size_t at = m_source.Below(count - 2);
          data[at] = m_slave;
          data[at + 1] = NoiseByte();
          data[at + 2] = NoiseByte();
        }
        f.insert(f.end(), data.begin(), data.end());
        AppendCrc(f);
        segments.insert(segments.begin() + gap, Insert(f));
        break;
      }
      case Fault::kLostReply:
        if (!victim) break;
        victim->bytes.clear();
        victim->reply = false;
        break;
      case Fault::kFlood: {
        // Mostly bytes that are no address, so that the flood costs line
        // time more than false heads.
        std::vector<uint8_t> noise(100 + m_source.Below(1901));
        for (uint8_t& b : noise) b = m_source.Chance(90) ? static_cast<uint8_t>(m_slave + 1 + m_source.Below(200)) : NoiseByte();
        segments.insert(segments.begin() + gap, Insert(noise));
        break;
      }
      case Fault::kCount: break;
    }
  }

  // Frames with a good CRC that start inside a reply and end inside it.
  void CountChanceFrames(const std::vector<uint8_t>& reply) {
    for (size_t at = 1; at + 5 <= reply.size(); ++at) {
      if (reply[at] != m_slave) continue;
      const uint8_t f = reply[at + 1];
      size_t length = 0;
      if (f == 4) length = size_t{reply[at + 2]} + 5;
      if (f == 6 || f == 16) length = 8;
      if (f >= 0x80 && f <= 0x86) length = 5;
      if (length == 0 || at + length > reply.size()) continue;
      std::vector<uint8_t> frame(reply.begin() + long(at), reply.begin() + long(at + length - 2));
      AppendCrc(frame);
      if (frame[length - 2] == reply[at + length - 2] && frame[length - 1] == reply[at + length - 1]) {
        ++m_chanceFrames;
        return;
      }
    }
  }

  core::ModbusReplyParser m_parser;
  core::LinkFamily m_family;
  core::PendingRequests m_pending;
  Run m_run;
  uint8_t m_slave;
  uint8_t m_status;
  Source& m_source;
  uint32_t m_faultPercent;
  size_t m_offset = 0;
  uint32_t m_now = 1000;      // the round's first write
  uint32_t m_lastRead = 0;    // the stamp of the last read
  double m_lineFree = 0.0;    // when the line is free for the device's next byte
  uint16_t m_tag = 0;
  std::vector<Reply> m_sent;
  uint64_t m_chanceFrames = 0;
  bool m_keepStream = false;
  std::vector<uint8_t> m_stream;
};

// The model codes the stress test and the fuzz target drive: one of each family.
constexpr uint32_t kFamilyCodes[] = {0x0401, 0x0601, 0x1101, 0x1601, 0xA120};
constexpr const char* kFamilyNames[] = {"LED", "shaker", "PT", "UM", "TBX"};
constexpr uint8_t kSlaves[] = {3, 4, 6, 16, 132};

}  // namespace line
