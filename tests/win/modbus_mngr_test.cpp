// The write builder through the program's glue and Haldor.dll: the frame
// reaches the owner window as WM_MODBUS_PACKET.
#include <gtest/gtest.h>

#include <vector>

#include "Haldor.h"
#include "Wnd.h"
#include "app/ModbusGlue.h"
#include "modbus/ModbusMngr.h"

namespace {
class PacketSink : public fw::CWnd {
public:
  std::vector<std::vector<uint8_t>> frames;

protected:
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_MODBUS_PACKET) {
      const auto* p = reinterpret_cast<const uint8_t*>(w);
      frames.emplace_back(p, p + l);  // the bytes live only during the handler
      return 0;
    }
    return CWnd::WindowProc(msg, w, l);
  }
};
}  // namespace

TEST(ModbusMngrWin, ValueAndBlockFramesReachTheOwner) {
  InstallModbusPacketMaker();
  ASSERT_TRUE(fw::CWnd::RegisterClass(L"modbus.sink"));
  PacketSink sink;
  ASSERT_TRUE(sink.CreateEx(0, L"modbus.sink", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
  CMODBusMngr mngr;
  ASSERT_TRUE(mngr.MakeWriteValueRequest(sink.m_hWnd, 5999, 1, false, 37.5));
  const uint8_t block[4] = {0x10, 0x0E, 0x00, 0x00};
  ASSERT_TRUE(mngr.MakeWriteBlockRequest(sink.m_hWnd, 41, block, 4, 5));
  ASSERT_EQ(sink.frames.size(), 2u);
  EXPECT_EQ(sink.frames[0], (std::vector<uint8_t>{0x01, 0x10, 0x17, 0x6F, 0x00, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00,
                                                  0x00, 0xC0, 0x42, 0x40, 0x26, 0x55}));
  ASSERT_EQ(sink.frames[1].size(), 13u);
  EXPECT_TRUE(GetCRCCheck(sink.frames[1].data(), 13));
  // An odd block is refused before it reaches the library.
  EXPECT_FALSE(mngr.MakeWriteBlockRequest(sink.m_hWnd, 41, block, 3, 5));
  EXPECT_EQ(sink.frames.size(), 2u);
}
