// The texts of a loaded list's elements kept in a private unnamed file beside the data.
#include "ostrakel/store/stored_spans_internal.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ostrakel::detail {

namespace {

/// Enough for many elements per read, small beside any list worth not holding.
constexpr std::size_t windowBytes = std::size_t(1) << 20;
/// How far the next text may lie from the last one for the walk to count as in order: records
/// left out or removed between them.
constexpr std::uint64_t nearBytes = 64 * 1024;

} // namespace

std::unique_ptr<StoredSpans> StoredSpans::open(const std::filesystem::path& folder,
                                               std::string_view bytes) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        return nullptr;
    }
    std::unique_ptr<StoredSpans> spans(new StoredSpans(fd, bytes.size()));
    // The room taken at once, so that a nearly full disk refuses here rather than at a late
    // write-back, when the copy would already be trusted.
    if (!bytes.empty() && ::fallocate(fd, 0, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP) {
        return nullptr;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return nullptr; // no space for the copy: the bytes stay in memory
        }
        done += static_cast<std::size_t>(wrote);
    }
    return spans;
}

bool StoredSpans::readAt(std::uint64_t at, std::size_t length, std::string& buffer) const {
    buffer.resize(length);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got =
            ::pread(fd_.get(), buffer.data() + done, length - done, static_cast<off_t>(at + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            buffer.clear();
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

std::optional<std::string_view> StoredSpans::span(std::uint32_t at, std::uint32_t length) {
    const std::uint64_t end = std::uint64_t(at) + length;
    if (end > size_) {
        return std::nullopt;
    }
    if (at < windowAt_ || end > windowAt_ + window_.size()) {
        // A walk in file order reads a window ahead, one against it a window behind; elements
        // met out of any order are read one at a time, so that no window is read for one text.
        std::uint64_t from = at;
        std::uint64_t to = end;
        if (at >= lastEnd_ && at - lastEnd_ <= nearBytes) {
            to = std::max(end, std::min(size_, std::uint64_t(at) + windowBytes));
        } else if (end <= lastAt_ && lastAt_ - end <= nearBytes) {
            from = std::min<std::uint64_t>(at, end > windowBytes ? end - windowBytes : 0);
        }
        windowAt_ = from;
        if (!readAt(from, static_cast<std::size_t>(to - from), window_)) {
            return std::nullopt;
        }
    }
    lastAt_ = at;
    lastEnd_ = end;
    return std::string_view(window_).substr(at - windowAt_, length);
}

} // namespace ostrakel::detail
