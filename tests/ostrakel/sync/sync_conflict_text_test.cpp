// The conflict screen's words for a record: its name, and the differing fields in display units.
#include "ostrakel/sync/sync_conflict_text.hpp"

#include "ostrakel/text/units.hpp"
#include "sync_json_literal.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel::tests::sync_conflict_text_test_cpp {
namespace {

SyncRecordConflict conflict(std::optional<AnyJSON> mine, std::optional<AnyJSON> theirs) {
    return SyncRecordConflict{"plans", "ABC", record("plans", "ABC", std::move(mine)),
                              record("plans", "ABC", std::move(theirs), 9)};
}

TEST(SyncConflictText, TheRecordGoesByItsName) {
    EXPECT_EQ(SyncConflictText::heading(conflict(js(R"({"name":"Wreck"})"), js("{}"))), "Wreck");
    EXPECT_EQ(SyncConflictText::heading(conflict(js(R"({"x":1})"), js(R"({"site":"Blue Hole"})"))),
              "Blue Hole");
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
        ASSERT_EQ(d.size(), 5u);
        EXPECT_EQ(d[0], (SyncConflictText::Difference{"durationMin", "25 " + Units::minuteLabel(),
                                                      "30 " + Units::minuteLabel()}));
        EXPECT_EQ(d[1], (SyncConflictText::Difference{"extra", "—", "[1,2]"}));
        EXPECT_EQ(d[2], (SyncConflictText::Difference{"flag", "true", "false"}));
        // Depths in tenths: 18.4 m never reads as 18 m.
        EXPECT_EQ(d[3].mine, Units::format(30, UnitQuantity::depth, 1));
        EXPECT_EQ(SyncConflictText::valueText("maxDepthM", js("18.4")), "18.4 m");
        EXPECT_EQ(d[4].theirs, Units::format(232, UnitQuantity::pressure));
    }
    const ScopedUnits imperial(UnitSystem::imperial);
    const auto d = SyncConflictText::differences(c);
    EXPECT_NE(d[3].theirs.find("ft"), std::string::npos) << d[3].theirs;
    EXPECT_NE(d[4].theirs.find("psi"), std::string::npos) << d[4].theirs;
    // Long values are cut; texts lose their quotes.
    EXPECT_EQ(SyncConflictText::valueText("notes", js("\"" + std::string(500, 'x') + "\"")),
              std::string(199, 'x') + "…");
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
    };
    for (const auto& l : labels) {
        const ScopedLanguage language(l.language);
        EXPECT_EQ(SyncConflictText::fieldLabel(l.collection, l.path), l.label)
            << l.language << " " << l.collection << " " << l.path;
    }
    // Wire moments in milliseconds since 1970, never a raw number.
    EXPECT_EQ(SyncConflictText::valueText("date", js("1767003300000")), "2025-12-29 10:15");
    EXPECT_EQ(SyncConflictText::valueText("issueDate", js("0")), "1970-01-01 00:00");
    EXPECT_EQ(SyncConflictText::valueText("candidate", js("5")), "5");
}

} // namespace
} // namespace ostrakel::tests::sync_conflict_text_test_cpp
