// The server mode parser and the rule that combines it with the diver's setting.
#include "ostrakel/cert/cert_check_switch.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::cert_check_switch_test_cpp {

using namespace ostrakel;
using CertCheckSwitch::ServerMode;

// Tests how the server's text becomes a mode and how that mode combines with the diver's own
// setting. Parsing ignores letter case and surrounding spaces and tabs, but a trailing line break
// makes the text invalid. An invalid or absent text gives no mode, which enabled() then treats as
// on.
TEST(CertCheckSwitch, Parse) {
    struct Case {
        std::optional<std::string_view> text;
        std::optional<ServerMode> mode;
    };
    const Case cases[] = {
        {" Beta-Off ", ServerMode::beta_off},
        {"BETAOFF", ServerMode::beta_off},
        {"\ton\t", ServerMode::on},
        {"OFF", ServerMode::off},
        {"ON\n", std::nullopt},
        {"true", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CertCheckSwitch::parse(c.text), c.mode) << c.text.value_or("<absent>");
    }
    // Raw values must match exactly; the tolerance for case and spelling belongs to parse() alone.
    EXPECT_FALSE(fromRawValue<ServerMode>("betaoff"));
    EXPECT_FALSE(fromRawValue<ServerMode>("On"));
}

TEST(CertCheckSwitch, Enabled) {
    struct Case {
        std::optional<bool> user;
        std::optional<ServerMode> server;
        bool on;
    };
    // A choice by the diver wins over the server in both directions. Without one, only the mode
    // off switches the check off.
    const Case cases[] = {
        {false, ServerMode::on, false},     {std::nullopt, ServerMode::off, false},
        {std::nullopt, std::nullopt, true}, {std::nullopt, ServerMode::beta_off, true},
        {true, ServerMode::off, true},
    };
    for (const Case& c : cases) {
        // The last two arguments are passed as opposites, both ways round, and must not change the
        // answer.
        for (const bool tester : {false, true}) {
            EXPECT_EQ(CertCheckSwitch::enabled(c.user, c.server, tester, !tester), c.on);
        }
    }
}

} // namespace ostrakel_tests::cert_check_switch_test_cpp
