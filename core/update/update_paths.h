// Where a file listed in the update-info file goes and where it is fetched
// from. Every listed name comes from the network, so a name is resolved
// before anything is created, deleted, hashed, fetched or put in a URL: a
// name that could leave the install folder, reach a device or an alternate
// stream, or make a path Windows reads differently is refused.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace core {

// Full local paths stay below this many characters.
constexpr size_t kMaxUpdatePath = 260;
// A download is written to the target's path plus this, then moved over it.
extern const wchar_t kDownloadTempSuffix[];  // ".~dl"
extern const wchar_t kUpdaterFileName[];     // "Brisko.exe"
extern const wchar_t kUpdateInfoFileName[];  // "swinfo.xml"

struct UpdatePath {
  std::vector<std::wstring> parts;  // the relative path's parts, in order
  std::wstring shown;               // "/ResourceDLL/FaceLamp.dll": the queued relative path
  std::wstring urlPath;             // the same, each part percent-encoded
  std::wstring installed;           // full local path of the installed file
  std::wstring target;              // where the download goes (installed, or "tmp\" for the updater)
  std::wstring temp;                // target + kDownloadTempSuffix
  std::wstring folder;              // target's folder, without a trailing backslash
  // Every folder from the first below the install folder down to folder:
  // what the download makes when missing.
  std::vector<std::wstring> folders;
  bool isUpdater = false;  // the updater's own executable: staged in "tmp\"
};

// One part of a listed path: not "." or "..", no ':', no control character
// (NUL included), none of < > " | ? * / \, not ending in a dot or a space,
// and not a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$, CONOUT$)
// with or without an extension, in any case.
bool IsSafePathPart(const std::wstring& part);

// An absolute install folder ("C:\..." or "\\server\share..."); a missing,
// empty or relative one is unusable.
bool IsUsableInstallFolder(const std::wstring& folder);

// Resolves file_path + file_name under installFolder: both are split at '\'
// and '/', empty parts are dropped, every part must be safe, and the target
// and its temporary file must stay below kMaxUpdatePath. The updater's own
// executable at the top of the folder goes to "tmp\" instead. Nothing when
// the entry is refused.
std::optional<UpdatePath> ResolveUpdatePath(const std::wstring& installFolder, const std::wstring& filePath,
                                            const std::wstring& fileName);

// "http://" + address + "/update/" + program name in upper case + the path.
std::wstring UpdateFileUrl(const std::wstring& address, const std::wstring& programName, const UpdatePath& path);
// "http://" + address + "/updateinfo/swinfo.xml".
std::wstring UpdateInfoUrl(const std::wstring& address);
// The install folder + "\" + name + ".exe"; empty when the folder is not
// usable or the name is no safe file name.
std::wstring LaunchPathFor(const std::wstring& installFolder, const std::wstring& programName);

// Upper case of the ASCII letters only.
std::wstring AsciiUpper(const std::wstring& text);
// Percent-encodes everything but the unreserved characters, as UTF-8.
std::wstring PercentEncode(const std::wstring& text);

// The registry path for the 32-bit branch: "SOFTWARE\" (any case) becomes
// "SOFTWARE\Wow6432Node\" with the rest as given; any other path is returned
// in upper case; null gives the empty text.
std::wstring MapToWow6432Key(const wchar_t* path);

}  // namespace core
