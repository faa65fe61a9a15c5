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

} // namespace ostrakel
