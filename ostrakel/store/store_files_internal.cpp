// File-system steps of the JSON file store: bounded reads, atomic replacement, private folders
// and the clean-up of temporary files that an interrupted write left behind.
#include "ostrakel/store/store_files_internal.hpp"

#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_arg.hpp"
#include "ostrakel/util/file_descriptor.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace ostrakel::detail {

namespace {

namespace fs = std::filesystem;

// Callers pass the error number by value. Where clean-up calls come first they save it beforehand,
// because unlink and close may overwrite errno.
[[noreturn]] void throwErrno(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

constexpr std::string_view tempMark = ".tmp-";
constexpr std::size_t tempRandomLength = 6; // the X's of mkstemp

/// "." + name + ".tmp-" + six characters: the hidden temporary file of one write.
bool isTemporaryOf(std::string_view entry, std::string_view name, bool copies) {
    // The length test comes first because it keeps the subtraction for markAt below from wrapping
    // around. For name "a.json" the shortest match has 1 + 6 + 5 + 6 = 18 characters.
    if (entry.size() < 1 + name.size() + tempMark.size() + tempRandomLength ||
        entry.front() != '.' || entry.substr(1, name.size()) != name) {
        return false;
    }
    const std::string_view rest = entry.substr(1 + name.size());
    // The mark is looked for at a fixed distance from the end. With name "a.json",
    // ".a.json.tmp-AbC123" leaves ".tmp-AbC123" and markAt is 11 - 6 - 5 = 0.
    // ".a.json.bak.tmp-AbC123" leaves ".bak.tmp-AbC123" and markAt is 4, which counts only with
    // `copies`.
    const std::size_t markAt = rest.size() - tempRandomLength - tempMark.size();
    if (rest.substr(markAt, tempMark.size()) != tempMark) {
        return false;
    }
    // The write of the file itself, or with `copies` the write of one of its safety copies.
    return markAt == 0 || (copies && rest.front() == '.');
}

// One write may take fewer bytes than it was offered, so the view shrinks by what was taken until
// it is empty. A call interrupted by a signal before taking anything is simply repeated.
void writeAll(int fd, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwErrno(errno, "cannot write " + path.string());
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

/// Catalogue texts; a broken installation still says something.
std::string catalogueText(TextId id, std::initializer_list<TextArg> args, std::string_view plain) {
    // Only a catalogue failure falls back to the plain English words; any other exception passes
    // through to the caller.
    try {
        return I18n::textArgs(id, TextArgs(args.begin(), args.size()));
    } catch (const CatalogError&) {
        return std::string(plain);
    }
}

std::string notAFileText(mode_t mode) {
    if (S_ISDIR(mode)) {
        return catalogueText(StoreText::isFolder, {}, "a folder");
    }
    if (S_ISLNK(mode)) {
        return catalogueText(StoreText::isLink, {}, "a symbolic link");
    }
    return catalogueText(StoreText::notAFile, {}, "not a regular file");
}

std::string tooLargeText(std::uintmax_t maxBytes) {
    // The division rounds down: a limit of 1,572,864 bytes is reported as 1, and one below 1 MiB
    // as 0.
    const auto megabytes = static_cast<std::int64_t>(maxBytes / (1024u * 1024u));
    return catalogueText(StoreText::tooLarge, {megabytes}, "too large");
}

std::int64_t nanoseconds(const struct statx_timestamp& t) {
    // In 64 bits, nanoseconds reach about 292 years to either side of 1970.
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

FileRead readStoreFile(const fs::path& path, std::uintmax_t maxBytes,
                       const std::function<void(std::uintmax_t)>& progress) {
    FileRead result;
    // Works on the one shared result and clears its bytes, so that a read that fails half-way
    // never hands out partial content.
    const auto failed = [&result](std::string description) {
        result.status = FileRead::Status::failed;
        result.description = std::move(description);
        result.bytes.clear();
        return result;
    };
    struct stat info {};
    // lstat looks at the name itself, so a link is seen as a link and refused with its own text
    // instead of being followed.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            result.status = FileRead::Status::missing;
            return result;
        }
        return failed(systemErrorText(errno));
    }
    // Only a plain file is read: a link could lead anywhere, a device or pipe never end.
    if (!S_ISREG(info.st_mode)) {
        return failed(notAFileText(info.st_mode));
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return failed(tooLargeText(maxBytes));
    }
    // The name may have changed hands since lstat. O_NOFOLLOW refuses a link put there meanwhile,
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer, and the fstat below
    // checks the type again on what was really opened.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        return failed(systemErrorText(errno));
    }
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return failed(notAFileText(info.st_mode));
    }
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    constexpr std::size_t progressStep = 1024 * 1024;
    std::size_t told = 0;
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failed(systemErrorText(errno));
        }
        if (got == 0) {
            break;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(got));
        // The size seen earlier is only a snapshot, so the limit is enforced again on the bytes
        // actually received. A file of exactly maxBytes passes.
        if (result.bytes.size() > maxBytes) {
            return failed(tooLargeText(maxBytes)); // grew while read
        }
        // Counts from the last report, not from the start. With full 64 KiB reads the first call
        // comes after 16 of them, at 1,048,576 bytes; a shorter file causes no call, and a last
        // part below the step is not reported.
        if (progress && result.bytes.size() - told >= progressStep) {
            told = result.bytes.size();
            progress(told);
        }
    }
    result.status = FileRead::Status::ok;
    return result;
}

bool entryExists(const fs::path& path) {
    struct stat info {};
    // Any lstat failure counts as absent, not only ENOENT.
    return ::lstat(path.c_str(), &info) == 0;
}

// mkostemp replaces the six X's inside temp_ itself, so from then on temp_ holds the real name
// that commit renames and the destructor unlinks. The file lies in the target's folder because
// rename cannot cross file systems.
AtomicFile::AtomicFile(const fs::path& folder, std::string_view name)
    : folder_(folder), target_(folder / name),
      temp_((folder / fmt::format(".{}{}XXXXXX", name, tempMark)).string()) {
    // mkostemp creates the file with mode 0600 under a name no other writer can take.
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        throwErrno(errno, "cannot create a temporary file for " + target_.string());
    }
    // The lock tells a clean-up running meanwhile that this temporary file is in use; it is
    // released when the descriptor closes, also when the process dies.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // The destructor does not run for an object whose constructor throws, so the file is
        // removed and closed here by hand, with errno saved first.
        const int error = errno;
        ::unlink(temp_.c_str());
        ::close(fd_);
        throwErrno(error, "cannot lock " + temp_);
    }
}

// A descriptor still held means that commit did not put the file in place. The name is removed
// before the close, while the lock still covers it.
AtomicFile::~AtomicFile() {
    if (fd_ >= 0) {
        ::unlink(temp_.c_str());
        ::close(fd_);
    }
}

// The buffer is emptied only after everything is written. If writeAll throws, part of it may
// already be in the file, so the object is then fit only for destruction.
void AtomicFile::flush() {
    writeAll(fd_, buffer_, target_);
    buffer_.clear();
}

// Pieces keep their order because the buffer goes out before a large piece is written directly.
// With 200 KiB gathered, a piece of 100 KiB flushes the 200 and is then gathered itself; one of
// 300 KiB flushes them and bypasses the buffer. A total of exactly 256 KiB still stays in memory.
void AtomicFile::append(std::string_view bytes) {
    constexpr std::size_t gathered = 256 * 1024;
    if (buffer_.size() + bytes.size() > gathered) {
        flush();
        if (bytes.size() > gathered) {
            writeAll(fd_, bytes, target_);
            return;
        }
    }
    if (buffer_.capacity() < gathered) {
        buffer_.reserve(gathered);
    }
    buffer_ += bytes;
}

void AtomicFile::commit() {
    flush();
    // The content must reach the disk before the rename. In the other order a power loss could
    // leave the name pointing at an incomplete file.
    if (::fsync(fd_) != 0) {
        throwErrno(errno, "cannot flush " + target_.string());
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        throwErrno(errno, "cannot replace " + target_.string());
    }
    // The member is reset before the folder steps, which can throw. Otherwise the destructor would
    // close the descriptor a second time and unlink a name this object no longer owns.
    const int fd = fd_;
    fd_ = -1; // in place: nothing to remove any more
    ::close(fd);
    // The rename lasts through a power loss only once the folder itself is on disk.
    const FileDescriptor dir(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        throwErrno(errno, "cannot open " + folder_.string());
    }
    // Some file systems cannot sync a folder and answer EINVAL or ENOTSUP; that is accepted, since
    // the rename itself has succeeded.
    if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        throwErrno(errno, "cannot flush " + folder_.string());
    }
}

void writeFileAtomically(const fs::path& folder, std::string_view name, std::string_view bytes) {
    AtomicFile file(folder, name);
    file.append(bytes);
    file.commit();
}

bool linkFileAtomically(const fs::path& source, const fs::path& folder, std::string_view name,
                        std::string_view bytes) {
    // A unique temporary name, taken as a write would take it and given up for the link: a
    // clean-up or writer that takes it meanwhile only makes the link fail.
    std::string temp = (folder / fmt::format(".{}{}XXXXXX", name, tempMark)).string();
    {
        // mkostemp serves only to find an unused name. The file must go again before the link is
        // made, because link refuses a name that exists.
        const FileDescriptor reserved(::mkostemp(temp.data(), O_CLOEXEC));
        if (reserved.get() < 0 || ::unlink(temp.c_str()) != 0) {
            return false;
        }
    }
    // Fails, among other cases, when source and folder lie on different file systems, as a hard
    // link cannot span two.
    if (::link(source.c_str(), temp.c_str()) != 0) {
        return false;
    }
    // Drops only the extra name; the file lives on under its source name.
    const auto fail = [&temp] {
        ::unlink(temp.c_str());
        return false;
    };
    const FileDescriptor fd(::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    // All checks go through the descriptor, so they concern the file that was linked, whatever
    // happens to its names. The lock marks the temporary name as in use for
    // removeStaleTemporaries. A link count of 2 means the source and the temporary name; 3 would
    // mean another name through which the content could change. The size is compared first because
    // it spares reading a file that cannot match.
    if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 ||
        ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 077) != 0 ||
        info.st_uid != ::geteuid() || info.st_nlink != 2 ||
        static_cast<std::uintmax_t>(info.st_size) != bytes.size()) {
        return fail();
    }
    // What the copy holds is read back: only the bytes found good may stand as the good copy.
    std::string held;
    held.reserve(bytes.size());
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // The sign is tested before the cast, which would turn -1 into a huge number. A file that
        // has grown past the expected size stops the read here.
        if (got < 0 || held.size() + static_cast<std::size_t>(got) > bytes.size()) {
            return fail();
        }
        if (got == 0) {
            break;
        }
        held.append(buffer, static_cast<std::size_t>(got));
    }
    if (held != bytes || ::fsync(fd.get()) != 0 ||
        ::rename(temp.c_str(), (folder / name).c_str()) != 0) {
        return fail();
    }
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The new name is already in place, so failures from here on throw: returning false would tell
    // the caller that nothing has changed.
    if (dir.get() < 0) {
        throwErrno(errno, "cannot open " + folder.string());
    }
    if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        throwErrno(errno, "cannot flush " + folder.string());
    }
    return true;
}

void removeStaleTemporaries(const fs::path& folder, std::string_view name, bool copies) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    // Names are gathered first and removed after closedir, so the folder is not altered while it
    // is being listed.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        if (isTemporaryOf(entry->d_name, name, copies)) {
            stale.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    for (const auto& entry : stale) {
        const fs::path path = folder / entry;
        const FileDescriptor fd(
            ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        struct stat info {};
        // Clean-up is best effort: whatever cannot be opened or is no regular file is skipped
        // without an error.
        if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        // AtomicFile holds this lock for as long as it writes, so getting it without waiting shows
        // that no such writer is left. It is kept until the name is gone.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str());
        }
    }
}

void createPrivateFolder(const fs::path& path) {
    struct stat info {};
    // stat follows links, so a link to a folder is accepted as an existing folder.
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return;
        }
        throwErrno(ENOTDIR, "cannot create the folder " + path.string());
    }
    if (path.has_parent_path()) {
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        if (error) {
            throw std::system_error(error, "cannot create " + path.parent_path().string());
        }
    }
    if (::mkdir(path.c_str(), 0700) != 0) {
        // Saved because the stat in the next test may overwrite errno.
        const int error = errno;
        if (error == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            return; // made meanwhile by another store
        }
        throwErrno(error, "cannot create the folder " + path.string());
    }
}

std::string systemErrorText(int error) {
    return std::generic_category().message(error);
}

std::vector<FolderEntry> listEntries(const fs::path& folder, std::string_view prefix) {
    std::vector<FolderEntry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return entries;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // substr stops at the end of a shorter name, which then compares unequal. An empty prefix
        // matches every entry, "." and ".." included.
        if (name.substr(0, prefix.size()) == prefix) {
            entries.push_back(FolderEntry{std::string(name)});
        }
    }
    ::closedir(dir);
    for (auto& entry : entries) {
        struct statx info {};
        // An entry that cannot be examined, perhaps removed since the listing, stays in the result
        // with its default values.
        if (::statx(AT_FDCWD, (folder / entry.name).c_str(), AT_SYMLINK_NOFOLLOW,
                    STATX_BTIME | STATX_MTIME | STATX_SIZE | STATX_TYPE, &info) != 0) {
            continue;
        }
        // stx_mask tells which fields were really filled in; the others must not be read as
        // values.
        entry.regular = (info.stx_mask & STATX_TYPE) != 0 && S_ISREG(info.stx_mode);
        if ((info.stx_mask & STATX_SIZE) != 0) {
            entry.size = info.stx_size;
        }
        if ((info.stx_mask & STATX_BTIME) != 0) {
            entry.createdNs = nanoseconds(info.stx_btime);
        } else if ((info.stx_mask & STATX_MTIME) != 0) {
            entry.createdNs = nanoseconds(info.stx_mtime);
        }
    }
    return entries;
}

} // namespace ostrakel::detail
