// The per-file decision of the update check: for one program's entries of
// the update-info file, which local files are kept, deleted or queued for
// download. The file system and the user's answer come through interfaces,
// so the decisions are tested without either.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "update/update_paths.h"
#include "update/xml_reader.h"

namespace core {

// One "fileInfo" element; absent attributes read as the empty text.
struct FileInfoEntry {
  std::wstring fileName, filePath, fileSize, fileSha1;
};

struct QueuedFile {
  UpdatePath path;
  std::wstring digest;  // the listed file_sha1
  uint64_t size = 0;    // the listed file_size
};

// State that lasts over one update pass.
struct UpdatePass {
  uint16_t updateAnswer = 0;  // 0 not asked, 1 agreed, 2 declined
  uint64_t totalBytes = 0;    // sum of the queued files' sizes (saturating)
  std::vector<QueuedFile> queue;
};

class ICheckFiles {
public:
  virtual ~ICheckFiles() = default;
  virtual bool Exists(const std::wstring& path) = 0;
  // 40 lower-case hexadecimal digits; empty when the file cannot be read
  // (such a file differs from every listed digest).
  virtual std::wstring Sha1Hex(const std::wstring& path) = 0;
  virtual void Delete(const std::wstring& path) = 0;
};

enum class FileDecision {
  Refused,       // its path was refused: nothing touched
  KeptSettings,  // an existing "ini" or "dat" file is never overwritten
  Deleted,       // listed with an empty digest: removed (when it existed)
  Kept,          // equal digest
  Queued,        // missing or differing: to be downloaded
  Declined,      // the user said No: this and the program's later files untouched
};

// The "software_info" element whose name equals programName exactly; an
// element without a name is passed over. Null when none matches.
const XmlElement* FindSoftwareInfo(const XmlElement& root, const std::wstring& programName);
std::vector<FileInfoEntry> ListFileInfos(const XmlElement& softwareInfo);
// The "desc" text cut into the pieces the description box shows: each line
// with its line feed, then the rest.
std::vector<std::wstring> DescriptionPieces(const std::wstring& desc);

// "file_size": unsigned decimal, white space around it allowed; anything
// else ("-5", "12kB", "") gives 0; a value past 64 bits saturates.
uint64_t ParseFileSize(const std::wstring& text);
uint64_t SaturatingAdd(uint64_t a, uint64_t b);
// The extension (text after the first dot) is exactly "ini" or "dat".
bool IsProtectedSettingsFile(const std::wstring& fileName);

// Decides each entry in order. askYes is called once at most, for the first
// file to download; No ends the program's file loop (later entries get no
// decision). Returns one decision per entry looked at.
std::vector<FileDecision> DecideProgramFiles(const std::vector<FileInfoEntry>& entries,
                                             const std::wstring& installFolder, ICheckFiles& files,
                                             const std::function<bool()>& askYes, UpdatePass* pass);

}  // namespace core
