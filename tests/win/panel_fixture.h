// The fixture of the panel tests under Wine: a real main frame over a
// folder of its own, and the packet maker replaced by one that keeps every
// request with its owner.
#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "WinApp.h"
#include "app/Messages.h"
#include "modbus/ModbusMngr.h"
#include "panels/PanelHostDialog.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "win_test_files.h"

namespace panel_test {

struct Event {
  WPARAM wParam;
  LPARAM code;
};

// Requests as the packet maker sees them.
struct Captured {
  void* owner;
  std::vector<uint8_t> request;
  int frameLength;
  bool written = false;  // taken as written to the port (Reply)
};
inline std::vector<Captured> g_captured;
inline void CaptureMaker(void* owner, const uint8_t* request, int frameLength) {
  g_captured.push_back({owner, std::vector<uint8_t>(request, request + frameLength - 2), frameLength});
}

// The document's part for a dialog under test: every frame the dialog made
// so far goes out to the port now, then a reply arrives.
inline uint16_t Reply(CPanelHostDialog& dialog, uint8_t function, const uint8_t* data, uint32_t count) {
  const DWORD now = ::GetTickCount();
  for (Captured& c : g_captured) {
    if (c.written || c.owner != dialog.m_hWnd) continue;
    c.written = true;
    dialog.OnFrameWritten(c.request.data(), static_cast<uint32_t>(c.request.size()), now, 9600);
  }
  return dialog.DeliverReply(function, data, count, now);
}

// A real main frame over a folder of its own: the factories take it as
// g_pMainFrame. Its message loop never runs here, so what the panels post
// to it waits in the queue for Events().
class PanelTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_dir = MakeTestDir(L"lumo-panels-");
    ASSERT_FALSE(m_dir.empty());
    auto* frame = new CMainFrame;
    frame->SetProgramFolder(m_dir);
    if (!frame->LoadFrame(IDR_MENU_MAIN)) {
      delete frame;
      FAIL() << "no main frame";
    }
    m_frame = frame;
    ASSERT_EQ(g_pMainFrame, m_frame);
    g_captured.clear();
    SetModbusPacketMaker(&CaptureMaker);
  }
  void TearDown() override {
    SetModbusPacketMaker(nullptr);
    g_nTempScale = 0;
    if (m_frame && m_frame->IsWindow()) m_frame->DestroyWindow();  // deletes itself
    m_frame = nullptr;
    fw::RunDeferredDeletes();
    RemoveTree(m_dir);
  }

  // The WM_EQUIPMENT_EVENT messages waiting for the frame, taken out.
  std::vector<Event> Events() {
    std::vector<Event> events;
    MSG msg;
    while (PeekMessageW(&msg, m_frame->m_hWnd, WM_EQUIPMENT_EVENT, WM_EQUIPMENT_EVENT, PM_REMOVE))
      events.push_back({msg.wParam, msg.lParam});
    return events;
  }

  std::wstring m_dir;
  CMainFrame* m_frame = nullptr;
};

}  // namespace panel_test
