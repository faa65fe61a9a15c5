// Whole-file reads bounded in size and whole, atomic file writes.
#pragma once

#include "ostrakel/util/error.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

/// A file could not be read or written; `what()` names the file and the problem.
class FileError : public Error {
public:
    /// `code` is the `errno` of the failing call, 0 when the problem is not one of the system's.
    FileError(const std::filesystem::path& path, std::string_view problem, int code = 0);
    int code() const noexcept { return code_; }

private:
    int code_;
};

namespace AtomicFile {

/// The bytes of the file; nothing when nothing exists under the name. Throws `FileError` when
/// the name holds anything but a regular file (a symbolic link included), when the file is
/// larger than `maxBytes` (also when it grows past it while being read) or cannot be read.
std::optional<std::string> read(const std::filesystem::path& path, std::uintmax_t maxBytes);

/// Replaces the file by `bytes` so that a reader sees either the old or the new file whole:
/// a new file with a unique name is created beside it with mode 0600 (exclusively, never
/// widened afterwards), written, flushed and renamed over the old one, then the folder is
/// flushed. Throws `FileError` and keeps the old file when the name holds anything but a
/// regular file (a symbolic link included) or any step fails.
void write(const std::filesystem::path& path, std::string_view bytes);

} // namespace AtomicFile

/// A new file written beside the file it is to replace and invisible under that name until
/// `commit`: what is too large to hold in memory, a download above all, is written here first
/// so that a failure half-way never leaves a damaged file behind.
class PendingFile {
public:
    /// Creates a file with a unique name starting with "." and `nameHint` in `folder`,
    /// exclusively and with mode 0600. Throws `FileError`.
    PendingFile(const std::filesystem::path& folder, std::string_view nameHint);
    /// Removes the file unless it was committed.
    ~PendingFile();
    PendingFile(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    PendingFile& operator=(PendingFile&&) = delete;

    /// Throws `FileError`; after a failure or a commit nothing more can be appended.
    void append(std::string_view bytes);
    /// Bytes appended so far.
    std::uintmax_t size() const noexcept { return size_; }
    /// Where the bytes lie until `commit`, for checking them first.
    const std::filesystem::path& path() const noexcept { return path_; }

    /// Flushes the file and renames it over `target` (in the same folder, so that the rename
    /// is atomic), then flushes the folder. Throws `FileError`, keeping the old file and
    /// removing this one, when `target` names anything but a regular file (a symbolic link
    /// included), the file was committed before or any step fails.
    void commit(const std::filesystem::path& target);

private:
    void discard() noexcept;

    std::filesystem::path name_; ///< the folder and the hint, for error texts
    std::filesystem::path path_;
    int fd_ = -1;
    std::uintmax_t size_ = 0;
    bool done_ = false;
};

} // namespace ostrakel
