// The texts of a loaded list's elements kept in a private unnamed file beside the data instead
// of in memory, for the comparisons a later save may need.
#pragma once

#include "ostrakel/util/file_descriptor.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::detail {

/// A copy of the bytes a load read, in a file without a name: nothing else can change it, and it
/// goes when the store closes it. Saves read it back a window at a time.
class StoredSpans {
public:
    /// Writes `bytes` to an unnamed file in `folder`; null when the folder cannot take one
    /// (read-only, full, or a file system without unnamed files): the caller keeps the bytes.
    static std::unique_ptr<StoredSpans> open(const std::filesystem::path& folder,
                                             std::string_view bytes);

    /// The `length` bytes at `at`, valid until the next call; absent beyond the end or when the
    /// read fails.
    std::optional<std::string_view> span(std::uint32_t at, std::uint32_t length);

    /// Gives back the memory of the last window, once a save is done with it.
    void release() {
        window_.clear();
        window_.shrink_to_fit();
        windowAt_ = 0;
    }

    StoredSpans(const StoredSpans&) = delete;
    StoredSpans& operator=(const StoredSpans&) = delete;

private:
    StoredSpans(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    /// Reads `length` bytes at `at` into `buffer`; false on a short or failed read.
    bool readAt(std::uint64_t at, std::size_t length, std::string& buffer) const;

    FileDescriptor fd_;
    std::uint64_t size_ = 0;
    /// The bytes from `windowAt_`: saves walk a list in file order, so one read serves many
    /// elements.
    std::string window_;
    std::uint64_t windowAt_ = 0;
    /// The span asked for last.
    std::uint64_t lastAt_ = 0;
    std::uint64_t lastEnd_ = 0;
};

} // namespace ostrakel::detail
