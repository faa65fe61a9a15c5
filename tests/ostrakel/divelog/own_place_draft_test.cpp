// Candidate positions for a new own place, the draft that chooses among them, and the site
// it builds.
#include "ostrakel/divelog/own_place_draft.hpp"
#include "ostrakel/divelog/place_capture_log.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_marks.hpp"
#include "ostrakel/places/place_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel::tests::own_place_draft_test_cpp {
namespace {

using tests::ScopedLanguage;
// Milliseconds since 1970. Passing a fixed time instead of reading the clock makes ages exact to
// the millisecond at the limits.
constexpr std::int64_t now = 1700000000000;

// The optional id decides how the candidate is labelled: with it the source is garmin, without it
// log.
DiveLogEntry logged(double latitude, double longitude, std::int64_t ms,
                    std::optional<std::int64_t> garmin = std::nullopt) {
    DiveLogEntry e;
    e.latitude = latitude;
    e.longitude = longitude;
    e.date = Date::fromMillisecondsSince1970(static_cast<double>(ms));
    e.garminActivityId = garmin;
    return e;
}

// About `metres` north of the point.
double north(double latitude, double metres) {
    // Arc length divided by the earth's radius of 6,371,008.8 m, turned into degrees: 50 m is
    // about 0.00045. The longitude stays the same, so no cosine is needed.
    return latitude + metres / (12742.0176 * 1000 / 2) * 180 / 3.141592653589793;
}

TEST(PlaceCapture, PhoneReadings) {
    using M = PlaceCapture::Missing;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An empty missing field marks a reading that must be accepted. Readings stay usable up to and
    // including 600,000 ms, which is ten minutes; one millisecond more is stale, and so is a
    // reading without a time.
    struct Case {
        std::optional<double> lat, lon;
        std::optional<std::int64_t> time;
        bool permitted;
        std::optional<M> missing;
    } cases[] = {
        {10, 20, now, false, M::noPermission},
        {std::nullopt, 20, now, true, M::noLocation},
        {0, 0, now, true, M::invalid},
        {91, 0, now, true, M::invalid},
        {nan, 1, now, true, M::invalid},
        {10, 20, std::nullopt, true, M::stale},
        {10, 20, now - 600001, true, M::stale},
        {10, 20, now - 600000, true, std::nullopt},
        {10, 20, now + 5000, true, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto r = PlaceCapture::phone(c.lat, c.lon, c.time, 5.0, now, c.permitted);
        if (c.missing) {
            ASSERT_TRUE(std::holds_alternative<M>(r));
            EXPECT_EQ(std::get<M>(r), *c.missing);
        } else {
            ASSERT_TRUE(std::holds_alternative<PlaceCapture::Candidate>(r));
            const auto& got = std::get<PlaceCapture::Candidate>(r);
            // A reading stamped 5 seconds ahead of now gets age 0 instead of a negative age.
            EXPECT_EQ(*got.ageMs, std::max<std::int64_t>(now - *c.time, 0));
            EXPECT_FALSE(got.old);
        }
    }
    // A negative accuracy is dropped, but the position itself is still offered.
    const auto negative = PlaceCapture::phone(10, 20, now, -1.0, now, true);
    EXPECT_FALSE(std::get<PlaceCapture::Candidate>(negative).fix.accuracyM);
    // An accuracy of 250 km is passed on unchanged. The candidate exists, yet its fix is not
    // valid, so having a candidate does not prove that the fix can be used.
    const auto huge = PlaceCapture::phone(10, 20, now, 250000.0, now, true);
    EXPECT_EQ(std::get<PlaceCapture::Candidate>(huge).fix.accuracyM, 250000.0);
    EXPECT_FALSE(std::get<PlaceCapture::Candidate>(huge).fix.isValid());
    // A reading time from far off still gives a defined answer.
    EXPECT_TRUE(std::holds_alternative<M>(
        PlaceCapture::phone(10, 20, std::numeric_limits<std::int64_t>::min(), 1.0, now, true)));
}

TEST(PlaceCapture, LogCandidatesNewestFirstAtMostThree) {
    const std::int64_t day = PlaceCapture::recordOldMs;
    // By age the order is 2, 5, 3, 4, 1, and the limit of three cuts off the last two. The point
    // at 0, 0 is dropped although it is the newest.
    std::vector<DiveLogEntry> log{logged(1, 1, now - 5 * day), logged(2, 2, now - day),
                                  logged(3, 3, now - 2 * day), logged(4, 4, now - 2 * day, 77),
                                  logged(5, 5, now - day - 1), logged(0, 0, now)};
    log.push_back(logged(6, 6, now));
    // With half a position the entry has to be skipped; if it were taken, its date would put it in
    // front of the others.
    log.back().longitude.reset();
    const auto got = PlaceCapture::fromLog(log, now);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].fix.latitude, 2);
    EXPECT_FALSE(got[0].old); // exactly a day
    EXPECT_EQ(got[1].fix.latitude, 5);
    EXPECT_TRUE(got[1].old);
    EXPECT_EQ(got[2].fix.latitude, 3); // same date as the Garmin entry, earlier in the log
    EXPECT_EQ(got[0].fix.source, "log");
    EXPECT_EQ(got[0].fix.meaning, "record");
    // The fix refers back to its log entry by the id in lower case, so a comparison with another
    // spelling of the id would fail.
    EXPECT_EQ(got[0].fix.entryId, log[1].id.lowercaseText());
    const auto garmin = PlaceCapture::fromLog({log[3]}, now);
    EXPECT_EQ(garmin[0].fix.source, "garmin");
    EXPECT_EQ(garmin[0].fix.meaning, "entry");
}

TEST(PlaceCapture, MarkCandidatesNewestFirstWithTheirOwnAccuracy) {
    const std::int64_t day = PlaceCapture::recordOldMs;
    // One number serves as latitude and longitude, so a candidate can be recognised by its
    // latitude and mark(0, ...) lands on the refused point 0, 0.
    const auto mark = [](double lat, std::int64_t ms, bool exit, std::optional<double> acc) {
        DiveMark m;
        m.latitude = lat;
        m.longitude = lat;
        m.time = Date::fromMillisecondsSince1970(static_cast<double>(ms));
        m.isExit = exit;
        m.accuracyM = acc;
        return m;
    };
    // Marks 3 and 4 share a time and keep their order, and both are one millisecond past a day.
    // Mark 1 is the oldest and falls to the limit of three.
    std::vector<DiveMark> marks{mark(1, now - 3 * day, false, 5.0), mark(2, now - day, true, -4.0),
                                mark(3, now - day - 1, false, std::nullopt),
                                mark(4, now - day - 1, false, 8.0), mark(0, now, false, 1.0)};
    marks.push_back(mark(6, now, false, 1.0));
    marks.back().latitude.reset();
    const auto got = PlaceCapture::fromMarks(marks, now);
    ASSERT_EQ(got.size(), 3u);
    // The whole fix is compared. The accuracy of -4 is carried over as it was recorded, whereas
    // PlaceCapture::phone drops a negative one.
    EXPECT_EQ(got[0].fix, (PlaceFix{.source = "mark",
                                    .meaning = "exit",
                                    .latitude = 2,
                                    .longitude = 2,
                                    .time = now - day,
                                    .accuracyM = -4.0}));
    EXPECT_FALSE(got[0].old);
    EXPECT_EQ(got[1].fix.latitude, 3); // same time as the next, earlier in the book
    EXPECT_EQ(got[1].fix.meaning, "entry");
    EXPECT_FALSE(got[1].fix.accuracyM);
    EXPECT_TRUE(got[1].old);
    EXPECT_EQ(got[2].fix.latitude, 4);
    EXPECT_EQ(got[2].ageMs, day + 1);
}

TEST(PlaceCapture, DifferAndSite) {
    const PlaceFix a{.source = "log", .meaning = "record", .latitude = 45, .longitude = 13};
    // Both fixes start from the same point, and the second is moved north, so the distance and the
    // two accuracies are all that vary.
    auto at = [&a](double metres, std::optional<double> accA, std::optional<double> accB) {
        PlaceFix x = a;
        x.accuracyM = accA;
        PlaceFix y = a;
        y.latitude = north(a.latitude, metres);
        y.accuracyM = accB;
        return PlaceCapture::differ(x, y);
    };
    // Two fixes differ when they are further apart than 50 m and than the sum of their accuracies.
    // 60 m beats 20 + 30 but not 40 + 30. A missing accuracy adds nothing, so 51 m is enough
    // there.
    EXPECT_TRUE(at(60, 20.0, 30.0));
    EXPECT_FALSE(at(60, 40.0, 30.0));
    EXPECT_FALSE(at(49.9, std::nullopt, std::nullopt));
    EXPECT_TRUE(at(51, std::nullopt, std::nullopt));

    PlaceFix chosen{
        .source = "map", .meaning = "picked", .latitude = 12.3456789, .longitude = 98.7654321};
    const auto cave =
        PlaceCapture::site(PlaceCapture::Kind::vizu, "   ", chosen, {}, "Neutral", "", Date{});
    ASSERT_TRUE(cave);
    // For this kind a blank name gives way to the coordinates with five decimals, while the
    // neutral name is used for Kind::site below. The stored position keeps six decimals, hence
    // 12.345679 next to 12.34568.
    EXPECT_EQ(cave->name, "12.34568, 98.76543");
    EXPECT_DOUBLE_EQ(cave->latitude, 12.345679);
    EXPECT_DOUBLE_EQ(cave->longitude, 98.765432);
    EXPECT_EQ(cave->type, SiteType::vizu);
    EXPECT_EQ(cave->water, WaterType::fresh);
    EXPECT_EQ(cave->entry, SiteEntry::shore);
    EXPECT_FALSE(cave->otherFixes);
    EXPECT_DOUBLE_EQ(cave->fix->latitude, 12.345679);

    // The two copies of the chosen fix and the point without a longitude must not be stored. Of
    // the six log fixes left, four are kept, beginning with latitude 1.
    std::vector<PlaceFix> others{chosen, chosen, PlaceFix{.source = "x", .latitude = 0}};
    for (int i = 1; i <= 6; ++i) {
        others.push_back(
            PlaceFix{.source = "log", .meaning = "record", .latitude = 1.0 * i, .longitude = 2});
    }
    const auto site =
        PlaceCapture::site(PlaceCapture::Kind::site, "", chosen, others, "Neutral", "", Date{});
    ASSERT_TRUE(site);
    EXPECT_EQ(site->name, "Neutral");
    EXPECT_EQ(site->type, SiteType::other);
    ASSERT_TRUE(site->otherFixes);
    ASSERT_EQ(site->otherFixes->size(), 4u);
    EXPECT_EQ(site->otherFixes->front().latitude, 1);

    // A source of 17 characters makes the whole build fail, even with a good name and position.
    // Callers have to handle an empty result.
    chosen.source = std::string(17, 'a');
    EXPECT_FALSE(PlaceCapture::site(PlaceCapture::Kind::site, "x", chosen, {}, "n", "", Date{}));
}

TEST(OwnPlaceDraft, PhoneReadingsAndNotes) {
    // The notes are compared with texts looked up through I18n::text, so the language is held
    // fixed for the test.
    ScopedLanguage language{"en"};
    // The draft cuts a long name to 120 characters. It also chooses nothing by itself, although a
    // record is on offer.
    OwnPlaceDraft draft(PlaceCapture::Kind::vizu, std::string(130, 'a'),
                        {logged(45, 13, now - 1000)}, now);
    EXPECT_EQ(draft.name().size(), 120u);
    EXPECT_FALSE(draft.chosen());
    int changes = 0;
    draft.setOnChange([&changes] { ++changes; });

    // Three refused readings in turn: no permission, the point 0, 0, and one a millisecond too
    // old. Each sets its own note, calls the listener at least once and leaves phone() empty.
    draft.phoneResult(45.1, 13.1, now, 5, false, now);
    EXPECT_EQ(draft.phoneNote(), I18n::text(PlaceText::phoneNoPermission));
    draft.phoneResult(0, 0, now, 5, true, now);
    EXPECT_EQ(draft.phoneNote(), I18n::text(PlaceText::invalidPoint));
    draft.phoneResult(45.1, 13.1, now - 600001, 5, true, now);
    EXPECT_EQ(draft.phoneNote(), I18n::text(PlaceText::phoneStale));
    EXPECT_FALSE(draft.phone());
    EXPECT_GE(changes, 3);
    // Coordinates typed answer what the note asked for.
    draft.setTypedText("45.2, 13.2");
    EXPECT_FALSE(draft.phoneNote());
    // Removes the typed position again, so that the log record is what the coming reading has to
    // displace.
    draft.setTypedText("");

    // A tapped log record gives way to a fresh reading.
    draft.setChosen(draft.records()[0].fix);
    // Just within the age limit, and its accuracy of -3 is dropped. A usable reading becomes the
    // choice even over a record the user tapped; typing, in contrast, leaves a tapped record
    // alone.
    draft.phoneResult(45.1, 13.1, now - 600000, -3, true, now);
    ASSERT_TRUE(draft.phone());
    EXPECT_FALSE(draft.phoneNote());
    EXPECT_EQ(draft.chosen(), draft.phone()->fix);
    EXPECT_FALSE(draft.chosen()->accuracyM);
    EXPECT_EQ(draft.chosenCandidate(), draft.phone());
}

TEST(OwnPlaceDraft, TypedAndPickedChoice) {
    ScopedLanguage language{"en"};
    OwnPlaceDraft draft(PlaceCapture::Kind::site, "", {logged(45, 13, now, 9)}, now);
    EXPECT_TRUE(draft.hasGarmin());
    EXPECT_EQ(draft.recorded().size(), 1u);

    // Blank text counts as nothing entered, not as an error.
    for (const char* blank : {"", "  \n"}) {
        draft.setTypedText(blank);
        EXPECT_FALSE(draft.typedInvalid());
    }
    // Nothing was chosen before, so the typed position becomes the choice. It joins the log
    // record, which makes two candidates.
    draft.setTypedText("48.2, 16.3");
    ASSERT_TRUE(draft.chosen());
    EXPECT_EQ(draft.chosen()->source, "manual");
    EXPECT_EQ(draft.candidates().size(), 2u);
    // The trailing x spoils the text. As the typed fix was the choice, the choice goes with it and
    // the draft does not fall back to the log record, so saving is blocked.
    draft.setTypedText("48.2, 16.3x");
    EXPECT_TRUE(draft.typedInvalid());
    EXPECT_FALSE(draft.chosen());
    EXPECT_FALSE(draft.canSave());

    // A chosen log record stays while the user types.
    draft.setChosen(draft.records()[0].fix);
    draft.setTypedText("48.2, 16.3");
    EXPECT_EQ(draft.chosen()->source, "garmin");

    // The typed one tapped, then edited while a reading is there: the reading takes over.
    draft.phoneResult(10, 20, now, 3, true, now);
    // The reading has just arrived, so the typed fix has to be chosen explicitly before the edit
    // can take it away.
    draft.setChosen(draft.typedFix());
    draft.setTypedText("48.25, 16.3");
    EXPECT_EQ(draft.chosen()->source, "phone");

    const auto before = draft.chosen();
    // A latitude of 95 is refused. The message appears in the phone's note, and the earlier choice
    // stays in force with nothing picked.
    draft.pick(95, 0);
    EXPECT_EQ(draft.phoneNote(), I18n::text(PlaceText::invalidPoint));
    EXPECT_EQ(draft.chosen(), before);
    EXPECT_FALSE(draft.picked());
    draft.pick(36.2, 29.63);
    EXPECT_FALSE(draft.phoneNote()); // a point picked answers the refused one's note
    EXPECT_EQ(draft.chosen()->source, "map");
    EXPECT_TRUE(draft.canSave());
    const auto site = draft.site(Date{});
    ASSERT_TRUE(site);
    EXPECT_EQ(site->name, I18n::text(PlaceText::neutralSite));
    EXPECT_DOUBLE_EQ(site->latitude, 36.2);
    ASSERT_TRUE(site->otherFixes);
    // The fixes not chosen are kept with the site: the phone reading, the typed position and the
    // log record. The map point is left out because it is the site's own fix.
    EXPECT_EQ(site->otherFixes->size(), 3u);
}

TEST(OwnPlaceDraft, DifferingCandidate) {
    // The record has no accuracy, so the limit is the larger of 50 m and the accuracy of the
    // choice. 60 m stays quiet against 70, while 80 m warns in both variants.
    struct Case {
        double apartM;
        std::optional<double> chosenAccuracy;
        bool warns;
    } cases[] = {
        {80, std::nullopt, true}, {40, std::nullopt, false}, {60, 70.0, false}, {80, 70.0, true}};
    for (const auto& c : cases) {
        OwnPlaceDraft draft(PlaceCapture::Kind::vizu, "x", {logged(north(45, c.apartM), 13, now)},
                            now);
        // An accuracy can only come in with a phone reading; typed coordinates carry none. Both
        // ways put the choice at 45, 13.
        if (c.chosenAccuracy) {
            draft.phoneResult(45, 13, now, c.chosenAccuracy, true, now);
        } else {
            draft.setTypedText("45, 13");
        }
        ASSERT_TRUE(draft.chosen());
        const auto d = draft.differing();
        ASSERT_EQ(d.has_value(), c.warns) << c.apartM;
        if (d) {
            // The distance is calculated back from degrees, so half a metre of tolerance is
            // allowed. The fix reported is the other candidate, not the choice.
            EXPECT_NEAR(d->metres, c.apartM, 0.5);
            EXPECT_EQ(d->fix, draft.records()[0].fix);
        }
    }
    // With no choice and no records there is nothing to compare, and the result is empty.
    OwnPlaceDraft none(PlaceCapture::Kind::vizu, "x", {}, now);
    EXPECT_FALSE(none.differing());
}

} // namespace
} // namespace ostrakel::tests::own_place_draft_test_cpp
