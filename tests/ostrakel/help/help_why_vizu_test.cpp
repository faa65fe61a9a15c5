// Why-chains of cave results: the track's verdict and the reasons behind it.
#include "ostrakel/help/help_why.hpp"

#include "tests/ostrakel/help/help_why_fixture.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace ostrakel_tests::help_why_vizu_test_cpp {

namespace {

using namespace ostrakel;
namespace fx = ostrakel::testing;
using HelpWhy::Kind;
using ostrakel::testing::find;
using ostrakel::testing::kindsOf;
using VizuVerdict::Level;

// Checks the chain of reasons that HelpWhy::vizu derives from a calculated cave result: its level,
// headline, texts, linked parameter cards and the order of its items. Each test calculates a
// fixture line, then often overwrites fields of the result or its input by hand, so that a rare
// state can be reached without a dive that produces it. The edited result goes back through
// HelpWhy::vizu, and kindsOf and find pick the items to compare. Expected texts mostly come from
// the same text and format helpers, so a reworded sentence needs no change here, while literal
// figures such as "20 bar" rely on the language and units the fixture sets.
class HelpWhyVizu : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so a test that switches the language
    // in its own body does not affect the next one.
    tests::ScopedLanguage en{"en"};
    tests::ScopedUnits metric{UnitSystem::metric};
};

// Two ways to have no track: a result whose main run is gone, and a plan whose calculation ends in
// an error. Both must still give one item to show, not an empty chain.
TEST_F(HelpWhyVizu, FailedOrUntrackedResultsAreOneRedError) {
    auto result = fx::calculated(fx::comfortableLine());
    // Only the run is dropped and no error is set, so the reason has no message to quote and shows
    // a dash in its place.
    result.mainRun.reset();
    const auto chain = HelpWhy::vizu(result);
    EXPECT_TRUE(chain.vizu);
    EXPECT_EQ(chain.level, Level::red);
    ASSERT_EQ(chain.items.size(), 1u);
    EXPECT_EQ(chain.items[0].text, HelpText::text("why.error", "—"));
    EXPECT_EQ(chain.items[0].params, (std::vector<std::string>{"route"}));

    PlanInput traverse = fx::comfortableLine();
    // Changing the route kind alone makes this otherwise comfortable line fail, which gives a real
    // error text to compare with.
    traverse.vizu.mutate().routeKind = VizuRouteKind::traverse;
    const auto failed = fx::calculated(traverse);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(HelpWhy::vizu(failed).items[0].text, HelpText::text("why.error", *failed.error));
}

TEST_F(HelpWhyVizu, AComfortableLineIsGreen) {
    const auto result = fx::calculated(fx::comfortableLine());
    const auto chain = HelpWhy::vizu(result);
    EXPECT_EQ(chain.level, Level::green);
    EXPECT_FALSE(chain.gated);
    const auto track = VizuTrack::of(result);
    // The chain must carry the verdict's own headline, so that the explanation cannot disagree
    // with what the track shows.
    EXPECT_EQ(chain.headline, VizuVerdict::shown(*track, result).headline);
    EXPECT_EQ(kindsOf(chain), (std::vector<Kind>{Kind::target, Kind::ok, Kind::deco}));
    EXPECT_EQ(chain.items[0].text, HelpText::text("why.target", VizuFormat::metres(120)));
    // Only the leading parameters are pinned here: the rule's card comes before the reserve's, and
    // further cards may follow.
    EXPECT_EQ(chain.items[0].params.front(), "turn_rule");
    EXPECT_EQ(chain.items[0].params[1], "turn_reserve");
    EXPECT_EQ(chain.items[1].params, (std::vector<std::string>{"back_reserve"}));
    EXPECT_EQ(chain.word(Level::green), I18n::text(2771));
}

// A line that runs out of gas gives several red reasons at once, so this test covers both the
// reasons and their order. The second half repeats it without the checks.
TEST_F(HelpWhyVizu, AShortLineExplainsItsTurnAndItsGas) {
    const auto result = fx::calculated(fx::ocLine());
    const auto chain = HelpWhy::vizu(result);
    EXPECT_EQ(chain.level, Level::red);
    const auto turn = find(chain, Kind::ruleTurn);
    ASSERT_TRUE(turn);
    // The sentence names the turn rule and the distance from which the track turns red, so the
    // reason and the drawn track have to agree on that distance.
    EXPECT_EQ(turn->text, HelpText::text("why.rule_turn", VizuFormat::ruleName(*result.input.vizu),
                                         VizuFormat::metres(*VizuTrack::of(result)->redFromM())));
    EXPECT_TRUE(find(chain, Kind::empty));
    const auto oog = find(chain, Kind::oog);
    ASSERT_TRUE(oog);
    EXPECT_EQ(oog->params.front(), "oog_pair_factor");
    // Red first, then green, each in the order produced.
    EXPECT_EQ(chain.items.back().kind, Kind::deco);

    // The second argument leaves the checks out. The chain then says that they are pending, and
    // has no scenario rows to draw an out-of-gas reason from.
    const auto unchecked = HelpWhy::vizu(fx::calculated(fx::ocLine(), false));
    const auto kinds = kindsOf(unchecked);
    const auto pending = std::find(kinds.begin(), kinds.end(), Kind::pending);
    ASSERT_NE(pending, kinds.end());
    // The pending item has a red reason directly before it and a green one directly after it, so
    // it marks the border between the two groups.
    EXPECT_EQ(unchecked.items[static_cast<std::size_t>(pending - kinds.begin()) - 1].level,
              Level::red);
    EXPECT_EQ(unchecked.items[static_cast<std::size_t>(pending - kinds.begin()) + 1].level,
              Level::green);
    EXPECT_FALSE(find(unchecked, Kind::oog)) << "no scenarios without the checks";
}

// Each block overrides one part of a calculated result and checks which reason takes the place of
// the usual turn or target reason. The base result is copied before each edit, so the rock-bottom
// block starts from an untouched one.
TEST_F(HelpWhyVizu, ThroughTripsRockBottomAndTightMargins) {
    const auto base = fx::calculated(fx::ocLine());
    auto invalid = base;
    // A through trip that is not valid replaces both the turn and the target reasons. Its text
    // gives the way back first and the way forward second, here 80 m and 150 m.
    invalid.through = VizuThrough::Info{.backM = 80, .backRt = 4, .forwardM = 150, .valid = false};
    auto chain = HelpWhy::vizu(invalid);
    EXPECT_EQ(find(chain, Kind::noReturn)->text,
              HelpText::text("why.no_return", VizuFormat::metres(80), VizuFormat::metres(150)));
    EXPECT_FALSE(find(chain, Kind::ruleTurn));
    EXPECT_FALSE(find(chain, Kind::target));

    auto valid = fx::calculated(fx::comfortableLine());
    // A valid through trip with a point of no return counts as good news: the item is green and
    // stands in for the target reason.
    valid.through = VizuThrough::Info{.pnrM = 70.0, .valid = true};
    chain = HelpWhy::vizu(valid);
    EXPECT_EQ(find(chain, Kind::pnr)->level, Level::green);
    EXPECT_FALSE(find(chain, Kind::target));

    auto rockBottom = base;
    // Only the limit is switched, so the distance the rule alone would allow stays in ruleM, and
    // the text must still mention it beside the rock-bottom reason.
    rockBottom.turn->limit = Vizu::TurnLimit::rockBottom;
    chain = HelpWhy::vizu(rockBottom);
    const auto rb = find(chain, Kind::rockBottom);
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->params.front(), "oog_pair_factor");
    EXPECT_NE(rb->text.find(VizuFormat::metres(rockBottom.turn->ruleM)), std::string::npos);

    PlanInput tight = fx::comfortableLine();
    // The end pressure is read from the unchanged line first, because the reserve is derived from
    // it. An end of 100.4 bar would give round(90.4) = 90 bar, stored as 90/232 of the fill. The
    // margin of 10.4 bar then reads "10 bar". For other ends it lies between 9.5 and 10.5 bar.
    const auto easyEnd = *VizuTrack::of(fx::calculated(fx::comfortableLine()))->backEndBar();
    // A whole-bar reserve, which its rounding keeps, 10 bar below the end to the nearest bar.
    tight.vizu.mutate().backReserveFraction = std::round(easyEnd - 10) / 232;
    const auto tightItem = find(HelpWhy::vizu(fx::calculated(tight)), Kind::tight);
    ASSERT_TRUE(tightItem);
    EXPECT_EQ(tightItem->level, Level::yellow);
    EXPECT_EQ(tightItem->text, HelpText::text("why.tight", "10 bar"));
}

// Three separate parts share this test, and the result is calculated afresh before each, so that
// edits from one part do not leak into the next.
TEST_F(HelpWhyVizu, StagesScenariosAndLostStages) {
    auto result = fx::calculated(fx::comfortableLine());
    // Both stages use cylinder 0 and hold less than their rule asks, by 10 and by 50 bar, yet a
    // single reason is expected, with the label for index 0.
    result.stages = {
        Vizu::StageInfo{.stage = 0, .cylinderIndex = 0, .ruleBar = 150, .actualBar = 140},
        Vizu::StageInfo{.stage = 1, .cylinderIndex = 0, .ruleBar = 150, .actualBar = 100}};
    auto chain = HelpWhy::vizu(result);
    const auto kinds = kindsOf(chain);
    ASSERT_EQ(std::count(kinds.begin(), kinds.end(), Kind::stageOver), 1);
    EXPECT_EQ(
        find(chain, Kind::stageOver)->text,
        HelpText::text("why.stage_over", Vizu::stageLabel(result.input, *result.input.vizu, 0)));

    result = fx::calculated(fx::comfortableLine());
    // Rows that all pass give no out-of-gas reason, even though the list is there.
    result.outOfGas = std::vector<Vizu::ScenarioRow>{{.ok = true}, {.ok = true}};
    EXPECT_FALSE(find(HelpWhy::vizu(result), Kind::oog));
    result.outOfGas->push_back({.ok = false, .hazard = "Silt-out at the restriction"});
    // The row marked worst supplies the text although another failing row stands before it, so the
    // choice follows the mark and not the position.
    result.outOfGas->push_back({.ok = false, .worst = true, .hazard = "The worst one"});
    EXPECT_EQ(find(HelpWhy::vizu(result), Kind::oog)->text, "The worst one");
    // The switch in the input decides as well: the failing rows are still in the result, but with
    // the scenarios turned off they are not reported.
    result.input.vizu.mutate().outOfGas.enabled = false;
    EXPECT_FALSE(find(HelpWhy::vizu(result), Kind::oog));

    result = fx::calculated(fx::comfortableLine());
    const auto& cave = *result.input.vizu;
    // The three rows cover the three outcomes. At -0.4 bar the shortage vanishes in rounding and
    // reads as entering with 0 bar, at -600 bar the gas is plainly short and gets the shortfall
    // wording, and the row that is ok adds no item. Hence two texts, in row order.
    result.lostStages = {Vizu::LostStage{.stage = 0, .entryBar = -0.4, .ok = false},
                         Vizu::LostStage{.stage = 0, .entryBar = -600, .ok = false},
                         Vizu::LostStage{.stage = 0, .entryBar = 50, .ok = true}};
    chain = HelpWhy::vizu(result);
    std::vector<std::string> texts;
    for (const auto& item : chain.items) {
        if (item.kind == Kind::lostStage) {
            texts.push_back(item.text);
        }
    }
    const std::string label = Vizu::stageLabel(result.input, cave, 0);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], I18n::text(VizuText::r8Oc, label, "0 bar", "20 bar"));
    // The shortfall sentence is extended by how many more cylinders it would take. With a 232 bar
    // fill, 600 / 232 is about 2.6, which rounds up to 3, the count looked for below.
    EXPECT_EQ(texts[1],
              GasWords::withMore(GasWords::text("LOST_BACK_SHORT_BAR", label, "600 bar", "20 bar"),
                                 600, VizuFormatter::backShortFill(result.input, cave)));
    EXPECT_NE(texts[1].find(GasWords::cylWord(3)), std::string::npos)
        << "600 bar short of a 232 bar fill takes several cylinders";
}

TEST_F(HelpWhyVizu, ADangerAReasonStatesIsToldOnce) {
    // A walk read a reason as "Danger: ..." and then the same sentence again as the
    // out-of-gas reason.
    auto result = fx::calculated(fx::comfortableLine());
    // An unchecked result yields no out-of-gas reason, so without this the test would have nothing
    // to compare the dangers with.
    ASSERT_TRUE(result.checked);
    const std::string stated = "Problem at the target: the donor is 199 bar short";
    const std::string alone = "The line crosses a closed zone";
    result.outOfGas =
        std::vector<Vizu::ScenarioRow>{{.ok = false, .worst = true, .hazard = stated}};
    // The stated danger is added twice, before and after the unrelated one, so that dropping just
    // the first match would not be enough to pass.
    for (const auto& text : {stated, alone, stated}) {
        result.warnings.emplace_back(WarningSeverity::danger, text);
    }
    const auto chain = HelpWhy::vizu(result);
    EXPECT_EQ(chain.level, Level::red);
    std::vector<std::string> texts;
    for (const auto& item : chain.items) {
        texts.push_back(item.text);
    }
    // Counts whole item texts, not substrings. The bare sentence and the same sentence wrapped in
    // the "why.danger" wording are therefore counted apart.
    const auto count = [&](const std::string& text) {
        return std::count(texts.begin(), texts.end(), text);
    };
    EXPECT_EQ(count(stated), 1) << "the reason with its card";
    EXPECT_EQ(count(HelpText::text("why.danger", stated)), 0);
    EXPECT_EQ(count(HelpText::text("why.danger", alone)), 1) << "a danger no reason states";
    ASSERT_TRUE(find(chain, Kind::oog));
    EXPECT_EQ(find(chain, Kind::oog)->text, stated);
}

/// The whole figures of `text` in the order they stand.
std::vector<int> figuresOf(const std::string& text) {
    std::vector<int> out;
    // The loop has no step of its own, because a figure can take up several characters and the
    // body decides how far to move.
    for (std::size_t i = 0; i < text.size();) {
        // The cast matters for non-ASCII text: where char is signed, its bytes are negative, and
        // isdigit is undefined for such values.
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        // stoi reports how many characters it used, counted from the start of the substring, so
        // the count is added to i and not assigned to it. In "64 bar" it uses 2, and the scan goes
        // on at the space.
        out.push_back(std::stoi(text.substr(i), &end));
        i += end;
    }
    return out;
}

TEST_F(HelpWhyVizu, BackGasBelowItsReserveReadsAsTheGasLeftLineDoes) {
    // Twins of 22 and 25 L end a fraction above a half bar, which the nearest bar read one
    // more than the gas-left line ("65 bar" beside "left 64 bar"); 24 L ends just above a bar.
    for (const double volumeL : {22.0, 24.0, 25.0}) {
        PlanInput input = fx::comfortableLine();
        input.cylinders.front().volumeL = volumeL;
        const auto track = VizuTrack::of(fx::calculated(input));
        ASSERT_TRUE(track);
        // The end is taken from the run with the untouched reserve. Each reserve below is then set
        // a given amount above it, so the shortage is known exactly.
        const double end = *track->backEndBar();
        // Four of the amounts are under one bar, where rounding could make the end and the reserve
        // read the same or the wrong way round. At 7 bar over, the rounded-down end is well below
        // the reserve by itself.
        for (const double over : {0.02, 0.3, 0.6, 0.98, 7.0}) {
            SCOPED_TRACE(::testing::Message() << volumeL << " L, reserve " << over << " over");
            input.vizu.mutate().backReserveFraction = (end + over) / 232;
            const auto chain = HelpWhy::vizu(fx::calculated(input));
            const auto below = find(chain, Kind::belowReserve);
            ASSERT_TRUE(below);
            const auto figures = figuresOf(below->text);
            // The text holds two figures, first the end and then the reserve. The end is rounded
            // down, but has to read at least one bar below the reserve: if 58.02 bar stood beside
            // a reserve that reads 58, it would be shown as 57. The tiny 1e-9 keeps an end that
            // floating point left just under a whole bar from losing that bar.
            ASSERT_EQ(figures.size(), 2u) << below->text;
            // The fill less the use taken up, kept below the reserve as it reads.
            EXPECT_EQ(figures[0],
                      std::min(static_cast<int>(std::floor(end + 1e-9)), figures[1] - 1))
                << below->text << ", end " << end;
        }
    }
}

// The donor's row and the danger made from it describe one event, so the chain must tell it once
// and in the danger's own words.
TEST_F(HelpWhyVizu, TheDonorsShortfallIsToldOnceInTheDangersFigure) {
    // Eight bar short of empty before the exit once also read "reaches the exit with 0 bar".
    const auto base = fx::calculated(fx::comfortableLine());
    const auto& cave = *base.input.vizu;
    struct Case {
        double donorBar;
        std::string says;
    };
    // A shortage is rounded up, so -8.4 bar reads as 9 bar short. At -0.3 bar there is too little
    // to call a shortage, and the donor is said to arrive with 0 bar, while 12 bar is still a
    // danger because it lies under the floor.
    for (const auto& c : {Case{-8, "short by 8 bar"}, Case{-8.4, "short by 9 bar"},
                          Case{12, "with 12 bar"}, Case{-0.3, "with 0 bar"}}) {
        SCOPED_TRACE(c.donorBar);
        auto result = base;
        result.outOfGas =
            std::vector<Vizu::ScenarioRow>{{.donorBar = c.donorBar, .ok = false, .worst = true}};
        const auto danger = Vizu::donorBelowFloor(result.input, cave, result.outOfGas->front());
        ASSERT_TRUE(danger);
        EXPECT_NE(danger->text.find(c.says), std::string::npos) << danger->text;
        // The danger joins the warnings while its row stays in outOfGas, so the chain meets the
        // same event from both sides.
        result.warnings.push_back(*danger);
        const auto chain = HelpWhy::vizu(result);
        ASSERT_TRUE(find(chain, Kind::oog));
        EXPECT_EQ(find(chain, Kind::oog)->text, danger->text);
        EXPECT_FALSE(find(chain, Kind::danger)) << "told by the out-of-gas reason alone";
    }
    auto result = base;
    // The floor itself is still allowed: 20 bar gives no danger although the row is marked as
    // failed, so the pressure decides here and not the ok flag.
    result.outOfGas = std::vector<Vizu::ScenarioRow>{{.donorBar = 20, .ok = false}};
    EXPECT_FALSE(Vizu::donorBelowFloor(result.input, cave, result.outOfGas->front()))
        << "at the floor is no danger";
}

// Covers dangers worded differently from the reason that already explains them, where comparing
// the sentences would find no match.
TEST_F(HelpWhyVizu, ALimitWithAReasonOfItsOwnIsNotRepeatedAsADanger) {
    // The rock-bottom turn and the bailout range each read twice in two wordings.
    auto rockBottom = fx::calculated(fx::ocLine());
    ASSERT_TRUE(rockBottom.turn);
    rockBottom.turn->limit = Vizu::TurnLimit::rockBottom;
    // This danger is built from a text table, a key and fixed arguments, unlike the plain sentence
    // added after it. The first must give way to the rock-bottom reason, the second must stay.
    rockBottom.warnings.emplace_back(
        WarningSeverity::danger, VizuRouteKinds::tableName, "W_RB_TURN",
        warningArgs(WarningArg::measure(249, UnitQuantity::depth),
                    WarningArg::measure(250, UnitQuantity::depth), VizuFormat::factor(2),
                    WarningArg::minutes(3), WarningArg::measure(20, UnitQuantity::pressure)));
    const std::string alone = "The line crosses a closed zone";
    rockBottom.warnings.emplace_back(WarningSeverity::danger, alone);
    auto chain = HelpWhy::vizu(rockBottom);
    ASSERT_TRUE(find(chain, Kind::rockBottom));
    std::vector<std::string> dangers;
    for (const auto& item : chain.items) {
        if (item.kind == Kind::danger) {
            dangers.push_back(item.text);
        }
    }
    // The rock-bottom danger is the last but one, since the unrelated danger was added after it.
    // Adding another warning in between would break this index.
    const std::string limit = rockBottom.warnings[rockBottom.warnings.size() - 2].text;
    EXPECT_EQ(std::count(dangers.begin(), dangers.end(), HelpText::text("why.danger", limit)), 0);
    EXPECT_EQ(std::count(dangers.begin(), dangers.end(), HelpText::text("why.danger", alone)), 1)
        << "a danger no reason states";

    // From here to the end of the test the texts are Russian, so the match also has to hold
    // outside English.
    tests::ScopedLanguage ru{"ru"};
    auto ccr = fx::calculated(fx::ccrLine());
    ASSERT_TRUE(ccr.bailoutRange);
    // The range reason appears when the bailout gas does not reach the target. If the fixture line
    // did reach it, there would be no reason to swallow the danger.
    ASSERT_FALSE(ccr.bailoutRange->single.reachesTarget);
    ccr.warnings.emplace_back(WarningSeverity::danger, VizuText::r4Range,
                              warningArgs(WarningArg::measure(188, UnitQuantity::depth),
                                          WarningArg::minutes(9),
                                          WarningArg::measure(200, UnitQuantity::depth)));
    chain = HelpWhy::vizu(ccr);
    ASSERT_TRUE(find(chain, Kind::ccrRange));
    EXPECT_FALSE(find(chain, Kind::danger)) << "the range reason tells it, with its card";
}

// On a rebreather line the bailout range takes over from the open-circuit reasons, so the target,
// the reserve and the empty-gas items must all be absent.
TEST_F(HelpWhyVizu, RebreatherRangesAndScenarios) {
    auto result = fx::calculated(fx::ccrLine());
    auto chain = HelpWhy::vizu(result);
    EXPECT_FALSE(find(chain, Kind::target));
    EXPECT_FALSE(find(chain, Kind::ok));
    EXPECT_FALSE(find(chain, Kind::empty));
    ASSERT_TRUE(result.bailoutRange);
    const auto range = find(chain, Kind::ccrRange);
    ASSERT_TRUE(range);
    EXPECT_EQ(
        range->text,
        HelpText::text("why.ccr_range", VizuFormat::metres(result.bailoutRange->single.distanceM)));
    EXPECT_EQ(range->params.front(), "bailout_mode");

    result.input.vizu.mutate().bailout.mode = VizuBailoutMode::team;
    // Team mode without a team range falls back to the single diver's range, so marking that one
    // as reaching the target is enough to turn the reason into a good one.
    result.bailoutRange->team.reset();
    result.bailoutRange->single.reachesTarget = true;
    chain = HelpWhy::vizu(result);
    EXPECT_TRUE(find(chain, Kind::ccrOk)) << "team mode without a team range reads the single one";

    // The lowest margin picks the text, and on a tie the earlier row wins: -5 beats -3, and
    // "worst" stands before "tie".
    result.bailout = std::vector<Vizu::ScenarioRow>{{.margin = -3, .ok = false, .error = "first"},
                                                    {.margin = -5, .ok = false, .error = "worst"},
                                                    {.margin = -5, .ok = false, .error = "tie"}};
    chain = HelpWhy::vizu(result);
    const auto warning = find(chain, Kind::warning);
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->text, "worst");
    EXPECT_EQ(warning->params.front(), "bailout_mode");
}

// A line joins the reason's text with the titles of its cards. A full stop is added only where the
// text has none, so the first item gains just a space and the second gains ". ".
TEST_F(HelpWhyVizu, LinesDoNotDoubleTheFullStop) {
    const HelpWhy::Item closed{Kind::oog, "Out of gas at the target.", {"oog_floor"}, Level::red};
    EXPECT_EQ(
        HelpWhy::line(closed, "en"),
        "Out of gas at the target. " +
            HelpText::textIn("en", "ui.drivers", HelpText::textIn("en", "p.oog_floor.title")));
    const HelpWhy::Item open{
        Kind::ok, "Back gas stays 80 bar above the reserve", {"back_reserve"}, Level::green};
    EXPECT_TRUE(HelpWhy::line(open, "en").starts_with("Back gas stays 80 bar above the reserve. "));
}

} // namespace

} // namespace ostrakel_tests::help_why_vizu_test_cpp
