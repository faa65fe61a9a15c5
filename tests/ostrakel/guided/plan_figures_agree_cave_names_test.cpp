// The walked guided cave plan with its gas set picked by the planner: each of its times has one
// name on every output, and the sentence over the offered sets gives the taken set's figures.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/guided/plan_texts.hpp"

#include <gtest/gtest.h>

#include <set>

namespace ostrakel_tests::plan_figures_agree_cave_names_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

constexpr TextId failsItsCheck{28030}; ///< no set passes: the plan's own failure named

/// 30 m for 50 min on a line, the cylinders proposed by the planner, as the walk made it.
ModeTree walkedPlan() {
    auto tree = Duzedurid::newTree(ProvMode::vizu);
    tree.answers.depth = 30;
    tree.answers.time = 50;
    tree.answers.branch = GasBranch::calc;
    return tree;
}

std::string before(const std::string& text) {
    return text.substr(0, text.find('\x01'));
}

std::string withoutFullStop(std::string text) {
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

TEST(PlanFiguresAgree, EachTimeOfTheWalkedGuidedCavePlanHasOneNameAndEachNameOneTime) {
    // The result's tile read "TTS 49 min" beside "Time to surface 23 min" on the slate and the
    // what-if rows' "deco 23 min": two figures under one name, one figure under two.
    struct Words {
        const char* language;
        const char* fromTarget; ///< the tile's and the chip's name of the time from the target
        const char* toSurface;  ///< the what-if rows' name of the time from the exit
    };
    const Words words[] = {
        {"en", "TTS from the target", "time to surface"},
        {"ru", "TTS от цели", "время до поверхности"},
    };
    for (const auto& w : words) {
        const tests::ScopedLanguage language(w.language);
        EXPECT_EQ(PT::ttsTitle(ProvMode::vizu), w.fromTarget) << w.language;
        EXPECT_EQ(VizuExtraText::text("TIME_RETURN_CHIP", "49 min"),
                  std::string(w.fromTarget) + " 49 min")
            << w.language;
        EXPECT_TRUE(contains(VizuExtraText::text("WI_TIMES", "75 min", "23 min"),
                             std::string(w.toSurface) + " 23 min"))
            << w.language;
    }
    for (const char* code : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
        const tests::ScopedLanguage language(code);
        const std::string title = PT::ttsTitle(ProvMode::vizu);
        // The tile, the chip and the time line open on one name; the exit's time has another.
        EXPECT_EQ(VizuExtraText::text("TIME_RETURN", "\x01").rfind(title, 0), 0u) << code;
        EXPECT_EQ(before(VizuExtraText::text("TIME_RETURN_CHIP", "\x01")), title + " ") << code;
        const std::string toSurface = VizuExtraText::text("TIME_DECO_SHORT");
        EXPECT_FALSE(contains(title, toSurface)) << code;
        EXPECT_FALSE(contains(VizuExtraText::text("WI_TIMES", "\x01", "\x02"), "TTS")) << code;
        EXPECT_EQ(PT::ttsTitle(ProvMode::ocTech), "TTS") << code;
    }

    for (const auto& v : variants()) {
        SCOPED_TRACE(v.name);
        const tests::ScopedUnits units(v.units);
        const tests::ScopedLanguage language(v.language);
        const auto c = context(v.units);
        const auto run = DuzeduridMapper::run(walkedPlan(), c);
        ASSERT_TRUE(run.vizu);
        ASSERT_FALSE(run.vizu->error);
        const auto minutes = VizuTimePresentation::shown(run.vizu->times);
        ASSERT_TRUE(minutes);
        ASSERT_GT(minutes->fromTargetSec(), minutes->decoSec()) << "the two figures differ";
        const auto clock = [](std::int64_t s) { return PlanFormatter::secondsClock(s); };
        // From the target: the tile's figure, the chip and the time line.
        EXPECT_EQ(run.summary.tts, static_cast<double>(minutes->fromTargetSec()) / 60);
        EXPECT_EQ(VizuTimePresentation::remainingLine(*run.vizu, true),
                  PT::ttsTitle(ProvMode::vizu) + " " + clock(minutes->fromTargetSec()));
        // From the exit: the slate, the time lines and the what-if row as planned.
        const std::string toSurface = VizuExtraText::text("TIME_DECO_SHORT");
        const auto compact = VizuTimePresentation::totals(*run.vizu, true);
        ASSERT_GE(compact.size(), 2u);
        EXPECT_EQ(compact[1], toSurface + ": " + clock(minutes->decoSec()));
        auto plan = run.input;
        plan.name = "Walked line";
        const auto slate = VizuInventorySheet::slate(plan, *run.vizu);
        const std::string footer = before(
            I18n::text(SlateText::caveTotals, PlanFormatter::secondsClock(minutes->decoSec()),
                       PlanFormatter::secondsClock(minutes->totalSec), std::string("\x01")));
        EXPECT_TRUE(contains(slate, footer)) << slate;
        const auto table = VizuWhatIf::table(run.input, &*run.vizu, std::nullopt);
        const auto* base = table.base();
        ASSERT_TRUE(base && base->decoMin && base->runtimeMin);
        EXPECT_EQ(
            VizuWhatIf::timesText(*base),
            VizuExtraText::text("WI_TIMES", clock(minutes->totalSec), clock(minutes->decoSec())));
        // Neither output names the other's figure by its own name.
        EXPECT_FALSE(contains(slate, toSurface + " " +
                                         PlanFormatter::secondsClock(minutes->fromTargetSec())))
            << slate;
    }
}

TEST(PlanFiguresAgree, NoOfferedSetPassesGivesTheTakenSetsFigures) {
    // "Red zone from 293 m" over the sets while the set taken, its result, slate and what-if
    // said 306 m: the sentence named the first failing set's plan, not the one taken.
    for (const auto& v : variants()) {
        SCOPED_TRACE(v.name);
        const tests::ScopedUnits units(v.units);
        const tests::ScopedLanguage language(v.language);
        const auto c = context(v.units);
        const auto tree = walkedPlan();
        const auto cards = DuzeduridGasFork::calcCards(tree, c);
        ASSERT_GE(cards.size(), 2u);
        std::set<std::string> sentences;
        for (const auto& card : cards) {
            SCOPED_TRACE(static_cast<int>(card.pick));
            const auto none = DuzeduridGasFork::noCardPassesText(cards, card.pick);
            ASSERT_TRUE(none);
            sentences.insert(*none);
            if (!card.checkFailure || card.gasShort()) {
                continue;
            }
            EXPECT_EQ(*none, I18n::text(failsItsCheck, withoutFullStop(*card.checkFailure)));
            // The figure is the one the taken set's own plan shows.
            const auto run = DuzeduridMapper::run(Duzedurid::setCalcPick(tree, card.pick), c);
            ASSERT_TRUE(run.vizu);
            const auto track = VizuTrack::of(*run.vizu);
            ASSERT_TRUE(track);
            const auto shown = VizuVerdict::shown(*track, *run.vizu);
            EXPECT_EQ(*card.checkFailure, shown.headline);
        }
        // The walked sets turn at different points, so the sentence tells them apart.
        EXPECT_EQ(sentences.size(), cards.size());
        // Without a pick the sentence is the preselected set's.
        const auto pre = DuzeduridGasFork::preselectedPick(cards);
        ASSERT_TRUE(pre);
        EXPECT_EQ(DuzeduridGasFork::noCardPassesText(cards),
                  DuzeduridGasFork::noCardPassesText(cards, *pre));
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_cave_names_test_cpp
