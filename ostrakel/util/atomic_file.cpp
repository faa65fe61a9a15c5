// Whole-file reads bounded in size and whole, atomic file writes.
#include "ostrakel/util/atomic_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrakel {

namespace {

namespace fs = std::filesystem;

std::string describe(const fs::path& path, std::string_view problem, int code) {
    std::string text = path.string() + ": " + std::string(problem);
    if (code != 0) {
        text += ": ";
        text += std::strerror(code);
    }
    return text;
}

[[noreturn]] void fail(const fs::path& path, std::string_view problem, int code = 0) {
    throw FileError(path, problem, code);
}

/// Closes a descriptor on every path out of a scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    /// Closes now, reporting the error a delayed write may surface only here.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

void writeAll(int fd, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(path, "cannot write", errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

} // namespace

namespace AtomicFile {

namespace {

/// A file may be replaced only where the name holds a regular file or nothing.
void checkReplaceable(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            fail(path, "not a regular file; not replaced");
        }
    } else if (errno != ENOENT) {
        fail(path, "cannot inspect", errno);
    }
}

} // namespace

} // namespace AtomicFile

FileError::FileError(const fs::path& path, std::string_view problem, int code)
    : Error(describe(path, problem, code)), code_(code) {}

namespace AtomicFile {

std::optional<std::string> read(const fs::path& path, std::uintmax_t maxBytes) {
    // The name itself must be a regular file: a link could point anywhere.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        fail(path, "cannot inspect", errno);
    }
    if (!S_ISREG(info.st_mode)) {
        fail(path, "not a regular file");
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        fail(path, "too large");
    }
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        fail(path, "cannot open", errno);
    }
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        fail(path, "not a regular file");
    }
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(path, "cannot read", errno);
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > maxBytes) {
            fail(path, "too large"); // grew while being read
        }
    }
    return bytes;
}

void write(const fs::path& path, std::string_view bytes) {
    fs::path folder = path.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    checkReplaceable(path);
    PendingFile pending(folder, path.filename().string());
    pending.append(bytes);
    pending.commit(path);
}

} // namespace AtomicFile

PendingFile::PendingFile(const fs::path& folder, std::string_view nameHint)
    : name_(folder / std::string(nameHint)) {
    // mkostemp creates the file exclusively with mode 0600, so no other user can ever read
    // what is written into it.
    std::string leaf = ".";
    leaf.append(nameHint).append(".XXXXXX");
    std::string temp = (folder / leaf).string();
    fd_ = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd_ < 0) {
        fail(name_, "cannot create a temporary file", errno);
    }
    path_ = std::move(temp);
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : name_(std::move(other.name_)), path_(std::move(other.path_)), fd_(other.fd_),
      size_(other.size_), done_(other.done_) {
    other.fd_ = -1;
    other.done_ = true;
}

PendingFile::~PendingFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!done_) {
        ::unlink(path_.c_str());
    }
}

void PendingFile::append(std::string_view bytes) {
    if (fd_ < 0) {
        fail(name_, "no longer open for writing");
    }
    try {
        writeAll(fd_, bytes, name_);
    } catch (...) {
        discard();
        throw;
    }
    size_ += bytes.size();
}

void PendingFile::discard() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!done_) {
        ::unlink(path_.c_str());
        done_ = true;
    }
}

void PendingFile::commit(const fs::path& target) {
    if (fd_ < 0) {
        fail(target, "the temporary file is gone; not replaced");
    }
    try {
        AtomicFile::checkReplaceable(target);
        if (::fsync(fd_) != 0) {
            fail(target, "cannot flush", errno);
        }
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            fail(target, "cannot close", errno);
        }
        if (::rename(path_.c_str(), target.c_str()) != 0) {
            fail(target, "cannot replace", errno);
        }
    } catch (...) {
        discard();
        throw;
    }
    done_ = true;
    // The rename is durable only once the folder itself is flushed; best effort.
    fs::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
}

} // namespace ostrakel
