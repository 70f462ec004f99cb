#include "options/account_input.h"

#include "options/email_address.h"
#include "server/account_frames.h"

namespace core {

bool AccountOkAfterEdit(AccountDialogMode mode, const std::string& first, const std::string& second, bool editedFirst) {
  if (mode == AccountDialogMode::kCreateId)
    return IsValidEmailAddress(first) && second.size() >= kMinAccountPasswordChars;
  const std::string& edited = editedFirst ? first : second;
  return edited.size() >= kMinAccountPasswordChars && first == second;
}

bool AccountOkAfterCheck(const std::string& password, const std::string& confirm) {
  if (password.empty() && confirm.empty()) return true;
  return password == confirm && password.size() >= kMinAccountPasswordChars;
}

std::wstring AccountInputTooLong(const std::string& id, const std::string& password) {
  if (id.size() > kMaxAccountIdBytes)
    return L"The ID can have at most " + std::to_wstring(kMaxAccountIdBytes) + L" characters.";
  if (password.size() > kMaxAccountPasswordBytes)
    return L"The password can have at most " + std::to_wstring(kMaxAccountPasswordBytes) + L" characters.";
  return std::wstring();
}

}  // namespace core
