// The e-mail check the account dialogs use for a new master ID.
#pragma once
#include <string>

namespace core {

// True when text (ANSI bytes) is an address the data server takes as an ID:
// a local part before the first '@' outside quotes, made of printable bytes
// (33..126) other than ( ) < > @ , ; : \ " [ ], or of quoted strings that
// open at the start, after a '.' or after a '"', may hold a space only
// behind a backslash and end in front of '@' or '.'; the local part not
// empty and not ending in '.'; a domain of the same plain bytes, holding at
// least one '.', neither starting with one nor having two in a row.
bool IsValidEmailAddress(const std::string& text);

}  // namespace core
