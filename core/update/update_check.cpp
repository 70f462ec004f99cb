#include "update/update_check.h"

#include <limits>

namespace core {

const XmlElement* FindSoftwareInfo(const XmlElement& root, const std::wstring& programName) {
  // One walk over the children: a list may hold a great many programs.
  for (const XmlElement* info : XmlChildrenNamed(root, L"software_info")) {
    const std::optional<std::wstring_view> name = XmlAttribute(*info, L"name");
    if (name && *name == programName) return info;
  }
  return nullptr;
}

std::vector<FileInfoEntry> ListFileInfos(const XmlElement& softwareInfo) {
  std::vector<FileInfoEntry> entries;
  for (const XmlElement* file : XmlChildrenNamed(softwareInfo, L"fileInfo")) {
    const XmlElement& f = *file;
    entries.push_back({XmlAttributeOrEmpty(f, L"file_name"), XmlAttributeOrEmpty(f, L"file_path"),
                       XmlAttributeOrEmpty(f, L"file_size"), XmlAttributeOrEmpty(f, L"file_sha1")});
  }
  return entries;
}

std::vector<std::wstring> DescriptionPieces(const std::wstring& desc) {
  std::vector<std::wstring> pieces;
  size_t start = 0;
  for (size_t nl = desc.find(L'\n'); nl != std::wstring::npos; nl = desc.find(L'\n', start)) {
    pieces.push_back(desc.substr(start, nl + 1 - start));
    start = nl + 1;
  }
  if (start < desc.size()) pieces.push_back(desc.substr(start));
  return pieces;
}

uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
  return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

uint64_t ParseFileSize(const std::wstring& text) {
  size_t b = 0, e = text.size();
  auto space = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
  while (b < e && space(text[b])) ++b;
  while (e > b && space(text[e - 1])) --e;
  if (b == e) return 0;
  uint64_t v = 0;
  bool saturated = false;
  for (size_t i = b; i < e; ++i) {
    const wchar_t c = text[i];
    if (c < L'0' || c > L'9') return 0;
    const uint64_t d = static_cast<uint64_t>(c - L'0');
    if (v > (std::numeric_limits<uint64_t>::max() - d) / 10) saturated = true;
    if (!saturated) v = v * 10 + d;
  }
  return saturated ? std::numeric_limits<uint64_t>::max() : v;
}

bool IsProtectedSettingsFile(const std::wstring& fileName) {
  const size_t dot = fileName.find(L'.');
  if (dot == std::wstring::npos) return false;
  const std::wstring ext = fileName.substr(dot + 1);
  return ext == L"ini" || ext == L"dat";
}

std::vector<FileDecision> DecideProgramFiles(const std::vector<FileInfoEntry>& entries,
                                             const std::wstring& installFolder, ICheckFiles& files,
                                             const std::function<bool()>& askYes, UpdatePass* pass) {
  std::vector<FileDecision> decisions;
  bool firstPrompt = true;
  for (const FileInfoEntry& e : entries) {
    const std::optional<UpdatePath> path = ResolveUpdatePath(installFolder, e.filePath, e.fileName);
    if (!path) {
      decisions.push_back(FileDecision::Refused);
      continue;
    }
    // The installed file is compared (the updater's own one too, not its
    // staged copy in "tmp\").
    const std::wstring& local = path->installed;
    if (IsProtectedSettingsFile(path->parts.back()) && files.Exists(local)) {
      decisions.push_back(FileDecision::KeptSettings);
      continue;
    }
    if (e.fileSha1.empty()) {
      if (files.Exists(local)) files.Delete(local);
      decisions.push_back(FileDecision::Deleted);
      continue;
    }
    if (files.Exists(local) && files.Sha1Hex(local) == e.fileSha1) {
      decisions.push_back(FileDecision::Kept);
      continue;
    }
    if (firstPrompt) {
      firstPrompt = false;
      if (!askYes()) {
        pass->updateAnswer = 2;
        decisions.push_back(FileDecision::Declined);
        break;
      }
      pass->updateAnswer = 1;
    }
    const uint64_t size = ParseFileSize(e.fileSize);
    pass->totalBytes = SaturatingAdd(pass->totalBytes, size);
    pass->queue.push_back({*path, e.fileSha1, size});
    decisions.push_back(FileDecision::Queued);
  }
  return decisions;
}

}  // namespace core
