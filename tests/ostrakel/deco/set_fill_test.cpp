// A shortage of a twin set is counted in cylinders, by every output of one plan alike.
#include "ostrakel/deco/set_fill.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/help/help_why.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

namespace ostrakel_tests::set_fill_test_cpp {

using namespace ostrakel;

namespace {

/// Every count a cylinder phrase names in `text`: the figure before the cylinder word, of those
/// to add or of all of them.
std::multiset<long long> countsIn(const std::string& text) {
    static const std::regex phrase(R"((\d+) (?:more )?cylinders)");
    std::multiset<long long> counts;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), phrase);
         it != std::sregex_iterator(); ++it) {
        counts.insert(std::stoll((*it)[1].str()));
    }
    return counts;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

/// The technical sample at 60 m for 80 min on `volumeL` of Tx21/35 at 232 bar: more than two
/// fills of it.
PlanInput longDive(double volumeL) {
    PlanInput plan = PlanInput::sampleTech();
    plan.cylinders[0].volumeL = volumeL;
    plan.cylinders[0].startPressureBar = 232;
    plan.levels[0].durationMin = 80;
    return plan;
}

std::int64_t fillsOf(double needBar, double fillBar) {
    return static_cast<std::int64_t>(std::ceil(needBar / fillBar - 1e-9));
}

TEST(SetFill, EveryOutputOfAShortTwinSetNamesTheCylindersToCarry) {
    const tests::ScopedLanguage en("en");
    const tests::ScopedUnits metric(UnitSystem::metric);
    struct Case {
        const char* name;
        double volumeL;
        std::int64_t perSet;
        std::string after;     ///< what follows the count's word
        std::string moreAfter; ///< the same for the cylinders to add
    };
    const Case cases[] = {
        {"twin 2 x 12 L", 24, 2, " of 12 L at 232 bar", " of 12 L at 232 bar"},
        // A single cylinder to add names its size as a set names one of its cylinders.
        {"single 15 L", 15, 1, " at 232 bar", " of 15 L at 232 bar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanInput plan = longDive(c.volumeL);
        EXPECT_EQ(fillOf(plan.cylinders[0]).perSet, c.perSet);
        const PlanResult result = Planning::plan(plan);
        ASSERT_FALSE(result.error);
        const auto usage = std::find_if(result.gasUsage.begin(), result.gasUsage.end(),
                                        [](const GasUsage& u) { return u.cylinderIndex == 0; });
        ASSERT_NE(usage, result.gasUsage.end());
        const double used = usage->barUsed;
        const double shortfall = used - 232;
        ASSERT_GT(shortfall, 232) << "the plan must take more than two fills";
        // The use is counted in cylinders that each keep the plan's reserve.
        const double reserve = plan.settings.reserveBar;
        const long long usedCount = fillsOf(used, 232 - reserve) * c.perSet;
        // The cylinders to add for the shortfall: with the one carried, the use's count.
        const long long shortCount = fillsOf(shortfall + reserve, 232 - reserve) * c.perSet;
        EXPECT_EQ(shortCount, fillsOf(used, 232 - reserve) * c.perSet - c.perSet);
        const std::string usedPhrase = std::to_string(usedCount) + " cylinders" + c.after;
        const std::string shortPhrase =
            std::to_string(shortCount) + " more cylinders" + c.moreAfter;

        // The planner's warning and the gas-left row count the use; the help counts what is
        // missing. Neither names a figure of sets.
        std::string warning;
        for (const auto& w : result.warnings) {
            if (contains(w.text, "Tx21/35") && contains(w.text, "needed")) {
                warning = w.text;
            }
        }
        EXPECT_TRUE(contains(warning, usedPhrase)) << warning;
        EXPECT_EQ(countsIn(warning), (std::multiset<long long>{usedCount})) << warning;

        const auto rows = GasRemaining::rows(plan, result, GasRemaining::Scenario::plan);
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [](const GasRemaining::Row& r) { return r.index == 0; });
        ASSERT_NE(row, rows.end());
        // The use beyond the fill is said as the shortfall: the row uses the fill and counts,
        // once, the cylinders to add beside what is missing, as the help does.
        for (const std::string& line :
             {GasRemaining::reserveText(*row), GasRemaining::reserveBarText(*row)}) {
            EXPECT_TRUE(contains(line, shortPhrase)) << line;
            EXPECT_EQ(countsIn(line), (std::multiset<long long>{shortCount})) << line;
        }
        for (const std::string& line :
             {GasRemaining::usedText(*row), GasRemaining::usedBarText(*row)}) {
            EXPECT_TRUE(countsIn(line).empty()) << line;
            EXPECT_FALSE(contains(line, Units::format(used, UnitQuantity::pressure))) << line;
        }

        const auto chain = HelpWhy::plan(plan, result);
        const auto help = std::find_if(chain.items.begin(), chain.items.end(), [](const auto& i) {
            return i.kind == HelpWhy::Kind::gasShort;
        });
        ASSERT_NE(help, chain.items.end());
        EXPECT_TRUE(contains(help->text, shortPhrase)) << help->text;
        EXPECT_EQ(countsIn(help->text), (std::multiset<long long>{shortCount})) << help->text;

        // Carried as bailout, the same cylinder's use reads with the same count.
        PlanInput bailout = plan;
        bailout.cylinders[0].role = GasRole::bailout;
        const std::string bar = Planning::bailoutBar(bailout, result);
        EXPECT_TRUE(contains(bar, usedPhrase)) << bar;
        EXPECT_EQ(countsIn(bar).count(usedCount), 1u) << bar;
    }
}

TEST(SetFill, ACaveLineOnATwinSetCountsCylindersOnTheSlateAndTheWarnings) {
    const tests::ScopedLanguage en("en");
    const tests::ScopedUnits metric(UnitSystem::metric);
    struct Case {
        const char* name;
        double volumeL;
        std::int64_t perSet;
        std::string after;
    };
    const Case cases[] = {
        {"twin 2 x 12 L", 24, 2, " of 12 L at 232 bar"},
        {"single 15 L", 15, 1, " of 15 L at 232 bar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanInput input = ostrakel::testing::ocLine(c.volumeL, 232);
        // Far beyond what the back gas holds, so every shortage line takes more than a fill.
        input.vizu.mutate().points =
            ostrakel::testing::lineOf({{0, 5}, {400, 30}, {1200, 30}, {2400, 30}}).points;
        const auto result = ostrakel::testing::calculated(input);
        const std::string slate = VizuFormatter::slate(input, result, true);
        std::string warnings;
        for (const auto& w : result.warnings) {
            warnings += w.text + "\n";
        }
        const std::string all = slate + "\n" + warnings;
        const auto counts = countsIn(all);
        ASSERT_FALSE(counts.empty()) << all;
        // Each count is whole sets of cylinders and names the size that makes it so.
        for (const long long n : counts) {
            EXPECT_EQ(n % c.perSet, 0) << n << "\n" << all;
            EXPECT_TRUE(contains(all, std::to_string(n) + " cylinders" + c.after) ||
                        contains(all, std::to_string(n) + " more cylinders" + c.after))
                << n << "\n"
                << all;
        }
        // The table's shortage of the back gas is counted as its gas-left line counts it, each
        // cylinder added keeping the back gas's reserve.
        const double shortfall = 3 * 232.0;
        const std::string table = VizuFormatter::barL(-shortfall, input, 0);
        const GasWords::Fill back = fillOf(input.cylinders[0]);
        const std::int64_t more =
            GasWords::moreCount(232 + shortfall, back.keeping(GasRemaining::reserveBar(input, 0)));
        EXPECT_GT(more, 3 * c.perSet) << table;
        EXPECT_EQ(more % c.perSet, 0) << table;
        EXPECT_EQ(countsIn(table), (std::multiset<long long>{more})) << table;
        EXPECT_TRUE(contains(table, std::to_string(more) + " more cylinders" + c.after)) << table;
    }
}

TEST(SetFill, ASetsCountReadsInEveryLanguageAndInImperialUnits) {
    const GasWords::Fill twin = fillOf(PlanInput::sampleTech().cylinders[0]);
    ASSERT_EQ(twin.perSet, 2);
    {
        const tests::ScopedLanguage ru("ru");
        const tests::ScopedUnits metric(UnitSystem::metric);
        // 3 fills of 200 bar: 6 cylinders, in the genitive plural.
        EXPECT_EQ(GasWords::more(550, twin), " (это ещё 6 баллонов по 12 л при 200 бар)");
        EXPECT_EQ(GasWords::more(300, twin), " (это ещё 4 баллона по 12 л при 200 бар)");
    }
    {
        const tests::ScopedLanguage en("en");
        const tests::ScopedUnits imperial(UnitSystem::imperial);
        const std::string text = GasWords::more(550, twin);
        EXPECT_TRUE(contains(text, "6 more cylinders of ")) << text;
        EXPECT_TRUE(contains(text, " cu ft at ")) << text;
        EXPECT_FALSE(contains(text, " L ")) << text;
        EXPECT_FALSE(contains(text, "bar")) << text;
    }
    // A kept warning reads in the language it is shown in.
    PlanWarning kept(WarningSeverity::info, "");
    {
        const tests::ScopedLanguage en("en");
        kept = GasWords::reserveWarning(WarningSeverity::danger, WarningArg::gas("EAN32"), 450,
                                        twin, 50);
        EXPECT_EQ(kept.textId, static_cast<int>(GasWords::overFillReserveSet));
    }
    const tests::ScopedLanguage de("de");
    const tests::ScopedUnits metric(UnitSystem::metric);
    EXPECT_TRUE(contains(kept.rendered(), "6 Flaschen zu 12 l")) << kept.rendered();
}

} // namespace

} // namespace ostrakel_tests::set_fill_test_cpp
