// The wet notes, the four total lines and the plan explainer.
#include "ostrakel/docs/wet_notes.hpp"

#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/deco/ccr_descent.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/plan_slate.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/deco/wet_notes_text.hpp"
#include "ostrakel/docs/plan_explainer.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "plan_docs_fixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrakel_tests::wet_notes_test_cpp {

using namespace plan_docs_test;
namespace PF = ostrakel::PlanFormatter;

namespace {

// The bottom cylinder keeps the fixture's default size and fill, which the notes print as 12 L and
// 200 bar. The environment and the weights stay at their defaults too, so the notes have no
// environment line and the suit line is the third one, index 2.
PlanInput simplePlan() {
    return plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas::nitrox(50), GasRole::deco, 7)},
                {level(30, 20)});
}

// The last two numbers of a step are its duration and the run time at its end: 2, then 2 + 18 =
// 20, then 20 + 4 = 24. All three are whole minutes, which selects the column heads without
// seconds.
PlanResult simpleResult() {
    return result({step(StepKind::descent, 0, 30, 2, 2), step(StepKind::level, 30, 30, 18, 20),
                   step(StepKind::ascent, 30, 0, 4, 24)});
}

} // namespace

TEST(WetNotes, EnvironmentLine) {
    // The language has to be set before the table below, since its expected lines are looked up
    // while the table is built.
    tests::ScopedLanguage en("en");
    const PlanResult r = simpleResult();
    struct Case {
        const char* name;
        DiveEnvironment env;
        // No value means that the notes must leave the environment line out.
        std::optional<std::string> line;
    } cases[] = {
        {"sea level salt", DiveEnvironment(0, WaterType::salt), std::nullopt},
        {"altitude", DiveEnvironment(400, WaterType::salt), I18n::text(298, "400 m", "1.03")},
        {"stated density", DiveEnvironment::fromStored(0, WaterType::salt, 1.0251, std::nullopt),
         I18n::text(298, "0 m", "1.025")},
        {"density out of range", DiveEnvironment::fromStored(0, WaterType::salt, 1.2, std::nullopt),
         std::nullopt},
        {"fresh at altitude", DiveEnvironment(1200.7, WaterType::fresh),
         I18n::text(298, "1\u202F200 m", "1.00")},
    };
    // Salt water at sea level needs no line, while altitude or a stated density does. The stated
    // 1.0251 prints as 1.025, and 1.2 is ignored as if none had been given. An altitude of 1200.7
    // m reads 1 200 m, cut and not rounded, with a narrow no-break space between the groups.
    for (const auto& c : cases) {
        PlanInput p = simplePlan();
        p.env = c.env;
        const auto all = lines(PF::wetNotes(p, r, nullptr, p.name));
        // Name, cylinders, then the environment line or straight the suit line.
        if (c.line) {
            EXPECT_EQ(all[2], *c.line) << c.name;
        } else {
            EXPECT_EQ(all[2], I18n::text(25800, p.settings.exposureLabel())) << c.name;
        }
    }
}

TEST(WetNotes, AltitudeInTheDiversUnits) {
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    struct Case {
        // The expected altitudes are literal text, so this table can be built before any language
        // is chosen.
        const char* language;
        double altitudeM;
        std::string altitude;
    };
    // From the unrounded metres: 1000 ft typed is 304.8 m, and reads 1000 ft again, not the
    // 997 ft of 304 whole metres.
    const Case cases[] = {
        {"en", 1000 / Units::feetPerMetre, "Altitude 1\u202F000 ft"},
        {"ru", 1000 / Units::feetPerMetre, "Высота 1\u202F000 фт"},
        {"en", 400, "Altitude 1\u202F312 ft"},
    };
    for (const auto& c : cases) {
        tests::ScopedLanguage scoped(c.language);
        PlanInput p = simplePlan();
        p.env = DiveEnvironment(c.altitudeM, WaterType::fresh);
        const auto all = lines(PF::wetNotes(p, simpleResult(), nullptr, p.name));
        // rfind with position 0 can match only at the start of the line, so this is a prefix
        // check. It leaves the density that follows open.
        EXPECT_EQ(all[2].rfind(c.altitude, 0), 0u) << c.language << ": " << all[2];
        // The spaces on both sides keep the letter from matching inside a word or inside "ft".
        // Both alphabets are tried in each language, so a metric unit left untranslated is found
        // too.
        EXPECT_EQ(all[2].find(" m "), std::string::npos) << all[2];
        EXPECT_EQ(all[2].find(" м "), std::string::npos) << all[2];
    }
}

TEST(WetNotes, ImperialCylindersAndBallastInImperialUnits) {
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    for (const char* language : {"en", "ru"}) {
        tests::ScopedLanguage scoped(language);
        PlanInput p = simplePlan();
        // 11.1 L at 3000 psi holds 81 cu ft of free gas; 14 lb of ballast typed in pounds.
        p.cylinders[0].volumeL = 11.1;
        p.cylinders[0].startPressureBar = 3000 / Units::psiPerBar;
        // The rated pressure equals the fill, so 81 is right whichever of the two the size is
        // reckoned from.
        p.cylinders[0].workingPressureBar = 3000 / Units::psiPerBar;
        p.settings.weightsKg = 14 / Units::poundsPerKilogram;
        const auto all = lines(PF::wetNotes(p, simpleResult(), nullptr, p.name));
        const std::string metricVolume = I18n::text(98); // the litre label
        // The gas in the diver's words, the pressure grouped as every figure is.
        EXPECT_NE(all[1].find(GasWords::shown("Air") + " 81 " +
                              Units::label(UnitQuantity::gasVolume) + " 3\u202F000 psi"),
                  std::string::npos)
            << language << ": " << all[1];
        // The litre label is looked for between spaces, because the bare letter could also stand
        // inside a gas name or another word.
        EXPECT_EQ(all[1].find(" " + metricVolume + " "), std::string::npos)
            << language << ": " << all[1];
        EXPECT_EQ(all[1].find("bar"), std::string::npos) << language << ": " << all[1];
        // The pound in the diver's language: "lb", "фунт".
        EXPECT_NE(all[2].find(I18n::decimal(14, Digits(1)) + " " + I18n::text(18504)),
                  std::string::npos)
            << language << ": " << all[2];
        EXPECT_EQ(all[2].find(I18n::text(537)), std::string::npos) << language << ": " << all[2];
    }
}

TEST(WetNotes, AFillInPsiReadsAsOneFigureInBar) {
    // 3 000 psi is 206.8 bar: the gas line read "206 bar" where every other line read 207.
    const tests::ScopedUnits metric(UnitSystem::metric);
    tests::ScopedLanguage scoped("en");
    PlanInput p = simplePlan();
    p.cylinders[0].startPressureBar = 3000 / Units::psiPerBar;
    const auto all = lines(PF::wetNotes(p, simpleResult(), nullptr, p.name));
    EXPECT_NE(all[1].find(" 207 bar"), std::string::npos) << all[1];
    // 206.84 must round up. This second check fails if the figure is cut to 206 anywhere in the
    // line, even when 207 is there as well.
    EXPECT_EQ(all[1].find("206"), std::string::npos) << all[1];
}

TEST(WetNotes, WeightsOnlyWhenSetAndInTheDiversUnits) {
    struct Case {
        const char* name;
        UnitSystem units;
        const char* language;
        double weightsKg;
        std::string weights; ///< the figure and its unit; empty: no weights named
    };
    // Zero means that no weights were set. A set figure prints with one decimal, so 6 kg reads
    // 6.0, and 14 pounds stored as kilograms return as 14.0.
    const Case cases[] = {
        {"metric, none set", UnitSystem::metric, "en", 0, ""},
        {"imperial, none set", UnitSystem::imperial, "en", 0, ""},
        {"Russian imperial, none set", UnitSystem::imperial, "ru", 0, ""},
        {"metric, set", UnitSystem::metric, "en", 6, "6.0 kg"},
        {"imperial, set", UnitSystem::imperial, "en", 14 / Units::poundsPerKilogram, "14.0 lb"},
    };
    for (const auto& c : cases) {
        // Both scopes live for one pass of the loop, so no case inherits the units or the language
        // of the one before it.
        const tests::ScopedUnits units(c.units);
        tests::ScopedLanguage scoped(c.language);
        PlanInput p = simplePlan();
        p.settings.weightsKg = c.weightsKg;
        const std::string suit = lines(PF::wetNotes(p, simpleResult(), nullptr, p.name))[2];
        if (c.weights.empty()) {
            // The line must equal the bare suit text exactly. The search that follows repeats this
            // for zeros and unit names, so that a failure shows which figure slipped in.
            EXPECT_EQ(suit, I18n::text(25800, p.settings.exposureLabel())) << c.name;
            for (const char* figure : {"0.0", "0,0", "kg", "кг", "lb", "фунт"}) {
                EXPECT_EQ(suit.find(figure), std::string::npos) << c.name << ": " << suit;
            }
        } else {
            EXPECT_NE(suit.find(c.weights), std::string::npos) << c.name << ": " << suit;
        }
    }
}

TEST(WetNotes, CylindersStepsTotalsAndWarnings) {
    tests::ScopedLanguage en("en");
    PlanInput p = simplePlan();
    p.name = "Wall";
    // A cylinder that is switched off is still listed, with a remark after it. The remark is the
    // text 295 in the expected line.
    p.cylinders[1].enabled = false;
    PlanResult r = simpleResult();
    r.warnings = {PlanWarning(WarningSeverity::info, "i"),
                  PlanWarning(WarningSeverity::danger, "d")};
    const auto all = lines(PF::wetNotes(p, r, nullptr, p.name));
    EXPECT_EQ(all[0], "Wall — ZHL-16C GF 30/70");
    EXPECT_EQ(all[1], I18n::text(293) + "Air 12 L 200 bar · EAN50 7 L 200 bar" + I18n::text(295));
    // These are the column heads for whole minutes. A plan with seconds in its steps takes text
    // 28160 instead, as the test with the loop shows.
    EXPECT_TRUE(has(all, I18n::text(28161, "m")));
    // A row holds the kind of step, the depths from and to, the duration, the run time at its end
    // and the gas. A level repeats its depth on both sides of the arrow.
    EXPECT_TRUE(has(all, I18n::text(44) + " | 0→30 | 2 min | 2 min | Air"));
    EXPECT_TRUE(has(all, I18n::text(300) + " | 30→30 | 18 min | 20 min | Air"));
    // The 45 and 12 minutes do not follow from the steps, whose run time ends at 24. They are
    // totals that the result carries by itself, like the 13 and 30 for CNS and OTU.
    EXPECT_TRUE(has(all, I18n::text(304, "45 min", "12 min", PF::holdClock(0), 13, 30)));
    // Each warning's mark is its grade's, as on the slate.
    EXPECT_TRUE(has(all, "· i"));
    // Warnings close the notes in the order of the list, so the danger is the last line.
    EXPECT_EQ(all.back(), "‼ d");

    // With no cylinders the line stays, reduced to its opening words, so the lines below it keep
    // their places.
    p.cylinders.clear();
    EXPECT_EQ(lines(PF::wetNotes(p, r, nullptr, p.name))[1], I18n::text(293));

    // An error replaces the whole text, the name and the cylinders included. It is set last
    // because the checks above need a usable result.
    r.error = "broken";
    EXPECT_EQ(PF::wetNotes(p, r, nullptr, p.name), I18n::text(292, "broken"));
}

TEST(WetNotes, AlikeCylindersAreNamedOnceCounted) {
    // Two 7 L of EAN50 read "EAN50 7 L 200 bar · EAN50 7 L 200 bar" where the gas lines said
    // "2 × EAN50 7 L". Alike is one gas, role, size and fill, switched on or off together.
    tests::ScopedLanguage en("en");
    const tests::ScopedUnits metric(UnitSystem::metric);
    // A bottom volume of 24 L prints as 2 × 12 L after the gas name. That is the size of one set
    // and must not be confused with the count of alike entries, which stands before the gas name.
    const Cylinder tx = cylinder(Gas::trimix(21, 35), GasRole::bottom, 24);
    const Cylinder ean50 = cylinder(Gas::nitrox(50), GasRole::deco, 7);
    // Each variant changes one property of the same cylinder, so a case shows that this property
    // alone is enough to keep two entries apart.
    Cylinder lower = ean50;
    lower.startPressureBar = 180;
    Cylinder off = ean50;
    off.enabled = false;
    Cylinder bailout = ean50;
    bailout.role = GasRole::bailout;
    struct Case {
        const char* name;
        std::vector<Cylinder> cylinders;
        std::string line;
    };
    // Alike entries merge at the place of the first one: EAN50, Tx21/35, EAN50, EAN50 gives the
    // group of three and then the trimix. Entries that differ only in role read the same but stay
    // two, since a merged count would hide the difference. With one cylinder off, the remark
    // belongs to that one alone; with both off they merge again and share one remark.
    const Case cases[] = {
        {"two alike", {tx, ean50, ean50}, "Tx21/35 2 × 12 L 200 bar · 2 × EAN50 7 L 200 bar"},
        {"three alike, apart",
         {ean50, tx, ean50, ean50},
         "3 × EAN50 7 L 200 bar · Tx21/35 2 × 12 L 200 bar"},
        {"another fill", {ean50, lower}, "EAN50 7 L 200 bar · EAN50 7 L 180 bar"},
        {"another role", {ean50, bailout}, "EAN50 7 L 200 bar · EAN50 7 L 200 bar"},
        {"one switched off",
         {ean50, off},
         "EAN50 7 L 200 bar · EAN50 7 L 200 bar" + I18n::text(295)},
        {"both switched off", {off, off}, "2 × EAN50 7 L 200 bar" + I18n::text(295)},
    };
    for (const auto& c : cases) {
        PlanInput p = simplePlan();
        p.cylinders = c.cylinders;
        const auto all = lines(PF::wetNotes(p, simpleResult(), nullptr, p.name));
        EXPECT_EQ(all[1], I18n::text(293) + c.line) << c.name;
    }
}

TEST(WetNotes, EveryColumnWithAFigureNamesItsUnit) {
    // The copied notes once headed their depths "Depth" alone: bare metres or feet.
    const struct {
        const char* name;
        UnitSystem units;
        const char* language;
        const char* depthHead;
    } cases[] = {{"metric en", UnitSystem::metric, "en", "Depth, m"},
                 {"imperial en", UnitSystem::imperial, "en", "Depth, ft"},
                 {"metric ru", UnitSystem::metric, "ru", "Глубина, м"},
                 {"imperial ru", UnitSystem::imperial, "ru", "Глубина, фт"},
                 {"metric zh", UnitSystem::metric, "zh", "深度（m）"}};
    // Whole minutes and held seconds: two headers.
    const PlanResult whole = simpleResult();
    // The half minutes in the first two steps make the notes switch to clock times. The last step
    // stays whole, to show that the rows are still complete when the two kinds mix.
    const PlanResult held =
        result({step(StepKind::descent, 0, 30, 1.5, 1.5), step(StepKind::level, 30, 30, 18.5, 20),
                step(StepKind::ascent, 30, 0, 4, 24)});
    // Splits a line at " | ". Four separators give five cells, and a line without any gives one
    // cell, so the count of cells tells table lines from the rest of the notes.
    const auto cells = [](const std::string& line) {
        std::vector<std::string> out;
        std::size_t from = 0;
        for (auto at = line.find(" | "); at != std::string::npos; at = line.find(" | ", from)) {
            out.push_back(line.substr(from, at - from));
            // The separator is three characters long, so the next cell begins three past it.
            from = at + 3;
        }
        // What follows the last separator is a cell too; without this line a table row would count
        // four cells and the header would not be found.
        out.push_back(line.substr(from));
        return out;
    };
    for (const auto& c : cases) {
        const tests::ScopedUnits units(c.units);
        const tests::ScopedLanguage language(c.language);
        const std::string minSec = I18n::text(2632);
        const std::string minute = Units::minuteLabel();
        for (const PlanResult* r : {&whole, &held}) {
            const auto all = lines(PF::wetNotes(simplePlan(), *r, nullptr, simplePlan().name));
            // The first line with five cells is the header. Its position is searched for and not
            // fixed, because the lines above the table vary.
            const auto head = std::find_if(all.begin(), all.end(), [&](const std::string& line) {
                return cells(line).size() == 5;
            });
            // The row loop starts at head + 1, which must not be formed from the end of the list.
            ASSERT_NE(head, all.end()) << c.name;
            const auto heads = cells(*head);
            EXPECT_EQ(heads[1], c.depthHead) << c.name;
            std::size_t rows = 0;
            // Rows run until the first line that does not have five cells. Their count is compared
            // with the steps afterwards, so a table that breaks off early fails even if the rows
            // it has are right.
            for (auto row = head + 1; row != all.end() && cells(*row).size() == 5; ++row, ++rows) {
                const auto values = cells(*row);
                // The times name their unit in the header or in every cell.
                for (const std::size_t column : {2U, 3U}) {
                    const bool named = heads[column].find(minSec) != std::string::npos ||
                                       values[column].ends_with(" " + minute) ||
                                       values[column].ends_with(" " + minSec);
                    EXPECT_TRUE(named) << c.name << ": " << *head << " / " << *row;
                }
            }
            EXPECT_EQ(rows, r->steps.size()) << c.name;
        }
    }
}

TEST(WetNotes, SecondsAndTheLoop) {
    tests::ScopedLanguage de("de");
    PlanInput p = simplePlan();
    p.settings.mode = BreathingMode::ccr;
    // A duration of 0.5 gives 0:30. The gas text carries a setpoint with a point, 1.3, which the
    // German notes must print with a comma.
    PlanResult r = result({step(StepKind::descent, 0, 30, 0.5, 0.5, "Luft 1.3", 0, true),
                           step(StepKind::level, 30, 30, 19.5, 20, "Luft 1.3", 0, true)});
    r.ccrDiluentLitres = 12.5;
    const auto all = lines(PF::wetNotes(p, r, nullptr, p.name));
    const std::string minSec = I18n::text(2632);
    EXPECT_TRUE(has(all, I18n::text(28160, "m")));
    EXPECT_TRUE(has(all, I18n::text(44) + " | 0→30 | 0:30 " + minSec + " | 0:30 " + minSec +
                             " | Luft 1,3"));
    // Drawn from no cylinder of the plan: the need alone, taken up as a use is.
    const std::string diluent = I18n::text(WetNotesText::diluent, "");
    EXPECT_TRUE(has(all, diluent + "13 " + Units::label(UnitQuantity::gasVolume)));
    // Open circuit has no diluent line.
    r.ccrDiluentLitres = 0;
    for (const auto& line : lines(PF::wetNotes(p, r, nullptr, p.name))) {
        EXPECT_FALSE(line.starts_with(diluent)) << line;
    }
}

TEST(WetNotes, ABailoutNamesTheGasItBreathesAsTheSlateDoes) {
    // The bailout's notes listed the loop's oxygen and diluent, the slate and the gas page its
    // bailout cylinders.
    const PlanInput input = PlanInput::sampleCCR();
    for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
        tests::ScopedUnits units(system);
        tests::ScopedLanguage en("en");
        const std::string name = system == UnitSystem::metric ? "metric" : "imperial";
        // The plan and the bailout are computed from one input inside the loop, so the texts made
        // from them share the units and the language of this pass.
        const PlanResult planned = Planning::plan(input);
        const auto bailout = Planning::bailout(input, false);
        ASSERT_TRUE(bailout && !bailout->error) << name;
        const std::string notes =
            PF::wetNotes(input, *bailout, nullptr, "Plan", GasRemaining::Scenario::bailout);
        const std::string slate = PF::slate(input, "Plan", planned, &*bailout, {});
        const std::string plannedSlate = PF::slate(input, "Plan", planned, nullptr, {});
        // The slate with a bailout must begin with the complete slate without one. Only then does
        // cutting off that length leave the bailout's part alone.
        ASSERT_TRUE(slate.starts_with(plannedSlate)) << name;
        const std::string bailoutSlate = slate.substr(plannedSlate.size());
        const auto gas = GasRemaining::lines(input, bailout, GasRemaining::Scenario::bailout);
        // The loop below would pass without checking anything if there were no gas lines, so the
        // list must hold more than one.
        ASSERT_GT(gas.size(), 1u) << name;
        for (const std::string& line : gas) {
            EXPECT_NE(notes.find(line), std::string::npos) << name << ": " << line << "\n" << notes;
            EXPECT_NE(bailoutSlate.find(line), std::string::npos) << name << ": " << line;
        }
        // The loop's own gas is the planned dive's, not the bailout's.
        const auto loop = GasRemaining::lines(input, bailout, GasRemaining::Scenario::plan);
        ASSERT_FALSE(loop.empty()) << name;
        EXPECT_EQ(notes.find(loop.front()), std::string::npos) << name << ": " << loop.front();
        // The planned dive's notes keep the loop's gas.
        EXPECT_NE(PF::wetNotes(input, planned, nullptr, "Plan").find(loop.front()),
                  std::string::npos)
            << name;
    }
}

TEST(WetNotes, CaveTotals) {
    tests::ScopedLanguage en("en");
    PlanInput p = simplePlan();
    p.vizu = VizuPlan{};
    const PlanResult r = simpleResult();
    Vizu::VizuResult cave{.plan = r, .input = p};
    cave.times = Vizu::Times{20, 18, 7, 45, 0};
    const auto all = lines(PF::wetNotes(p, r, &cave, p.name));
    const auto caveLines = VizuTimePresentation::totals(cave, false);
    // The count is needed below, where first + 5 has to be the line right after the cave totals.
    ASSERT_EQ(caveLines.size(), 5u);
    const auto first = std::find(all.begin(), all.end(), caveLines[0]);
    ASSERT_NE(first, all.end());
    // The five lines must stand together and in order, not merely somewhere in the notes.
    EXPECT_TRUE(std::equal(caveLines.begin(), caveLines.end(), first));
    EXPECT_EQ(*(first + 5), "CNS 13% · OTU 30");
    // The cave totals take the place of the single totals line, so that line must not appear
    // beside them.
    EXPECT_FALSE(has(all, I18n::text(304, "45 min", "12 min", PF::holdClock(0), 13, 30)));
}

TEST(WetNotes, Totals) {
    tests::ScopedLanguage en("en");
    PlanResult r =
        result({step(StepKind::descent, 0, 20, 2, 2), step(StepKind::level, 20, 20, 10, 12),
                step(StepKind::stop, 6, 6, 2.5, 30)});
    // The two added descents differ in their leg: 2 is beyond the first, 0 is the first. The count
    // of descent minutes is thus 2 + 1 = 3, without the 3 minutes of leg 2.
    PlanStep caveDescent = step(StepKind::descent, 20, 30, 3, 15);
    caveDescent.vizuLeg = 2;
    PlanStep firstLeg = step(StepKind::descent, 20, 25, 1, 16);
    firstLeg.vizuLeg = 0;
    r.steps.push_back(caveDescent);
    r.steps.push_back(firstLeg);
    EXPECT_DOUBLE_EQ(PF::descentMinutes(r), 3) << "cave legs beyond the first do not count";
    // 33 is the 45 minutes of the whole dive less the 12 to the surface.
    EXPECT_DOUBLE_EQ(PF::bottomTimeMinutes(r), 33);
    // The second line is the time to surface, with or without a stop, as the slate names it.
    r.firstStopM = 6;
    EXPECT_EQ(PF::totals(r), (std::vector<std::string>{I18n::text(1335, "33 min", "3 min"),
                                                       I18n::text(1336, "12 min"),
                                                       I18n::text(1337, PF::holdClock(2.5)),
                                                       I18n::text(1338, "45 min")}));
    // Without a first stop there are no chips, while the second total reads as before.
    r.firstStopM = 0;
    EXPECT_TRUE(PF::firstStopChips(r).empty());
    EXPECT_EQ(PF::totals(r)[1], I18n::text(1336, "12 min"));
}

TEST(PlanExplainer, OpenCircuitAndRebreatherParagraphs) {
    tests::ScopedLanguage en("en");
    PlanInput oc = simplePlan();
    oc.settings.model = DecoModel::buhlmannGF(30, 70);
    const std::vector<std::string> cave = {"cave 1", "cave 2"};
    const auto gasSet = GasSetExplainer::paragraphs(oc);
    auto p = PlanExplainer::paragraphs(oc, cave);
    // Five paragraphs stand at the front, texts 1359 and 1360 follow later, which makes the fixed
    // seven. The gas set takes the places from index 5 up to 1359, and the cave paragraphs stand
    // between 1359 and the last one. The places counted from the end depend on two cave paragraphs
    // being passed in.
    ASSERT_EQ(p.size(), 7 + gasSet.size() + cave.size());
    EXPECT_EQ(p[p.size() - 4], I18n::text(1359));
    // 30 m at 18 m/min takes 1.67 minutes, which is shown as 2 min.
    EXPECT_EQ(p[0], I18n::text(1350, I18n::text(1361, "30 m", "18 m/min", "2 min")));
    EXPECT_EQ(p[1], I18n::text(1352));
    EXPECT_EQ(p[2], I18n::text(1353, 30, 70));
    EXPECT_EQ(p[3], I18n::text(1355, "9 m/min", "3 m"));
    EXPECT_EQ(p[4], I18n::text(1357));
    EXPECT_EQ(p[p.size() - 3], "cave 1");
    EXPECT_EQ(p.back(), I18n::text(1360));

    // With no levels there is no descent to describe, so the first paragraph stays with an empty
    // insert. The other model swaps the gradient factor text for its own, which takes the number
    // 3.
    oc.levels.clear();
    oc.settings.model = DecoModel::vpmB(3);
    p = PlanExplainer::paragraphs(oc, {});
    EXPECT_EQ(p[0], I18n::text(1350, ""));
    EXPECT_EQ(p[2], I18n::text(1354, 3));

    PlanInput ccr = simplePlan();
    ccr.settings.mode = BreathingMode::ccr;
    ccr.settings.bottomSetpoint = 1.3;
    ccr.settings.decoSetpoint = 1.4;
    p = PlanExplainer::paragraphs(ccr, {});
    // Each setpoint is named in words, in every language: no "SP" and no slash in prose.
    EXPECT_EQ(p[1], I18n::text(25750, "1.3", "1.4", I18n::text(1347)));
    // The language returns to English after each pass, which the expected texts further down rely
    // on.
    for (const auto& language : I18n::languages) {
        const tests::ScopedLanguage in(language.code);
        const auto said = PlanExplainer::paragraphs(ccr, {})[1];
        EXPECT_EQ(said.find("SP"), std::string::npos) << language.code << ": " << said;
        EXPECT_EQ(said.find(" / "), std::string::npos) << language.code << ": " << said;
        EXPECT_NE(said.find(I18n::decimal(1.4, Digits(1))), std::string::npos) << said;
    }
    const auto assumption = CcrDescent::of(ccr.settings, ccr.env);
    ASSERT_TRUE(assumption);
    const auto words = CcrDescent::words(*assumption);
    // The descent assumption is told right after the setpoints, from index 2 on, in the same words
    // that CcrDescent gives.
    EXPECT_TRUE(std::equal(words.begin(), words.end(), p.begin() + 2));
    EXPECT_TRUE(std::find(p.begin(), p.end(), I18n::text(1356, "3 m/min")) != p.end());
    EXPECT_TRUE(std::find(p.begin(), p.end(), I18n::text(1358)) != p.end());

    // The metric checks come before this line because the units hold until the test ends. The
    // paragraphs are then made anew, as their figures are already text: 3 m/min becomes 10 ft/min,
    // 9 m/min becomes 30 ft/min, and 3 m becomes 10 ft.
    tests::ScopedUnits imperial(UnitSystem::imperial);
    p = PlanExplainer::paragraphs(ccr, {});
    EXPECT_TRUE(std::find(p.begin(), p.end(), I18n::text(1356, "10 ft/min")) != p.end());
    EXPECT_TRUE(std::find(p.begin(), p.end(), I18n::text(1355, "30 ft/min", "10 ft")) != p.end())
        << "the stop spacing on the imperial grid";
}

} // namespace ostrakel_tests::wet_notes_test_cpp
