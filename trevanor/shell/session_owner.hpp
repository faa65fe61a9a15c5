// One running copy per data folder: the folder's lock file and the hand-over to a running copy.
#pragma once

#include "trevanor/state/said.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace trevanor {

class SingleInstance;

/// The exclusive lock on ".session.lock" of a data folder. The descriptor is opened
/// close-on-exec, so no program the application starts keeps the folder locked; the system
/// drops the lock when the process ends however it ends, so a killed copy blocks nothing.
class SessionLock {
public:
    static constexpr const char* fileName = ".session.lock";

    enum class Outcome {
        held,         ///< the lock is ours and the folder can be written
        readOnly,     ///< the folder cannot be written; the lock is ours where a lock file was
        folderFailed, ///< the folder cannot be created
        busy,         ///< another process holds the lock
        notAFile,     ///< something else than a plain file stands under the lock's name
        failed,       ///< the lock file cannot be opened or locked for another reason
    };

    /// Creates the folder (and its parents), then locks the file without waiting. The lock
    /// file is never followed through a link nor taken when it is no plain file, so nothing
    /// is created outside the folder. `reason` receives the system's text for every outcome but
    /// `held` and `busy`.
    static SessionLock take(const std::filesystem::path& dir);

    SessionLock(SessionLock&& other) noexcept;
    SessionLock& operator=(SessionLock&& other) noexcept;
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;
    /// Releases the lock; the application keeps its lock for the life of the process.
    ~SessionLock();

    Outcome outcome() const { return outcome_; }
    const std::string& reason() const { return reason_; }
    int descriptor() const { return fd_; }

private:
    SessionLock(Outcome outcome, int fd, std::string reason)
        : outcome_(outcome), fd_(fd), reason_(std::move(reason)) {}

    Outcome outcome_;
    int fd_ = -1;
    std::string reason_;
};

/// What start-up needs to take a data folder.
struct SessionRequest {
    std::filesystem::path dir;
    /// Look for a running copy on the same folder first.
    bool checkRunningCopy = true;
    /// A link handed to the running copy (the program's one argument).
    std::optional<std::string> link;
    /// Shows a start-up failure and returns when the user has read it.
    std::function<void(const std::string& message)> alert;
};

/// The folder taken: its lock and the listener that running-copy requests arrive on.
struct Session {
    std::unique_ptr<SessionLock> lock;
    std::unique_ptr<SingleInstance> listener;
    /// The folder cannot be written: the application opens it read-only, with this text.
    std::optional<Said> readOnlyNotice;
};

/// Takes the data folder for this process. Gives the exit status to end with instead when a
/// running copy took the request (0), or (1, after the alert naming the folder and the cause)
/// when the folder cannot be created, is locked by another process or its lock file cannot be
/// used. A folder that cannot be written is taken read-only (`readOnlyNotice`).
std::optional<int> acquireSession(const SessionRequest& request, Session& session);

/// Whether start-up looks for a running copy: always, but for a normal build pointed at its
/// own folder through the launch environment.
bool checksRunningCopy(bool isolated, bool dataDirSet);

} // namespace trevanor
