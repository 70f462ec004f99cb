// The main frame's Outlook bar lists: one Equipment List button per device
// window, and the Control List of the active device's panels and pages.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "ResString.h"
#include "app/LumovaApp.h"
#include "device/DeviceFrame.h"
#include "res/resource.h"
#include "shell/DeviceWindowDoc.h"
#include "shell/MainFrame.h"
#include "shell/WorkspaceObj.h"
#include "shell/control_list.h"

namespace {

constexpr COLORREF kImageMask = RGB(255, 0, 255);
constexpr wchar_t kAnimationValue[] = L"OutlookAnimation";

HIMAGELIST LoadImageStrip(UINT bitmapId, int size) {
  HBITMAP strip = static_cast<HBITMAP>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 12, 4);
  // A missing picture leaves its list empty: the buttons show text only.
  if (strip && list) ImageList_AddMasked(list, strip, kImageMask);
  if (strip) ::DeleteObject(strip);
  return list;
}

DWORD ReadAppDword(const wchar_t* name, DWORD fallback) {
  DWORD value = fallback, size = sizeof(value), type = 0;
  if (::RegGetValueW(HKEY_CURRENT_USER, theApp.m_strRegistryKey.c_str(), name, RRF_RT_REG_DWORD, &type, &value,
                     &size) != ERROR_SUCCESS)
    return fallback;
  return value;
}

void WriteAppDword(const wchar_t* name, DWORD value) {
  HKEY key = nullptr;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, theApp.m_strRegistryKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
    return;
  ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  ::RegCloseKey(key);
}

}  // namespace

void CMainFrame::LoadOutlookImages() {
  m_imlEquipment = LoadImageStrip(IDB_EQUIPMENT_IMAGES, 32);
  m_imlControl = LoadImageStrip(IDB_CONTROL_IMAGES, 32);
  // The pane pictures: 24 x 24 in the tab strip's 30-pixel tabs, 16 x 16
  // in the caption beside the active pane's title.
  m_imlTabs = LoadImageStrip(IDB_OUTLOOK_TABS_LARGE, 24);
  m_imlTabsSmall = LoadImageStrip(IDB_OUTLOOK_TABS_SMALL, 16);
  m_wndOutlookBar.SetPaneImages(m_nEquipmentPane, m_imlEquipment);
  m_wndOutlookBar.SetPaneImages(m_nControlPane, m_imlControl);
  m_wndOutlookBar.SetTabImages(m_imlTabs, m_imlTabsSmall);
  m_wndOutlookBar.EnableAnimation(ReadAppDword(kAnimationValue, 1) != 0);
}

void CMainFrame::SetOutlookAnimation(bool on) {
  m_wndOutlookBar.EnableAnimation(on);
  WriteAppDword(kAnimationValue, on ? 1 : 0);
}

void CMainFrame::AddOutlookButton(int pane, const std::wstring& label, uint32_t commandId, int image,
                                  uint32_t resourceNo, int list) {
  m_wndOutlookBar.AddButton(pane, label, commandId, image);
  std::vector<CWorkspaceObj*>& records = list == 0 ? m_lstEquipmentObj : m_lstControlObj;
  for (const CWorkspaceObj* obj : records)
    if (obj->m_nCommandId == commandId) return;
  records.push_back(new CWorkspaceObj(label, commandId, static_cast<uint32_t>(image), resourceNo));
}

void CMainFrame::RebuildControlList(uint32_t model, uint32_t deviceNumber, uint32_t mode) {
  const uint32_t category = deviceNumber / 1000;
  if (mode == 0) {
    if (category == 1 || category == 2)
      AddOutlookButton(m_nEquipmentPane, core::EquipmentButtonLabel(deviceNumber, model), deviceNumber,
                       core::EquipmentButtonImage(deviceNumber, model), 0, 0);
    m_nActiveDevice = deviceNumber;
  } else {
    RemoveEquipmentListItem(1, 0);
    for (const core::ControlEntry& entry : core::ControlListEntries(category, model))
      AddOutlookButton(m_nControlPane, entry.label, entry.id, entry.image, 0, 1);
  }
  RequestIdleUpdate();
}

void CMainFrame::RemoveEquipmentListItem(uint32_t mode, uint32_t deviceNumber) {
  if (mode == 1) {
    m_wndOutlookBar.RemoveAllButtons(m_nControlPane);
    for (CWorkspaceObj* obj : m_lstControlObj) delete obj;
    m_lstControlObj.clear();
    return;
  }
  auto it = std::find_if(m_lstEquipmentObj.begin(), m_lstEquipmentObj.end(),
                         [deviceNumber](const CWorkspaceObj* obj) { return obj->m_nCommandId == deviceNumber; });
  if (it != m_lstEquipmentObj.end()) {
    delete *it;
    m_lstEquipmentObj.erase(it);
  }
  m_wndOutlookBar.RemoveButton(m_nEquipmentPane, deviceNumber);
  if (m_lstEquipmentObj.empty()) {
    m_nActiveDevice = 0;
    m_nControlModel = 0;
    RemoveEquipmentListItem(1, 0);
  }
  RequestIdleUpdate();
}

void CMainFrame::OnEquipmentList(uint32_t deviceNumber) {
  m_nActiveDevice = deviceNumber;
  auto* doc = dynamic_cast<fw::CDocument*>(FindDeviceWindow(deviceNumber));
  if (doc && doc->GetFrame() && doc->GetFrame()->m_hWnd) {
    HWND child = doc->GetFrame()->m_hWnd;
    if (::IsIconic(child)) doc->GetFrame()->MDIRestore();
    doc->GetFrame()->MDIActivate();
  }
  if (IDeviceWindowDoc* device = FindDeviceWindow(deviceNumber)) RaisePanels(device);
  RequestIdleUpdate();
}

// The device's panels on show now (the idle pass hides the other devices'),
// in front of the frame.
void CMainFrame::RaisePanels(IDeviceWindowDoc* doc) {
  if (IsMinimisedPosition() || ::IsIconic(m_hWnd)) return;
  doc->ShowPanels(true);
  doc->BringPanelsToFront();
}

void CMainFrame::OnControlList(uint16_t id) {
  IDeviceWindowDoc* doc = FindDeviceWindow(m_nActiveDevice);
  if (!doc) return;
  core::ControlPanelState state = doc->GetControlState();
  state.alarm = m_nAlarm != 0;
  for (const core::ControlAction& action : core::ControlListActions(id, state)) {
    // An action may close the device's window (a message box runs messages).
    if (FindDeviceWindow(m_nActiveDevice) != doc) break;
    doc->DoControlAction(action);
  }
  if (id == core::kControlDisplay && FindDeviceWindow(m_nActiveDevice) == doc) RaisePanels(doc);
  RequestIdleUpdate();
}

void CMainFrame::OnIdleUpdate() {
  // Only the active device's panels are on screen, and the Control List is
  // the active device's.
  const bool minimised = IsMinimisedPosition() || ::IsIconic(m_hWnd);
  for (auto& category : m_mapDeviceWindows) {
    for (auto& entry : category.second) {
      IDeviceWindowDoc* doc = entry.second;
      if (!doc) continue;
      if (entry.first != m_nActiveDevice) {
        doc->ShowPanels(false);
        continue;
      }
      m_nActivePortOpen = doc->GetControlState().portOpen;
      if (doc->GetModel() != m_nControlModel) {
        m_nControlModel = doc->GetModel();
        RebuildControlList(m_nControlModel, entry.first, 1);
      }
      if (!minimised) doc->ShowPanels(true);
    }
  }
}

bool CMainFrame::UpdateListCommand(fw::CCmdUI& ui) {
  if (ui.id >= kFirstEquipmentCommand && ui.id <= kLastEquipmentCommand) {
    ui.Enable();
    ui.SetCheck(ui.id == m_nActiveDevice);
    return true;
  }
  if (ui.id >= kFirstControlCommand && ui.id <= kLastControlCommand) {
    ui.Enable();
    const IDeviceWindowDoc* doc = FindDeviceWindow(m_nActiveDevice);
    ui.SetCheck(doc && core::IsControlEntryChecked(static_cast<uint16_t>(ui.id), doc->GetControlState()));
    return true;
  }
  switch (ui.id) {
    case ID_OUTLOOK_LABELS:
      ui.Enable();
      ui.SetCheck(m_wndOutlookBar.AreTextLabelsEnabled());
      return true;
    case ID_OUTLOOK_ANIMATION:
      ui.Enable();
      ui.SetCheck(m_wndOutlookBar.IsAnimationEnabled());
      return true;
  }
  return false;
}

void CMainFrame::OnOutlookContextMenu(HWND from, POINT at) {
  if (!m_wndOutlookBar.m_hWnd || (from != m_wndOutlookBar.m_hWnd && !::IsChild(m_wndOutlookBar.m_hWnd, from))) return;
  HMENU menu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_OUTLOOK_POPUP));
  if (!menu) return;
  HMENU popup = ::GetSubMenu(menu, 0);
  if (at.x == -1 && at.y == -1) {  // from the keyboard: at the bar's corner
    RECT rc;
    m_wndOutlookBar.GetWindowRect(&rc);
    at = {rc.left + 8, rc.top + 8};
  }
  // The items show the frame's own command state.
  for (UINT id : {static_cast<UINT>(ID_OUTLOOK_LABELS), static_cast<UINT>(ID_OUTLOOK_ANIMATION),
                  static_cast<UINT>(ID_VIEW_OUTLOOKBAR), static_cast<UINT>(ID_VIEW_CUSTOMIZE)}) {
    fw::CCmdUI ui;
    ui.id = id;
    UpdateCmdUI(ui);
    ::EnableMenuItem(popup, id, MF_BYCOMMAND | (ui.handled && ui.enabled ? MF_ENABLED : MF_GRAYED));
    ::CheckMenuItem(popup, id, MF_BYCOMMAND | (ui.checked && id != ID_VIEW_OUTLOOKBAR ? MF_CHECKED : MF_UNCHECKED));
  }
  ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
  ::DestroyMenu(menu);
}
