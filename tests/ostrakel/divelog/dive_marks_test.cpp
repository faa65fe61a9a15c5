// Phone dive marks: validity, the book, the logged dive a mark belongs to, positions and site
// names for logged dives, and dives known only from the phone.
#include "ostrakel/divelog/dive_marks.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/json_errors.hpp"

#include "tests/ostrakel/divelog/dive_site_fixture.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrakel_tests::dive_marks_test_cpp {

using namespace ostrakel;
using ostrakel::tests::siteAt;

namespace {

constexpr double ten = 7.0e8; // "10:00" of the test day, seconds since 2001
constexpr double minute = 60;

Date at(double minutesAfterTen) {
    return Date{ten + minutesAfterTen * minute};
}

// An entry mark is valid only with a position, so this helper has one by default, while exitMark
// leaves it out.
DiveMark entryMark(double minutesAfterTen, double lat = 43.5, double lon = -7.25) {
    DiveMark m;
    m.time = at(minutesAfterTen);
    m.latitude = lat;
    m.longitude = lon;
    return m;
}

DiveMark exitMark(double minutesAfterTen, std::optional<double> lat = std::nullopt,
                  std::optional<double> lon = std::nullopt) {
    DiveMark m;
    m.time = at(minutesAfterTen);
    m.isExit = true;
    m.latitude = lat;
    m.longitude = lon;
    return m;
}

DiveLogEntry dive(double startMinutesAfterTen, double minutes) {
    DiveLogEntry e;
    e.date = at(startMinutesAfterTen);
    e.durationMin = minutes;
    return e;
}

} // namespace

TEST(DiveMarks, Validity) {
    const auto with = [](DiveMark m, auto change) {
        change(m);
        return m;
    };
    struct Case {
        const char* name;
        DiveMark mark;
        bool valid;
    };
    // The limits themselves are valid: 400 m, 1440 minutes, 40 characters of gas, the pole.
    // Exactly 0, 0 is refused although both numbers are in range. An exit mark may lack a
    // position, but half of one makes it invalid.
    const std::vector<Case> cases{
        {"entry mark with a position", entryMark(0), true},
        {"entry mark without a position",
         with(entryMark(0),
              [](DiveMark& m) {
                  m.latitude.reset();
                  m.longitude.reset();
              }),
         false},
        {"exit mark without a position", exitMark(0), true},
        {"exit mark with a latitude only", exitMark(0, 10.0), false},
        {"at 0, 0", entryMark(0, 0, 0), false},
        {"at 0, 0.1", entryMark(0, 0, 0.1), true},
        {"at 90, -180", entryMark(0, 90, -180), true},
        {"beyond the pole", entryMark(0, 90.5, 0), false},
        {"depth 400", with(exitMark(0), [](DiveMark& m) { m.maxDepthM = 400; }), true},
        {"depth 400.1", with(exitMark(0), [](DiveMark& m) { m.maxDepthM = 400.1; }), false},
        {"duration 1440", with(exitMark(0), [](DiveMark& m) { m.durationMin = 1440; }), true},
        {"gas of 40", with(exitMark(0), [](DiveMark& m) { m.gas = std::string(40, 'g'); }), true},
        {"gas of 41", with(exitMark(0), [](DiveMark& m) { m.gas = std::string(41, 'g'); }), false},
        {"negative accuracy", with(entryMark(0), [](DiveMark& m) { m.accuracyM = -1; }), false},
        {"time not finite", with(exitMark(0), [](DiveMark& m) { m.time = Date{std::nan("")}; }),
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.mark.isValid(), c.valid) << c.name;
    }
}

TEST(DiveMarks, BookKeepsTheNewestTwoThousand) {
    DiveMarkBook book;
    book.add(entryMark(0, 0, 0)); // invalid: ignored
    EXPECT_TRUE(book.marks.empty());
    for (int i = 0; i < 2000; ++i) {
        // Marks arrive oldest first and are kept newest first, so after the loop at(1999) is in
        // front and at(0) at the back.
        book.add(exitMark(i));
    }
    ASSERT_EQ(book.marks.size(), 2000u);
    EXPECT_EQ(book.marks.front().time, at(1999));
    // Older than every kept mark: added and dropped at once.
    book.add(exitMark(-5));
    EXPECT_EQ(book.marks.back().time, at(0));
    // The 2001st valid mark drops the oldest.
    book.add(exitMark(5000));
    EXPECT_EQ(book.marks.front().time, at(5000));
    EXPECT_EQ(book.marks.back().time, at(1));
    // A mark added twice is there twice, after older marks of the same time.
    DiveMarkBook twice;
    const auto first = exitMark(10);
    auto same = exitMark(10);
    twice.add(first);
    twice.add(same);
    twice.add(first);
    ASSERT_EQ(twice.marks.size(), 3u);
    EXPECT_EQ(twice.marks[0].id, first.id);
    EXPECT_EQ(twice.marks[1].id, same.id);
    EXPECT_EQ(twice.marks[2].id, first.id);
}

TEST(DiveMarks, JsonForms) {
    auto mark = exitMark(0, 43.5, -7.25);
    mark.maxDepthM = 18.5;
    mark.mode = BreathingMode::ccr;
    mark.gas = "Tx18/45";
    // An unset field leaves its key out instead of writing null. Going through dump and parse
    // below checks the text form, not just the object in memory.
    const auto json = toJson(mark, DateCoding::store);
    EXPECT_FALSE(json.contains("accuracyM"));
    EXPECT_EQ(json["mode"], "ccr");
    EXPECT_EQ(diveMarkFromJson(nlohmann::json::parse(json.dump()), DateCoding::store), mark);

    const auto read = [](const char* text) {
        return diveMarkFromJson(nlohmann::json::parse(text), DateCoding::store);
    };
    // Time is the one field a mark must have; a missing isExit means an entry mark. The reader
    // does not apply isValid: this entry mark has no position and is still read, and it is the
    // book's reader that drops such marks.
    const auto minimal = read(R"({"time": 1})");
    EXPECT_FALSE(minimal.isExit);
    EXPECT_EQ(minimal.time, Date{1});
    // An unknown mode, or one of the wrong type, is read as no mode, whereas a bad latitude, id or
    // deco throws.
    EXPECT_FALSE(read(R"({"time": 1, "mode": "rebreather"})").mode);
    EXPECT_FALSE(read(R"({"time": 1, "mode": 3})").mode);
    EXPECT_THROW(read(R"({"isExit": true})"), DecodingError);
    EXPECT_THROW(read(R"({"time": 1, "latitude": "north"})"), DecodingError);
    EXPECT_THROW(read(R"({"time": 1, "id": "nope"})"), DecodingError);
    EXPECT_THROW(read(R"({"time": 1, "deco": 1})"), DecodingError);

    const auto book = [](const char* text) {
        return diveMarkBookFromJson(nlohmann::json::parse(text), DateCoding::store);
    };
    const auto id = Uuid::random();
    const auto withBad =
        book((R"({"marks": [{"time": 1, "isExit": true}, {"isExit": true}], "placed": [")" +
              id.text() + R"("], "declined": []})")
                 .c_str());
    // The second mark has no time and cannot be read, which empties the whole marks list, the good
    // first mark included. The lists are read apart from each other, so placed survives.
    EXPECT_TRUE(withBad.marks.empty());
    EXPECT_EQ(withBad.placed, std::vector<Uuid>{id});
    // A stored entry mark without a position is dropped; stored order is kept.
    const auto kept = book(
        R"({"marks": [{"time": 1, "isExit": true}, {"time": 5}, {"time": 9, "isExit": true}]})");
    ASSERT_EQ(kept.marks.size(), 2u);
    EXPECT_EQ(kept.marks[0].time, Date{1});
    // A list that cannot be read counts as empty, as does a missing one. An array in place of the
    // book's object throws.
    EXPECT_TRUE(book(R"({"placed": ["x"], "declined": 4})").placed.empty());
    EXPECT_TRUE(book("{}").marks.empty());
    EXPECT_THROW(book("[]"), DecodingError);
    DiveMarkBook full;
    full.add(mark);
    full.declined.push_back(id);
    const auto written = toJson(full, DateCoding::store);
    EXPECT_EQ(diveMarkBookFromJson(nlohmann::json::parse(written.dump()), DateCoding::store), full);
    EXPECT_TRUE(written["placed"].is_array());
}

TEST(DiveMarks, TargetsOfOneMark) {
    // The entry window runs from 09:55 to 11:30 for a mark at 10:00.
    const std::vector<DiveLogEntry> log{dive(-6, 30), dive(-4, 30), dive(30, 30), dive(91, 30)};
    EXPECT_EQ(DiveMarks::entryTarget(entryMark(0), log), 1u);
    auto noPosition = entryMark(0);
    noPosition.latitude.reset();
    EXPECT_FALSE(DiveMarks::entryTarget(noPosition, log));
    // An entry from 10:00 lasting 50 minutes: exit marks from 10:45 to 11:50 match.
    const std::vector<DiveLogEntry> one{dive(0, 50)};
    EXPECT_EQ(DiveMarks::exitTarget(exitMark(45), one), 0u);
    EXPECT_EQ(DiveMarks::exitTarget(exitMark(110), one), 0u);
    EXPECT_FALSE(DiveMarks::exitTarget(exitMark(44), one));
    EXPECT_FALSE(DiveMarks::exitTarget(exitMark(111), one));
    // Of two ends the later; of equal ends the first in the log.
    const std::vector<DiveLogEntry> two{dive(0, 50), dive(0, 55), dive(5, 50)};
    EXPECT_EQ(DiveMarks::exitTarget(exitMark(60), two), 1u);
}

TEST(DiveMarks, PositionsAndSiteNames) {
    // One degree of latitude is about 111.195 km and the longitudes match, so the sites lie 1.6
    // and 1.2 km north of the mark's position. The farther one is listed first, so distance must
    // decide and not order. The reach for taking a name ends somewhere between the two.
    const std::vector<DiveSite> sites{siteAt("Far reef", 43.5 + 1.6 / 111.195, -7.25),
                                      siteAt("Near reef", 43.5 + 1.2 / 111.195, -7.25)};
    // Entry marks 20 and 80 minutes before the start: the later one gives the position.
    auto blank = dive(0, 40);
    blank.site = "  ";
    const std::vector<DiveMark> marks{entryMark(-80, 40, 1), entryMark(-20, 43.5, -7.25)};
    const auto applied = DiveMarks::apply(std::vector{blank}, marks, sites, {});
    ASSERT_EQ(applied.placed, std::vector<Uuid>{blank.id});
    EXPECT_EQ(applied.entries[0].latitude, 43.5);
    EXPECT_EQ(applied.entries[0].site, "Near reef");
    // The nearest site 1.6 km away leaves the site blank; a named site keeps its name.
    const auto farOnly = DiveMarks::apply(std::vector{blank}, marks, {sites[0]}, {});
    EXPECT_EQ(farOnly.entries[0].site, "  ");
    auto named = blank;
    named.site = "Home";
    EXPECT_EQ(DiveMarks::apply(std::vector{named}, marks, sites, {}).entries[0].site, "Home");
    // Without an entry mark, an exit mark with a position 10 minutes after the end.
    const auto fromExit =
        DiveMarks::apply(std::vector{blank}, std::vector{exitMark(50, 44.0, -8.0)}, sites, {});
    EXPECT_EQ(fromExit.entries[0].latitude, 44.0);
    EXPECT_EQ(fromExit.placed.size(), 1u);
    // Declined entries stay as they are.
    const auto declined = DiveMarks::apply(std::vector{blank}, marks, sites, {blank.id});
    EXPECT_EQ(declined.entries[0], blank);
    EXPECT_TRUE(declined.placed.empty());
    EXPECT_TRUE(DiveMarks::apply({}, marks, sites, {}).entries.empty());
}

TEST(DiveMarks, ExitNotes) {
    auto half = dive(0, 40);
    // An entry with one coordinate is neither placed nor completed with the mark's other one, yet
    // it still gets the exit note.
    half.latitude = 10; // one coordinate only: no position taken
    const std::vector<DiveMark> marks{exitMark(45, 43.5, -7.25)};
    const auto once = DiveMarks::apply(std::vector{half}, marks, {}, {});
    EXPECT_TRUE(once.placed.empty());
    EXPECT_FALSE(once.entries[0].longitude);
    const std::string line = I18n::text(DiveMarks::exitNoteText, "43.50000, -7.25000");
    EXPECT_EQ(once.entries[0].notes, line);
    // Applying again adds nothing.
    EXPECT_EQ(DiveMarks::apply(once.entries, marks, {}, {}).entries[0].notes, line);
    // A note after earlier notes goes on its own line.
    auto noted = dive(0, 40);
    noted.notes = "Good vis";
    EXPECT_EQ(DiveMarks::apply(std::vector{noted}, marks, {}, {}).entries[0].notes,
              "Good vis\n" + line);
    // Notes that would pass the limit get no note.
    auto full = dive(0, 40);
    // With g graphemes in the line, these notes hold 3990 - g. Adding the line break and the line
    // gives 3991, one over the limit of 3990, so the notes stay as they were. Without the last
    // letter the sum is exactly 3990 and the note goes in.
    full.notes = std::string(3989 - graphemeCount(line) + 1, 'n');
    EXPECT_EQ(DiveMarks::apply(std::vector{full}, marks, {}, {}).entries[0].notes, full.notes);
    full.notes.pop_back();
    EXPECT_NE(DiveMarks::apply(std::vector{full}, marks, {}, {}).entries[0].notes, full.notes);
}

TEST(DiveMarks, PendingDives) {
    struct Case {
        const char* name;
        std::vector<DiveMark> marks;
        double start; ///< minutes after ten
        double minutes;
    };
    auto timed = exitMark(120);
    timed.durationMin = 45;
    auto zero = exitMark(120);
    zero.durationMin = 0;
    // A duration above 0 sets the start by counting back from the exit: 120 - 45 = 75, so the
    // entry mark at 100 is ignored. Otherwise the latest entry mark before the exit, at most four
    // hours back, is the start: -130 is 250 minutes before 120 and too old, -90 and 50 are in
    // reach, and 50 gives 70 minutes. With none, start and end coincide. A stored 0 does not set
    // the start, which comes from the mark at 60, but it stays the duration.
    const std::vector<Case> cases{
        {"the exit mark's duration", {timed, entryMark(100)}, 75, 45},
        {"the latest entry mark of the four hours before",
         {exitMark(120), entryMark(-130), entryMark(-90), entryMark(50)},
         50,
         70},
        {"no entry mark within four hours", {exitMark(120), entryMark(-130)}, 120, 0},
        {"an entry mark at the same moment starts nothing",
         {exitMark(120), entryMark(120)},
         120,
         0},
        {"a duration of 0 is kept", {zero, entryMark(60)}, 60, 0},
    };
    for (const auto& c : cases) {
        const auto pending = DiveMarks::pendingDives(c.marks, {});
        ASSERT_EQ(pending.size(), 1u) << c.name;
        EXPECT_EQ(pending[0].start, at(c.start)) << c.name;
        EXPECT_DOUBLE_EQ(*pending[0].durationMin, c.minutes) << c.name;
        EXPECT_EQ(pending[0].end, at(120)) << c.name;
        EXPECT_EQ(pending[0].markID, c.marks[0].id) << c.name;
    }
    // A logged dive's exit and an invalid mark give none; newest end first, ties in mark order.
    const auto a = exitMark(500, 1, 1);
    const auto b = exitMark(500, 2, 2);
    // The mark at 45 lies 5 minutes before the logged dive's end at 50 and so belongs to that
    // dive. The one at 300 has a latitude and no longitude, which makes it invalid. That leaves
    // 500 twice and 600, which comes first though listed last.
    const auto pending =
        DiveMarks::pendingDives(std::vector{exitMark(45), exitMark(300, 5.0), a, b, exitMark(600)},
                                std::vector{dive(0, 50)});
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].end, at(600));
    EXPECT_EQ(pending[1].markID, a.id);
    EXPECT_EQ(pending[2].markID, b.id);
    EXPECT_EQ(pending[1].latitude, 1);
}

} // namespace ostrakel_tests::dive_marks_test_cpp
