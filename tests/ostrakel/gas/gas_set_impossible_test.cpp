// Why no gas set works: codes and their sentences.
#include "ostrakel/gas/gas_set_impossible.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::gas_set_impossible_test_cpp {

using namespace ostrakel;
using Code = GasSetImpossible::Code;

namespace {

PlanInput plan(std::vector<DiveLevel> levels) {
    PlanSettings settings;
    settings.reserveBar = 60;
    settings.bottomPpO2Max = 1.3;
    settings.endLimit = 27;
    return PlanInput(Uuid::random(), "p", DiveEnvironment(0, WaterType::salt), {},
                     std::move(levels), settings, std::nullopt, Date::fromSecondsSince1970(0));
}

} // namespace

TEST(GasSetImpossible, SentencesFillTheirArguments) {
    tests::ScopedLanguage en("en");
    const auto withLevels =
        plan({DiveLevel(Uuid::random(), 40, 20, 0), DiveLevel(Uuid::random(), 55, 10, 0)});
    struct Case {
        Code code;
        std::optional<std::string> detail;
        const PlanInput& input;
        std::string expected;
    } cases[] = {
        {Code::noRoute, "ignored", withLevels, I18n::text(2448)},
        {Code::reserve, std::nullopt, withLevels, I18n::text(2449, "60 bar", "200 bar")},
        {Code::noMix, std::nullopt, withLevels, I18n::text(2450, "55 m", "1.30", "27 m")},
        {Code::noMix, std::nullopt, plan({}), I18n::text(2450, "0 m", "1.30", "27 m")},
        {Code::invalid, std::nullopt, withLevels, I18n::text(2451, "—")},
        {Code::invalid, "bad rate", withLevels, I18n::text(2451, "bad rate")},
        {Code::planFailed, "boom", withLevels, I18n::text(2452, "boom")},
        {Code::vizu, "ignored", withLevels, I18n::text(2453)},
        {Code::cylinderLimit, std::nullopt, withLevels, I18n::text(2454, I18n::text(1318))},
        {Code::oxygenLimit, std::nullopt, withLevels, I18n::text(2455, "—")},
        {Code::scr, std::nullopt, withLevels, I18n::text(2456)},
    };
    for (const auto& c : cases) {
        const auto record = GasSetImpossible::of(c.code, c.input, c.detail);
        EXPECT_EQ(record.code, c.code);
        EXPECT_EQ(record.text, c.expected) << toString(c.code);
    }
    EXPECT_NE(I18n::text(2450, "55 m", "1.30", "27 m").find("55 m"), std::string::npos);
}

TEST(GasSetImpossible, CodesReadOnlyTheirExactNames) {
    EXPECT_EQ(gasSetImpossibleCodeFromString("cylinderLimit"), Code::cylinderLimit);
    EXPECT_EQ(gasSetImpossibleCodeFromString("CylinderLimit"), std::nullopt);
    EXPECT_EQ(allCases<Code>().size(), 9u);
    EXPECT_EQ(toString(Code::planFailed), "planFailed");
}

} // namespace ostrakel_tests::gas_set_impossible_test_cpp
