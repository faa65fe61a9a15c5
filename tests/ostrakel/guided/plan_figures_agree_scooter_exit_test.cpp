// The walked long scooter line, 1,500 m at 30 m with no spare scooter, turned by the scooter
// about halfway: the exit rule, the itinerary's turn row and the battery minutes read that turn.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/caveplan/vizu_drawing_text.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "tests/ostrakel/guided/plan_figures_stored.hpp"

#include <functional>

namespace ostrakel_tests::plan_figures_agree_scooter_exit_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// 1,500 m from 6 m down to 30 m on Tx32/5 3 × 11.1 L, one scooter at 45 m/min with 90 min of
/// battery and no spare, as the cave planner's walk saved it.
PlanInput longScooterLine() {
    return storedPlan("walked_cave_scooter_long.json");
}

/// The figure and unit a turn line ends with: "Turn: Back gas 168 bar" gives "168 bar".
std::string endFigure(const std::string& line) {
    const auto at = line.find_first_of("0123456789", line.rfind(':') + 1);
    return at == std::string::npos ? std::string() : line.substr(at);
}

const PlanWarning* warningOf(const Vizu::VizuResult& result, int id) {
    const auto at = std::ranges::find_if(result.warnings,
                                         [id](const PlanWarning& w) { return w.textId == id; });
    return at == result.warnings.end() ? nullptr : &*at;
}

struct Turned {
    PlanInput input;
    Vizu::VizuResult result;
    double limitM = 0;
    double reachedMin = 0;
    Vizu::CylinderTurn back;
};

/// The case as every test reads it, with the guards that it is still turned by the scooter.
std::optional<Turned> turned() {
    const PlanInput input = longScooterLine();
    const auto result = checkedCave(input);
    const auto track = VizuTrack::of(result);
    if (!result.turn || result.error || !track || !result.max || !result.max->dpv) {
        return std::nullopt;
    }
    const auto label = VizuVerdict::extendedTurnLabel(*track, result);
    const auto reached = VizuTrackText::nearerTurnMin(result);
    const auto named = VizuTrackText::turnCylinders(result);
    if (!label || *label != I18n::text(VizuMaxText::mapDpvLimit) || !reached || named.empty()) {
        return std::nullopt;
    }
    return Turned{input, result, VizuVerdict::turnLimitM(*track, result), *reached, named.front()};
}

/// `check` over the case in every unit system and language.
void eachVariant(const std::function<void(const Turned&)>& check) {
    for (const auto& variant : variants()) {
        SCOPED_TRACE(variant.name);
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        const auto t = turned();
        ASSERT_TRUE(t) << "the case must be turned by the scooter";
        check(*t);
    }
}

TEST(PlanFiguresAgree, AScooterExitRuleWeighsTheTurnThePlanNames) {
    // "Turn: Back gas 168 bar · Turn at 724 m (scooter limit)" beside "the exit rule asks for
    // 16 988 L (twice the gas of swimming out), but only 3 816 L is left at the turn": 3 816 L
    // is what is left at the 1 500 m target, and the swim out was the one from there.
    eachVariant([](const Turned& t) {
        const auto& cave = *t.input.vizu;
        const double targetM = cave.points.back().distanceM;
        ASSERT_LT(t.limitM, targetM - 300) << "and well before the target";
        const auto& dpv = *t.result.max->dpv;
        ASSERT_TRUE(dpv.ruleHaveL && dpv.ruleNeedL);
        const double volumeL =
            t.input.cylinders[static_cast<std::size_t>(t.back.cylinderIndex)].volumeL;
        // What is left is what the turn line's gauge reads.
        EXPECT_NEAR(*dpv.ruleHaveL, t.back.turnBar * volumeL, volumeL);
        // Twice the swim out from the turn: at the swimming speed and the swimmer's breathing
        // rate, between the entry's and the turn's ambient pressure.
        const auto& first = cave.points.front();
        const auto& last = cave.points.back();
        const double turnDepthM = first.depthM + (last.depthM - first.depthM) * t.limitM /
                                                     (last.distanceM - first.distanceM);
        const double swimMin = t.limitM / cave.dpv->swimSpeedMpm.value_or(cave.swimSpeedMpm);
        const double sac = t.input.settings.sacBottom * cave.dpv->swimSacFactor;
        const double least = 2 * sac * swimMin * t.input.env.pressureAtDepth(first.depthM);
        const double most = 2 * sac * swimMin * t.input.env.pressureAtDepth(turnDepthM);
        EXPECT_GT(*dpv.ruleNeedL, least);
        EXPECT_LT(*dpv.ruleNeedL, most);
        const auto* warning = warningOf(t.result, VizuMaxText::wDpvTdiSwim);
        ASSERT_EQ(warning != nullptr, *dpv.ruleNeedL > *dpv.ruleHaveL);
        if (warning) {
            EXPECT_TRUE(
                contains(warning->text, Units::format(*dpv.ruleHaveL, UnitQuantity::gasVolume)))
                << warning->text;
        }
    });
}

TEST(PlanFiguresAgree, AScooterTurnRowCarriesTheGaugeItTurnsAt) {
    // "Turn · 724 m · RT 16:24 … Turn: Back gas 168 bar … Carried: Back gas 146 bar": the carried
    // figure was the gas turn's, farther in.
    eachVariant([](const Turned& t) {
        const auto turnLine = VizuTrackText::turnLine(t.input, t.result);
        ASSERT_TRUE(turnLine);
        const std::string figure = endFigure(*turnLine);
        ASSERT_FALSE(figure.empty()) << *turnLine;
        const auto shortLines = VizuTrackText::shortTurnLines(t.input, t.result);
        const auto blocks =
            VizuResultsRows::itineraryBlocks(t.input, t.result, t.reachedMin, shortLines,
                                             VizuTrackText::shortTurnM(t.input, t.result));
        const auto turnRow = std::ranges::find_if(blocks, [&](const auto& block) {
            return block.events && contains(*block.events, *turnLine);
        });
        ASSERT_NE(turnRow, blocks.end());
        ASSERT_GE(turnRow->details.size(), 2u);
        const std::string carriedTitle = VizuItinerary::header().at(4) + ": ";
        const auto carried = std::ranges::find_if(
            turnRow->details, [&](const std::string& d) { return d.starts_with(carriedTitle); });
        ASSERT_NE(carried, turnRow->details.end());
        EXPECT_TRUE(contains(*carried, figure)) << *carried << " / " << *turnLine;
    });
}

TEST(PlanFiguresAgree, AScootersMinutesUsedAndLeftAddUpToItsBattery) {
    // "The scooter ride in takes 34 min" and "the towing scooter has 57 min left" of 90: the
    // ride of 33:20 rounded up, and what is left rounded up as well.
    eachVariant([](const Turned& t) {
        const auto& result = t.result;
        ASSERT_TRUE(result.max && result.max->dpv);
        const auto& dpv = *result.max->dpv;
        const auto* ride = warningOf(result, VizuMaxText::wDpvBattery);
        const auto* tow = warningOf(result, VizuMaxText::wDpvTowBattery);
        ASSERT_TRUE(ride && tow) << "the case must name both";
        ASSERT_GE(ride->textArgs.size(), 1u);
        ASSERT_GE(tow->textArgs.size(), 3u);
        const auto shown = [](const WarningArg& arg) { return std::stoll(arg.shownText()); };
        const auto used = shown(ride->textArgs[0]);
        const auto left = shown(tow->textArgs[2]);
        EXPECT_EQ(used, PlanFormatter::wholeMinutes(dpv.inMin));
        EXPECT_LE(used + left, static_cast<long long>(dpv.burnMin)) << ride->text << "\n"
                                                                    << tow->text;
        EXPECT_GE(used + left, static_cast<long long>(dpv.burnMin) - 1);
    });
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_scooter_exit_test_cpp
