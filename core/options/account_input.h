// The account dialog's checks: when its OK button may be pressed, and what
// is refused before any account frame is built.
#pragma once
#include <string>

namespace core {

enum class AccountDialogMode {
  kOwnPassword = 0,  // the master's new own password: password, confirmation
  kModify = 1,       // a slave's (or the logged-in slave's own) new data
  kCreateId = 2,     // a new master account: ID, password
};

constexpr size_t kMinAccountPasswordChars = 4;

// After a change of an edit: in kCreateId, first is the ID and second the
// password; otherwise first is the password, second its confirmation and
// editedFirst tells which of the two changed.
bool AccountOkAfterEdit(AccountDialogMode mode, const std::string& first, const std::string& second, bool editedFirst);

// After a click on a permission box (kModify): both password fields empty
// (the permissions change alone), or the same text of at least 4 characters.
bool AccountOkAfterCheck(const std::string& password, const std::string& confirm);

// The message to show, and keep the dialog open with, when an entered text
// is longer than the account block carries (ID 50, password 20 ANSI bytes);
// empty when the input fits. id is empty outside kCreateId.
std::wstring AccountInputTooLong(const std::string& id, const std::string& password);

}  // namespace core
