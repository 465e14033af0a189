#pragma once
// Writes a file through a temporary "<target>.save" that replaces the target only when complete.

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace Tovo::Studies {

/// The output file of a study save. Open creates "<target>.save" as a new file (a stale one or a
/// link planted in its place is removed, never written through); Commit flushes it to disk
/// (fsync), then renames it over the target in one step, so the target is at every moment
/// either the old file or the complete new one. Destroying an uncommitted file deletes the
/// temporary file and leaves the target as it was. A target that is a symbolic link is saved
/// into the file it names, also when that file does not exist yet (the link stays a link); the
/// new file keeps the permissions of the file it replaces, and a read-only file is not replaced.
class StudySaveFile {
public:
    /// Called before each block of bytes is written with the offset of the block and its size;
    /// returning false makes the write fail (tests use it to cut a save half-way).
    using WriteHook = std::function<bool(std::uint64_t offset, std::uint64_t size)>;

    /// A file for target (nothing is opened yet).
    explicit StudySaveFile(const std::wstring& target, WriteHook hook = {});
    /// Deletes the temporary file unless committed.
    ~StudySaveFile();

    StudySaveFile(const StudySaveFile&) = delete;
    StudySaveFile& operator=(const StudySaveFile&) = delete;

    /// Creates the temporary file afresh; false when it cannot be created or the file to replace
    /// is read-only (one log line).
    bool Open();
    /// The stream that writes into the temporary file.
    std::ostream& Stream();
    /// The temporary file's path: the replaced file + ".save".
    const std::wstring& GetTemporaryPath() const { return m_TemporaryPath; }
    /// Flushes, syncs and closes the temporary file, then renames it over the target; false (the
    /// target untouched, the temporary file deleted) when any step fails.
    bool Commit();

private:
    class Buffer;

    void Discard();

    std::wstring m_Target;
    std::wstring m_TemporaryPath;
    WriteHook m_Hook;
    int m_Fd = -1;
    bool m_Created = false;
    bool m_Committed = false;
    std::unique_ptr<Buffer> m_Buffer;
    std::unique_ptr<std::ostream> m_Stream;
};

} // namespace Tovo::Studies
