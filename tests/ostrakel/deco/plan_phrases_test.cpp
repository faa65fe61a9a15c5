// Short phrases about a plan result or a step: stops, first stop, gas verdict, setpoint
// actions, level timing and severity marks.
#include "ostrakel/deco/plan_phrases.hpp"

#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/docs/wet_notes.hpp"
#include "ostrakel/model/equipment_text.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/schedule_times.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/docs/plan_docs_fixtures.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_phrases_test_cpp {

using namespace plan_docs_test;
namespace PF = ostrakel::PlanFormatter;

namespace {

// Builds a zero-minute switch at one depth, with the gas label held constant, so that a test
// varies just the two setpoints. The final true is what sets this step apart from an open-circuit
// one, and both setpoints may be empty.
PlanStep loopSwitch(double depth, std::optional<double> setpoint, std::optional<double> from) {
    PlanStep s = step(StepKind::gasSwitch, depth, depth, 0, 30, "Tx 18/45 1.3", 0, true);
    s.manualSetpoint = setpoint;
    s.manualSetpointFrom = from;
    return s;
}

// The three quantities are the same for each cylinder here, so a gas verdict can change only
// through the cylinder, the gas name or the sufficient flag.
GasUsage usage(std::int64_t cyl, std::string gas, bool sufficient = true) {
    return GasUsage(cyl, std::move(gas), 1000, 80, 120, sufficient);
}

} // namespace

TEST(PlanPhrases, RecreationalStops) {
    tests::ScopedLanguage en("en");
    const PlanResult none = result({step(StepKind::level, 18, 18, 40, 41)});
    EXPECT_EQ(PF::recStopsValue(none), I18n::text(413, "0"));
    EXPECT_EQ(PF::recStopsList(none), "");

    // Ordinary and safety stops both count: 2.5 + 3 minutes gives 5:30. A whole minute in the list
    // is written "3", without its seconds.
    const PlanResult stops =
        result({step(StepKind::stop, 6, 6, 2.5, 30), step(StepKind::safetyStop, 5, 5, 3, 34)});
    EXPECT_EQ(PF::recStopsValue(stops), I18n::text(413, "5:30"));
    EXPECT_EQ(PF::recStopsList(stops),
              I18n::text(88, "6 m", "2:30") + ", " + I18n::text(88, "5 m", "3"));

    // The imperial stops read as the table holds them: 15 ft, not the 16 ft of 5 metres.
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    // The depths are divided back from feet, about 6.096 m and 4.572 m, so the display must return
    // to exactly 20 and 15.
    const PlanResult feet = result(
        {step(StepKind::stop, 20 / Units::feetPerMetre, 20 / Units::feetPerMetre, 2.5, 30),
         step(StepKind::safetyStop, 15 / Units::feetPerMetre, 15 / Units::feetPerMetre, 3, 34)});
    EXPECT_EQ(PF::recStopsList(feet), "20 ft: 2:30, 15 ft: 3");
    // The same result object is worded again under a second language while the imperial units stay
    // in force, which shows that the text is made at the call and not stored in the plan.
    tests::ScopedLanguage ru("ru");
    EXPECT_EQ(PF::recStopsList(feet), "20 фт: 2:30, 15 фт: 3");
}

// The total beside the list is the sum of the holds as the list writes them: rounded each to
// its second, 0:39 and 3:39 make 4:18 although the unrounded holds add up to 4:17.
TEST(PlanPhrases, RecreationalStopsTotalIsTheSumOfThePartsShown) {
    tests::ScopedLanguage en("en");
    struct Case {
        double first, second; // hold minutes
        const char* list;
        const char* total;
    };
    // The rows tell two ways of adding apart. In the second, 39.4 s and 219.4 s show as 39 and
    // 219, which make 258 s or 4:18, while the raw sum of 258.8 s would round to 4:19. In the
    // third, 40 + 220 = 260 s gives 4:20 where the raw 259.2 s would give 4:19.
    const Case cases[] = {
        {38.6 / 60, 218.6 / 60, "6 m: 0:39, 3 m: 3:39", "4:18"},
        {39.4 / 60, 219.4 / 60, "6 m: 0:39, 3 m: 3:39", "4:18"},
        {39.6 / 60, 219.6 / 60, "6 m: 0:40, 3 m: 3:40", "4:20"},
        {0.5, 2.5, "6 m: 0:30, 3 m: 2:30", "3"},
    };
    for (const auto& c : cases) {
        const PlanResult r = result(
            {step(StepKind::stop, 6, 6, c.first, 30), step(StepKind::stop, 3, 3, c.second, 34)});
        EXPECT_EQ(PF::recStopsList(r), c.list);
        EXPECT_EQ(PF::recStopsValue(r), I18n::text(413, c.total)) << c.list;
    }
}

TEST(PlanPhrases, FirstStop) {
    tests::ScopedLanguage en("en");
    PlanResult r =
        result({step(StepKind::ascent, 40, 21, 2, 22), step(StepKind::stop, 21, 21, 1, 23)});
    // Zero is the value for "no stop", and it wins over the 21 m stop still present in the steps:
    // both phrases come back empty.
    r.firstStopM = 0;
    EXPECT_TRUE(PF::firstStopItems(r).empty());
    EXPECT_TRUE(PF::firstStopChips(r).empty());
    // The depth is rounded to the whole metre for display, 20.6 to 21, in the item and in the chip
    // alike.
    r.firstStopM = 20.6;
    ASSERT_EQ(PF::firstStopItems(r).size(), 1u);
    EXPECT_EQ(PF::firstStopItems(r)[0].first, I18n::text(130));
    EXPECT_EQ(PF::firstStopItems(r)[0].second, "21 m");
    EXPECT_EQ(PF::firstStopChips(r), std::vector<std::string>{I18n::text(967, 21)});

    // In imperial units the chip names the stop the table shows: 30.48 m is 100 ft.
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    r.firstStopM = 30.48;
    ASSERT_EQ(PF::firstStopChips(r).size(), 1u);
    EXPECT_NE(PF::firstStopChips(r)[0].find("100 ft"), std::string::npos)
        << PF::firstStopChips(r)[0];
    // Rounding to whole metres before converting would turn 30.48 m into 30 m and then 98 ft, so
    // that figure must not appear.
    EXPECT_EQ(PF::firstStopChips(r)[0].find("98"), std::string::npos);
}

TEST(PlanPhrases, APlanWithoutAStopHasAnAscentNotADecompression) {
    // A one-minute dive: its ascent takes time, yet there is no stop. The line names the time
    // to surface, with or without a stop, as the slate's totals line does, never a
    // decompression the dive does not have.
    PlanResult r = result({step(StepKind::ascent, 40, 0, 4, 5)});
    // The time to surface is set while the first stop stays at zero, the pair of values that once
    // together could be read as a decompression.
    r.firstStopM = 0;
    r.decoTimeMin = 4;
    ASSERT_TRUE(PF::firstStopChips(r).empty());
    EXPECT_FALSE(PF::hasDecoStops(r));
    for (const char* language : {"en", "ru"}) {
        tests::ScopedLanguage scoped(language);
        EXPECT_EQ(PF::totals(r)[1], I18n::text(ostrakel::CcrText::totalDeco, PF::clock(4)));
        // Both words are searched for under both languages, so a text that falls back to the other
        // language is caught too.
        for (const char* word : {"Deco", "Деко"}) {
            EXPECT_EQ(PF::totals(r)[1].find(word), std::string::npos) << language;
        }
    }
    // The steps still hold just the one ascent. Changing this field alone turns hasDecoStops to
    // true, while the totals line keeps the same wording.
    r.firstStopM = 21;
    EXPECT_TRUE(PF::hasDecoStops(r));
    tests::ScopedLanguage en("en");
    EXPECT_EQ(PF::totals(r)[1], I18n::text(ostrakel::CcrText::totalDeco, PF::clock(4)));
}

TEST(PlanPhrases, GasVerdict) {
    PlanResult ok = result({}, {usage(0, "Air"), usage(1, "EAN50")});
    EXPECT_TRUE(PF::gasOk(ok, nullptr));
    EXPECT_FALSE(PF::gasOk(result({}), nullptr)) << "no gas use at all";
    // One short cylinder is enough to refuse the whole plan, even when the others suffice.
    EXPECT_FALSE(PF::gasOk(result({}, {usage(0, "Air"), usage(1, "EAN50", false)}), nullptr));
    // The error is added to a copy whose gas use is sufficient, so the refusal can come only from
    // the error.
    PlanResult failed = ok;
    failed.error = "x";
    EXPECT_FALSE(PF::gasOk(failed, nullptr));

    // The second argument is the bailout's result, and null means that there is none to judge.
    // When given, it must pass as well: a sufficient plan does not make up for a short bailout.
    const PlanResult shortBailout = result({}, {usage(0, "Air", false)});
    EXPECT_FALSE(PF::gasOk(ok, &shortBailout));
    PlanResult failedBailout = shortBailout;
    failedBailout.error = "x";
    EXPECT_FALSE(PF::gasOk(ok, &failedBailout)) << "a bailout that cannot be planned is no gas";
    PlanResult goodBailout = ok;
    EXPECT_TRUE(PF::gasOk(ok, &goodBailout));
}

TEST(PlanPhrases, ManualActions) {
    tests::ScopedLanguage en("en");
    const PlanStep oc = step(StepKind::gasSwitch, 21, 21, 1, 30, "EAN50", 1);
    EXPECT_EQ(PF::manualAction(oc), I18n::text(1324, "EAN50"));
    EXPECT_EQ(PF::manualActionLine(oc), "⚠ 21 m: " + I18n::text(1324, "EAN50"));
    // A loop switch that sets no setpoint asks nothing of the diver, so the action is empty rather
    // than a blank text.
    EXPECT_FALSE(PF::manualAction(loopSwitch(21, std::nullopt, std::nullopt)));
    EXPECT_EQ(PF::manualAction(loopSwitch(21, 1.3, 0.7)), I18n::text(1321, "0.7", "1.3"));
    // An unknown earlier setpoint is written as 0.0 and the action still appears, because the new
    // setpoint is what the diver has to dial in.
    EXPECT_EQ(PF::manualAction(loopSwitch(21, 1.3, std::nullopt)), I18n::text(1321, "0.0", "1.3"));
    EXPECT_FALSE(PF::manualAction(step(StepKind::stop, 6, 6, 1, 30)));

    // The summary picks out setpoint changes alone. The open-circuit switch and the loop switch
    // without a setpoint add nothing, which leaves one entry for 6 m.
    PlanResult r = result({loopSwitch(6, 1.6, 1.3), oc, loopSwitch(3, std::nullopt, std::nullopt)});
    EXPECT_EQ(PF::manualSetpointSummary(r),
              std::vector<std::string>{I18n::text(1323, "6 m", "1.6")});
}

TEST(PlanPhrases, SwitchNoteCarriesAFoldedSwitch) {
    tests::ScopedLanguage en("en");
    // The switch at index 1 lasts no time and shares its depth and gas with the stop at index 2,
    // so the stop's row has to carry the note.
    const std::vector<PlanStep> steps = {step(StepKind::ascent, 40, 21, 2, 22),
                                         step(StepKind::gasSwitch, 21, 21, 0, 22, "EAN50", 1),
                                         step(StepKind::stop, 21, 21, 1, 23, "EAN50", 1),
                                         step(StepKind::ascent, 21, 0, 3, 26, "EAN50", 1)};
    // The two leading blanks belong to the note, so a caller can append it straight to a row.
    EXPECT_EQ(PF::switchNote(steps, 2),
              "  ⚠ " + I18n::text(1324, "EAN50") + " · " + EquipmentText::computer());
    EXPECT_EQ(PF::switchNote(steps, 0), "");
    // Index 3 follows a stop, not a switch. The gas is still EAN50, but the action must not be
    // repeated on later rows.
    EXPECT_EQ(PF::switchNote(steps, 3), "");
    EXPECT_EQ(PF::switchNote(steps, 99), "") << "an index out of range has no note";
}

TEST(PlanPhrases, LoopGasUsesTheLanguagesDecimalSign) {
    // The two labels are identical and only the last argument differs. The ending "1.3" is
    // rewritten with a decimal comma on the loop step and left untouched on the other.
    const PlanStep loop = step(StepKind::level, 30, 30, 20, 22, "Tx 18/45 1.3", 0, true);
    const PlanStep oc = step(StepKind::level, 30, 30, 20, 22, "Tx 18/45 1.3");
    for (const char* language : {"ru", "de", "es"}) {
        tests::ScopedLanguage scoped(language);
        EXPECT_EQ(PF::stepGas(loop), "Tx 18/45 1,3") << language;
        EXPECT_EQ(PF::stepGas(oc), "Tx 18/45 1.3") << language;
    }
    tests::ScopedLanguage en("en");
    EXPECT_EQ(PF::stepGas(loop), "Tx 18/45 1.3");
}

TEST(PlanPhrases, LevelTiming) {
    tests::ScopedLanguage en("en");
    // The levels go down to 20 m and then up to 10 m, so both directions of travel are covered,
    // each with its own rate.
    PlanInput p = plan({cylinder(Gas::air, GasRole::bottom)},
                       {level(0, 10.4), level(20, 20.2), level(10, 5)});
    // The first level travels from the surface, even at 0 m.
    EXPECT_EQ(PF::levelTiming(p, 0), I18n::text(1340, "0 min") + " · " + I18n::text(1343, 11));
    // Each level's end is rounded up before the next is added: 11, then 32; the travel keeps its
    // seconds (20 m at 18 m/min, 10 m at 9 m/min).
    EXPECT_EQ(PF::levelTiming(p, 1), I18n::text(1340, "1:07 min:s") + " · " + I18n::text(1343, 32));
    // This level is both shallower than the one before it and the last, and takes texts 1341 and
    // 1342 in place of 1340 and 1343. Its end is 32 + 5 = 37.
    EXPECT_EQ(PF::levelTiming(p, 2), I18n::text(1341, "1:07 min:s") + " · " + I18n::text(1342, 37));
    // An index past the last level gives an empty text instead of failing.
    EXPECT_EQ(PF::levelTiming(p, 3), "");
}

TEST(PlanPhrases, SeverityMarks) {
    // The marks are plain symbols, so no language is set here.
    EXPECT_EQ(PF::severityMark(WarningSeverity::danger), "‼");
    EXPECT_EQ(PF::severityMark(WarningSeverity::warning), "!");
    EXPECT_EQ(PF::severityMark(WarningSeverity::info), "·");
}

} // namespace ostrakel_tests::plan_phrases_test_cpp
