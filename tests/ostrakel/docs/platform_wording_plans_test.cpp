// The desktop wording of plan and cave texts: gas wording, the board's hint, points of a line.
#include "ostrakel/docs/platform_wording_plans.hpp"

#include "ostrakel/cave/route/vizu_steps.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::platform_wording_plans_test_cpp {

namespace PlatformWording = ostrakel::PlatformWording;
namespace I18n = ostrakel::I18n;

// The first input is built from the general rock bottom template, so gasWords has to recognise a
// finished text and return the V_RED_RB wording with the same "120 m". The second loses only the
// bracketed "(rock bottom)", and the third has nothing to replace and comes back unchanged.
TEST(PlatformWording, GasWordsRewordsWarningTextsAndKeepsSeverityAndOrder) {
    // The language must be set before the inputs are built, because I18n::text and
    // PlatformWording::text both have to produce German for the first comparison to hold.
    const ostrakel::tests::ScopedLanguage scope("de");
    const auto plan = ostrakel::PlanInput::sampleTech();
    const std::vector<ostrakel::PlanWarning> in{
        {ostrakel::WarningSeverity::danger,
         I18n::text(PlatformWording::redRockBottomText, "120 m")},
        {ostrakel::WarningSeverity::warning, "Reserve (rock bottom) low."},
        {ostrakel::WarningSeverity::info, "No change here."},
    };
    const auto out = PlatformWording::gasWords(in, plan);
    // Stops the test here if a warning was dropped or added, since the lines below index out by
    // the positions of in.
    ASSERT_EQ(out.size(), in.size());
    EXPECT_EQ(out[0].text, PlatformWording::text("V_RED_RB", "120 m"));
    EXPECT_EQ(out[1].text, "Reserve low.");
    EXPECT_EQ(out[2].text, "No change here.");
    // Comparing severities by index also pins the order: the three inputs have three different
    // severities, so any swap would show.
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(out[i].severity, in[i].severity) << i;
    }
}

// macHint has its own line for a jump and for a line with few points. In the other situations
// tested it must return exactly what VizuSteps::hint returns.
TEST(PlatformWording, MacHintPicksTheLineForTheSituation) {
    ostrakel::tests::ScopedLanguage scope("en");
    using ostrakel::VizuSteps::Situation;
    // Expected values for the fallback cases come from the general hint itself, so rewording that
    // hint does not break this test.
    const auto general = [](Situation s) { return ostrakel::VizuSteps::hint(s); };
    Situation jump;
    jump.points = 4;
    jump.jumpFrom = "B3";
    // Copied from jump with only calibrating added, so a changed result can come from nothing but
    // the calibration.
    Situation calibratingJump = jump;
    calibratingJump.calibrating = "tap";
    Situation drawnFew;
    drawnFew.drawn = true;
    drawnFew.points = 2;
    Situation lineFew;
    lineFew.points = 1;
    // This and the next two situations each change one field of a "few points" case. That one
    // field is enough to switch macHint from its own line to the general hint.
    Situation selectedFew = drawnFew;
    selectedFew.selectedName = "A1";
    Situation aimFew = lineFew;
    aimFew.aim = true;
    Situation noPlanFew = lineFew;
    noPlanFew.noPlan = true;
    // With drawn set, two points still get the "add" line and three no longer do, so this case
    // marks the upper edge of "few".
    Situation many;
    many.drawn = true;
    many.points = 3;
    const struct {
        const char* name;
        Situation situation;
        std::string expected;
    } cases[] = {
        {"jump", jump, "Click the second point of the jump (from B3)"},
        {"calibration wins over the jump", calibratingJump, general(calibratingJump)},
        {"drawn, two points", drawnFew, PlatformWording::text("MAC_H_TAP_ADD")},
        {"line, one point", lineFew, PlatformWording::text("MAC_H_LINE_ADD")},
        {"selected", selectedFew, general(selectedFew)},
        {"aim", aimFew, general(aimFew)},
        {"no plan", noPlanFew, general(noPlanFew)},
        {"three points", many, general(many)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlatformWording::macHint(c.situation), c.expected) << c.name;
    }
}

TEST(PlatformWording, PointLabelAndGearAtNameAPointOfTheLine) {
    ostrakel::tests::ScopedLanguage scope("en");
    ostrakel::tests::ScopedUnits units(ostrakel::UnitSystem::metric);
    ostrakel::VizuPlan cave;
    cave.points = {ostrakel::VizuPoint{.id = "a", .distanceM = 0, .depthM = 6},
                   ostrakel::VizuPoint{.id = "b", .name = "Gate", .distanceM = 120, .depthM = 21},
                   ostrakel::VizuPoint{.id = "c", .name = "Dome", .distanceM = 250, .depthM = 0}};
    // Depth 0 alone does not mean an unknown depth. This flag is what turns the label of the third
    // point into "depth not set".
    cave.points[2].depthKnown = false;
    struct Case {
        std::ptrdiff_t index;
        std::string label;
    };
    // The cave has three points, so valid indices are 0 to 2. The values -1 and 3 lie just outside
    // on either side and must give an empty label. That is why the index is a signed type.
    const Case cases[] = {
        {1, "Gate (route 120 m, depth 21 m)"},
        {2, "Dome (route 250 m, depth not set)"},
        {-1, ""},
        {3, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlatformWording::pointLabel(cave, c.index), c.label) << c.index;
    }
    // gearAt puts the label from pointLabel in quotes after the gear text, so a change to the
    // label format shows up here too.
    EXPECT_EQ(PlatformWording::gearAt("EAN50 11 L", cave, 1),
              "EAN50 11 L: leave at the point “Gate (route 120 m, depth 21 m)”");
}

} // namespace ostrakel_tests::platform_wording_plans_test_cpp
