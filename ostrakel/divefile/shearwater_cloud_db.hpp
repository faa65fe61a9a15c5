// The dives of a dive computer vendor's exported SQLite database, read from memory.
#pragma once

#include "ostrakel/divefile/recorded_dive.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/error.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::ShearwaterCloudDB {

/// The database cannot be read or holds no dive.
class Unreadable : public Error {
public:
    Unreadable() : Error("vendor database unreadable") {}
    /// The text for the user in the current language.
    static std::string errorDescription();
    static constexpr TextId text{919};
};

/// Longer than 100 bytes and starting with the SQLite header text.
bool isSQLite(std::span<const std::uint8_t> data);

/// What one database may cost: the time and the memory (beyond the image itself) its queries
/// may take together, and how many dive and sample rows are read.
struct Limits {
    double seconds = 30;
    std::int64_t memoryBytes = 512ll * 1024 * 1024;
    std::size_t diveRows = 100'000;
    std::size_t samples = 10'000'000;
};

/// The dives of the log-blob layout ("dive_details" joined with "log_data", with their tank
/// series), else of the record-table layout ("dive_details" and "dive_log_records"). Always
/// floating times. The image is opened read-only in memory with the schema distrusted and the
/// queries run within `limits`, so nothing stored in the file (a view, a trigger, a recursive
/// query) can hold the import. Throws `Unreadable` for anything else, for a database beyond
/// the limits, and for one without a dive of two samples.
std::vector<RecordedDive> dives(std::span<const std::uint8_t> data, const Limits& limits = {});

/// A date text as the readers of dive files take it, else "M/d/yyyy h:mm:ss AM" or
/// "M/d/yyyy H:mm:ss" in the computer's zone.
std::optional<Date> parseDate(std::string_view text);

} // namespace ostrakel::ShearwaterCloudDB
