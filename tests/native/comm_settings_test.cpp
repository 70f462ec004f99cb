// The Connection dialog's decisions: registry entries to port items, and
// selections to the serial library's open arguments or a refusal.
#include "shell/comm_settings.h"

#include <gtest/gtest.h>

using core::CommError;
using core::CommSelection;
using core::CommSettings;

TEST(CommSettings, RegistryPortNamesAreBoundedBeforeUse) {
  const struct {
    const wchar_t* data;
    int port;
  } cases[] = {
      {L"COM1", 1},   {L"COM7", 7},        {L"COM255", 255}, {L"COM260", 260}, {L"COM261", 0},
      {L"COM300", 0}, {L"COM0", 0},        {L"COMx", 0},     {L"COM", 0},      {L"", 0},
      {L"COM7 ", 0},  {L"\\\\.\\COM7", 0}, {L"com7", 0},     {L"COM-1", 0},    {L"COM99999999999999999999", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "data " << std::wstring(c.data).size() << " chars");
    EXPECT_EQ(core::ParseRegistryPortName(c.data), c.port);
  }
}

TEST(CommSettings, UsbPortsAreMarkedByTheLastNameComponent) {
  EXPECT_TRUE(core::IsUsbPortValueName(L"\\Device\\VCP0"));
  EXPECT_TRUE(core::IsUsbPortValueName(L"VCP1"));
  EXPECT_FALSE(core::IsUsbPortValueName(L"\\Device\\vcp0"));
  EXPECT_FALSE(core::IsUsbPortValueName(L"\\VCP\\Serial0"));
  EXPECT_FALSE(core::IsUsbPortValueName(L"\\Device\\Serial0"));
  EXPECT_FALSE(core::IsUsbPortValueName(L"\\Device\\"));

  const std::wstring item = core::PortListItem(L"COM7", true);
  EXPECT_EQ(item, L"COM7\t[USB]");
  EXPECT_EQ(core::PortListItem(L"COM3", false), L"COM3");
  // Opening the USB item uses port 7: the suffix does not count.
  EXPECT_EQ(core::PortNumberFromItem(item), 7);
  EXPECT_EQ(core::PortNumberFromItem(L""), 0);
  EXPECT_EQ(core::PortNumberFromItem(L"COM"), 0);
  EXPECT_EQ(core::PortNumberFromItem(L"COMabc"), 0);
}

TEST(CommSettings, DefaultsGiveNineSixHundredEightNoneOne) {
  CommSelection sel{L"COM6", L"9600", core::kDefaultByteSizeIndex, core::kDefaultParityIndex,
                    core::kDefaultStopBitsIndex};
  CommSettings s;
  ASSERT_EQ(core::DecideCommSettings(sel, &s), CommError::kNone);
  EXPECT_EQ(s.port, 6);
  EXPECT_EQ(s.baud, 9600);
  EXPECT_EQ(s.byteSize, 8);
  EXPECT_EQ(s.parity, 0);
  EXPECT_EQ(s.stopBits, 0);
}

TEST(CommSettings, ParityAndStopBitIndexesMapToLibraryCodes) {
  const int parityCode[] = {2, 3, 0, 1, 4};  // Even, Mark, No parity, Odd, Space
  for (int i = 0; i < 5; ++i) {
    CommSettings s;
    ASSERT_EQ(core::DecideCommSettings({L"COM1", L"115200", 0, i, 2}, &s), CommError::kNone);
    EXPECT_EQ(s.parity, parityCode[i]) << "index " << i;
    EXPECT_EQ(s.byteSize, 4);
    EXPECT_EQ(s.stopBits, 2);
  }
}

TEST(CommSettings, BadSelectionsAreRefusedWithTheirMessageInOrder) {
  const struct {
    CommSelection sel;
    CommError error;
    const wchar_t* text;
  } cases[] = {
      {{L"", L"9600", 4, 2, 0}, CommError::kPort, L"Not available Send Port Number..."},
      {{L"COM256", L"9600", 4, 2, 0}, CommError::kPort, L"Not available Send Port Number..."},
      {{L"COM0", L"9600", 4, 2, 0}, CommError::kPort, L"Not available Send Port Number..."},
      // The port is checked before anything else.
      {{L"COM300", L"", -1, -1, -1}, CommError::kPort, L"Not available Send Port Number..."},
      {{L"COM255", L"", 4, 2, 0}, CommError::kBaud, L"Not available BaudRate(Send)..."},
      {{L"COM1", L"0", 4, 2, 0}, CommError::kBaud, L"Not available BaudRate(Send)..."},
      {{L"COM1", L"9600", -1, 2, 0}, CommError::kByteSize, L"Not available Byte Size(Send)..."},
      {{L"COM1", L"9600", 5, 2, 0}, CommError::kByteSize, L"Not available Byte Size(Send)..."},
      {{L"COM1", L"9600", 4, 5, 0}, CommError::kParity, L"Not available Parity(Send)..."},
      {{L"COM1", L"9600", 4, -1, 0}, CommError::kParity, L"Not available Parity(Send)..."},
      {{L"COM1", L"9600", 4, 2, 3}, CommError::kStopBits, L"Not available Stop Bits(Send)..."},
  };
  for (const auto& c : cases) {
    CommSettings s{99, 99, 99, 99, 99};
    EXPECT_EQ(core::DecideCommSettings(c.sel, &s), c.error);
    EXPECT_STREQ(core::CommErrorText(c.error), c.text);
    EXPECT_EQ(s.port, 99) << "a refusal leaves the output alone";
  }
  EXPECT_STREQ(core::CommErrorText(CommError::kOpenFailed), L"Port Open Error!");
}
