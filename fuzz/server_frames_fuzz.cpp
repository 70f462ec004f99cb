// Received bytes of the data-server link, delivered in pieces of any size:
// the assembler gives only frames whose STX and announced length match their
// size within its buffer, never more bytes than it was given, and the link
// fed the same bytes keeps its queue within bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "../tests/native/server_link_fakes.h"
#include "fuzz_support.h"
#include "server/server_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  core::ServerFrameAssembler a;
  serverfakes::Transport transport;
  serverfakes::Clock clock;
  serverfakes::Host host;
  serverfakes::Sheet sheet;
  core::ServerLink link(transport, clock, host);
  clock.link = &link;
  core::ServerAddresses addresses;
  addresses.hostName = L"h";
  link.SetAddresses(addresses);
  transport.answers[L"h"] = 3;
  host.windows[1001] = {0x0401, true};
  host.windows[2001] = {150, false};
  link.Start();
  clock.Advance(200);
  if (in.U8() & 1) link.SetSheet(&sheet);
  link.SendVersionToServer();

  size_t given = 0, taken = 0;
  while (!in.Empty()) {
    const size_t piece = 1 + in.U8() % 64;
    std::vector<uint8_t> bytes;
    while (bytes.size() < piece && !in.Empty()) bytes.push_back(in.U8());
    given += a.Append(bytes.data(), bytes.size());
    std::vector<uint8_t> frame;
    size_t keepAlives = 0;
    while (a.Next(&frame, &keepAlives) == core::ServerFrameAssembler::Event::kFrame) {
      fuzz::Check(frame.size() >= core::kServerFrameOverhead, "a frame has its header and ETX");
      fuzz::Check(frame[0] == core::kServerStx, "a frame starts with STX");
      fuzz::Check(core::FramePayloadLength(frame.data()) + core::kServerFrameOverhead == frame.size(),
                  "a frame is as long as it says");
      fuzz::Check(frame.size() <= core::ServerFrameAssembler::kCapacity, "a frame fits the buffer");
      taken += frame.size();
    }
    fuzz::Check(taken + keepAlives <= given, "no byte comes out twice");
    fuzz::Check(a.Buffered() <= core::ServerFrameAssembler::kCapacity, "the buffer holds its bytes");
    link.OnServerDataReceived(bytes.data(), bytes.size());
    fuzz::Check(link.Assembler().Buffered() <= core::ServerFrameAssembler::kCapacity, "the link's buffer too");
    fuzz::Check(link.Queue().Count() <= core::FrameQueue::kCapacity, "the queue stays bounded");
    clock.Advance(in.U8() * 100u);
  }
  return 0;
}
