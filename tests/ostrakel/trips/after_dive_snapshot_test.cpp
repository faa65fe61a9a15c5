// The after-dive summary: which dives count, the last dive, sites of phone dives, the flight
// line, dives today, its JSON form, and the watch message and display figures built on it.
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/trips/after_dive_snapshot.hpp"
#include "ostrakel/trips/after_dive_watch.hpp"
#include "ostrakel/trips/trip_time.hpp"
#include "ostrakel/util/json_errors.hpp"

#include "tests/ostrakel/divelog/dive_site_fixture.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrakel_tests::after_dive_snapshot_test_cpp {

using namespace ostrakel;
using ostrakel::tests::siteAt;

namespace {

constexpr double hour = 3600;
// A fixed moment takes the place of the clock, so every age and limit below gives the same result
// on each run.
const Date now = Date::fromSecondsSince1970(1'709'287'200); // 2024-03-01T10:00:00Z

// A log entry stores its start, so the start is worked back from the wanted end. endingAt(1)
// starts at 08:20 and ends at 09:00 with the default 40 minutes.
DiveLogEntry endingAt(double hoursBeforeNow, double minutes = 40) {
    DiveLogEntry e;
    e.date = Date{now.secondsSince2001 - hoursBeforeNow * hour - minutes * 60};
    e.durationMin = minutes;
    e.maxDepthM = 18;
    e.gases = {"EAN32"};
    return e;
}

// A phone dive stores both its ends, 30 minutes apart here. Negative hours put the end after now:
// -0.5 gives a dive that starts exactly at now and ends at 10:30.
PhoneDive phoneEndingAt(double hoursBeforeNow) {
    PhoneDive d;
    d.markID = Uuid::random();
    d.end = Date{now.secondsSince2001 - hoursBeforeNow * hour};
    d.start = Date{d.end.secondsSince2001 - 30 * 60};
    d.maxDepthM = 8;
    d.durationMin = 30;
    return d;
}

// This judge gives false and no second value, for tests whose outcome should not hang on how a
// logged dive is judged.
AfterDiveSnapshot::Judgement noJudgement(const DiveLogEntry&) {
    return {false, std::nullopt};
}

// Language, settings and time are held fixed, so a test varies just the log, the phone dives and
// the sites.
AfterDiveSnapshot build(const std::vector<DiveLogEntry>& log,
                        const std::vector<PhoneDive>& pending = {},
                        const std::vector<DiveSite>& sites = {}) {
    return AfterDiveSnapshot::build(log, noJudgement, pending, sites, PlanSettings{}, "en", now);
}

} // namespace

// Four logged dives sit on either side of the limits. The ones ending 95 hours ago and starting in
// 25 minutes count; the ones ending 97 hours ago and starting in 2 hours do not. The judge is
// therefore called twice, and it is not called for the phone dive.
TEST(AfterDiveSnapshot, WhichDivesCount) {
    DiveLogEntry ahead;
    ahead.date = Date{now.secondsSince2001 + 25 * 60};
    DiveLogEntry tooFarAhead;
    tooFarAhead.date = Date{now.secondsSince2001 + 2 * hour};
    int judged = 0;
    const auto snapshot = AfterDiveSnapshot::build(
        std::vector{endingAt(95), endingAt(97), ahead, tooFarAhead},
        [&](const DiveLogEntry& e) {
            ++judged;
            return AfterDiveSnapshot::Judgement{e.durationMin > 100, std::nullopt};
        },
        std::vector{phoneEndingAt(-0.5)}, {}, PlanSettings{}, "de", now);
    EXPECT_EQ(judged, 2); // once per counted logged dive
    EXPECT_EQ(snapshot.language, "de");
    EXPECT_EQ(snapshot.written, now);
    ASSERT_TRUE(snapshot.last);
    // The phone dive ending half an hour from now is the latest.
    EXPECT_TRUE(snapshot.last->fromPhone);
    ASSERT_TRUE(snapshot.noFly);
    // Only the dives of the last 48 hours are recent starts, ascending.
    ASSERT_EQ(snapshot.recentStarts.size(), 2u);
    EXPECT_LT(snapshot.recentStarts[0], snapshot.recentStarts[1]);
    EXPECT_FALSE(snapshot.flightAt);

    // A dive logged to start half an hour from now counts too.
    DiveLogEntry halfHourAhead;
    halfHourAhead.date = Date{now.secondsSince2001 + 30 * 60};
    // Thirty minutes is the limit itself and is still accepted.
    EXPECT_TRUE(build({halfHourAhead}).last);

    const auto empty = build({endingAt(200)});
    EXPECT_FALSE(empty.last);
    EXPECT_FALSE(empty.noFly);
    EXPECT_TRUE(empty.recentStarts.empty());
    // Absent parts are left out of the JSON rather than written as null, but the flight's zone is
    // written even when empty.
    const auto json = toJson(empty);
    EXPECT_FALSE(json.contains("last"));
    EXPECT_FALSE(json.contains("noFly"));
    EXPECT_FALSE(json.contains("flightAt"));
    EXPECT_EQ(json["flightZone"], "");
}

TEST(AfterDiveSnapshot, LastDiveAndPhoneDives) {
    // Ending at the same instant: the logged dive wins.
    auto logged = endingAt(1);
    logged.site = "Reef";
    logged.mode = BreathingMode::ccr;
    logged.gases = {"Tx18/45", " ", "EAN50", "O2"};
    const auto both = build({logged}, {phoneEndingAt(1)});
    ASSERT_TRUE(both.last);
    EXPECT_FALSE(both.last->fromPhone);
    EXPECT_EQ(both.last->site, "Reef");
    // The blank entry is skipped without leaving a gap between the separators, and the last gas,
    // O2, is left out of the text.
    EXPECT_EQ(both.last->mode, "CCR · Tx18/45 · EAN50");
    EXPECT_EQ(both.last->maxDepthM, 18);

    // Site of a phone dive: the nearest within 1.5 km.
    const double km = 1 / 111.195;
    // A lies 1.2 km north and B 0.8 km south. Both are in range and the nearer one is listed
    // second, so taking the first match would fail.
    const std::vector<DiveSite> sites{siteAt("A", 10 + 1.2 * km, 20),
                                      siteAt("B", 10 - 0.8 * km, 20)};
    auto phone = phoneEndingAt(1);
    phone.latitude = 10;
    phone.longitude = 20;
    phone.gas = "EAN32";
    EXPECT_EQ(build({}, {phone}, sites).last->site, "B");
    EXPECT_EQ(build({}, {phone}, {siteAt("C", 10 + 1.6 * km, 20)}).last->site, "");
    // Half a position is no position: without a longitude no site is looked up, even with sites
    // close by.
    auto noLongitude = phone;
    noLongitude.longitude.reset();
    EXPECT_EQ(build({}, {noLongitude}, sites).last->site, "");
    EXPECT_EQ(build({}, {phone}, sites).last->mode, "EAN32");
    EXPECT_TRUE(build({}, {phone}, sites).last->fromPhone);

    // The phone dive's own deco, else the square-profile test; no depth gives none.
    auto deep = phoneEndingAt(1);
    deep.maxDepthM = 45;
    deep.durationMin = 60;
    deep.start = Date{deep.end.secondsSince2001 - 3600};
    auto shallow = phoneEndingAt(1);
    shallow.maxDepthM = 8;
    shallow.durationMin = 300;
    auto unknown = phoneEndingAt(1);
    unknown.maxDepthM.reset();
    // The status is read straight from the optional, so each dive passed in has to be recent
    // enough to produce one.
    const auto status = [&](const PhoneDive& d) { return *build({}, {d}).noFly; };
    EXPECT_EQ(status(deep).rule, NoFly::Rule::deco);
    EXPECT_EQ(status(shallow).rule, NoFly::Rule::single);
    EXPECT_EQ(status(unknown).rule, NoFly::Rule::deco); // unknown counts as decompression
    auto declared = deep;
    // The same deep dive now says that it had no decompression. Its own statement outranks the
    // estimate from depth and time, and the rule changes from deco to single.
    declared.deco = false;
    EXPECT_EQ(status(declared).rule, NoFly::Rule::single);
}

// Open circuit and an unknown mode add no prefix, and a rebreather without gases gives "CCR" with
// no separator after it. Trimming only decides whether a gas is blank; " Air " is shown with its
// spaces intact.
TEST(AfterDiveSnapshot, ModeGas) {
    EXPECT_EQ(AfterDiveSnapshot::modeGas(BreathingMode::ccr, {"Tx18/45", " ", "EAN50", "O2"}),
              "CCR · Tx18/45 · EAN50");
    EXPECT_EQ(AfterDiveSnapshot::modeGas(BreathingMode::oc, {}), "");
    EXPECT_EQ(AfterDiveSnapshot::modeGas(std::nullopt, {"EAN32"}), "EAN32");
    EXPECT_EQ(AfterDiveSnapshot::modeGas(BreathingMode::ccr, {}), "CCR");
    EXPECT_EQ(AfterDiveSnapshot::modeGas(BreathingMode::oc, {" Air ", "\t"}), " Air ");
}

TEST(AfterDiveSnapshot, FlightLineAndDivesToday) {
    const auto base = build({endingAt(1)});
    EXPECT_FALSE(base.flightLine("en", "UTC"));
    TripSafety::NextFlight flight;
    // The departure is in milliseconds since 1970, unlike the seconds used for dates above. It is
    // 13:33:20 UTC on the same day, which is 14:33 in Berlin.
    flight.departAt = 1'709'300'000'000;
    flight.zone = "Europe/Berlin";
    flight.label = "LH 123";
    flight.tooEarly = true;
    const auto withFlight = base.withFlight(flight);
    EXPECT_EQ(withFlight.flightAt, flight.departAt);
    EXPECT_EQ(withFlight.flightLabel, "LH 123");
    const auto time = TripTime::shortText(flight.departAt, "Europe/Berlin", "UTC", "en", true);
    const TextArg args[] = {TextArg("LH 123"), TextArg(time)};
    // The expected line is put together from the same templates, so the test fixes its parts and
    // their order and survives a change of wording. The warning is joined on because tooEarly is
    // set.
    const auto line = I18n::render("en", AfterDiveSnapshot::flightText, args, UnitSystem::metric);
    EXPECT_EQ(withFlight.flightLine("en", "UTC"),
              line + " · " + I18n::render("en", AfterDiveSnapshot::tooEarlyText, {}));
    // The language is the argument's, whatever the snapshot says.
    const auto german = withFlight.flightLine("de", "UTC");
    EXPECT_NE(german, withFlight.flightLine("en", "UTC"));
    // Without a flight every field is cleared again.
    EXPECT_EQ(withFlight.withFlight(std::nullopt), base);

    AfterDiveSnapshot day;
    const Date midnight = Date::fromSecondsSince1970(1'709'251'200); // 2024-03-01T00:00:00Z
    // The starts are 23:50 on the day before, 00:10 and 09:00, all in UTC. In Dubai they become
    // 03:50, 04:10 and 13:00 of one and the same day.
    day.recentStarts = {Date{midnight.secondsSince2001 - 600},
                        Date{midnight.secondsSince2001 + 600},
                        Date{midnight.secondsSince2001 + 9 * hour}};
    EXPECT_EQ(day.divesToday(now, ZoneCalendar("UTC")), 2);
    // Four hours east the dive before midnight UTC is already today.
    EXPECT_EQ(day.divesToday(now, ZoneCalendar("Asia/Dubai")), 3);
}

TEST(AfterDiveSnapshot, JsonForm) {
    auto snapshot = build({endingAt(1)}, {phoneEndingAt(2)});
    TripSafety::NextFlight flight;
    flight.departAt = 1'709'300'000'000;
    flight.zone = "UTC";
    flight.label = "X";
    snapshot = snapshot.withFlight(flight);
    // The snapshot goes through real text and back, so a figure that lost precision when written
    // would break the equality.
    const auto text = toJson(snapshot).dump();
    EXPECT_EQ(afterDiveSnapshotFromJson(nlohmann::json::parse(text)), snapshot);

    auto json = nlohmann::json::parse(text);
    // Damage to the flight and to the recent starts is forgiven: each bad field falls back to
    // empty or false, and the rest is kept. One wrong entry empties the whole list of starts
    // instead of leaving a count that is too low.
    json["flightAt"] = "soon";
    json["recentStarts"] = {1, "x"};
    json["flightTooEarly"] = "yes";
    const auto lenient = afterDiveSnapshotFromJson(json);
    EXPECT_FALSE(lenient.flightAt);
    EXPECT_TRUE(lenient.recentStarts.empty());
    EXPECT_FALSE(lenient.flightTooEarly);
    EXPECT_EQ(lenient.last, snapshot.last);
    for (const char* key : {"written", "language"}) {
        // The text is parsed anew for each key, so only one required field is missing at a time.
        auto strict = nlohmann::json::parse(text);
        strict.erase(key);
        EXPECT_THROW(afterDiveSnapshotFromJson(strict), DecodingError) << key;
    }
    // A last dive or a no-fly status may be absent, but one that is present and malformed is an
    // error. Dropping it silently would make the summary look as if there were no dive or no wait.
    auto badLast = nlohmann::json::parse(text);
    badLast["last"].erase("fromPhone");
    EXPECT_THROW(afterDiveSnapshotFromJson(badLast), DecodingError);
    auto badNoFly = nlohmann::json::parse(text);
    badNoFly["noFly"] = 3;
    EXPECT_THROW(afterDiveSnapshotFromJson(badNoFly), DecodingError);
    EXPECT_EQ(AfterDiveSnapshot::fileName, "afterdive.json");
}

TEST(AfterDiveSnapshot, JudgedOnTheDiluentOfARebreatherDive) {
    DiveProfile profile;
    // The profile has 61 samples one minute apart, with zero depth at both ends and a constant
    // depth between them.
    for (std::int64_t m = 0; m <= 60; ++m) {
        profile.t.push_back(m * 60);
        profile.d.push_back(m == 0 || m == 60 ? 0 : 5000);
    }
    DiveLogEntry ccr;
    ccr.mode = BreathingMode::ccr;
    ccr.date = now;
    ccr.durationMin = 60;
    ccr.gases = {"Air"};
    LoggedCylinder diluent;
    diluent.gas = "Tx18/45";
    diluent.use = CylinderUse::diluent;
    ccr.cylinders = {diluent};
    // The two entries differ in where the trimix is named: in the cylinder marked as diluent, or
    // in the list of gases. Equal judgements show that the diluent cylinder outranks the "Air" in
    // the first entry's list.
    auto named = ccr;
    named.gases = {"Tx18/45"};
    named.cylinders.clear();
    const PlanSettings settings;
    EXPECT_EQ(AfterDiveSnapshot::judge(ccr, profile, 30, 70, settings),
              AfterDiveSnapshot::judge(named, profile, 30, 70, settings));
    // A profile that breaks its own rules is not replayed.
    auto broken = profile;
    // The times now run 0, 120, 60, so they no longer ascend.
    std::swap(broken.t[1], broken.t[2]);
    ccr.maxDepthM = 50;
    EXPECT_FALSE(AfterDiveSnapshot::judge(ccr, broken, 30, 70, settings).second);
}

TEST(AfterDiveWatch, MessageRoundTrip) {
    const auto snapshot = build({endingAt(1)});
    const auto message = AfterDiveWatch::message(snapshot, now);
    ASSERT_TRUE(message);
    // std::get throws if the variant holds another type, so this line and the next also fix how
    // the values are stored: the version as an integer, the time as a double in seconds since
    // 1970.
    EXPECT_EQ(std::get<std::int64_t>(message->at("v")), 1);
    EXPECT_EQ(std::get<double>(message->at("sent")), now.secondsSince1970());
    EXPECT_EQ(AfterDiveWatch::snapshot(*message), snapshot);
    EXPECT_EQ(AfterDiveWatch::units(*message), Units::system());

    auto other = *message;
    other["units"] = std::string("Imperial");
    // The unit text must match exactly, and a value of another type is refused as well. The result
    // is then empty, so the receiver can tell an unreadable setting from metric.
    EXPECT_FALSE(AfterDiveWatch::units(other));
    other["units"] = std::string("imperial");
    EXPECT_EQ(AfterDiveWatch::units(other), UnitSystem::imperial);
    other["units"] = std::int64_t{1};
    EXPECT_FALSE(AfterDiveWatch::units(other));
    other["afterdive"] = std::string("{}");
    EXPECT_FALSE(AfterDiveWatch::snapshot(other));
    // The snapshot travels as bytes, so the text "{}" above fails on its type. These bytes have
    // the right type and are valid JSON, but the required fields are missing.
    other["afterdive"] = std::vector<std::uint8_t>{'{', '}'};
    EXPECT_FALSE(AfterDiveWatch::snapshot(other));
    other.erase("afterdive");
    EXPECT_FALSE(AfterDiveWatch::snapshot(other));
    // A snapshot with a figure JSON cannot hold gives no message.
    auto broken = snapshot;
    // JSON has no notation for NaN. Sending nothing is better than a message the receiver would
    // fail to read.
    broken.last->maxDepthM = std::nan("");
    EXPECT_FALSE(AfterDiveWatch::message(broken, now));
}

// Only the first preferred language is considered: French followed by Russian gives English, not
// Russian. The region is ignored, but the script is kept, so zh-Hant-TW gives zh-Hant while zh-CN
// gives zh.
TEST(AfterDiveWatch, FallbackLanguage) {
    struct Case {
        std::vector<std::string> preferred;
        const char* language;
    };
    const std::vector<Case> cases{
        {{}, "en"},        {{"de-AT"}, "de"}, {{"zh-Hant-TW"}, "zh-Hant"}, {{"zh-CN"}, "zh"},
        {{"fr-FR"}, "en"}, {{"EN"}, "en"},    {{"fr", "ru"}, "en"},        {{"ru"}, "ru"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AfterDiveWatch::fallbackLanguage(c.preferred), c.language)
            << (c.preferred.empty() ? "" : c.preferred.front());
    }
}

TEST(AfterDiveWatch, TimelineDates) {
    const ZoneCalendar utc("UTC");
    const auto clock = [](int h, int m, int s) {
        return Date::fromSecondsSince1970(1'709'251'200.0 + h * 3600 + m * 60 + s);
    };
    const auto snapshot = std::optional(build({}));
    // Without a snapshot there is nothing to count down, so the single moment is now itself, with
    // its seconds kept.
    EXPECT_EQ(AfterDiveWatch::timelineDates(clock(10, 15, 30), std::nullopt, 1, utc),
              std::vector<Date>{clock(10, 15, 30)});
    const auto minutes = AfterDiveWatch::timelineDates(clock(10, 15, 30), snapshot, 1, utc);
    // One hour gives 61 moments because both ends are included. The first is rounded down to
    // 10:15:00, so later updates fall on whole minutes.
    ASSERT_EQ(minutes.size(), 61u);
    EXPECT_EQ(minutes.front(), clock(10, 15, 0));
    EXPECT_EQ(minutes.back(), clock(11, 15, 0));
    // The end of the no-fly wait is added however far away it is; one already past is not.
    auto waiting = *snapshot;
    waiting.noFly = NoFly::Status{clock(18, 0, 0), NoFly::Rule::single, false, clock(6, 0, 0)};
    const auto withWait = AfterDiveWatch::timelineDates(clock(10, 15, 30), waiting, 1, utc);
    ASSERT_EQ(withWait.size(), 62u);
    EXPECT_EQ(withWait.back(), clock(18, 0, 0));
    // The wait now ended before the current time, so it adds nothing and the count falls back to
    // 61.
    waiting.noFly->until = clock(9, 0, 0);
    EXPECT_EQ(AfterDiveWatch::timelineDates(clock(10, 15, 30), waiting, 1, utc).size(), 61u);
    // Midnight within the hour is among the minutes, given once.
    const auto late = AfterDiveWatch::timelineDates(clock(23, 30, 10), snapshot, 1, utc);
    ASSERT_EQ(late.size(), 61u);
    EXPECT_EQ(late.front(), clock(23, 30, 0));
    // Hour 24 is simply counted on from midnight, so this is 00:30 on the next day.
    EXPECT_EQ(late.back(), clock(24, 30, 0));
    // Negative hours: no minutes at all, so only `now`.
    EXPECT_EQ(AfterDiveWatch::timelineDates(clock(10, 15, 30), snapshot, -1, utc),
              std::vector<Date>{clock(10, 15, 30)});
    // The hours are bounded, so a caller's mistake cannot ask for millions of moments.
    EXPECT_EQ(AfterDiveWatch::timelineDates(clock(10, 15, 30), snapshot, 1'000'000, utc).size(),
              static_cast<std::size_t>(AfterDiveWatch::maxTimelineHours * 60 + 1));
}

// Progress is the elapsed share of the wait: from 12 to 18 hours, 15 is (15 - 12) / 6 = 0.5. It is
// held between 0 and 1 outside the wait. A wait of no length has no share to divide by and counts
// as complete.
TEST(AfterDiveWatch, ProgressAndRemaining) {
    const auto at = [](double hours) { return Date{hours * 3600}; };
    const NoFly::Status status{at(18), NoFly::Rule::single, false, at(12)};
    EXPECT_DOUBLE_EQ(AfterDiveWatch::flyProgress(status, at(15)), 0.5);
    EXPECT_DOUBLE_EQ(AfterDiveWatch::flyProgress(status, at(11)), 0);
    EXPECT_DOUBLE_EQ(AfterDiveWatch::flyProgress(status, at(19)), 1);
    EXPECT_DOUBLE_EQ(
        AfterDiveWatch::flyProgress({at(12), NoFly::Rule::single, false, at(12)}, at(15)), 1);
    using R = AfterDiveWatch::Remaining;
    struct Case {
        double seconds;
        std::optional<R> remaining;
    };
    // Time left is rounded up, so it never reads shorter than it is: 61 seconds give 2 minutes,
    // and 3601 seconds give 2 hours. Exactly one hour still reads as 60 minutes. Nothing is
    // returned once the time is up, nor for NaN.
    const Case cases[] = {
        {30, R{R::Unit::minutes, 1}}, {61, R{R::Unit::minutes, 2}}, {3600, R{R::Unit::minutes, 60}},
        {3601, R{R::Unit::hours, 2}}, {7200, R{R::Unit::hours, 2}}, {0, std::nullopt},
        {-5, std::nullopt},           {std::nan(""), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AfterDiveWatch::compactRemaining(Date{0}, Date{c.seconds}), c.remaining)
            << c.seconds;
    }
    EXPECT_FALSE(AfterDiveWatch::openOnPhone().empty());
    // The wording around the value may vary with the language, so only the presence of the value
    // is checked.
    EXPECT_NE(AfterDiveWatch::fromPhone("18 m").find("18 m"), std::string::npos);
}

} // namespace ostrakel_tests::after_dive_snapshot_test_cpp
