// The draft of a logged dive from a plan.
#include "ostrakel/divelog/dive_log_entry.hpp"

#include "ostrakel/deco/planning.hpp"
#include "ostrakel/divelog/log_weights.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::dive_log_entry_test_cpp {

using namespace ostrakel;

namespace {

// Replaces only the levels of the sample plan: 20 minutes at 30 m, then 10 minutes at 20 m. The
// expected depth of 30 and total of 30 minutes in the tests below rest on these numbers.
PlanInput twoLevels() {
    PlanInput plan = PlanInput::sampleTech();
    plan.levels = {DiveLevel(Uuid::random(), 30, 20, 0), DiveLevel(Uuid::random(), 20, 10, 0)};
    return plan;
}

// Goes through the three sources of depth and time: no result, a result with an error, and a good
// result. Only the time changes its source with the error; the depth follows the result as soon as
// there is one.
TEST(DiveLogEntryDraft, DepthAndTimeFromLevelsOrResult) {
    const PlanInput plan = twoLevels();
    // A null result is allowed and means that the plan has not been calculated, so the figures
    // come from the levels: the deepest one, and 20 + 10 minutes.
    const DiveLogEntry fromLevels = DiveLogEntry::from(plan, nullptr);
    EXPECT_EQ(fromLevels.maxDepthM, 30);
    EXPECT_EQ(fromLevels.durationMin, 30);
    EXPECT_EQ(fromLevels.site, plan.name);
    EXPECT_EQ(fromLevels.planId, plan.id);
    EXPECT_EQ(fromLevels.mode, plan.settings.mode);

    PlanResult failed = Planning::failure(plan, "no");
    // Values that differ from the levels' 30 and 30, so that each check below can tell where its
    // figure was taken from.
    failed.maxDepthM = 41;
    failed.runtimeMin = 77;
    const DiveLogEntry withError = DiveLogEntry::from(plan, &failed);
    // The runtime of a failed calculation is not used: 77 is passed over for the 30 minutes of the
    // levels, while the 41 m of the same result is taken.
    EXPECT_EQ(withError.durationMin, 30);
    EXPECT_EQ(withError.maxDepthM, 41);
    // Clearing the error is the only change, and it alone switches the duration to the result's 77
    // minutes.
    failed.error.reset();
    EXPECT_EQ(DiveLogEntry::from(plan, &failed).durationMin, 77);
}

TEST(DiveLogEntryDraft, WaterDensityOnlyWithCylinderBodies) {
    PlanInput plan = twoLevels();
    plan.env = DiveEnvironment(0, WaterType::salt);
    // The sample plan may bring cylinder bodies of its own, so all are cleared to make sure that
    // the first check sees none.
    for (auto& c : plan.cylinders) {
        c.body.reset();
    }
    EXPECT_FALSE(DiveLogEntry::from(plan, nullptr).waterDensity);
    // One cylinder with a body is enough for the draft to record the density, which is 1.03 for
    // the salt water set above.
    plan.cylinders[0].body = CylinderBody{.modelId = "twin-2x10-232"};
    EXPECT_EQ(DiveLogEntry::from(plan, nullptr).waterDensity, 1.03);
}

TEST(DiveLogEntryDraft, CarriesThePlanSuitAndBallast) {
    PlanInput plan = twoLevels();
    plan.settings.suit = SuitType::dry;
    plan.settings.undersuitKind = "warm";
    plan.settings.weightsKg = 8.5;
    const DiveLogEntry entry = DiveLogEntry::from(plan, nullptr);
    EXPECT_EQ(entry.suit, SuitType::dry);
    EXPECT_EQ(entry.undersuitKind, "warm");
    EXPECT_EQ(entry.weightsKg, 8.5);
    EXPECT_TRUE(entry.isValid());
}

// Reads the same empty object twice to separate fixed defaults from generated ones. The ids must
// differ, since each read makes a new one, while the date is the time passed in and not the
// clock's.
TEST(DiveLogEntryJson, EmptyObjectReadsAsDefaults) {
    const Date now = Date::fromSecondsSince1970(1'700'000'000);
    const DiveLogEntry a = diveLogEntryFromJson(nlohmann::json::object(), DateCoding::store, now);
    const DiveLogEntry b = diveLogEntryFromJson(nlohmann::json::object(), DateCoding::store, now);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.date, now);
    EXPECT_EQ(a.mode, BreathingMode::oc);
    EXPECT_EQ(a.suit, SuitType::wet);
    EXPECT_EQ(a.wetsuitMm, 5.0);
    EXPECT_EQ(a.undersuitG, 200.0);
}

TEST(DiveLogEntryJson, RoundTripLeavesUnsetKeysOut) {
    DiveLogEntry entry = DiveLogEntry::from(twoLevels(), nullptr);
    // A quarter of a second has an exact binary form, so the date can be compared for equality
    // after the round trip, and a coding that dropped fractions would be noticed.
    entry.date = Date::fromSecondsSince1970(1'700'000'000.25);
    // An empty text is still written, unlike an optional without a value, whose key is left out.
    // Readers can rely on the notes key being there.
    entry.notes.clear();
    entry.garminDiveNumber = 17;
    const auto json = toJson(entry, DateCoding::store);
    for (const char* key : {"latitude", "longitude", "avgDepthM", "minTempC", "garminActivityId"}) {
        EXPECT_FALSE(json.contains(key)) << key;
    }
    EXPECT_EQ(json.at("notes"), "");
    EXPECT_TRUE(json.at("gases").is_array());
    EXPECT_EQ(json.at("garminDiveNumber"), 17);
    // Shows that keys keep the order in which they were written. A plain JSON object sorts its
    // keys and would put "gases" before "id".
    EXPECT_EQ(json.begin().key(), "id");
    // Converting to the plain type loses the written order, so the read below also proves that
    // reading does not depend on it.
    const nlohmann::json plain = json;
    EXPECT_EQ(diveLogEntryFromJson(plain, DateCoding::store), entry);
}

// Keys fall into two groups. A wrong type in mode, depth, id, gases or the activity id rejects the
// whole record, while cylinders, density and undersuit kind of a wrong type are read as if they
// were not there. A null keeps the default even for the strict mode key.
TEST(DiveLogEntryJson, StrictAndTolerantKeys) {
    struct Case {
        const char* name;
        const char* json;
        bool reads;
    };
    const Case cases[] = {
        {"unknown mode", R"({"mode":"scr"})", false},
        {"depth as text", R"({"maxDepthM":"30"})", false},
        {"id not an identifier", R"({"id":"dive-1"})", false},
        {"gas list of numbers", R"({"gases":[32]})", false},
        {"fractional activity id", R"({"garminActivityId":1.5})", false},
        {"not an object", R"([1])", false},
        {"cylinders a number", R"({"cylinders":5})", true},
        {"density a text", R"({"waterDensity":"salt"})", true},
        {"undersuit kind a number", R"({"undersuitKind":3})", true},
        {"nulls keep defaults", R"({"mode":null,"site":null})", true},
    };
    for (const auto& c : cases) {
        const auto json = nlohmann::json::parse(c.json);
        if (c.reads) {
            const DiveLogEntry e = diveLogEntryFromJson(json, DateCoding::store);
            // The same four checks run for each tolerated record, so a bad value in one key must
            // leave the others at their defaults too.
            EXPECT_TRUE(e.cylinders.empty()) << c.name;
            EXPECT_FALSE(e.waterDensity) << c.name;
            EXPECT_FALSE(e.undersuitKind) << c.name;
            EXPECT_EQ(e.mode, BreathingMode::oc) << c.name;
        } else {
            EXPECT_THROW(diveLogEntryFromJson(json, DateCoding::store), DecodingError) << c.name;
        }
    }
}

// Most limits are tried on both sides, such as 400 and 400.01 m or 12 and 13 cylinders, to fix
// that the limit itself is still valid. NaN needs its own case because each ordered comparison
// with it is false, so a check written as "above the limit" would let it through.
TEST(DiveLogEntry, ValidityLimits) {
    struct Case {
        const char* name;
        // A plain function pointer, which the lambdas convert to only because they capture
        // nothing.
        void (*change)(DiveLogEntry&);
        bool valid;
    };
    const Case cases[] = {
        {"depth 400", [](DiveLogEntry& e) { e.maxDepthM = 400; }, true},
        {"depth 400.01", [](DiveLogEntry& e) { e.maxDepthM = 400.01; }, false},
        {"time 1440", [](DiveLogEntry& e) { e.durationMin = 1440; }, true},
        {"time 1440.5", [](DiveLogEntry& e) { e.durationMin = 1440.5; }, false},
        {"ballast 40", [](DiveLogEntry& e) { e.weightsKg = 40; }, true},
        {"ballast 40.1", [](DiveLogEntry& e) { e.weightsKg = 40.1; }, false},
        {"ballast -1", [](DiveLogEntry& e) { e.weightsKg = -1; }, false},
        {"wetsuit NaN", [](DiveLogEntry& e) { e.wetsuitMm = std::nan(""); }, false},
        {"site of 200 emoji",
         [](DiveLogEntry& e) {
             e.site.clear();
             for (int i = 0; i < 200; ++i) {
                 // This character takes four bytes in UTF-8, so the site is 800 bytes long and
                 // still valid. The limit of 200 therefore counts characters, not bytes.
                 e.site += "\U0001F420";
             }
         },
         true},
        {"site of 201", [](DiveLogEntry& e) { e.site = std::string(201, 'a'); }, false},
        {"12 cylinders", [](DiveLogEntry& e) { e.cylinders.resize(12); }, true},
        {"13 cylinders", [](DiveLogEntry& e) { e.cylinders.resize(13); }, false},
        {"cylinder of 50.5 L",
         [](DiveLogEntry& e) {
             e.cylinders = {LoggedCylinder{}};
             e.cylinders[0].volumeL = 50.5;
         },
         false},
        {"start at 401 bar",
         [](DiveLogEntry& e) {
             e.cylinders = {LoggedCylinder{}};
             e.cylinders[0].startBar = 401;
         },
         false},
    };
    for (const auto& c : cases) {
        // A fresh entry for each case, so that changes do not add up. The valid cases also show
        // that an entry with default values passes, which means a rejection comes from the changed
        // field.
        DiveLogEntry entry;
        c.change(entry);
        EXPECT_EQ(entry.isValid(), c.valid) << c.name;
    }
}

TEST(DiveLogEntry, WeightsLogKeepsWhatTheAdviceReads) {
    DiveLogEntry entry;
    entry.suit = SuitType::dry;
    entry.weightsKg = 6;
    entry.waterDensity = 1.0;
    // Three cylinders chosen for what the conversion has to tell apart: a twin with pressures and
    // a readable mix, one in oxygen use, and one whose gas name is free text.
    entry.cylinders = {
        LoggedCylinder("EAN32", 12, true, CylinderUse::bottom, 200, 60, {}),
        LoggedCylinder("O2", 3, false, CylinderUse::oxygen, std::nullopt, std::nullopt, {}),
        LoggedCylinder("my mix", 7, false, CylinderUse::deco, std::nullopt, std::nullopt, {})};
    const std::vector<DiveLogEntry> log{entry};
    const auto dives = weightsLog(log);
    ASSERT_EQ(dives.size(), 1U);
    const auto& dive = dives[0];
    EXPECT_EQ(dive.id, entry.id);
    EXPECT_EQ(dive.suit, SuitType::dry);
    EXPECT_EQ(dive.weightsKg, 6);
    EXPECT_EQ(dive.waterDensity, 1.0);
    ASSERT_EQ(dive.cylinders.size(), 3U);
    EXPECT_TRUE(dive.cylinders[0].twin);
    EXPECT_TRUE(dive.cylinders[0].mix);
    EXPECT_EQ(dive.cylinders[0].endBar, 60);
    EXPECT_TRUE(dive.cylinders[1].oxygenUse);
    // "my mix" cannot be read as a gas, so the mix stays empty, but the cylinder is kept in the
    // list. Its weight still matters to whoever reads the log.
    EXPECT_FALSE(dive.cylinders[2].mix);
}

} // namespace

// The import line is looked for only at the very start of the notes, with exact case, and the name
// is trimmed: "  Shearwater " gives "Shearwater". The second half ranks the labels when an entry
// has more than one origin.
TEST(DiveLogEntrySource, ImportPrefixAndLabel) {
    struct Case {
        const char* name;
        std::string notes;
        std::optional<std::string> from;
    };
    const Case cases[] = {
        {"English prefix", "Imported from  Shearwater \nmore", "Shearwater"},
        {"Chinese prefix without space", "导入自：Suunto", "Suunto"},
        {"prefix only", "Imported from   ", std::nullopt},
        {"prefix on the second line", "note\nImported from X", std::nullopt},
        {"CR LF does not end the line", "Imported from A\r\nB", "A\r\nB"},
        {"case matters", "imported from X", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DiveLogEntry::importedFromNotes(c.notes), c.from) << c.name;
        const auto stored = nlohmann::json{{"notes", c.notes}};
        // A record with notes but no source of its own falls back on the import line when it is
        // read, so the result must equal that of the direct parse above.
        EXPECT_EQ(diveLogEntryFromJson(stored, DateCoding::store).importedFrom(), c.from)
            << c.name << ": a record stored without its own source";
    }
    DiveLogEntry entry;
    entry.importSource = "Perdix";
    EXPECT_EQ(entry.sourceLabel(), "Perdix");
    // Fields are added one after another without clearing the earlier ones, which tests the
    // ranking: the activity id beats the import source, and the dive number beats both.
    entry.garminActivityId = 5;
    EXPECT_EQ(entry.sourceLabel(), I18n::text(547));
    entry.garminDiveNumber = 12;
    EXPECT_EQ(entry.sourceLabel(), I18n::text(573, std::int64_t{12}));
    EXPECT_EQ(DiveLogEntry{}.sourceLabel(), I18n::text(572));
    DiveLogEntry drafted;
    drafted.planId = Uuid::random();
    EXPECT_EQ(drafted.sourceLabel(), I18n::text(26101)) << "a plan's draft is not entered by hand";
    EXPECT_NE(drafted.sourceLabel(), I18n::text(572));
    // The label must not contain its own text number, which would mean that the number was shown
    // in place of the wording.
    EXPECT_EQ(drafted.sourceLabel().find("26101"), std::string::npos) << "a catalogue text";
}

// The source is taken from the notes once, when an old record is read, and from then on lives
// apart from them. Each edit is checked in memory and after a save and reload, for both an old and
// a current record.
TEST(DiveLogEntrySource, NotesEditsKeepTheSource) {
    struct Case {
        const char* name;
        void (*edit)(DiveLogEntry&);
    };
    const Case cases[] = {
        {"notes added to", [](DiveLogEntry& e) { e.notes += " x"; }},
        {"notes cleared", [](DiveLogEntry& e) { e.notes.clear(); }},
        {"import line replaced", [](DiveLogEntry& e) { e.notes = "Imported from elsewhere"; }},
        {"import line moved down", [](DiveLogEntry& e) { e.notes = "Calm.\n" + e.notes; }},
        {"other fields edited",
         [](DiveLogEntry& e) {
             e.site = "Reef";
             e.maxDepthM = 21;
             e.durationMin = 44;
         }},
    };
    // Both a record written before the source had its own key and one written since.
    const auto legacy = nlohmann::json{{"notes", "Imported from handwritten"}, {"maxDepthM", 18}};
    const DiveLogEntry loaded = diveLogEntryFromJson(legacy, DateCoding::store);
    ASSERT_EQ(loaded.importedFrom(), "handwritten");
    // Passes through actual JSON text and not just the object, so that it matches what a saved
    // record goes through.
    const DiveLogEntry current = diveLogEntryFromJson(
        nlohmann::json::parse(toJson(loaded, DateCoding::store).dump()), DateCoding::store);
    ASSERT_EQ(current, loaded);
    for (const DiveLogEntry& start : {loaded, current}) {
        for (const Case& c : cases) {
            // Works on a copy, so each edit starts from the untouched record.
            DiveLogEntry edited = start;
            c.edit(edited);
            EXPECT_EQ(edited.importedFrom(), "handwritten") << c.name;
            EXPECT_EQ(edited.sourceLabel(), "handwritten") << c.name;
            const auto saved = nlohmann::json::parse(toJson(edited, DateCoding::store).dump());
            const DiveLogEntry reloaded = diveLogEntryFromJson(saved, DateCoding::store);
            EXPECT_EQ(reloaded.importedFrom(), "handwritten") << c.name << ", reloaded";
            EXPECT_EQ(reloaded, edited) << c.name << ", reloaded";
        }
    }
    // Notes typed by hand that look like an import line name no source, now or after a reload.
    DiveLogEntry byHand;
    byHand.notes = "Imported from my memory";
    // A new entry does not search its notes for a source. That happens only when a record without
    // one is read.
    EXPECT_EQ(byHand.importedFrom(), std::nullopt);
    const auto saved = nlohmann::json::parse(toJson(byHand, DateCoding::store).dump());
    // The saved form has to show that the source is known to be none. Without such a mark, reading
    // would treat this like an old record and return "my memory".
    EXPECT_EQ(diveLogEntryFromJson(saved, DateCoding::store).importedFrom(), std::nullopt);
    EXPECT_EQ(diveLogEntryFromJson(saved, DateCoding::store).sourceLabel(), I18n::text(572));
}

// Switches sidemount on and off for a twin, for a single cylinder and in another breathing mode,
// following what happens to the number of cylinders and their pressures.
TEST(DiveLogEntrySidemount, SplitAndFold) {
    DiveLogEntry entry;
    LoggedCylinder twin("EAN32", 12, true, CylinderUse::bottom, 220, 60, std::nullopt);
    LoggedCylinder deco("EAN50", 7, false, CylinderUse::deco, 200, 100, std::nullopt);
    entry.cylinders = {twin, deco};
    EXPECT_FALSE(entry.isSidemount());
    // The twin becomes two single cylinders next to each other, so the list grows from two to
    // three and the deco cylinder moves from index 1 to index 2.
    entry.setSidemount(true);
    ASSERT_EQ(entry.cylinders.size(), 3u);
    EXPECT_TRUE(entry.isSidemount());
    EXPECT_EQ(entry.cylinders[1].gas, "EAN32");
    EXPECT_EQ(entry.cylinders[1].startBar, 220); // a split twin keeps both pressures
    // The two halves are separate records from here on. With a shared id, a change meant for one
    // could not be told from a change to the other.
    EXPECT_NE(entry.cylinders[1].id, entry.cylinders[0].id);
    entry.setSidemount(false);
    // Folding reverses the split: the pair becomes one twin again, and the deco cylinder is left
    // as it was.
    EXPECT_EQ(entry.cylinders.size(), 2u);
    EXPECT_TRUE(entry.cylinders[0].twin);
    EXPECT_FALSE(entry.isSidemount());

    LoggedCylinder single("Air", 11, false, CylinderUse::bottom, 200, 50, std::nullopt);
    entry.cylinders = {single};
    // A single cylinder has no second half to split off, so another of the same kind is added,
    // which the diver has yet to fill in.
    entry.setSidemount(true);
    ASSERT_EQ(entry.cylinders.size(), 2u);
    EXPECT_FALSE(entry.cylinders[1].startBar); // a new second cylinder has no pressures yet
    EXPECT_FALSE(entry.cylinders[1].endBar);

    entry.mode = BreathingMode::ccr;
    entry.setSidemount(false);
    // In this mode, switching sidemount off does not fold the pair: both cylinders stay in the
    // list, and the entry still no longer counts as sidemount.
    EXPECT_EQ(entry.cylinders.size(), 2u);
    EXPECT_FALSE(entry.isSidemount());
}

} // namespace ostrakel_tests::dive_log_entry_test_cpp
