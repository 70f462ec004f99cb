#include "options/email_address.h"

#include <cstring>

namespace core {

namespace {

bool Allowed(unsigned char c) { return c >= 33 && c <= 126; }

bool Special(unsigned char c) { return c != 0 && std::strchr("()<>@,;:\\\"[]", c) != nullptr; }

bool Plain(unsigned char c) { return Allowed(c) && !Special(c); }

}  // namespace

bool IsValidEmailAddress(const std::string& text) {
  if (text.empty()) return false;
  const size_t n = text.size();
  size_t i = 0;
  // Local part: up to the first '@' outside quotes.
  for (;;) {
    if (i >= n) return false;  // no '@'
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '@') break;
    const bool quoteMayOpen = i == 0 || text[i - 1] == '.' || text[i - 1] == '"';
    if (c == '"' && quoteMayOpen) {
      size_t j = i + 1;
      for (;; ++j) {
        if (j >= n) return false;  // never closed
        const unsigned char q = static_cast<unsigned char>(text[j]);
        const bool escaped = text[j - 1] == '\\' && j - 1 > i;
        if (q == '"' && !escaped) break;
        if (q == ' ' && escaped) continue;
        if (!Allowed(q)) return false;
      }
      // The closing quote ends the local part or goes on after a dot.
      if (j + 1 >= n || (text[j + 1] != '@' && text[j + 1] != '.')) return false;
      i = j + 1;
      continue;
    }
    if (!Plain(c)) return false;
    ++i;
  }
  if (i == 0 || text[i - 1] == '.') return false;

  const std::string domain = text.substr(i + 1);
  if (domain.empty()) return false;
  bool dot = false;
  for (size_t k = 0; k < domain.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(domain[k]);
    if (!Plain(c)) return false;
    if (c == '.') {
      if (k == 0 || domain[k - 1] == '.') return false;
      dot = true;
    }
  }
  return dot;
}

}  // namespace core
