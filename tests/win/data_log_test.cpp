// Data logs on the system's cryptographic provider, and loading them into
// windows of their own (File > Open's thread body and dropped files).
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "WinApp.h"
#include "app/LumovaApp.h"
#include "device/GraphDoc.h"
#include "device/GraphFormView.h"
#include "graph/GraphWnd.h"
#include "logs/Cryptograph.h"
#include "logs/DataLogThreads.h"
#include "logs/log_cipher.h"
#include "logs/log_codec.h"
#include "logs/log_settings.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "frame_fixture.h"

namespace {

std::vector<uint8_t> SampleBytes(int16_t sv, int16_t pv) {
  core::SampleRecord r;
  r.setValue = sv;
  r.presentValue = pv;
  r.heating = 60;
  r.year = 26;
  r.month = 12;
  r.day = 15;
  std::vector<uint8_t> bytes(core::SampleRecord::kSize);
  r.ToBytes(bytes.data());
  return bytes;
}

TEST(DataLogCipher, SystemProviderAgreesWithTheCore) {
  CCryptograph system;
  ASSERT_TRUE(system.Init(core::kDefaultLogPassword));
  ASSERT_TRUE(system.HasKey());
  core::CRc4LogCipher own;
  ASSERT_TRUE(own.Init(core::kDefaultLogPassword));

  std::vector<uint8_t> a = SampleBytes(3700, 2550), b = a;
  ASSERT_TRUE(system.EncryptBlock(a.data(), a.size()));
  ASSERT_TRUE(own.EncryptBlock(b.data(), b.size()));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, SampleBytes(3700, 2550));
  // Every block starts the key stream afresh: the same record enciphers to
  // the same bytes again, and the header block is the stream's first 12.
  std::vector<uint8_t> again = SampleBytes(3700, 2550);
  ASSERT_TRUE(system.EncryptBlock(again.data(), again.size()));
  EXPECT_EQ(again, a);
  ASSERT_TRUE(system.DecryptBlock(a.data(), a.size()));
  EXPECT_EQ(a, SampleBytes(3700, 2550));

  CCryptograph none;
  EXPECT_FALSE(none.Init(L""));
  uint8_t block[12] = {};
  EXPECT_FALSE(none.EncryptBlock(block, sizeof(block)));
}

class DataLogLoad : public FrameTest {
protected:
  DataLogLoad() : FrameTest(L"lumo-datalog-") {}
  // A log as the program writes it, with the header's count given apart.
  std::wstring WriteLog(const std::wstring& name, uint32_t deviceNumber, uint32_t model, uint32_t headerCount,
                        int records) {
    core::CRc4LogCipher cipher;
    cipher.Init(core::kDefaultLogPassword);
    struct Sink : core::ILogByteSink {
      std::string bytes;
      bool Write(const uint8_t* d, size_t n) override {
        bytes.append(reinterpret_cast<const char*>(d), n);
        return true;
      }
    } sink;
    core::CLogEncoder encoder(cipher, sink);
    encoder.WriteHeader({deviceNumber, model, headerCount});
    for (int i = 0; i < records; ++i) {
      std::vector<uint8_t> bytes = SampleBytes(static_cast<int16_t>(3700), static_cast<int16_t>(2500 + i));
      encoder.WriteRecord(core::SampleRecord::FromBytes(bytes.data()));
    }
    const std::wstring path = m_dir + name;
    EXPECT_TRUE(WriteAll(path, sink.bytes));
    return path;
  }
  // Waits, running messages, until the load's end (code 1006) has removed
  // the loading progress dialog.
  bool WaitForLoadEnd() {
    const ULONGLONG deadline = GetTickCount64() + 10000;
    while (GetTickCount64() < deadline) {
      fw::WaitWithMessagePump(20);
      if (!m_frame->m_pDlgProgress) return true;
    }
    return false;
  }
};

TEST_F(DataLogLoad, FileOpensInTheFirstFreeWindowWithItsSamples) {
  // Saved from window 1003; a header claiming 2^31 records holds three.
  const std::wstring path = WriteLog(L"run.lmx", 1003, 0x0101, 0x80000000u, 3);
  m_frame->OpenDataFile(path, TRUE);
  ASSERT_TRUE(WaitForLoadEnd());
  IDeviceWindowDoc* doc = m_frame->FindDeviceWindow(1001);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetPort(), 0);
  ASSERT_EQ(doc->Samples().Count(), 3u);
  core::SampleRecord last;
  ASSERT_TRUE(doc->Samples().Get(3, &last));
  EXPECT_EQ(last.presentValue, 2502);
  EXPECT_EQ(doc->WorkerCount(), 0);
  fw::WaitWithMessagePump(50);
  auto* graphDoc = dynamic_cast<CGraphDoc*>(doc);
  ASSERT_NE(graphDoc, nullptr);
  EXPECT_EQ(graphDoc->GetFormView()->GetGraph(0)->SampleCount(), 3u);
}

TEST_F(DataLogLoad, EmptyLogOpensAnEmptyWindowAndOthersAreRefused) {
  m_frame->OpenDataFile(WriteLog(L"empty.lmx", 1001, 0x0101, 0, 0), TRUE);
  ASSERT_TRUE(WaitForLoadEnd());
  ASSERT_NE(m_frame->FindDeviceWindow(1001), nullptr);
  EXPECT_EQ(m_frame->FindDeviceWindow(1001)->Samples().Count(), 0u);
  // The extension is tested case-sensitively.
  m_frame->OpenDataFile(WriteLog(L"upper.LMX", 1001, 0x0101, 1, 1), TRUE);
  ASSERT_TRUE(WaitForLoadEnd());
  EXPECT_EQ(m_frame->GetOpenWindowCount(), 1);
}

TEST_F(DataLogLoad, DroppedFileIsLoaded) {
  const std::wstring path = WriteLog(L"dropped.lmx", 2005, 1, 2, 2);
  const size_t chars = path.size() + 2;  // the list ends with an empty name
  HGLOBAL mem = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  ASSERT_NE(mem, nullptr);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(mem));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  memcpy(reinterpret_cast<uint8_t*>(drop) + sizeof(DROPFILES), path.c_str(), path.size() * sizeof(wchar_t));
  GlobalUnlock(mem);
  m_frame->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(mem), 0);  // the frame frees the drop
  ASSERT_TRUE(WaitForLoadEnd());
  IDeviceWindowDoc* doc = m_frame->FindDeviceWindow(2001);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->Samples().Count(), 2u);
}

// The text of the message box the loading thread shows over the frame,
// dismissed once read; empty when none came within waitMs.
std::wstring TakeLoadMessage(HWND frame, DWORD waitMs) {
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  while (GetTickCount64() < deadline) {
    fw::WaitWithMessagePump(20);
    for (HWND box = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); box;
         box = FindWindowExW(nullptr, box, L"#32770", nullptr)) {
      // The loading progress dialog is one too: a message box has its text
      // in a static of id 0xFFFF.
      if (GetWindow(box, GW_OWNER) != frame || !GetDlgItem(box, 0xFFFF)) continue;
      wchar_t text[1024] = {};
      GetDlgItemTextW(box, 0xFFFF, text, 1024);
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      return text;
    }
  }
  return std::wstring();
}

// A log of a device the catalogue does not know says so; it opens nothing.
TEST_F(DataLogLoad, LogOfAnUnknownModelSaysSo) {
  struct Case {
    uint32_t deviceNumber, model;
  };
  for (const Case& c : {Case{1001, 0x7777}, Case{2001, 250}, Case{3001, 0x0101}}) {
    SCOPED_TRACE(c.deviceNumber);
    m_frame->OpenDataFile(WriteLog(L"unknown.lmx", c.deviceNumber, c.model, 1, 1), TRUE);
    const std::wstring text = TakeLoadMessage(m_frame->m_hWnd, 10000);
    EXPECT_NE(text.find(L"names a device this program does not know."), std::wstring::npos) << text;
    EXPECT_EQ(text.find(L"no device window is free"), std::wstring::npos) << text;
    ASSERT_TRUE(WaitForLoadEnd());
    EXPECT_EQ(m_frame->GetOpenWindowCount(), 0);
  }
}

}  // namespace
