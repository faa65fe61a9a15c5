// A stage the cave planner would breathe deeper than its gas allows turns the plan red by name.
#include "ostrakel/cave/engine/vizu_stage_breathing.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel_tests::vizu_stage_breathing_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

// Warnings are looked up by this text id, not by their wording, so the search works the same in
// each language.
constexpr int stageTooDeepText = 27150;

// Gives the first matching warning, or null if there is none. The pointer leads into the result's
// own list, so the result must outlive it and its warnings must not change meanwhile.
const PlanWarning* tooDeep(const Vizu::VizuResult& result) {
    const auto found =
        std::find_if(result.warnings.begin(), result.warnings.end(),
                     [](const PlanWarning& w) { return w.textId == stageTooDeepText; });
    return found == result.warnings.end() ? nullptr : &*found;
}

} // namespace

TEST(VizuStageBreathing, AStageBreathedPastItsMaximumDepthTurnsThePlanRedByName) {
    // An EAN50 stage dropped at 30 m was breathed there at ppO₂ 1.98 under a yellow verdict
    // with a ppO₂ warning; the guided planner refuses the same plan.
    struct Case {
        const char* name;
        Gas gas;
        GasRole role;
        const char* drop;
        std::optional<double> breathedM; ///< the depth the warning names; none for no warning
    };
    // The drops lie on both sides of each gas's limit: EAN50 is accepted at 15 m and refused at 25
    // and 30 m, and at 30 m EAN40 is refused while EAN32 and air pass. The warning names the
    // drop's depth.
    const Case cases[] = {
        {"EAN50 dropped at 25 m", Gas::nitrox(50), GasRole::bottom, "P2", 25},
        {"EAN50 dropped at 30 m", Gas::nitrox(50), GasRole::bottom, "P3", 30},
        {"EAN40 dropped at 30 m", Gas::nitrox(40), GasRole::bottom, "P3", 30},
        {"EAN50 dropped at 15 m", Gas::nitrox(50), GasRole::bottom, "P1", std::nullopt},
        {"EAN32 dropped at 30 m", Gas::nitrox(32), GasRole::bottom, "P3", std::nullopt},
        {"Air dropped at 30 m", Gas::air, GasRole::bottom, "P3", std::nullopt},
    };
    for (const char* language : {"en", "ru"}) {
        for (const UnitSystem units : {UnitSystem::metric, UnitSystem::imperial}) {
            // Language and units are set before the plan is calculated, because the warning
            // carries its finished text inside the result.
            const tests::ScopedLanguage lang(language);
            const tests::ScopedUnits unit(units);
            for (const Case& c : cases) {
                const std::string name = std::string(c.name) + ", " + language +
                                         (units == UnitSystem::imperial ? ", imperial" : "");
                PlanInput input = ocLine(24, 232);
                // The cylinder's id 1 ties three things together: stageOn(1, …) drops this
                // cylinder, and the warning calls it S1.
                input.cylinders.push_back(cylinderOf(1, c.role, c.gas, 11.1, 200));
                input.vizu.mutate().stages = {stageOn(1, std::string(c.drop))};
                const auto result = calculated(input);
                ASSERT_FALSE(result.error) << name << ": " << result.error.value_or("");
                const auto track = VizuTrack::of(result);
                ASSERT_TRUE(track) << name;
                const PlanWarning* warning = tooDeep(result);
                if (!c.breathedM) {
                    // The message reads warning->text, which looks wrong for a null pointer, but
                    // the streamed part is evaluated only when the check fails, and then the
                    // pointer is not null.
                    EXPECT_EQ(warning, nullptr) << name << ": " << warning->text;
                    continue;
                }
                ASSERT_NE(warning, nullptr) << name;
                EXPECT_EQ(warning->severity, WarningSeverity::danger) << name;
                // The limit is the depth where the oxygen pressure reaches the bottom maximum,
                // that is, where the ambient pressure equals the maximum divided by the oxygen
                // fraction. For instance, 1.4 and EAN50 give 2.8 bar.
                const double limitM =
                    input.env.depthAtPressure(input.settings.bottomPpO2Max / c.gas.fO2);
                const auto depth = [](double m) {
                    return WarningArg::measure(m, UnitQuantity::depth).shownText();
                };
                // The gas's MOD is cut down in the unit read, as every MOD is shown.
                const std::string mod = WarningArg::format("depthLimit", limitM).shownText();
                EXPECT_EQ(warning->text,
                          I18n::text(TextId{27150}, "S1", c.gas.name(), depth(*c.breathedM), mod))
                    << name;
                // The warning alone is not enough: the verdict shown for the whole plan has to
                // turn red with it.
                EXPECT_EQ(VizuVerdict::shown(*track, result).level, VizuVerdict::Level::red)
                    << name;
            }
        }
    }
}

TEST(VizuStageBreathing, TheItineraryNeverSaysToBreatheAStageWhereItIsTooDeep) {
    // An EAN50 stage taken to its drop at 20 m turned the plan red while the itinerary still
    // read "Breathing: S1" on the legs at 20 m: each such leg says the stage cannot be breathed
    // there, and no event tells the diver to start on it or switch to it.
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> line;
        const char* drop;
        bool tooDeep;
    };
    // Both lines end at 20 m, but in the second the stage is dropped at P2, at 15 m, before the
    // line goes deeper. The depth of the line beyond the drop must not count against the stage.
    const Case cases[] = {
        {"EAN50 dropped at 20 m", {{0, 5}, {100, 20}, {200, 20}, {300, 20}}, "P2", true},
        {"EAN50 dropped at 15 m", {{0, 5}, {100, 15}, {200, 15}, {300, 20}}, "P2", false},
    };
    for (const char* language : {"en", "ru"}) {
        for (const UnitSystem units : {UnitSystem::metric, UnitSystem::imperial}) {
            const tests::ScopedLanguage lang(language);
            const tests::ScopedUnits unit(units);
            const auto depth = [](double m) {
                return WarningArg::measure(m, UnitQuantity::depth).shownText();
            };
            // The text is filled with a control character that does not occur in ordinary wording,
            // so the places of its arguments can be found in either language.
            const std::string marker = I18n::text(TextId{28981}, "\x01", "\x01", "\x01");
            // Takes the fixed wording between the first and second arguments. A text of the form
            // \x01B\x01C would give B. This needs a translation that has two arguments with words
            // between them, since that piece is then searched for in the cells.
            const std::string head = marker.substr(marker.find('\x01') + 1,
                                                   marker.find('\x01', marker.find('\x01') + 1) -
                                                       marker.find('\x01') - 1);
            for (const Case& c : cases) {
                const std::string name = std::string(c.name) + ", " + language +
                                         (units == UnitSystem::imperial ? ", imperial" : "");
                PlanInput input =
                    inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 12, 200),
                             cylinderOf(1, GasRole::bottom, Gas::nitrox(50), 11.1, 200)},
                            lineOf(c.line));
                input.settings.model = DecoModel::buhlmannGF(50, 80);
                input.vizu.mutate().stages = {stageOn(1, std::string(c.drop))};
                const auto result = calculated(input);
                ASSERT_FALSE(result.error) << name;
                // 0.5 is the oxygen fraction of the EAN50 in cylinder 1 above; the two have to be
                // changed together.
                const double limitM = input.env.depthAtPressure(input.settings.bottomPpO2Max / 0.5);
                const auto& rows = result.itinerary;
                const auto cells = VizuItinerary::cells(input, rows);
                ASSERT_EQ(cells.size(), rows.size()) << name;
                // The stage name is filled in and the second argument is marked, so cutting at the
                // mark leaves the opening words of a start or switch event for S1, whatever
                // follows them.
                const std::string start = VizuAtlasRoutes::text("IT_START", "S1", "\x01");
                const std::string switchTo = VizuAtlasRoutes::text("IT_SWITCH", "S1", "\x01");
                std::size_t flagged = 0;
                for (std::size_t i = 0; i < rows.size(); ++i) {
                    SCOPED_TRACE(name + ", row " + std::to_string(i));
                    // A row stands for the stretch up to the next row, so the deeper of its two
                    // ends counts. The next row is left out when its leg is 3, and the last row
                    // has only its own depth.
                    double deepest = rows[i].depthM;
                    if (i + 1 < rows.size() && rows[i + 1].leg != 3) {
                        deepest = std::max(deepest, rows[i + 1].depthM);
                    }
                    // Breathing 1 is the stage's cylinder id. The margin of 0.01 keeps a leg lying
                    // right at the limit from being counted as past it through rounding.
                    const bool past = rows[i].breathing == 1 && deepest > limitM + 0.01;
                    if (!past) {
                        // Rows within the limit, or breathed from another cylinder, must not carry
                        // the too-deep wording.
                        EXPECT_EQ(cells[i][3].find(head), std::string::npos) << cells[i][3];
                        continue;
                    }
                    ++flagged;
                    // The breathing cell is compared as a whole, so the refusal replaces the usual
                    // text and does not follow it.
                    EXPECT_EQ(cells[i][3],
                              I18n::text(TextId{28981}, "S1", depth(deepest),
                                         WarningArg::format("depthLimit", limitM).shownText()));
                    EXPECT_EQ(cells[i][2].find(start.substr(0, start.find('\x01'))),
                              std::string::npos)
                        << cells[i][2];
                    EXPECT_EQ(cells[i][2].find(switchTo.substr(0, switchTo.find('\x01'))),
                              std::string::npos)
                        << cells[i][2];
                }
                // Without this count the loop would also pass if no row ever came out too deep; it
                // also makes sure that the shallow drop flags none.
                EXPECT_EQ(flagged > 0, c.tooDeep) << name;
                const auto track = VizuTrack::of(result);
                ASSERT_TRUE(track) << name;
                // Red is required only for the case that is too deep; the level of the other plan
                // is left open.
                if (c.tooDeep) {
                    EXPECT_EQ(VizuVerdict::shown(*track, result).level, VizuVerdict::Level::red)
                        << name;
                }
            }
        }
    }
}

TEST(VizuStageBreathing, NothingIsSaidOfARebreatherOrAFailedPlan) {
    // Kept non-const so that the same result can be marked as failed below.
    Vizu::VizuResult failed = calculated(ccrLine());
    EXPECT_FALSE(Vizu::stageBreathedTooDeep(failed)) << failed.error.value_or("");
    failed.error = "failed";
    // Once the error is set the answer must be empty, so a failed plan shows its error and no
    // stage warning beside it.
    EXPECT_FALSE(Vizu::stageBreathedTooDeep(failed));
}

} // namespace ostrakel_tests::vizu_stage_breathing_test_cpp
