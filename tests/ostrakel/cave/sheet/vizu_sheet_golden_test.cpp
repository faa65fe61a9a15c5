// The cave sheet of two computed plans, in English and German, pinned as text.
//
// To rewrite the fixtures after an intended change of the sheet or of the engine, run this suite
// with TREVANOR_GOLDEN_REGENERATE=1 and review the diff of tests/data/vizu_sheet.
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/timeline/vizu_what_if.hpp"
#include "ostrakel/caveplan/vizu_nav.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/team_member.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/checkout_paths.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ostrakel::tests::vizu_sheet_golden_test_cpp {
namespace {

using namespace testing;

// The directory comes from a macro set at build time, so the suite does not depend on the working
// directory it is started from.
const std::string fixtureDir = std::string(TREVANOR_TEST_DATA_DIR) + "/vizu_sheet";

// Exactly "1" turns rewriting on. An unset variable, "0" or "true" leaves the comparison active.
bool regenerating() {
    const char* flag = std::getenv("TREVANOR_GOLDEN_REGENERATE");
    return flag && std::string(flag) == "1";
}

// A file that cannot be opened gives an empty string, which the caller reports as a missing
// fixture. Binary mode keeps line endings as they are stored, so the comparison is byte for byte.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

/// The open-circuit line with an air stage at P1 and EAN50 staged at the entry, routed over a
/// surveyed cave: a jump, a restriction, a halocline and a manual jump; a level and its preset.
PlanInput ocPlan() {
    PlanInput input = ocLineWithStage();
    input.name = "Stage plan";
    auto& cave = input.vizu.mutate();
    cave.stages.push_back(stageOn(2, "P0"));
    cave.level = VizuRuleLevel::fullVizu;
    cave.preset = VizuRulePreset::tdiFullVizu;
    // Only the shown name changes. The manual jump below refers to points by id, so renaming this
    // one does not affect it.
    cave.points[1].name = "Tee";
    cave.points[2].kind = VizuPointKind::restriction;
    cave.stageZones = {StageZone{.fromM = 180, .toM = 200}};
    VizuNav nav;
    nav.vizuName = "Sistema Prueba";
    nav.lengthM = 300;
    // The runs join end to end in both distance and depth: 100 m at 15 m, then 200 m at 25 m.
    // Moving one boundary means changing the run on either side of it.
    nav.runs = {
        VizuNavRun{.line = "",
                   .fromName = "E",
                   .toName = "T1",
                   .startM = 0,
                   .endM = 100,
                   .fromDepthM = 5,
                   .toDepthM = 15},
        VizuNavRun{.line = "Blue",
                   .fromName = "T1",
                   .toName = "R2",
                   .startM = 100,
                   .endM = 200,
                   .fromDepthM = 15,
                   .toDepthM = 25,
                   .features = {VizuFeatureKind::halocline, VizuFeatureKind::restriction}},
        VizuNavRun{.line = "Blue",
                   .fromName = "R2",
                   .toName = "End",
                   .startM = 200,
                   .endM = 300,
                   .fromDepthM = 25,
                   .toDepthM = 30},
    };
    // Name and distance both match the end of the first run, which is where the route changes to
    // the next line.
    nav.jumps = {VizuNavJump{.kind = VizuNavJumpKind::jump,
                             .atName = "T1",
                             .atM = 100,
                             .depthM = 15,
                             .fromLine = "",
                             .toLine = "Blue",
                             .side = VizuSide::right,
                             .lengthM = 8}};
    cave.nav = nav;
    cave.manualJumps =
        std::vector<VizuJump>{VizuJump{.fromPointId = "P2", .toPointId = "P3", .lengthM = 6}};
    return input;
}

// Equal cylinders with different fills make Ana the diver with less gas: 12 × 200 = 2400 L against
// 12 × 230 = 2760 L.
std::vector<TeamMember> ocTeam() {
    TeamMember a;
    a.id = "a";
    a.name = "Ana";
    a.cylinders = {TeamCylinder{.volumeL = 12, .startBar = 200}};
    TeamMember b;
    b.id = "b";
    b.name = "Ben";
    b.cylinders = {TeamCylinder{.volumeL = 12, .startBar = 230}};
    return {a, b};
}

PlanInput ccrPlan() {
    PlanInput input = ccrLine();
    input.name = "Rebreather plan";
    auto& cave = input.vizu.mutate();
    cave.ccr = VizuCcrLimits{.scrubberMin = 150};
    cave.level = VizuRuleLevel::ccrVizu; // nssCcr: its bailout minimum is not met
    cave.preset = VizuRulePreset::nssCcr;
    return input;
}

// Plan, advice and what-if table are computed from the same input before the sheet is built from
// them. A null team leaves the options without members and passes nullopt to the other two, so the
// three stay consistent.
std::string sheetText(const PlanInput& input, const std::vector<TeamMember>* team) {
    Vizu::CalcOptions options;
    options.checks = true;
    if (team) {
        options.team = *team;
    }
    // Calculated as the planner calculates it, with every seam of the engine.
    const Vizu::VizuResult result = Vizu::plan(input, options, VizuFullEngine::hooks());
    const VizuStageAdvisor::StageAdvice advice =
        VizuStageAdvisor::advise(input, team ? std::optional(*team) : std::nullopt);
    const auto whatIf =
        VizuWhatIf::table(input, &result, team ? std::optional(*team) : std::nullopt, {}, 4);
    // The final newline is part of the pinned text, so a fixture file must end with it too.
    return VizuSheet::text(VizuSheet::build(input, result, &advice, team, true, &whatIf)) + "\n";
}

struct Case {
    // Serves as both the fixture's file name and the test's suffix, so it must be unique and hold
    // just letters, digits and underscores.
    const char* name;
    const char* language;
    bool ccr;
};

class VizuSheetGolden : public ::testing::TestWithParam<Case> {};

TEST_P(VizuSheetGolden, MatchesFixture) {
    const Case& c = GetParam();
    // Both guards must stand before the sheet is built, because its words and numbers follow the
    // current settings.
    tests::ScopedLanguage language(c.language);
    tests::ScopedUnits units(UnitSystem::metric);
    const std::vector<TeamMember> team = ocTeam();
    const std::string actual = c.ccr ? sheetText(ccrPlan(), nullptr) : sheetText(ocPlan(), &team);
    const std::string path = fixtureDir + "/" + c.name + ".txt";
    if (regenerating()) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the skip. The skip shows that nothing was compared in this run.
        std::ofstream(path, std::ios::binary) << actual;
        GTEST_SKIP() << "rewrote " << path;
    }
    const std::string expected = readFile(path);
    // Stops here with the path, as comparing against an empty text would print the whole sheet as
    // a difference.
    ASSERT_FALSE(expected.empty()) << "missing fixture " << path;
    EXPECT_EQ(expected, actual);
}

// Two plans in two languages give four fixtures. A new row needs its own text file, which the
// rewriting run creates.
INSTANTIATE_TEST_SUITE_P(Plans, VizuSheetGolden,
                         ::testing::Values(Case{"oc_stages_en", "en", false},
                                           Case{"oc_stages_de", "de", false},
                                           Case{"ccr_en", "en", true}, Case{"ccr_de", "de", true}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace ostrakel::tests::vizu_sheet_golden_test_cpp
