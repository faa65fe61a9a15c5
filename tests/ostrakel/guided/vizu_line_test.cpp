// The guided line workflow: its switch and apparatus, penetration, continue and remembered steps.
#include "ostrakel/guided/vizu_line.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/settings.hpp"
#include "tests/ostrakel/cave/vizu_line_fixture.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <limits>

namespace ostrakel::tests::vizu_line_test_cpp {
namespace {

using namespace testing;
using Step = VizuSteps::Step;

// Empty settings leave the workflow switched on and the apparatus at open circuit, so a stored
// value is needed only to depart from that.
TEST(VizuLine, SwitchAndApparatus) {
    MemorySettings defaults;
    EXPECT_TRUE(VizuLine::isOn(defaults));
    defaults.setBool(VizuLine::gateKey, false);
    EXPECT_FALSE(VizuLine::isOn(defaults));

    EXPECT_EQ(VizuLine::apparatus(defaults), VizuLine::Apparatus::oc);
    // The stored text is compared with its case: "CCR" is not recognised and reads as open
    // circuit, while the setter writes "ccr", which reads back.
    defaults.setText(VizuLine::appKey, "CCR");
    EXPECT_EQ(VizuLine::apparatus(defaults), VizuLine::Apparatus::oc);
    VizuLine::setApparatus(VizuLine::Apparatus::ccr, defaults);
    EXPECT_EQ(defaults.textValue(VizuLine::appKey), "ccr");
    EXPECT_EQ(VizuLine::apparatus(defaults), VizuLine::Apparatus::ccr);
}

TEST(VizuLine, StepsAreNumberedAfterTheStart) {
    // The numbers begin at 2, as the start itself takes the first place. Names and anchors are
    // spelled out because they do not follow the enumerators: the gear step has the anchor
    // "line.gas" and the result step "line.slate".
    const struct {
        Step step;
        int number;
        std::string_view name;
        std::string_view anchor;
    } cases[] = {
        {Step::vizu, 2, "LINE_STEP_PLACE", "line.place"},
        {Step::path, 3, "LINE_ROUTE", "line.route"},
        {Step::gear, 4, "LINE_STEP_GEAR", "line.gas"},
        {Step::check, 5, "LINE_STEP_CHECK", "line.check"},
        {Step::result, 6, "LINE_STEP_SLATE", "line.slate"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VizuLine::number(c.step), c.number) << c.name;
        EXPECT_EQ(VizuLine::nameKey(c.step), c.name);
        EXPECT_EQ(VizuLine::anchor(c.step), c.anchor);
    }
}

TEST(VizuLine, ParsePenetration) {
    // Surrounding blanks are cut and a decimal comma is accepted. Zero and negative lengths are
    // refused, and so are text that overflows a double, such as "1e999", the word "nan", and a
    // number with a unit behind it.
    const struct {
        std::string_view text;
        std::optional<double> want;
    } cases[] = {
        {" 120,5 \n", 120.5},   {"300", 300.0},          {"0", std::nullopt},
        {"-5", std::nullopt},   {"abc", std::nullopt},   {"", std::nullopt},
        {"  ", std::nullopt},   {"1e999", std::nullopt}, {"nan", std::nullopt},
        {"12 m", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VizuLine::parsePenetration(c.text), c.want) << "'" << c.text << "'";
    }
}

// Builds points at the given distances, all at depth 10, with ids P0, P1 and so on. The ids let
// the caller see afterwards that points were moved and not replaced or reordered.
std::vector<VizuPoint> pointsAt(const std::vector<double>& distances) {
    std::vector<VizuPoint> out;
    for (std::size_t i = 0; i < distances.size(); ++i) {
        out.push_back(vizuPoint(fmt::format("P{}", i), distances[i], 10));
    }
    return out;
}

std::vector<double> distancesOf(const std::vector<VizuPoint>& points) {
    std::vector<double> out;
    for (const auto& p : points) {
        out.push_back(p.distanceM);
    }
    return out;
}

TEST(VizuLine, WithPenetration) {
    const double inf = std::numeric_limits<double>::infinity();
    // The last point moves to the new length. Interior points stay if they still lie before it:
    // 100 is short of 300. Otherwise they shrink in proportion: from 150 to 90 the factor is 0.6,
    // so 50 and 100 become 30 and 60. With the end stored as 0, 100 and 200 become 30 and 60, as
    // if the line had ended at 300. Where the interior is all zeros there is nothing to scale, and
    // the end alone moves.
    const struct {
        const char* name;
        std::vector<double> points;
        double metres;
        // An earlier state of the line to measure from. With it, a line shrunk to 90 and stretched
        // again to 300 gets its 50 and 100 back instead of keeping 30 and 60. A reference with
        // another number of points cannot be matched point by point and is ignored.
        std::optional<std::vector<double>> base;
        // Scaled distances are rounded to tenths, 6.66 to 6.7, unless that would put two points on
        // one spot: 0.05 and 0.052 keep their exact values. A single point, a length of zero and
        // an infinite length leave the line unchanged.
        std::vector<double> want;
    } cases[] = {
        {"interior before the end stays", {0, 50, 100, 150}, 300, std::nullopt, {0, 50, 100, 300}},
        {"interior scaled in", {0, 50, 100, 150}, 90, std::nullopt, {0, 30, 60, 90}},
        {"last at zero", {0, 100, 200, 0}, 90, std::nullopt, {0, 30, 60, 90}},
        {"all at zero", {0, 0, 0, 0}, 90, std::nullopt, {0, 0, 0, 90}},
        {"no interior to scale by", {0, 0, 0}, 90, std::nullopt, {0, 0, 90}},
        {"back to the reference",
         {0, 30, 60, 90},
         300,
         std::vector<double>{0, 50, 100, 150},
         {0, 50, 100, 300}},
        {"reference of another size",
         {0, 30, 60, 90},
         300,
         std::vector<double>{0, 50},
         {0, 30, 60, 300}},
        {"rounding that would merge keeps exact values",
         {0, 0.5, 0.52, 1},
         0.1,
         std::nullopt,
         {0, 0.05, 0.052, 0.1}},
        {"rounded to tenths", {0, 33.3, 66.6, 100}, 10, std::nullopt, {0, 3.3, 6.7, 10}},
        {"one point", {0}, 90, std::nullopt, {0}},
        {"zero", {0, 50}, 0, std::nullopt, {0, 50}},
        {"infinite", {0, 50}, inf, std::nullopt, {0, 50}},
    };
    for (const auto& c : cases) {
        std::optional<std::vector<VizuPoint>> base;
        if (c.base) {
            base = pointsAt(*c.base);
        }
        const auto out = VizuLine::withPenetration(pointsAt(c.points), c.metres, base);
        const auto got = distancesOf(out);
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.want[i], 1e-12) << c.name << " point " << i;
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].id, fmt::format("P{}", i)) << c.name;
        }
    }
}

// The number sets both id and name, so the expected targets below can be written from it. The line
// is built in either case and removed again for a plan that is to have none.
PlanInput planAt(std::uint8_t n, bool cave, Date savedAt) {
    PlanInput input = inputOf({}, lineOf({{0, 5}, {100, 10}}));
    input.id = fixedId(n);
    input.name = fmt::format("plan {}", n);
    input.savedAt = savedAt;
    if (!cave) {
        input.vizu.reset();
    }
    return input;
}

TEST(VizuLine, ContinueTarget) {
    const Date early = Date::fromSecondsSince1970(1'700'000'000);
    // One minute after the other time, which is enough to decide by the time of saving.
    const Date late = Date::fromSecondsSince1970(1'700'000'060);
    using K = VizuLine::Continue::Kind;
    const PlanInput openCave = planAt(1, true, early);
    const PlanInput openPlain = planAt(2, false, late);
    const std::vector<PlanInput> drafts{planAt(3, true, late), planAt(4, false, late)};
    const std::vector<PlanInput> saved{planAt(5, true, early), planAt(6, true, late)};

    // The open cave plan wins although its own time is the early one and both lists hold later
    // plans.
    EXPECT_EQ(VizuLine::continueTarget(&openCave, saved, drafts),
              (VizuLine::Continue{K::open, fixedId(1), "plan 1"}));
    // equal times: the later scanned wins, saved plans after drafts
    EXPECT_EQ(VizuLine::continueTarget(&openPlain, saved, drafts),
              (VizuLine::Continue{K::saved, fixedId(6), "plan 6"}));
    // With no plan open, the time decides: draft 3 is a minute later than saved plan 5.
    EXPECT_EQ(VizuLine::continueTarget(nullptr, {planAt(5, true, early)}, drafts),
              (VizuLine::Continue{K::draft, fixedId(3), "plan 3"}));
    // Plans without a line are passed over wherever they come from, even when they are the latest,
    // so nothing is left to continue.
    EXPECT_FALSE(VizuLine::continueTarget(&openPlain, {}, {planAt(4, false, late)}));
}

TEST(VizuLine, RememberedSteps) {
    MemorySettings defaults;
    const Uuid id = fixedId(1);
    EXPECT_FALSE(VizuLine::lastStep(id, defaults));
    VizuLine::setLastStep(Step::gear, id, defaults);
    EXPECT_EQ(VizuLine::lastStep(id, defaults), Step::gear);
    const auto stored = defaults.textValue(VizuLine::stepsKey);
    // The added space leaves the JSON readable but would be lost if the text were written anew, so
    // it shows whether the next call writes.
    defaults.setText(VizuLine::stepsKey, *stored + " ");
    VizuLine::setLastStep(Step::gear, id, defaults);
    EXPECT_EQ(defaults.textValue(VizuLine::stepsKey), *stored + " ") << "same step, no write";

    // Three kinds of unusable content follow: an array in place of an object, a step name that
    // does not exist, and a number where a name belongs. Reading gives no step in these cases, and
    // a later write must still succeed over the last of them.
    defaults.setText(VizuLine::stepsKey, "[1, 2]");
    EXPECT_FALSE(VizuLine::lastStep(id, defaults));
    defaults.setText(VizuLine::stepsKey, fmt::format(R"({{"{}": "nowhere"}})", id.text()));
    EXPECT_FALSE(VizuLine::lastStep(id, defaults));
    defaults.setText(VizuLine::stepsKey, fmt::format(R"({{"{}": 3}})", id.text()));
    EXPECT_FALSE(VizuLine::lastStep(id, defaults));
    VizuLine::setLastStep(Step::check, id, defaults);
    EXPECT_EQ(VizuLine::lastStep(id, defaults), Step::check);
}

// Puts the number into the last two bytes, high byte first, so that ids sort in the order of their
// numbers: 201 gives 0 and 201, 256 gives 1 and 0. The pruning test depends on that order.
Uuid numberedId(int n) {
    Uuid::Bytes bytes{};
    bytes[14] = static_cast<std::uint8_t>(n / 256);
    bytes[15] = static_cast<std::uint8_t>(n % 256);
    return Uuid(bytes);
}

TEST(VizuLine, RememberedStepsArePruned) {
    MemorySettings defaults;
    // Two hundred entries still fit, so the first id must be readable after the loop; the 201st
    // brings the pruning.
    for (int n = 1; n <= 200; ++n) {
        VizuLine::setLastStep(Step::path, numberedId(n), defaults);
    }
    EXPECT_EQ(VizuLine::lastStep(numberedId(1), defaults), Step::path);
    VizuLine::setLastStep(Step::path, numberedId(201), defaults);
    EXPECT_FALSE(VizuLine::lastStep(numberedId(1), defaults)) << "the first id goes";
    EXPECT_EQ(VizuLine::lastStep(numberedId(2), defaults), Step::path);
    EXPECT_EQ(VizuLine::lastStep(numberedId(201), defaults), Step::path);
    // the new id sorts first: it stays, and one entry fewer goes
    VizuLine::setLastStep(Step::gear, numberedId(0), defaults);
    EXPECT_EQ(VizuLine::lastStep(numberedId(0), defaults), Step::gear);
    EXPECT_EQ(VizuLine::lastStep(numberedId(2), defaults), Step::path);
    // The store now holds 201 entries, id 0 and ids 2 to 201, because a newly written id is
    // spared. Adding 202 makes 202 entries, so the two that sort first, 0 and 2, go, and 3 to 202
    // remain.
    VizuLine::setLastStep(Step::gear, numberedId(202), defaults);
    EXPECT_FALSE(VizuLine::lastStep(numberedId(0), defaults));
    EXPECT_FALSE(VizuLine::lastStep(numberedId(2), defaults));
    EXPECT_EQ(VizuLine::lastStep(numberedId(3), defaults), Step::path);
}

TEST(VizuLine, OpenStep) {
    MemorySettings defaults;
    PlanInput plain = planAt(1, false, Date::now());
    EXPECT_EQ(VizuLine::openStep(plain, true, defaults), Step::vizu);
    VizuLine::setLastStep(Step::result, plain.id, defaults);
    EXPECT_EQ(VizuLine::openStep(plain, true, defaults), Step::result);
    // The same plan and the same remembered step, but with the flag false the step is not used.
    EXPECT_EQ(VizuLine::openStep(plain, false, defaults), Step::vizu);

    PlanInput sited = planAt(2, true, Date::now());
    EXPECT_EQ(VizuLine::openStep(sited, false, defaults), Step::vizu) << "no site, nav or drawing";
    sited.siteId = "site";
    EXPECT_EQ(VizuLine::openStep(sited, false, defaults), Step::check);
    // Both points lie at distance 0, so the line has no length. That outweighs the site id, which
    // was enough for the check step a moment ago.
    sited.vizu.mutate().points = lineOf({{0, 5}, {0, 5}}).points;
    EXPECT_EQ(VizuLine::openStep(sited, false, defaults), Step::vizu) << "empty placeholder line";
}

} // namespace
} // namespace ostrakel::tests::vizu_line_test_cpp
