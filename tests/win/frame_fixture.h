// A main frame over a fresh program folder, for the tests of what happens
// inside it (device windows, data logs); closed with all its windows after
// each test.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <dbt.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "WinApp.h"
#include "app/LumovaApp.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "win_test_files.h"

// A port header as Windows builds it for WM_DEVICECHANGE.
inline std::vector<uint8_t> PortHeader(const std::wstring& name) {
  const size_t size = offsetof(DEV_BROADCAST_PORT_W, dbcp_name) + (name.size() + 1) * sizeof(wchar_t);
  std::vector<uint8_t> bytes(size, 0);
  auto* port = reinterpret_cast<DEV_BROADCAST_PORT_W*>(bytes.data());
  port->dbcp_size = static_cast<DWORD>(size);
  port->dbcp_devicetype = DBT_DEVTYP_PORT;
  std::memcpy(port->dbcp_name, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
  return bytes;
}

class FrameTest : public testing::Test {
protected:
  explicit FrameTest(const wchar_t* folderPrefix) : m_prefix(folderPrefix) {}
  void SetUp() override {
    m_dir = MakeTestDir(m_prefix);
    ASSERT_FALSE(m_dir.empty());
    auto* frame = new CMainFrame;
    frame->SetProgramFolder(m_dir);
    ASSERT_TRUE(frame->LoadFrame(IDR_MENU_MAIN));
    m_frame = frame;
  }
  void TearDown() override {
    if (m_frame && m_frame->IsWindow()) m_frame->SendMessage(WM_CLOSE);
    m_frame = nullptr;
    fw::RunDeferredDeletes();
    theApp.m_docTemplates.clear();
    RemoveTree(m_dir);
  }
  const wchar_t* m_prefix;
  std::wstring m_dir;
  CMainFrame* m_frame = nullptr;
};
