// Folding Garmin activities into the log, collapsing doubles and spotting likely duplicates.
#include "ostrakel/divelog/dive_log_merge.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrakel_tests::dive_log_merge_test_cpp {

using namespace ostrakel;

namespace {

GarminDive dive(std::int64_t id, double startS) {
    GarminDive d;
    d.activityId = id;
    d.name = "Activity";
    d.start = Date::fromSecondsSince1970(startS);
    d.durationSec = 2700;
    d.maxDepthM = 30;
    d.avgDepthM = 12;
    d.locationName = "Blue Hole";
    d.gases = {Gas(0.32, 0)};
    return d;
}

DiveLogEntry entryAt(double startS) {
    DiveLogEntry e;
    e.date = Date::fromSecondsSince1970(startS);
    return e;
}

} // namespace

TEST(DiveLogMerge, EntryIdIsStableVersionFive) {
    const auto id = DiveLog::garminEntryID(12345);
    EXPECT_EQ(id, DiveLog::garminEntryID(12345));
    EXPECT_NE(id, DiveLog::garminEntryID(-12345));
    // A UUID holds its version in the high half of byte 6, here 5, and its variant in the top two
    // bits of byte 8, where binary 10 gives the 2.
    EXPECT_EQ(id.bytes()[6] >> 4, 5);
    EXPECT_EQ(id.bytes()[8] >> 6, 2);
}

TEST(DiveLogMerge, NewThenRepeatedMergeIsQuiet) {
    PlanSettings defaults;
    defaults.suit = SuitType::dry;
    defaults.weightsKg = 8;
    auto ccr = dive(2, 2000);
    ccr.typeKey = "ccr_diving";
    auto first = DiveLog::merge({}, {dive(1, 1000), ccr}, defaults);
    EXPECT_EQ(first.added, 2);
    ASSERT_EQ(first.entries.size(), 2u);
    EXPECT_EQ(first.entries[0].mode, BreathingMode::ccr); // newest first
    EXPECT_EQ(first.entries[0].id, DiveLog::garminEntryID(2));
    EXPECT_EQ(first.entries[0].suit, SuitType::dry);
    EXPECT_EQ(first.entries[0].weightsKg, 8);
    EXPECT_EQ(first.entries[1].gases, std::vector<std::string>{"EAN32"});
    // Both activities find the entries made for them and change nothing, so neither counter moves;
    // updated counts entries that really changed, not activities that were matched.
    const auto again = DiveLog::merge(first.entries, {dive(1, 1000), ccr}, defaults);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.updated, 0);
}

TEST(DiveLogMerge, UpdateKeepsUserFields) {
    auto logged = DiveLog::merge({}, {dive(1, 1000)}, {}).entries;
    logged[0].notes = "mine";
    logged[0].site = "  ";
    logged[0].latitude = 1;
    logged[0].longitude = 2;
    auto d = dive(1, 1000);
    // An update copies the activity's gaps too: with no average depth in the activity, the entry
    // loses its own. Notes and even a blank site stay as the user left them.
    d.avgDepthM.reset();
    d.latitude = 50;
    d.maxDepthM = 31;
    const auto out = DiveLog::merge(logged, {d}, {});
    EXPECT_EQ(out.updated, 1);
    const auto& e = out.entries[0];
    EXPECT_EQ(e.notes, "mine");
    EXPECT_EQ(e.site, "  ");
    EXPECT_FALSE(e.avgDepthM);
    EXPECT_EQ(e.latitude, 1); // latitude alone does not move an existing entry
    EXPECT_EQ(e.maxDepthM, 31);
    auto lone = dive(9, 10);
    // A new entry has no position to protect, so it takes the lone latitude as it is; without a
    // place name its site falls back to the activity's name.
    lone.latitude = 50;
    lone.locationName.reset();
    const auto fresh = DiveLog::merge({}, {lone}, {}).entries[0];
    EXPECT_EQ(fresh.latitude, 50);
    EXPECT_FALSE(fresh.longitude);
    EXPECT_EQ(fresh.site, "Activity");
}

TEST(DiveLogMerge, SameActivityTwiceInOneList) {
    // The second activity must find the entry that the first one created within the same call. It
    // counts as an update because its depth is 40 m instead of 30.
    auto second = dive(1, 1000);
    second.maxDepthM = 40;
    const auto out = DiveLog::merge({}, {dive(1, 1000), second}, {});
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.updated, 1);
    EXPECT_EQ(out.entries.size(), 1u);
}

TEST(DiveLogMerge, CapKeepsNewest) {
    std::vector<DiveLogEntry> log;
    for (int i = 0; i < 4999; ++i) {
        log.push_back(entryAt(1000.0 + i));
        log.back().garminActivityId = 10000 + i;
    }
    const auto out =
        DiveLog::merge(log, {dive(1, 1e9), dive(2, 1e9 + 1), dive(3, 1e9 + 2), dive(4, 1)}, {});
    // The count is taken before the cap: 4999 and 4 make 5003, three over the cap of 5000. The
    // dive at 1 goes, though it was only just added, and so do the entries at 1000 and 1001.
    EXPECT_EQ(out.added, 4);
    ASSERT_EQ(out.entries.size(), DiveLog::maxEntries);
    EXPECT_EQ(out.entries.back().date.secondsSince1970(), 1002.0);
    EXPECT_TRUE(DiveLog::merge({entryAt(1), entryAt(2)}, {}, {}).entries[0].date ==
                Date::fromSecondsSince1970(2));
}

TEST(DiveLogMerge, CapNeverDropsEntriesLoggedByHandOrFromFiles) {
    // 4,998 old entries not from Garmin and one old Garmin entry, then three new activities.
    std::vector<DiveLogEntry> log;
    for (int i = 0; i < 4998; ++i) {
        log.push_back(entryAt(1000.0 + i));
    }
    auto oldGarmin = entryAt(10);
    oldGarmin.garminActivityId = 99;
    log.push_back(oldGarmin);
    const auto out = DiveLog::merge(log, {dive(1, 1e9), dive(2, 1e9 + 1), dive(3, 1e9 + 2)}, {});
    // Two too many: the old Garmin entry goes, then the oldest of the new ones.
    ASSERT_EQ(out.entries.size(), DiveLog::maxEntries);
    EXPECT_EQ(std::count_if(out.entries.begin(), out.entries.end(),
                            [](const DiveLogEntry& e) { return !e.garminActivityId; }),
              4998);
    EXPECT_TRUE(std::none_of(out.entries.begin(), out.entries.end(), [](const DiveLogEntry& e) {
        return e.garminActivityId == std::optional<std::int64_t>(99);
    }));
    // The oldest entry left was not logged by Garmin and is far older than the dropped activity at
    // 1e9: age decides only among the Garmin entries.
    EXPECT_EQ(out.entries.back().date.secondsSince1970(), 1000.0);
}

TEST(DiveLogDedupe, KeeperRules) {
    auto a = entryAt(1000);
    a.garminActivityId = 7;
    auto b = a;
    b.id = DiveLog::garminEntryID(7);
    a.notes = "from a";
    b.notes = "  ";
    // Both entries carry activity 7, but b has the id that garminEntryID gives for it, so b stays.
    // Its blank notes are filled from a.
    const auto canonical = DiveLog::dedupeGarmin({a, b}, {});
    ASSERT_EQ(canonical.entries.size(), 1u);
    EXPECT_EQ(canonical.entries[0].id, b.id);
    EXPECT_EQ(canonical.entries[0].notes, "from a");
    EXPECT_EQ(canonical.removed, std::set<Uuid>{a.id});
    // An id in the second argument, the entries with a profile, outranks the canonical id, so now
    // a is kept.
    const auto withProfile = DiveLog::dedupeGarmin({a, b}, {a.id});
    EXPECT_EQ(withProfile.entries[0].id, a.id);

    auto x = entryAt(1);
    x.garminActivityId = 8;
    auto y = x, z = x;
    // These ids are version 4, so none can be the version 5 id derived from activity 8, and the
    // smallest id decides, whatever the order in the log.
    x.id = *Uuid::parse("CCCCCCCC-0000-4000-8000-000000000000");
    y.id = *Uuid::parse("AAAAAAAA-0000-4000-8000-000000000000");
    z.id = *Uuid::parse("BBBBBBBB-0000-4000-8000-000000000000");
    const auto smallest = DiveLog::dedupeGarmin({x, y, z}, {});
    ASSERT_EQ(smallest.entries.size(), 1u);
    EXPECT_EQ(smallest.entries[0].id, y.id);
    EXPECT_TRUE(DiveLog::dedupeGarmin({x}, {}).removed.empty());
}

TEST(DiveLogDuplicates, WindowDepthTimeAndGarminRule) {
    auto a = entryAt(0);
    a.maxDepthM = 30;
    a.durationMin = 45;
    auto b = entryAt(120);
    b.maxDepthM = 31;
    b.durationMin = 47;
    b.garminActivityId = 1;
    // The depths are 1 m and the durations 2 minutes apart, which is near enough. A gap of 120
    // seconds between the starts still counts, 121 does not.
    EXPECT_EQ(DiveLog::likelyDuplicates({b, a}).size(), 1u);
    b.date = Date::fromSecondsSince1970(121);
    EXPECT_TRUE(DiveLog::likelyDuplicates({a, b}).empty());
    b.date = Date::fromSecondsSince1970(60);
    // At 60 seconds apart the pair would match again, but entries with two different activity ids
    // are two recorded dives.
    a.garminActivityId = 2;
    EXPECT_TRUE(DiveLog::likelyDuplicates({a, b}).empty());
}

} // namespace ostrakel_tests::dive_log_merge_test_cpp
