// The result screen's texts without widgets: the shortage split with its counts and plurals,
// the tiles' rounding and colour, the stops table, the quick edit's bounds and the today line.
#include "summary_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/guided/gas_left_block.hpp"
#include "trevanor/guided/plan_summary_text.hpp"
#include "trevanor/guided/tree/step_tree_rules.hpp"

#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_mapper_internal.hpp"
#include "ostrakel/guided/onboarding_seed.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/plan_texts.hpp"
#include "ostrakel/guided/planner_warning_code.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/text/units.hpp"

#include "tests/support/scoped_globals.hpp"

#include <QLabel>

#include <algorithm>
#include <cctype>
#include <memory>

namespace trevanor::tests::plan_summary_text_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;

namespace {

// The four figures are run time, time to surface, CNS and OTU, in the order the tile cases below
// fill them. The split tests that use this helper look at the warnings, so the numbers just have
// to be plausible.
ostrakel::PlanSummary summaryWith(std::vector<std::string> warnings) {
    ostrakel::PlanSummary s{30, 5, 12, 20};
    s.warnings = std::move(warnings);
    return s;
}

} // namespace

// Qt Test runs the private slots one after another as separate tests, and a failing QVERIFY or
// QCOMPARE returns from its slot at once, so the remaining cases of a table are not reached after
// a failure. Language and units are global settings here, which is why the tests set the language
// they assert on instead of relying on what an earlier one left.
class PlanSummaryTextTest : public QObject {
    Q_OBJECT

private slots:
    // Feeds hand-written reserve codes through the split and reads the count back from the English
    // line. A code names a cylinder and the pressure it would end with; the pressure used is the
    // start pressure less that value, divided by what one cylinder may give above its reserve and
    // taken up to a whole cylinder.
    void shortagesCountFillsOfTheirCylinder() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        // The plan may come back empty, so it is tested before it is dereferenced. Its input is
        // edited below without planning again: the split counts from the cylinders' pressures and
        // the reserve, which this test sets itself.
        auto run = computed(*session.store, ProvMode::rec, 18, 40);
        QVERIFY(run && !run->input.cylinders.empty());
        // The codes for c1 need a second cylinder to resolve to, while c7 must stay without one
        // for the fallback case.
        while (run->input.cylinders.size() < 2) {
            run->input.cylinders.push_back(run->input.cylinders.front());
        }
        // A fixed start pressure keeps the expected counts independent of what the sample plan
        // happens to carry.
        for (auto& c : run->input.cylinders) {
            c.startPressureBar = 200;
        }
        // Each cylinder counted keeps the reserve, as the gas-left line and the planner's
        // sentence count them: 351 bar from 200 bar cylinders keeping 50 bar takes three.
        run->input.settings.reserveBar = 50;
        // One warning code with the count its line must name; withRun false passes a null run, so
        // there is no cylinder to count by.
        struct Case {
            const char* code;
            bool withRun;
            const char* count; ///< the count in the English line, or null: not a shortage
        };
        // With 200 bar and a 50 bar reserve a cylinder gives 150 bar. Ending at -400 means 600 bar
        // used, four cylinders, so 3 more; -401 means 601 bar, five cylinders, so 4 more. The
        // longer form carries start and use itself: 351 / 150 is three cylinders, 2 more, and 300
        // / 150 is exactly two, 1 more. A cylinder that cannot be found, or a null run, falls back
        // to 1 more.
        const Case cases[] = {
            {"Reserve(duzedurid-c0,-35)", true, "1 more cylinder"},
            {"Reserve(duzedurid-c1,-400)", true, "3 more cylinders"},
            {"Reserve(duzedurid-c1,-401)", true, "4 more cylinders"},
            {"Reserve(duzedurid-rec,-401)", true, "4 more cylinders"},
            {"Reserve(duzedurid-c0,-151,200,351)", true, "2 more cylinders"},
            {"Reserve(duzedurid-c0,-150,200,350)", true, "2 more cylinders"},
            {"Reserve(duzedurid-c0,-100,200,300)", true, "1 more cylinder"},
            {"Reserve(duzedurid-c7,-500)", true, "1 more cylinder"},
            {"Reserve(duzedurid-c1,-401)", false, "1 more cylinder"},
            {"Reserve(duzedurid-cX,-401)", true, "1 more cylinder"},
            {"Reserve(other,-401)", true, "1 more cylinder"},
        };
        for (const auto& c : cases) {
            // The code is the summary's sole warning, so whichever list it lands in is the split's
            // whole answer for it.
            const auto split = PlanSummaryText::shortageSplit(summaryWith({c.code}),
                                                              c.withRun ? &*run : nullptr, {});
            // The size is checked before need[0] is read below, and the code must not show up a
            // second time as a tight reserve or an ordinary warning.
            QVERIFY2(split.need.size() == 1 && split.tight.empty() && split.rest.empty(), c.code);
            QVERIFY2(split.need[0].find(c.count) != std::string::npos, split.need[0].c_str());
        }
        // Zero or more is tight; unreadable reserve codes are ordinary warnings.
        const auto tight = PlanSummaryText::shortageSplit(
            summaryWith({"Reserve(duzedurid-c0,0)", "Reserve(duzedurid-c0,12)"}), &*run, {});
        // An end pressure of exactly 0 counts as tight, not as a shortage: the cylinder is emptied
        // but nothing is missing.
        QCOMPARE(tight.tight.size(), std::size_t(2));
        QVERIFY(tight.need.empty() && tight.rest.empty());
        // The three codes have no pressure, a pressure that is not a number, and no closing
        // bracket. They have to stay visible as ordinary lines instead of being dropped or counted
        // as 0 bar.
        const auto bad = PlanSummaryText::shortageSplit(
            summaryWith(
                {"Reserve(duzedurid-c0)", "Reserve(duzedurid-c0,abc)", "Reserve(duzedurid-c0,-5"}),
            &*run, {});
        QCOMPARE(bad.rest.size(), std::size_t(3));
        QVERIFY(bad.need.empty() && bad.tight.empty());
        // Without warnings the split equals a default one, so a caller can compare against that to
        // see that there is nothing to show.
        QVERIFY(PlanSummaryText::shortageSplit(summaryWith({}), &*run, {}) ==
                PlanSummaryText::Split{});
    }

    // A twin set entered as two 12 L cylinders ran short with a banner per cylinder ("3 more
    // cylinders" each) and a gas-left group "each: … 3 cylinders", where the technical planner
    // names the same kit and dive "6 cylinders of 12 L": one banner, and one count, the set's.
    void aTwinSetEnteredAsTwoIsOneShortageCountedAsTheTechnicalPlannerCountsIt() {
        // Plans one dive twice, once with two single cylinders and once with a 24 L set, and uses
        // the second plan's figures as the expected count for the first plan's banner and gas-left
        // line.
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        ostrakel::DuzeduridContext context(ostrakel::PlanSettings{},
                                           ostrakel::DiveEnvironment(0, ostrakel::WaterType::salt));
        // The counter is shared so that copies of the callback go on counting together instead of
        // restarting and repeating an id.
        auto counter = std::make_shared<int>(0);
        // Ids are made predictable: the first has 1 in its last byte, the next 2, the rest zeros.
        // One byte keeps them distinct up to 255 ids, far more than this test needs.
        context.newId = [counter] {
            ostrakel::Uuid::Bytes b{};
            b[15] = static_cast<std::uint8_t>(++*counter);
            return ostrakel::Uuid(b);
        };
        struct Case {
            double depthM;
            double timeMin;
        };
        // Three dives that are all too long for two 12 L cylinders; the check on sufficient below
        // fails if a change to the planner makes one of them fit.
        for (const Case c : {Case{30, 60}, Case{40, 40}, Case{25, 90}}) {
            const QByteArray label =
                QByteArray::number(c.depthM) + " m / " + QByteArray::number(c.timeMin) + " min";
            // One manual entry with a quantity of two. The mapper turns it into two separate
            // cylinders, which the size check below confirms, and the split has to join them
            // again.
            auto tree =
                ostrakel::Duzedurid::setManual(ostrakel::Duzedurid::newTree(ProvMode::ocTech),
                                               {ostrakel::ManualGas{"Air", std::nullopt, 12.0, 2}});
            tree.answers.branch = ostrakel::GasBranch::manual;
            tree.answers.depth = c.depthM;
            tree.answers.time = c.timeMin;
            const auto run = ostrakel::DuzeduridMapper::run(tree, context);
            QCOMPARE(run.input.cylinders.size(), std::size_t(2));
            // The technical planner's kit: the same two cylinders as one twin set.
            ostrakel::PlanInput technical = run.input;
            // Two times 12 L becomes one 24 L set. The levels refer to cylinders by index, so
            // those pointing at the erased second one must be moved to 0, or the plan would refer
            // to a cylinder that is gone.
            technical.cylinders.erase(technical.cylinders.begin() + 1, technical.cylinders.end());
            technical.cylinders[0].volumeL = 24;
            for (auto& level : technical.levels) {
                level.cylinderIndex = 0;
            }
            const auto set = ostrakel::Planning::plan(technical);
            // A dive with enough gas would yield no shortage line at all, and the comparison below
            // would have nothing to compare.
            QVERIFY2(!set.gasUsage.empty() && !set.gasUsage.front().sufficient, label);
            const auto fill =
                ostrakel::fillOf(technical.cylinders[0]).keeping(technical.settings.reserveBar);
            // The 24 L volume is recognised as two cylinders, so the count that follows is in 12 L
            // cylinders and not in sets. Without this the subtraction of 2 further down would mix
            // the two units.
            QCOMPARE(fill.perSet, std::int64_t(2));
            const std::int64_t setCount =
                ostrakel::GasWords::count(set.gasUsage.front().barUsed, fill);
            // Two cylinders are already there, so a count of 2 or less would make the expected
            // text ask for none. With six needed the banner must read "4 more cylinders".
            QVERIFY2(setCount > 2, label);

            // Named as the set, not as the first of two told apart by a number.
            const auto names = ostrakel::CylinderLabels::of(tree, run.input);
            // The label map still numbers the cylinders, so the banner cannot simply print the
            // mapped name; it has to replace it with the quantity and the size.
            QCOMPARE(names.at("duzedurid-c0"), std::string("Air 12 L (1)"));
            const auto split = PlanSummaryText::shortageSplit(run.summary, &run, names);
            // One line for the pair: a second entry would be the banner per cylinder again.
            QVERIFY2(split.need.size() == 1, label);
            const std::string more = "2 × Air 12 L: not enough gas — " +
                                     std::to_string(setCount - 2) + " more cylinders";
            QVERIFY2(split.need[0].find(more) != std::string::npos, split.need[0].c_str());

            // The real widget is built here because its line is put together apart from the
            // banner, and the two have to agree on the count.
            GasLeftBlock block;
            block.show(run.input, run.result, ostrakel::GasRemaining::Scenario::plan, {}, true);
            // Labels are found by object name, so renaming it in the block breaks this lookup. The
            // block owns the returned labels, which stay valid while it is in scope.
            const auto reserves = block.findChildren<QLabel*>("plan.gasLeft.reserve");
            QVERIFY2(reserves.size() == 1, label);
            const std::string reserve = reserves.front()->text().toStdString();
            // The gas-left line names the cylinders to add, as the banner does.
            const std::string count =
                ostrakel::GasWords::moreForUse(set.gasUsage.front().barUsed, fill);
            // Checks the shared helper against the number worked out above before using it as the
            // expected text; otherwise a wrong count in the helper would be accepted in the label
            // too.
            QVERIFY2(count.find(std::to_string(setCount - 2) + " more") != std::string::npos,
                     count.c_str());
            QVERIFY2(reserve.find(count) != std::string::npos, reserve.c_str());
        }
    }

    // Sets up a planner sentence and a reserve code for the same cylinder. The sentence must go
    // because the shortage line says the same, while two other warnings in the list have to
    // survive.
    void onlyTheReserveWarningAShortageReplacesIsDropped() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto run = computed(*session.store, ProvMode::rec, 18, 40);
        QVERIFY(run && !run->input.cylinders.empty());
        const auto& cylinder = run->input.cylinders[0];
        // The usage is replaced by a single row of 250 bar used from cylinder 0, marked as not
        // sufficient, so that it agrees with the sentence built next.
        run->result.gasUsage.clear();
        run->result.gasUsage.emplace_back(0, cylinder.gas.name(), 3000.0, 250.0,
                                          cylinder.startPressureBar - 250, false);
        // Built with the planner's own wording function from the same gas, use, fill and reserve.
        // A typed-out sentence would stop matching as soon as the wording changed.
        const std::string planner = ostrakel::GasWords::reserveText(
            cylinder.gas.name(), 250.0, ostrakel::fillOf(cylinder), run->input.settings.reserveBar);
        // Of the four, the first is dropped, the second becomes the shortage line, and the third
        // and fourth remain, which gives the sizes 1 and 2 below.
        const std::vector<std::string> warnings = {
            "PlanDanger(" + planner + ")", "Reserve(duzedurid-c0,-80)",
            "PlanWarning(Reserve below minimum)", "PlanDanger(gas density high)"};
        const auto split = PlanSummaryText::shortageSplit(summaryWith(warnings), &*run, {});
        QCOMPARE(split.need.size(), std::size_t(1));
        // A warning that merely mentions the reserve is a safety warning of its own: it stays.
        QCOMPARE(split.rest.size(), std::size_t(2));
        // The count alone would also be right if the wrong warning had been dropped, so the
        // remaining lines are searched for the planner's sentence.
        for (const auto& line : split.rest) {
            QVERIFY2(line.find(planner) == std::string::npos, line.c_str());
        }
        // Without a shortage line nothing replaces the planner's warning, so it shows.
        const auto alone =
            PlanSummaryText::shortageSplit(summaryWith({"PlanDanger(" + planner + ")"}), &*run, {});
        QCOMPARE(alone.rest.size(), std::size_t(1));
    }

    // Sorts single warnings into banners or list lines and checks the grade of those in the list.
    // What decides is the warning's id and severity or the code's name, not the words in its text.
    void aCnsPastItsLimitAndTheStopsOnTheLowSetpointAreBannersOfTheirOwn() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        const auto run = computed(*session.store, ProvMode::rec, 18, 40);
        QVERIFY(run);
        // Builds a coded warning with "113" as its one parameter. The head brings the opening
        // bracket, so this adds the closing one.
        const auto code = [](const char* head, ostrakel::WarningSeverity severity, int id) {
            const ostrakel::PlanWarning warning(severity, id, {std::string("113")});
            return head + ostrakel::PlannerWarningCode::argument(warning) + ")";
        };
        using S = ostrakel::WarningSeverity;
        // What becomes of one code: a banner, or a list line that may be marked as a danger. The
        // two are exclusive, so dangerLine stays false for the banner cases.
        struct Case {
            const char* name;
            std::string code;
            bool banner;
            bool dangerLine = false; ///< in the list, graded a danger as the slate marks it
        };
        // "CNS 113 %" as plain text has no id and therefore stays in the list, although it says
        // what the first case says. The bottom ppO2 id appears twice with different severities: as
        // a danger its line is marked, as a warning it is not, so the id does not settle the
        // grade.
        const Case cases[] = {
            {"the plan's CNS past 100 %", code("PlanDanger(", S::danger, 319), true},
            {"the bailout's CNS past 100 %", code("PlanDanger(", S::danger, 28700), true},
            {"a CNS near the limit", code("PlanWarning(", S::warning, 320), false},
            {"another danger", "PlanDanger(gas density high)", false, true},
            {"a text kept before ids", "PlanDanger(CNS 113 %)", false, true},
            // The walk found a bottom ppO2 of 1.80 bar among the orange notes.
            {"a bottom ppO2 past 1.6",
             code("PlanDanger(", S::danger, ostrakel::PlannerText::bottomPpO2High.value), false,
             true},
            {"a bottom ppO2 over its limit",
             code("PlanWarning(", S::warning, ostrakel::PlannerText::bottomPpO2High.value), false},
            // The walk found the stops on the low setpoint named only at the page's foot.
            {"stops on the low setpoint", "LowSpStops(0.7,113)", true},
        };
        for (const auto& c : cases) {
            const auto split = PlanSummaryText::shortageSplit(summaryWith({c.code}), &*run, {});
            QVERIFY2(split.danger.size() == (c.banner ? 1u : 0u), c.name);
            QVERIFY2(split.rest.size() == (c.banner ? 0u : 1u), c.name);
            // restDanger runs parallel to rest, one flag per line. For a banner both are empty;
            // otherwise the expected vector holds the single flag dangerLine.
            QVERIFY2(split.restDanger == std::vector<bool>(split.rest.size(), c.dangerLine),
                     c.name);
            if (c.banner) {
                // 113 is the parameter in the coded banners and the last argument of the setpoint
                // code, so finding it shows that the value reached the text and not just the
                // template.
                QVERIFY2(split.danger.front().find("113") != std::string::npos, c.name);
            }
        }
    }

    // Runs a real cave plan whose gas is short, then checks that the ordinary lines do not repeat
    // what the shortage lines already say.
    void aCaveDecoGasShortIsSaidOnceOnTheResult() {
        // A cave plan's deco gas below its reserve read a shortage line and, beside it, the
        // cave result's warning of the same shortfall.
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        ostrakel::DuzeduridContext c(ostrakel::Units::planningSettings(
                                         ostrakel::PlanSettings{}, ostrakel::UnitSystem::metric),
                                     ostrakel::DiveEnvironment(0, ostrakel::WaterType::fresh));
        auto counter = std::make_shared<int>(0);
        // The same predictable ids as in the twin set test, with a fresh counter for this context.
        c.newId = [counter] {
            ostrakel::Uuid::Bytes b{};
            b[15] = static_cast<std::uint8_t>(++*counter);
            return ostrakel::Uuid(b);
        };
        ostrakel::ManualGas back{"Air", std::nullopt, 12.0, 2};
        // The roles tell the mapper which entry is breathed on the bottom and which one is the
        // deco gas, so the plan does not have to work it out from the mixes.
        back.role = std::string(ostrakel::ManualGas::roleBottom);
        ostrakel::ManualGas deco{"EAN50", 21.0, 4.0, 1};
        deco.role = std::string(ostrakel::ManualGas::roleDeco);
        auto tree = ostrakel::Duzedurid::setManual(ostrakel::Duzedurid::newTree(ProvMode::vizu),
                                                   {back, deco});
        tree.answers.branch = ostrakel::GasBranch::manual;
        tree.answers.depth = 20;
        tree.answers.time = 30;
        tree.answers.routeOn = true;
        tree.answers.routeEntry = 6;
        tree.answers.routePenetration = 500;
        const auto run = ostrakel::DuzeduridMapper::run(tree, c);
        // A failed cave plan would have no reserve warning to repeat, and the search below would
        // pass without having tested anything.
        QVERIFY(run.vizu && !run.vizu->error);
        const auto split = PlanSummaryText::shortageSplit(run.summary, &run, {});
        // Must hold before the loop: the missing phrase proves the point only when a shortage line
        // has taken its place.
        QVERIFY(!split.need.empty());
        for (const auto& line : split.rest) {
            // The phrase is the English wording, which is why the language is set before the plan
            // is run and split.
            QVERIFY2(line.find("deco-gas reserve") == std::string::npos, line.c_str());
        }
    }

    // Russian picks one of three noun forms from the number, so the cases cover the last digits
    // and the teens that break their pattern.
    void russianShortagesTakeTheirPlural() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("ru");
        Folders folders;
        Session session(folders);
        auto run = computed(*session.store, ProvMode::rec, 18, 40);
        QVERIFY(run && !run->input.cylinders.empty());
        // With a start pressure of 1 bar, a shortage of N bar has to come out as N more cylinders,
        // so the number in the code chooses the plural directly: -21 must end in "21 баллон".
        run->input.cylinders[0].startPressureBar = 1;
        struct Case {
            int count;
            const char* word;
        };
        // 1, 21 and 101 take the singular, 2, 4 and 22 the second form. 11, 12, 14, 111 and 112
        // take the third form although their last digits are 1, 2 and 4, so a rule that looks at
        // the last digit alone fails here.
        const Case cases[] = {{1, "баллон"},    {21, "баллон"},    {101, "баллон"},
                              {2, "баллона"},   {4, "баллона"},    {22, "баллона"},
                              {5, "баллонов"},  {11, "баллонов"},  {12, "баллонов"},
                              {14, "баллонов"}, {111, "баллонов"}, {112, "баллонов"}};
        for (const auto& c : cases) {
            const std::string code = "Reserve(duzedurid-c0,-" + std::to_string(c.count) + ")";
            const auto split = PlanSummaryText::shortageSplit(summaryWith({code}), &*run, {});
            QVERIFY(split.need.size() == 1);
            const std::string tail = std::to_string(c.count) + " " + c.word;
            const auto& line = split.need[0];
            // The end of the line is compared because "баллон" is the beginning of the other two
            // forms and a plain search would accept them. The length is tested first: the
            // subtraction is unsigned and would wrap for a line shorter than the tail.
            QVERIFY2(line.size() >= tail.size() &&
                         line.compare(line.size() - tail.size(), tail.size(), tail) == 0,
                     line.c_str());
        }
    }

    // Minutes are taken up to the whole minute and the dose truncated, as the slate, the list
    // and the technical planner show them, so no tile reads one less than they do.
    void tilesCountAsTheOtherOutputsAndWarnOnTheUnroundedCns() {
        // Runs the same summary through an open-circuit and a cave mode, then through the
        // recreational mode whose second tile shows the no-stop limit instead of the time to
        // surface.
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        struct Case {
            double runtime;
            double cns;
            double otu;
            const char* runtimeText;
            const char* cnsText;
            const char* otuText;
            bool orange;
        };
        // 44.49 goes up to 45, but 44.0004 stays 44, so a tiny excess does not cost a minute. The
        // CNS turns orange above 40 by its unrounded value: 40.0000001 still reads "40" and is
        // orange, exactly 40 is not. OTU loses its fraction, 111.6 reading "111", and a CNS of -3
        // is shown as 0.
        const Case cases[] = {
            {44.5, 40, 12.5, "45", "40", "12", false},
            {44.49, 40.5, 111.6, "45", "41", "111", true},
            {44.0004, 40.0000001, 112.3, "44", "40", "112", true},
            {10, -3, 0, "10", "0", "0", false},
        };
        for (const auto& c : cases) {
            ostrakel::PlanSummary s{c.runtime, 7.4, c.cns, c.otu};
            // The order of the tiles is fixed: run time, time to surface or no-stop limit, CNS,
            // OTU. The checks here address them by index.
            const auto t = PlanSummaryText::tiles(s, ProvMode::ocTech);
            QCOMPARE(t[0].value, std::string(c.runtimeText));
            QCOMPARE(t[2].value, std::string(c.cnsText));
            QCOMPARE(t[2].warn, c.orange);
            QCOMPARE(t[1].title, std::string("TTS"));
            // A cave plan's tile is its time from the target, as its time lines name it: in
            // minutes and seconds.
            const auto cave = PlanSummaryText::tiles(s, ProvMode::vizu);
            QCOMPARE(cave[1].title, ostrakel::PT::ttsTitle(ProvMode::vizu));
            // Value and unit are joined again because the tile splits the clock text in two;
            // together they must give back the formatter's string unchanged.
            QCOMPARE(cave[1].value + " " + cave[1].unit, ostrakel::PlanFormatter::momentClock(7.4));
            QCOMPARE(cave[0].value + " " + cave[0].unit,
                     ostrakel::PlanFormatter::momentClock(c.runtime));
            QCOMPARE(t[1].value, std::string("8"));
            // 7.4 minutes reads 8, and the formatter's own text must begin with the same digits,
            // which ties the tile to the other outputs and not just to a literal.
            QCOMPARE(t[1].value, ostrakel::PlanFormatter::clock(7.4).substr(0, t[1].value.size()));
            QCOMPARE(t[3].value, std::string(c.otuText));
            QCOMPARE(t[3].unit, std::string());
        }
        // Neither a remaining time nor a limit is set, so the tile shows a dash while keeping its
        // unit.
        ostrakel::PlanSummary rec{30, 0, 5, 3};
        auto t = PlanSummaryText::tiles(rec, ProvMode::rec);
        QCOMPARE(t[1].title, std::string("NDL"));
        QCOMPARE(t[1].value, std::string("\u2014"));
        QCOMPARE(t[1].unit, std::string("min"));
        // The tile names the no-stop limit of the depth, the recreational planner's figure: a
        // dive planned to its limit has 0 minutes left, not a limit of 0. Past the limit no
        // time is left to count: a word in orange, never a negative time. A summary older
        // than the limit it carries shows none.
        struct Ndl {
            std::optional<std::int64_t> left;
            std::optional<std::int64_t> limit;
            const char* language;
            const char* value;
            const char* unit;
            bool orange;
        };
        // While time is left, the value comes from the limit: 14 left of 52 shows 52. A negative
        // remainder switches to the word and drops the unit, so -1 of 30 does not read "30 min". 0
        // left is still within the limit and stays uncoloured.
        const Ndl ndls[] = {
            {0, 45, "en", "45", "min", false},
            {14, 52, "en", "52", "min", false},
            {14, std::nullopt, "en", "\u2014", "min", false},
            {-1, 30, "en", "used up", "", true},
            {-12, 20, "ru", "исчерпан", "", true},
            {25, 60, "ru", "60", "мин", false},
        };
        for (const auto& c : ndls) {
            ostrakel::I18n::setLanguage(c.language);
            // The summary is reused, so both fields are written for each case; leaving one out
            // would carry the previous case's limit over.
            rec.ndl = c.left;
            rec.noStopLimit = c.limit;
            t = PlanSummaryText::tiles(rec, ProvMode::rec);
            QCOMPARE(t[1].value, std::string(c.value));
            QCOMPARE(t[1].unit, std::string(c.unit));
            QCOMPARE(t[1].warn, c.orange);
        }
        // Set again so that the title checks do not depend on which language the last row of the
        // table used.
        ostrakel::I18n::setLanguage("ru");
        t = PlanSummaryText::tiles(rec, ProvMode::rec);
        QCOMPARE(t[0].title, std::string("Ран-тайм"));
        QCOMPARE(t[0].unit, std::string("мин"));
    }

    // Compares the tile with two forms of the remaining-time line, the short chip and the full
    // sentence, in three languages.
    void aCaveDivesTimeToSurfaceTileIsNamedAsItsTimeLines() {
        // The tile read "TTS 84" beside "From the target back to the surface: 84 min" and the
        // technical planner's "Back 84 min": one figure under three names.
        LocaleGuard locale;
        for (const char* language : {"en", "ru", "zh-Hant"}) {
            ostrakel::I18n::setLanguage(language);
            // The context is built anew for each language, and its id counter starts over with it,
            // so the three runs plan the same tree with the same ids.
            ostrakel::DuzeduridContext c(
                ostrakel::Units::planningSettings(ostrakel::PlanSettings{},
                                                  ostrakel::UnitSystem::metric),
                ostrakel::DiveEnvironment(0, ostrakel::WaterType::fresh));
            auto counter = std::make_shared<int>(0);
            c.newId = [counter] {
                ostrakel::Uuid::Bytes b{};
                b[15] = static_cast<std::uint8_t>(++*counter);
                return ostrakel::Uuid(b);
            };
            auto tree = ostrakel::Duzedurid::newTree(ProvMode::vizu);
            tree.answers.depth = 20;
            tree.answers.time = 30;
            tree.answers.routeOn = true;
            tree.answers.routeEntry = 6;
            tree.answers.routePenetration = 1000;
            const auto run = ostrakel::DuzeduridMapper::run(tree, c);
            // The route must turn at a target. A through trip has no time back from one and is
            // covered by the next test.
            QVERIFY(run.vizu && !run.vizu->error && !run.vizu->through);
            const auto tile = PlanSummaryText::tiles(run.summary, ProvMode::vizu)[1];
            const std::string chip = ostrakel::VizuTimePresentation::remainingLine(*run.vizu, true);
            // Checked twice on purpose: first against the summary's raw time to surface, then
            // against the tile's value and unit, so both the figure and the way it is split are
            // pinned.
            QCOMPARE(chip,
                     tile.title + " " + ostrakel::PlanFormatter::momentClock(run.summary.tts));
            QCOMPARE(chip, tile.title + " " + tile.value + " " + tile.unit);
            const std::string line =
                ostrakel::VizuTimePresentation::remainingLine(*run.vizu, false);
            QVERIFY2(line.find(tile.title) != std::string::npos, line.c_str());
        }
    }

    // Plans the same tree as an ordinary route and as a traverse and compares the two tiles,
    // because a tile checked alone could still carry the ordinary title.
    void aThroughTripsTimeToSurfaceTileCountsFromTheExit() {
        // A line swum from one entrance out of another read "TTS from the target 40" beside "The
        // TTS from the target is not known for this route": it has no target to turn at, and
        // its figure is the time after the exit that the time line names.
        LocaleGuard locale;
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            double depthM;
        };
        const Case cases[] = {{"en", ostrakel::UnitSystem::metric, 20},
                              {"ru", ostrakel::UnitSystem::imperial, 30},
                              {"de", ostrakel::UnitSystem::metric, 30}};
        for (const auto& k : cases) {
            ostrakel::I18n::setLanguage(k.language);
            const ostrakel::tests::ScopedUnits units(k.units);
            // The planning settings are made for the case's unit system, the same one the texts
            // are shown in.
            ostrakel::DuzeduridContext c(
                ostrakel::Units::planningSettings(ostrakel::PlanSettings{}, k.units),
                ostrakel::DiveEnvironment(0, ostrakel::WaterType::fresh));
            auto counter = std::make_shared<int>(0);
            c.newId = [counter] {
                ostrakel::Uuid::Bytes b{};
                b[15] = static_cast<std::uint8_t>(++*counter);
                return ostrakel::Uuid(b);
            };
            auto tree = ostrakel::Duzedurid::newTree(ProvMode::vizu);
            tree.answers.depth = k.depthM;
            tree.answers.time = 30;
            tree.answers.routeOn = true;
            tree.answers.routeEntry = 6;
            tree.answers.routePenetration = 1000;
            // The untouched route, kept as the counterpart for the title comparison.
            const auto line = ostrakel::DuzeduridMapper::run(tree, c);
            // Mapping and running are done separately so that the route kind can be changed in
            // between. The mapped plan is moved into the run, so it must not be read afterwards.
            auto mapped = ostrakel::DuzeduridMapper::mapped(tree, c);
            QVERIFY(mapped.input.vizu);
            mapped.input.vizu.mutate().routeKind = ostrakel::VizuRouteKind::traverse;
            const auto through = ostrakel::DuzeduridMapper::runMapped(tree, c, std::move(mapped));
            // Confirms that the change of kind took effect; otherwise both runs would be the same
            // route.
            QVERIFY2(through.vizu && !through.vizu->error && through.vizu->through, k.language);
            QVERIFY(line.vizu && !line.vizu->error && !line.vizu->through);

            // The last argument tells the tiles that this is a through trip; the summary's numbers
            // are passed on as they are.
            const auto tile = PlanSummaryText::tiles(through.summary, ProvMode::vizu, true)[1];
            const auto lineTile = PlanSummaryText::tiles(line.summary, ProvMode::vizu)[1];
            QVERIFY2(tile.title != lineTile.title, tile.title.c_str());
            QCOMPARE(tile.title, ostrakel::PT::ttsTitle(ProvMode::vizu, true));
            // The remaining line says this route has no time from a target; the tile names none.
            const std::string remaining =
                ostrakel::VizuTimePresentation::remainingLine(*through.vizu, false);
            // The sentence does contain the ordinary title, since it says that this time is not
            // known for the route. The through trip's own title must be absent from it.
            QVERIFY2(remaining.find(lineTile.title) != std::string::npos, remaining.c_str());
            QVERIFY2(remaining.find(tile.title) == std::string::npos, remaining.c_str());
            // Its figure is the time line's after the exit, and the time to surface of the
            // totals.
            const auto& times = through.vizu->times;
            // The seconds come from the presented times and not from the raw ones, so the tile is
            // held to the figure the diver reads in the time line.
            const auto shown = ostrakel::VizuTimePresentation::shown(times);
            QVERIFY(shown);
            const std::string afterExit =
                ostrakel::PlanFormatter::secondsClock(shown->afterExitSec);
            QCOMPARE(tile.value + " " + tile.unit, afterExit);
            const auto timeLine = PlanSummaryText::caveTimeLine(through);
            QVERIFY(timeLine);
            QVERIFY2(timeLine->find(afterExit) != std::string::npos, timeLine->c_str());
            const auto totals = ostrakel::VizuTimePresentation::totals(*through.vizu, false);
            QVERIFY2(totals[1].find(afterExit) != std::string::npos, totals[1].c_str());
        }
    }

    // Uses a gas name that cannot be read so that planning stops with an error, then corrects it
    // and checks that the figures and the step's colour recover.
    void aPlanStoppedAtAnUnreadableAnswerShowsNoFigures() {
        // "xyz" as the gas read "Runtime 0 min, CNS 0, OTU 0" beside "not recognised", under a
        // green step.
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        auto tree = ostrakel::Duzedurid::newTree(ProvMode::rec);
        tree.answers.recGas = "xyz";
        // With the tree's steps marked as filled, a red step can be put down to its answer and not
        // to a step left undone.
        for (const auto node : ostrakel::Duzedurid::nodes(tree)) {
            tree.filled.insert(node);
        }
        tree.current = ostrakel::ProvNode::plan;
        const ostrakel::DuzeduridContext context(
            ostrakel::PlanSettings{}, ostrakel::DiveEnvironment(0, ostrakel::WaterType::salt));
        const auto run = ostrakel::DuzeduridMapper::run(tree, context);
        QVERIFY(run.result.error);
        // The summary of a failed run holds no figures, and its zeros would otherwise read as a
        // dive of 0 minutes. Dashes are required in both modes, without an orange tile.
        for (const auto mode : {ProvMode::rec, ProvMode::ocTech}) {
            for (const auto& tile : PlanSummaryText::tiles(run.summary, mode)) {
                QCOMPARE(tile.value, std::string("\u2014"));
                QVERIFY(!tile.warn);
            }
        }
        // Captures the tree by reference, so the call after the gas is corrected sees the new
        // answer. A node without a row gives secondary, which matches neither red nor green and so
        // fails the checks.
        const auto colourOf = [&tree](ostrakel::ProvNode node) {
            for (const auto& row : StepTreeRules::rows(tree, std::nullopt)) {
                if (row.node == node) {
                    return row.colour;
                }
            }
            return StepTreeRules::Colour::secondary;
        };
        QCOMPARE(colourOf(ostrakel::ProvNode::rgas), StepTreeRules::Colour::red);
        // The colour is judged step by step: the unreadable gas does not turn the depth and time
        // step red.
        QCOMPARE(colourOf(ostrakel::ProvNode::dt), StepTreeRules::Colour::green);
        // Read, the gas plans its dive and the step is complete again.
        tree.answers.recGas = "EAN32";
        const auto planned = ostrakel::DuzeduridMapper::run(tree, context);
        QVERIFY(!planned.result.error);
        QVERIFY(PlanSummaryText::tiles(planned.summary, ProvMode::rec)[0].value != "\u2014");
        QCOMPARE(colourOf(ostrakel::ProvNode::rgas), StepTreeRules::Colour::green);
    }

    // Presses the quick edit's steps near both ends of the ranges, 3 to 150 m and 1 to 300
    // minutes, first in metric and then in imperial units.
    void quickEditKeepsItsBoundsInBothUnitSystems() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        ostrakel::TreeAnswers a(30, 30);
        // Sets both values and returns a copy, so the two results compared with timeUp below are
        // independent of each other. The other answers stay as constructed.
        const auto at = [&](double depth, double time) {
            a.depth = depth;
            a.time = time;
            return a;
        };
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        QCOMPARE(PlanSummaryText::depthDown(at(4, 30)).depth, 3.0);
        QCOMPARE(PlanSummaryText::depthDown(at(3, 30)).depth, 3.0);
        QCOMPARE(PlanSummaryText::depthUp(at(148, 30)).depth, 150.0);
        QCOMPARE(PlanSummaryText::depthUp(at(150, 30)).depth, 150.0);
        QCOMPARE(PlanSummaryText::timeDown(at(30, 3)).time, 1.0);
        QCOMPARE(PlanSummaryText::timeUp(at(30, 298)).time, 300.0);
        QCOMPARE(PlanSummaryText::timeUp(at(30, 300)).time, 300.0);
        // Compares the whole answers: at the upper bound the step must leave everything as it was,
        // not just the time.
        QVERIFY(PlanSummaryText::timeUp(at(30, 300)) == at(30, 300));
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        // An imperial step is 10 ft, which is 3.048 m, so 30 m becomes 33.048 m. Depths stay
        // stored in metres, and the tolerance absorbs floating-point error.
        QVERIFY(std::abs(PlanSummaryText::depthUp(at(30, 30)).depth - 33.048) < 1e-9);
        // The bounds stay metric: 5 - 3.048 = 1.952 m is raised to 3 m, and 149 + 3.048 = 152.048
        // m is cut to 150 m.
        QCOMPARE(PlanSummaryText::depthDown(at(5, 30)).depth, 3.0);
        QCOMPARE(PlanSummaryText::depthUp(at(149, 30)).depth, 150.0);
        // 12.25 is exact in binary and therefore a true tie, which must go up to 12.3; rounding
        // half to even would give 12.2. Whole minutes show no decimal.
        QCOMPARE(PlanSummaryText::minutesText(12.25), std::string("12.3 min"));
        QCOMPARE(PlanSummaryText::minutesText(25), std::string("25 min"));
        ostrakel::I18n::setLanguage("ru");
        QCOMPARE(PlanSummaryText::minutesText(12.25), std::string("12,3 мин"));
    }

    // Plans a rebreather dive once and renders its table in three languages. Because the run is
    // not repeated, the gas names and decimal marks have to be made when the table is built, not
    // taken over from the plan.
    void rebreatherStopsNameGasAndSetpointInTheLanguage() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto& model = session.store->guided().duzedurid();
        // The mode and the branch are selected before the gases and the diluent step are filled
        // in, and the plan is computed from the same store afterwards.
        model.selectMode(ProvMode::ccrTech);
        model.selectBranch(ProvMode::ccrTech, ostrakel::GasBranch::manual);
        model.setManual(ProvMode::ccrTech, {ostrakel::ManualGas{"Air", {}, 11.1, 1, 200},
                                            ostrakel::ManualGas{"EAN50", 21.0, 7.0, 1, 200}});
        // The callback gets the answers by value, so the changed copy has to be returned or the
        // edit is lost.
        model.edit(ProvMode::ccrTech, ostrakel::ProvNode::dil, [](ostrakel::TreeAnswers a) {
            a.diluent = "Air";
            a.setpointLow = 0.7;
            a.setpointHigh = 1.2;
            a.spDescentDepth = 10;
            a.spAscentDepth = 6;
            a.diluentVolumeL = 3;
            a.o2VolumeL = 3;
            a.o2Bar = 200;
            return a;
        });
        const auto run = computed(*session.store, ProvMode::ccrTech, 40, 30);
        QVERIFY(run);
        const auto english = PlanSummaryText::stopsTable(run->result, &run->input);
        QVERIFY(!english.rows.empty());
        // Rows on the loop carry " SP " before the setpoint. Without one such row the decimal
        // checks below would be skipped unnoticed.
        const bool anyLoop =
            std::any_of(english.rows.begin(), english.rows.end(),
                        [](const auto& r) { return r.gas.find(" SP ") != std::string::npos; });
        QVERIFY2(anyLoop, "a rebreather plan has rows on the loop");
        struct Case {
            const char* language;
            const char* air;
        };
        for (const auto& c : {Case{"ru", "Воздух"}, Case{"de", "Luft"}}) {
            ostrakel::I18n::setLanguage(c.language);
            const auto shown = PlanSummaryText::stopsTable(run->result, &run->input);
            // The rows are paired by index below, so equal counts are needed before
            // english.rows[i] may be read.
            QCOMPARE(shown.rows.size(), english.rows.size());
            // The Russian table's heads are Russian words, the run time's too.
            if (std::string_view(c.language) == "ru") {
                const auto& h = shown.header;
                for (const auto& head : {h.depth, h.time, h.runtime, h.gas}) {
                    // Cyrillic letters are UTF-8 bytes of 0x80 and above, so the search is for
                    // leftover Latin letters. The cast is needed because isalpha is undefined for
                    // a negative char.
                    QVERIFY2(std::none_of(head.begin(), head.end(),
                                          [](char ch) {
                                              return std::isalpha(static_cast<unsigned char>(ch)) !=
                                                     0;
                                          }),
                             head.c_str());
                }
            }
            for (std::size_t i = 0; i < shown.rows.size(); ++i) {
                const auto& gas = shown.rows[i].gas;
                const auto& en = english.rows[i].gas;
                const auto sp = en.find(" SP ");
                if (sp != std::string::npos) {
                    // The English text must have a point after the setpoint mark; that makes the
                    // missing point and the comma in the other language a real change.
                    QVERIFY2(en.find('.', sp) != std::string::npos, en.c_str());
                    QVERIFY2(gas.find('.') == std::string::npos, gas.c_str());
                    QVERIFY2(gas.find(',') != std::string::npos, gas.c_str());
                }
                if (en.starts_with("Air")) {
                    QVERIFY2(gas.starts_with(c.air), gas.c_str());
                }
                // Searched across the whole text, since the name could also stand further in than
                // the beginning.
                QVERIFY2(gas.find("Air") == std::string::npos, gas.c_str());
            }
        }
    }

    // Goes through the table row by row and expects the note exactly where a depth is held for
    // less than a minute on a dive without decompression stops, and nowhere else.
    void aHoldOfSecondsSaysItWaitsToTheWholeMinute() {
        // 18 m for 45 min on air: "3 m 0:47" stood as a stop under "No deco stops". The row is
        // the grid's wait to a whole minute of run time and says so; the closing stays true.
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
        };
        const Case cases[] = {{"en", ostrakel::UnitSystem::metric},
                              {"ru", ostrakel::UnitSystem::metric},
                              {"en", ostrakel::UnitSystem::imperial}};
        for (const auto& c : cases) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            Folders folders;
            Session session(folders);
            auto run = computed(*session.store, ProvMode::rec, 18, 45);
            QVERIFY(run && !run->result.error);
            // The walked dive's GF 40/85 leaves it without a decompression stop.
            run->input.settings.model = ostrakel::DecoModel::buhlmannGF(40, 85);
            // Planned again after the model changed, so that input and result belong together when
            // both are handed to the table.
            run->result = ostrakel::Planning::plan(run->input);
            QVERIFY(!run->result.error);
            // The premise of the case: with a decompression stop in the plan, a row of seconds
            // would be part of the schedule and carry no note.
            QVERIFY(!ostrakel::PlanFormatter::hasDecoStops(run->result));
            const auto table = PlanSummaryText::stopsTable(run->result, &run->input);
            // Fetched after the language is set, as the note is compared as shown text.
            const std::string wait = PlanSummaryText::word(PlanSummaryText::Word::wholeMinute);
            std::size_t short_ = 0;
            for (const auto& row : table.rows) {
                // "0:47" counts as a hold of seconds, while "0:00" is no wait at all.
                const bool seconds = row.time.starts_with("0:") && row.time != "0:00";
                // Rows whose depth begins with an up or down arrow are ascents and descents. They
                // may last seconds too, but nobody waits there.
                const bool depthRow =
                    !row.depth.starts_with("\u2191") && !row.depth.starts_with("\u2193");
                const bool noted =
                    std::find(row.notes.begin(), row.notes.end(), wait) != row.notes.end();
                if (seconds && depthRow) {
                    ++short_;
                    QVERIFY2(noted,
                             (std::string(c.language) + ": " + row.depth + " " + row.time).c_str());
                } else {
                    QVERIFY2(!noted, (row.depth + " " + row.time).c_str());
                }
            }
            // At least one such hold must have occurred; otherwise the loop has only shown that no
            // note is misplaced.
            QVERIFY2(short_ > 0, c.language);
            QVERIFY(table.closing);
            // On a decompression dive a row of seconds is a stop of the schedule, not a wait.
            const auto tech = ostrakel::PlanInput::sampleTech();
            const auto deco = ostrakel::Planning::plan(tech);
            QVERIFY(!deco.error && ostrakel::PlanFormatter::hasDecoStops(deco));
            for (const auto& row : PlanSummaryText::stopsTable(deco, &tech).rows) {
                QVERIFY2(std::find(row.notes.begin(), row.notes.end(), wait) == row.notes.end(),
                         (row.depth + " " + row.time).c_str());
            }
        }
        // The last case is imperial, so metric is put back for the tests that run after this one.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    // A plan's default name already begins with its mode title, so putting the mode in front again
    // would say it twice.
    void todayLineNamesTheModeOnce() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        for (const auto mode : {ProvMode::rec, ProvMode::ocTech, ProvMode::ccrTech}) {
            const std::string title = ostrakel::PlanCodes::modeTitle(mode, false);
            // With the last argument false the name is the default one, title included.
            const std::string bare =
                PlanSummaryText::todayLine(mode, title + " · 30 m / 25 min", false);
            // 14 is the length of " 30 m / 25 min" with its leading space. The size is compared
            // first because the subtraction in substr is unsigned and would wrap on a shorter
            // line.
            QVERIFY2(bare.size() > 14 && bare.substr(bare.size() - 14) == " 30 m / 25 min",
                     bare.c_str());
            QVERIFY2(bare.find(title + " · " + title) == std::string::npos, bare.c_str());
            // With the last argument true the name is kept whole, so the site must still stand
            // behind a separator together with its depth and time.
            const std::string site =
                PlanSummaryText::todayLine(mode, "Blue Hole · 30 m / 25 min", true);
            QVERIFY(site.find(" · Blue Hole · 30 m / 25 min") != std::string::npos);
        }
    }
};

// The class is declared in a .cpp file, so its meta-object code comes from the .moc include at the
// end of the file. Without that include the slots would not be known to Qt and the program would
// not link.
TREVANOR_QT_MAIN(PlanSummaryTextTest)
} // namespace trevanor::tests::plan_summary_text_test
#include "plan_summary_text_test.moc"
