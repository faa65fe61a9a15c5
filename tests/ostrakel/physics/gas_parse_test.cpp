// Gas names in logged and imported texts.
#include "ostrakel/physics/gas.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace ostrakel_tests::gas_parse_test_cpp {

using namespace ostrakel;

TEST(GasParse, NamesAndPercentages) {
    struct Case {
        const char* text;
        std::optional<Gas> gas;
    } cases[] = {
        {" Air ", Gas::air},
        {"AIR", Gas::air},
        {"\tвоздух\u00a0", Gas::air},
        {"Luft", std::nullopt},
        {"air 21", std::nullopt},
        {"O2", Gas::oxygen},
        {"Oxygen", Gas::oxygen},
        {"КИСЛОРОД", Gas::oxygen},
        {"100% O2", std::nullopt},
        {"EAN32", Gas(0.32, 0)},
        {"ean 32", Gas(0.32, 0)},
        {"EANx32", Gas(0.32, 0)},
        {"Nx32", Gas(0.32, 0)},
        {"Nitrox 32 %", Gas(0.32, 0)},
        {"найтрокс 32", Gas(0.32, 0)},
        {"EAN20", std::nullopt},
        {"EAN100", Gas(1, 0)},
        {"EAN", std::nullopt},
        {"EAN101", std::nullopt},
        {"TX 18/45", Gas(0.18, 0.45)},
        {"Tx18/45", Gas(0.18, 0.45)},
        {"trimix 18-45", Gas(0.18, 0.45)},
        {"TMX 18 45", Gas(0.18, 0.45)},
        {"Tx 60/50", std::nullopt},
        {"Tx 18", std::nullopt},
        {"Tx 18/99999999999999999999/45", Gas(0.18, 0.45)}, // a run beyond 64 bits is dropped
        {"Tx 9223372036854775807/9223372036854775807", std::nullopt},
        {"Hx 21/79", Gas(0.21, 0.79)},
        {"heliox 21", Gas(0.21, 0.79)},
        {"Hx", std::nullopt},
        {"Hx 150", std::nullopt}, // no negative helium
        {"32%", std::nullopt},
        {"Ean-Mix", std::nullopt},
        {"", std::nullopt},
        {" \t ", std::nullopt},
        {"EAN\u0663\u0662", std::nullopt}, // Arabic-Indic digits are no numbers here
        {"EAN\uff13\uff12", std::nullopt}, // nor are full-width ones
        {"Tx 18\u00bd/45", std::nullopt},  // a fraction joins the run and spoils it
        {"EAN\xff"
         "32",
         Gas(0.32, 0)}, // a stray byte only separates
    };
    for (const auto& c : cases) {
        const auto gas = Gas::parse(c.text);
        ASSERT_EQ(gas.has_value(), c.gas.has_value()) << c.text;
        if (gas) {
            EXPECT_DOUBLE_EQ(gas->fO2, c.gas->fO2) << c.text;
            EXPECT_DOUBLE_EQ(gas->fHe, c.gas->fHe) << c.text;
        }
    }
}

TEST(GasParse, ReadsBackTheNamesGasesWrite) {
    const Gas gases[] = {Gas::air,        Gas::oxygen,     Gas(0.32, 0),    Gas(0.50, 0),
                         Gas(0.18, 0.45), Gas(0.10, 0.70), Gas(0.10, 0.90), Gas(0.21, 0.35)};
    for (const auto& gas : gases) {
        const auto back = Gas::parse(gas.name());
        ASSERT_TRUE(back) << gas.name();
        EXPECT_NEAR(back->fO2, gas.fO2, 0.005) << gas.name();
        EXPECT_NEAR(back->fHe, gas.fHe, 0.005) << gas.name();
    }
    // A hypoxic mix without helium has no EAN name that reads back.
    EXPECT_FALSE(Gas::parse(Gas(0.16, 0).name()));
}

} // namespace ostrakel_tests::gas_parse_test_cpp
