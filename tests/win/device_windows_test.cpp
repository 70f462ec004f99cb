// The frame's side of the device windows: numbers, the registry, the two
// roads that open a window (detection, a loaded file), the equipment events
// and the port arrival and removal messages.
#include <gtest/gtest.h>
#include <windows.h>
#include <dbt.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <thread>

#include "WinApp.h"
#include "crc/crc.h"
#include "device/GraphFormView.h"
#include "graph/GraphWnd.h"
#include "panels/EasterEggDlg.h"
#include "panels/PanelDialog.h"
#include "shell/PortGlobals.h"
#include "app/LumovaApp.h"
#include "app/Messages.h"
#include "catalogue/DeviceNumDetection.h"
#include "detect/detection.h"
#include "device/GraphDoc.h"
#include "res/resource.h"
#include "shell/DeviceWindowDoc.h"
#include "shell/DlgLinkProc.h"
#include "shell/FirmwareDlg.h"
#include "shell/MainFrame.h"
#include "frame_fixture.h"

namespace {

// A document that records what the frame asks of it.
struct RecordingDoc : IDeviceWindowDoc {
  uint32_t number = 0, model = 0;
  uint16_t port = 0;
  std::vector<uint32_t> closed;
  int disconnects = 0;
  std::vector<uint32_t> runs;
  std::vector<int32_t> ranges;
  uint32_t GetDeviceNumber() const override { return number; }
  uint32_t GetModel() const override { return model; }
  uint16_t GetPort() const override { return port; }
  void OnSettingsChanged() override {}
  void HidePanels() override {}
  void CreateGraphs() override {}
  void OpenMainPanel() override {}
  void OnPanelClosed(uint32_t code) override { closed.push_back(code); }
  void Disconnect() override { ++disconnects; }
  void SetDeviceRun(uint32_t run) override { runs.push_back(run); }
  void SetGraphRange(uint32_t graph, int32_t minimum, int32_t maximum) override {
    ranges.insert(ranges.end(), {static_cast<int32_t>(graph), minimum, maximum});
  }
  core::ControlPanelState GetControlState() const override {
    core::ControlPanelState s;
    s.category = number / 1000;
    s.modelCode = model;
    s.portOpen = port != 0;
    return s;
  }
  std::vector<core::ControlAction> actions;
  void DoControlAction(const core::ControlAction& action) override { actions.push_back(action); }
  void ShowPanels(bool show) override { shown += show ? 1 : 0; }
  void BringPanelsToFront() override { ++raised; }
  int shown = 0, raised = 0;
  core::SampleStore store;
  core::SampleStore& Samples() override { return store; }
  void ShowLoadedSamples() override {}
};

std::vector<std::wstring> MdiTitles(CMainFrame* f) {
  std::vector<std::wstring> titles;
  for (HWND child : f->GetMDIChildren()) {
    wchar_t text[256] = {};
    ::GetWindowTextW(child, text, 256);
    titles.push_back(text);
  }
  return titles;
}

class DeviceWindows : public FrameTest {
protected:
  DeviceWindows() : FrameTest(L"lumo-devwin-") {}
  void Open(uint32_t number, uint32_t model, uint16_t port = 0) {
    theApp.m_nPendingDeviceNumber = number;
    theApp.m_nPendingModel = model;
    theApp.m_nPendingPort = port;
    theApp.OpenEquipmentWindow();
  }
  void CloseWindowOf(uint32_t number) {
    auto* doc = dynamic_cast<fw::CDocument*>(m_frame->FindDeviceWindow(number));
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetFrame(), nullptr);
    doc->GetFrame()->SendMessage(WM_CLOSE);
    fw::RunDeferredDeletes();
  }
  LRESULT DeviceChange(WPARAM event, const std::wstring& name) {
    std::vector<uint8_t> header = PortHeader(name);
    return m_frame->SendMessage(WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(header.data()));
  }
};

TEST_F(DeviceWindows, NumbersTitlesAndTheRegistry) {
  CDeviceNumDetection catalogue;
  ASSERT_EQ(m_frame->AllocDeviceNumber(1000), 1001u);
  Open(1001, 0x0101);
  ASSERT_NE(m_frame->FindDeviceWindow(1001), nullptr);
  EXPECT_EQ(m_frame->GetModelCode(1001), 0x0101u);
  EXPECT_EQ(m_frame->AllocDeviceNumber(1000), 1002u);
  Open(1002, 0x0301);
  EXPECT_EQ(m_frame->GetOpenWindowCount(), 2);
  // The window opened last is the active device.
  EXPECT_EQ(m_frame->m_nActiveDevice, 1002u);
  // The pending record is cleared once the window is open.
  EXPECT_EQ(theApp.m_nPendingDeviceNumber, 0u);
  EXPECT_EQ(theApp.m_nPendingModel, 0u);

  CloseWindowOf(1001);
  EXPECT_EQ(m_frame->FindDeviceWindow(1001), nullptr);
  EXPECT_EQ(m_frame->GetModelCode(1001), 0u);
  EXPECT_EQ(m_frame->AllocDeviceNumber(1000), 1001u);

  // The old generation counts from 2001, named by its old model index.
  EXPECT_EQ(m_frame->AllocDeviceNumber(2000), 2001u);
  Open(2001, 1);
  EXPECT_EQ(m_frame->GetModelCode(2001), 1u);
  std::vector<std::wstring> titles = MdiTitles(m_frame);
  std::sort(titles.begin(), titles.end());
  std::vector<std::wstring> expected = {catalogue.GetModelName(0x0301) + L" - 2",
                                        catalogue.GetOldModelName(1) + L" - 1"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(titles, expected);

  // A registered number opens no second window; category 0 opens nothing.
  Open(2001, 1);
  Open(m_frame->AllocDeviceNumber(0), 0x7777);
  EXPECT_EQ(m_frame->GetMDIChildren().size(), 2u);
  EXPECT_EQ(theApp.m_nPendingDeviceNumber, 0u);
}

TEST_F(DeviceWindows, LoadedFileWindowHasNoPort) {
  // The answer is the new window's document, held for the loading thread.
  auto* held = reinterpret_cast<IDeviceWindowDoc*>(m_frame->SendMessage(WM_OPEN_LOADED_FILE, 1999, 0x0101));
  IDeviceWindowDoc* doc = m_frame->FindDeviceWindow(1001);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(held, doc);
  EXPECT_EQ(doc->WorkerCount(), 1);
  doc->ReleaseWorker();
  EXPECT_EQ(doc->GetPort(), 0);
  EXPECT_TRUE(m_frame->m_serial.Router().ConnectedEquipment().empty());
  // A file of no category opens nothing.
  EXPECT_EQ(m_frame->SendMessage(WM_OPEN_LOADED_FILE, 3001, 0x0101), 0);
  EXPECT_EQ(m_frame->GetOpenWindowCount(), 1);
}

TEST_F(DeviceWindows, DetectionResultOpensTheWindowWithItsPort) {
  // Mode 1 (the Connection dialog's port): no question.
  auto* result = new core::DetectionResult{1, 1, 9, 0x0101};
  m_frame->SendMessage(WM_EQUIPMENT_EVENT, reinterpret_cast<WPARAM>(result), 1000);
  IDeviceWindowDoc* doc = m_frame->FindDeviceWindow(1001);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetPort(), 9);
  uint32_t number = 0;
  EXPECT_TRUE(m_frame->m_serial.Router().FindConnectedDevice(9, &number));
  EXPECT_EQ(number, 1001u);
  EXPECT_NE(m_frame->m_pollFanout.FindView(1001), nullptr);
  // Nothing found: nothing opens.
  m_frame->SendMessage(WM_EQUIPMENT_EVENT, 0, 1000);
  EXPECT_EQ(m_frame->GetOpenWindowCount(), 1);
  // A result of an unknown model opens nothing and leaves no port mapped.
  auto* unknown = new core::DetectionResult{1, 1, 10, 0x7777};
  m_frame->SendMessage(WM_EQUIPMENT_EVENT, reinterpret_cast<WPARAM>(unknown), 1000);
  EXPECT_EQ(m_frame->GetOpenWindowCount(), 1);
  EXPECT_FALSE(m_frame->m_serial.Router().FindConnectedDevice(10, &number));

  // Disconnecting leaves the window open and registered, with no port.
  doc->Disconnect();
  EXPECT_EQ(doc->GetPort(), 0);
  EXPECT_FALSE(m_frame->m_serial.Router().FindConnectedDevice(9, &number));
  EXPECT_EQ(m_frame->FindDeviceWindow(1001), doc);
}

TEST_F(DeviceWindows, EventsAndCallsReachOnlyRegisteredDocuments) {
  RecordingDoc doc;
  doc.number = 1005;
  doc.model = 0x2703;
  ASSERT_TRUE(m_frame->AddDeviceWindow(1005, &doc));
  for (LPARAM code : {1003, 1004, 1005}) m_frame->SendMessage(WM_EQUIPMENT_EVENT, 1005, code);
  m_frame->SendMessage(WM_EQUIPMENT_EVENT, 1006 + 1000, 1003);  // not registered
  EXPECT_EQ(doc.closed, (std::vector<uint32_t>{1003, 1004, 1005}));

  m_frame->SetDeviceRun(1005, 1);
  m_frame->SetDeviceRun(1009, 1);
  EXPECT_EQ(doc.runs, std::vector<uint32_t>{1});
  m_frame->SetGraphRange(1005, 1, -20, 150);
  EXPECT_EQ(doc.ranges, (std::vector<int32_t>{1, -20, 150}));

  // Port removal disconnects the document of a connected port only.
  ASSERT_TRUE(m_frame->m_serial.Router().AddConnectedEquipment(1005, 9));
  DeviceChange(DBT_DEVICEREMOVECOMPLETE, L"COM8");
  EXPECT_EQ(doc.disconnects, 0);
  DeviceChange(DBT_DEVICEREMOVECOMPLETE, L"COM9");
  EXPECT_EQ(doc.disconnects, 1);
  m_frame->RemoveDeviceWindow(1005);
}

TEST_F(DeviceWindows, ArrivalStartsDetectionOnlyForAPortAndBelowTheLimit) {
  // Not a COM port, or a number no port has: nothing starts.
  for (const wchar_t* name : {L"LPT1", L"COM0", L"COM261", L"COMx", L""}) {
    DeviceChange(DBT_DEVICEARRIVAL, name);
    EXPECT_EQ(m_frame->m_pDlgLinkProc, nullptr) << std::wstring(name).size();
  }
  std::vector<RecordingDoc> docs(CMainFrame::kMaxOpenWindows);
  for (uint32_t i = 0; i < docs.size(); ++i) ASSERT_TRUE(m_frame->AddDeviceWindow(1001 + i, &docs[i]));
  DeviceChange(DBT_DEVICEARRIVAL, L"COM250");
  EXPECT_EQ(m_frame->m_pDlgLinkProc, nullptr);
  m_frame->RemoveDeviceWindow(1001);
  DeviceChange(DBT_DEVICEARRIVAL, L"COM250");
  EXPECT_NE(m_frame->m_pDlgLinkProc, nullptr);
  for (uint32_t i = 1; i < docs.size(); ++i) m_frame->RemoveDeviceWindow(1001 + i);
}

// A status reply of an LED device at slave: 19 registers, set value and
// process value as doubles in the PC's byte order inside the registers.
std::vector<uint8_t> LedStatusReply(uint8_t slave, double setValue, double presentValue) {
  std::vector<uint8_t> frame = {slave, 4, 38};
  std::vector<uint8_t> data(38, 0);
  memcpy(&data[0], &setValue, 8);
  memcpy(&data[8], &presentValue, 8);
  frame.insert(frame.end(), data.begin(), data.end());
  AppendModbusCrc(frame);
  return frame;
}

TEST_F(DeviceWindows, StatusReplyIsStoredShownAndFedToTheActivePanel) {
  SetPortOpen(9, true);  // as if its reader ran: samples are stored only then
  Open(1001, 0x0101, 9);
  auto* doc = dynamic_cast<CGraphDoc*>(m_frame->FindDeviceWindow(1001));
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc->GetMainPanel(), nullptr);  // opened with the window: it has a port
  ASSERT_EQ(doc->GetFormView()->GetGraphCount(), 2);

  std::vector<uint8_t> reply = LedStatusReply(9, 25.37, 24.5);
  // Garbage in front, and the reply split over two reads.
  std::vector<uint8_t> first = {0x55, 0x00};
  first.insert(first.end(), reply.begin(), reply.begin() + 20);
  doc->OnReceive(first.data(), static_cast<uint32_t>(first.size()));
  EXPECT_EQ(doc->Samples().Count(), 0u);
  doc->OnReceive(reply.data() + 20, static_cast<uint32_t>(reply.size() - 20));
  ASSERT_EQ(doc->Samples().Count(), 1u);
  core::SampleRecord sample;
  ASSERT_TRUE(doc->Samples().Get(1, &sample));
  EXPECT_EQ(sample.setValue, 2537);
  EXPECT_EQ(sample.presentValue, 2450);
  EXPECT_TRUE(doc->Link().Ready());
  EXPECT_EQ(doc->GetFormView()->GetGraph(0)->SampleCount(), 1u);
  ASSERT_TRUE(doc->GetMainPanel()->HasStatus());
  EXPECT_DOUBLE_EQ(doc->GetMainPanel()->GetLastStatus().GetF64(0), 25.37);

  // A reply with a bad CRC is dropped and the next good one is taken.
  std::vector<uint8_t> bad = reply;
  bad.back() ^= 0xFF;
  bad.insert(bad.end(), reply.begin(), reply.end());
  doc->OnReceive(bad.data(), static_cast<uint32_t>(bad.size()));
  EXPECT_EQ(doc->Samples().Count(), 2u);

  EXPECT_EQ(doc->GetFormView()->GetGraph(0)->SampleCount(), 2u);

  // A sample the store cannot take is not counted by the graphs.
  doc->Samples().SetCapacity(2);
  doc->OnReceive(reply.data(), static_cast<uint32_t>(reply.size()));
  EXPECT_EQ(doc->Samples().Count(), 2u);
  EXPECT_EQ(doc->GetFormView()->GetGraph(0)->SampleCount(), 2u);
  EXPECT_EQ(doc->GetFormView()->GetGraph(1)->SampleCount(), 2u);

  // With the port's flag clear a reply is decoded but not stored.
  SetPortOpen(9, false);
  doc->OnReceive(reply.data(), static_cast<uint32_t>(reply.size()));
  EXPECT_EQ(doc->Samples().Count(), 2u);
}

// The reply time-out gives up a reply begun and never finished: the resent
// poll's reply is not read behind a lone address byte of line noise.
TEST_F(DeviceWindows, ReplyTimeoutClearsAPartialReply) {
  SetPortOpen(9, true);
  Open(1001, 0x0101, 9);
  auto* doc = dynamic_cast<CGraphDoc*>(m_frame->FindDeviceWindow(1001));
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> noise = {9};
  doc->OnReceive(noise.data(), static_cast<uint32_t>(noise.size()));
  ::SendMessageW(doc->GetFormView()->m_hWnd, WM_TIMER, core::kReplyTimerId, 0);
  const std::vector<uint8_t> reply = LedStatusReply(9, 25.37, 24.5);
  doc->OnReceive(reply.data(), static_cast<uint32_t>(reply.size()));
  EXPECT_EQ(doc->Samples().Count(), 1u);
  SetPortOpen(9, false);
}

// A false head (address, 4, a count that reaches past everything that came)
// holds the reply behind it until the reply time-out; then the reply is
// stored and, as the poll was answered, nothing is resent.
TEST_F(DeviceWindows, ReplyTimeoutTakesTheReplyAFalseHeadHeldBack) {
  SetPortOpen(9, true);
  Open(1001, 0x0101, 9);
  auto* doc = dynamic_cast<CGraphDoc*>(m_frame->FindDeviceWindow(1001));
  ASSERT_NE(doc, nullptr);
  std::vector<uint8_t> bytes = {9, 4, 58};
  const std::vector<uint8_t> reply = LedStatusReply(9, 25.37, 24.5);
  bytes.insert(bytes.end(), reply.begin(), reply.end());
  doc->OnReceive(bytes.data(), static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(doc->Samples().Count(), 0u);
  ::SendMessageW(doc->GetFormView()->m_hWnd, WM_TIMER, core::kReplyTimerId, 0);
  EXPECT_EQ(doc->Samples().Count(), 1u);
  EXPECT_EQ(doc->Link().RetryCount(), 0u);
  EXPECT_TRUE(doc->Link().Ready());
  SetPortOpen(9, false);
}

// With no poll waiting, a head held for its rest is given up once the line
// has been quiet for a while: the reply it held back is taken without a
// reply time-out or a next poll.
TEST_F(DeviceWindows, QuietLineFreesTheReplyAFalseHeadHeldBack) {
  SetPortOpen(9, true);
  Open(1001, 0x0101, 9);
  auto* doc = dynamic_cast<CGraphDoc*>(m_frame->FindDeviceWindow(1001));
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->Link().Ready());
  std::vector<uint8_t> bytes = {9, 4, 58};
  const std::vector<uint8_t> reply = LedStatusReply(9, 25.37, 24.5);
  bytes.insert(bytes.end(), reply.begin(), reply.end());
  const DWORD start = ::GetTickCount();
  doc->OnReceive(bytes.data(), static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(doc->Samples().Count(), 0u);
  for (int i = 0; i < 200 && doc->Samples().Count() == 0; ++i) fw::WaitWithMessagePump(50);
  EXPECT_EQ(doc->Samples().Count(), 1u);
  EXPECT_GE(::GetTickCount() - start, core::kLineIdleReleaseMs - 20);
  EXPECT_EQ(doc->Link().RetryCount(), 0u);
  SetPortOpen(9, false);
}

TEST_F(DeviceWindows, ClosingWaitsForTheThreadsThatHoldTheDocument) {
  Open(1001, 0x0101);
  auto* doc = dynamic_cast<CGraphDoc*>(m_frame->FindDeviceWindow(1001));
  ASSERT_NE(doc, nullptr);
  HWND frame = doc->GetFrame()->m_hWnd;
  doc->AddWorker();
  volatile LONG released = 0;
  std::thread worker([doc, &released] {
    Sleep(300);
    // The document is still whole while its holder runs.
    released = doc->WorkerCount() == 1 ? 1 : -1;
    doc->ReleaseWorker();
  });
  ::SendMessageW(frame, WM_CLOSE, 0, 0);
  worker.join();
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(::IsWindow(frame));
  EXPECT_EQ(m_frame->FindDeviceWindow(1001), nullptr);
}

TEST_F(DeviceWindows, OutlookListsFollowTheOpenWindowsAndTheActiveDevice) {
  const int equipment = m_frame->m_nEquipmentPane, control = m_frame->m_nControlPane;
  auto& bar = m_frame->m_wndOutlookBar;
  Open(1001, 0x0101);
  fw::WaitWithMessagePump(50);  // the idle pass rebuilds the Control List
  ASSERT_EQ(bar.GetButtonCount(equipment), 1);
  EXPECT_EQ(bar.GetButtonCommand(equipment, 0), 1001u);
  EXPECT_EQ(m_frame->m_nActiveDevice, 1001u);
  EXPECT_EQ(bar.GetButtonCount(control), 3);  // CONTROLLER, TIMER, PROGRAM
  EXPECT_EQ(bar.GetButtonCommand(control, 0), 10000u);
  EXPECT_EQ(m_frame->GetControlListModel(), 0x0101u);

  Open(1002, 0x2701);
  fw::WaitWithMessagePump(50);
  EXPECT_EQ(bar.GetButtonCount(equipment), 2);
  ASSERT_EQ(bar.GetButtonCount(control), 1);  // DISPLAY only
  EXPECT_EQ(bar.GetButtonCommand(control, 0), 10006u);

  // A click on the first device's button makes it active again.
  m_frame->SendMessage(WM_COMMAND, 1001, 0);
  fw::WaitWithMessagePump(50);
  EXPECT_EQ(m_frame->m_nActiveDevice, 1001u);
  EXPECT_EQ(bar.GetButtonCount(control), 3);

  CloseWindowOf(1001);
  CloseWindowOf(1002);
  fw::WaitWithMessagePump(50);
  EXPECT_EQ(bar.GetButtonCount(equipment), 0);
  EXPECT_EQ(bar.GetButtonCount(control), 0);
  EXPECT_EQ(m_frame->m_nActiveDevice, 0u);
}

TEST_F(DeviceWindows, ControlListClickActsOnTheActiveDocument) {
  RecordingDoc doc;
  doc.number = 1001;
  doc.model = 0x0101;
  ASSERT_TRUE(m_frame->AddDeviceWindow(1001, &doc));
  m_frame->SendMessage(WM_COMMAND, 10000, 0);  // no active device yet: nothing
  EXPECT_TRUE(doc.actions.empty());
  m_frame->SendMessage(WM_SET_ACTIVE_DEVICE, 0, 1001);
  m_frame->SendMessage(WM_COMMAND, 10001, 0);
  // TIMER with the port closed opens nothing (and closes nothing: none is open).
  EXPECT_TRUE(doc.actions.empty());
  doc.port = 9;
  m_frame->SendMessage(WM_COMMAND, 10001, 0);
  EXPECT_EQ(doc.actions, (std::vector<core::ControlAction>{{core::ControlActionKind::OpenTimerPanel, 0}}));
  m_frame->RemoveDeviceWindow(1001);
}

// The device's Equipment List button and DISPLAY bring its panels on show
// to the front; the other entries leave them where they are.
TEST_F(DeviceWindows, EquipmentButtonAndDisplayBringThePanelsToTheFront) {
  RecordingDoc doc;
  doc.number = 1001;
  doc.model = 0x1601;
  doc.port = 9;
  ASSERT_TRUE(m_frame->AddDeviceWindow(1001, &doc));
  m_frame->SendMessage(WM_COMMAND, 1001, 0);
  EXPECT_EQ(m_frame->m_nActiveDevice, 1001u);
  EXPECT_EQ(doc.raised, 1);
  EXPECT_GE(doc.shown, 1) << "shown before they are raised";
  m_frame->SendMessage(WM_COMMAND, 10006, 0);
  EXPECT_EQ(doc.raised, 2);
  m_frame->SendMessage(WM_COMMAND, 10007, 0);
  EXPECT_EQ(doc.raised, 2);
  m_frame->RemoveDeviceWindow(1001);
}

// Each device window has a template of its own: it goes with the window.
TEST_F(DeviceWindows, TemplateIsFreedWithItsWindow) {
  theApp.m_docTemplates.clear();
  Open(1001, 0x0101);
  Open(1002, 0x0301);
  Open(2001, 1);
  EXPECT_EQ(theApp.m_docTemplates.size(), 3u);
  CloseWindowOf(1002);
  EXPECT_EQ(theApp.m_docTemplates.size(), 2u);
  CloseWindowOf(1001);
  CloseWindowOf(2001);
  EXPECT_TRUE(theApp.m_docTemplates.empty());
  // Opening and closing again does not pile them up.
  for (int i = 0; i < 3; ++i) {
    Open(1001, 0x0101);
    CloseWindowOf(1001);
  }
  EXPECT_TRUE(theApp.m_docTemplates.empty());
}

// A repeated arrival for a port that a device window uses starts no
// detection, which would end by closing the port under the window.
TEST_F(DeviceWindows, RepeatedArrivalForAConnectedPortIsIgnored) {
  RecordingDoc doc;
  doc.number = 1001;
  doc.model = 0x0101;
  doc.port = 9;
  ASSERT_TRUE(m_frame->AddDeviceWindow(1001, &doc));
  ASSERT_TRUE(m_frame->m_serial.Router().AddConnectedEquipment(1001, 9));
  DeviceChange(DBT_DEVICEARRIVAL, L"COM9");
  EXPECT_EQ(m_frame->m_pDlgLinkProc, nullptr);
  EXPECT_EQ(doc.disconnects, 0);
  uint32_t number = 0;
  EXPECT_TRUE(m_frame->m_serial.Router().FindConnectedDevice(9, &number));
  // Another port still gets its detection.
  DeviceChange(DBT_DEVICEARRIVAL, L"COM8");
  auto* detection = dynamic_cast<CDlgLinkProc*>(m_frame->m_pDlgLinkProc);
  ASSERT_NE(detection, nullptr);
  EXPECT_EQ(detection->GetPort(), 8);
  m_frame->RemoveDeviceWindow(1001);
}

// The port that the Connection dialog opened while a detection runs waits
// for that detection, then has its own, instead of being dropped open.
TEST_F(DeviceWindows, ConnectionPortWaitsForTheRunningDetection) {
  m_frame->ShowLinkProcDialog(248, 1);
  ASSERT_NE(m_frame->m_pDlgLinkProc, nullptr);
  // The Connection dialog's end, then the running detection's (nothing found).
  m_frame->PostMessage(WM_EQUIPMENT_EVENT, 249, kEventConnectionClosed);
  m_frame->PostMessage(WM_EQUIPMENT_EVENT, 0, kEventDetectionEnd);
  const ULONGLONG deadline = ::GetTickCount64() + 3000;
  CDlgLinkProc* detection = nullptr;
  while (::GetTickCount64() < deadline) {
    fw::WaitWithMessagePump(20);
    detection = dynamic_cast<CDlgLinkProc*>(m_frame->m_pDlgLinkProc);
    if (detection && detection->GetPort() == 249) break;
  }
  ASSERT_NE(detection, nullptr) << "the Connection dialog's port was dropped";
  EXPECT_EQ(detection->GetPort(), 249);
  EXPECT_EQ(detection->Detection().Mode(), core::DetectionMode::kConnectionDialog);
  EXPECT_EQ(m_frame->m_pDlgSetComm, nullptr);
  EXPECT_TRUE(::IsWindowEnabled(m_frame->m_hWnd));
}

// A second close of the main frame while a device window's close waits for
// a thread that holds its document: ignored, and the first close finishes.
TEST_F(DeviceWindows, SecondCloseOfTheFrameWhileAWindowWaitsIsIgnored) {
  Open(1001, 0x0101);
  auto* doc = dynamic_cast<CGraphDoc*>(m_frame->FindDeviceWindow(1001));
  ASSERT_NE(doc, nullptr);
  HWND main = m_frame->m_hWnd;
  HWND child = doc->GetFrame()->m_hWnd;
  doc->AddWorker();
  volatile LONG seen = 0;
  std::thread worker([&] {
    Sleep(300);
    ::PostMessageW(main, WM_CLOSE, 0, 0);  // runs inside the window's wait
    Sleep(400);
    // Both windows still stand while the document is held.
    seen = ::IsWindow(main) && ::IsWindow(child) && doc->WorkerCount() == 1 ? 1 : -1;
    doc->ReleaseWorker();
  });
  ::SendMessageW(main, WM_CLOSE, 0, 0);
  worker.join();
  EXPECT_EQ(seen, 1) << "the second close destroyed the frame under the first";
  EXPECT_FALSE(::IsWindow(child));
  EXPECT_FALSE(::IsWindow(main));
}

// The point of the caption where a press lands on the close box, found as
// the mouse finds it; false when the window has none.
bool FindCloseBox(HWND h, POINT* at) {
  RECT rc{};
  ::GetWindowRect(h, &rc);
  for (int y = rc.top; y < rc.top + 40; y += 2)
    for (int x = rc.right - 1; x > rc.right - 60; x -= 2)
      if (::SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
        *at = POINT{x, y};
        return true;
      }
  return false;
}

// Every child lies whole inside the client area: none is cut by the frame.
void ExpectChildrenInsideClient(HWND h) {
  RECT client{};
  ::GetClientRect(h, &client);
  for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    RECT rc{};
    ::GetWindowRect(c, &rc);
    ::MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_TRUE(rc.left >= 0 && rc.top >= 0 && rc.right <= client.right && rc.bottom <= client.bottom)
        << "child " << ::GetDlgCtrlID(c) << " at (" << rc.left << "," << rc.top << ")-(" << rc.right << ","
        << rc.bottom << ") in a client of " << client.right << " x " << client.bottom;
  }
}

// The small dialogs have a caption with their title and a close box; the
// firmware dialog closes by it as by WM_CLOSE: it goes, and the frame it
// disabled is enabled again.
TEST_F(DeviceWindows, SmallDialogsHaveACaptionAndCloseByTheirCloseBox) {
  SetPortOpen(9, true);
  Open(1001, 0x1101, 9);
  m_frame->SendMessage(WM_COMMAND, ID_TOOLS_FIRMWARE_UPGRADE, 0);
  CFirmwareDlg* firmware = m_frame->m_firmware.Dialog();
  ASSERT_NE(firmware, nullptr);
  firmware->ShowAndDisableOwner();  // as the boot loader's answer shows it
  EXPECT_FALSE(::IsWindowEnabled(m_frame->m_hWnd));

  EasterEggDlg pid(nullptr);
  ASSERT_TRUE(pid.Create(nullptr));
  RECT pidRect{};
  pid.GetWindowRect(&pidRect);
  EXPECT_EQ(pidRect.right - pidRect.left, 630);
  EXPECT_EQ(pidRect.bottom - pidRect.top, 460);

  const struct {
    HWND hwnd;
    const wchar_t* title;
  } dialogs[] = {{firmware->m_hWnd, L"Firmware Update Launcher"}, {pid.m_hWnd, L"Read/Write PID"}};
  for (const auto& d : dialogs) {
    wchar_t title[64] = {};
    ::GetWindowTextW(d.hwnd, title, 64);
    SCOPED_TRACE(testing::Message() << title);
    EXPECT_STREQ(title, d.title);
    const LONG_PTR style = ::GetWindowLongPtrW(d.hwnd, GWL_STYLE);
    EXPECT_EQ(style & WS_CAPTION, static_cast<LONG_PTR>(WS_CAPTION));
    EXPECT_TRUE(style & WS_SYSMENU);
    POINT box{};
    EXPECT_TRUE(FindCloseBox(d.hwnd, &box)) << "no close box";
    ExpectChildrenInsideClient(d.hwnd);
  }
  pid.DestroyWindow();

  // What a click on the close box sends.
  firmware->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  for (int i = 0; i < 100 && m_frame->m_firmware.Dialog(); ++i) fw::WaitWithMessagePump(20);
  EXPECT_EQ(m_frame->m_firmware.Dialog(), nullptr) << "the close box left the dialog";
  EXPECT_TRUE(::IsWindowEnabled(m_frame->m_hWnd));
  fw::RunDeferredDeletes();
  SetPortOpen(9, false);
}

}  // namespace
