// The recreational bottom-time basis: stored fields, level minutes, settings and the line.
#include "ostrakel/deco/rec_basis.hpp"

#include "ostrakel/text/ow_ui_text.hpp"
#include "ostrakel/util/settings.hpp"

#include "../../support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace ostrakel_tests::rec_basis_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(RecBasis, BottomBasisAddsTheDescent) {
    const auto basis = std::optional<std::string_view>(RecBasis::bottom);
    EXPECT_TRUE(RecBasis::isBottom(basis, 20));
    EXPECT_NEAR(RecBasis::levelMinutes(18, 40, basis, 20), 40.9, 1e-12);
    EXPECT_EQ(RecBasis::settings(PlanSettings{}, basis, 20).descentRate, 20);
    EXPECT_EQ(RecBasis::settings(PlanSettings{}, basis, 5).descentRate, 5);
    EXPECT_EQ(RecBasis::settings(PlanSettings{}, basis, 30).descentRate, 30);

    const ScopedLanguage english("en");
    const auto line = RecBasis::line(18, 40, basis, 20);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, OwUiText::text("recBtLine", "40.0", "0.9", "40.9"));
    EXPECT_NE(line->find("40.9"), std::string::npos) << *line; // the text holds the numbers
    {
        const ScopedLanguage german("de");
        EXPECT_EQ(*RecBasis::line(18, 40, basis, 20),
                  OwUiText::text("recBtLine", "40,0", "0,9", "40,9"));
    }
    {
        const ScopedLanguage chinese("zh-Hant");
        EXPECT_NE(RecBasis::line(18, 40, basis, 20)->find("0.9"), std::string::npos);
    }
}

TEST(RecBasis, OtherwiseTheTypedTimeStands) {
    struct Case {
        const char* name;
        std::optional<std::string_view> basis;
        std::optional<double> rate;
    };
    const Case cases[] = {
        {"rate 4.9", RecBasis::bottom, 4.9},
        {"rate 30.1", RecBasis::bottom, 30.1},
        {"rate infinite", RecBasis::bottom, inf},
        {"rate not a number", RecBasis::bottom, nan},
        {"no rate", RecBasis::bottom, std::nullopt},
        {"no basis", std::nullopt, 20},
        {"other basis", "total", 20},
        {"basis in capitals", "Bottom", 20},
    };
    const PlanSettings settings;
    for (const Case& c : cases) {
        EXPECT_FALSE(RecBasis::isBottom(c.basis, c.rate)) << c.name;
        EXPECT_EQ(RecBasis::levelMinutes(18, 40, c.basis, c.rate), 40) << c.name;
        EXPECT_EQ(RecBasis::line(18, 40, c.basis, c.rate), std::nullopt) << c.name;
        EXPECT_EQ(RecBasis::settings(settings, c.basis, c.rate), settings) << c.name;
    }
}

TEST(RecBasis, StoredFields) {
    struct Case {
        const char* name;
        std::optional<std::string_view> basis;
        std::optional<double> rate;
        bool valid;
    };
    const Case cases[] = {
        {"neither", std::nullopt, std::nullopt, true},
        {"rate without basis", std::nullopt, 20, false},
        {"basis without rate", RecBasis::bottom, std::nullopt, false},
        {"bottom at 20", RecBasis::bottom, 20, true},
        {"bottom at 5", RecBasis::bottom, 5, true},
        {"bottom at 31", RecBasis::bottom, 31, false},
        {"bottom at not a number", RecBasis::bottom, nan, false},
        {"other basis", "total", 20, false},
        {"other basis without rate", "total", std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecBasis::fieldsValid(c.basis, c.rate), c.valid) << c.name;
    }
    EXPECT_TRUE(RecBasis::rateValid(RecBasis::newDescentRateMpm));
}

TEST(RecBasis, CreateOn) {
    MemorySettings defaults;
    EXPECT_TRUE(RecBasis::createOn(defaults));
    defaults.setText("recBottomTime", "0");
    EXPECT_FALSE(RecBasis::createOn(defaults));
    defaults.setText("recBottomTime", "1");
    EXPECT_TRUE(RecBasis::createOn(defaults));
    defaults.setText("recBottomTime", "no");
    EXPECT_TRUE(RecBasis::createOn(defaults));
    defaults.setText("recBottomTime", "");
    EXPECT_TRUE(RecBasis::createOn(defaults));
    // Stored as a number or a switch, a zero or false reads as "0".
    defaults.setInteger("recBottomTime", 0);
    EXPECT_FALSE(RecBasis::createOn(defaults));
    defaults.setBool("recBottomTime", false);
    EXPECT_FALSE(RecBasis::createOn(defaults));
    defaults.setBool("recBottomTime", true);
    EXPECT_TRUE(RecBasis::createOn(defaults));
}

TEST(OwUiText, TableCarriesItsKeysInEveryLanguage) {
    const auto& keys = OwUiText::keys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "recBtLine"), keys.end());
    for (const char* language : {"ru", "en", "de", "es", "zh", "zh-Hant"}) {
        // The table holds texts of up to four arguments; each is filled in every language.
        for (const auto& key : keys) {
            const std::string text = OwUiText::textIn(language, key, "A", "B", "C", "D");
            EXPECT_NE(text, key) << language << " " << key;
            EXPECT_EQ(text.find('{'), std::string::npos) << language << " " << key;
            // A translation keeps every argument its English text places.
            const std::string english = OwUiText::textIn("en", key, "@0@", "@1@", "@2@", "@3@");
            const std::string own = OwUiText::textIn(language, key, "@0@", "@1@", "@2@", "@3@");
            for (const char* arg : {"@0@", "@1@", "@2@", "@3@"}) {
                if (english.find(arg) != std::string::npos) {
                    EXPECT_NE(own.find(arg), std::string::npos) << language << " " << key;
                }
            }
        }
        EXPECT_NE(OwUiText::textIn(language, "recBtLine", "A", "B", "C").find('C'),
                  std::string::npos)
            << language;
    }
}

} // namespace

} // namespace ostrakel_tests::rec_basis_test_cpp
