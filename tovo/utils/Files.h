#pragma once
// Paths, files and folders on wide strings, and the data roots. Every helper accepts both "/"
// and "\" as separators on input; the separators it adds are native ("/").

#include <cstdint>
#include <string>
#include <vector>

namespace Tovo::Utils {

/// The native path separator.
constexpr wchar_t kPathSeparator = L'/';

// ---- Path texts (never fail) ----

/// A copy of the path that ends in a separator; unchanged when it already ends in "/" or "\" or is empty.
std::wstring WithTrailingSeparator(const std::wstring& path);

/// Same as WithTrailingSeparator (the name some callers use).
inline std::wstring AddPathSeparator(const std::wstring& path) { return WithTrailingSeparator(path); }

/// The text from the last "." to the end, dot included; empty without a dot.
std::wstring GetFileExtension(const std::wstring& path);

/// The path in the encoding the operating system's file calls take.
std::string NativePath(const std::wstring& path);

/// The text after the last separator; the whole path when there is none.
std::wstring GetFileName(const std::wstring& path);

/// The text up to and including the last separator; empty when there is none.
std::wstring GetFolder(const std::wstring& path);

/// The path without the part from its last "." on, followed by the extension (which carries its dot).
std::wstring ChangeFileExtension(const std::wstring& path, const std::wstring& extension);

/// A copy in which every character outside 0-9, a-z and A-Z is "_".
std::wstring ToSafeFileName(const std::wstring& text);

/// The local time as "year_month_day_hour_minute_second_" without zero padding.
std::wstring GetTimeStamp();

/// The full path of the running program file; empty when it cannot be found.
std::wstring GetExecutablePath();

/// Same as GetExecutablePath (the name some callers use).
inline std::wstring GetApplicationFilePath() { return GetExecutablePath(); }

// ---- Files and folders ----

/// True when the file or folder exists.
bool FileExists(const std::wstring& path);

/// Removes a file; false when it could not be removed.
bool DeleteFile(const std::wstring& path);

/// Copies a file; false when the target exists or the copy fails.
bool CopyFile(const std::wstring& source, const std::wstring& target);

/// Renames (moves) a file; false on failure.
bool RenameFile(const std::wstring& oldPath, const std::wstring& newPath);

/// The size of a file in bytes; 0 for a missing file.
std::int64_t GetFileSize(const std::wstring& path);

/// Creates one folder level (the parent must exist); false when it fails or already exists.
bool MakeFolder(const std::wstring& path);

/// Same as MakeFolder (the name some callers use).
inline bool CreateFolder(const std::wstring& path) { return MakeFolder(path); }

/// Removes a folder with everything in it; links are removed as links, never followed.
/// True when the folder is gone (also when it did not exist).
bool RemoveFolder(const std::wstring& path);

/// Clears the list, then adds the names of the folder's entries matching the comma-separated
/// name patterns: files when files is true, folders (with "." and "..") when folders is true.
void ListFolder(std::vector<std::wstring>& names, const std::wstring& folder,
                const std::wstring& patterns, bool files, bool folders);

/// Appends the names of all files in the folder part of the path (a file path lists its siblings).
void ListFolderFiles(std::vector<std::wstring>& names, const std::wstring& path);

// ---- Data roots ----

/// The outcome of choosing the data root.
struct DataRootChoice
{
    std::wstring dataRoot;     ///< where the data folders lie
    std::wstring userDataRoot; ///< the user's own documents folder
    bool userRootInForce = true; ///< false when the shared (public) root is used
};

/// Chooses the roots from the documents folder, the folder of the executable (which may hold the
/// "users" switch file) and the user name; touches nothing but the switch file.
DataRootChoice ChooseDataRootFrom(const std::wstring& documentsFolder,
                                  const std::wstring& executableFolder,
                                  const std::wstring& userName);

/// Chooses the process's data root once (documents folder, "users" switch beside the executable).
void ChooseDataRoot();

/// The data root (chosen on first use).
std::wstring GetDataRoot();

/// The user's own data root (chosen on first use); differs from GetDataRoot when the shared root is used.
std::wstring GetUserDataRoot();

/// True when the data root is the user's own location.
bool IsUserDataRoot();

/// Same as IsUserDataRoot (the name some callers use).
inline bool IsPerUserDataFolder() { return IsUserDataRoot(); }

} // namespace Tovo::Utils
