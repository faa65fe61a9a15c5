// The shared gas phrases: cylinder counts, shortfalls, pressures and the table behind them.
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace ostrakel_tests::gas_words_test_cpp {

using namespace ostrakel;

namespace {

std::string bar(double value) {
    return Units::format(value, UnitQuantity::pressure);
}

std::string moreCyl(std::int64_t n, double fill) {
    return " " + GasWords::text("MORE_CYL", n, GasWords::cylWord(n), bar(fill));
}

Cylinder filled(double fillBar, bool enabled = true) {
    return Cylinder(Uuid::random(), Gas::air, GasRole::bottom, 12, fillBar, enabled);
}

} // namespace

TEST(GasWords, EveryDeclaredKeyHasItsTextInEveryLanguage) {
    const auto& table = GasWords::table();
    const std::set<std::string> required = {
        "CYL_ONE",    "CYL_FEW",    "CYL_MANY", "MORE_CYL",  "OVER_FILL", "GAS_OVER_CYL_BAR",
        "PLAN_SHORT", "GAS_USED_L", "LEFT_BAR", "ABOVE_BAR", "BELOW_BAR", "GAS_MISSING_BAR"};
    const std::set<std::string> declared(GasWords::keys().begin(), GasWords::keys().end());
    for (const auto& key : required) {
        EXPECT_TRUE(declared.contains(key)) << key;
    }
    const auto placeholders = [](const std::string& text) {
        std::set<std::string> found;
        for (auto open = text.find('{'); open != std::string::npos;
             open = text.find('{', open + 1)) {
            const auto close = text.find('}', open);
            if (close != std::string::npos) {
                found.insert(text.substr(open, close - open + 1));
            }
        }
        return found;
    };
    for (const auto& key : declared) {
        const auto english = placeholders(table.text.pickIn("en", key));
        for (const auto& info : I18n::languages) {
            const auto& texts = table.text.table();
            const auto language = texts.find(info.code);
            ASSERT_NE(language, texts.end()) << info.code;
            const auto text = language->second.find(key);
            ASSERT_NE(text, language->second.end()) << key << " in " << info.code;
            EXPECT_FALSE(text->second.empty()) << key << " in " << info.code;
            EXPECT_EQ(placeholders(text->second), english) << key << " in " << info.code;
        }
    }
}

TEST(GasWords, CylinderWordFollowsTheLanguagesNumber) {
    const auto& table = GasWords::table();
    {
        const tests::ScopedLanguage ru("ru");
        struct Case {
            std::int64_t n;
            const char* key;
        } cases[] = {{1, "CYL_ONE"},    {21, "CYL_ONE"},   {101, "CYL_ONE"}, {2, "CYL_FEW"},
                     {3, "CYL_FEW"},    {4, "CYL_FEW"},    {22, "CYL_FEW"},  {104, "CYL_FEW"},
                     {11, "CYL_MANY"},  {12, "CYL_MANY"},  {13, "CYL_MANY"}, {14, "CYL_MANY"},
                     {111, "CYL_MANY"}, {112, "CYL_MANY"}, {0, "CYL_MANY"},  {5, "CYL_MANY"},
                     {-1, "CYL_MANY"},  {-2, "CYL_MANY"}};
        for (const auto& c : cases) {
            EXPECT_EQ(GasWords::cylWord(c.n), table(c.key)) << c.n;
        }
        EXPECT_NE(table("CYL_FEW"), table("CYL_MANY"));
    }
    const tests::ScopedLanguage en("en");
    EXPECT_EQ(GasWords::cylWord(1), "cylinder");
    for (const std::int64_t n : {0, 2, 21}) {
        EXPECT_EQ(GasWords::cylWord(n), "cylinders") << n;
    }
}

TEST(GasWords, MoreCylindersOnlyBeyondOneFill) {
    const tests::ScopedLanguage en("en");
    const tests::ScopedUnits metric(UnitSystem::metric);
    struct Case {
        double need;
        double fill;
        std::int64_t count; ///< 0: no phrase
    } cases[] = {
        {200, 200, 0}, {200.4, 200, 2}, // rounded up to 201 first, which is above 200.5
        {300, 200, 2}, {400, 200, 2},   {401, 200, 3},          {300, 0.5, 0},
        {300, 0, 0},   {-50, 200, 0},   {std::nan(""), 200, 0},
    };
    for (const auto& c : cases) {
        const std::string expected = c.count == 0 ? "" : moreCyl(c.count, c.fill);
        EXPECT_EQ(GasWords::more(c.need, c.fill), expected) << c.need << " / " << c.fill;
    }
    EXPECT_EQ(GasWords::more(300, 200), " (that takes 2 more cylinders at 200 bar)");
    // A need beyond any count is clamped, not converted.
    EXPECT_FALSE(GasWords::more(std::numeric_limits<double>::infinity(), 200).empty());
    EXPECT_FALSE(GasWords::more(1e300, 1).empty());
}

TEST(GasWords, WithMorePutsThePhraseBeforeTheFinalStop) {
    const tests::ScopedLanguage en("en");
    const std::string phrase = GasWords::more(300, 200);
    EXPECT_EQ(GasWords::withMore("Short.", 300, 200), "Short" + phrase + ".");
    EXPECT_EQ(GasWords::withMore("Short", 300, 200), "Short" + phrase);
    EXPECT_EQ(GasWords::withMore("Short.", 150, 200), "Short.");
    EXPECT_EQ(GasWords::withMore("", 300, 200), phrase);
}

TEST(GasWords, CountsOfCylinders) {
    EXPECT_EQ(GasWords::count(300, 200), 2);
    EXPECT_EQ(GasWords::count(200, 200), 1);
    EXPECT_EQ(GasWords::count(200.0000000001, 200), 1);
    EXPECT_EQ(GasWords::count(300, 0.5), 0);
    EXPECT_EQ(GasWords::count(-10, 200), 0);
    EXPECT_GT(GasWords::count(std::numeric_limits<double>::infinity(), 200), 1'000'000);
    EXPECT_EQ(GasWords::count(std::nan(""), 200), 0);
}

TEST(GasWords, ShortfallsAndPressuresLeft) {
    const tests::ScopedLanguage en("en");
    const tests::ScopedUnits metric(UnitSystem::metric);
    EXPECT_EQ(GasWords::left(-0.4, 200), "0 bar");
    // The fill less the use taken up, as the tables read what is left: never gas the cylinder
    // does not hold, and with the use it adds up to the fill (142.5 used reads 143, so 57).
    EXPECT_EQ(GasWords::left(57.4, 200), "57 bar");
    EXPECT_EQ(GasWords::left(57.5, 200), "57 bar");
    EXPECT_EQ(GasWords::left(199.6, 200), "199 bar");
    EXPECT_EQ(GasWords::left(199.995, 200), "200 bar");
    EXPECT_EQ(GasWords::left(-10.2, 200), I18n::text(GasWords::shortByText, "11 bar"));
    EXPECT_EQ(GasWords::left(-300, 200),
              I18n::text(GasWords::shortByText, "300 bar") + moreCyl(2, 200));
    EXPECT_EQ(GasWords::shortBy(30, 200), "short by 30 bar");
    EXPECT_EQ(GasWords::shortBy(300, 200), "short by 300 bar" + moreCyl(2, 200));
    EXPECT_EQ(GasWords::shortBy(-3, 200), "short by 0 bar");
    EXPECT_EQ(GasWords::shortBar(-5, 0), "0 bar");
    EXPECT_EQ(GasWords::shortBar(42.0000000005, 0), "42 bar");
    EXPECT_EQ(GasWords::shortBar(42.01, 0), "43 bar");
    EXPECT_EQ(GasWords::planBar(-0.6, "120", 200), "plan short by 1 bar");
    EXPECT_EQ(GasWords::planBar(-250, "120", 200), "plan short by 250 bar" + moreCyl(2, 200));
    EXPECT_EQ(GasWords::planBar(-0.5, "0", 200), I18n::text(GasWords::planAmount, "0"));
    EXPECT_EQ(GasWords::planBar(40, "40", 200), "plan 40");
}

TEST(GasWords, LitresAsBarOfACylinder) {
    const tests::ScopedLanguage en("en");
    const tests::ScopedUnits metric(UnitSystem::metric);
    EXPECT_EQ(GasWords::litresAsBar(1000, 12, true), "84 bar");
    EXPECT_EQ(GasWords::litresAsBar(1000, 12, false), "83 bar");
    EXPECT_EQ(GasWords::litresAsBar(1200, 12, true), "100 bar");
    EXPECT_EQ(GasWords::litresAsBar(1200, 12, false), "100 bar");
    EXPECT_EQ(GasWords::litresAsBar(500, 0, true), Units::format(500, UnitQuantity::gasVolume));
    EXPECT_EQ(GasWords::litresAsBar(500, -1, false), Units::format(500, UnitQuantity::gasVolume));
}

// What a cylinder holds is taken down in the unit shown: a full 3000 psi fill reads as the fill
// reads everywhere else, not as the whole bar below it (206 bar, 2988 psi).
TEST(GasWords, LitresAsBarTakesDownInTheUnitShown) {
    const tests::ScopedLanguage en("en");
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    struct Case {
        const char* name;
        double psi;
        double litresOff;
        double shownPsi;
    } cases[] = {
        {"a full fill", 3000, 0, 3000},
        {"a litre short of it", 3000, -1, 2998},
        {"a part fill", 1234.9, 0, 1234},
    };
    const double volumeL = 11.1;
    for (const Case& c : cases) {
        const double bar = Units::metricFromDisplay(c.psi, UnitQuantity::pressure);
        const double litres = bar * volumeL + c.litresOff;
        EXPECT_EQ(GasWords::litresAsBar(litres, volumeL, false),
                  Units::format(Units::metricFromDisplay(c.shownPsi, UnitQuantity::pressure),
                                UnitQuantity::pressure))
            << c.name;
    }
}

TEST(GasWords, FillsOfAPlan) {
    const tests::ScopedLanguage en("en");
    const tests::ScopedUnits metric(UnitSystem::metric);
    PlanInput plan = PlanInput::sampleTech();
    plan.cylinders = {filled(232, false), filled(200), filled(180)};
    EXPECT_EQ(GasWords::capBar(plan), 200);
    for (auto& cylinder : plan.cylinders) {
        cylinder.enabled = false;
    }
    EXPECT_EQ(GasWords::capBar(plan), 0);

    EXPECT_EQ(GasWords::usedOf(150, fillOf(filled(200))),
              (std::vector<std::string>{"150 bar", "200 bar"}));
    EXPECT_EQ(GasWords::usedOf(230, fillOf(filled(200))),
              (std::vector<std::string>{"230 bar", "200 bar " + GasWords::overFill(230, 200)}));
    // Within half a bar of the fill is not more than the fill.
    EXPECT_EQ(GasWords::usedOf(200.5, fillOf(filled(200)))[1], "200 bar");
    EXPECT_EQ(GasWords::usedOf(100, fillOf(filled(0)))[1], "0 bar");
}

TEST(GasWords, NamesTextsAndTemplates) {
    const tests::ScopedLanguage de("de");
    EXPECT_EQ(GasWords::shown("Air"), I18n::text(TextId{95}));
    EXPECT_NE(GasWords::shown("Air"), "Air");
    EXPECT_EQ(GasWords::shown("O2"), "O2");
    EXPECT_EQ(GasWords::shown("EAN32"), "EAN32");

    const std::string raw = GasWords::table().text.pickIn("de", "GAS_OVER_CYL_BAR");
    EXPECT_EQ(GasWords::templateText("GAS_OVER_CYL_BAR"), raw);
    EXPECT_NE(raw.find("{5}"), std::string::npos);
    EXPECT_EQ(GasWords::text("LEFT_BAR", "12 bar"), "übrig 12 bar");
    EXPECT_EQ(GasWords::text("NO_SUCH_KEY"), "NO_SUCH_KEY");
}

TEST(GasWords, ScheduleLabelsReadInTheLanguage) {
    struct Case {
        const char* language;
        const char* kept;
        bool loop;
        const char* expected;
    };
    const Case cases[] = {
        {"en", "Air \u00b7 SP 1.2", true, "Air \u00b7 SP 1.2"},
        {"ru", "Air \u00b7 SP 1.2", true, "Воздух \u00b7 SP 1,2"},
        {"de", "Air \u00b7 SP 1.2", true, "Luft \u00b7 SP 1,2"},
        {"ru", "Tx 18/45 \u00b7 SP 0.7", true, "Tx 18/45 \u00b7 SP 0,7"},
        {"de", "EAN32 \u00b7 SCR 28%", false, "EAN32 \u00b7 SCR 28%"},
        {"ru", "Air", false, "Воздух"},
        {"de", "EAN50", false, "EAN50"},
        {"ru", "O2", false, "O2"},
        {"en", "Air", false, "Air"},
        // A loop label kept without the separator still takes the language's decimal sign.
        {"ru", "Tx 18/45 1.3", true, "Tx 18/45 1,3"},
        {"de", "Tx 18/45 1.3", false, "Tx 18/45 1.3"},
    };
    for (const auto& c : cases) {
        const tests::ScopedLanguage scope(c.language);
        EXPECT_EQ(GasWords::label(c.kept, c.loop), c.expected) << c.language << " " << c.kept;
    }
}

} // namespace ostrakel_tests::gas_words_test_cpp
