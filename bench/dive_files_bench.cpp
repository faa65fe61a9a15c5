// Reading dive files: a 20 MB UDDF and Subsurface document, and a vendor database of 1,000
// dives in each of its layouts.
#include "ostrakel/divefile/shearwater_cloud_db.hpp"
#include "ostrakel/divefile/xml_dive_readers.hpp"
#include "ostrakel/util/deflate.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace trevanor_bench::dive_files_bench {

namespace {

using Bytes = std::vector<std::uint8_t>;
// Times the dive file readers on input generated in memory. Each document or database is built
// once in a function-local static and handed out by reference, so the library can call a benchmark
// repeatedly without building it again. The XML texts grow dive by dive until they pass the size
// limit. The databases are filled through prepared statements inside one transaction, and image()
// then turns the connection into bytes and closes it. Both databases go to the same reader with
// 1,000 dives of 360 samples, so their timings compare the two layouts.
constexpr std::size_t twentyMB = 20u * 1024 * 1024;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

/// Dives of 100 minutes sampled every 10 s, with a tank pressure, until the text passes 20 MB.
const Bytes& uddfDocument() {
    static const Bytes doc = [] {
        std::string text = "<?xml version=\"1.0\"?><uddf version=\"3.2.0\"><generator><name>bench"
                           "</name></generator><profiledata><repetitiongroup>";
        // The size is checked only between dives, so the last dive is always complete and the text
        // ends slightly above the limit.
        for (int dive = 0; text.size() < twentyMB; ++dive) {
            // Day stays within 1 to 28 and hour within 0 to 23, so every date is valid. Dive 30
            // gets 2024-03-03 at 06:00, and the pairs repeat after 168 dives.
            text += fmt::format("<dive id=\"d{}\"><informationbeforedive><datetime>2024-03-{:02}T"
                                "{:02}:00:00Z</datetime></informationbeforedive><samples>",
                                dive, 1 + dive % 28, dive % 24);
            // The end is inclusive: 601 samples, from 0 to 6,000 s.
            for (int s = 0; s <= 600; ++s) {
                // Depth follows a parabola that is 0 at both ends and 30 m at s = 300, since 30 ×
                // 300 × 300 / 90000 = 30. UDDF uses kelvin and pascal, so 290.15 is 17 °C and the
                // pressure falls from 200 bar to 80 bar.
                text += fmt::format("<waypoint><divetime>{}</divetime><depth>{:.2f}</depth>"
                                    "<temperature>{:.2f}</temperature><tankpressure ref=\"t1\">"
                                    "{}</tankpressure></waypoint>",
                                    s * 10, 30.0 * s * (600 - s) / 90000.0, 290.15,
                                    20'000'000 - s * 20'000);
            }
            text += "</samples></dive>";
        }
        text += "</repetitiongroup></profiledata></uddf>";
        return bytesOf(text);
    }();
    return doc;
}

// Holds the same dive shape as the UDDF text in Subsurface's attributes. A sample takes fewer
// characters here, so more dives fit before the limit is reached.
const Bytes& subsurfaceDocument() {
    static const Bytes doc = [] {
        std::string text = "<divelog program='subsurface' version='3'><dives>";
        for (int dive = 0; text.size() < twentyMB; ++dive) {
            text += fmt::format("<dive number='{}' date='2024-03-{:02}' time='{:02}:00:00'>"
                                "<divecomputer model='Petrel'>",
                                dive, 1 + dive % 28, dive % 24);
            for (int s = 0; s <= 600; ++s) {
                // Time is written as minutes and seconds: s = 37 is 370 s, which becomes 6:10.
                // Pressure drops 0.2 bar per sample and ends at 80 bar.
                text += fmt::format("<sample time='{}:{:02} min' depth='{:.1f} m' temp='17.0 C' "
                                    "pressure0='{:.1f} bar' />",
                                    s * 10 / 60, s * 10 % 60, 30.0 * s * (600 - s) / 90000.0,
                                    200.0 - s * 0.2);
            }
            text += "</divecomputer></dive>";
        }
        text += "</dives></divelog>";
        return bytesOf(text);
    }();
    return doc;
}

void BM_UddfRead20MB(benchmark::State& state) {
    const auto& doc = uddfDocument();
    for (auto _ : state) {
        auto dives = ostrakel::DiveFileImport::uddf(doc);
        benchmark::DoNotOptimize(dives);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_UddfRead20MB)->Unit(benchmark::kMillisecond);

void BM_SubsurfaceRead20MB(benchmark::State& state) {
    const auto& doc = subsurfaceDocument();
    for (auto _ : state) {
        auto dives = ostrakel::DiveFileImport::subsurface(doc);
        benchmark::DoNotOptimize(dives);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_SubsurfaceRead20MB)->Unit(benchmark::kMillisecond);

// Turns a failure into an exception with the connection's message. sqlite3_exec runs all
// statements in the string, which lets the callers send the schema and BEGIN together.
void exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
}

// Takes over the connection: it copies the serialized database and closes db, so the caller must
// not use it afterwards. Statements have to be finalized first, because sqlite3_close refuses to
// close a connection that still has some.
Bytes image(sqlite3* db) {
    sqlite3_int64 size = 0;
    unsigned char* data = sqlite3_serialize(db, "main", &size, 0);
    Bytes out(data, data + size);
    // With flags 0 the serialized buffer is a separate allocation owned by the caller, so it is
    // released here once out holds its copy.
    sqlite3_free(data);
    sqlite3_close(db);
    return out;
}

/// A record log of 360 samples 10 s apart (an hour), gzip-packed behind its size.
Bytes pnfBlob(int dive) {
    std::string log;
    for (int s = 0; s < 360; ++s) {
        std::string record(32, '\0');
        // Integer arithmetic gives 0 at both ends and a peak of 300 at s = 179 and 180, as 180 ×
        // 179 = 32220. The dive % 7 term shifts the whole curve by 0 to 6, so the logs are not all
        // identical.
        const int depth = 300 * s * (359 - s) / 32220 + dive % 7;
        record[0] = 1;
        // The high byte comes first: 300 is 0x012C and is stored as 0x01, 0x2C.
        record[1] = static_cast<char>(depth >> 8);
        record[2] = static_cast<char>(depth & 0xFF);
        record[14] = 18;
        // The value is stored halved, running from 1500 in the first record to 423 in the last:
        // (3000 - 2154) / 2.
        const int psi = (3000 - s * 6) / 2;
        record[28] = static_cast<char>(psi >> 8);
        record[29] = static_cast<char>(psi & 0xFF);
        log += record;
    }
    const auto packed = ostrakel::Deflate::compress(log);
    Bytes out;
    // Appends the low byte first, as the gzip trailer requires. The log length of 360 × 32 = 11520
    // (0x2D00) becomes 00 2D 00 00.
    const auto putLe = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    // This length stands in front of the gzip stream and is not part of it.
    putLe(static_cast<std::uint32_t>(log.size()));
    // The fixed ten-byte gzip header: magic bytes, deflate method, no flags and no timestamp. No
    // optional header fields follow, so the compressed data comes next.
    out.insert(out.end(), {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3});
    out.insert(out.end(), packed->begin(), packed->end());
    // The gzip trailer is the CRC followed by the length, both taken over the uncompressed log and
    // not over the packed bytes.
    putLe(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(log.data()), static_cast<uInt>(log.size()))));
    putLe(static_cast<std::uint32_t>(log.size()));
    return out;
}

const Bytes& logBlobDatabase() {
    static const Bytes bytes = [] {
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        // BEGIN opens a transaction that stays open until the COMMIT after the loop, so the 2,000
        // inserts are not committed one by one.
        exec(db, "CREATE TABLE dive_details (DiveId TEXT, DiveDate TEXT);"
                 "CREATE TABLE log_data (log_id TEXT, format TEXT, file_name TEXT, "
                 "data_bytes_1 BLOB, data_bytes_2 BLOB); BEGIN;");
        sqlite3_stmt* detail = nullptr;
        sqlite3_stmt* log = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO dive_details VALUES (?, ?)", -1, &detail, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO log_data VALUES (?, 'sw-pnf', 'Perdix 2 [1]', ?, NULL)",
                           -1, &log, nullptr);
        for (int dive = 0; dive < 1000; ++dive) {
            const auto id = std::to_string(dive);
            const auto date =
                fmt::format("{}/{}/2023 {}:05:09 PM", 1 + dive % 12, 1 + dive % 28, 1 + dive % 12);
            const auto blob = pnfBlob(dive);
            // SQLITE_TRANSIENT makes SQLite take its own copy. Bindings survive sqlite3_reset,
            // while id, date and blob end with each pass of the loop.
            sqlite3_bind_text(detail, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(detail, 2, date.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(detail);
            // A stepped statement must be reset before new values can be bound for the next dive.
            sqlite3_reset(detail);
            sqlite3_bind_text(log, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(log, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
            sqlite3_step(log);
            sqlite3_reset(log);
        }
        sqlite3_finalize(detail);
        sqlite3_finalize(log);
        exec(db, "COMMIT;");
        return image(db);
    }();
    return bytes;
}

// Stores each sample as a row of its own, 360,000 in all, linked to its dive by the id text. The
// rows are inserted in time order within a dive.
const Bytes& recordTableDatabase() {
    static const Bytes bytes = [] {
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        exec(db, "CREATE TABLE dive_details (DiveId TEXT, DiveDate TEXT, Imperial TEXT);"
                 "CREATE TABLE dive_log_records (DiveLogId TEXT, CurrentTime REAL, "
                 "CurrentDepth REAL, WaterTemp REAL); BEGIN;");
        sqlite3_stmt* detail = nullptr;
        sqlite3_stmt* record = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO dive_details VALUES (?, '2023-06-01T10:00:00Z', '0')",
                           -1, &detail, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO dive_log_records VALUES (?, ?, ?, 18)", -1, &record,
                           nullptr);
        for (int dive = 0; dive < 1000; ++dive) {
            const auto id = std::to_string(dive);
            sqlite3_bind_text(detail, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(detail);
            sqlite3_reset(detail);
            for (int s = 0; s < 360; ++s) {
                sqlite3_bind_text(record, 1, id.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(record, 2, s * 10.0);
                // The same parabola as in the log blobs but in floating point: 0 at both ends and
                // 30 at s = 179 and 180.
                sqlite3_bind_double(record, 3, 30.0 * s * (359 - s) / 32220.0);
                sqlite3_step(record);
                sqlite3_reset(record);
            }
        }
        sqlite3_finalize(detail);
        sqlite3_finalize(record);
        exec(db, "COMMIT;");
        return image(db);
    }();
    return bytes;
}

void BM_VendorDatabaseLogBlobs1000Dives(benchmark::State& state) {
    const auto& db = logBlobDatabase();
    for (auto _ : state) {
        auto dives = ostrakel::ShearwaterCloudDB::dives(db);
        benchmark::DoNotOptimize(dives);
    }
}
BENCHMARK(BM_VendorDatabaseLogBlobs1000Dives)->Unit(benchmark::kMillisecond);

void BM_VendorDatabaseRecordTables1000Dives(benchmark::State& state) {
    const auto& db = recordTableDatabase();
    for (auto _ : state) {
        auto dives = ostrakel::ShearwaterCloudDB::dives(db);
        benchmark::DoNotOptimize(dives);
    }
}
BENCHMARK(BM_VendorDatabaseRecordTables1000Dives)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::dive_files_bench
