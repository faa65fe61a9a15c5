// The first-run review of the proposed equipment kit.
#include "ostrakel/guided/kit_review.hpp"

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/guided/onboarding_answers.hpp"
#include "ostrakel/guided/onboarding_seed.hpp"
#include "ostrakel/guided/onboarding_texts.hpp"
#include "ostrakel/text/profile_web_text.hpp"
#include "tests/ostrakel/docs/plan_docs_fixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::kit_review_test_cpp {

using namespace plan_docs_test;
using KitReview::Field;

namespace {

// Fixture shared by the tests below. They rely on its order: index 0 is the 24 L air bottom
// cylinder and index 1 the 7 L nitrox 50 deco cylinder, and each expected index or pending list
// counts on exactly these two.
EquipmentKit kit(BreathingMode mode = BreathingMode::oc) {
    return EquipmentKit(
        "Proposed", mode,
        {cylinder(Gas::air, GasRole::bottom, 24), cylinder(Gas::nitrox(50), GasRole::deco, 7)}, 3,
        200);
}

using Fields = std::set<Field>;

} // namespace

TEST(KitReview, PendingValuesAndSuggestions) {
    const EquipmentKit k = kit();
    OnboardingAnswers twin;
    twin.mainCylinder = "twin";
    // The result holds indexes into the kit's cylinders. The twin answer vouches for the size of
    // cylinder 0 only, so the deco cylinder is not in the set.
    const auto named = KitReview::namedVolumes(twin, k);
    EXPECT_EQ(named, std::set<std::size_t>{0});
    // A volume already named by an answer needs no second confirmation: cylinder 0 starts without
    // v, while cylinder 1 still waits on all four fields.
    EXPECT_EQ(KitReview::initialPending(k, named),
              (KitReview::Pending{{Field::o, Field::h, Field::b},
                                  {Field::v, Field::o, Field::h, Field::b}}));
    // No answer and an answer outside the known choices behave alike: no volume counts as named,
    // so none would be dropped from the pending fields.
    for (const auto& other : {std::optional<std::string>{}, std::optional<std::string>{"double"}}) {
        OnboardingAnswers a;
        a.mainCylinder = other;
        EXPECT_TRUE(KitReview::namedVolumes(a, k).empty());
    }

    // The language guard makes the decimal comma visible. Gas fractions are shown as percent with
    // one decimal, so 0.32 reads 32,0, while pressure is shown as a whole number.
    tests::ScopedLanguage de("de");
    Cylinder c = cylinder(Gas(0.32, 0.2), GasRole::bottom, 11.1, 232);
    EXPECT_EQ(KitReview::suggestion(c, Field::v), "11,1");
    EXPECT_EQ(KitReview::suggestion(c, Field::o), "32,0");
    EXPECT_EQ(KitReview::suggestion(c, Field::h), "20,0");
    EXPECT_EQ(KitReview::suggestion(c, Field::b), "232");
    tests::ScopedUnits imperial(UnitSystem::imperial);
    // 232 bar times about 14.504 is 3364.9 psi, shown as 3365. The field text has no thousands
    // separator.
    EXPECT_EQ(KitReview::suggestion(c, Field::b), "3365");
}

TEST(KitReview, SeededAndAddedCylindersStartOnTheFillOfTheDiversUnits) {
    OnboardingAnswers a;
    a.mainCylinder = "single12";
    a.stages = 2;
    for (const auto& [system, fill] :
         {std::pair{UnitSystem::metric, "200"}, std::pair{UnitSystem::imperial, "3000"}}) {
        // The units must be set before the kit is seeded, because the seed picks its fill from
        // them. A kit filled to 200 bar and only then viewed in imperial would show 2901, not
        // 3000.
        tests::ScopedUnits units(system);
        const auto seeded = OnboardingSeed::kit(a, "Kit");
        ASSERT_TRUE(seeded);
        ASSERT_FALSE(seeded->cylinders.empty());
        for (const Cylinder& c : seeded->cylinders) {
            EXPECT_EQ(KitReview::suggestion(c, Field::b), fill) << toString(system);
        }
        // A cylinder added later must start on the same fill as the seeded ones, so it is checked
        // against the same text.
        EXPECT_EQ(KitReview::suggestion(KitReview::added(*seeded), Field::b), fill)
            << toString(system);
    }
    // The choice names the size the gear check then shows.
    tests::ScopedLanguage en("en");
    tests::ScopedUnits imperial(UnitSystem::imperial);
    const auto seeded = OnboardingSeed::kit(a, "Kit");
    ASSERT_TRUE(seeded);
    const auto size = KitReview::suggestion(seeded->cylinders.front(), Field::v);
    EXPECT_EQ(size, "88");
    // The title is built from the text the field showed, which ties the two together: a change in
    // rounding on one side alone breaks this line.
    EXPECT_EQ(PT::mainTitle("single12"), "Single " + size + " cu ft");
    // A size with decimals takes the language's decimal mark.
    const tests::ScopedUnits metric(UnitSystem::metric);
    // This guard is nested inside the imperial one and overrides it until the end of the test.
    EXPECT_EQ(PT::mainTitle("sm"), "Sidemount 2×11.1 L");
    const tests::ScopedLanguage ru("ru");
    EXPECT_EQ(PT::mainTitle("sm"), "Сайдмаунт 2×11,1 л");
}

// The choice names each cylinder; the kit holds that size, a twin twice it, in the units the
// diver chose in.
TEST(KitReview, ASeededKitHoldsTheSizeItsChoiceNames) {
    struct Case {
        const char* main;
        UnitSystem system;
        const char* title;
        const char* field;
        const char* setName;
    };
    // The twin is one cylinder entry holding both tanks, so its field shows 2 × 88 = 176. Plain 24
    // L at 3000 psi would come to 175.3 and show 175, so the seed has to start from the named
    // size. A sidemount entry is a single tank and shows 81, not 162.
    const Case cases[] = {
        {"twin", UnitSystem::imperial, "Twin 2×88 cu ft", "176", "2 × 88 cu ft"},
        {"single12", UnitSystem::imperial, "Single 88 cu ft", "88", "88 cu ft"},
        {"sm", UnitSystem::imperial, "Sidemount 2×81 cu ft", "81", "81 cu ft"},
        {"twin", UnitSystem::metric, "Twin 2×12 L", "24.0", "2 × 12 L"},
    };
    const tests::ScopedLanguage en("en");
    for (const Case& c : cases) {
        const tests::ScopedUnits units(c.system);
        OnboardingAnswers a;
        a.mainCylinder = c.main;
        a.stages = 1;
        const auto seeded = OnboardingSeed::kit(a, "Kit");
        ASSERT_TRUE(seeded) << c.main;
        const Cylinder& bottom = seeded->cylinders.front();
        EXPECT_EQ(PT::mainTitle(c.main), c.title) << c.main;
        EXPECT_EQ(KitReview::suggestion(bottom, Field::v), c.field) << c.main;
        // The set name splits the doubled volume again: 24 L is shown as 2 × 12 L.
        EXPECT_EQ(SetName::of(bottom), c.setName) << c.main;
    }
}

TEST(KitReview, TypedNumbers) {
    // Spaces and tabs around the number are dropped and a comma counts as the decimal mark.
    EXPECT_EQ(KitReview::number(" 32,5\t"), 32.5);
    EXPECT_EQ(KitReview::number("12"), 12);
    // The whole text must be one finite number. 1e999 is refused because it overflows a double,
    // and inf and nan are refused although common parsers accept them. A trailing line break is
    // not trimmed like a space or tab.
    for (const char* bad : {"", "  ", "abc", "1.2.3", "inf", "nan", "1e999", "12\n"}) {
        EXPECT_FALSE(KitReview::number(bad)) << bad;
    }
}

TEST(KitReview, ApplyingTypedTexts) {
    EquipmentKit k = kit();
    k.cylinders[0].gas = Gas(0.21, 0.2);
    KitReview::Texts texts(2);
    // An empty text is not a zero. Oxygen and pressure are taken over and leave the pending set,
    // while the blank helium and the absent volume remain in it.
    texts[0] = {{Field::o, "32"}, {Field::h, ""}, {Field::b, "230"}};
    texts[1] = {{Field::h, "10"}, {Field::v, "abc"}};
    const KitReview::Pending pending = {{Field::v, Field::o, Field::h, Field::b},
                                        {Field::v, Field::o, Field::h, Field::b}};
    auto applied = KitReview::apply(k, texts, pending);
    EXPECT_DOUBLE_EQ(applied.kit.cylinders[0].gas.fO2, 0.32);
    EXPECT_DOUBLE_EQ(applied.kit.cylinders[0].gas.fHe, 0.2) << "no helium typed: it stays";
    EXPECT_EQ(applied.kit.cylinders[0].startPressureBar, 230);
    EXPECT_EQ(applied.pending[0], (Fields{Field::v, Field::h}));
    // Helium alone changes and confirms nothing; an unreadable volume stays open.
    EXPECT_EQ(applied.kit.cylinders[1], k.cylinders[1]);
    EXPECT_EQ(applied.pending[1], pending[1]);

    texts[0] = {{Field::o, "18.44"}, {Field::h, "45"}, {Field::v, "12.25"}};
    applied = KitReview::apply(k, texts, pending);
    // Gas percentages are rounded to a tenth, so 18.44 becomes 0.184. The volume below keeps its
    // typed 12.25.
    EXPECT_DOUBLE_EQ(applied.kit.cylinders[0].gas.fO2, 0.184);
    EXPECT_DOUBLE_EQ(applied.kit.cylinders[0].gas.fHe, 0.45);
    EXPECT_EQ(applied.kit.cylinders[0].volumeL, 12.25);
    {
        tests::ScopedUnits imperial(UnitSystem::imperial);
        // Typed psi reads back as typed: whole bar would show 3000 psi as 3002.
        texts[0] = {{Field::b, "3000"}};
        const double bar = KitReview::apply(k, texts, pending).kit.cylinders[0].startPressureBar;
        EXPECT_DOUBLE_EQ(bar, 3000 / Units::psiPerBar);
        // The general number format groups thousands with a narrow no-break space, unlike the
        // plain digits of the field suggestion.
        EXPECT_EQ(Units::number(bar, UnitQuantity::pressure), "3\u202f000");
    }
    // Lists shorter than the kit leave the other cylinders alone.
    applied = KitReview::apply(k, KitReview::Texts{{{Field::v, "10"}}}, KitReview::Pending{{}});
    EXPECT_EQ(applied.kit.cylinders[0].volumeL, 10);
    EXPECT_EQ(applied.kit.cylinders[1], k.cylinders[1]);
    // Taking the suggestions empties each cylinder's set but keeps one set per cylinder, so the
    // list still lines up with the kit.
    EXPECT_EQ(KitReview::takeSuggested(pending), KitReview::Pending(2));
}

TEST(KitReview, ImperialSizesAreCubicFeetAtTheFill) {
    tests::ScopedLanguage en("en");
    tests::ScopedUnits imperial(UnitSystem::imperial);
    const Cylinder c = cylinder(Gas::nitrox(32), GasRole::bottom, 24, 232);
    // Cubic feet are litres times bar divided by 28.3168: 24 × 232 / 28.3168 = 196.6, shown as
    // 197.
    EXPECT_EQ(KitReview::suggestion(c, Field::v), "197");
    EXPECT_EQ(KitReview::suggestion(cylinder(Gas::air, GasRole::deco, 11.1, 200), Field::v), "78");

    // The shown size is rounded, so converting 197 back at 232 bar would give 24.05 L. Text equal
    // to the suggestion therefore keeps the stored litres, even when a new fill is typed with it.
    // Any other size is converted at the typed fill if there is one: 80 cu ft at 3000 psi gives
    // about 10.95 L.
    struct Case {
        const char* name;
        std::map<Field, std::string> texts;
        double litres;
        double bar;
    } cases[] = {
        {"the shown size confirms the litres", {{Field::v, "197"}}, 24, 232},
        {"the shown size at a new fill keeps the litres",
         {{Field::v, "197"}, {Field::b, "3000"}},
         24,
         3000 / Units::psiPerBar},
        {"typed cubic feet at the fill", {{Field::v, "200"}}, 200 * 28.316846592 / 232, 232},
        {"typed cubic feet at the typed fill",
         {{Field::v, "80"}, {Field::b, "3000"}},
         80 * 28.316846592 / (3000 / Units::psiPerBar),
         3000 / Units::psiPerBar},
        {"an unreadable size stays open", {{Field::v, "big"}}, 24, 232},
    };
    for (const auto& each : cases) {
        EquipmentKit k("Kit", BreathingMode::oc, {c}, 3, 200);
        const auto applied = KitReview::apply(k, {each.texts}, {{Field::v, Field::b}});
        const Cylinder& got = applied.kit.cylinders[0];
        EXPECT_NEAR(got.volumeL, each.litres, 1e-9) << each.name;
        EXPECT_DOUBLE_EQ(got.startPressureBar, each.bar) << each.name;
        // Each case must type a volume, since at() throws on a missing key.
        EXPECT_EQ(applied.pending[0].count(Field::v), each.texts.at(Field::v) == "big" ? 1U : 0U)
            << each.name;
    }

    // The refusal names its ranges in the same units as the fields.
    EquipmentKit big("Kit", BreathingMode::oc, {cylinder(Gas::air, GasRole::bottom, 60, 200)}, 3,
                     200);
    // Nothing is pending, so the range check is reached, and 60 L exceeds the 50 L limit. That
    // limit is given at the cylinder's own fill: 50 × 200 / 28.3168 = 353 cu ft.
    const auto p = KitReview::problem(big, {{}});
    ASSERT_TRUE(p);
    EXPECT_NE(p->message.find("353 cu ft"), std::string::npos) << p->message;
    EXPECT_NE(p->message.find("725–5076 psi"), std::string::npos) << p->message;
    EXPECT_EQ(p->message.find(" L"), std::string::npos) << p->message;
    EXPECT_EQ(p->message.find("bar"), std::string::npos) << p->message;
}

TEST(KitReview, Problems) {
    tests::ScopedLanguage en("en");
    EquipmentKit k = kit();
    // Pending fields are reported before any range, first cylinder first. Open helium is reported
    // on the oxygen field. The problem's index counts from 0, the number in its text from 1.
    EXPECT_EQ(KitReview::problem(k, {{Field::h, Field::b}, {}}),
              (KitReview::Problem{0, Field::o, ProfileWebText::text("tc2KitPending", 1)}));
    EXPECT_EQ(KitReview::problem(k, {{}, {Field::b}})->field, Field::b);
    EXPECT_EQ(KitReview::problem(k, {{}, {Field::v, Field::o}})->field, Field::v);
    EXPECT_FALSE(KitReview::problem(k, {{}, {}}));

    // Both ends of a range are allowed: 50 and 350 bar pass, 351 does not. The gas sum has a small
    // tolerance, so rounding noise above 1 passes but 1.00001 fails. NaN makes every ordered
    // comparison false, so a check must ask whether a value is inside its range, not whether it is
    // outside.
    struct Case {
        const char* name;
        void (*change)(Cylinder&);
        bool ok;
    } cases[] = {
        {"oxygen 4 %", [](Cylinder& c) { c.gas = Gas(0.04, 0); }, false},
        {"oxygen 5 %", [](Cylinder& c) { c.gas = Gas(0.05, 0.9); }, true},
        {"sum 1.0000000005", [](Cylinder& c) { c.gas = Gas(0.1000000005, 0.9); }, true},
        {"sum 1.00001", [](Cylinder& c) { c.gas = Gas(0.10001, 0.9); }, false},
        {"helium 96 %", [](Cylinder& c) { c.gas = Gas(0.04, 0.96); }, false},
        {"50 bar", [](Cylinder& c) { c.startPressureBar = 50; }, true},
        {"350 bar", [](Cylinder& c) { c.startPressureBar = 350; }, true},
        {"351 bar", [](Cylinder& c) { c.startPressureBar = 351; }, false},
        {"50 L", [](Cylinder& c) { c.volumeL = 50; }, true},
        {"0 L", [](Cylinder& c) { c.volumeL = 0; }, false},
        {"NaN L", [](Cylinder& c) { c.volumeL = std::nan(""); }, false},
    };
    for (const auto& c : cases) {
        EquipmentKit changed = kit();
        // The second cylinder is changed while the first stays valid, which shows that the search
        // goes on past a good cylinder. Whichever value is out of range, the problem points at the
        // volume field.
        c.change(changed.cylinders[1]);
        const auto p = KitReview::problem(changed, {{}, {}});
        EXPECT_EQ(!p, c.ok) << c.name;
        if (p) {
            EXPECT_EQ(*p, (KitReview::Problem{1, Field::v, ProfileWebText::text("cpKitBad", 2)}))
                << c.name;
        }
    }
}

TEST(KitReview, AddedCylinderSuitAndTexts) {
    tests::ScopedLanguage en("en");
    const Cylinder oc = KitReview::added(kit());
    EXPECT_EQ(oc.role, GasRole::deco);
    EXPECT_EQ(oc.gas, Gas(0.5, 0));
    EXPECT_EQ(oc.volumeL, 11.1);
    EXPECT_EQ(oc.startPressureBar, 200);
    EXPECT_TRUE(oc.enabled);
    EXPECT_FALSE(oc.switchPpO2);
    // The role follows the breathing mode: deco on open circuit, bailout on ccr.
    EXPECT_EQ(KitReview::added(kit(BreathingMode::ccr)).role, GasRole::bailout);
    // Each added cylinder gets its own id, even when the kits it is added to are alike.
    EXPECT_NE(KitReview::added(kit()).id, oc.id);

    EquipmentKit dry = kit();
    dry.suit = SuitType::dry;
    dry.weightsKg = 8;
    // The proposal resets suit and weights to its own defaults and carries over only the cylinders
    // as they were.
    const EquipmentKit proposed = KitReview::proposal(dry);
    EXPECT_EQ(proposed.suit, SuitType::wet);
    EXPECT_EQ(proposed.wetsuitMm, 5);
    EXPECT_EQ(proposed.weightsKg, 0);
    EXPECT_EQ(proposed.cylinders, dry.cylinders);

    OnboardingAnswers a;
    // Without a main cylinder answer there is no line at all, whatever title is passed. Once it is
    // answered, missing stages show as a dash.
    EXPECT_FALSE(KitReview::answersLine(a, "Twin 2×12"));
    a.mainCylinder = "twin";
    EXPECT_EQ(KitReview::answersLine(a, "Twin 2×12"),
              ProfileWebText::text("tc2KitAnswers", "Twin 2×12", "—"));
    a.stages = 2;
    EXPECT_EQ(KitReview::answersLine(a, "Twin 2×12"),
              ProfileWebText::text("tc2KitAnswers", "Twin 2×12", "2"));

    DiverCertification ow;
    ow.level = "Open Water";
    DiverCertification nitrox;
    nitrox.level = "Nitrox";
    EXPECT_EQ(KitReview::cardsText({ow, nitrox}),
              ProfileWebText::text("tc2CardsText", "Open Water, Nitrox"));

    const auto name = [](std::optional<std::string> computer) {
        OnboardingAnswers answers;
        answers.computer = std::move(computer);
        return OnboardingSeed::computerName(answers);
    };
    EXPECT_EQ(name("garmin"), "Garmin");
    EXPECT_EQ(name("sw"), "Shearwater");
    EXPECT_EQ(name("suunto"), "Suunto");
    // The answer codes are matched by case, so the display name itself is not accepted as a code.
    EXPECT_FALSE(name("Garmin"));
    EXPECT_FALSE(name(std::nullopt));
    EXPECT_EQ(OnboardingReviewResult{}, (OnboardingReviewResult{std::nullopt, false}));
}

} // namespace ostrakel_tests::kit_review_test_cpp
