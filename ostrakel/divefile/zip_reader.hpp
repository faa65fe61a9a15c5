// The member files of a ZIP archive held in memory, inflated under fixed caps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ostrakel::ZipReader {

struct Entry {
    std::string name; ///< last component of the stored path
    std::vector<std::uint8_t> data;

    friend bool operator==(const Entry&, const Entry&) = default;
};

/// Largest number of archive entries looked at; later entries are left out.
inline constexpr std::size_t maxEntries = 10000;

/// The archive's files in archive order, without folders, hidden files and "__MACOSX" entries.
/// `limit` bounds both each inflated entry and the total of the returned data: the entry that
/// would pass it ends the listing with the entries before it. Entries that cannot be read
/// (encrypted, unknown method, damaged data, wrong checksum) are left out; input that is no
/// archive gives no entries. Never throws.
std::vector<Entry> files(std::span<const std::uint8_t> data, std::size_t limit);

} // namespace ostrakel::ZipReader
