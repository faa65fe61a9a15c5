// The two planners name their two times with one set of words: the time at depth after the
// descent, which the diver types, and the bottom time with the descent, which the guided plan's
// name, list and print give.
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/rec_basis.hpp"
#include "ostrakel/text/i18n.hpp"

#include "tests/ostrakel/deco/planner_test_support.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <string>
#include <string_view>

namespace ostrakel_tests::plan_figures_agree_bottom_time_test_cpp {

namespace {

using namespace ostrakel;

/// The guided time step's note: {0} the bottom time with the descent.
constexpr TextId guidedTimeMeaning{20101};

TEST(PlanFiguresAgree, BothPlannersNameTheTypedTimeAndTheBottomTimeAlike) {
    // The recreational line once read "45.0 min bottom time + 0.9 min descent = 45.9 min at
    // depth", the guided note "time at depth after the descent … bottom time with the descent":
    // one name for two figures.
    const struct {
        const char* language;
        const char* typed;
        const char* withDescent;
        const char* recTyped;
        const char* recTotal;
    } cases[] = {
        {"en", "at depth after the descent", "ottom time with the descent", "45.0 min", "45.9 min"},
        {"ru", "на глубине после спуска", "на дне вместе со спуском", "45,0 мин", "45,9 мин"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const tests::ScopedLanguage language(c.language);
        const auto rec = RecBasis::line(18, 45, std::string_view("bottom"), 20.0);
        ASSERT_TRUE(rec.has_value());
        const std::string guided = I18n::text(guidedTimeMeaning, 24);
        for (const std::string& text : {*rec, guided}) {
            EXPECT_NE(text.find(c.typed), std::string::npos) << text;
            EXPECT_NE(text.find(c.withDescent), std::string::npos) << text;
        }
        // Each figure stands before its own words on the recreational line.
        const auto typedAt = rec->find(std::string(c.recTyped) + " " + c.typed);
        const auto totalAt = rec->find(std::string(c.recTotal) + " ");
        EXPECT_NE(typedAt, std::string::npos) << *rec;
        ASSERT_NE(totalAt, std::string::npos) << *rec;
        EXPECT_NE(rec->find(c.withDescent, totalAt), std::string::npos) << *rec;
    }
}

TEST(PlanFiguresAgree, TheNoStopLimitIsSetAgainstTheMinutesAtDepth) {
    // 18 m on air for 45 min typed at depth read "Dive 1: 18 m, 46 min" beside "No-stop limit
    // 45" and a tick: the limit counts the minutes after the descent, the title the bottom time
    // with it. The minutes at depth are what the limit, the verdict and the tick agree on,
    // whichever basis the typed time is on.
    using namespace planner_test;
    // Sea water, as the walked plan: 45 min at 18 m.
    const DiveEnvironment sea(0, WaterType::salt);
    const PlanSettings base = buhlmann(40, 85);
    const auto limitOf = [&](const PlanSettings& settings) {
        const auto minutes = Trevanorner::ndl(18, Gas::air, settings, sea, std::nullopt);
        return minutes ? static_cast<double>(*minutes) : -1.0;
    };
    // The limit after a descent at the bottom basis's rate, and at the plan's own rate.
    const double ndl = limitOf(RecBasis::settings(base, "bottom", 20.0));
    const double own = limitOf(base);
    ASSERT_GT(ndl, 10);
    ASSERT_GT(own, 10);
    const struct {
        const char* name;
        std::optional<std::string_view> basis;
        std::optional<double> rate;
        double typedMin;
        double atDepthMin;
        bool stops;
    } cases[] = {
        {"bottom basis, at the limit", "bottom", 20.0, ndl, ndl, false},
        {"bottom basis, a minute over", "bottom", 20.0, ndl + 1, ndl + 1, true},
        {"default basis, the descent within the typed time", std::nullopt, std::nullopt, own + 1,
         own + 1 - 18 / base.descentRate, false},
        {"default basis, over", std::nullopt, std::nullopt, own + 2,
         own + 2 - 18 / base.descentRate, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanSettings settings = RecBasis::settings(base, c.basis, c.rate);
        PlanInput input =
            plan({cylinder(Gas::air, GasRole::bottom)},
                 {level(18, RecBasis::levelMinutes(18, c.typedMin, c.basis, c.rate))}, settings);
        input.env = sea;
        EXPECT_NEAR(PlanFormatter::minutesAtDepth(input), c.atDepthMin, 1e-9);
        // The limit on the same settings as the plan: the rate of the descent it follows.
        const double same = limitOf(settings);
        const PlanResult result = Planning::plan(input);
        ASSERT_FALSE(result.error.has_value());
        EXPECT_EQ(result.stopTimeMin > 0, c.stops)
            << "ndl " << same << " stop " << result.stopTimeMin << " run " << result.runtimeMin
            << " deco " << result.decoTimeMin << " level " << input.levels.front().durationMin;
        EXPECT_EQ(PlanFormatter::minutesAtDepth(input) > same + 1e-6, c.stops);
        // The title's bottom time holds the descent: the minutes at depth plus the descent,
        // taken up to the whole minute.
        EXPECT_DOUBLE_EQ(PlanFormatter::bottomTimeMinutes(input),
                         std::ceil(c.atDepthMin + 18 / settings.descentRate - 1e-6));
    }
    // A plan with no level or no rate has no minutes at depth.
    PlanInput empty = plan({cylinder(Gas::air, GasRole::bottom)}, {}, base);
    EXPECT_EQ(PlanFormatter::minutesAtDepth(empty), 0);
    PlanInput still = plan({cylinder(Gas::air, GasRole::bottom)}, {level(18, 40)}, base);
    still.settings.descentRate = 0;
    EXPECT_EQ(PlanFormatter::minutesAtDepth(still), 0);
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_bottom_time_test_cpp
