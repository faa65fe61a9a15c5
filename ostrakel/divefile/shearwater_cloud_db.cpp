// The vendor's SQLite export: opened read-only from a private copy in memory, distrusted, and
// read in either of its two layouts.
#include "ostrakel/divefile/shearwater_cloud_db.hpp"

#include "ostrakel/divefile/dive_file_text.hpp"
#include "ostrakel/divefile/dive_file_text_internal.hpp"
#include "ostrakel/divefile/shearwater_log.hpp"
#include "ostrakel/divefile/tank_file.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace ostrakel::ShearwaterCloudDB {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t maxBlobBytes = 67108864;
constexpr double feetToMetres = 0.3048;

std::string_view headerText() {
    return "SQLite format 3";
}

struct Budget {
    Clock::time_point deadline{};
    sqlite3_int64 memory = 0;
};

/// Ends every statement that runs past the deadline or makes SQLite hold more memory than the
/// budget: a view, a trigger or a recursive query stored in the file cannot hold the import.
/// The reader is the process's only user of SQLite, so its memory count is this import's.
int overBudget(void* budget) {
    const auto& b = *static_cast<Budget*>(budget);
    return Clock::now() > b.deadline || sqlite3_memory_used() > b.memory ? 1 : 0;
}

/// Counts rows against a bound; past it the database is refused.
void countRow(std::size_t& count, std::size_t limit) {
    if (++count > limit) {
        throw Unreadable();
    }
}

class Connection {
public:
    Connection() {
        if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            throw Unreadable();
        }
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK ||
            stmt_ == nullptr) {
            sqlite3_finalize(stmt_);
            throw Unreadable();
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// True for a row, false at the end; any other outcome throws.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc == SQLITE_DONE) {
            return false;
        }
        throw Unreadable();
    }

    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

    std::optional<std::string> text(int column) const {
        const auto* chars = sqlite3_column_text(stmt_, column);
        if (chars == nullptr) {
            return std::nullopt;
        }
        const int bytes = sqlite3_column_bytes(stmt_, column);
        return std::string(reinterpret_cast<const char*>(chars), static_cast<std::size_t>(bytes));
    }

    double real(int column) const { return sqlite3_column_double(stmt_, column); }

    /// Bytes of 1 to 64 MiB; valid until the next step.
    std::optional<std::span<const std::uint8_t>> blob(int column) const {
        const void* data = sqlite3_column_blob(stmt_, column);
        const int bytes = sqlite3_column_bytes(stmt_, column);
        if (data == nullptr || bytes < 1 || static_cast<std::size_t>(bytes) > maxBlobBytes) {
            return std::nullopt;
        }
        return std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data),
                                             static_cast<std::size_t>(bytes));
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

/// Lower-cased column name to the name as declared; empty for a table that does not exist.
std::map<std::string, std::string> columns(sqlite3* db, std::string_view table) {
    Statement query(db, "PRAGMA table_info(" + std::string(table) + ")");
    std::map<std::string, std::string> out;
    while (query.step()) {
        if (auto name = query.text(1)) {
            std::string key = *name;
            std::transform(key.begin(), key.end(), key.begin(), [](char c) {
                return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            });
            out.emplace(std::move(key), std::move(*name));
        }
    }
    return out;
}

std::string sqlName(std::string_view name) {
    std::string out = "\"";
    for (const char c : name) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
    return out;
}

std::optional<std::string> column(const std::map<std::string, std::string>& map,
                                  std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        if (const auto it = map.find(std::string(key)); it != map.end()) {
            return it->second;
        }
    }
    return std::nullopt;
}

/// `start` plus `seconds`; nothing when that is not a finite instant.
std::optional<Date> after(Date start, double seconds) {
    const Date time{start.secondsSince2001 + seconds};
    return std::isfinite(time.secondsSince2001) ? std::optional(time) : std::nullopt;
}

std::vector<RecordedDive> readLogData(sqlite3* db, const Limits& limits) {
    Statement query(db, "SELECT d.DiveDate, l.format, l.file_name, l.data_bytes_1, l.data_bytes_2 "
                        "FROM dive_details d JOIN log_data l ON l.log_id = d.DiveId");
    std::vector<RecordedDive> out;
    std::size_t rows = 0;
    std::size_t samples = 0;
    while (query.step()) {
        countRow(rows, limits.diveRows);
        const auto dateText = query.text(0);
        const auto start = dateText ? parseDate(*dateText) : std::nullopt;
        if (!start) {
            continue;
        }
        const auto blob1 = query.blob(3);
        const auto blob2 = query.blob(4);
        const auto format = query.text(1);
        auto log = ShearwaterLog::read(format, blob1, blob2);
        if (log.samples.size() < 2) {
            continue;
        }
        // Blobs inflate far beyond their stored size, so the samples are counted, not the bytes.
        samples += log.samples.size();
        if (samples > limits.samples) {
            throw Unreadable();
        }
        RecordedDive dive;
        dive.start = *start;
        dive.floatingTime = true;
        for (const auto& s : log.samples) {
            // To the nearest millisecond, halves upward.
            const auto ms = truncatedInt64(std::floor(s.seconds * 1000 + 0.5));
            if (const auto time =
                    ms ? after(*start, static_cast<double>(*ms) / 1000) : std::nullopt) {
                dive.samples.push_back({*time, s.depthM, s.temperatureC});
            }
        }
        dive.source = ShearwaterLog::computerName(query.text(2)).value_or("Shearwater");
        if (const auto startMs = start->roundedMillisecondsSince1970()) {
            dive.tanks = DiveTanks::fromLog(log.tanks, *startMs);
        }
        out.push_back(std::move(dive));
    }
    return out;
}

struct DiveRow {
    std::string id;
    Date start;
    bool imperial = false;
    std::optional<std::string> source;
};

struct RawSample {
    double seconds = 0;
    double depth = 0;
    std::optional<double> temperature;
};

std::vector<RecordedDive> readRecordTables(sqlite3* db, const Limits& limits) {
    const auto details = columns(db, "dive_details");
    const auto records = columns(db, "dive_log_records");
    const auto id = column(details, {"diveid"});
    const auto date = column(details, {"divedate"});
    const auto logId = column(records, {"divelogid"});
    const auto time = column(records, {"currenttime"});
    const auto depth = column(records, {"currentdepth"});
    if (!id || !date || !logId || !time || !depth) {
        throw Unreadable();
    }
    const auto unit = column(details, {"imperial", "isimperial"});
    const auto model = column(details, {"product", "computermodel", "model"});
    const auto temperature = column(records, {"watertemp"});

    std::string diveSql = "SELECT " + sqlName(*id) + ", " + sqlName(*date);
    if (unit) {
        diveSql += ", " + sqlName(*unit);
    }
    if (model) {
        diveSql += ", " + sqlName(*model);
    }
    diveSql += " FROM dive_details";
    std::vector<DiveRow> rows;
    std::unordered_set<std::string> ids;
    {
        Statement query(db, diveSql);
        std::size_t count = 0;
        while (query.step()) {
            countRow(count, limits.diveRows);
            auto diveId = query.text(0);
            const auto dateText = query.text(1);
            const auto start = dateText ? parseDate(*dateText) : std::nullopt;
            if (!diveId || !start) {
                continue;
            }
            DiveRow row{std::move(*diveId), *start, false, std::nullopt};
            int next = 2;
            if (unit) {
                std::string flag = query.text(next).value_or("0");
                std::transform(flag.begin(), flag.end(), flag.begin(), [](char c) {
                    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                });
                row.imperial = flag == "1" || flag == "true";
                ++next;
            }
            if (model) {
                const auto text = query.text(next);
                if (text && !DiveFileImport::trimmed(*text).empty()) {
                    row.source = *text;
                }
            }
            ids.insert(row.id);
            rows.push_back(std::move(row));
        }
    }

    // One pass over the sample rows in time order, grouped by dive: the table has no index on
    // the dive column, so a query per dive would read the whole table once per dive.
    std::string sampleSql =
        "SELECT " + sqlName(*logId) + ", " + sqlName(*time) + ", " + sqlName(*depth);
    if (temperature) {
        sampleSql += ", " + sqlName(*temperature);
    }
    sampleSql += " FROM dive_log_records ORDER BY " + sqlName(*time);
    std::unordered_map<std::string, std::vector<RawSample>> byDive;
    {
        Statement query(db, sampleSql);
        std::size_t count = 0;
        while (query.step()) {
            countRow(count, limits.samples);
            const auto key = query.text(0);
            if (!key || !ids.contains(*key)) {
                continue;
            }
            RawSample sample{query.real(1), query.real(2), std::nullopt};
            if (temperature && !query.isNull(3)) {
                sample.temperature = query.real(3);
            }
            byDive[*key].push_back(sample);
        }
    }

    std::vector<RecordedDive> out;
    for (const auto& row : rows) {
        const auto found = byDive.find(row.id);
        if (found == byDive.end()) {
            continue;
        }
        RecordedDive dive;
        dive.start = row.start;
        dive.floatingTime = true;
        dive.source = row.source.value_or("Shearwater");
        for (const auto& raw : found->second) {
            double d = raw.depth;
            auto t = raw.temperature;
            if (row.imperial) {
                d *= feetToMetres;
                if (t) {
                    *t = (*t - 32) * 5 / 9;
                }
            }
            if (const auto at = after(row.start, raw.seconds)) {
                dive.samples.push_back({*at, d, t});
            }
        }
        if (dive.samples.size() >= 2) {
            out.push_back(std::move(dive));
        }
    }
    if (out.empty()) {
        throw Unreadable();
    }
    return out;
}

std::vector<RecordedDive> read(sqlite3* db, const Limits& limits) {
    if (!columns(db, "log_data").empty()) {
        auto dives = readLogData(db, limits);
        if (!dives.empty()) {
            return dives;
        }
    }
    return readRecordTables(db, limits);
}

/// Shuts the doors an untrusted database could open: no schema code runs with rights, no
/// extension loads, no file is attached, and sizes stay within what the file itself holds.
void distrust(sqlite3* db, std::size_t fileBytes) {
    int unused = 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, &unused);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &unused);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, &unused);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &unused);
    const auto length = static_cast<int>(std::clamp<std::size_t>(fileBytes, 1 << 20, INT_MAX));
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, length);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 1 << 20);
    sqlite3_limit(db, SQLITE_LIMIT_EXPR_DEPTH, 200);
    sqlite3_limit(db, SQLITE_LIMIT_COMPOUND_SELECT, 50);
    sqlite3_limit(db, SQLITE_LIMIT_VDBE_OP, 1'000'000);
    sqlite3_limit(db, SQLITE_LIMIT_FUNCTION_ARG, 32);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 1000);
    sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, 16);
    sqlite3_limit(db, SQLITE_LIMIT_TRIGGER_DEPTH, 1);
}

} // namespace

std::string Unreadable::errorDescription() {
    return I18n::text(text);
}

bool isSQLite(std::span<const std::uint8_t> data) {
    const auto header = headerText();
    return data.size() > 100 &&
           std::equal(header.begin(), header.end(), data.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

std::vector<RecordedDive> dives(std::span<const std::uint8_t> data, const Limits& limits) {
    if (!isSQLite(data)) {
        throw Unreadable();
    }
    // Outlives the connection, whose progress handler points at it.
    Budget budget;
    budget.memory =
        sqlite3_memory_used() + static_cast<sqlite3_int64>(data.size()) + limits.memoryBytes;
    Connection connection;
    sqlite3* db = connection.get();
    distrust(db, data.size());
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(data.size()));
    if (buffer == nullptr) {
        throw Unreadable();
    }
    std::memcpy(buffer, data.data(), data.size());
    // A database left in WAL mode names its journal in the header; the copy is read as a
    // plain file, since its log lies beside the original, never in memory.
    for (const std::size_t at : {std::size_t{18}, std::size_t{19}}) {
        if (buffer[at] == 2) {
            buffer[at] = 1;
        }
    }
    const auto size = static_cast<sqlite3_int64>(data.size());
    // SQLite owns the buffer from here, on failure too.
    if (sqlite3_deserialize(db, "main", buffer, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) !=
        SQLITE_OK) {
        throw Unreadable();
    }
    budget.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(limits.seconds));
    sqlite3_progress_handler(db, 1000, overBudget, &budget);
    if (sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw Unreadable();
    }
    return read(db, limits);
}

std::optional<Date> parseDate(std::string_view text) {
    if (auto d = DiveFileImport::date(text)) {
        return d;
    }
    const auto t = DiveFileImport::trimmed(text);
    std::size_t pos = 0;
    const auto number = [&](std::size_t minDigits, std::size_t maxDigits) -> std::optional<int> {
        const std::size_t from = pos;
        int value = 0;
        while (pos < t.size() && pos - from < maxDigits && t[pos] >= '0' && t[pos] <= '9') {
            value = value * 10 + (t[pos] - '0');
            ++pos;
        }
        return pos - from >= minDigits ? std::optional(value) : std::nullopt;
    };
    const auto literal = [&](char c) {
        if (pos < t.size() && t[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    };
    const auto month = number(1, 2);
    const bool slash1 = literal('/');
    const auto day = number(1, 2);
    const bool slash2 = literal('/');
    const auto year = number(4, 4);
    const bool blank = literal(' ');
    auto hour = number(1, 2);
    const bool colon1 = literal(':');
    const auto minute = number(2, 2);
    const bool colon2 = literal(':');
    const auto second = number(2, 2);
    if (!month || !slash1 || !day || !slash2 || !year || !blank || !hour || !colon1 || !minute ||
        !colon2 || !second) {
        return std::nullopt;
    }
    if (pos < t.size()) {
        // The twelve-hour form: " AM" or " PM" in either case.
        std::string half(t.substr(pos));
        std::transform(half.begin(), half.end(), half.begin(), [](char c) {
            return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        });
        if ((half != " AM" && half != " PM") || *hour < 1 || *hour > 12) {
            return std::nullopt;
        }
        *hour = *hour % 12 + (half == " PM" ? 12 : 0);
    }
    return detail::localDateTime({*year, *month, *day, *hour, *minute, *second, 0});
}

} // namespace ostrakel::ShearwaterCloudDB
