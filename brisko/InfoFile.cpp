#include "InfoFile.h"

#include "update/file_sha1.h"

namespace {

bool SystemLooksUtf16(const uint8_t* data, size_t size) {
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) return true;
  if (size > 0x7FFFFFFF) return false;
  INT tests = IS_TEXT_UNICODE_UNICODE_MASK;
  return ::IsTextUnicode(data, static_cast<int>(size), &tests) != FALSE;
}

bool SystemAnsiToWide(const uint8_t* data, size_t size, std::wstring* out) {
  if (size > 0x7FFFFFFF) return false;
  const char* text = reinterpret_cast<const char*>(data);
  const int n = ::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, static_cast<int>(size), nullptr, 0);
  if (n <= 0) return false;
  out->assign(static_cast<size_t>(n), L'\0');
  return ::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, static_cast<int>(size), &(*out)[0], n) == n;
}

}  // namespace

const core::XmlTextDecoder& WindowsTextDecoder() {
  static const core::XmlTextDecoder kDecoder{SystemLooksUtf16, SystemAnsiToWide};
  return kDecoder;
}

core::XmlElementRef XmlOpenInfoFile(const std::wstring& path, const std::wstring& root, HWND owner) {
  core::XmlReadResult r;
  core::XmlElementRef top = core::XmlParseFile(std::filesystem::path(path), &r, root, WindowsTextDecoder());
  if (r.code == 0) return top;
  const std::wstring text = core::XmlErrorBoxText(path, r, root);
  ::MessageBoxW(owner, text.c_str(), L"XML Parsing error", MB_OK | MB_ICONERROR | MB_TOPMOST);
  ::ExitProcess(255);
}

bool CWinCheckFiles::Exists(const std::wstring& path) {
  const DWORD a = ::GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring CWinCheckFiles::Sha1Hex(const std::wstring& path) { return core::ComputeFileSha1(path); }

void CWinCheckFiles::Delete(const std::wstring& path) { ::DeleteFileW(path.c_str()); }
