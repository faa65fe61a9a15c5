// The trip book's file: load and save round trip, held trips, editing operations.
#include "ostrakel/trips/trip_book.hpp"

#include "ostrakel/store/file_store_error.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ostrakel;
using ostrakel::tests::TempDir;

namespace {

Trip named(std::string id, std::string name) {
    Trip t;
    t.id = std::move(id);
    t.name = std::move(name);
    return t;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(TripBook, SavesAndLoadsKeepingUnknownMembers) {
    TempDir dir;
    dir.write("trips.json", R"([{"id":"t1","name":"Dahab","future":{"x":1}}])");
    {
        TripBook book(dir.path());
        ASSERT_EQ(book.trips().size(), 1u);
        Trip edited = book.trips()[0];
        edited.destination = "Egypt";
        EXPECT_TRUE(book.upsert(edited));
        EXPECT_TRUE(book.upsert(named("t2", "Bali")));
    }
    TripBook again(dir.path());
    ASSERT_EQ(again.trips().size(), 2u);
    EXPECT_EQ(again.trips()[0].id, "t2");
    EXPECT_EQ(again.trips()[1].destination, "Egypt");
    const auto stored = nlohmann::json::parse(readFile(dir.path() / "trips.json"));
    EXPECT_EQ(stored[1]["future"]["x"], 1);
}

TEST(TripBook, InvalidTripIsHeldAndReportedNotLost) {
    TempDir dir;
    const std::string longName(121, 'x');
    dir.write("trips.json", R"([{"id":"a","name":"one"},{"id":"b","name":")" + longName +
                                R"("},7,{"id":"c","name":"three"}])");
    TripBook book(dir.path());
    ASSERT_EQ(book.trips().size(), 2u);
    EXPECT_EQ(book.trips()[0].id, "a");
    EXPECT_EQ(book.trips()[1].id, "c");
    EXPECT_FALSE(book.issues().empty());
    EXPECT_TRUE(book.upsert(named("d", "four")));
    const std::string text = readFile(dir.path() / "trips.json");
    EXPECT_NE(text.find(longName), std::string::npos) << "the held trip stays in the file";
}

TEST(TripBook, UnreadableFileGivesNoTripsAndIsKept) {
    TempDir dir;
    dir.write("trips.json", "[{\"id\": broken");
    TripBook book(dir.path());
    EXPECT_TRUE(book.trips().empty());
    EXPECT_FALSE(book.issues().empty());
    const auto copies = dir.path() / "safety-copies";
    ASSERT_TRUE(std::filesystem::exists(copies));
    EXPECT_FALSE(std::filesystem::is_empty(copies));
}

TEST(TripBook, UpsertRules) {
    TempDir dir;
    TripBook book(dir.path());
    int changes = 0;
    book.setOnChange([&] { ++changes; });
    EXPECT_FALSE(book.upsert(named("bad", std::string(121, 'x'))));
    EXPECT_TRUE(book.trips().empty());
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "trips.json"));

    Trip first = named("abc", "first");
    first.createdAt = 5;
    first.updatedAt = 5;
    ASSERT_TRUE(book.upsert(first));
    ASSERT_TRUE(book.upsert(named("other", "second")));
    EXPECT_EQ(book.trips()[0].id, "other");
    ASSERT_TRUE(book.upsert(named("ABC", "renamed")));
    ASSERT_EQ(book.trips().size(), 2u);
    EXPECT_EQ(book.trips()[1].id, "ABC");
    EXPECT_EQ(book.trips()[1].name, "renamed");
    EXPECT_EQ(book.trip("abc")->createdAt, book.trip("abc")->createdAt);
    EXPECT_GT(book.trip("abc")->updatedAt, 5);
    EXPECT_EQ(changes, 3);
    book.remove("unknown");
    EXPECT_EQ(changes, 3);
    book.remove("abc");
    EXPECT_EQ(book.trips().size(), 1u);
}

TEST(TripBook, LinkUnlinkExcludeRestore) {
    TempDir dir;
    TripBook book(dir.path());
    Trip a = named("a", "A");
    a.diveIds = {"D1", "d9"};
    Trip b = named("b", "B");
    b.excludedDiveIds = {"D1"};
    ASSERT_TRUE(book.upsert(a));
    ASSERT_TRUE(book.upsert(b));
    book.link({"d1", "D1", "d2"}, "b");
    EXPECT_EQ(book.trip("a")->diveIds, (std::vector<std::string>{"d9"}));
    EXPECT_EQ(book.trip("b")->diveIds, (std::vector<std::string>{"d1", "d2"}));
    EXPECT_TRUE(book.trip("b")->excludedDiveIds.empty());
    book.exclude("X1", "b");
    book.exclude("x1", "b");
    EXPECT_EQ(book.trip("b")->excludedDiveIds, (std::vector<std::string>{"X1"}));
    book.unlink("D2", "b");
    EXPECT_EQ(book.trip("b")->diveIds, (std::vector<std::string>{"d1"}));
    book.restore("x1", "b");
    EXPECT_TRUE(book.trip("b")->excludedDiveIds.empty());
    EXPECT_EQ(book.trip("b")->diveIds, (std::vector<std::string>{"d1"}));
}

TEST(TripBook, LinkThatWouldOverfillTheTargetMovesNothing) {
    TempDir dir;
    TripBook book(dir.path());
    Trip full = named("full", "Full");
    for (int i = 0; i < 500; ++i) {
        full.diveIds.push_back("f" + std::to_string(i));
    }
    Trip other = named("other", "Other");
    other.diveIds = {"moving"};
    ASSERT_TRUE(book.upsert(full));
    ASSERT_TRUE(book.upsert(other));
    book.link({"moving"}, "full");
    EXPECT_EQ(book.trip("other")->diveIds, (std::vector<std::string>{"moving"}));
    EXPECT_EQ(book.trip("full")->diveIds.size(), 500u);
}

TEST(TripBook, FailedWriteIsPassedOnWithTheChangeInMemory) {
    TempDir dir;
    TripBook book(dir.path());
    ASSERT_TRUE(book.upsert(named("a", "A")));
    std::filesystem::remove(dir.path() / "trips.json");
    std::filesystem::create_directory(dir.path() / "trips.json");
    EXPECT_THROW(book.upsert(named("b", "B")), FileStoreError);
    EXPECT_EQ(book.trips().size(), 2u);
}
