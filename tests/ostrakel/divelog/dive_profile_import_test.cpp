// Imported profiles in the log: new entries, matching entries, and a second computer's
// profiles paired with the Garmin dives across clock shifts.
#include "ostrakel/divelog/dive_profile_import.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace ostrakel_tests::dive_profile_import_test_cpp {

using namespace ostrakel;
namespace Import = DiveProfileImport;

namespace {

constexpr double day0 = 7.0e8; // seconds since 2001
constexpr double halfHour = 1800;

DiveProfile profile(double startS, double depthM, double minutes) {
    DiveProfile p;
    p.id = Uuid::random();
    p.start = Date{day0 + startS};
    p.t = {0, static_cast<std::int64_t>(minutes * 60)};
    p.d = {0, static_cast<std::int64_t>(depthM * 100)};
    return p;
}

DiveLogEntry logged(double startS, double depthM, double minutes,
                    std::optional<std::int64_t> garmin = std::nullopt) {
    DiveLogEntry e;
    e.date = Date{day0 + startS};
    e.maxDepthM = depthM;
    e.durationMin = minutes;
    e.garminActivityId = garmin;
    return e;
}

DiveLogEntry garmin(double startS, double depthM, double minutes) {
    static std::int64_t next = 1000;
    return logged(startS, depthM, minutes, ++next);
}

} // namespace

TEST(DiveProfileImport, NewEntryFromAProfile) {
    DiveProfile p;
    p.id = Uuid::random();
    p.start = Date{day0};
    p.t = {0, 600, 2370};
    p.d = {0, 3125, 500};
    p.c = {150, 140, 145};
    const auto e = Import::entry(p, std::nullopt, {"EAN32"}, BreathingMode::ccr);
    EXPECT_EQ(e.id, p.id);
    EXPECT_EQ(e.date, p.start);
    EXPECT_DOUBLE_EQ(e.maxDepthM, 31.3);
    EXPECT_EQ(e.durationMin, 40); // 39.5 minutes, halves away from zero
    EXPECT_DOUBLE_EQ(*e.avgDepthM, std::round(p.averageDepthM() * 10) / 10);
    EXPECT_EQ(e.minTempC, 14);
    EXPECT_EQ(e.gases, std::vector<std::string>{"EAN32"});
    EXPECT_EQ(e.mode, BreathingMode::ccr);
    EXPECT_EQ(e.notes, "");
    const auto imported = Import::entry(p, "Perdix 2", {}, std::nullopt);
    EXPECT_EQ(imported.importedFrom(), "Perdix 2");
    EXPECT_EQ(imported.notes.find('\n'), std::string::npos); // the import line and nothing else
    EXPECT_EQ(imported.mode, BreathingMode::oc);
    // A profile without samples is 0 m and 0 minutes.
    DiveProfile none;
    const auto blank = Import::entry(none, std::nullopt, {}, std::nullopt);
    EXPECT_EQ(blank.maxDepthM, 0);
    EXPECT_EQ(blank.durationMin, 0);
    EXPECT_FALSE(blank.minTempC);
}

TEST(DiveProfileImport, EntryIndex) {
    const std::vector<DiveLogEntry> log{logged(-902, 20, 40), logged(901, 20, 40)};
    // Only the nearest entry is tried.
    EXPECT_FALSE(Import::entryIndex(Date{day0}, std::nullopt, log, 15));
    const std::vector<DiveLogEntry> exact{logged(900, 20, 40), logged(-902, 20, 40)};
    EXPECT_EQ(Import::entryIndex(Date{day0}, std::nullopt, exact, 15), 0u);
    // An activity no entry carries falls back to the start; one that an entry carries wins.
    auto withActivity = std::vector<DiveLogEntry>{logged(0, 20, 40), logged(0, 20, 40, 77)};
    EXPECT_EQ(Import::entryIndex(Date{day0}, 12, withActivity, 15), 0u);
    EXPECT_EQ(Import::entryIndex(Date{day0}, 77, withActivity, 15), 1u);
    EXPECT_EQ(Import::entryIndex(Date{day0 + 1e6}, 77, withActivity, 15), 1u);
    EXPECT_FALSE(Import::entryIndex(Date{day0}, std::nullopt, {}, 15));
    // Equal distances: the earlier in the log.
    const std::vector<DiveLogEntry> tie{logged(60, 20, 40), logged(-60, 20, 40)};
    EXPECT_EQ(Import::entryIndex(Date{day0}, std::nullopt, tie, 15), 0u);
}

TEST(DiveProfileImport, PlacingOneProfileOfASecondComputer) {
    const auto p = profile(0, 30.0, 42.4);
    const auto noProfile = [](const DiveLogEntry&) { return false; };
    const auto allHaveProfiles = [](const DiveLogEntry&) { return true; };
    struct Case {
        const char* name;
        DiveProfile profile;
        std::vector<DiveLogEntry> log;
        std::function<bool(const DiveLogEntry&)> hasProfile;
        Import::SecondPlace place;
    };
    const std::vector<Case> cases{
        {"a duplicate of a hand-logged entry",
         p,
         {logged(100, 30.3, 41)},
         noProfile,
         Import::SecondPlace::duplicate()},
        {"a duplicate of a Garmin entry with a profile",
         p,
         {garmin(100, 30.3, 41)},
         allHaveProfiles,
         Import::SecondPlace::duplicate()},
        {"a Garmin entry 5 minutes longer is no candidate",
         profile(0, 30, 40),
         {garmin(30, 30, 45)},
         noProfile,
         Import::SecondPlace::newEntry()},
        {"40 m: 1.1 m deeper is near enough",
         profile(0, 40, 40),
         {logged(600, 41.1, 60)},
         noProfile,
         Import::SecondPlace::attach(0)},
        {"40 m: 1.3 m deeper is not",
         profile(0, 40, 40),
         {logged(600, 41.3, 60)},
         noProfile,
         Import::SecondPlace::newEntry()},
        {"10 m: the tolerance is 0.8 m",
         profile(0, 10, 40),
         {logged(600, 10.85, 60), logged(610, 10.75, 60)},
         noProfile,
         Import::SecondPlace::attach(1)},
        {"an entry with a profile takes no other",
         profile(0, 10, 40),
         {logged(600, 10, 60)},
         allHaveProfiles,
         Import::SecondPlace::newEntry()},
        {"two candidates at the same distance: the earlier in the log",
         profile(0, 20, 40),
         {logged(-300, 20, 60), logged(300, 20, 60)},
         noProfile,
         Import::SecondPlace::attach(0)},
        {"the nearer of two candidates",
         profile(0, 20, 40),
         {logged(-300, 20, 60), logged(200, 20, 60)},
         noProfile,
         Import::SecondPlace::attach(1)},
        {"an empty log", p, {}, noProfile, Import::SecondPlace::newEntry()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Import::placeSecondComputer(c.profile, c.log, c.hasProfile), c.place) << c.name;
    }
    // The profile test is asked only of entries that could be taken: within reach, not from
    // Garmin, once each; an entry that has a profile leaves the next one in reach its chance.
    std::vector<std::ptrdiff_t> asked;
    const std::vector<DiveLogEntry> log{garmin(0, 30, 10), logged(300, 30, 10), logged(600, 30, 10),
                                        logged(5000, 30, 10), logged(9000, 50, 10)};
    const auto place = Import::placeSecondComputer(p, log, [&](const DiveLogEntry& e) {
        asked.push_back(&e - log.data());
        return true;
    });
    EXPECT_EQ(asked, (std::vector<std::ptrdiff_t>{1, 2}));
    EXPECT_EQ(place, Import::SecondPlace::newEntry());
}

TEST(DiveProfileImport, PairingAcrossClockShifts) {
    const auto pairs = [](std::vector<std::pair<DiveProfile, bool>> profiles,
                          const std::vector<DiveLogEntry>& log) {
        return Import::planSecondComputer(profiles, log);
    };
    // Floating, 2 h 10 min before the Garmin entry: k = 4 with 10 minutes to spare.
    const auto shifted = pairs({{profile(0, 30, 40), true}}, {garmin(7800, 30, 43)});
    EXPECT_EQ(shifted.garminIndex, (std::vector<std::optional<std::size_t>>{0}));
    EXPECT_EQ(shifted.shiftMs, (std::vector<std::int64_t>{0}));
    // The same profile with a zone is never paired so far off.
    EXPECT_FALSE(pairs({{profile(0, 30, 40), false}}, {garmin(7800, 30, 43)}).garminIndex[0]);
    // 45 minutes early rounds to one half hour back with 15 minutes to spare: still accepted.
    EXPECT_TRUE(pairs({{profile(0, 30, 40), true}}, {garmin(-2700, 30, 43)}).garminIndex[0]);
    // A floating start may lie up to 14 hours off.
    EXPECT_TRUE(pairs({{profile(0, 30, 40), true}}, {garmin(50400, 30, 43)}).garminIndex[0]);
    EXPECT_FALSE(pairs({{profile(0, 30, 40), true}}, {garmin(50401, 30, 43)}).garminIndex[0]);
    // Duration: 8 minutes longer or 3 shorter at most.
    struct Duration {
        double entryMinutes;
        bool paired;
    };
    for (const auto& d :
         {Duration{48, true}, Duration{48.1, false}, Duration{37, true}, Duration{36.9, false}}) {
        EXPECT_EQ(pairs({{profile(0, 30, 40), false}}, {garmin(60, 30, d.entryMinutes)})
                      .garminIndex[0]
                      .has_value(),
                  d.paired)
            << d.entryMinutes;
    }
    // Hand-logged entries take no part.
    EXPECT_FALSE(pairs({{profile(0, 30, 40), false}}, {logged(60, 30, 43)}).garminIndex[0]);
    // An empty log, and no profiles.
    const auto lonely = pairs({{profile(0, 30, 40), true}}, {});
    EXPECT_FALSE(lonely.garminIndex[0]);
    EXPECT_EQ(lonely.shiftMs[0], 0);
    EXPECT_TRUE(pairs({}, {garmin(0, 30, 40)}).garminIndex.empty());
}

TEST(DiveProfileImport, TheBetterScoreChoosesFirst) {
    // Both profiles' only candidate is the one entry: the closer fit gets it.
    const auto plan = Import::planSecondComputer(
        std::vector<std::pair<DiveProfile, bool>>{{profile(0, 30, 40), false},
                                                  {profile(60, 30.5, 40), false}},
        std::vector<DiveLogEntry>{garmin(60, 30.5, 43)});
    EXPECT_EQ(plan.garminIndex, (std::vector<std::optional<std::size_t>>{std::nullopt, 0}));
}

TEST(DiveProfileImport, NeighboursVoteForTheShift) {
    const double day = 86400;
    const double c = 10 * day;
    // A and B are 20 m dives a day before and after C, each with a Garmin twin 2 h later (k 4).
    // C, 40 m, has X (k 6, score 1.0) before Y (k 4, score 5.0) in the log.
    const std::vector<std::pair<DiveProfile, bool>> profiles{
        {profile(c - day, 20, 40), true},
        {profile(c + day, 20, 40), true},
        {profile(c, 40, 40), true},
    };
    const std::vector<DiveLogEntry> log{
        garmin(c + 6 * halfHour, 40, 45),       // X
        garmin(c + 4 * halfHour + 300, 40, 43), // Y
        garmin(c - day + 4 * halfHour, 20, 43),
        garmin(c + day + 4 * halfHour, 20, 43),
    };
    const auto plan = Import::planSecondComputer(profiles, log);
    EXPECT_EQ(plan.garminIndex, (std::vector<std::optional<std::size_t>>{2, 3, 1}));
    // Without the neighbours C takes the better score.
    const auto alone =
        Import::planSecondComputer(std::vector<std::pair<DiveProfile, bool>>{profiles[2]}, log);
    EXPECT_EQ(alone.garminIndex[0], 0u);
}

TEST(DiveProfileImport, UnpairedFloatingProfilesTakeTheNeighboursShift) {
    const double hour = 3600;
    const auto twin = [&](double start, int k) { return garmin(start + k * halfHour, 20, 43); };
    // Three paired neighbours chose k 4, 4 and 2; the 60 m dive has no twin.
    // Far enough apart that no twin is another profile's candidate, within 96 h of each other.
    std::vector<std::pair<DiveProfile, bool>> profiles{
        {profile(0, 20, 40), true},          {profile(20 * hour, 20, 40), true},
        {profile(40 * hour, 20, 40), true},  {profile(60 * hour, 60, 40), true},
        {profile(61 * hour, 60, 40), false},
    };
    const std::vector<DiveLogEntry> log{twin(0, 4), twin(20 * hour, 4), twin(40 * hour, 2)};
    const auto plan = Import::planSecondComputer(profiles, log);
    EXPECT_FALSE(plan.garminIndex[3]);
    EXPECT_EQ(plan.shiftMs[3], 7'200'000);
    EXPECT_EQ(plan.shiftMs[4], 0); // not floating
    EXPECT_EQ(plan.shiftMs[0], 0); // paired
    // One vote each: the first listed wins.
    profiles.erase(profiles.begin());
    const std::vector<DiveLogEntry> even{twin(40 * hour, 2), twin(20 * hour, 4)};
    std::swap(profiles[0], profiles[1]);
    const auto tied = Import::planSecondComputer(profiles, even);
    EXPECT_EQ(tied.shiftMs[2], 3'600'000);
}

} // namespace ostrakel_tests::dive_profile_import_test_cpp
