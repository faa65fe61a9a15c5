// Plans checked against cards: which issues, with which covering levels, and the cave check.
#include "ostrakel/cert/cert_check.hpp"
#include "ostrakel/cert/cert_confirmations.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/cert/cert_text.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/guided/onboarding_answers.hpp"
#include "ostrakel/guided/onboarding_seed.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::cert_check_test_cpp {

using namespace ostrakel;

namespace {

// Checks plans against the levels a diver holds and compares the issues that come back. Level keys
// become cards with an override, CertificationRules::capabilities joins them at a fixed time, and
// CertCheck::check or vizuIssues sets the result against hand-made facts; the tables reduce each
// issue to its key and covering levels. Separate tests look at the wording, a calculated plan,
// cards seeded from first-run answers and the rows shown with a plan. Language and units are
// global, so tests that read text hold a scoped setting while they run.
const Date now = Date::fromSecondsSince1970(1'800'000'000);

DiverCertification level(std::string key) {
    DiverCertification c;
    c.levelOverride = std::move(key);
    return c;
}

// An empty list gives a diver without cards. The expiry switch is on, which changes nothing here
// because these cards have no expiry date.
CertificationCapabilities caps(std::vector<std::string> keys) {
    std::vector<DiverCertification> cards;
    for (auto& key : keys) {
        cards.push_back(level(std::move(key)));
    }
    return CertificationRules::capabilities(cards, now, true);
}

// Stops and decompression gases are left at their defaults, so a row that needs them has to add
// them.
CertPlanFacts oc(double depthM, std::vector<Gas> gases = {Gas(0.21, 0)}) {
    CertPlanFacts f;
    f.maxDepthM = depthM;
    f.ocGases = std::move(gases);
    return f;
}

// Sets the diluents only; bailout gases and the unit are added by the tests that need them.
CertPlanFacts ccrPlan(double depthM, std::vector<Gas> diluents = {Gas(0.21, 0)}) {
    CertPlanFacts f;
    f.ccr = true;
    f.maxDepthM = depthM;
    f.diluents = std::move(diluents);
    return f;
}

// Leaves out the item text, so the tables do not depend on wording. Vectors are compared in order,
// so the order of the issues is part of each expectation.
struct Found {
    std::string key;
    std::vector<std::string> needed;
    friend bool operator==(const Found&, const Found&) = default;
};

std::vector<Found> found(const std::vector<CertIssue>& issues) {
    std::vector<Found> out;
    for (const CertIssue& i : issues) {
        out.push_back({i.key, i.needed});
    }
    return out;
}

// Lets GoogleTest print a readable key and its levels when a row fails.
std::ostream& operator<<(std::ostream& os, const Found& f) {
    os << f.key << "[";
    for (const auto& n : f.needed) {
        os << n << ",";
    }
    return os << "]";
}

} // namespace

// Depth has a tolerance of about half a metre: a 40 m level passes 40.4 m and fails 40.6 m. The
// advice uses it too, since 30.5 m still names "aow". When no level reaches the depth, as at 105
// and 120 m, the issue is raised with an empty list.
TEST(CertCheck, OpenCircuitTable) {
    tests::ScopedLanguage en("en");
    // The time limit has a small tolerance: on a 10 min allowance 10.005 min passes and 10.02 min
    // does not. A diver without any allowance, or over the time, gets "deco"; one whose time fits
    // but who carries too many gases gets "decoGases".
    auto withStops = [](CertPlanFacts f, double minutes, std::int64_t decoGases) {
        f.decoStopMin = minutes;
        f.decoGasCount = decoGases;
        return f;
    };
    struct Case {
        const char* name;
        std::vector<std::string> cards;
        CertPlanFacts facts;
        // Each issue names the level that would cover that shortfall alone. In the first row
        // helium asks for trimixNormoxic while the hypoxic mix asks for trimix.
        std::vector<Found> issues;
    };
    // Oxygen is rounded to a whole percent before the upper limit is applied, so 40.5 % counts as
    // 41 and exceeds nitrox. The hypoxic limit is not rounded: 17.99 % fails where 18 % passes.
    // The level advised for helium also depends on depth, helitrox at 45 m but trimixNormoxic at
    // 46 m for the same mix.
    const Case cases[] = {
        {"no recognised card",
         {},
         oc(120, {Gas(0.10, 0.70)}),
         {{"depth", {}}, {"helium", {"trimixNormoxic"}}, {"hypoxic", {"trimix"}}}},
        {"40.4 m on 40 m", {"deep"}, oc(40.4), {}},
        {"40.6 m on 40 m", {"deep"}, oc(40.6), {{"depth", {"extRange"}}}},
        {"30.5 m on ow", {"ow"}, oc(30.5), {{"depth", {"aow"}}}},
        {"105 m beyond every level", {"trimix"}, oc(105, {Gas(0.10, 0.70)}), {{"depth", {}}}},
        {"ean32 on air", {"deep"}, oc(30, {Gas(0.32, 0)}), {{"oxygen", {"nitrox"}}}},
        {"ean50 on air", {"deep"}, oc(30, {Gas(0.50, 0)}), {{"oxygen", {"advNitrox"}}}},
        {"40.5 % rounds to 41",
         {"nitrox", "deep"},
         oc(30, {Gas(0.405, 0)}),
         {{"oxygen", {"advNitrox"}}}},
        {"tx 21/35 at 45 m",
         {"advNitrox", "extRange"},
         oc(45, {Gas(0.21, 0.35)}),
         {{"helium", {"helitrox"}}}},
        {"tx 21/35 at 46 m",
         {"extRange"},
         oc(46, {Gas(0.21, 0.35)}),
         {{"helium", {"trimixNormoxic"}}}},
        {"17.99 % on normoxic",
         {"trimixNormoxic"},
         oc(50, {Gas(0.1799, 0.40)}),
         {{"hypoxic", {"trimix"}}}},
        {"18 % on normoxic", {"trimixNormoxic"}, oc(50, {Gas(0.18, 0.40)}), {}},
        {"10 min deco, no allowance", {"deep"}, withStops(oc(30), 10, 1), {{"deco", {"tec40"}}}},
        {"10.5 min deco", {"deep"}, withStops(oc(30), 10.5, 1), {{"deco", {"decoProc"}}}},
        {"two deco gases", {"deep"}, withStops(oc(30), 8, 2), {{"deco", {"decoProc"}}}},
        {"limit 10, 10.005 min", {"tec40"}, withStops(oc(30), 10.005, 1), {}},
        {"limit 10, 10.02 min", {"tec40"}, withStops(oc(30), 10.02, 1), {{"deco", {"decoProc"}}}},
        {"trimix grant, many gases", {"trimix"}, withStops(oc(60), 30, 4), {}},
        {"tec40, two gases", {"tec40"}, withStops(oc(30), 5, 2), {{"decoGases", {"decoProc"}}}},
        {"tec40, three gases", {"tec40"}, withStops(oc(30), 5, 3), {{"decoGases", {"trimix"}}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(found(CertCheck::check(caps(c.cards), c.facts)), c.issues) << c.name;
    }
}

// A diver whose only card lapsed, or who holds none, is told every need of the plan: holding
// nothing that counts is not a plan beyond checking.
TEST(CertCheck, HoldingsAgainstPlans) {
    tests::ScopedLanguage en("en");
    DiverCertification lapsed;
    lapsed.agency = CertificationAgency::tdi;
    lapsed.level = "Advanced Nitrox";
    // Lapsed by one day, and held() keeps the expiry switch on, so the card grants nothing and
    // must lead to the same issues as holding no card.
    lapsed.expirationDate = Date{now.secondsSince2001 - 86'400};
    auto held = [](std::vector<DiverCertification> cards) {
        return CertificationRules::capabilities(cards, now, true);
    };
    // 18 m is exactly the depth of "ow", so "ow" with "nitrox" covers this plan without using any
    // tolerance.
    const CertPlanFacts nitrox = oc(18, {Gas(0.32, 0)});
    // The bottom mix has 21 % oxygen, so the oxygen issue comes from the two richer gases. The
    // decoProc card covers the depth, those gases and the 17.3 min of stops, which leaves helium
    // as its only issue.
    CertPlanFacts trimix = oc(45, {Gas(0.21, 0.35), Gas(0.50, 0), Gas(1.0, 0)});
    trimix.decoStopMin = 17.3;
    trimix.decoGasCount = 2;
    const std::vector<Found> untrainedNitrox = {{"depth", {"ow"}}, {"oxygen", {"nitrox"}}};
    const std::vector<Found> untrainedTrimix = {{"depth", {"extRange"}},
                                                {"oxygen", {"advNitrox"}},
                                                {"helium", {"helitrox"}},
                                                {"deco", {"decoProc"}}};
    struct Case {
        const char* name;
        CertificationCapabilities caps;
        // A reference to one of the two plans above, so these must be complete before the table is
        // built and must outlive it.
        const CertPlanFacts& plan;
        std::vector<Found> issues;
    };
    const Case cases[] = {
        {"no card, nitrox", held({}), nitrox, untrainedNitrox},
        {"no card, trimix", held({}), trimix, untrainedTrimix},
        {"lapsed card only, nitrox", held({lapsed}), nitrox, untrainedNitrox},
        {"lapsed card only, trimix", held({lapsed}), trimix, untrainedTrimix},
        {"nitrox card, nitrox", held({level("ow"), level("nitrox")}), nitrox, {}},
        {"nitrox card, trimix",
         held({level("ow"), level("nitrox")}),
         trimix,
         {{"depth", {"extRange"}},
          {"oxygen", {"advNitrox"}},
          {"helium", {"helitrox"}},
          {"deco", {"decoProc"}}}},
        {"deco card, nitrox", held({level("decoProc")}), nitrox, {}},
        {"deco card, trimix", held({level("decoProc")}), trimix, {{"helium", {"helitrox"}}}},
        {"trimix card, nitrox", held({level("trimix")}), nitrox, {}},
        {"trimix card, trimix", held({level("trimix")}), trimix, {}},
    };
    for (const Case& c : cases) {
        const auto issues = CertCheck::check(c.caps, c.plan);
        EXPECT_EQ(found(issues), c.issues) << c.name;
        for (const CertIssue& issue : issues) {
            // A message is required for each issue, whatever the row, because an issue with an
            // empty text would reach the diver as a blank line.
            EXPECT_FALSE(issue.text().empty()) << c.name << ": " << issue.key;
        }
    }
}

TEST(CertCheck, TextsCarryTheirArguments) {
    tests::ScopedLanguage en("en");
    tests::ScopedUnits metric(UnitSystem::metric);
    const auto oxygen = CertCheck::check(caps({"deep"}), oc(30, {Gas(0.32, 0)}));
    ASSERT_EQ(oxygen.size(), 1u);
    // The arguments are the gas, the oxygen allowed (21, since "deep" brings no nitrox) and the
    // oxygen planned. text() then wraps this item together with the name of the covering level.
    EXPECT_EQ(oxygen[0].item, I18n::text(1471, Gas(0.32, 0).name(), 21, 32));
    EXPECT_EQ(oxygen[0].text(),
              I18n::text(1466, oxygen[0].item, CertificationRules::level("nitrox")->name()));

    auto rebreatherOnly = caps({"ccrAir"});
    const auto depth = CertCheck::check(rebreatherOnly, oc(10));
    ASSERT_EQ(depth.size(), 1u);
    // Cards with no open-circuit depth name none: the text says so, not "beyond your cards' —".
    EXPECT_EQ(depth[0].item, I18n::text(24302, Units::number(10, UnitQuantity::depth) + " " +
                                                   Units::label(UnitQuantity::depth)));
    EXPECT_EQ(depth[0].item.find("\u2014"), std::string::npos) << depth[0].item;

    const auto limit = CertCheck::check(caps({"tec40"}), [] {
        auto f = oc(30);
        // The time is shown rounded up, so 10.02 reads as "11 min"; rounded to the nearest minute
        // the message would set 10 against a limit of 10.
        f.decoStopMin = 10.02;
        return f;
    }());
    ASSERT_EQ(limit.size(), 1u);
    EXPECT_EQ(limit[0].item, I18n::text(1475, "11 min", 10));

    // With no covering level text() uses another sentence that takes the item alone, so no gap is
    // left where a level name would stand.
    const CertIssue bare{"x", "item", {}};
    EXPECT_EQ(bare.text(), I18n::text(1467, "item"));
}

TEST(CertCheck, DecompressionIssueNamesTheStopsOfTheTotals) {
    tests::ScopedLanguage en("en");
    // The check counts whole-minute stop rows; the text shows the stop time the totals print,
    // under their name, in either unit system's schedule (feet stops run other times).
    struct Case {
        const char* name;
        UnitSystem units;
        std::vector<std::string> cards;
    };
    const Case cases[] = {
        {"metric, no decompression allowed", UnitSystem::metric, {"deep"}},
        {"imperial, no decompression allowed", UnitSystem::imperial, {"deep"}},
        {"metric, over a 10 min limit", UnitSystem::metric, {"tec40"}},
        {"imperial, over a 10 min limit", UnitSystem::imperial, {"tec40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be in place before Planning::plan runs, since the stop schedule itself depends on
        // the unit system, and must last until the texts are compared.
        tests::ScopedUnits units(c.units);
        PlanInput plan = PlanInput::sampleTech();
        // Removes the cave line, so the sample is planned as a dive without one.
        plan.vizu = std::nullopt;
        const PlanResult result = Planning::plan(plan);
        ASSERT_FALSE(result.error);
        // The third entry of the totals is the stop time. at() throws if the list is shorter, so a
        // changed layout shows up here rather than as an odd comparison.
        const std::string stops = PlanFormatter::totals(result).at(2);
        const auto issues =
            CertCheck::check(caps(c.cards), plan, &result, std::nullopt, std::nullopt);
        // The sample may raise other issues with these cards, so the one wanted is found by its
        // key instead of by position.
        const auto deco = std::find_if(issues.begin(), issues.end(),
                                       [](const CertIssue& i) { return i.key == "deco"; });
        // Has to stop the test here, because the next line dereferences the iterator.
        ASSERT_NE(deco, issues.end());
        // rfind with position 0 can match only at the start, so this asks whether the item begins
        // with the stop total and a colon.
        EXPECT_EQ(deco->item.rfind(stops + ":", 0), 0u) << deco->item << " / " << stops;
    }
}

TEST(CertCheck, RebreatherTable) {
    tests::ScopedLanguage en("en");
    auto unit = [](CertPlanFacts f, std::string u) {
        f.ccrUnit = std::move(u);
        return f;
    };
    // Adds decompression and a hypoxic helium bailout to a plan for a diver without a rebreather
    // card. Only "ccr" and "drysuit" are expected: the missing rating stands for the shortfalls in
    // depth, gas and decompression, which would otherwise bury it.
    auto dry = [](CertPlanFacts f) {
        f.drysuit = true;
        f.decoStopMin = 30;
        f.bailouts = {Gas(0.10, 0.70)};
        return f;
    };
    auto bail = [](CertPlanFacts f, Gas g) {
        f.bailouts = {g};
        return f;
    };
    DiverCertification jj = level("ccrNormoxic");
    // The text supplies the unit and the override the level, so this rating covers "jj" alone.
    // That is why the table holds finished capabilities instead of level keys.
    jj.level = "JJ";
    const auto jjCaps = CertificationRules::capabilities({jj}, now, true);
    struct Case {
        const char* name;
        CertificationCapabilities caps;
        CertPlanFacts facts;
        // For a missing rebreather card the advice follows the depth: ccrNormoxic at 50 m,
        // ccrTrimix at 120 m. Unlike the open-circuit depth issue, a level is named even beyond
        // the 100 m that ccrTrimix allows. A unit without a rating has no level to name, so its
        // list is empty.
        std::vector<Found> issues;
    };
    // Helium in both diluent and bailout is one issue, not two, and helium in the bailout alone is
    // enough to raise it. An open-circuit helium level such as helitrox covers the bailout, as
    // that gas is breathed on open circuit. A hypoxic bailout of 15 % asks for ccrTrimix just as a
    // hypoxic diluent does.
    const Case cases[] = {
        {"no rebreather card",
         caps({"trimix"}),
         dry(ccrPlan(50)),
         {{"ccr", {"ccrNormoxic"}}, {"drysuit", {"drysuit"}}}},
        {"no rebreather card, 120 m", caps({"trimix"}), ccrPlan(120), {{"ccr", {"ccrTrimix"}}}},
        {"unrated unit", jjCaps, unit(ccrPlan(40), "revo"), {{"ccrUnit", {}}}},
        {"rated unit", jjCaps, unit(ccrPlan(40), "jj"), {}},
        {"deeper than rating", caps({"ccrAir"}), ccrPlan(50), {{"depth", {"ccrNormoxic"}}}},
        {"helium diluent on air rating",
         caps({"ccrAir"}),
         ccrPlan(30, {Gas(0.21, 0.35)}),
         {{"helium", {"ccrNormoxic"}}}},
        {"hypoxic diluent",
         caps({"ccrNormoxic"}),
         ccrPlan(50, {Gas(0.12, 0.60)}),
         {{"hypoxic", {"ccrTrimix"}}}},
        {"deco without rating",
         caps({"ccrRec"}),
         [] {
             // Three minutes of stops are enough: ccrRec allows no decompression at all, and
             // ccrAir is the first level named that does.
             auto f = ccrPlan(20);
             f.decoStopMin = 3;
             return f;
         }(),
         {{"deco", {"ccrAir"}}}},
        {"helium bailout once",
         caps({"ccrAir"}),
         bail(ccrPlan(30, {Gas(0.21, 0.35)}), Gas(0.21, 0.35)),
         {{"helium", {"ccrNormoxic"}}}},
        {"helium bailout alone",
         caps({"ccrAir"}),
         bail(ccrPlan(30), Gas(0.21, 0.35)),
         {{"helium", {"ccrNormoxic"}}}},
        {"helium bailout, oc helium allowed",
         caps({"ccrAir", "helitrox"}),
         bail(ccrPlan(30), Gas(0.21, 0.35)),
         {}},
        {"hypoxic bailout",
         caps({"ccrNormoxic"}),
         bail(ccrPlan(50), Gas(0.15, 0.50)),
         {{"hypoxic", {"ccrTrimix"}}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(found(CertCheck::check(c.caps, c.facts)), c.issues) << c.name;
    }
}

TEST(CertCheck, VizuTable) {
    tests::ScopedLanguage en("en");
    auto cave = [](double penetration, std::int64_t stages = 0, std::int64_t nav = 0) {
        CertVizuFacts v;
        v.penetrationM = penetration;
        v.stages = stages;
        v.navigation = nav;
        return v;
    };
    // Meets several limits at once and is run on a rebreather by a diver without a cave level. The
    // single "vizu" issue is expected, so the finer checks apply only to a diver who holds some
    // cave level.
    auto everything = [&] {
        CertVizuFacts v = cave(45, 3, 2);
        v.dpv = true;
        v.decoInVizu = true;
        return v;
    };
    auto decoIn = [&] {
        CertVizuFacts v = cave(300);
        v.decoInVizu = true;
        return v;
    };
    struct Case {
        const char* name;
        std::vector<std::string> cards;
        CertVizuFacts cave;
        bool ccr;
        // The half-metre tolerance helps a diver who holds a level: cavern passes at 60.5 m and
        // fails at 60.6 m. Choosing the level for a diver without one is strict, so 60 m names
        // cavern and 60.1 m already introVizu.
        std::vector<Found> issues;
    };
    // Stages allowed grow from none with cavern to one with fullVizu; stageVizu is named for a
    // second. Complex navigation starts at apprenticeVizu with 1, and a value of 2 needs fullVizu.
    // Decompression inside the cave asks for techVizu, and a rebreather for ccrVizu even when the
    // open-circuit cave level is enough.
    const Case cases[] = {
        {"no cave level", {"deep"}, everything(), true, {{"vizu", {"cavern"}}}},
        {"no cave level at 60 m", {"deep"}, cave(60), false, {{"vizu", {"cavern"}}}},
        {"no cave level at 60.1 m", {"deep"}, cave(60.1), false, {{"vizu", {"introVizu"}}}},
        {"cavern 60.5 m", {"cavern"}, cave(60.5), false, {}},
        {"cavern 60.6 m", {"cavern"}, cave(60.6), false, {{"vizuPenetration", {"introVizu"}}}},
        {"cavern one stage", {"cavern"}, cave(30, 1), false, {{"vizuStages", {"fullVizu"}}}},
        {"full one stage", {"fullVizu"}, cave(300, 1), false, {}},
        {"full two stages", {"fullVizu"}, cave(300, 2), false, {{"vizuStages", {"stageVizu"}}}},
        {"apprentice nav 1", {"apprenticeVizu"}, cave(300, 0, 1), false, {}},
        {"apprentice nav 2",
         {"apprenticeVizu"},
         cave(300, 0, 2),
         false,
         {{"vizuNav", {"fullVizu"}}}},
        {"intro nav 1", {"introVizu"}, cave(300, 0, 1), false, {{"vizuNav", {"apprenticeVizu"}}}},
        {"full, deco inside", {"fullVizu"}, decoIn(), false, {{"vizuDeco", {"techVizu"}}}},
        {"tech, deco inside", {"techVizu"}, decoIn(), false, {}},
        {"rebreather in cave", {"fullVizu"}, cave(300), true, {{"vizuCcr", {"ccrVizu"}}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(found(CertCheck::vizuIssues(caps(c.cards), c.cave, c.ccr, 20)), c.issues)
            << c.name;
    }
    const auto staged = CertCheck::vizuIssues(caps({"fullVizu"}), cave(300, 2), false, 20);
    ASSERT_EQ(staged.size(), 1u);
    // The item gives the planned count, the name of the level held and that level's allowance, in
    // this order: 2, full cave, 1.
    EXPECT_EQ(staged[0].item, I18n::text(CertText::vizuStages, 2,
                                         CertificationRules::vizuName(VizuLevel::full), 1));
    // The count is of the stages the plan carries, not of the stages the advice says are needed.
    EXPECT_NE(staged[0].item, I18n::text(TextId{1484}, 2, 1));

    // The allowance names the level it comes from, and each item reads as one clause of the
    // confirmation's list.
    const struct {
        const char* language;
        const char* card;
        CertVizuFacts cave;
        const char* item;
    } wording[] = {
        {"en", "cavern", cave(30, 1), "Stages in the plan: 1; allowed with Cavern: 0"},
        {"en", "fullVizu", cave(300, 2), "Stages in the plan: 2; allowed with Full Cave: 1"},
        {"ru", "cavern", cave(30, 1), "Стейджей в плане: 1; с уровнем «Каверн» допустимо: 0"},
        {"ru", "fullVizu", cave(300, 2), "Стейджей в плане: 2; с уровнем «Full Cave» допустимо: 1"},
    };
    for (const auto& w : wording) {
        // Items are put into words while the check runs, so the language has to be set before
        // vizuIssues is called and is restored after each row.
        const tests::ScopedLanguage language(w.language);
        const auto issues = CertCheck::vizuIssues(caps({w.card}), w.cave, false, 20);
        ASSERT_EQ(issues.size(), 1u) << w.language << " " << w.card;
        EXPECT_EQ(issues[0].item, w.item);
        const std::string prompt = CertCheck::confirmText(issues);
        // confirmText ends each item with a full stop and a space. An item that brought its own
        // full stop would give "..", which the next check rules out.
        EXPECT_NE(prompt.find(std::string(w.item) + ". "), std::string::npos) << prompt;
        EXPECT_EQ(prompt.find(".."), std::string::npos) << prompt;
    }
}

TEST(CertCheck, AStageAllowanceNamesTheLevelThatGivesIt) {
    tests::ScopedLanguage en("en");
    // A cave training ticked at the first run is stated as an introduction, which allows no
    // stage: the question says so rather than leave "allowed: 0" beside the training ticked.
    OnboardingAnswers answers;
    answers.training = {"vizu"};
    // The callback returns the key in place of a translated name, so the seeded card does not
    // depend on the text tables.
    const auto stated = OnboardingSeed::certifications(
        answers, [](std::string_view key) { return std::string(key); }, "", now);
    ASSERT_EQ(stated.size(), 1u);
    struct Case {
        const char* name;
        CertificationCapabilities caps;
        std::int64_t stages;
        std::optional<std::string> item; ///< none: one stage is covered
    };
    const Case cases[] = {
        {"cave stated at the first run, one stage",
         CertificationRules::capabilities(stated, now, true), 1,
         "Stages in the plan: 1; allowed with Intro to Cave: 0"},
        {"cavern, one stage", caps({"cavern"}), 1, "Stages in the plan: 1; allowed with Cavern: 0"},
        {"full cave, one stage", caps({"fullVizu"}), 1, std::nullopt},
        {"full cave, two stages", caps({"fullVizu"}), 2,
         "Stages in the plan: 2; allowed with Full Cave: 1"},
        {"stage cave, six stages", caps({"stageVizu"}), 6, std::nullopt},
    };
    for (const Case& c : cases) {
        CertVizuFacts facts;
        // 30 m is within the cavern limit, so penetration adds no issue in these rows and the
        // stage count is what varies.
        facts.penetrationM = 30;
        facts.stages = c.stages;
        std::optional<std::string> item;
        for (const CertIssue& issue : CertCheck::vizuIssues(c.caps, facts, false, 20)) {
            // Issues with other keys are passed over. If none concerns stages, item stays empty
            // and equals the empty expectation of the covered rows.
            if (issue.key == "vizuStages") {
                item = issue.item;
            }
        }
        EXPECT_EQ(item, c.item) << c.name;
    }
}

TEST(CertCheck, VizuRebreatherBailoutRates) {
    tests::ScopedLanguage en("en");
    tests::ScopedUnits metric(UnitSystem::metric);
    DiverCertification ccrCave;
    ccrCave.agency = CertificationAgency::tdi;
    // Read from the text under TDI, which is where the minimum breathing rate of 30 comes from;
    // the assertion below confirms it before the rates are tried.
    ccrCave.level = "Full Cave CCR";
    const auto c = CertificationRules::capabilities({ccrCave}, now, true);
    ASSERT_EQ(c.vizuCcrMinSac(), 30.0);
    CertVizuFacts v;
    v.penetrationM = 300;
    // The exit rate of 20 is below the required 30 and raises the first issue. The second is
    // expected again when the exit rate is enough, so it does not hang on that value.
    v.bailoutExitSac = 20;
    v.bailoutDecoSac = 35;
    auto low = CertCheck::vizuIssues(c, v, true, 20);
    ASSERT_EQ(low.size(), 2u);
    EXPECT_EQ(low[0].key, "ccrBailoutSac");
    EXPECT_EQ(low[0].item,
              VizuExtraText::text("CERT_BAILOUT_SAC", Units::format(20, UnitQuantity::gasRate),
                                  Units::format(30, UnitQuantity::gasRate)));
    EXPECT_EQ(low[1].key, "ccrBailoutSacCo2");
    // Exactly the minimum is sufficient; only a lower rate is an issue.
    v.bailoutExitSac = 30;
    const auto ok = CertCheck::vizuIssues(c, v, true, 20);
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(ok[0].key, "ccrBailoutSacCo2");
    // The same facts on open circuit raise nothing, since these rates concern rebreather bailout.
    EXPECT_TRUE(CertCheck::vizuIssues(c, v, false, 20).empty()) << "open circuit";
}

TEST(CertCheck, StageCapAndPlanIssues) {
    EXPECT_FALSE(CertCheck::vizuStageCap(false, caps({"fullVizu"})));
    EXPECT_FALSE(CertCheck::vizuStageCap(true, caps({})));
    // Zero is a real cap, introVizu allowing no stage, and must not be confused with the empty
    // result. Empty means that no cap applies: the first argument is false, there is no cave
    // level, or the level, such as stageVizu or techVizu, sets no limit.
    EXPECT_EQ(CertCheck::vizuStageCap(true, caps({"introVizu"})), 0);
    EXPECT_EQ(CertCheck::vizuStageCap(true, caps({"fullVizu"})), 1);
    EXPECT_FALSE(CertCheck::vizuStageCap(true, caps({"stageVizu"})));
    EXPECT_FALSE(CertCheck::vizuStageCap(true, caps({"techVizu"})));

    tests::ScopedLanguage en("en");
    EXPECT_TRUE(CertCheck::planIssues({}).empty());
    // One issue without a covering level and one with it, so both sentence forms of text() pass
    // through the conversion.
    const std::vector<CertIssue> two{{"a", "one", {}}, {"b", "two", {"ow"}}};
    const auto rows = CertCheck::planIssues(two);
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Each issue becomes one row, in the same order, as information rather than a warning of
        // higher severity, and it is not marked as a bailout matter.
        EXPECT_EQ(rows[i].severity, WarningSeverity::info);
        EXPECT_EQ(rows[i].category, PlanIssues::Category::certification);
        EXPECT_EQ(rows[i].text, two[i].text());
        EXPECT_FALSE(rows[i].bailout);
    }
}

} // namespace ostrakel_tests::cert_check_test_cpp
