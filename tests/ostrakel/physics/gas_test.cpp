// Gas names, derived values, well-formedness and the JSON form of a mixture.
#include "ostrakel/physics/gas.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <unordered_set>

namespace ostrakel_tests::gas_test_cpp {

using namespace ostrakel;

namespace {
// Checks the mixture value type: how its name follows from rounded percentages, when it counts as
// valid, its derived fractions and density, and its hashing and JSON form. Gas can hold bad
// values, since construction does not check them; isValid(), isWellFormed() and name() deal with
// them later, and name() then returns a text from the language catalogue. JSON writing asks only
// for finite numbers, so a mixture can be storable without being valid, as Gas(0, 0) is.
constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
} // namespace

TEST(Gas, Names) {
    struct Case {
        double fO2;
        double fHe;
        const char* name;
    };
    // Fractions are rounded to whole percents first: 0.214 gives 21 and reads as Air, 0.216 gives
    // 22 and reads as EAN22, and 0.996 gives 100 and reads as O2. Helium of 0.004 rounds to 0 and
    // is left out. Hx is used when no nitrogen is left, as in 0.21 + 0.79. A sum of 1.0000000005
    // still passes.
    const Case cases[] = {
        {0.21, 0, "Air"},
        {0.206, 0, "Air"},
        {0.214, 0, "Air"},
        {0.216, 0, "EAN22"},
        {0.204, 0, "EAN20"},
        {0.32, 0, "EAN32"},
        {0.50, 0, "EAN50"},
        {1.0, 0, "O2"},
        {0.996, 0, "O2"},
        {0.994, 0, "EAN99"},
        {0.004, 0, "EAN0"},
        {0.32, 0.004, "EAN32"},
        {0.32, 0.006, "Tx32/1"},
        {0.18, 0.45, "Tx18/45"},
        {0.21, 0.35, "Tx21/35"},
        {0.10, 0.90, "Hx10/90"},
        {0.21, 0.79, "Hx21/79"},
        {0.08, 0.70, "Tx8/70"},
        {0.5, 0.5000000005, "Hx50/50"},
        {0.21, 0.0, "Air"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Gas(c.fO2, c.fHe).isValid());
        EXPECT_TRUE(Gas(c.fO2, c.fHe).isWellFormed());
        EXPECT_EQ(Gas(c.fO2, c.fHe).name(), c.name);
    }
}

TEST(Gas, IllFormedMixturesAreNamedByTheCatalogue) {
    struct Case {
        const char* name;
        Gas gas;
    };
    // One sum here is 2e-9 above 1, past the tolerance that lets 5e-10 through in the Names test.
    // Oxygen of 1e300 is finite, so a check for finite numbers alone would not refuse it.
    const Case cases[] = {
        {"no oxygen", Gas(0, 0)},
        {"oxygen above 1", Gas(1.01, 0)},
        {"negative oxygen", Gas(-0.21, 0)},
        {"negative helium", Gas(0.21, -0.01)},
        {"helium above 1", Gas(0.21, 1.2)},
        {"sum above the tolerance", Gas(0.5, 0.500000002)},
        {"oxygen not a number", Gas(nanValue, 0)},
        {"helium not a number", Gas(0.21, nanValue)},
        {"infinite oxygen", Gas(inf, 0)},
        {"huge oxygen", Gas(1e300, 0)},
    };
    for (const char* language : {"en", "ru", "zh-Hant"}) {
        tests::ScopedLanguage scope(language);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language) + ": " + c.name);
            EXPECT_FALSE(c.gas.isValid());
            EXPECT_FALSE(c.gas.isWellFormed());
            EXPECT_EQ(c.gas.name(), I18n::text(invalidGasNameText));
            // The comparison with the catalogue would also hold if both sides were empty, so an
            // empty text is ruled out separately.
            EXPECT_FALSE(c.gas.name().empty());
            EXPECT_EQ(c.gas.name().find("EAN"), std::string::npos);
        }
    }
}

TEST(Gas, DerivedValues) {
    struct Case {
        const char* name;
        Gas gas;
        double fN2;
        double densityAt1Bar;
    };
    // Density is the sum of fraction times gas density; for 18/45 that is 0.18 × 1.428 + 0.45 ×
    // 0.1786 + 0.37 × 1.251 = 0.80028. Nitrogen is what remains of 1 and stops at 0, for a sum of
    // 1.1 as well as for NaN oxygen, while the density stays NaN.
    const Case cases[] = {
        {"air", Gas::air, 0.79, 1.28817},
        {"oxygen", Gas::oxygen, 0, 1.428},
        {"18/45", Gas(0.18, 0.45), 0.37, 0.80028},
        {"overfilled", Gas(0.5, 0.6), 0, 1.428 * 0.5 + 0.1786 * 0.6},
        {"not a number", Gas(nanValue, 0), 0, nanValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.gas.fN2(), c.fN2, 1e-12);
        if (std::isnan(c.densityAt1Bar)) {
            EXPECT_TRUE(std::isnan(c.gas.densityAt1Bar()));
        } else {
            EXPECT_NEAR(c.gas.densityAt1Bar(), c.densityAt1Bar, 1e-9);
        }
    }
    EXPECT_FALSE(Gas(0.18, 0).isHypoxicAtSurface());
    EXPECT_TRUE(Gas(0.179, 0).isHypoxicAtSurface());
}

TEST(Gas, StandardMixturesAndConstructors) {
    EXPECT_EQ(Gas::air, Gas(0.21, 0));
    EXPECT_EQ(Gas::oxygen, Gas(1.0, 0));
    EXPECT_EQ(Gas::nitrox(32), Gas(0.32, 0));
    EXPECT_EQ(Gas::trimix(21, 35), Gas(0.21, 0.35));
    EXPECT_EQ(Gas::nitrox(150).fO2, 1.5); // not checked
    EXPECT_EQ(Gas::air.name(), "Air");
    EXPECT_EQ(Gas::oxygen.name(), "O2");
}

TEST(Gas, EqualityAndHash) {
    EXPECT_EQ(Gas(0.21, 0.0), Gas(0.21, -0.0));
    const std::hash<Gas> hash;
    // Equal values must hash alike for unordered containers; 0.0 and -0.0 compare equal but differ
    // in their bits.
    EXPECT_EQ(hash(Gas(0.21, 0.0)), hash(Gas(0.21, -0.0)));
    EXPECT_NE(Gas(0.21, 0), Gas(0.21, 1e-17));
    const std::unordered_set<Gas> set = {Gas::air, Gas(0.21, -0.0), Gas::oxygen};
    EXPECT_EQ(set.size(), 2u);
}

TEST(Gas, JsonRoundTrip) {
    // 0.1 + 0.2 is a double slightly off 0.3, so it shows whether all digits survive the text.
    for (const Gas gas : {Gas::air, Gas(0.18, 0.45), Gas(0.1 + 0.2, 1e-9), Gas(0, 0)}) {
        const auto json = toJson(gas);
        EXPECT_EQ(json.size(), 2u);
        EXPECT_EQ(gasFromJson(nlohmann::json::parse(json.dump())), gas) << json.dump();
    }
    EXPECT_EQ(toJson(Gas(0.32, 0)), (nlohmann::json{{"fO2", 0.32}, {"fHe", 0.0}}));
    EXPECT_EQ(gasFromJson(nlohmann::json::parse(R"({"fO2":1,"fHe":0,"extra":"kept out"})")),
              Gas::oxygen);
}

TEST(Gas, StrictReadingFailures) {
    struct Case {
        const char* name;
        const char* json;
        const char* member;
    };
    // With percent names both fractions are missing and the error names fO2. When the value is no
    // object there is no member to name, so the message carries the type name Gas.
    const Case cases[] = {
        {"missing oxygen", R"({"fHe":0})", "fO2"},
        {"missing helium", R"({"fO2":0.21})", "fHe"},
        {"oxygen as text", R"({"fO2":"0.21","fHe":0})", "fO2"},
        {"helium null", R"({"fO2":0.21,"fHe":null})", "fHe"},
        {"helium as boolean", R"({"fO2":0.21,"fHe":false})", "fHe"},
        {"percent names", R"({"o2":21,"he":0})", "fO2"},
        {"not an object", R"([0.21,0])", "Gas"},
        {"a text", R"("Air")", "Gas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            gasFromJson(nlohmann::json::parse(c.json));
            ADD_FAILURE() << "read without error";
        } catch (const DecodingError& e) {
            EXPECT_NE(std::string(e.what()).find(c.member), std::string::npos) << e.what();
        }
    }
}

TEST(Gas, EncodingRefusesNonFiniteFractions) {
    for (const Gas gas : {Gas(nanValue, 0), Gas(0.21, inf), Gas(-inf, 0)}) {
        EXPECT_THROW(toJson(gas), EncodingError);
    }
}

} // namespace ostrakel_tests::gas_test_cpp
