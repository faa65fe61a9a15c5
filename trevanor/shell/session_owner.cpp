// One running copy per data folder: the folder's lock file and the hand-over to a running copy.
#include "trevanor/shell/session_owner.hpp"

#include "trevanor/shell/single_instance.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <system_error>

namespace trevanor {

using ostrakel::TextId;

SessionLock SessionLock::take(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error || !std::filesystem::is_directory(dir)) {
        return {Outcome::folderFailed, -1,
                error ? error.message()
                      : std::make_error_code(std::errc::not_a_directory).message()};
    }
    const auto path = dir / fileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return {Outcome::busy, -1, {}};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return {Outcome::busy, -1, {}};
    }
    return {Outcome::held, fd, {}};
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
    if (lock.outcome() == SessionLock::Outcome::folderFailed) {
        request.alert(ostrakel::I18n::text(TextId{390}, lock.reason()));
        return 1;
    }
    const QString name = SingleInstance::serverName(request.dir);
    if (lock.outcome() != SessionLock::Outcome::held) {
        // Held elsewhere: a copy with a listener takes the request, anything else is refused.
        if (request.checkRunningCopy && SingleInstance::handOver(name, request.link)) {
            return 0;
        }
        request.alert(ostrakel::I18n::text(TextId{419}));
        return 1;
    }
    session.lock = std::make_unique<SessionLock>(std::move(lock));
    session.listener = std::make_unique<SingleInstance>(name);
    return std::nullopt;
}

} // namespace trevanor
