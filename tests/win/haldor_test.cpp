// Modbus framing DLL: frames reach their owner window as WM_MODBUS_PACKET,
// CRC test of received frames. Expected CRCs were computed apart from our
// code (the Modbus standard's worked example and pymodbus).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "Haldor.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A hidden message-only window that records every WM_MODBUS_PACKET it gets,
// copying the bytes inside the handler as real owners must.
class FrameCatcher {
public:
  FrameCatcher() {
    static const wchar_t* kClass = L"HaldorTestFrameCatcher";
    static const bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = &FrameCatcher::Proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = kClass;
      return RegisterClassW(&wc) != 0;
    }();
    if (registered) {
      m_hwnd = CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
    }
  }
  ~FrameCatcher() {
    if (m_hwnd != nullptr) {
      DestroyWindow(m_hwnd);
    }
  }
  FrameCatcher(const FrameCatcher&) = delete;
  FrameCatcher& operator=(const FrameCatcher&) = delete;

  HWND hwnd() const { return m_hwnd; }
  std::vector<Bytes> frames;

private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<FrameCatcher*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_MODBUS_PACKET && self != nullptr) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(wParam);
      self->frames.emplace_back(bytes, bytes + lParam);
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }

  HWND m_hwnd = nullptr;
};

int Frame(const FrameCatcher& catcher, const Bytes& request) {
  return MakeMODBusPacket(catcher.hwnd(), request.data(), static_cast<int>(request.size() + 2));
}

TEST(HaldorMakePacket, DeliversEachFrameOnceInCallOrder) {
  FrameCatcher catcher;
  ASSERT_NE(catcher.hwnd(), nullptr);

  const Bytes readHolding = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A};
  const Bytes modelQuery = {0x05, 0x04, 0x0F, 0x9F, 0x00, 0x01};
  const Bytes writeMultiple = {0x11, 0x10, 0x00, 0x01, 0x00, 0x02, 0x04, 0x00, 0x0A, 0x01, 0x02};
  const Bytes requestCopy = readHolding;

  EXPECT_NE(Frame(catcher, readHolding), 0);
  EXPECT_NE(Frame(catcher, modelQuery), 0);
  EXPECT_NE(Frame(catcher, writeMultiple), 0);
  // The same request again must give the same frame: handlers compare a
  // reply's request with the last queued frame.
  EXPECT_NE(Frame(catcher, readHolding), 0);

  const std::vector<Bytes> expected = {
      {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD},
      {0x05, 0x04, 0x0F, 0x9F, 0x00, 0x01, 0x03, 0x74},
      {0x11, 0x10, 0x00, 0x01, 0x00, 0x02, 0x04, 0x00, 0x0A, 0x01, 0x02, 0xC6, 0xF0},
      {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD},
  };
  EXPECT_EQ(catcher.frames, expected);
  EXPECT_EQ(readHolding, requestCopy) << "the caller's request must not be changed";
}

TEST(HaldorMakePacket, ShortestAndLongestFramesAreDelivered) {
  FrameCatcher catcher;
  ASSERT_NE(catcher.hwnd(), nullptr);

  const Bytes single = {0x01};
  ASSERT_NE(Frame(catcher, single), 0);
  Bytes longest(HALDOR_MAX_FRAME - 2);
  for (size_t i = 0; i < longest.size(); ++i) {
    longest[i] = static_cast<uint8_t>(i * 7 + 1);
  }
  ASSERT_NE(Frame(catcher, longest), 0);

  ASSERT_EQ(catcher.frames.size(), 2u);
  EXPECT_EQ(catcher.frames[0], (Bytes{0x01, 0x7E, 0x80}));
  ASSERT_EQ(catcher.frames[1].size(), static_cast<size_t>(HALDOR_MAX_FRAME));
  EXPECT_TRUE(std::equal(longest.begin(), longest.end(), catcher.frames[1].begin()));
  EXPECT_NE(GetCRCCheck(catcher.frames[1].data(), HALDOR_MAX_FRAME), 0);
}

TEST(HaldorMakePacket, RefusedCallsDeliverNothing) {
  FrameCatcher catcher;
  ASSERT_NE(catcher.hwnd(), nullptr);
  // A handle that was a window once: frames must not go to a stale owner.
  HWND gone =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(gone, nullptr);
  DestroyWindow(gone);

  Bytes request(HALDOR_MAX_FRAME + 8, 0x01);
  struct Case {
    const char* what;
    HWND owner;
    const unsigned char* bytes;
    int frameLength;
  };
  const Case cases[] = {
      {"length 2: no room for an address", catcher.hwnd(), request.data(), 2},
      {"length 0", catcher.hwnd(), request.data(), 0},
      {"negative length", catcher.hwnd(), request.data(), -1},
      {"most negative length", catcher.hwnd(), request.data(), INT_MIN},
      {"one past the longest frame", catcher.hwnd(), request.data(), HALDOR_MAX_FRAME + 1},
      {"huge length", catcher.hwnd(), request.data(), INT_MAX},
      {"null request", catcher.hwnd(), nullptr, 8},
      {"null owner", nullptr, request.data(), 8},
      {"destroyed owner", gone, request.data(), 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeMODBusPacket(c.owner, c.bytes, c.frameLength), 0) << c.what;
  }
  EXPECT_TRUE(catcher.frames.empty());
}

TEST(HaldorCrcCheck, GoodBadAndShortFrames) {
  const Bytes good = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD};
  const Bytes reply = {0x05, 0x04, 0x02, 0x05, 0x00, 0x4B, 0xA0};
  struct Case {
    const char* what;
    Bytes frame;
    int expected;
  };
  const Case cases[] = {
      {"request with its CRC", good, 1},
      {"model-code reply", reply, 1},
      {"shortest frame", {0x01, 0x7E, 0x80}, 1},
      {"CRC bytes swapped", {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xCD, 0xC5}, 0},
      {"CRC low byte off by one", {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC4, 0xCD}, 0},
      {"CRC high byte off by one", {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCC}, 0},
      {"data byte changed", {0x01, 0x03, 0x00, 0x01, 0x00, 0x0A, 0xC5, 0xCD}, 0},
      {"last byte missing", {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5}, 0},
      {"all zero", Bytes(8, 0x00), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetCRCCheck(c.frame.data(), static_cast<int>(c.frame.size())) != 0, c.expected != 0) << c.what;
  }

  // Lengths that leave no byte in front of the CRC, or no frame at all.
  const int shortLengths[] = {2, 1, 0, -1, INT_MIN};
  for (int length : shortLengths) {
    EXPECT_EQ(GetCRCCheck(good.data(), length), 0) << "length " << length;
  }
  EXPECT_EQ(GetCRCCheck(nullptr, 8), 0);
  // Only the given length counts: a good frame inside a longer buffer.
  const Bytes padded = {0x05, 0x04, 0x02, 0x05, 0x00, 0x4B, 0xA0, 0xFF, 0xFF};
  EXPECT_NE(GetCRCCheck(padded.data(), 7), 0);
  EXPECT_EQ(GetCRCCheck(padded.data(), 9), 0);
}

}  // namespace
