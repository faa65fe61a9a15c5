// One running copy per data folder: the folder's lock file and the hand-over to a running copy.
#include "trevanor/shell/session_owner.hpp"

#include "trevanor/shell/single_instance.hpp"
#include "trevanor/texts/startup_text.hpp"

#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace trevanor {

using ostrakel::TextId;

namespace {

std::string systemText(int error) {
    return std::generic_category().message(error);
}

/// The folder cannot take new files: a read-only mount or no write permission.
bool folderReadOnly(const std::filesystem::path& dir) {
    struct statvfs volume {};
    if (::statvfs(dir.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0) {
        return true;
    }
    return ::access(dir.c_str(), W_OK) != 0;
}

/// Why a lock file that opened is no plain file, or nothing when it is one.
std::optional<std::string> notPlain(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return systemText(errno);
    }
    if (S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return ostrakel::I18n::text(S_ISDIR(info.st_mode) ? ostrakel::StoreText::isFolder
                                                      : ostrakel::StoreText::notAFile);
}

} // namespace

SessionLock SessionLock::take(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error || !std::filesystem::is_directory(dir)) {
        return {Outcome::folderFailed, -1,
                error ? error.message()
                      : std::make_error_code(std::errc::not_a_directory).message()};
    }
    const auto path = dir / fileName;
    // Never through a link, never blocking on a pipe, and never a folder or device.
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const auto refused = [](int errorNumber) -> std::optional<SessionLock> {
        if (errorNumber == ELOOP) {
            return SessionLock{Outcome::notAFile, -1,
                               ostrakel::I18n::text(ostrakel::StoreText::isLink)};
        }
        if (errorNumber == EISDIR) {
            return SessionLock{Outcome::notAFile, -1,
                               ostrakel::I18n::text(ostrakel::StoreText::isFolder)};
        }
        return std::nullopt;
    };
    const auto locked = [](int fd, Outcome outcome, std::string reason) -> SessionLock {
        if (auto plain = notPlain(fd)) {
            ::close(fd);
            return {Outcome::notAFile, -1, std::move(*plain)};
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int failure = errno;
            ::close(fd);
            if (failure == EWOULDBLOCK) {
                return {Outcome::busy, -1, {}};
            }
            return {Outcome::failed, -1, systemText(failure)};
        }
        return {outcome, fd, std::move(reason)};
    };

    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0600);
    if (fd >= 0) {
        // A lock file can be writable where the folder is not: saving would fail all the same.
        if (folderReadOnly(dir)) {
            return locked(fd, Outcome::readOnly, systemText(EACCES));
        }
        return locked(fd, Outcome::held, {});
    }
    const int openError = errno;
    if (auto lock = refused(openError)) {
        return std::move(*lock);
    }
    if (openError != EROFS && !(openError == EACCES && folderReadOnly(dir))) {
        return {Outcome::failed, -1, systemText(openError)};
    }
    // A folder that cannot be written is still read; an existing lock file still tells
    // whether another copy works on it.
    fd = ::open(path.c_str(), O_RDONLY | flags);
    if (fd >= 0) {
        return locked(fd, Outcome::readOnly, systemText(openError));
    }
    if (auto lock = refused(errno)) {
        return std::move(*lock);
    }
    return {Outcome::readOnly, -1, systemText(openError)};
}

SessionLock::SessionLock(SessionLock&& other) noexcept
    : outcome_(other.outcome_), fd_(std::exchange(other.fd_, -1)),
      reason_(std::move(other.reason_)) {}

SessionLock& SessionLock::operator=(SessionLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        outcome_ = other.outcome_;
        fd_ = std::exchange(other.fd_, -1);
        reason_ = std::move(other.reason_);
    }
    return *this;
}

SessionLock::~SessionLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool checksRunningCopy(bool isolated, bool dataDirSet) {
    return isolated || !dataDirSet;
}

std::optional<int> acquireSession(const SessionRequest& request, Session& session) {
    // The lock comes first: holding it proves no other copy works on the folder, so the
    // running copy is asked only when it is held elsewhere.
    auto lock = SessionLock::take(request.dir);
    const QString name = SingleInstance::serverName(request.dir);
    const std::string lockPath = (request.dir / SessionLock::fileName).string();
    switch (lock.outcome()) {
    case SessionLock::Outcome::folderFailed:
        request.alert(ostrakel::I18n::text(TextId{390}, lock.reason()));
        return 1;
    case SessionLock::Outcome::busy:
        // Held elsewhere: a copy with a listener takes the request, anything else is refused.
        if (request.checkRunningCopy && SingleInstance::handOver(name, request.link)) {
            return 0;
        }
        request.alert(ostrakel::I18n::text(TextId{419}));
        return 1;
    case SessionLock::Outcome::notAFile:
        request.alert(ostrakel::I18n::text(StartupText::lockNotAFile, lockPath, lock.reason()));
        return 1;
    case SessionLock::Outcome::failed:
        request.alert(ostrakel::I18n::text(StartupText::lockFailed, lockPath, lock.reason()));
        return 1;
    case SessionLock::Outcome::readOnly:
        session.readOnlyNotice =
            Said::text(StartupText::readOnlyFolder, request.dir.string(), lock.reason());
        break;
    case SessionLock::Outcome::held:
        break;
    }
    session.lock = std::make_unique<SessionLock>(std::move(lock));
    session.listener = std::make_unique<SingleInstance>(name);
    return std::nullopt;
}

} // namespace trevanor
