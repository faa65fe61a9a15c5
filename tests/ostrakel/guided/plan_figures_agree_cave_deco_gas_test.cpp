// A cave line carrying a deco gas: the stops breathe it rather than a stage of the same mix, and
// a cylinder left below its reserve never stands beside a plain pass.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_section_chart.hpp"
#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/help/help_impact.hpp"
#include "ostrakel/help/help_why.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace ostrakel_tests::plan_figures_agree_cave_deco_gas_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// A new plan's Tx21/35 twins and its EAN50 deco cylinder (the oxygen left ashore), from 15 ft
/// at the entry along `lengthM` of line to `depthM`, with the stages the advice proposes, all
/// applied; the deco cylinder holds `decoL` and the twins `backL`.
PlanInput line(double lengthM, double depthM, double backL = 24, double decoL = 11.1) {
    PlanInput plan = newPlanLine(lengthM, depthM, backL);
    for (auto& cylinder : plan.cylinders) {
        if (cylinder.role == GasRole::deco) {
            cylinder.volumeL = decoL;
        }
    }
    plan = Vizu::withCompiledLevels(plan);
    return Vizu::withCompiledLevels(
        VizuStageAdvisor::applyAll(VizuStageAdvisor::advise(plan), plan));
}

/// The text names a distance of 0 ("from 0 ft"), not a figure that ends in 0 ("110 m").
bool namesZero(const std::string& text) {
    const std::string zero = VizuFormat::metres(0);
    for (auto at = text.find(zero); at != std::string::npos; at = text.find(zero, at + 1)) {
        if (at == 0 || !std::isdigit(static_cast<unsigned char>(text[at - 1]))) {
            return true;
        }
    }
    return false;
}

TEST(PlanFiguresAgree, TheStopsBreatheTheDecoGasNotAStageOfTheSameMix) {
    // The walk planned 2 300 ft at 70 ft with an EAN50 deco cylinder and the suggested EAN50
    // stages: the deco cylinder read "not breathed" while S1 was breathed to the surface and
    // left below its stage reserve.
    const auto input = line(2300 * 0.3048, 70 * 0.3048);
    ASSERT_TRUE(input.vizu && !input.vizu->stages.empty()) << "the advice proposes stages";
    const auto result = checked(input);
    ASSERT_FALSE(result.error) << *result.error;
    const auto& cylinders = result.input.cylinders;
    const auto deco = std::ranges::find_if(
        cylinders, [](const Cylinder& c) { return c.enabled && c.role == GasRole::deco; });
    ASSERT_NE(deco, cylinders.end());
    const auto stages = VizuRoute::stageCylinders(result.input, *result.input.vizu);
    ASSERT_TRUE(std::ranges::any_of(stages, [&](std::int64_t s) {
        return s >= 0 && cylinders[static_cast<std::size_t>(s)].gas == deco->gas;
    })) << "a stage of the deco gas's mix";
    const auto decoIndex = static_cast<std::int64_t>(deco - cylinders.begin());
    ASSERT_FALSE(result.plan.steps.empty());
    EXPECT_EQ(result.plan.steps.back().cylinderIndex, decoIndex)
        << "the way up from the entry breathes the deco gas";
    // A stage is picked up where it waits; from the entry up the stops are the deco gas's.
    const double entryM = result.input.vizu->points.front().depthM;
    for (const auto& step : result.plan.steps) {
        if ((step.kind == StepKind::stop || step.kind == StepKind::gasSwitch) &&
            step.startDepth <= entryM + 1e-6) {
            EXPECT_TRUE(std::ranges::find(stages, step.cylinderIndex) == stages.end() ||
                        cylinders[static_cast<std::size_t>(step.cylinderIndex)].gas != deco->gas)
                << "a stop at " << step.startDepth << " m breathes a stage of the deco mix";
        }
    }
    const auto rows = GasRemaining::rows(result.input, result.plan, GasRemaining::Scenario::plan);
    const auto decoRow =
        std::ranges::find_if(rows, [&](const auto& row) { return row.index == decoIndex; });
    ASSERT_NE(decoRow, rows.end());
    EXPECT_TRUE(decoRow->breathed);
}

TEST(PlanFiguresAgree, AGreenVerdictNeverStandsBesideACylinderBelowItsReserve) {
    // 400 m at 70 ft on triple 88s passes; a deco cylinder too small for its stops keeps less
    // than its reserve, which its gas-left line says while the verdict read Green. The 3 min
    // safety stop at the 15 ft exit breathes about 270 L of it: 1.5 L and 1.7 L end below their
    // reserve, 0.55 L and 0.5 L run dry, and a plan whose turn at the entry already fails is
    // red from the entry, never "from 0 ft".
    struct Case {
        const char* name;
        double decoL;
        bool below;
    };
    const Case cases[] = {{"a deco cylinder of 80 cu ft", 11.1, false},
                          {"a deco cylinder of 1.5 L", 1.5, true},
                          {"a deco cylinder of 1.7 L", 1.7, true},
                          {"a deco cylinder of 0.55 L", 0.55, true},
                          {"a deco cylinder of 0.5 L", 0.5, true}};
    int yellow = 0;
    int fromEntry = 0;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& c : cases) {
            const std::string name = std::string(variant.name) + ", " + c.name;
            const auto result = checked(line(400, 70 * 0.3048, 36, c.decoL));
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            const auto rows =
                GasRemaining::rows(result.input, result.plan, GasRemaining::Scenario::plan);
            const auto below = std::ranges::find_if(
                rows, [](const auto& row) { return row.breathed && row.belowReserve(); });
            std::string block;
            for (const auto& text :
                 GasRemaining::lines(result.input, result.plan, GasRemaining::Scenario::plan)) {
                block += "\n" + text;
            }
            ASSERT_EQ(below != rows.end(), c.below) << name << block;
            const auto track = VizuTrack::of(result);
            ASSERT_TRUE(track) << name;
            const auto shown = VizuVerdict::shown(*track, result);
            if (!c.below) {
                EXPECT_EQ(shown.level, VizuVerdict::Level::green) << name << ": " << shown.headline;
                continue;
            }
            EXPECT_NE(shown.level, VizuVerdict::Level::green) << name << ": " << shown.headline;
            EXPECT_NE(VizuVerdict::of(*track, result).level, VizuVerdict::Level::green) << name;
            if (shown.level == VizuVerdict::Level::red) {
                EXPECT_FALSE(namesZero(shown.headline)) << name << ": " << shown.headline;
                for (const auto& line : VizuTrackText::summary(*track)) {
                    EXPECT_FALSE(namesZero(line.text)) << name << ": " << line.text;
                }
                fromEntry += track->redFromM() && *track->redFromM() <= 1e-6 ? 1 : 0;
            }
            if (shown.level == VizuVerdict::Level::yellow) {
                // The headline names the cylinder's reserve as its gas-left line does.
                const std::string reserve =
                    Units::format(below->reserveBar, UnitQuantity::pressure);
                EXPECT_TRUE(contains(shown.headline, reserve)) << name << ": " << shown.headline;
                ++yellow;
            }
        }
    }
    EXPECT_GT(yellow, 0) << "a cylinder below its reserve on a plan that passes otherwise";
    EXPECT_GT(fromEntry, 0) << "a deco cylinder that runs dry on a turn at the entry";
}

TEST(PlanFiguresAgree, APlanRedFromTheEntryNamesNoDistanceOnAnyOutput) {
    // The verdict said "Red from the entry" while the what-if rows read "turn 0 ft ... Red zone
    // from 0 ft", the slate and itinerary "Maximum penetration 0 ft" and the sheet "Turn at
    // 0 ft": a distance of 0 reads as a way to swim. Every output says it as the verdict does.
    int fromEntry = 0;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const double decoL : {0.55, 0.5}) {
            const std::string name =
                std::string(variant.name) + ", " + std::to_string(decoL) + " L";
            const auto input = line(400, 70 * 0.3048, 36, decoL);
            const auto result = checked(input);
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            const auto track = VizuTrack::of(result);
            ASSERT_TRUE(track) << name;
            const auto verdict = VizuVerdict::redFromEntry(*track);
            if (!verdict) {
                continue;
            }
            ++fromEntry;
            const auto table = VizuWhatIf::table(input, &result, std::nullopt);
            ASSERT_FALSE(table.error) << name << ": " << *table.error;
            std::string whatIf;
            for (const auto& l : VizuWhatIf::lines(table)) {
                whatIf += l + "\n";
            }
            // A block's head places its point ("Entry · 0 ft / 15 ft"): the entry is at 0 by
            // right, so only what the itinerary says happens there is read.
            std::string itinerary;
            for (const auto& block : VizuResultsRows::itineraryBlocks(input, result)) {
                itinerary += block.events.value_or("") + "\n";
            }
            std::string why;
            for (const auto& item : HelpWhy::vizu(result).items) {
                why += item.text + "\n";
            }
            std::string chart;
            if (const auto section = VizuSectionChart::chart(input, &result)) {
                for (const auto& label : section->labels) {
                    chart += label + "\n";
                }
            }
            const std::string slate = VizuInventorySheet::slate(input, result);
            const std::pair<const char*, std::string> outputs[] = {
                {"what-if", whatIf},
                {"slate", slate},
                {"slate pages", VizuSheet::slate(input, result)},
                {"sheet", VizuSheet::text(VizuSheet::build(input, result))},
                {"wet notes", PlanFormatter::wetNotes(input, result.plan, &result, input.name)},
                {"itinerary", itinerary},
                {"why", why},
                {"section chart", chart}};
            for (const auto& [output, text] : outputs) {
                EXPECT_FALSE(namesZero(text)) << name << ", " << output << "\n" << text;
            }
            // The As planned row and the reasons say it in the verdict's words, the slate once.
            const auto base = std::ranges::find_if(
                table.rows, [](const auto& r) { return r.kind == VizuWhatIf::Kind::base; });
            ASSERT_NE(base, table.rows.end()) << name;
            EXPECT_TRUE(contains(base->reason, *verdict)) << name << ": " << base->reason;
            EXPECT_TRUE(contains(why, *verdict)) << name << "\n" << why;
            const auto first = slate.find(*verdict);
            ASSERT_NE(first, std::string::npos) << name << "\n" << slate;
            EXPECT_EQ(slate.find(*verdict, first + 1), std::string::npos) << name << "\n" << slate;
        }
    }
    EXPECT_GT(fromEntry, 0) << "a deco cylinder that runs dry on a turn at the entry";
}

TEST(PlanFiguresAgree, TheHelpsImpactNamesNoTurnForAPlanRedFromTheEntry) {
    // The headline said "Red from the entry" while the help's impact read "turn point +1 m": its
    // calculation left out the rock-bottom search and judged the plan more kindly, and a plan
    // red from the entry has no turn to move, only a red start of 0 m. The impact judges as the
    // headline does, and says a plan fails from the entry or no longer does in those words.
    struct Case {
        const char* name;
        double backL;
        bool fromEntry;
    };
    const Case cases[] = {{"1 L", 1, true}, {"2 L", 2, true}, {"4 L", 4, false}};
    int changed = 0;
    for (const auto& variant : {variants().front(), variants().back()}) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        // Any signed turn: "turn point +1 m", "turn point −3 m".
        const std::string signedTurns[] = {HelpText::text("imp.turn", "+"),
                                           HelpText::text("imp.turn", "\u2212")};
        for (const auto& c : cases) {
            const std::string name = std::string(variant.name) + ", " + c.name;
            const PlanInput input = ostrakel::testing::shortOfGas(c.backL);
            const auto result = checked(input);
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            const auto track = VizuTrack::of(result);
            ASSERT_TRUE(track) << name;
            ASSERT_EQ(VizuVerdict::redFromEntry(*track).has_value(), c.fromEntry) << name;
            const auto base = HelpImpact::metrics(input, std::nullopt);
            ASSERT_EQ(base.redFromEntry, c.fromEntry) << name;
            EXPECT_EQ(base.turnM.has_value(), !c.fromEntry) << name;
            for (const auto& id : HelpImpact::ids()) {
                const auto impact = HelpImpact::of(input, id, std::nullopt, base);
                if (!impact) {
                    continue;
                }
                for (const auto& v : impact->variants) {
                    const std::string what = name + ", " + id + " " + v.valueText + ": " + v.line;
                    if (v.metrics.redFromEntry != base.redFromEntry) {
                        ++changed;
                        EXPECT_TRUE(v.metrics.redFromEntry
                                        ? contains(v.line, I18n::text(TextId{31644}))
                                        : contains(v.line, I18n::text(TextId{31645},
                                                                      VizuFormat::metres(
                                                                          *v.metrics.turnM))))
                            << what;
                    }
                    if (v.metrics.redFromEntry || base.redFromEntry) {
                        for (const auto& turn : signedTurns) {
                            EXPECT_FALSE(contains(v.line, turn)) << what;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(changed, 0) << "a variant that fails from the entry where the plan does not, or back";
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_cave_deco_gas_test_cpp
