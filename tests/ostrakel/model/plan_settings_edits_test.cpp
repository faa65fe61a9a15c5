// The writes of the manual setpoint and stop padding editors.
#include "ostrakel/model/plan_settings_edits.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_settings_edits_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::PlanSettingsEdits;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

// Checks the edits as values: each call takes settings and returns changed copies, leaving its
// argument as it was. Switching setpoint changes on, or removing a row, returns a list of
// successive writes, each a complete settings object, with the last one holding the final state.
// An absent row list means that changes are off, which differs from a present but empty list; this
// helper counts both as 0, so tests also check the optional itself.
std::size_t rows(const PlanSettings& s) {
    return s.manualSetpoints ? s.manualSetpoints->size() : 0;
}

TEST(PlanSettingsEdits, TurningOnWritesTheDecoSetpointThenOneFreshRow) {
    PlanSettings s;
    // Starts from a different deco setpoint and two old rows, so that both replacements show.
    s.decoSetpoint = 1.4;
    s.manualSetpoints = std::vector<ManualSetpoint>{{1.2, 30}, {1.4, 12}};
    const auto writes = manualSetpointsOn(s);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].decoSetpoint, 1.3);
    EXPECT_EQ(writes[0].manualSetpoints, s.manualSetpoints); // rows untouched by the first write
    EXPECT_EQ(writes[1].decoSetpoint, 1.3);
    EXPECT_EQ(writes[1].manualSetpoints, (std::vector<ManualSetpoint>{{1.5, 21}}));
    EXPECT_EQ(manualSetpointsOff(writes[1]).manualSetpoints, std::nullopt);
}

TEST(PlanSettingsEdits, RemovingTheLastRowTurnsChangesOffAndAddStopsAtTen) {
    PlanSettings s = manualSetpointsOn(PlanSettings{})[1];
    EXPECT_TRUE(canAddManualSetpoint(s));
    // Removing the only row gives two writes: first an empty list, then no list. An index past the
    // end gives none.
    const auto writes = removeManualSetpoint(s, 0);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(rows(writes[0]), 0u);
    EXPECT_TRUE(writes[0].manualSetpoints.has_value());
    EXPECT_EQ(writes[1].manualSetpoints, std::nullopt);
    EXPECT_FALSE(canAddManualSetpoint(writes[1]));
    EXPECT_TRUE(removeManualSetpoint(s, 1).empty());

    // Counts from 1 because one row already exists, so nine additions reach the limit of 10.
    for (std::size_t n = 1; n < maxManualSetpoints; ++n) {
        ASSERT_TRUE(canAddManualSetpoint(s)) << n;
        s = *addManualSetpoint(s);
    }
    EXPECT_EQ(rows(s), 10u);
    EXPECT_EQ(s.manualSetpoints->back(), (ManualSetpoint{1.6, 6}));
    EXPECT_FALSE(addManualSetpoint(s).has_value());
    EXPECT_EQ(removeManualSetpoint(s, 3).size(), 1u);
}

TEST(PlanSettingsEdits, PaddingButtonAddsAMinuteAtTheStopOfTheUnitSystem) {
    PlanSettings s;
    // The imperial stop is 20 ft, or 20 x 0.3048 = 6.096 m. A second press raises its minutes
    // instead of adding an entry.
    s = addPaddingMinute(s, UnitSystem::imperial);
    s = addPaddingMinute(s, UnitSystem::imperial);
    ASSERT_EQ(s.stopPadding->size(), 1u);
    EXPECT_EQ(s.stopPadding->front(), StopPadding(6.096, 2));

    // Back in metres, the 20 ft entry is the same stop: merged into one at 6 m.
    s = addPaddingMinute(s, UnitSystem::metric);
    ASSERT_EQ(s.stopPadding->size(), 1u);
    EXPECT_EQ(s.stopPadding->front(), StopPadding(6, 3));

    // Typing 0 minutes into a row removes it.
    EXPECT_EQ(s.withPadding(6, 0).stopPadding, std::nullopt);
}

TEST(PlanSettingsEdits, WarningUnderARowNamesItsDepthAndBothSetpoints) {
    ScopedUnits metric(UnitSystem::metric);
    ScopedLanguage de("de");
    // German text uses a decimal comma, hence "1,3" and "1,5". Only the opening is matched in
    // place, so the wording after it is free.
    const std::string warning = manualSetpointWarning({1.5, 21}, 1.3);
    EXPECT_EQ(warning.rfind("\u26A0 21 m: ", 0), 0u) << warning;
    EXPECT_NE(warning.find("1,3"), std::string::npos) << warning;
    EXPECT_NE(warning.find("1,5"), std::string::npos) << warning;
}

} // namespace

} // namespace ostrakel_tests::plan_settings_edits_test_cpp
