// File-system steps of the JSON file store: bounded reads, atomic replacement, private folders
// and the clean-up of temporary files that an interrupted write left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::detail {

struct FileRead {
    enum class Status { ok, missing, failed };
    Status status = Status::missing;
    std::string bytes;       ///< the content when `ok`
    std::string description; ///< why reading failed when `failed`
};

/// Reads a whole regular file of at most `maxBytes`. A missing name is `missing`; anything else
/// at the name (a folder, a link, a device), an oversized file or a failed read is `failed`,
/// its description a catalogue text in the current language where one says what is there.
/// `progress`, when set, hears the bytes read so far after every megabyte.
FileRead readStoreFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                       const std::function<void(std::uintmax_t)>& progress = {});

/// True when anything, a dangling link included, exists at `path`.
bool entryExists(const std::filesystem::path& path);

/// `folder/name` written piece by piece and put in place in one step: a unique temporary file
/// in the same folder takes the pieces, and `commit` flushes it to disk, renames it over the
/// name and flushes the folder. Destroyed before `commit` (or after a failed one), it removes
/// the temporary file and the old file stays. The new file is readable by its owner only. Every
/// step throws `std::system_error` carrying `errno`.
class AtomicFile {
public:
    AtomicFile(const std::filesystem::path& folder, std::string_view name);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void append(std::string_view bytes);
    void commit();

private:
    void flush();

    std::filesystem::path folder_;
    std::filesystem::path target_;
    std::string temp_;
    int fd_ = -1;
    /// Pieces are gathered so that a list of small elements is not written a syscall each.
    std::string buffer_;
};

/// Replaces `folder/name` with `bytes` in one step: a unique temporary file in the same folder
/// is written, flushed to disk and renamed over the name, then the folder is flushed. The new
/// file is readable by its owner only. Throws `std::system_error` carrying `errno`; the old file
/// is then untouched and the temporary file removed.
void writeFileAtomically(const std::filesystem::path& folder, std::string_view name,
                         std::string_view bytes);

/// As `writeFileAtomically` with the `bytes` that the file at `source` holds, without writing
/// them again: `folder/name` becomes one more name of that file, once the file is seen to hold
/// exactly `bytes`, to be readable by its owner only and to have no other name. False, with
/// nothing changed, when any of that fails (another file system, a file changed meanwhile): the
/// caller then writes the bytes.
bool linkFileAtomically(const std::filesystem::path& source, const std::filesystem::path& folder,
                        std::string_view name, std::string_view bytes);

/// Removes the temporary files of interrupted writes of `name` in `folder`. With `copies`, also
/// those of every safety copy of `name` (names beginning with `name` and "."). A temporary
/// file whose writer is still at work is left alone.
void removeStaleTemporaries(const std::filesystem::path& folder, std::string_view name,
                            bool copies);

/// Creates `path` with mode 0700 (missing parents with the default mode). An existing folder is
/// left as it is. Throws `std::system_error`.
void createPrivateFolder(const std::filesystem::path& path);

/// The description of an `errno` value, for issue texts.
std::string systemErrorText(int error);

struct FolderEntry {
    std::string name;
    /// Creation time in nanoseconds since 1970 where the file system records one, else the
    /// time of the last change; the smallest value when neither can be read.
    std::int64_t createdNs = std::numeric_limits<std::int64_t>::min();
    /// Bytes; 0 when it cannot be read.
    std::uintmax_t size = 0;
    bool regular = false;
};

/// The entries of `folder` whose names begin with `prefix`; nothing when it cannot be listed.
std::vector<FolderEntry> listEntries(const std::filesystem::path& folder, std::string_view prefix);

} // namespace ostrakel::detail
