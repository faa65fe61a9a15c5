// The vendor's exported database: both layouts, the distrust of what the file holds, dates.
#include "ostrakel/divefile/dive_file_text.hpp"
#include "ostrakel/divefile/shearwater_cloud_db.hpp"
#include "ostrakel/divefile/shearwater_log.hpp"

#include "tests/ostrakel/divefile/divefile_fixtures.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace ostrakel_tests::shearwater_cloud_db_test_cpp {

namespace {

using divefile_fixtures::Bytes;
using divefile_fixtures::Database;
using divefile_fixtures::gzipBlob;
using divefile_fixtures::logBlobDive;
using divefile_fixtures::logBlobTables;
using divefile_fixtures::pnfLog;
namespace DB = ostrakel::ShearwaterCloudDB;

double localSeconds(const char* text) {
    return ostrakel::DiveFileImport::date(text)->secondsSince1970();
}

/// The record-table layout with the given column names.
Database
recordTables(const std::string& detailsColumns = "DiveId, DiveDate, Imperial, Product",
             const std::string& recordColumns = "DiveLogId, CurrentTime, CurrentDepth, WaterTemp") {
    Database db;
    db.exec("CREATE TABLE dive_details (" + detailsColumns + ");" +
            "CREATE TABLE dive_log_records (" + recordColumns + ");");
    return db;
}

TEST(ShearwaterCloudDB, RecognisesTheHeaderOnly) {
    Bytes header(100, 0);
    const std::string text = "SQLite format 3";
    std::copy(text.begin(), text.end(), header.begin());
    EXPECT_FALSE(DB::isSQLite(header)); // exactly 100 bytes is too short
    header.push_back(0);
    EXPECT_TRUE(DB::isSQLite(header));
    EXPECT_THROW((void)DB::dives(header), DB::Unreadable);
    EXPECT_THROW((void)DB::dives(divefile_fixtures::bytesOf("not a database")), DB::Unreadable);
    // A database of another program has no usable table.
    Database other;
    other.exec("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('hi');");
    EXPECT_THROW((void)DB::dives(other.image()), DB::Unreadable);
}

TEST(ShearwaterCloudDB, LogBlobLayoutWithTanks) {
    Database db;
    logBlobTables(db);
    logBlobDive(db, "1", "2024-03-07T14:05:09Z", pnfLog({0, 100, 200, 50}, 20, 2000));
    logBlobDive(db, "2", "3/7/2024 4:00:00 PM", pnfLog({330, 330}, 68, 0, true), "[no name]");
    logBlobDive(db, "3", "someday", pnfLog({10, 20}));          // no date: skipped
    logBlobDive(db, "4", "2024-03-08T10:00:00Z", pnfLog({10})); // one sample: skipped
    db.insert("INSERT INTO dive_details VALUES ('5', '2024-03-09T10:00:00Z')", {});
    db.insert("INSERT INTO log_data VALUES ('5', 'sw-pnf', NULL, ?, NULL)",
              {Bytes{1, 2, 3}}); // a blob that does not unpack
    const auto dives = DB::dives(db.image());
    ASSERT_EQ(dives.size(), 2u);
    const auto& first = dives[0];
    EXPECT_EQ(first.start.secondsSince1970(), 1709820309);
    EXPECT_TRUE(first.floatingTime); // every dive of the database floats
    EXPECT_EQ(first.source, "Perdix 2");
    ASSERT_EQ(first.samples.size(), 4u);
    EXPECT_EQ(first.samples[2].time.secondsSince1970() - first.start.secondsSince1970(), 4);
    EXPECT_EQ(first.samples[2].depthM, 20);
    EXPECT_EQ(first.samples[2].temperatureC, 20);
    ASSERT_EQ(first.tanks.size(), 1u);
    EXPECT_EQ(first.tanks[0].name, "T1");
    ASSERT_EQ(first.tanks[0].samples.size(), 4u);
    EXPECT_EQ(first.tanks[0].samples[1].ms, 1709820309000 + 2000);
    // Imperial log: feet and Fahrenheit; a file name without a name gives the vendor.
    const auto& second = dives[1];
    EXPECT_EQ(second.source, "Shearwater");
    EXPECT_EQ(second.start.secondsSince1970(), localSeconds("2024-03-07T16:00:00"));
    EXPECT_NEAR(*second.samples[0].depthM, 10.0584, 1e-9);
    EXPECT_NEAR(*second.samples[0].temperatureC, 20, 1e-9);
}

TEST(ShearwaterCloudDB, CloudLogs) {
    Database db;
    logBlobTables(db);
    db.insert("INSERT INTO dive_details VALUES ('1', '2024-03-07T14:05:09Z')", {});
    const auto header = gzipBlob(divefile_fixtures::bytesOf(R"({"sampleRateMs":2000})"));
    const auto rows = gzipBlob(divefile_fixtures::bytesOf(
        R"([{"currentDepth":0,"currentTime":0},{"currentDepth":1.5,"currentTime":2,"waterTemp":21,
            "aiSensor0_PressurePSI":3000},{"currentDepth":3,"waterTemp":99,"aiSensor0_PressurePSI":2990}])"));
    db.insert("INSERT INTO log_data VALUES ('1', 'sw-cloud', 'Teric [1]', ?, ?)", {header, rows});
    const auto dives = DB::dives(db.image());
    ASSERT_EQ(dives.size(), 1u);
    const auto& s = dives[0].samples;
    ASSERT_EQ(s.size(), 2u); // the row before the dive does not count
    EXPECT_EQ(s[1].time.secondsSince1970() - s[0].time.secondsSince1970(), 2);
    EXPECT_EQ(s[0].temperatureC, 21);
    EXPECT_FALSE(s[1].temperatureC); // outside −5…45 °C
    EXPECT_EQ(dives[0].source, "Teric");
    ASSERT_EQ(dives[0].tanks.size(), 1u);
}

TEST(ShearwaterCloudDB, RecordTableLayout) {
    auto db = recordTables();
    db.exec("INSERT INTO dive_details VALUES ('a', '3/7/2024 2:05:09 PM', '1', '  ');"
            "INSERT INTO dive_details VALUES ('b', '3/7/2024 14:05:09', 'True', 'Petrel');"
            "INSERT INTO dive_details VALUES ('c', '2024-03-07T14:05:09Z', 'yes', NULL);"
            "INSERT INTO dive_details VALUES ('d', '2024-03-08T10:00:00Z', ' 1', 'X');"
            "INSERT INTO dive_details VALUES (NULL, '2024-03-08T10:00:00Z', '0', 'X');"
            "INSERT INTO dive_details VALUES ('e', 'never', '0', 'X');"
            // Out of time order: the reader orders by time.
            "INSERT INTO dive_log_records VALUES ('a', 10, 33, 68);"
            "INSERT INTO dive_log_records VALUES ('a', 0, 0, NULL);"
            "INSERT INTO dive_log_records VALUES ('b', 0, 0, 20);"
            "INSERT INTO dive_log_records VALUES ('b', 10, 10, 20);"
            "INSERT INTO dive_log_records VALUES ('c', NULL, NULL, 20);"
            "INSERT INTO dive_log_records VALUES ('c', 5, 5, 20);"
            "INSERT INTO dive_log_records VALUES ('d', 5, 10, 20);"
            "INSERT INTO dive_log_records VALUES ('d', 6, 10, 20);"
            "INSERT INTO dive_log_records VALUES ('e', 5, 10, 20);"
            "INSERT INTO dive_log_records VALUES ('e', 6, 10, 20);"
            "INSERT INTO dive_log_records VALUES ('z', 6, 10, 20);");
    const auto dives = DB::dives(db.image());
    ASSERT_EQ(dives.size(), 4u);
    // The two local forms give the same wall-clock time.
    EXPECT_EQ(dives[0].start, dives[1].start);
    EXPECT_EQ(dives[0].start.secondsSince1970(), localSeconds("2024-03-07T14:05:09"));
    EXPECT_EQ(dives[0].source, "Shearwater"); // a model of spaces only
    EXPECT_EQ(dives[1].source, "Petrel");
    ASSERT_EQ(dives[0].samples.size(), 2u);
    EXPECT_FALSE(dives[0].samples[0].temperatureC); // NULL temperature
    EXPECT_NEAR(*dives[0].samples[1].depthM, 10.0584, 1e-9);
    EXPECT_NEAR(*dives[0].samples[1].temperatureC, 20, 1e-9);
    EXPECT_NEAR(*dives[1].samples[1].depthM, 3.048, 1e-9); // "True" lower-cased is "true"
    EXPECT_EQ(dives[2].samples[0].depthM, 0);              // NULL time and depth read as 0
    EXPECT_EQ(dives[2].samples[0].time, dives[2].start);
    EXPECT_EQ(dives[3].samples[0].depthM, 10); // " 1" is not imperial
    for (const auto& dive : dives) {
        EXPECT_TRUE(dive.floatingTime);
        EXPECT_TRUE(dive.tanks.empty());
    }
}

TEST(ShearwaterCloudDB, UnitFlagsAndColumnNames) {
    struct Case {
        const char* flag;
        bool imperial;
    };
    const Case cases[] = {{"1", true},    {"TRUE", true}, {"True", true},  {"0", false},
                          {"yes", false}, {" 1", false},  {nullptr, false}};
    for (const auto& c : cases) {
        // Column names in other cases are found, and one with a quote is selected as itself.
        auto db = recordTables("DIVEID, \"DiveDate\", isImperial, \"Computer\"\"Model\"",
                               "divelogid, currentTIME, CurrentDepth");
        db.insert("INSERT INTO dive_details VALUES ('x', '2024-03-07T14:05:09Z', ?, 'M')",
                  {c.flag ? Database::Value(std::string(c.flag)) : std::nullopt});
        db.exec("INSERT INTO dive_log_records VALUES ('x', 0, 33);"
                "INSERT INTO dive_log_records VALUES ('x', 1, 33);");
        const auto dives = DB::dives(db.image());
        ASSERT_EQ(dives.size(), 1u) << (c.flag ? c.flag : "NULL");
        EXPECT_NEAR(*dives[0].samples[0].depthM, c.imperial ? 10.0584 : 33, 1e-9)
            << (c.flag ? c.flag : "NULL");
        EXPECT_EQ(dives[0].source, "Shearwater"); // the model column's name is not a key
    }
}

TEST(ShearwaterCloudDB, LayoutChoiceAndFailures) {
    // Both layouts: the log blobs win when they give a dive...
    auto both = recordTables("DiveId, DiveDate", "DiveLogId, CurrentTime, CurrentDepth");
    both.exec("CREATE TABLE log_data (log_id TEXT, format TEXT, file_name TEXT, "
              "data_bytes_1 BLOB, data_bytes_2 BLOB);");
    both.exec("INSERT INTO dive_log_records VALUES ('1', 0, 5);"
              "INSERT INTO dive_log_records VALUES ('1', 10, 6);");
    both.insert("INSERT INTO dive_details VALUES ('1', '2024-03-07T14:05:09Z')", {});
    EXPECT_EQ(DB::dives(both.image())[0].samples.size(), 2u);
    both.insert("INSERT INTO log_data VALUES ('1', 'sw-pnf', 'Perdix', ?, NULL)",
                {gzipBlob(pnfLog({1, 2, 3}))});
    EXPECT_EQ(DB::dives(both.image())[0].samples.size(), 3u);
    // ...and the record tables are read when they give none.
    both.exec("UPDATE log_data SET format = 'other'");
    EXPECT_EQ(DB::dives(both.image())[0].samples.size(), 2u);

    // A single sample is too few; with no other dive the import fails.
    auto single = recordTables("DiveId, DiveDate", "DiveLogId, CurrentTime, CurrentDepth");
    single.exec("INSERT INTO dive_details VALUES ('1', '2024-03-07T14:05:09Z');"
                "INSERT INTO dive_log_records VALUES ('1', 0, 5);");
    EXPECT_THROW((void)DB::dives(single.image()), DB::Unreadable);
    // A needed column missing.
    auto missing = recordTables("DiveId", "DiveLogId, CurrentTime, CurrentDepth");
    EXPECT_THROW((void)DB::dives(missing.image()), DB::Unreadable);
    // A log table whose query does not prepare ends the import: no fall back.
    auto wrongLog = recordTables("DiveId, DiveDate", "DiveLogId, CurrentTime, CurrentDepth");
    wrongLog.exec("CREATE TABLE log_data (something TEXT);"
                  "INSERT INTO dive_details VALUES ('1', '2024-03-07T14:05:09Z');"
                  "INSERT INTO dive_log_records VALUES ('1', 0, 5);"
                  "INSERT INTO dive_log_records VALUES ('1', 1, 5);");
    EXPECT_THROW((void)DB::dives(wrongLog.image()), DB::Unreadable);
    EXPECT_FALSE(DB::Unreadable::errorDescription().empty());
}

/// The record-table layout whose dive table is a view over `select`.
Bytes detailsView(const std::string& select) {
    auto db = recordTables("DiveId, DiveDate", "DiveLogId, CurrentTime, CurrentDepth");
    db.exec("DROP TABLE dive_details; CREATE VIEW dive_details(DiveId, DiveDate) AS " + select);
    return db.image();
}

TEST(ShearwaterCloudDB, DistrustsWhatTheFileHolds) {
    using Clock = std::chrono::steady_clock;
    // A query that never yields a row: the time budget ends it.
    const auto silent = detailsView("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                    "FROM n) SELECT i, 'x' FROM n WHERE i < 0");
    auto started = Clock::now();
    EXPECT_THROW((void)DB::dives(silent, {.seconds = 0.5}), DB::Unreadable);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(10));
    // Endless rows: the row bound ends it long before memory runs out.
    const auto endless = detailsView("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                     "FROM n) SELECT i, '2024-03-07T14:05:09Z' FROM n");
    started = Clock::now();
    EXPECT_THROW((void)DB::dives(endless, {.diveRows = 1000}), DB::Unreadable);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(10));
    // A query that hoards memory inside SQLite: the memory budget ends it.
    const auto hoarding =
        detailsView("WITH RECURSIVE n(i, b) AS (SELECT 1, randomblob(4096) UNION "
                    "SELECT i + 1, randomblob(4096) FROM n) SELECT i, 'x' FROM n WHERE i < 0");
    started = Clock::now();
    EXPECT_THROW((void)DB::dives(hoarding, {.memoryBytes = 8 << 20}), DB::Unreadable);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(10));
    // Blobs inflate far beyond their size: their samples are counted against the bound.
    Database inflating;
    logBlobTables(inflating);
    logBlobDive(inflating, "1", "2024-03-07T14:05:09Z", pnfLog({1, 2, 3}));
    EXPECT_EQ(DB::dives(inflating.image(), {.samples = 3}).size(), 1u);
    EXPECT_THROW((void)DB::dives(inflating.image(), {.samples = 2}), DB::Unreadable);
    // A view that would build a huge value stops at the size limit.
    auto huge = recordTables("DiveId, DiveDate", "DiveLogId, CurrentTime, CurrentDepth");
    huge.exec("DROP TABLE dive_log_records;"
              "CREATE VIEW dive_log_records(DiveLogId, CurrentTime, CurrentDepth) AS "
              "SELECT '1', 0, length(zeroblob(2000000000)) UNION ALL SELECT '1', 1, 5;"
              "INSERT INTO dive_details VALUES ('1', '2024-03-07T14:05:09Z');");
    EXPECT_THROW((void)DB::dives(huge.image()), DB::Unreadable);

    // A database left in WAL mode still reads from its copy.
    Database wal;
    logBlobTables(wal);
    logBlobDive(wal, "1", "2024-03-07T14:05:09Z", pnfLog({1, 2}));
    auto image = wal.image();
    image[18] = 2;
    image[19] = 2;
    const auto original = image;
    EXPECT_EQ(DB::dives(image).size(), 1u);
    EXPECT_EQ(image, original); // the caller's bytes are not touched
}

TEST(ShearwaterCloudDB, Dates) {
    EXPECT_EQ(DB::parseDate("2024-03-07T14:05:09Z")->secondsSince1970(), 1709820309);
    const double local = localSeconds("2024-03-07T14:05:09");
    for (const char* text : {"3/7/2024 2:05:09 PM", "3/7/2024 14:05:09", " 03/07/2024 2:05:09 pm ",
                             "2024-03-07 14:05:09"}) {
        ASSERT_TRUE(DB::parseDate(text)) << text;
        EXPECT_EQ(DB::parseDate(text)->secondsSince1970(), local) << text;
    }
    EXPECT_EQ(DB::parseDate("3/7/2024 12:00:00 AM")->secondsSince1970(),
              localSeconds("2024-03-07T00:00:00"));
    for (const char* bad : {"3/7/2024", "13/7/2024 1:00:00", "3/7/2024 13:00:00 PM",
                            "3/7/24 1:00:00", "2/30/2024 1:00:00", ""}) {
        EXPECT_FALSE(DB::parseDate(bad)) << bad;
    }
}

} // namespace

} // namespace ostrakel_tests::shearwater_cloud_db_test_cpp
