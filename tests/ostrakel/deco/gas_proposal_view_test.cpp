// The display model of a plan's gas set.
#include "ostrakel/deco/gas_proposal.hpp"

#include "ostrakel/deco/bailout_advisor.hpp"
#include "ostrakel/deco/gas_set_text.hpp"
#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/gas/gas_selection.hpp"
#include "ostrakel/gas/icd_rule.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/deco/planner_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace ostrakel_tests::gas_proposal_view_test_cpp {

using namespace ostrakel;
using namespace planner_test;
using GasProposal::view;

namespace {

// Exercises the display model that view() builds from a plan, optional bailout advice and an
// optional oxygen line, along with the helpers that give one switch depth or one oxygen row. The
// small builders here make the inputs: an open-circuit plan judged in density mode, and advice
// filled by hand so that a test controls which proposals and notes reach the view. Expected texts
// mostly come from the same catalogue and unit formatters as the view's own, so language and units
// are scoped state that must be set before view() runs and still hold when the strings are
// compared. Cylinder ids tie a proposal to the cylinder it replaces, so advice is built after its
// plan and from that plan's ids.
PlanInput ocPlan(std::vector<Cylinder> cylinders, std::vector<DiveLevel> levels) {
    PlanSettings settings;
    settings.gasSetGasMode = GasSelectionMode::density;
    return plan(std::move(cylinders), std::move(levels), settings);
}

// Builds one proposal with a 200 bar fill in sea water at zero altitude. A switch depth above zero
// is passed on as the second depth too, so oxygen at 6 gives 6 and 6. A switch depth of 0 means a
// gas breathed from the start, and the second depth becomes 45, the level used by the plans that
// receive such advice.
BailoutAdvice::Proposal missingStage(Gas gas, double volume, double switchDepth,
                                     std::optional<Uuid> replaces = std::nullopt,
                                     GasRole role = GasRole::deco) {
    return BailoutAdvisor::proposal(
        role, gas, volume, 200, switchDepth, switchDepth > 0 ? switchDepth : 45, PlanSettings{},
        DiveEnvironment(0, WaterType::salt), replaces, std::nullopt, std::nullopt);
}

// Wraps the given proposals in otherwise fixed advice. The one listed item is nitrox 50 with 1200
// among its figures, and the grouping test looks for that 1 200 L in the reason of the plan's own
// nitrox row, so the two must change together. A worst scenario is stored twice, in the scenario
// list and as the worst one.
BailoutAdvice adviceWith(std::vector<BailoutAdvice::Proposal> missing,
                         std::vector<std::string> notes = {},
                         std::optional<BailoutAdvice::Scenario> worst = std::nullopt) {
    std::vector<BailoutAdvice::Scenario> scenarios;
    if (worst) {
        scenarios.push_back(*worst);
    }
    // Numbers the proposals by position before they are copied into the advice. Row ids depend on
    // it: a group whose first proposal stands second gets an id that starts with p1.
    for (std::size_t i = 0; i < missing.size(); ++i) {
        missing[i].index = static_cast<std::int64_t>(i);
    }
    return BailoutAdvice{45,
                         0,
                         {BailoutAdvice::Item{Gas(0.5, 0), "", 21, 800, 1200, 7, 100, 0, 1}},
                         20,
                         notes,
                         missingStage(Gas(0.21, 0.35), 24, 0),
                         missing,
                         scenarios,
                         worst,
                         {"cert line"}};
}

} // namespace

// Five cylinders make four rows. Cylinder 0 stands alone although cylinder 1 is identical,
// cylinders 2 and 3 join into one nitrox row, and the oxygen cylinder keeps its own.
TEST(GasProposalView, LikeCylindersShareARowButTheMainOneNever) {
    tests::ScopedLanguage en("en");
    const auto p = ocPlan(
        {cylinder(Gas(0.21, 0.35), GasRole::bottom, 12),
         cylinder(Gas(0.21, 0.35), GasRole::bottom, 12), cylinder(Gas(0.5, 0), GasRole::deco, 7),
         cylinder(Gas(0.5, 0), GasRole::deco, 7), cylinder(Gas(1, 0), GasRole::deco, 7)},
        {level(45, 25)});
    const auto v = view(p, std::nullopt, std::nullopt);
    ASSERT_EQ(v.rows.size(), 4u);
    EXPECT_EQ(v.rows[0].indices, (std::vector<std::int64_t>{0}));
    EXPECT_EQ(v.rows[1].indices, (std::vector<std::int64_t>{1})) << "the main cylinder's twin";
    const auto& deco = v.rows[2];
    EXPECT_EQ(deco.indices, (std::vector<std::int64_t>{2, 3}));
    EXPECT_EQ(deco.count(), 2);
    EXPECT_EQ(deco.id(), "c2");
    // A reverse search limited to position 0 tests for a prefix: it returns 0 only when the text
    // begins with the given string.
    EXPECT_EQ(deco.detail.rfind("2 × ", 0), 0u) << deco.detail;
    // The title counts cylinders, not rows. The joined nitrox pair takes numbers 1–2, so the
    // oxygen in the next row is number 3.
    EXPECT_EQ(deco.title, I18n::text(1372, "1–2") + ": " + PlanFormatter::gasFullName(Gas(0.5, 0)));
    EXPECT_EQ(v.rows[3].title,
              I18n::text(1372, "3") + ": " + PlanFormatter::gasFullName(Gas(1, 0)));
    EXPECT_EQ(deco.switchDepthM, 21);
    EXPECT_EQ(deco.useDepthM, 21);
    EXPECT_NEAR(deco.ppO2, GasTools::ppO2(Gas(0.5, 0), 21, p.env), 1e-12);
    EXPECT_NE(deco.detail.find(I18n::text(1311, "21 m")), std::string::npos);
    EXPECT_EQ(v.rows[0].title,
              I18n::text(1371) + ": " + PlanFormatter::gasFullName(Gas(0.21, 0.35)));
    EXPECT_EQ(v.rows[0].detail.find(I18n::text(1312)), std::string::npos)
        << "main rows name no switch";
    EXPECT_EQ(v.rows[1].switchDepthM, 0) << "a bottom cylinder is breathed from the start";
}

TEST(GasProposalView, DisabledCylindersStandApartWithoutSeverity) {
    tests::ScopedLanguage en("en");
    // Two spare air cylinders at 35 m: narcotic there, so the enabled one is flagged.
    auto p =
        ocPlan({cylinder(Gas(0.21, 0.35), GasRole::bottom, 24),
                cylinder(Gas::air, GasRole::bottom, 7), cylinder(Gas::air, GasRole::bottom, 7)},
               {level(35, 25)});
    // The two air cylinders differ in this flag, apart from their ids. It is what keeps them from
    // sharing a row as the nitrox pair does in the test above, and what leaves the second without
    // a severity.
    p.cylinders[2].enabled = false;
    const auto v = view(p, std::nullopt, std::nullopt);
    ASSERT_EQ(v.rows.size(), 3u);
    EXPECT_EQ(v.rows[1].severity, WarningSeverity::warning);
    EXPECT_FALSE(v.rows[2].severity);
    const std::string off = " · " + I18n::text(149);
    // Compares the tail of the detail with the suffix. The detail must be at least as long as the
    // suffix, since a shorter one would wrap the unsigned difference and make substr throw.
    EXPECT_EQ(v.rows[2].detail.substr(v.rows[2].detail.size() - off.size()), off);
    EXPECT_EQ(v.rows[1].detail.find(off), std::string::npos);
}

// With no levels there is no depth to judge or sort by, so both depths stay 0 and the rows follow
// the plan. The bottom gas comes last in the input, which makes any reordering show up as a
// changed index.
TEST(GasProposalView, WithoutLevelsCylindersKeepTheirOrder) {
    const auto p =
        ocPlan({cylinder(Gas(1, 0), GasRole::deco, 7), cylinder(Gas(0.5, 0), GasRole::deco, 7),
                cylinder(Gas::air, GasRole::bottom, 12)},
               {});
    const auto v = view(p, std::nullopt, std::nullopt);
    ASSERT_EQ(v.rows.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(v.rows[i].index, static_cast<std::int64_t>(i));
        EXPECT_EQ(v.rows[i].switchDepthM, 0);
        EXPECT_EQ(v.rows[i].useDepthM, 0);
    }
}

TEST(GasProposalView, RebreatherRows) {
    tests::ScopedLanguage en("en");
    auto p = PlanInput::sampleCCR();
    // Added behind the sample's own cylinders, so it becomes the last row. Its expected number 4
    // relies on the sample carrying three bailout cylinders before it.
    p.cylinders.push_back(cylinder(Gas(0.5, 0), GasRole::deco, 7));
    const auto v = view(p, std::nullopt, std::nullopt);
    const auto& loop = v.rows.front();
    EXPECT_EQ(loop.title, I18n::text(1306) + ": " + PlanFormatter::gasFullName(Gas(0.18, 0.45)));
    EXPECT_EQ(loop.switchDepthM, 0);
    EXPECT_EQ(loop.useDepthM, 60);
    // The density shown is that of the gas in the loop, worked out for a 1.2 setpoint at 60 m, not
    // of the diluent breathed straight. The partial pressure in the next check is the diluent's
    // own at the same depth.
    EXPECT_NEAR(loop.densityGL, GasSelection::loopDensity(Gas(0.18, 0.45), 1.2, 60, p.env), 1e-12);
    EXPECT_NEAR(loop.ppO2, GasTools::ppO2(Gas(0.18, 0.45), 60, p.env), 1e-12);
    EXPECT_NE(loop.why.find(I18n::text(1429)), std::string::npos) << "density diluent mode";
    // The bailout bottom gas reaches the maximum depth: breathed from the moment of bailout.
    EXPECT_EQ(v.rows[1].switchDepthM, 0);
    EXPECT_EQ(v.rows[1].title.rfind(I18n::text(1307, "1"), 0), 0u);
    // Deco-role cylinders of a rebreather plan count on with the bailout numbers.
    EXPECT_EQ(v.rows.back().title.rfind(I18n::text(1307, "4"), 0), 0u) << v.rows.back().title;
    EXPECT_TRUE(v.rows.back().missing() == false);
}

TEST(GasProposalView, MissingRowsGroupStagesOfOneKind) {
    tests::ScopedLanguage en("en");
    const auto p = ocPlan(
        {cylinder(Gas(0.21, 0.35), GasRole::bottom, 24), cylinder(Gas(0.5, 0), GasRole::deco, 7)},
        {level(45, 25)});
    const auto own = p.cylinders[0].id;
    // Five proposals give three missing rows. The bottom gas that replaces the plan's own cylinder
    // stands alone, the three 7 L oxygen stages form one group, and the 11.1 L oxygen stays apart
    // because its size differs.
    const auto advice =
        adviceWith({missingStage(Gas(0.21, 0.35), 24, 0, own, GasRole::bottom),
                    missingStage(Gas(1, 0), 7, 6), missingStage(Gas(1, 0), 7, 6),
                    missingStage(Gas(1, 0), 7, 6), missingStage(Gas(1, 0), 11.1, 6)});
    const auto v = view(p, advice, std::nullopt);
    ASSERT_EQ(v.missing.size(), 3u);
    EXPECT_EQ(v.missing[0].proposals.size(), 1u);
    EXPECT_EQ(v.missing[0].detail.find(I18n::text(1315, "Tx21/35")), std::string::npos)
        << "the same gas needs no 'instead of'";
    EXPECT_FALSE(v.rows[0].unsuitable) << "a larger cylinder of the same gas";
    // The proposal in its place is not unsuitable: it says the own set holds too little.
    EXPECT_EQ(v.missing[0].unsuitableWhy,
              I18n::text(GasSetText::ownSetTooSmall, SetName::of(p.cylinders[0])));
    EXPECT_TRUE(v.missing[1].unsuitableWhy.empty()) << "a stage that replaces nothing";
    const auto& oxygen = v.missing[1];
    EXPECT_EQ(oxygen.count(), 3);
    // A missing row belongs to no cylinder of the plan, so it has index -1 and an empty index
    // list. Its id is made from the first proposal's index and the title instead.
    EXPECT_EQ(oxygen.index, -1);
    EXPECT_TRUE(oxygen.indices.empty());
    EXPECT_EQ(oxygen.id(), "p1-" + oxygen.title);
    // The deco counter starts after the plan's own deco cylinder.
    EXPECT_EQ(oxygen.title, I18n::text(1372, "2–4") + ": " + PlanFormatter::gasFullName(Gas(1, 0)));
    EXPECT_EQ(v.missing[2].title.rfind(I18n::text(1372, "5"), 0), 0u);
    // Applying a group adds one cylinder for each proposal in it, here three at once, taking the
    // plan from two cylinders to five. Applying a row that is already in the plan returns the plan
    // unchanged, as checked below.
    const auto more = oxygen.applied(p);
    EXPECT_EQ(more.cylinders.size(), p.cylinders.size() + 3);
    const auto& planRow = v.rows[1];
    EXPECT_EQ(planRow.applied(p), p);
    EXPECT_NE(planRow.why.find(I18n::text(1408, "1\u202F200 L")), std::string::npos) << planRow.why;
}

TEST(GasProposalView, ReplacedGasIsUnsuitable) {
    tests::ScopedLanguage en("en");
    const auto p = ocPlan({cylinder(Gas::air, GasRole::bottom, 24)}, {level(45, 25)});
    const auto advice =
        adviceWith({missingStage(Gas(0.21, 0.35), 24, 0, p.cylinders[0].id, GasRole::bottom)});
    const auto v = view(p, advice, std::nullopt);
    ASSERT_EQ(v.rows.size(), 1u);
    EXPECT_TRUE(v.rows[0].unsuitable);
    // Air at 45 m is too dense: the severity rule's own finding stands.
    EXPECT_EQ(v.rows[0].severity, WarningSeverity::danger);
    EXPECT_NE(v.missing[0].detail.find(I18n::text(1315, "Air")), std::string::npos);

    // Changes a copy so that only the flag differs. A proposal marked as a certification swap
    // still names the cylinder it replaces, but no longer makes that cylinder's gas unsuitable.
    auto swap = advice;
    swap.missing[0].certSwap = true;
    EXPECT_FALSE(view(p, swap, std::nullopt).rows[0].unsuitable);
}

// Being replaced by another gas raises a row without a finding to a warning. The first view shows
// that Tx21/35 at 45 m has none of its own, so the warning in the second can only come from the
// advice. A stronger finding is kept, as the air row in the test above shows with its danger.
TEST(GasProposalView, UnsuitableRowWithoutOtherFaultIsAWarning) {
    const auto p = ocPlan({cylinder(Gas(0.21, 0.35), GasRole::bottom, 24)}, {level(45, 25)});
    const auto plainView = view(p, std::nullopt, std::nullopt);
    EXPECT_FALSE(plainView.rows[0].severity);
    const auto advice =
        adviceWith({missingStage(Gas(0.18, 0.45), 24, 0, p.cylinders[0].id, GasRole::bottom)});
    EXPECT_EQ(view(p, advice, std::nullopt).rows[0].severity, WarningSeverity::warning);
}

TEST(GasProposalView, AnUnsuitableGasSaysWhichLimitItBreaks) {
    struct Case {
        const char* name;
        Gas own;
        const char* limit; // which figure of the row the reason names
    };
    const Case cases[] = {
        {"air at 45 m is too narcotic", Gas::air, "end"},
        {"EAN36 at 45 m is above the ppO2 limit", Gas(0.36, 0), "ppO2"},
        {"Tx21/35 suits: the reason is the gas put in its place", Gas(0.21, 0.35), "replaced"},
    };
    // Pairs units with languages independently, because the reason is made of catalogue words and
    // formatted figures. With three gases this gives twelve runs.
    const std::pair<UnitSystem, const char*> shownIn[] = {{UnitSystem::metric, "en"},
                                                          {UnitSystem::metric, "ru"},
                                                          {UnitSystem::imperial, "en"},
                                                          {UnitSystem::imperial, "ru"}};
    for (const auto& c : cases) {
        const auto p = ocPlan({cylinder(c.own, GasRole::bottom, 24)}, {level(45, 25)});
        const auto advice =
            adviceWith({missingStage(Gas(0.18, 0.45), 24, 0, p.cylinders[0].id, GasRole::bottom)});
        for (const auto& [units, language] : shownIn) {
            // Both scopes open before view() is called, since the row already holds finished
            // strings. The expected figures further down are formatted under the same scopes.
            tests::ScopedLanguage scopedLanguage(language);
            tests::ScopedUnits scopedUnits(units);
            const auto v = view(p, advice, std::nullopt);
            ASSERT_FALSE(v.rows.empty());
            const auto& row = v.rows[0];
            const std::string why = row.unsuitableWhy;
            SCOPED_TRACE(std::string(c.name) + " / " + language + ": " + why + " / " + row.metrics);
            ASSERT_TRUE(row.unsuitable);
            const std::string limit = c.limit;
            // The proposal put in its place names the own gas and the same reason.
            ASSERT_FALSE(v.missing.empty());
            if (limit != "replaced") {
                EXPECT_EQ(v.missing[0].unsuitableWhy,
                          I18n::text(GasSetText::unsuitableBecause,
                                     PlanFormatter::gasFullName(c.own), why));
            }
            if (limit == "replaced") {
                EXPECT_EQ(why, I18n::text(GasSetText::misfitReplaced,
                                          PlanFormatter::gasFullName(Gas(0.18, 0.45))));
                // This reason names the proposed gas and no limit of the row, so the figure checks
                // below do not apply to it.
                continue;
            }
            // The figure the reason names is the one the row's own line shows beside it.
            const std::string figure = limit == "end" ? Units::format(row.endM, UnitQuantity::depth)
                                                      : I18n::decimal(row.ppO2, Digits(2));
            // The figure has to appear in both the metrics line and the reason, so the two must
            // round alike. For EAN36 at 45 m that is about 0.36 × 5.5 bar, close to 2.0, with two
            // decimals in each place.
            EXPECT_NE(row.metrics.find(figure), std::string::npos);
            EXPECT_NE(why.find(figure), std::string::npos);
            EXPECT_NE(why.find(Units::format(45, UnitQuantity::depth)), std::string::npos);
            if (limit == "end") {
                EXPECT_NE(why.find(Units::format(p.settings.endLimit, UnitQuantity::depth)),
                          std::string::npos);
            } else {
                EXPECT_NE(why.find(I18n::decimal(p.settings.bottomPpO2Max, Digits(2))),
                          std::string::npos);
            }
            // Despite its name this holds the unit of the other system: ft under metric, and a
            // blank plus the metric depth label under imperial. The reason must not contain it.
            const std::string metre =
                units == UnitSystem::metric
                    ? "ft"
                    : std::string(" ") + Units::label(UnitQuantity::depth, UnitSystem::metric);
            EXPECT_EQ(why.find(metre), std::string::npos);
        }
    }
}

TEST(GasProposalView, AnImperialSizeNamesItsFillOnce) {
    const double psi3000 = 3000 / Units::psiPerBar;
    auto rated = cylinder(Gas(0.21, 0.35), GasRole::bottom, 11.1, psi3000);
    auto overfilled = cylinder(Gas(0.5, 0), GasRole::deco, 11.1, 3300 / Units::psiPerBar);
    // The rated pressure is set apart from the fill, so this cylinder is filled to 3300 psi on a
    // 3000 psi rating. The other one is filled to exactly 3000 psi.
    overfilled.workingPressureBar = psi3000;
    const auto p = ocPlan({rated, overfilled}, {level(45, 25)});
    // Counts occurrences by resuming the search one character after each hit.
    const auto count = [](const std::string& text, const std::string& word) {
        std::size_t n = 0;
        for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            ++n;
        }
        return n;
    };
    for (const char* language : {"en", "ru"}) {
        tests::ScopedLanguage scopedLanguage(language);
        {
            tests::ScopedUnits imperial(UnitSystem::imperial);
            const auto v = view(p, std::nullopt, std::nullopt);
            ASSERT_EQ(v.rows.size(), 2u);
            const std::string psi = Units::label(UnitQuantity::pressure);
            const std::string fill = Units::format(psi3000, UnitQuantity::pressure);
            EXPECT_EQ(v.rows[0].detail.rfind(SetName::of(rated), 0), 0u) << v.rows[0].detail;
            EXPECT_EQ(count(v.rows[0].detail, fill), 1u) << v.rows[0].detail;
            // Counting the unit label as well as the figure rules out a second pressure of a
            // different value, which the check on the fill alone would miss.
            EXPECT_EQ(count(v.rows[0].detail, psi), 1u) << v.rows[0].detail;
            // A fill above the rated pressure is a second figure and stays.
            EXPECT_NE(v.rows[1].detail.find(
                          SetName::of(overfilled) + " · " +
                          Units::format(overfilled.startPressureBar, UnitQuantity::pressure)),
                      std::string::npos)
                << v.rows[1].detail;
        }
        tests::ScopedUnits metric(UnitSystem::metric);
        const auto v = view(p, std::nullopt, std::nullopt);
        EXPECT_EQ(v.rows[0].detail.rfind(SetName::of(rated) + " · " +
                                             Units::format(psi3000, UnitQuantity::pressure),
                                         0),
                  0u)
            << v.rows[0].detail;
    }
}

TEST(GasProposalView, DensitySeverities) {
    // Density mode: none of these gases is the agency's own mix.
    struct Case {
        const char* name;
        Gas gas;
        double depth;
        // Empty means that the row carries no severity at all, which is distinct from the info
        // level.
        std::optional<WarningSeverity> expected;
    } cases[] = {
        {"light nitrox", Gas(0.30, 0), 25, std::nullopt},
        {"narcotic air", Gas::air, 35, WarningSeverity::warning},
        {"dense but breathable", Gas(0.18, 0.45), 60, WarningSeverity::info},
        {"dense air", Gas::air, 45, WarningSeverity::danger},
        {"dense, no agency mix", Gas(0.18, 0.20), 70, WarningSeverity::danger},
        {"hypoxic at depth", Gas(0.05, 0.90), 20, WarningSeverity::danger},
    };
    for (const auto& c : cases) {
        const auto p = ocPlan({cylinder(c.gas, GasRole::bottom)}, {level(c.depth, 20)});
        EXPECT_EQ(view(p, std::nullopt, std::nullopt).rows[0].severity, c.expected) << c.name;
    }
}

TEST(GasProposalView, NotesSizingLineAndCertification) {
    const auto p = ocPlan({cylinder(Gas(0.21, 0.35), GasRole::bottom, 24)}, {level(45, 25)});
    const BailoutAdvice::Scenario worst{BailoutSizing::turn, 45, 3000, 30};
    // The text depends on the worst scenario and on the scenario list. The list given here matches
    // the one adviceWith stores, so the note equals the line that the view looks for.
    const std::string sizing = BailoutAdvisor::sizingText(worst, {worst});
    const auto advice = adviceWith({}, {"first", sizing, "last"}, worst);
    const auto v = view(p, advice, std::nullopt);
    EXPECT_EQ(v.sizingLine, sizing);
    EXPECT_EQ(v.notes, (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(v.certification, (std::vector<std::string>{"cert line"}));
    EXPECT_EQ(v.advice, advice);

    // Without a worst scenario there is no sizing line to lift out, so the same text stays among
    // the notes and both remain.
    auto noWorst = adviceWith({}, {"first", sizing});
    EXPECT_EQ(view(p, noWorst, std::nullopt).notes.size(), 2u);
    const auto bare = view(p, std::nullopt, std::nullopt);
    EXPECT_TRUE(bare.notes.empty() && bare.certification.empty() && bare.missing.empty());
    EXPECT_FALSE(bare.sizingLine);
    EXPECT_EQ(bare.modeLine, GasProposal::modeLine(p));
    EXPECT_FALSE(bare.proposed);
}

TEST(GasProposalView, OxygenRow) {
    tests::ScopedLanguage en("en");
    // Sits exactly on the boundary: 3 L × (200 − 50) bar gives 450 L above the 50 bar reserve,
    // against a need of 450 L. Equal is enough, so the row has no severity and proposes nothing.
    const OxygenLine enough{3, 200, 450, 450};
    EXPECT_FALSE(GasProposal::oxygenRow(PlanInput::sampleTech(), enough));
    const auto ccr = PlanInput::sampleCCR();
    EXPECT_FALSE(GasProposal::oxygenRow(ccr, std::nullopt));
    const auto row = GasProposal::oxygenRow(ccr, enough);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->severity);
    EXPECT_FALSE(row->proposed);
    EXPECT_EQ(row->title, I18n::text(2459));
    EXPECT_EQ(row->detail, "3 L · 200 bar");
    EXPECT_EQ(row->need, I18n::text(2460, "450 L", "1 L/min", "450 L", "50 bar"));

    // Here 2 L × (200 − 50) bar gives 300 L against a need of 400 L, which is a danger. The last
    // value is the larger cylinder size that the row then proposes, and its 450 L would cover the
    // need.
    const OxygenLine shortLine{2, 200, 400, 300, 3.0};
    const auto shortRow = GasProposal::oxygenRow(ccr, shortLine);
    EXPECT_EQ(shortRow->severity, WarningSeverity::danger);
    EXPECT_EQ(shortRow->proposed, "3 L · 200 bar");
    EXPECT_EQ(view(ccr, std::nullopt, shortLine).oxygen, shortRow);
}

TEST(GasProposalView, SwitchDepthOnTheStopGrid) {
    auto p =
        ocPlan({cylinder(Gas(0.5, 0), GasRole::deco, 7), cylinder(Gas(0, 1), GasRole::deco, 7)},
               {level(45, 20)});
    // Half oxygen at 21 m is about 0.5 × 3.1 = 1.55 bar, while the next stop down, 24 m, would
    // give about 1.7. With the limit lowered to 1.4 below, the switch moves up to 18 m, at about
    // 0.5 × 2.8 bar.
    EXPECT_EQ(GasProposal::switchDepth(p.cylinders[0], p), 21);
    // A gas without oxygen reaches no oxygen limit at any depth, so dividing the limit by its
    // fraction has no usable answer. The result is 0 instead.
    EXPECT_EQ(GasProposal::switchDepth(p.cylinders[1], p), 0);
    p.cylinders[0].switchPpO2 = 1.4;
    EXPECT_EQ(GasProposal::switchDepth(p.cylinders[0], p), 18);
    // Opens after the checks that expect multiples of 3 m, because from here on the depth is
    // expected on a grid of 10 ft, or 3.048 m.
    UnitScope imperial(UnitSystem::imperial);
    EXPECT_NEAR(GasProposal::switchDepth(p.cylinders[0], p), 5 * 3.048, 1e-9)
        << "18.3 m, down to 60 ft";
}

TEST(GasProposalView, ASwitchOverItsLimitSaysSo) {
    tests::ScopedLanguage en("en");
    // Oxygen on the 6 m stop at a 1.6 switch limit: fresh water keeps to it, denser water goes
    // over it by less than the switch allowance, which the row must show rather than hide.
    struct Case {
        const char* name;
        double densityKgL;
        bool over;
    } cases[] = {
        {"fresh", 1.0, false},
        {"sea", 1.025, true},
        {"red sea", 1.03, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = PlanInput::sampleTech();
        p.env = DiveEnvironment(0, c.densityKgL, WaterType::salt);
        const auto v = view(p, std::nullopt, std::nullopt);
        const auto oxygen = std::find_if(v.rows.begin(), v.rows.end(),
                                         [](const auto& row) { return row.gas.fO2 > 0.99; });
        // The search may find nothing, and the iterator is dereferenced below, so the test has to
        // stop here in that case.
        ASSERT_NE(oxygen, v.rows.end());
        EXPECT_EQ(oxygen->switchDepthM, 6);
        const std::string shown = I18n::decimal(oxygen->ppO2, Digits(2));
        const std::string note = I18n::text(GasSetText::switchAllowance, "1.60", "0.03");
        EXPECT_NE(oxygen->metrics.find("ppO₂ " + shown), std::string::npos) << oxygen->metrics;
        // The reason names the same partial pressure as the figures beside it.
        EXPECT_NE(oxygen->why.find("ppO₂ " + shown), std::string::npos) << oxygen->why;
        EXPECT_EQ(oxygen->metrics.find(note) != std::string::npos, c.over) << oxygen->metrics;
        if (c.over) {
            // The bound is where two decimals stop reading 1.60. Six metres of sea water add about
            // 0.603 bar to 1.013, giving some 1.616, while fresh water gives about 1.602 and still
            // reads as the limit.
            EXPECT_GT(oxygen->ppO2, 1.605);
            EXPECT_EQ(oxygen->severity, WarningSeverity::info);
        } else {
            EXPECT_FALSE(oxygen->severity);
        }
    }
}

TEST(GasProposalView, AgencyMixNotesExplainTheirFindings) {
    tests::ScopedLanguage en("en");
    PlanSettings settings;
    settings.mode = BreathingMode::ccr;
    const DiveEnvironment sea(0, WaterType::salt);
    const auto agencyBottom =
        *GasSelection::bottomMix(GasSelectionMode::agency, 60, 30, settings, sea, std::nullopt);
    const auto p = plan({cylinder(Gas(0.10, 0.70), GasRole::diluent, 3),
                         cylinder(agencyBottom, GasRole::bailout, 11.1)},
                        {level(60, 30)}, settings);
    // A precondition for the rest: the expected reason is the one written for an agency mix, so
    // the bailout gas must be recognised as such in this plan.
    ASSERT_TRUE(GasSelection::isAgencyMix(p, GasRole::bailout, agencyBottom));
    const auto v = view(p, std::nullopt, std::nullopt);
    ASSERT_EQ(v.rows.size(), 2u);
    const auto check = IcdRule::check(Gas(0.10, 0.70), agencyBottom, 60);
    // The reason is expected to carry the counterdiffusion text, which needs a finding to report.
    // If this pair of gases passed the check, the comparison below would prove nothing.
    ASSERT_NE(check.level, IcdRule::Level::ok);
    const auto icd = I18n::text(1433, Gas(0.10, 0.70).name(), agencyBottom.name(), "60 m",
                                check.n2Percent(), check.hePercent());
    EXPECT_NE(v.rows[1].why.find(icd), std::string::npos) << v.rows[1].why;
    EXPECT_NE(v.rows[1].why.find(agencyBottom.name()), std::string::npos);
    EXPECT_EQ(v.rows[1].why.find("ICD_EXPLAIN"), std::string::npos);
    EXPECT_EQ(v.rows[1].why.rfind(I18n::text(2551, "1.4", "60 m", "30 m", I18n::text(2494)), 0), 0u)
        << v.rows[1].why;
}

TEST(GasProposalView, TheCertificationLinesAgreeWithTheListedSet) {
    // A nitrox card to 100 % without deco: no deco gas is allowed. A set made before the card
    // counted still carries nitrox 50; the same set re-proposed under the card does not.
    CertCapabilities noDeco;
    noDeco.maxDepthM = 40;
    noDeco.trimix = false;
    noDeco.maxOxygenFraction = 1.0;
    noDeco.maxDecoGases = 0;
    noDeco.ccr = false;
    // Proposes two sets from the same sample plan, one with no card and one under the card without
    // deco gases. Both are named locals because the cases below hold pointers to them.
    const auto withoutLimits = *GasProposal::proposeFor(PlanInput::sampleTech(), std::nullopt);
    const auto underTheCard = *GasProposal::proposeFor(PlanInput::sampleTech(), noDeco);
    const std::string removed = I18n::text(2293, std::string("EAN50"));
    const std::string carried = I18n::text(26100, std::string("EAN50"));
    ASSERT_NE(carried.find("EAN50"), std::string::npos) << "a catalogue text, not a raw key";
    // If the two catalogue texts were equal, the checks at the end could not tell a removed gas
    // from a carried one.
    ASSERT_NE(carried, removed);
    struct Case {
        const char* name;
        const PlanInput* plan;
        bool listed;
    };
    for (const Case& c : {Case{"set made before the card counted", &withoutLimits, true},
                          Case{"set proposed under the card", &underTheCard, false}}) {
        SCOPED_TRACE(c.name);
        // The advice is worked out under the card in both cases, including for the set made
        // without it. Only the listed cylinders differ, so they alone decide which certification
        // line appears.
        const auto advice = BailoutAdvisor::advise(*c.plan, noDeco);
        ASSERT_TRUE(advice);
        const auto v = view(*c.plan, advice, std::nullopt);
        const bool listed =
            std::any_of(v.rows.begin(), v.rows.end(), [](const GasProposal::Row& r) {
                return r.role == GasRole::deco && BailoutAdvisor::sameMix(r.gas, Gas(0.5, 0));
            });
        EXPECT_EQ(listed, c.listed);
        const auto says = [&](const std::string& line) {
            return std::find(v.certification.begin(), v.certification.end(), line) !=
                   v.certification.end();
        };
        // Together with the next check this demands exactly one of the two lines: a listed nitrox
        // 50 is reported as carried and not as removed, and an absent one the other way round.
        EXPECT_EQ(says(removed), !listed) << "removed only when not listed";
        EXPECT_EQ(says(carried), listed) << "a carried gas is named as carried";
    }
}

} // namespace ostrakel_tests::gas_proposal_view_test_cpp
