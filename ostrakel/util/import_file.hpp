// The one rule for a file the diver chooses to import: a regular file, or a link to one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace ostrakel::ImportFile {

enum class Refusal {
    notRegular, ///< a folder, device, pipe or socket, or a link to one, or a broken link
    tooLarge,   ///< larger than the import's cap
    unreadable, ///< its type or size could not be read
};

/// What may be read for a chosen file: the file itself, or the regular file a symbolic link
/// leads to, with its size.
struct Examined {
    std::filesystem::path file{};
    std::uintmax_t bytes = 0;
    std::optional<Refusal> refusal{};
};

/// Follows links to the file they lead to and accepts it when it is a regular file of at most
/// `maxBytes`; anything else gets its refusal and no file. Never throws.
Examined examine(const std::filesystem::path& chosen, std::uintmax_t maxBytes);

} // namespace ostrakel::ImportFile
