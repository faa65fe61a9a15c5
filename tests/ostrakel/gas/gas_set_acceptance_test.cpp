// Gas-set acceptance records: defaults, writing with nulls and the lenient reader.
#include "ostrakel/gas/gas_set_acceptance.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

using namespace ostrakel;

namespace {

GasSetAcceptance fullAcceptance() {
    return GasSetAcceptance("agency", "tdi", "trimix", "violation", {"density", "end"},
                            {{"reserveBar", "50"}, {"depthM", "45"}}, "set-key", 1700000000123);
}

} // namespace

TEST(GasSetAcceptance, DefaultsAreEmpty) {
    const GasSetAcceptance acceptance("user");
    EXPECT_EQ(acceptance.origin, "user");
    EXPECT_FALSE(acceptance.agency);
    EXPECT_FALSE(acceptance.program);
    EXPECT_FALSE(acceptance.outcome);
    EXPECT_TRUE(acceptance.violations.empty());
    EXPECT_TRUE(acceptance.conditions.empty());
    EXPECT_EQ(acceptance.set, "");
    EXPECT_EQ(acceptance.acceptedAt, 0);
}

TEST(GasSetAcceptance, WritesEveryMemberWithNullsForAbsentTexts) {
    const auto json = toJson(GasSetAcceptance("trevanor"));
    EXPECT_EQ(json, nlohmann::json::parse(R"({"origin":"trevanor","agency":null,"program":null,
        "outcome":null,"violations":[],"conditions":{},"set":"","acceptedAt":0})"));
    const auto full = fullAcceptance();
    const auto written = toJson(full);
    EXPECT_TRUE(written["acceptedAt"].is_number_integer());
    EXPECT_EQ(gasSetAcceptanceFromJson(nlohmann::json::parse(written.dump())), full);
}

TEST(GasSetAcceptance, EmptyObjectReadsAsDefaults) {
    const auto acceptance = gasSetAcceptanceFromJson(nlohmann::json::object());
    EXPECT_EQ(acceptance, GasSetAcceptance(std::string(GasSetAcceptance::originUser)));
    const auto nulls = gasSetAcceptanceFromJson(nlohmann::json::parse(
        R"({"origin":null,"violations":null,"conditions":null,"set":null,"acceptedAt":null})"));
    EXPECT_EQ(nulls, acceptance);
}

TEST(GasSetAcceptance, AcceptedAtNeverFailsTheRead) {
    struct Case {
        const char* name;
        nlohmann::json value;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"integer", 1700000000123, 1700000000123},
        {"whole float", 12.0, 12},
        {"fraction", 12.9, 12},
        {"negative fraction", -12.9, -12},
        {"text", "x", 0},
        {"boolean", true, 0},
        {"object", nlohmann::json::object(), 0},
        {"beyond 64 bits", 1e30, std::numeric_limits<std::int64_t>::max()},
        {"unsigned beyond 64 bits", 18446744073709551615ULL,
         std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases) {
        nlohmann::json json = {{"acceptedAt", c.value}};
        EXPECT_EQ(gasSetAcceptanceFromJson(json).acceptedAt, c.expected) << c.name;
    }
}

TEST(GasSetAcceptance, MistypedMembersFailTheRead) {
    struct Case {
        const char* name;
        const char* member;
        nlohmann::json value;
    };
    const Case cases[] = {
        {"origin number", "origin", 5},
        {"agency number", "agency", 1},
        {"outcome list", "outcome", nlohmann::json::array()},
        {"violations text", "violations", "density"},
        {"violation number", "violations", nlohmann::json::array({"a", 2})},
        {"conditions list", "conditions", nlohmann::json::array()},
        {"condition number", "conditions", nlohmann::json{{"depthM", 45}}},
        {"set number", "set", 3},
    };
    for (const auto& c : cases) {
        nlohmann::json json = {{c.member, c.value}};
        EXPECT_THROW(gasSetAcceptanceFromJson(json), DecodingError) << c.name;
    }
    EXPECT_THROW(gasSetAcceptanceFromJson(nlohmann::json("text")), DecodingError);
}

TEST(GasSetAcceptance, EqualityAndHashCoverEveryField) {
    const auto full = fullAcceptance();
    const std::hash<GasSetAcceptance> hash;
    EXPECT_EQ(hash(full), hash(fullAcceptance()));
    auto other = full;
    other.conditions["reserveBar"] = "60";
    EXPECT_NE(other, full);
    EXPECT_NE(hash(other), hash(full));
    other = full;
    other.acceptedAt += 1;
    EXPECT_NE(other, full);
    other = full;
    other.agency.reset();
    EXPECT_NE(other, full);
}
