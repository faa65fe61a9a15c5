// A dive file the diver picked, read into recorded dives whatever its kind: FIT, UDDF,
// Subsurface, the vendor's database, or a ZIP archive of these.
#pragma once

#include "ostrakel/divefile/recorded_dive.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace ostrakel::DiveFileImport {

/// Largest dive file read.
inline constexpr std::uintmax_t maxFileBytes = 256u * 1024u * 1024u;
/// Largest inflated size of an archive's members taken together, and of each one.
inline constexpr std::size_t archiveLimit = 67108864;

/// Everything `dives` reads, and the vendor's database, also inside a ZIP archive. A database
/// given directly throws `ShearwaterCloudDB::Unreadable` when it cannot be used; inside an
/// archive every member's failure only adds no dive, and an archive that adds none throws
/// `FITError` (notFIT).
std::vector<RecordedDive> read(std::span<const std::uint8_t> data, std::string_view fileName);

/// By the detected format: a FIT file is one dive from its first sample with a depth (none
/// without one); UDDF and Subsurface give their dives; a ZIP archive its members' dives, nested
/// archives left closed. Throws `FITError`: notFIT for no known format or an archive without a
/// dive, the FIT reader's own errors, truncated for a document broken before its first dive.
std::vector<RecordedDive> dives(std::span<const std::uint8_t> data, std::string_view fileName);

/// `read` of a regular file of at most `maxFileBytes`, named by its last path component.
/// Throws `FileError` when the path names anything else or the file cannot be read.
std::vector<RecordedDive> readFile(const std::filesystem::path& path);

} // namespace ostrakel::DiveFileImport
