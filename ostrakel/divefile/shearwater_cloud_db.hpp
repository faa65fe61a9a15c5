// The dives of a dive computer vendor's exported SQLite database, read from memory.
#pragma once

#include "ostrakel/divefile/recorded_dive.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/error.hpp"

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

/// The dives of the log-blob layout ("dive_details" joined with "log_data", with their tank
/// series), else of the record-table layout ("dive_details" and "dive_log_records"). Always
/// floating times. The image is opened read-only in memory with the schema distrusted and
/// every query under a time budget, so nothing stored in the file can run for long. Throws
/// `Unreadable` for anything else, and for a database without a dive of two samples.
std::vector<RecordedDive> dives(std::span<const std::uint8_t> data);

/// Most time the queries of one database may take together, in seconds.
inline constexpr double queryBudgetS = 30;

/// A date text as the readers of dive files take it, else "M/d/yyyy h:mm:ss AM" or
/// "M/d/yyyy H:mm:ss" in the computer's zone.
std::optional<Date> parseDate(std::string_view text);

} // namespace ostrakel::ShearwaterCloudDB
