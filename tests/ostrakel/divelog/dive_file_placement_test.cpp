// Dive files brought into the log keep what they state of each dive: its site (in the diver's
// own words where the diver has it), buddy, notes, mixes and stated length; dives logged by
// hand come in too; a zone-less dive near a logged one is asked about, not added.
#include "ostrakel/divelog/dive_file_placement.hpp"

#include "ostrakel/divelog/profile_coverage.hpp"

#include "ostrakel/text/i18n.hpp"

#include "../../support/scoped_globals.hpp"
#include "tests/support/checkout_paths.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ostrakel::tests::dive_file_placement_test_cpp {
namespace {

namespace fs = std::filesystem;

// The name has to be relative: joining an absolute path with the path operator would drop the test
// data directory and return the absolute path alone.
fs::path fixture(const char* name) {
    return fs::path(TREVANOR_TEST_DATA_DIR) / "divefile" / name;
}

DiveSite ownSite(const char* name, double latitude, double longitude) {
    DiveSite site;
    site.name = name;
    site.latitude = latitude;
    site.longitude = longitude;
    return site;
}

/// What one new entry should hold.
struct Expected {
    std::string site;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::string notes;
    std::vector<std::string> gases;
    // Compared for exact equality in the test, without a tolerance, so the figure has to come out
    // of the import as a whole 22, 30 or 45 with no rounding residue.
    double durationMin = 0;
    double maxDepthM = 0;
    // Says whether the plan must hold a profile for the entry. It is false for the dive logged by
    // hand, and the check then demands that no profile is attached, rather than skipping the
    // question.
    bool withProfile = true;
    // The hand-logged case stops its braces before this member, which leaves it empty. The
    // comparison then requires the entry to have no mean depth at all, not a mean of zero.
    std::optional<double> avgDepthM{};
};

class DiveImportKeepsFields : public ::testing::Test {
protected:
    // The expected notes hold English text such as "Imported from" and "Buddy: ", so the language
    // is pinned for each test of the fixture. The guard is a member, and therefore lives from
    // before the test body until after it.
    ScopedLanguage english{"en"};
};

// Runs each file through read and then place against an empty log, so that each dive becomes a new
// entry. The first two cases use the same file with and without the diver's own sites, which shows
// that a match replaces both name and position: 27.5004 with the list, 27.5 without it.
TEST_F(DiveImportKeepsFields, NewEntriesTakeWhatTheFileStates) {
    // The diver's own sites: one of the file's names (in other case), one near a file's
    // position under another name.
    const std::vector<DiveSite> own = {ownSite("blue hole", 27.5004, 34.1003),
                                       ownSite("The Canyon", 28.5505, 34.5204)};
    const std::string buddy = "Buddy: ";
    const struct Case {
        const char* name;
        const char* file;
        // Handed to place as its last argument. An empty list leaves the site as the file states
        // it, such as "Blue Hole" and "Canyon" in the second case.
        std::vector<DiveSite> sites;
        std::vector<Expected> entries;
    } cases[] = {
        {"UDDF, the diver's sites",
         "kept_fields.uddf",
         own,
         {{"blue hole",
           27.5004,
           34.1003,
           "Imported from hand written\n" + buddy + "Ann Lee, Bo\nSaw a turtle.\nStrong current.",
           {"EAN32", "Tx18/45", "EAN50"},
           22,
           30.2,
           true,
           16.0},
          {"The Canyon", 28.5505, 34.5204, "Imported from hand written", {}, 30, 12, true, 6.0}}},
        {"UDDF, no sites of the diver's",
         "kept_fields.uddf",
         {},
         {{"Blue Hole",
           27.5,
           34.1,
           "Imported from hand written\n" + buddy + "Ann Lee, Bo\nSaw a turtle.\nStrong current.",
           {"EAN32", "Tx18/45", "EAN50"},
           22,
           30.2,
           true,
           16.0},
          {"Canyon", 28.55, 34.52, "Imported from hand written", {}, 30, 12, true, 6.0}}},
        {"Subsurface, with a dive logged by hand",
         "kept_fields.ssrf",
         own,
         // The dive logged by hand needs no placing against the log, so it comes first.
         {{"The Canyon",
           28.5505,
           34.5204,
           "Imported from manually added dive\n" + buddy + "Bo\nLogged by hand.",
           {},
           45,
           18,
           false},
          {"blue hole",
           27.5004,
           34.1003,
           "Imported from Perdix\n" + buddy + "Ann Lee\nSaw a turtle.",
           {"EAN32", "Tx18/45"},
           22,
           30.2,
           true,
           15.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = DiveFilePlacement::read({fixture(c.file)}, {});
        EXPECT_EQ(read.failures, 0);
        const auto plan = DiveFilePlacement::place(read.dives, {}, {}, c.sites);
        // Fatal on purpose, because the loop below indexes the created entries by the position of
        // the expected ones and would run past the end if fewer had been made.
        ASSERT_EQ(plan.created.size(), c.entries.size());
        EXPECT_EQ(plan.createdCount, int(c.entries.size()));
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& entry = plan.created[i];
            const auto& want = c.entries[i];
            EXPECT_EQ(entry.site, want.site);
            // Latitude and longitude are compared exactly, as optionals. The diver's sites lie
            // only 0.0004 or 0.0005 degrees from the file's positions, so a tolerance could hide
            // that the wrong one of the two was taken.
            EXPECT_EQ(entry.latitude, want.latitude);
            EXPECT_EQ(entry.longitude, want.longitude);
            EXPECT_EQ(entry.notes, want.notes);
            EXPECT_EQ(entry.gases, want.gases);
            EXPECT_EQ(entry.durationMin, want.durationMin);
            EXPECT_DOUBLE_EQ(entry.maxDepthM, want.maxDepthM);
            // The file's stated mean, else the mean over the stated length, not through the
            // surface interval after it; none for a dive logged by hand.
            EXPECT_EQ(entry.avgDepthM, want.avgDepthM);
            EXPECT_TRUE(entry.isValid());
            // The import line still names where the entry came from.
            EXPECT_TRUE(entry.importedFrom().has_value());
            // Attached profiles are looked up by entry id, not by position. The hand-logged dive
            // comes first among the entries but has no profile, so the two lists do not line up in
            // that case.
            const bool attached =
                std::any_of(plan.attach.begin(), plan.attach.end(),
                            [&entry](const auto& pair) { return pair.first == entry.id; });
            EXPECT_EQ(attached, want.withProfile);
        }
    }
}

// Places the same read result twice, the second time against the entries that the first run made.
// Both dives must then count as kept, including the hand-logged one in the Subsurface file, which
// has no samples to be recognised by.
TEST_F(DiveImportKeepsFields, TheSameFileImportedAgainAddsNothing) {
    for (const char* file : {"kept_fields.ssrf", "kept_fields.uddf"}) {
        SCOPED_TRACE(file);
        const auto read = DiveFilePlacement::read({fixture(file)}, {});
        const auto first = DiveFilePlacement::place(read.dives, {}, {});
        ASSERT_EQ(first.created.size(), 2u);
        // Entries do not say themselves whether they have a profile, so place is told by this set
        // of ids. An entry made without one, such as the hand-logged dive, stays out of the set.
        std::set<Uuid> withProfile;
        for (const auto& [id, profile] : first.attach) {
            withProfile.insert(id);
        }
        // Entries carry the stated length, which the samples' span exceeds.
        const auto again = DiveFilePlacement::place(read.dives, first.created, withProfile);
        EXPECT_EQ(again.createdCount, 0);
        // Counts profiles given to entries that were already logged. It stays at zero even for the
        // hand-logged entry that has no profile, since the file has none to offer for it either.
        EXPECT_EQ(again.attachedCount, 0);
        EXPECT_EQ(again.kept, 2);
    }
}

TEST_F(DiveImportKeepsFields, TheFilesOwnFiguresStandOverAShortProfile) {
    // Each file states 21 m, a mean of 12 m and 40 min; its samples stop at 10 m after 1 min.
    // The entry keeps the file's figures, the profile stays as recorded, and the profile is
    // known to cover less than the dive.
    for (const char* file : {"dive.ssrf", "short_profile.uddf"}) {
        SCOPED_TRACE(file);
        const auto read = DiveFilePlacement::read({fixture(file)}, {});
        // Guards the calls to front below, which are undefined on an empty vector.
        ASSERT_FALSE(read.dives.empty());
        // Only the first dive is placed, so that the single created entry and the single attached
        // profile can be taken with front without working out which dive they belong to.
        const auto plan = DiveFilePlacement::place({read.dives.front()}, {}, {});
        ASSERT_EQ(plan.created.size(), 1u);
        const auto& entry = plan.created.front();
        EXPECT_DOUBLE_EQ(entry.maxDepthM, 21.0);
        EXPECT_EQ(entry.avgDepthM, 12.0);
        EXPECT_EQ(entry.durationMin, 40);
        ASSERT_EQ(plan.attach.size(), 1u);
        const auto& profile = plan.attach.front().second;
        EXPECT_DOUBLE_EQ(profile.maxDepthM(), 10.0);
        // The profile's length is worked out from its samples, so a tiny tolerance allows for
        // rounding. The entry's 40 minutes above are compared exactly.
        EXPECT_NEAR(profile.durationMin(), 1.0, 1e-9);
        // The entry claims 40 minutes and the profile ends after 1. This flag is how the gap stays
        // visible once the entry shows the file's figures instead of those of the samples.
        EXPECT_TRUE(profileIncomplete(profile, entry));
        // Imported again, the dive is recognised by its stated figures.
        const auto again =
            DiveFilePlacement::place({read.dives.front()}, plan.created, {plan.created.front().id});
        EXPECT_EQ(again.createdCount, 0);
        EXPECT_EQ(again.kept, 1);
    }
    // A stated depth the samples go beyond is not logged shallower than they show.
    {
        // The dive is copied out of the temporary read result, so it outlives that result and can
        // be changed freely. Only the stated depth is altered, which keeps the samples and the
        // stated 40 minutes as they were read.
        auto deeper = DiveFilePlacement::read({fixture("short_profile.uddf")}, {}).dives.front();
        deeper.facts.maxDepthM = 8.0;
        const auto plan = DiveFilePlacement::place({deeper}, {}, {});
        ASSERT_EQ(plan.created.size(), 1u);
        // The greater of the two depths wins: stated 8 m against samples down to 10 m gives 10,
        // while stated 21 m against the same 10 m gave 21 above. The duration on the next line
        // still follows the file.
        EXPECT_DOUBLE_EQ(plan.created.front().maxDepthM, 10.0);
        EXPECT_EQ(plan.created.front().durationMin, 40);
    }
    // A file that states nothing: the figures come from the samples, and they cover the dive.
    const auto read = DiveFilePlacement::read({fixture("kept_fields.uddf")}, {});
    ASSERT_EQ(read.dives.size(), 2u);
    // Establishes the premise of this part. If the fixture ever gained a stated depth for its
    // second dive, the 12 m below would no longer prove that the figure comes from the samples.
    EXPECT_FALSE(read.dives[1].facts.maxDepthM);
    const auto plan = DiveFilePlacement::place({read.dives[1]}, {}, {});
    ASSERT_EQ(plan.created.size(), 1u);
    EXPECT_DOUBLE_EQ(plan.created.front().maxDepthM, 12.0);
    EXPECT_EQ(plan.created.front().durationMin, 30);
    EXPECT_EQ(plan.created.front().avgDepthM, 6.0);
    EXPECT_FALSE(profileIncomplete(plan.attach.front().second, plan.created.front()));
}

// Compares the entry's lowest temperature with the range of the stored series, to show that the
// two may differ. The first UDDF dive logs 26.0 degrees although its stored values are all 270
// tenths, so the lower figure was not written back into the series.
TEST_F(DiveImportKeepsFields, TheLowestTemperatureIsTheFilesLowest) {
    // The file's own lowest figure, a sample the profile's step passes over, or the samples'.
    const struct Case {
        const char* file;
        std::vector<std::optional<double>> lowestC;
        // One pair for each dive, in tenths of a degree, so 270 is 27.0. An empty list, as for the
        // file without temperatures, turns the series check off.
        std::vector<std::pair<std::int64_t, std::int64_t>> profileC; // lowest, highest tenths
    } cases[] = {
        {"temperatures.uddf", {26.0, 24.5}, {{270, 270}, {260, 270}}},
        {"temperatures.ssrf", {25.5, 24.0}, {{260, 270}, {270, 270}}},
        {"kept_fields.uddf", {std::nullopt, std::nullopt}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto read = DiveFilePlacement::read({fixture(c.file)}, {});
        EXPECT_EQ(read.failures, 0);
        const auto plan = DiveFilePlacement::place(read.dives, {}, {});
        ASSERT_EQ(plan.created.size(), c.lowestC.size());
        for (std::size_t i = 0; i < c.lowestC.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(plan.created[i].minTempC, c.lowestC[i]);
            // The index is used for the attached profiles as well, which works because each dive
            // in the temperature files brings a profile and the attachments keep the order of the
            // entries.
            if (i < c.profileC.size()) {
                // The stored series stays the samples' own.
                const auto& profile = plan.attach.at(i).second;
                // For an empty series the search below would return two end iterators, and reading
                // through them is undefined, so the test stops here first.
                ASSERT_FALSE(profile.c.empty());
                const auto [low, high] = std::minmax_element(profile.c.begin(), profile.c.end());
                EXPECT_EQ(std::pair(*low, *high), c.profileC[i]);
            }
        }
    }
}

/// A square dive of `minutes` at `depthM` from `startS` (seconds since 1970), one sample a minute.
DiveFilePlacement::ImportedDive squareDive(double startS, double depthM, int minutes, bool fit,
                                           bool floatingTime) {
    DiveFilePlacement::ImportedDive dive;
    // A fresh random id for each dive means that two dives built with the same figures can be
    // matched only by start, depth and length, never by identity. Passing the same object twice is
    // the way to test a repeat.
    dive.profile.id = Uuid::random();
    dive.profile.start = Date::fromSecondsSince1970(startS);
    // Both ends are included, so 40 minutes give 41 samples, from second 0 to second 2400. One
    // sample fewer would make the dive a minute shorter than asked for.
    for (int m = 0; m <= minutes; ++m) {
        dive.profile.t.push_back(m * 60);
        // The first and last samples are at the surface and the rest at full depth, in hundredths
        // of a metre: 28.5 m is stored as 2850. With zero minutes the only sample is a surface
        // one.
        dive.profile.d.push_back(m == 0 || m == minutes ? 0 : std::int64_t(depthM * 100));
    }
    dive.fit = fit;
    dive.floatingTime = floatingTime;
    return dive;
}

// The log holds an entry without a profile, so an incoming dive that fits it is attached instead
// of added. The temperature for that entry travels in a separate map, keyed by the logged id, and
// only when the entry has none of its own.
TEST(DiveImportAttaches, ALoggedDiveWithoutTemperatureTakesTheFilesLowest) {
    // As a new entry takes it: the file's own figure at a tenth of a degree, else the samples'.
    constexpr double t0 = 1.7e9;
    const struct Case {
        const char* name;
        bool fit;
        // Wins over the samples when present and is rounded to a tenth: 14.44 becomes 14.4 and
        // 14.45 becomes 14.5. When it is empty, the lowest sample of 152 tenths gives 15.2.
        std::optional<double> stated;
        std::optional<double> loggedC;
        std::optional<double> expected;
    } cases[] = {
        {"FIT, the file states a lower figure", true, 14.44, std::nullopt, 14.4},
        {"second computer, the file states a lower figure", false, 14.45, std::nullopt, 14.5},
        {"FIT, the samples' lowest without a stated one", true, std::nullopt, std::nullopt, 15.2},
        {"FIT, a logged figure stays", true, 14.44, 18.0, 18.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DiveLogEntry logged;
        logged.id = Uuid::random();
        logged.date = Date::fromSecondsSince1970(t0);
        logged.maxDepthM = 30;
        logged.durationMin = 40;
        logged.minTempC = c.loggedC;
        // A second computer's dive starts a few minutes off and runs a little longer.
        auto dive = c.fit ? squareDive(t0 + 60, 30, 40, true, false)
                          : squareDive(t0 + 300, 30, 44, false, false);
        // Adds one temperature for each sample time, so the series stay equally long. Only the
        // sample at minute 20 is colder, and both dives are long enough to reach it, so their
        // lowest value is the same.
        for (std::size_t i = 0; i < dive.profile.t.size(); ++i) {
            dive.profile.c.push_back(i == 20 ? 152 : 170);
        }
        dive.facts.lowestTempC = c.stated;
        // The empty last argument says that no logged entry has a profile yet. With the logged id
        // in it, as in the tests further down, there would be nothing left to attach.
        const auto plan = DiveFilePlacement::place({dive}, {logged}, {});
        ASSERT_EQ(plan.attachedCount, 1);
        ASSERT_EQ(plan.attach.size(), 1u);
        // The profile goes to the existing entry's id. The dive's own random id is not used as the
        // target, as it would be for a new entry.
        EXPECT_EQ(plan.attach.front().first, logged.id);
        const auto lowest = plan.attachLowestC.find(logged.id);
        // Absence from the map is the signal to leave the logged temperature alone, so the case
        // with 18.0 degrees checks for no key instead of a value and goes on to the next case.
        if (c.loggedC) {
            EXPECT_EQ(lowest, plan.attachLowestC.end());
            continue;
        }
        ASSERT_NE(lowest, plan.attachLowestC.end());
        EXPECT_DOUBLE_EQ(lowest->second, *c.expected);
    }
}

// Probes the window around a logged start. Ten minutes later and exactly 15 minutes before are
// asked about, 16 minutes later is added. The same ten minutes with a known zone is added too,
// since that start can be taken at its word.
TEST(DiveImportLikelyDuplicates, AZonelessDiveNearALoggedStartIsAskedAbout) {
    constexpr double t0 = 1.7e9;
    // Logged from a FIT file: 30 m for 40 minutes, with its profile.
    DiveLogEntry logged;
    logged.id = Uuid::random();
    logged.date = Date::fromSecondsSince1970(t0);
    logged.maxDepthM = 30;
    logged.durationMin = 40;
    const struct Case {
        const char* name;
        double offsetS;
        double depthM;
        int minutes;
        // True when the dive's start carries no zone. It is the only difference between the first
        // and fourth cases, and turns a question into a new entry.
        bool floatingTime;
        int created;
        int likely;
        int kept;
    } cases[] = {
        {"zone-less, 10 minutes later, other figures", 600, 27, 46, true, 0, 1, 0},
        {"zone-less, 15 minutes before, other figures", -900, 27, 46, true, 0, 1, 0},
        {"zone-less, 16 minutes later", 960, 27, 46, true, 1, 0, 0},
        {"with its zone, 10 minutes later", 600, 27, 46, false, 1, 0, 0},
        {"zone-less, the logged figures within 2 minutes", 60, 30, 40, true, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dive = squareDive(t0 + c.offsetS, c.depthM, c.minutes, false, c.floatingTime);
        // Naming the logged id as having a profile rules out attaching, so the outcome can only be
        // created, likely or kept. The attached count is checked to be zero in each case for that
        // reason.
        const auto plan = DiveFilePlacement::place({dive}, {logged}, {logged.id});
        EXPECT_EQ(int(plan.created.size()), c.created);
        EXPECT_EQ(plan.createdCount, c.created);
        EXPECT_EQ(int(plan.likely.size()), c.likely);
        EXPECT_EQ(plan.kept, c.kept);
        EXPECT_EQ(plan.attachedCount, 0);
        if (c.likely == 1) {
            // Asked about, not added: what keeping it makes is ready and valid.
            const auto& asked = plan.likely.front();
            EXPECT_EQ(asked.like, logged.id);
            // Entry and profile share one id, so a caller that decides to keep the dive can store
            // both without linking them first.
            EXPECT_EQ(asked.entry.id, asked.profile.id);
            EXPECT_EQ(asked.entry.date, dive.profile.start);
            EXPECT_TRUE(asked.entry.isValid());
            EXPECT_TRUE(plan.attach.empty());
        }
    }
}

// The zone-less dive is passed first, yet the FIT dive has to become the entry and the other the
// question. The result must therefore not depend on the order in which files were picked. The
// starts are 420 seconds apart, which is inside the 15 minute window.
TEST(DiveImportLikelyDuplicates, AFitDiveAndAZonelessFileOfItInOneImport) {
    constexpr double t0 = 1.7e9;
    const auto fit = squareDive(t0, 30, 40, true, false);
    const auto zoneless = squareDive(t0 + 420, 28.5, 44, false, true);
    const auto plan = DiveFilePlacement::place({zoneless, fit}, {}, {});
    ASSERT_EQ(plan.created.size(), 1u);
    EXPECT_EQ(plan.created.front().id, fit.profile.id);
    ASSERT_EQ(plan.likely.size(), 1u);
    // Refers to an entry made by this very plan, not to one already in the log. Whoever applies
    // the plan needs the created entries in place before this id can be looked up.
    EXPECT_EQ(plan.likely.front().like, fit.profile.id);
    EXPECT_EQ(plan.likely.front().entry.maxDepthM, 28.5);
}

// Covers starts that are off by a time zone rather than by a few minutes. With equal depth and
// length, shifts of 4, -1, 5.5 and 2 hours lead to a question. A depth of 18 m, or a shift of 3
// hours 7 minutes, makes it a different dive.
TEST(DiveImportLikelyDuplicates, ADiveLikelyLoggedIsAskedAboutOnceBeforeItIsAdded) {
    constexpr double t0 = 1.7e9;
    constexpr double hour = 3600;
    // Logged from a FIT file: 30 m for 40 minutes, with its profile.
    const auto first = squareDive(t0, 30, 40, true, false);
    const auto logged = DiveFilePlacement::place({first}, {}, {});
    ASSERT_EQ(logged.created.size(), 1u);
    // Refers into the plan above, so that plan has to stay alive and unchanged for as long as the
    // cases use the entry.
    const DiveLogEntry& entry = logged.created.front();
    // Builds a dive that has figures but no samples. The helper is asked for zero minutes and
    // still yields one sample, which is why the series are cleared. Depth and length then come
    // from the stated facts alone, the length in seconds, so 40 minutes are 2400.
    const auto handLogged = [&](double startS, double depthM, double minutes) {
        auto dive = squareDive(startS, depthM, 0, false, true);
        dive.profile.t.clear();
        dive.profile.d.clear();
        dive.handLogged = true;
        dive.facts.maxDepthM = depthM;
        dive.facts.durationS = minutes * 60;
        return dive;
    };
    const struct Case {
        const char* name;
        std::vector<DiveFilePlacement::ImportedDive> dives;
        int created;
        // Not raised when the identical FIT dive is passed again: that case expects zero in all
        // three counts. The zone-less copy one minute off does count as kept.
        int kept;
        int asked;
    } cases[] = {
        {"the same file again", {first}, 0, 0, 0},
        {"the same dive from a zone-less file",
         {squareDive(t0 + 60, 30, 40, false, true)},
         0,
         1,
         0},
        {"zone-less, within 15 minutes, other figures",
         {squareDive(t0 + 600, 27, 46, false, true)},
         0,
         0,
         1},
        {"one zone step later, zone-less",
         {squareDive(t0 + 4 * hour, 30, 40, false, true)},
         0,
         0,
         1},
        {"one zone step earlier, from FIT", {squareDive(t0 - hour, 30, 40, true, false)}, 0, 0, 1},
        {"half a zone step, with its zone",
         {squareDive(t0 + 5.5 * hour, 30, 40, false, false)},
         0,
         0,
         1},
        {"logged by hand, a zone step off", {handLogged(t0 + 2 * hour, 30, 40)}, 0, 0, 1},
        {"a different dive a zone step later",
         {squareDive(t0 + 4 * hour, 18, 40, true, false)},
         1,
         0,
         0},
        {"a different dive the same day",
         {squareDive(t0 + 3 * hour + 7 * 60, 30, 40, true, false)},
         1,
         0,
         0},
        {"two alike dives of one import, an hour apart, neither logged",
         {squareDive(t0 + 24 * hour, 30, 40, true, false),
          squareDive(t0 + 25 * hour, 30, 40, true, false)},
         2,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Zone steps are measured against the logged entry only. In the last case two equal dives
        // lie an hour apart from each other but 24 and 25 hours from the log, and both are added
        // without a question.
        const auto plan = DiveFilePlacement::place(c.dives, {entry}, {entry.id});
        EXPECT_EQ(int(plan.created.size()), c.created);
        EXPECT_EQ(plan.createdCount, c.created);
        EXPECT_EQ(plan.kept, c.kept);
        // One question per dive, asked instead of adding it: nothing of it is in the plan.
        ASSERT_EQ(int(plan.likely.size()), c.asked);
        for (const auto& asked : plan.likely) {
            EXPECT_EQ(asked.like, entry.id);
            EXPECT_EQ(asked.entry.id, asked.profile.id);
            EXPECT_TRUE(asked.entry.isValid());
            EXPECT_TRUE(std::none_of(plan.attach.begin(), plan.attach.end(),
                                     [&](const auto& a) { return a.first == asked.entry.id; }));
        }
    }
}

/// A UDDF file of one dive from 2024-03-01 10:00 UTC with `waypoints` of (seconds, metres).
std::string uddfDive(const std::vector<std::pair<int, double>>& waypoints) {
    // The time ends in Z, so these dives have a known zone and a fixed start that the test can
    // compare with. The text has to stay well-formed, or a case meant to fail as a dive would fail
    // as a file.
    std::string text = "<?xml version=\"1.0\"?><uddf version=\"3.2.0\"><profiledata>"
                       "<repetitiongroup><dive><informationbeforedive>"
                       "<datetime>2024-03-01T10:00:00Z</datetime></informationbeforedive><samples>";
    for (const auto& [seconds, metres] : waypoints) {
        // Metres are written with six decimals, as 0.500000 for 0.5, and the time as whole
        // seconds.
        text += "<waypoint><depth>" + std::to_string(metres) + "</depth><divetime>" +
                std::to_string(seconds) + "</divetime></waypoint>";
    }
    return text + "</samples></dive></repetitiongroup></profiledata></uddf>";
}

// Reads all the files in one call and then sorts the failures back to their files by name. That
// shows that one broken file does not stop the others, and that failures from reading and from
// placing together give each case its full list.
TEST(DiveImportFailures, EveryFailureCountedIsNamedWithWhy) {
    using Problem = DiveFilePlacement::FileProblem;
    using DiveProblem = DiveFilePlacement::DiveProblem;
    // Declared before the helpers that refer to it, and alive until the test ends, because the
    // files must still exist when they are read further down.
    const TempDir dir;
    const auto write = [&dir](const std::string& name, const std::string& bytes) {
        // The stream is a temporary and closes at the end of this statement, so the bytes are on
        // disk before the path is handed out.
        std::ofstream(dir.path() / name, std::ios::binary) << bytes;
        return dir.path() / name;
    };
    const auto copy = [&dir](const char* from, const std::string& name) {
        // Each copy needs a name of its own. Copying onto an existing file throws, and the results
        // are told apart by file name alone, hence good.ssrf and good2.uddf.
        fs::copy_file(fixture(from), dir.path() / name);
        return dir.path() / name;
    };
    std::string uddf;
    {
        std::ifstream in(fixture("two_tanks.uddf"), std::ios::binary);
        // Takes the whole file as raw bytes so that its first 300 can be written out as a file
        // that breaks off in the middle.
        uddf.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string noise;
    for (int i = 0; i < 2000; ++i) {
        // The bytes look random but are the same on each run, starting with 13 and 151, so a
        // failure can be repeated. The pattern recurs after 251 bytes.
        noise.push_back(static_cast<char>((i * 7919 + 13) % 251));
    }
    const Date march1 = Date::fromSecondsSince1970(1709287200); // 2024-03-01T10:00:00Z
    // Each file with the failures it is named in: a file no dive was read from once, with why;
    // each dive of a read file that cannot be logged once, with its place and why.
    const struct Case {
        const char* name;
        fs::path path;
        std::vector<DiveFilePlacement::FailedFile> files;
        // Dives are numbered from 1 within their file, so a second dive is 2 and the only dive of
        // a built file is 1. The 25 hour dive ends at 90000 seconds, which is 1500 minutes.
        std::vector<std::pair<int, DiveProblem>> dives;
    } cases[] = {
        {"a Subsurface log whose second dive has one sample",
         copy("dive.ssrf", "good.ssrf"),
         {},
         {{2, DiveProblem::noProfile}}},
        {"a UDDF file whose second dive has one waypoint",
         copy("two_tanks.uddf", "good2.uddf"),
         {},
         {{2, DiveProblem::noProfile}}},
        {"a UDDF file cut short",
         write("broken.uddf", uddf.substr(0, 300)),
         {{"broken.uddf", Problem::truncated}},
         {}},
        {"random bytes named as FIT",
         write("garbage.fit", noise),
         {{"garbage.fit", Problem::notDiveFile}},
         {}},
        {"plain text named as Subsurface",
         write("junk.ssrf", "hello not xml"),
         {{"junk.ssrf", Problem::notDiveFile}},
         {}},
        {"other XML broken off, named as UDDF",
         write("page.uddf", "<html><body><p>dive"),
         {{"page.uddf", Problem::notDiveFile}},
         {}},
        {"an empty file", write("empty.xml", ""), {{"empty.xml", Problem::notDiveFile}}, {}},
        {"a dive that stays above 1 m",
         write("shallow.uddf", uddfDive({{0, 0}, {60, 0.5}, {120, 0}})),
         {},
         {{1, DiveProblem::tooShallow}}},
        {"a dive of 25 hours",
         write("long.uddf", uddfDive({{0, 0}, {60, 5}, {90000, 0}})),
         {},
         {{1, DiveProblem::tooLong}}},
    };
    std::vector<fs::path> paths;
    for (const auto& c : cases) {
        paths.push_back(c.path);
    }
    const auto read = DiveFilePlacement::read(paths, {});
    const auto plan = DiveFilePlacement::place(read.dives, {}, {});
    // Some dives fail while being read and others only when placed, and each stage reports its
    // own. The lists are joined so that a case need not know which stage turned its dive down.
    std::vector<DiveFilePlacement::FailedDive> dives = read.failedDives;
    dives.insert(dives.end(), plan.failedDives.begin(), plan.failedDives.end());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.path.filename().string();
        std::vector<DiveFilePlacement::FailedFile> files;
        std::copy_if(read.failedFiles.begin(), read.failedFiles.end(), std::back_inserter(files),
                     [&](const auto& f) { return f.name == name; });
        // Whole lists are compared, so a file named twice fails as surely as one not named, and
        // the cases with an empty list prove that a readable file is not reported.
        EXPECT_EQ(files, c.files);
        std::vector<std::pair<int, DiveProblem>> named;
        for (const auto& dive : dives) {
            if (dive.file == name) {
                named.emplace_back(dive.number, dive.problem);
                EXPECT_NE(dive.start, Date{});
            }
        }
        EXPECT_EQ(named, c.dives);
    }
    // The counts are the lines.
    EXPECT_EQ(read.failures, static_cast<int>(read.failedFiles.size() + read.failedDives.size()));
    EXPECT_EQ(plan.failures, static_cast<int>(plan.failedDives.size()));
    // Five files without a readable dive, two dives with a single sample, one too shallow and one
    // too long make nine. A new case in the table has to be added to this sum.
    EXPECT_EQ(read.failures + plan.failures, 9);
    // The first dive of each of the two copied logs is still logged, although the second dive of
    // the same file fails.
    EXPECT_EQ(plan.createdCount, 2);
    // A dive is named by its own start.
    const auto longDive = std::find_if(dives.begin(), dives.end(),
                                       [](const auto& d) { return d.file == "long.uddf"; });
    // Stops the test before the iterator is read, which would be undefined if the long dive had
    // not been reported.
    ASSERT_NE(longDive, dives.end());
    EXPECT_EQ(longDive->start, march1);
}

} // namespace
} // namespace ostrakel::tests::dive_file_placement_test_cpp
