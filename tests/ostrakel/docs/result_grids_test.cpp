// The result grids' texts: model columns, contingency cells and the two-plan table.
#include "ostrakel/docs/result_grids.hpp"

#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/docs/result_charts.hpp"
#include "ostrakel/text/i18n.hpp"

#include "plan_docs_fixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace ostrakel_tests::result_grids_test_cpp {

using namespace ostrakel;
using namespace plan_docs_test;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

// Builds a result whose only steps are the given stops. Runtimes accumulate from minute 20, so
// {{9, 1}, {6, 2}, {3, 4}} ends its stops at 21, 23 and 27. An empty list gives a result without
// stops.
PlanResult withStops(std::vector<std::pair<double, double>> stops, std::string model) {
    std::vector<PlanStep> steps;
    double rt = 20;
    for (auto [depth, minutes] : stops) {
        rt += minutes;
        steps.push_back(step(StepKind::stop, depth, depth, minutes, rt));
    }
    auto r = result(std::move(steps));
    r.modelLabel = std::move(model);
    return r;
}

// The shared plan of these tests: one level at 30 m for 25 minutes on air. The expected heads "30
// m" and "25 min" depend on these two numbers.
PlanInput oneLevel() {
    return plan({cylinder(Gas::air, GasRole::bottom)}, {level(30, 25)});
}

} // namespace

TEST(ModelCompareGrid, HoldTexts) {
    struct Case {
        double minutes;
        const char* text;
    };
    // Holds are rounded to whole seconds unless that would turn a real hold into zero. 0.005 min
    // is 0.3 s and is shown with milliseconds, while 0.01 min is 0.6 s and rounds up to "0:01".
    // Zero and negative values both read "0:00".
    for (const Case& c : {Case{0, "0:00"}, Case{0.004, "0:00.240"}, Case{0.005, "0:00.300"},
                          Case{0.01, "0:01"}, Case{-1, "0:00"}, Case{3.5, "3:30"}}) {
        EXPECT_EQ(ModelCompareGrid::holdText(c.minutes), c.text) << c.minutes;
    }
}

TEST(ModelCompareGrid, DepthsUnionDeepestFirstWithDotsWhereAModelHasNoStop) {
    ScopedLanguage en("en");
    const auto input = oneLevel();
    // The two models share only the 3 m stop, so the grid has to merge {9, 6, 3} and {12, 3} into
    // 12, 9, 6, 3 and leave gaps in both columns.
    const std::vector<PlanResult> results{withStops({{9, 1}, {6, 2}, {3, 4}}, "ZHL-16C GF 30/70"),
                                          withStops({{12, 1}, {3, 5}}, "VPM-B +2")};
    // A failed model has no stops and so adds no depth row, yet it must keep its column and carry
    // its error text.
    auto failed = withStops({}, "VPM-B +4");
    failed.error = "too deep";
    auto all = results;
    all.push_back(failed);
    const auto grid = ModelCompareGrid::build(input, false, all);
    EXPECT_EQ(grid.depths, (std::vector<double>{12, 9, 6, 3}));
    EXPECT_EQ(grid.depthLabels.front(), "12 m");
    EXPECT_EQ(grid.ttsLabel, "TTS");
    ASSERT_EQ(grid.columns.size(), 3U);
    // The heading drops the "ZHL-16C" prefix from the model label, while the VPM-B label stays
    // whole.
    EXPECT_EQ(grid.columns[0].model, "GF 30/70");
    EXPECT_EQ(grid.columns[1].model, "VPM-B +2");
    // Holds run parallel to grid.depths, so a missing stop needs a placeholder. Skipping it would
    // shift the later times to the wrong depth.
    EXPECT_EQ(grid.columns[0].holds, (std::vector<std::string>{"·", "1:00", "2:00", "4:00"}));
    EXPECT_EQ(grid.columns[1].holds, (std::vector<std::string>{"1:00", "·", "·", "5:00"}));
    // The sum of the model's own holds: 1 + 2 + 4 minutes.
    EXPECT_EQ(grid.columns[0].totalStops, "7:00");
    EXPECT_TRUE(grid.columns[2].failed);
    EXPECT_EQ(grid.columns[2].error, "too deep");
    EXPECT_EQ(grid.columns[2].totalStops, "0:00");
    EXPECT_EQ(ModelCompareGrid::models().size(), 6U);
}

TEST(ModelCompareGrid, FirstStopOfZeroIsADash) {
    ScopedLanguage en("en");
    auto r = withStops({}, "GF 40/85");
    // A first stop depth of 0 means that there is no stop, so it must not be shown as "0 m".
    r.firstStopM = 0;
    const auto grid = ModelCompareGrid::build(oneLevel(), false, {r});
    EXPECT_EQ(grid.columns[0].firstStop, "\u2014");
    EXPECT_TRUE(grid.depths.empty());
}

// Rows are depth deltas and columns are time deltas. The variants are matched to cells by these
// deltas, and a cell without a matching variant is left as not present.
TEST(ContingencyGrid, HeadsCellsAndErrors) {
    ScopedLanguage en("en");
    auto input = oneLevel();
    input.levels[0].durationMin = 25;
    // Kept to show that the time at depth is more than a minute shorter than the 25 minutes
    // planned. Otherwise a head built from the wrong figure could still round to the expected
    // text.
    const double exposure = input.exposureMinutes(0);
    std::vector<Planning::Contingency> variants;
    // Makes the four variants of 0 and 3 m with 0 and 5 min. Runtime is 40 + d + t, so each cell
    // has a figure of its own except where the sums meet. Only 3 m with 0 min lacks gas, and only
    // 3 m with 5 min fails.
    for (double d : {0.0, 3.0}) {
        for (double t : {0.0, 5.0}) {
            Planning::Contingency v;
            v.depthDelta = d;
            v.timeDelta = t;
            v.decoTimeMin = 10 + d + t;
            v.runtimeMin = 40 + d + t;
            v.gasOK = !(d == 3 && t == 0);
            if (d == 3 && t == 5) {
                v.error = "gas";
            }
            variants.push_back(v);
        }
    }
    // The same failure twice is listed once.
    variants.push_back(variants.back());
    // The copy keeps its 5 minute delta and its error, so it belongs to the cell for 6 m and 5
    // min. Nothing is supplied for 6 m and 0 min, which the checks on cells[2][0] rely on.
    variants.back().depthDelta = 6;
    const auto grid = ContingencyGrid::build(input, false, {0, 3, 6}, {0, 5}, variants);
    ASSERT_EQ(grid.timeHeads.size(), 2U);
    // The columns name bottom times with the descent, not the time at depth after it.
    ASSERT_LT(exposure, 25 - 1);
    EXPECT_EQ(grid.timeHeads, (std::vector<std::string>{"25 min", "30 min"}));
    EXPECT_EQ(grid.depthHeads, (std::vector<std::string>{"30 m", "33 m", "36 m"}));
    // Only the cell with both deltas at zero is the plan itself, so the highlight must not spread
    // along its row.
    EXPECT_TRUE(grid.cells[0][0].highlight);
    EXPECT_FALSE(grid.cells[0][1].highlight);
    EXPECT_EQ(grid.cells[0][0].second, "RT 40 min");
    // Running short of gas is not a failure: this cell is only flagged, while a variant with an
    // error is marked failed and points to the list below the grid.
    EXPECT_FALSE(grid.cells[1][0].gasOk);
    EXPECT_TRUE(grid.cells[1][1].failed);
    EXPECT_EQ(grid.cells[1][1].second, I18n::text(ResultGridText::seeBelow));
    EXPECT_FALSE(grid.cells[2][0].present);
    EXPECT_EQ(grid.cells[2][0].main, "\u2014");
    // Two variants failed with the same text, and the list holds it once, with its prefix.
    EXPECT_EQ(grid.errors, (std::vector<std::string>{"Failed: gas"}));
}

// In feet the rows must step by 10 ft from the plan's own depth, and in metres by 3 m. The 45 m
// plan shown in feet starts at 147.6 ft, so its heads read 148, 158, 168 and 178 ft.
TEST(ContingencyGrid, ImperialRowsAreThePlansDepthAndRoundFeetPlannedThere) {
    // A 150 ft plan read "151 / 161 / 171 / 180 ft": 3 m steps from the whole 46 m.
    ScopedLanguage en("en");
    constexpr double ft = 0.3048;
    struct Case {
        const char* name;
        UnitSystem system;
        double depthM;
        std::vector<std::string> heads;
    } cases[] = {
        {"150 ft in feet",
         UnitSystem::imperial,
         150 * ft,
         {"150 ft", "160 ft", "170 ft", "180 ft"}},
        {"45 m in feet", UnitSystem::imperial, 45, {"148 ft", "158 ft", "168 ft", "178 ft"}},
        {"45 m in metres", UnitSystem::metric, 45, {"45 m", "48 m", "51 m", "54 m"}},
    };
    for (const auto& c : cases) {
        // Has to exist before depthSteps() is called, since the call without an argument follows
        // the current unit system.
        ScopedUnits units(c.system);
        auto input = plan({cylinder(Gas(0.21, 0.35), GasRole::bottom, 24)}, {level(c.depthM, 20)});
        const std::vector<double> steps = ContingencyGrid::depthSteps();
        const auto grid = ContingencyGrid::build(input, false, steps, {0}, {});
        EXPECT_EQ(grid.depthHeads, c.heads) << c.name;
        // Each row is planned at the depth its head names.
        ASSERT_EQ(steps.size(), c.heads.size()) << c.name;
        // Runs the same delta through withDepth, as a planned variant would, and formats the
        // resulting depth. A step rounded differently in the head and in the plan would show up
        // here.
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const double plannedM = input.withDepth(c.depthM + steps[i], 0).levels[0].depthM;
            EXPECT_EQ(Units::format(plannedM, UnitQuantity::depth), c.heads[i]) << c.name;
        }
    }
    // The scoped units of the loop have ended, so the system is passed explicitly instead of
    // relying on the current setting.
    EXPECT_EQ(ContingencyGrid::depthSteps(UnitSystem::metric), (std::vector<double>{0, 3, 6, 9}));
}

TEST(ContingencyGrid, ThePlansOwnColumnReadsThePlansBottomTime) {
    // A 150 ft plan of 25 min bottom time, its descent included as its totals say, read
    // "23 min" over its own column: the time at depth after the descent, rounded.
    ScopedLanguage en("en");
    constexpr double ft = 0.3048;
    struct Case {
        const char* name;
        UnitSystem system;
        double depthM;
    } cases[] = {{"150 ft", UnitSystem::imperial, 150 * ft}, {"46 m", UnitSystem::metric, 46}};
    for (const auto& c : cases) {
        ScopedUnits units(c.system);
        // withDepth moves the sample plan to the tested depth first, and then the first level gets
        // its 25 minutes. The later figures all refer to that duration.
        auto input = PlanInput::sampleTech().withDepth(c.depthM, 0);
        input.levels[0].durationMin = 25;
        const auto result = Planning::plan(input);
        ASSERT_FALSE(result.error) << c.name;
        // Checks the premise before the grid: the computed plan itself must have a bottom time of
        // 25 minutes, descent included. If it does not, the comparison of heads below would mean
        // nothing.
        ASSERT_NEAR(PlanFormatter::bottomTimeMinutes(result), 25, 1e-6) << c.name;
        const auto totals = PlanFormatter::totals(result);
        ASSERT_FALSE(totals.empty());
        // Searches for the figure only, so the wording and units around it in the totals line may
        // change.
        EXPECT_NE(totals[0].find("25"), std::string::npos) << c.name << ": " << totals[0];
        const auto grid =
            ContingencyGrid::build(input, false, ContingencyGrid::depthSteps(), {0, 5, 10, 15}, {});
        // The first column has a delta of 0 and must agree with the totals. The others add their
        // delta to the same 25 minutes.
        EXPECT_EQ(grid.timeHeads,
                  (std::vector<std::string>{"25 min", "30 min", "35 min", "40 min"}))
            << c.name;
        EXPECT_EQ(grid.depthHeads.front(), Units::format(c.depthM, UnitQuantity::depth)) << c.name;
    }
}

TEST(ModelCompareGrid, ImperialStopHeadsNameTheStopsOfTheFeetGrid) {
    ScopedLanguage en("en");
    ScopedUnits imperial(UnitSystem::imperial);
    constexpr double ft = 0.3048;
    // The stops are exact multiples of 10 ft held in metres, such as 21.336 m for 70 ft. The
    // labels must return to whole feet, not to a converted rounded metre value.
    const auto grid = ModelCompareGrid::build(
        oneLevel(), false, {withStops({{70 * ft, 1}, {20 * ft, 2}, {10 * ft, 4}}, "GF 30/70")});
    EXPECT_EQ(grid.depthLabels, (std::vector<std::string>{"70 ft", "20 ft", "10 ft"}));
}

// Without a level there is no depth or time to add the deltas to. The grid still keeps its full
// shape of two rows and two columns, filled with dashes, so callers can index it as usual.
TEST(ContingencyGrid, NoReserveLevelGivesDashesNotACrash) {
    ScopedLanguage en("en");
    auto input = oneLevel();
    input.levels.clear();
    const auto grid = ContingencyGrid::build(input, false, {0, 3}, {0, 5}, {});
    EXPECT_EQ(grid.timeHeads, (std::vector<std::string>{"\u2014", "\u2014"}));
    EXPECT_EQ(grid.depthHeads, (std::vector<std::string>{"\u2014", "\u2014"}));
    EXPECT_EQ(grid.cells[1][1].main, "\u2014");
}

TEST(TwoPlanText, TitlesValuesAndDifferences) {
    using Row = PlanComparison::Row;
    using T = TwoPlanText::Trend;
    // The row is filled by position: key, value A, value B, stop depth, gas name and, for some gas
    // rows, the decimals of each side. An empty value means that the plan lacks the figure, which
    // is not the same as 0.
    struct Case {
        const char* name;
        UnitSystem units;
        bool cave;
        Row row;
        const char* a;
        const char* b;
        const char* difference;
        T trend;
    };
    const auto metric = UnitSystem::metric;
    const auto imperial = UnitSystem::imperial;
    // In these rows a smaller value of B counts as better. A missing side counts as nothing used
    // for stops and gases, so the difference is the full value of the other. For totals such as
    // the run time, a missing side leaves no difference at all. Differences are taken between the
    // shown figures: OTU 10.5 and 12.9 read 10 and 12, hence "+2" although the raw gap is 2.4. In
    // a cave plan 39.22 min reads 39:13, because 0.22 min is 13.2 s.
    const Case cases[] = {
        {"longer run time is worse",
         metric,
         false,
         {"runtime", 40, 45, {}, {}},
         "40 min",
         "45 min",
         "+5 min",
         T::worse},
        {"shorter is better",
         metric,
         false,
         {"tts", 20, 12, {}, {}},
         "20 min",
         "12 min",
         "\u22128 min",
         T::better},
        // Whole minutes taken up: 40.1 and 40.9 both read 41 min, and so differ by none.
        {"times within one shown minute",
         metric,
         false,
         {"runtime", 40.1, 40.9, {}, {}},
         "41 min",
         "41 min",
         "\u00b10 min",
         T::same},
        // A cave plan's headline reads its times to the second: so does its comparison.
        {"cave time to surface",
         metric,
         true,
         {"tts", 39.22, 28.55, {}, {}},
         "39:13 min:s",
         "28:33 min:s",
         "\u221210:40 min:s",
         T::better},
        {"cave run time",
         metric,
         true,
         {"runtime", 111.0, 112.5, {}, {}},
         "111:00 min:s",
         "112:30 min:s",
         "+1:30 min:s",
         T::worse},
        {"equal first stops",
         metric,
         false,
         {"firstStop", 9, 9, {}, {}},
         "9 m",
         "9 m",
         "\u00b10 m",
         T::same},
        {"deeper first stop",
         metric,
         false,
         {"firstStop", 9, 18, {}, {}},
         "9 m",
         "18 m",
         "+9 m",
         T::worse},
        {"first stop in feet",
         imperial,
         false,
         {"firstStop", 9.144, 18.288, {}, {}},
         "30 ft",
         "60 ft",
         "+30 ft",
         T::worse},
        // No stop is no depth: never "+9 m" beside a plan that makes none.
        {"first stop only in B",
         metric,
         false,
         {"firstStop", 0, 9, {}, {}},
         "\u2014",
         "9 m",
         "\u2014",
         T::unknown},
        // The stops' sum in minutes and seconds, named so as the headline names it.
        {"stops' sum",
         metric,
         false,
         {"stopTime", 17 + 1.0 / 3, 21 + 1.0 / 3, {}, {}},
         "17:20 min:s",
         "21:20 min:s",
         "+4:00 min:s",
         T::worse},
        // A stop only one plan makes is none in the other: the column adds up to the total.
        {"stop only in A",
         metric,
         false,
         {"stop", 26 + 2.0 / 3, {}, 3, {}},
         "26:40 min:s",
         "\u2014",
         "\u221226:40 min:s",
         T::better},
        {"stop in both",
         metric,
         false,
         {"stop", 3 + 2.0 / 3, 1, 6, {}},
         "3:40 min:s",
         "1:00 min:s",
         "\u22122:40 min:s",
         T::better},
        {"stop only in B",
         metric,
         false,
         {"stop", {}, 1, 21, {}},
         "\u2014",
         "1:00 min:s",
         "+1:00 min:s",
         T::worse},
        {"sub-second stop only in B",
         metric,
         false,
         {"stop", {}, 0.005, 6, {}},
         "\u2014",
         "0:00.300 min:s",
         "+0:00.300 min:s",
         T::worse},
        {"gas only in B",
         metric,
         false,
         {"gas", {}, 840, {}, "Oxygen"},
         "\u2014",
         "840 L",
         "+840 L",
         T::worse},
        // Each side in the decimals of its own gas lines; the difference to the finer.
        {"gas in cubic feet of two precisions",
         imperial,
         false,
         {"gas",
          99 * Units::litresPerCubicFoot,
          28.7 * Units::litresPerCubicFoot,
          {},
          "EAN50",
          0,
          1},
         "99 cu ft",
         "28.7 cu ft",
         "\u221270.3 cu ft",
         T::better},
        {"gas only in A, in whole cubic feet",
         imperial,
         false,
         {"gas", 99 * Units::litresPerCubicFoot, {}, {}, "EAN50", 0, 0},
         "99 cu ft",
         "\u2014",
         "\u221299 cu ft",
         T::better},
        // As the headline shows the dose: truncated, and the difference of the figures shown.
        {"otu truncated", metric, false, {"otu", 10.5, 12.9, {}, {}}, "10", "12", "+2", T::worse},
        {"otu 111.6 and 112.3 differ by one",
         metric,
         false,
         {"otu", 111.6, 112.3, {}, {}},
         "111",
         "112",
         "+1",
         T::worse},
        // A total either plan lacks has no difference.
        {"run time absent",
         metric,
         false,
         {"runtime", 40, {}, {}, {}},
         "40 min",
         "\u2014",
         "\u2014",
         T::unknown},
    };
    // The cases run once per language. English compares the exact texts, while Russian checks only
    // that no English unit is left over, so the table needs no second set of strings.
    for (const char* language : {"en", "ru"}) {
        ScopedLanguage scoped(language);
        for (const auto& c : cases) {
            // Created inside the inner loop because the cases mix metric and imperial, and each
            // has to be formatted in its own system.
            ScopedUnits units(c.units);
            // The minute and second units are the screen's own; compare the figures in English.
            const bool english = std::string_view(language) == "en";
            const std::string name = std::string(c.name) + ", " + language;
            const auto a = TwoPlanText::value(c.row, TwoPlanText::Side::a, c.cave);
            const auto b = TwoPlanText::value(c.row, TwoPlanText::Side::b, c.cave);
            const auto d = TwoPlanText::difference(c.row, c.cave);
            // The trend must not depend on the language, so it is checked before the two branches
            // part.
            EXPECT_EQ(d.trend, c.trend) << name;
            if (english) {
                EXPECT_EQ(a, c.a) << name;
                EXPECT_EQ(b, c.b) << name;
                EXPECT_EQ(d.text, c.difference) << name;
            } else {
                // Every figure carries its unit, in the screen's language.
                const std::string inEnglish[] = {c.a, c.b, c.difference};
                const std::string russian[] = {a, b, d.text};
                for (std::size_t i = 0; i < 3; ++i) {
                    // Counts small Latin letters only. "min:s" gives 4 and so asks for a
                    // translated unit below, whereas "12" and "840 L" give 0 and ask for nothing.
                    const auto latin = [](const std::string& text) {
                        return std::count_if(text.begin(), text.end(),
                                             [](char ch) { return ch >= 'a' && ch <= 'z'; });
                    };
                    EXPECT_EQ(latin(russian[i]), 0) << name << ": " << russian[i];
                    if (latin(inEnglish[i]) > 0) {
                        // In UTF-8 the bytes of a Cyrillic letter have their high bit set, which
                        // plain digits and signs do not. One such byte is taken as proof of a
                        // translated unit.
                        EXPECT_TRUE(std::any_of(russian[i].begin(), russian[i].end(),
                                                [](char ch) { return ch & 0x80; }))
                            << name << ": " << russian[i] << " has no unit";
                    }
                }
                // Ties the text to the trend in both directions: a dash must mean an unknown
                // trend, and an unknown trend must be shown as a dash.
                EXPECT_EQ(d.text == "\u2014", c.trend == T::unknown) << name;
            }
        }
    }
    // The loop's scopes are gone by now, so language and units are set again for the titles. "Stop
    // 6 m" needs both.
    ScopedLanguage en("en");
    ScopedUnits metricUnits(metric);
    EXPECT_EQ(TwoPlanText::title(Row{"tts", 1, 2, {}, {}}, false), "TTS");
    // A cave plan names this figure differently, so the title depends on the cave flag as well as
    // on the key. Only the difference is checked, not the wording.
    EXPECT_NE(TwoPlanText::title(Row{"tts", 1, 2, {}, {}}, true), "TTS");
    EXPECT_EQ(TwoPlanText::title(Row{"stop", 1, 2, 6, {}}, false), "Stop 6 m");
    EXPECT_EQ(TwoPlanText::title(Row{"gas", 1, 2, {}, "EAN50"}, false), "Gas EAN50");
}

TEST(TwoPlanText, RowTitlesAreInTheScreensLanguage) {
    // A Russian comparison headed its run time row "RT": in Russian only the abbreviations its
    // screens use as they are (TTS, CNS, OTU) stay in Latin letters.
    using Row = PlanComparison::Row;
    // One row for each of the eight keys tested. The stop row needs a depth and the gas row a
    // name, because their titles include them.
    const Row rows[] = {{"runtime", 40, 45, {}, {}}, {"tts", 1, 2, {}, {}},
                        {"stopTime", 1, 2, {}, {}},  {"firstStop", 6, 9, {}, {}},
                        {"cns", 1, 2, {}, {}},       {"otu", 1, 2, {}, {}},
                        {"stop", 1, 2, 6, {}},       {"gas", 1, 2, {}, "EAN50"}};
    // Takes the title by value because it cuts the permitted abbreviations out of it. Any Latin
    // letter left afterwards, large or small, counts as untranslated.
    const auto latinBeyond = [](std::string title) {
        for (const std::string_view kept : {"TTS", "CNS", "OTU", "EAN50"}) {
            // Searches again from the start after each cut, so repeated abbreviations go too. Each
            // pass shortens the title, so the loop ends.
            for (auto at = title.find(kept); at != std::string::npos; at = title.find(kept)) {
                title.erase(at, kept.size());
            }
        }
        return std::any_of(title.begin(), title.end(),
                           [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
    };
    ScopedUnits metric(UnitSystem::metric);
    {
        // The inner block ends the Russian setting before English is set for the last check.
        ScopedLanguage ru("ru");
        for (const auto& row : rows) {
            for (const bool cave : {false, true}) {
                const auto title = TwoPlanText::title(row, cave);
                EXPECT_FALSE(latinBeyond(title)) << row.key << ": " << title;
            }
        }
        // The plan list heads the same figure, so the two screens name it alike.
        EXPECT_EQ(TwoPlanText::title(rows[0], false), I18n::text(ResultGridText::runtimeTitle));
    }
    ScopedLanguage en("en");
    EXPECT_EQ(TwoPlanText::title(rows[0], false), "RT");
}

TEST(ResultCharts, ProfileScaleAndSwitches) {
    ScopedLanguage de("de");
    auto r = result({step(StepKind::level, 45, 45, 20, 22),
                     step(StepKind::gasSwitch, 21, 21, 1, 30, "EAN50", 1),
                     step(StepKind::gasSwitch, 6, 6, 1, 40, "1.3/21/35", 0, true)});
    // The result has steps but no samples yet, so the depth scale has to come from a default.
    EXPECT_DOUBLE_EQ(ResultCharts::profile(r).depthTop, 13) << "no samples: 13 m";
    // The deepest sample is 45 m and the scale then ends at 48 m, which leaves 3 m below the
    // profile. The third value of each sample is the ceiling, read back as ceiling[2].y.
    r.setProfile(std::vector<ProfilePoint>{ProfilePoint(0, 0, 0), ProfilePoint(2, 45, 0),
                                           ProfilePoint(30, 21, 6)});
    {
        ScopedUnits metric(UnitSystem::metric);
        const auto chart = ResultCharts::profile(r);
        EXPECT_DOUBLE_EQ(chart.depthTop, 48);
        ASSERT_EQ(chart.switches.size(), 2U);
        EXPECT_EQ(chart.switches[0].label, "EAN50");
        // The gas name is stored with a decimal point, and the label must follow German and show a
        // comma.
        EXPECT_EQ(chart.switches[1].label, "1,3/21/35") << "loop gas in the language's decimals";
        EXPECT_EQ(chart.ceiling[2].y, 6);
        // Marks are not rounded up: 12.5 m reads "12 m" and 59.9 min reads 59. A value that is not
        // a number gives an empty mark.
        EXPECT_EQ(ResultCharts::depthMark(12.5), "12 m");
        EXPECT_EQ(ResultCharts::depthMark(std::nan("")), "");
        EXPECT_EQ(ResultCharts::timeMark(59.9), "59\u2032");
    }
    ScopedUnits imperial(UnitSystem::imperial);
    // The chart is built again because its values are already in the current units. The scale is
    // the same 48 m converted, about 157.5 ft, and not a new round number in feet.
    EXPECT_NEAR(ResultCharts::profile(r).depthTop, 48 * Units::feetPerMetre, 1e-9);
}

TEST(ResultCharts, TissueBarColours) {
    auto r = result({});
    // Values on both sides of each limit: orange starts at exactly 70 and red at exactly 100. A
    // negative value is drawn with height 0 and stays green.
    r.gfAtSurface = {69.9, 70, 99.9, 100, -5};
    r.tissueLoadAtEnd = {0.9, 1.2};
    const auto bars = ResultCharts::gfBars(r);
    using L = ResultCharts::BarLevel;
    ASSERT_EQ(bars.size(), 5U);
    EXPECT_EQ(bars[0].level, L::green);
    EXPECT_EQ(bars[1].level, L::orange);
    EXPECT_EQ(bars[2].level, L::orange);
    EXPECT_EQ(bars[3].level, L::red);
    EXPECT_EQ(bars[4].level, L::green);
    EXPECT_DOUBLE_EQ(bars[4].height, 0);
    // Categories count compartments from 1, so the bar at index 4 is labelled "5".
    EXPECT_EQ(bars[4].category, "5");
    EXPECT_EQ(ResultCharts::loadBars(r).size(), 2U);
    EXPECT_TRUE(ResultCharts::gfBars(result({})).empty());
}

TEST(ResultCharts, AxisMarks) {
    // The last argument is a wish and not an exact count. Asking for 8 marks up to 48 gives steps
    // of 10 and five marks, and asking for 10 up to 100 gives eleven, since both ends count.
    EXPECT_EQ(ResultCharts::marks(0, 48, 8), (std::vector<double>{0, 10, 20, 30, 40}));
    EXPECT_EQ(ResultCharts::marks(0, 100, 10).size(), 11U);
    // A range without width and one whose end is not a number have no usable step, so they return
    // no marks.
    EXPECT_TRUE(ResultCharts::marks(0, 0, 8).empty());
    EXPECT_TRUE(ResultCharts::marks(0, std::nan(""), 8).empty());
}

} // namespace ostrakel_tests::result_grids_test_cpp
