// The conflict screen's words for a record: its name, and the differing fields in display units.
#include "ostrakel/sync/sync_conflict_text.hpp"

#include "ostrakel/text/units.hpp"
#include "sync_json_literal.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel::tests::sync_conflict_text_test_cpp {
namespace {

// Checks the wording a diver sees for a conflict. heading names the record, differences pairs up
// the differing fields, and fieldLabel and valueText turn a path and its value into words, with
// the collection deciding some of them. The wording depends on the current language and unit
// system, so a test that relies on either keeps a ScopedLanguage or ScopedUnits object alive
// around its calls. The helper makes a "plans" conflict from two data values and leaves the
// deleted flags alone, so a test that needs a deletion sets the flag afterwards.
SyncRecordConflict conflict(std::optional<AnyJSON> mine, std::optional<AnyJSON> theirs) {
    return SyncRecordConflict{"plans", "ABC", record("plans", "ABC", std::move(mine)),
                              record("plans", "ABC", std::move(theirs), 9)};
}

TEST(SyncConflictText, TheRecordGoesByItsName) {
    EXPECT_EQ(SyncConflictText::heading(conflict(js(R"({"name":"Wreck"})"), js("{}"))), "Wreck");
    // The local side has nothing to go by, so the name comes from the server's side, and from
    // "site" instead of "name".
    EXPECT_EQ(SyncConflictText::heading(conflict(js(R"({"x":1})"), js(R"({"site":"Blue Hole"})"))),
              "Blue Hole");
    // An empty name does not count as one, and the heading falls back to collection and
    // identifier. recordName has no such fallback and returns an empty optional.
    EXPECT_EQ(SyncConflictText::heading(conflict(js(R"({"name":""})"), js("{}"))), "plans/ABC");
    EXPECT_FALSE(SyncConflictText::recordName(conflict(std::nullopt, std::nullopt)));
}

TEST(SyncConflictText, OnlyDifferencesInTheCurrentUnits) {
    const ScopedLanguage en("en");
    const auto c = conflict(js(R"({"name":"P","notes":"same","maxDepthM":30,"startPressureBar":200,
                                  "tempC":20,"durationMin":25,"flag":true})"),
                            js(R"({"name":"P","notes":"same","maxDepthM":45,"startPressureBar":232,
                                  "tempC":20,"durationMin":30,"flag":false,"extra":[1,2]})"));
    {
        const ScopedUnits metric(UnitSystem::metric);
        const auto d = SyncConflictText::differences(c);
        // Of the eight members, name, notes and tempC are equal and drop out. The other five come
        // in key order, which the indexes below rely on: durationMin, extra, flag, maxDepthM,
        // startPressureBar.
        ASSERT_EQ(d.size(), 5u);
        EXPECT_EQ(d[0], (SyncConflictText::Difference{"durationMin", "25 " + Units::minuteLabel(),
                                                      "30 " + Units::minuteLabel()}));
        // A member that one side lacks is shown as a dash on that side.
        EXPECT_EQ(d[1], (SyncConflictText::Difference{"extra", "—", "[1,2]"}));
        EXPECT_EQ(d[2], (SyncConflictText::Difference{"flag", "true", "false"}));
        // Depths in tenths: 18.4 m never reads as 18 m.
        EXPECT_EQ(d[3].mine, Units::format(30, UnitQuantity::depth, 1));
        EXPECT_EQ(SyncConflictText::valueText("maxDepthM", js("18.4")), "18.4 m");
        EXPECT_EQ(d[4].theirs, Units::format(232, UnitQuantity::pressure));
    }
    // The same conflict is read again: the stored values stay in metres and bar, and conversion
    // happens when the text is made.
    const ScopedUnits imperial(UnitSystem::imperial);
    const auto d = SyncConflictText::differences(c);
    EXPECT_NE(d[3].theirs.find("ft"), std::string::npos) << d[3].theirs;
    EXPECT_NE(d[4].theirs.find("psi"), std::string::npos) << d[4].theirs;
    // Long values are cut; texts lose their quotes.
    EXPECT_EQ(SyncConflictText::valueText("notes", js("\"" + std::string(500, 'x') + "\"")),
              std::string(199, 'x') + "…");
    // A number whose key carries no unit is shown bare.
    EXPECT_EQ(SyncConflictText::valueText("SAC", js("12")), "12");
    // An emptied text shows as such, not as a blank beside the other side's words.
    EXPECT_EQ(SyncConflictText::valueText("notes", js("\"\"")), "\"\"");
}

TEST(SyncConflictText, FieldsAreNamedInTheCatalogueWordsAndMomentsAsDates) {
    const struct {
        const char* language;
        const char* collection;
        const char* path;
        const char* label;
    } labels[] = {
        {"en", "log", "site", "Site"},
        {"en", "log", "notes", "Notes"},
        {"en", "log", "maxDepthM", "Max depth"},
        {"en", "plans", "maxDepthM", "Max depth"}, // the same member elsewhere
        {"en", "trips", "name", "Name"},
        {"en", "certifications", "instructor", "Instructor"},
        {"en", "log", "cylinders.[].startBar", "Gas use"},
        {"en", "log", "garminActivityId", "Other details"},
        {"en", "log", "<root>", "Other details"},
        {"ru", "log", "site", "Место"},
        // A plan's save time is a field of its own, not one of its other details.
        {"en", "plans", "savedAt", "Saved at"},
        {"ru", "plans", "savedAt", "Время сохранения"},
    };
    // A path without words of its own falls back to "Other details", and so does the root. A path
    // inside a list is written with [] in place of the position, so one label serves the whole
    // list.
    for (const auto& l : labels) {
        const ScopedLanguage language(l.language);
        EXPECT_EQ(SyncConflictText::fieldLabel(l.collection, l.path), l.label)
            << l.language << " " << l.collection << " " << l.path;
    }
    // Wire moments in milliseconds since 1970, never a raw number.
    EXPECT_EQ(SyncConflictText::valueText("date", js("1767003300000")), "2025-12-29 10:15");
    // Zero is a valid moment and not a sign for "no date".
    EXPECT_EQ(SyncConflictText::valueText("issueDate", js("0")), "1970-01-01 00:00");
    // This key also ends in the letters "date", but it is no moment. A plain suffix test would
    // show the 5 as a time in 1970.
    EXPECT_EQ(SyncConflictText::valueText("candidate", js("5")), "5");
}

// One element with an "id" is enough, on either side and at any depth shown here, and the id may
// be a number. Lists of plain texts, empty lists and elements without an id do not count. With the
// server's record deleted the answer is false even though its data has such a list, in keeping
// with canMerge, which refuses deletions.
TEST(SyncConflictText, OnlyARecordWithAListSaysListsMergeById) {
    const struct {
        const char* name;
        const char* mine;
        const char* theirs;
        bool deletedThere;
        bool lists;
    } cases[] = {
        {"log entry of plain fields", R"({"notes":"a","site":"S","gases":["Air"]})",
         R"({"notes":"b","site":"S","gases":["Air"]})", false, false},
        {"plan levels", R"({"name":"P","levels":[{"id":"l1","depthM":30}]})",
         R"({"name":"Q","levels":[{"id":"l1","depthM":30}]})", false, true},
        {"cylinders on the server's side only", R"({"notes":"a","cylinders":[]})",
         R"({"notes":"b","cylinders":[{"id":"c1","startBar":200}]})", false, true},
        {"a list held deeper", R"({"settings":{"stops":[{"id":7}]}})", R"({"settings":{}})", false,
         true},
        {"empty lists and lists without ids", R"({"levels":[],"tags":[{"x":1}]})", R"({})", false,
         false},
        {"the listed side deleted", R"({"notes":"a"})", R"({"levels":[{"id":"l1"}]})", true, false},
    };
    for (const auto& c : cases) {
        auto shown = conflict(js(c.mine), js(c.theirs));
        shown.theirs.deleted = c.deletedThere;
        EXPECT_EQ(SyncConflictText::mergesListsById(shown), c.lists) << c.name;
    }
    EXPECT_FALSE(SyncConflictText::mergesListsById(conflict(std::nullopt, std::nullopt)));
}

TEST(SyncConflictText, APlanNamesItsCylindersAndEquipmentInTheDiversWords) {
    const auto cylinders = js(R"([{"id":"A64412E5-0C02-4430-AF75-7DD3C08E3E3E","enabled":true,
        "gas":{"fO2":0.21,"fHe":0.35},"role":"bottom","volumeL":24,"startPressureBar":200},
        {"id":"F7730A70-0C02-4430-AF75-7DD3C08E3E3E","enabled":true,"gas":{"fO2":0.5,"fHe":0},
        "role":"deco","volumeL":5.7,"startPressureBar":200}])");
    {
        const ScopedLanguage en("en");
        const ScopedUnits metric(UnitSystem::metric);
        // The gas name comes from the fractions: 0.21 oxygen with 0.35 helium reads Tx21/35, and
        // 0.5 oxygen without helium reads EAN50. Identifier, role and the enabled flag are left
        // out, and a volume gets a decimal just where it has one.
        EXPECT_EQ(SyncConflictText::valueText("plans", "cylinders", cylinders),
                  "Tx21/35 24 L · 200 bar, EAN50 5.7 L · 200 bar");
        EXPECT_EQ(SyncConflictText::fieldLabel("plans", "cylinders"), "Gas set");
        EXPECT_EQ(SyncConflictText::fieldLabel("plans", "equipmentChoice"), "Equipment");
        EXPECT_EQ(SyncConflictText::valueText("plans", "equipmentChoice", js("\"typical\"")),
                  "Typical equipment");
        EXPECT_EQ(SyncConflictText::valueText("plans", "equipmentChoice", js("\"own\"")),
                  "My own equipment");
        // What is no cylinder list, and other collections, read as before.
        EXPECT_EQ(SyncConflictText::valueText("plans", "cylinders", js(R"([{"x":1}])")),
                  R"([{"x":1}])");
        // The wording belongs to the collection "plans". In "log" the same value just loses its
        // quotes.
        EXPECT_EQ(SyncConflictText::valueText("log", "equipmentChoice", js("\"typical\"")),
                  "typical");
        // The record reads the same way on its sheet.
        const auto d = SyncConflictText::differences(
            conflict(js(R"({"name":"P","equipmentChoice":"own"})"),
                     js(R"({"name":"P","equipmentChoice":"typical"})")));
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0], (SyncConflictText::Difference{"equipmentChoice", "My own equipment",
                                                      "Typical equipment"}));
    }
    // Language and units are independent: the gas name stays as it is in Russian, while the
    // pressure must turn to psi and no litre label may remain.
    const ScopedLanguage ru("ru");
    const ScopedUnits imperial(UnitSystem::imperial);
    const auto text = SyncConflictText::valueText("plans", "cylinders", cylinders);
    EXPECT_NE(text.find("Tx21/35"), std::string::npos) << text;
    EXPECT_NE(text.find("psi"), std::string::npos) << text;
    EXPECT_EQ(text.find("bar"), std::string::npos) << text;
    EXPECT_EQ(text.find(" л"), std::string::npos) << text;
    EXPECT_EQ(SyncConflictText::valueText("plans", "equipmentChoice", js("\"typical\"")),
              "Типичное снаряжение");
}

TEST(SyncConflictText, ALogEntryReadsInWords) {
    const ScopedLanguage en("en");
    // A log date may come in either of two scales, told apart by its size. 820271940 plus the
    // 978307200 seconds between 1970 and 2001 is 1798579140, the same moment as the second row;
    // read as milliseconds since 1970 it would fall in January 1970. A mode without words of its
    // own is shown as stored, and an empty list shows as a dash.
    const struct {
        const char* path;
        const char* value;
        std::string shown;
    } cases[] = {
        // 2026-12-29 21:19 UTC in seconds since 2001, and in milliseconds since 1970.
        {"date", "820271940", "2026-12-29 21:19"},
        {"date", "1798579140000", "2026-12-29 21:19"},
        {"mode", "\"ccr\"", "CCR"},
        {"suit", "\"wet\"", "Wet suit"},
        {"gases", "[]", "—"},
        {"mode", "\"other\"", "other"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SyncConflictText::valueText("log", c.path, js(c.value)), c.shown)
            << c.path << " " << c.value;
    }
    // The entry's own identifier is no difference, even against a side without the record.
    SyncRecordConflict gone{"log", "d", record("log", "d", js(R"({"id":"d","notes":"a"})")),
                            record("log", "d", std::nullopt, 9)};
    gone.theirs.deleted = true;
    const auto d = SyncConflictText::differences(gone);
    // The local data has two members and the other side none, so without the rule for "id" there
    // would be two differences.
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].path, "notes");
}

// When one side has no data, each member of the other would count as a difference. The list is
// therefore cut down to "name" here, leaving out env, levels and settings. If that would leave
// nothing, as with env alone, the full list is shown so that the screen is not empty. With data on
// both sides there is no such cut.
TEST(SyncConflictText, AgainstADeletionOnlyTheNamedFieldsShow) {
    const ScopedLanguage en("en");
    const auto plan = js(R"({"id":"p","name":"Wreck","env":{"water":"salt"},
        "levels":[{"id":"l1","depthM":45}],"settings":{"gfLow":30}})");
    const struct {
        const char* name;
        SyncRecordConflict shown;
        std::vector<std::string> paths;
    } cases[] = {
        {"deleted on the server", conflict(plan, std::nullopt), {"name"}},
        {"deleted here", conflict(std::nullopt, plan), {"name"}},
        {"nothing named: everything shows",
         conflict(js(R"({"env":{"water":"salt"}})"), std::nullopt),
         {"env"}},
        {"both sides present: every difference",
         conflict(js(R"({"name":"A","env":1})"), js(R"({"name":"B","env":2})")),
         {"env", "name"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> paths;
        for (const auto& d : SyncConflictText::differences(c.shown)) {
            paths.push_back(d.path);
        }
        EXPECT_EQ(paths, c.paths) << c.name;
    }
}

} // namespace
} // namespace ostrakel::tests::sync_conflict_text_test_cpp
