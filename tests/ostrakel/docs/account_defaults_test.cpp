// The account-bound plan defaults: what is taken from the account's object, what the device
// writes back, when the two disagree, and what a device does on receiving them.
#include "ostrakel/docs/account_defaults.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrakel_tests::account_defaults_test_cpp {

using namespace ostrakel;

namespace {

// Turns literal JSON into account objects and runs them through the stages of account-bound
// defaults. Adopting lays accepted account values over the local ones, merging writes local values
// into the account's object, and the conflict list names the keys on which both sides hold
// differing own values. The decision builds on these: it yields nothing, a silent adoption, a
// question or an offer to transfer. The tests compare whole results, so an extra key or a changed
// neighbouring value also fails.
std::optional<AnyJSON> js(const char* text) {
    return AnyJSON::fromJson(nlohmann::json::parse(text));
}

// Comparing parsed JSON ignores key order and layout, and numbers compare by value, so a written
// 35.0 equals an expected 35.
nlohmann::json written(const AnyJSON& value) {
    return toJson(value);
}

} // namespace

TEST(AccountDefaults, AdoptTakesOnlyAcceptedValues) {
    struct Case {
        const char* name;
        const char* account;
        std::int64_t gfLow, gfHigh;
        double sacBottom;
        double bottomFactor;
        std::optional<double> density;
        std::optional<UnitSystem> units;
    };
    // Rows that expect 30, 70, 20, 1.5 and 1.02 expect the local values back. Low and high stand
    // or fall together: 80 over 50 leaves 30 and 70. Accepted figures are rounded, 39.5 to 40 and
    // 1.0254 to 1.025. A null density clears the local 1.02, while an unacceptable 1.2 leaves it
    // in place.
    const Case cases[] = {
        {"not an object", "[1,2]", 30, 70, 20, 1.5, 1.02, std::nullopt},
        {"all accepted",
         R"({"model":{"type":"buhlmannGF","low":39.5,"high":85},"sacBottom":18,
             "sacBottomFactor":3,"waterDensity":1.0254,"units":"imperial"})",
         40, 85, 18, 3, 1.025, UnitSystem::imperial},
        {"rounding halves away from zero", R"({"model":{"type":"buhlmannGF","low":4.5,"high":5}})",
         5, 5, 20, 1.5, 1.02, std::nullopt},
        {"high below low loses both", R"({"model":{"type":"buhlmannGF","low":80,"high":50}})", 30,
         70, 20, 1.5, 1.02, std::nullopt},
        {"huge numbers fail", R"({"model":{"type":"buhlmannGF","low":1e300,"high":1e300}})", 30, 70,
         20, 1.5, 1.02, std::nullopt},
        {"another model type", R"({"model":{"type":"vpmB","low":40,"high":80}})", 30, 70, 20, 1.5,
         1.02, std::nullopt},
        {"out of range and wrong kinds ignored key by key",
         R"({"sacBottom":61,"sacBottomFactor":"2","waterDensity":1.2,"units":"nautical"})", 30, 70,
         20, 1.5, 1.02, std::nullopt},
        {"null density clears it", R"({"waterDensity":null,"sacBottom":5})", 30, 70, 5, 1.5,
         std::nullopt, std::nullopt},
    };
    // The same local defaults serve each row, which works because they are only handed in and the
    // result comes back as a new value.
    PlanDefaults local;
    local.waterDensity = 1.02;
    local.decoPpO2 = 1.5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = AccountDefaults::adopt(js(c.account), local);
        EXPECT_EQ(out.defaults.gfLow, c.gfLow);
        EXPECT_EQ(out.defaults.gfHigh, c.gfHigh);
        EXPECT_EQ(out.defaults.sacBottom, c.sacBottom);
        EXPECT_EQ(out.defaults.sacBottomFactor, c.bottomFactor);
        EXPECT_EQ(out.defaults.waterDensity, c.density);
        EXPECT_EQ(out.units, c.units);
        EXPECT_EQ(out.defaults.decoPpO2, 1.5) << "values the account does not carry stay";
    }
    // Without an account object the whole record comes back equal, not only the fields compared in
    // the loop.
    EXPECT_EQ(AccountDefaults::adopt(std::nullopt, local).defaults, local);
}

TEST(AccountDefaults, MergedKeepsForeignKeysAndDefaultFactorsOut) {
    PlanDefaults local;
    local.gfLow = 35;
    local.gfHigh = 75;
    local.waterDensity = 1.0156;
    // Neither factor key is in the account, and both local factors still have their built-in
    // values, so neither is written. The density 1.0156 goes out rounded to 1.016, with the name
    // of its water beside it.
    auto out = written(AccountDefaults::merged(js(R"({"extra":true})"), local, UnitSystem::metric));
    EXPECT_EQ(out, nlohmann::json::parse(R"({"extra":true,
        "model":{"type":"buhlmannGF","low":35,"high":75},"sacBottom":20,"sacDeco":15,
        "waterDensity":1.016,"water":"en13319","units":"metric"})"));

    // A VPM-B model of another client stays; factors already present are rewritten; an unset
    // density clears a stored one.
    local.waterDensity.reset();
    out = written(AccountDefaults::merged(
        js(R"({"model":{"type":"vpmB","conservatism":2},"sacDecoFactor":3,"waterDensity":1.0})"),
        local, UnitSystem::imperial));
    EXPECT_EQ(out["model"], nlohmann::json::parse(R"({"type":"vpmB","conservatism":2})"));
    // The account's 3 gives way to the local built-in 2.0, because the key was already there;
    // leaving it would keep a factor this device does not use.
    EXPECT_EQ(out["sacDecoFactor"], 2.0);
    // contains looks without inserting, whereas operator[] on this mutable object would add the
    // missing key as null.
    EXPECT_FALSE(out.contains("sacBottomFactor"));
    EXPECT_TRUE(out["waterDensity"].is_null());
    EXPECT_EQ(out["units"], "imperial");

    struct Water {
        double density;
        const char* name;
    };
    // The values lie close to the limits between waters: 1.0094 still counts as fresh, and half a
    // thousandth above 1.024 already turns en13319 into salt.
    for (const auto& w : {Water{1.009, "fresh"}, Water{1.0094, "fresh"}, Water{1.024, "en13319"},
                          Water{1.0245, "salt"}}) {
        local.waterDensity = w.density;
        EXPECT_EQ(
            written(AccountDefaults::merged(std::nullopt, local, UnitSystem::metric))["water"],
            w.name)
            << w.density;
    }
}

TEST(AccountDefaults, ConflictsIgnoreLocalBuiltInValues) {
    const auto account = js(R"({"model":{"type":"buhlmannGF","low":40,"high":85},
        "sacBottom":18,"sacDeco":16,"sacBottomFactor":2,"sacDecoFactor":2.5,"waterDensity":1.0})");
    // The account differs from the built-in values in each figure, yet nothing conflicts, since a
    // device without own values has nothing to lose.
    EXPECT_TRUE(AccountDefaults::conflicts(account, PlanDefaults{}).empty());
    PlanDefaults local;
    local.gfLow = 50;
    local.sacBottom = 22;
    local.sacDecoFactor = 3;
    // 1.0004 and the account's 1.0 agree to three decimals, so the density stays out of the list
    // below. sacDeco stays out as well, because the local value is still the built-in one.
    local.waterDensity = 1.0004;
    // The vector comparison fixes the order of the keys too; the check of back() below relies on
    // the density coming last.
    EXPECT_EQ(AccountDefaults::conflicts(account, local),
              (std::vector<std::string>{"model", "sacBottom", "sacDecoFactor"}));
    local.waterDensity = 1.025;
    EXPECT_EQ(AccountDefaults::conflicts(account, local).back(), "waterDensity");
    // JSON null is present but is no object, so it conflicts with nothing even though the local
    // record holds own values.
    EXPECT_TRUE(AccountDefaults::conflicts(js("null"), local).empty());
}

TEST(AccountDefaults, Decide) {
    // Set first because the summary lines built below take no language argument.
    I18n::setLanguage("en");
    const auto account = js(R"({"sacBottom":18,"units":"imperial"})");
    PlanDefaults mine;
    mine.sacBottom = 25;
    const std::string who = "ann@example.org";
    using Pull = AccountDefaultsPull;
    // Holds the expected outcome for several cases: sacBottom 18 instead of 25, with imperial
    // units.
    const auto adopted = AccountDefaults::adopt(account, mine);

    // A false first argument ends the matter at once, although account and device differ in both
    // sacBottom and units.
    EXPECT_EQ(Pull::decide(false, account, mine, UnitSystem::metric, who, std::nullopt),
              Pull{Pull::None{}});
    // The last argument names no account, so the conflict of 25 against 18 has to be asked about.
    // Ask carries both summary lines for the choice and the values to apply if the account wins.
    EXPECT_EQ(Pull::decide(true, account, mine, UnitSystem::metric, who, std::nullopt),
              (Pull{Pull::Ask{AccountDefaultsChoice{AccountDefaults::line(mine),
                                                    AccountDefaults::lineOfAccount(account)},
                              adopted}}));
    // The same conflict is settled silently once the last argument equals the current account.
    EXPECT_EQ(Pull::decide(true, account, mine, UnitSystem::metric, who, who),
              Pull{Pull::Adopt{adopted}});
    // An empty account name also skips the question, even with nothing in the last argument.
    EXPECT_EQ(Pull::decide(true, account, mine, UnitSystem::metric, "", std::nullopt),
              Pull{Pull::Adopt{adopted}});
    // Nothing to change: none, also when the user would have been asked.
    EXPECT_EQ(Pull::decide(true, account, adopted.defaults, UnitSystem::imperial, "", who),
              Pull{Pull::None{}});
    // A built-in local value never conflicts: taken silently.
    EXPECT_EQ(Pull::decide(true, account, PlanDefaults{}, UnitSystem::metric, who, std::nullopt),
              Pull{Pull::Adopt{AccountDefaults::adopt(account, PlanDefaults{})}});

    // No account object: the offer only for an unmet account and a device with own values.
    const Pull offer{Pull::OfferTransfer{AccountDefaultsTransfer{AccountDefaults::line(mine)}}};
    EXPECT_EQ(Pull::decide(true, std::nullopt, mine, UnitSystem::metric, who, "bo@x.org"), offer);
    EXPECT_EQ(Pull::decide(true, std::nullopt, mine, UnitSystem::metric, who, who),
              Pull{Pull::None{}});
    // The number 3 is no object and counts as no account values; with built-in defaults and metric
    // units there is nothing to offer.
    EXPECT_EQ(Pull::decide(true, js("3"), PlanDefaults{}, UnitSystem::metric, who, std::nullopt),
              Pull{Pull::None{}});
    // Imperial units alone are enough to count as own values, so the outcome is no longer None.
    EXPECT_NE(Pull::decide(true, js("3"), PlanDefaults{}, UnitSystem::imperial, who, std::nullopt),
              Pull{Pull::None{}});
    EXPECT_EQ(Pull::decide(true, std::nullopt, mine, UnitSystem::metric, "", std::nullopt),
              Pull{Pull::None{}});
}

TEST(AccountDefaults, SummaryLineAndSwitch) {
    I18n::setLanguage("en");
    PlanDefaults d;
    // Shown with one decimal, so 18.26 reads 18.3; the second figure is the built-in 15.0.
    d.sacBottom = 18.26;
    const auto text = AccountDefaults::line(d);
    EXPECT_TRUE(text.starts_with("RMV 18.3 / 15.0 L/min \u00b7 ")) << text;
    EXPECT_TRUE(text.ends_with(d.homeLine(std::nullopt, std::nullopt))) << text;

    MemorySettings defaults;
    // An empty store means on; only a stored false switches it off.
    EXPECT_TRUE(AccountDefaults::isOn(defaults));
    defaults.setBool("accountDefaultsAdopt", false);
    EXPECT_FALSE(AccountDefaults::isOn(defaults));
}

} // namespace ostrakel_tests::account_defaults_test_cpp
