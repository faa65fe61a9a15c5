// An open file descriptor that closes itself on every way out of a scope.
#pragma once

#include <unistd.h>

namespace ostrakel {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    /// Negative when opening failed.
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

} // namespace ostrakel
