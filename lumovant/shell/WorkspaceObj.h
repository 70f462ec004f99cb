// One button of an Outlook bar pane, as the frame records it: the text, the
// command the button sends and the two values stored with it (its image
// index and the number of the resource it stands for).
#pragma once
#include <cstdint>
#include <string>

class CWorkspaceObj {
public:
  CWorkspaceObj() = default;
  CWorkspaceObj(std::wstring label, uint32_t commandId, uint32_t imageIndex, uint32_t resourceNo)
      : m_strLabel(std::move(label)), m_nCommandId(commandId), m_nImageIndex(imageIndex), m_nResourceNo(resourceNo) {}
  virtual ~CWorkspaceObj() = default;

  std::wstring m_strLabel;
  uint32_t m_nCommandId = 0;
  uint32_t m_nImageIndex = 0;
  uint32_t m_nResourceNo = 0;
};
