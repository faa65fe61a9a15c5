// No-fly rules: per-dive rule, the status of a set and its JSON form.
#include "ostrakel/divelog/no_fly.hpp"

#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/physics/tissue_state.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace ostrakel_tests::no_fly_test_cpp {

using namespace ostrakel;

namespace {

// Seconds in an hour. The cases give times in hours, while Date counts seconds.
constexpr double H = 3600;

// A missing deco value means it is unknown whether the dive needed stops. Without clearH the model
// has no say and the rule's waiting time stands alone.
NoFly::Dive at(double startH, double endH, std::optional<bool> deco,
               std::optional<double> clearH = {}) {
    NoFly::Dive d{Date{startH * H}, Date{endH * H}, deco, std::nullopt};
    if (clearH) {
        d.modelClearAt = Date{*clearH * H};
    }
    return d;
}

} // namespace

TEST(NoFly, StatusCases) {
    struct Case {
        const char* name;
        std::vector<NoFly::Dive> dives;
        double untilH;
        NoFly::Rule rule;
        bool byModel;
    };
    // The waits run from the end of a dive: 12 h for a single one, 18 h for a repetitive one, 24 h
    // with deco or when deco is unknown. A later model time replaces the result but leaves the
    // rule. In the tie, 4 + 24, 10 + 18 and the model's 28 all meet, and the deco dive listed
    // first is kept.
    const Case cases[] = {
        {"single", {at(9, 10, false)}, 22, NoFly::Rule::single, false},
        {"unknown deco", {at(9, 10, std::nullopt)}, 34, NoFly::Rule::deco, false},
        {"repetitive", {at(8, 9, false), at(11, 12, false)}, 30, NoFly::Rule::repetitive, false},
        {"reverse order", {at(11, 12, false), at(8, 9, false)}, 30, NoFly::Rule::repetitive, false},
        {"48 h apart", {at(8, 9, false), at(57, 58, false)}, 76, NoFly::Rule::repetitive, false},
        {"model later", {at(9, 10, false, 40)}, 40, NoFly::Rule::single, true},
        {"model earlier", {at(9, 10, false, 20)}, 22, NoFly::Rule::single, false},
        {"tie keeps the first",
         {at(0, 4, true), at(10, 10, false, 28)},
         28,
         NoFly::Rule::deco,
         false},
    };
    for (const Case& c : cases) {
        const auto status = NoFly::status(c.dives);
        ASSERT_TRUE(status) << c.name;
        EXPECT_DOUBLE_EQ(status->until.secondsSince2001, c.untilH * H) << c.name;
        EXPECT_EQ(status->rule, c.rule) << c.name;
        EXPECT_EQ(status->byModel, c.byModel) << c.name;
    }
    EXPECT_FALSE(NoFly::status({}));
}

TEST(NoFly, SeriesWindowAndLaterDives) {
    // The surface interval runs from the end at 9 h to the start at 57 h plus one second. One
    // second above 48 h breaks the series, while exactly 48 h still belongs to it.
    const std::vector<NoFly::Dive> justOver = {
        at(8, 9, false), NoFly::Dive{Date{57 * H + 1}, Date{58 * H}, false, {}}};
    EXPECT_EQ(NoFly::rule(1, justOver), NoFly::Rule::single);
    const std::vector<NoFly::Dive> series = {at(8, 9, false), at(11, 12, false)};
    // A dive looks back and not ahead: the first of the series stays single although another
    // follows.
    EXPECT_EQ(NoFly::rule(0, series), NoFly::Rule::single);
    EXPECT_EQ(NoFly::rule(1, series), NoFly::Rule::repetitive);
    const auto status = NoFly::status(series);
    // The end of the wait is inclusive: flying is allowed at that very second and refused one
    // second earlier.
    EXPECT_TRUE(status->canFly(status->until));
    EXPECT_FALSE(status->canFly(Date{status->until.secondsSince2001 - 1}));
}

TEST(NoFly, StatusJson) {
    const NoFly::Status status{Date{1000.5}, NoFly::Rule::repetitive, true, Date{10}};
    EXPECT_EQ(NoFly::statusFromJson(NoFly::toJson(status)), status);
    // Decoding is strict: an unknown rule name or a missing field throws instead of falling back
    // to a default, which could shorten a wait.
    auto bad = NoFly::toJson(status);
    bad["rule"] = "long";
    EXPECT_THROW(NoFly::statusFromJson(bad), DecodingError);
    auto missing = NoFly::toJson(status);
    missing.erase("byModel");
    EXPECT_THROW(NoFly::statusFromJson(missing), DecodingError);
}

TEST(NoFly, SquareProfileDeco) {
    const Gas air = Gas::air;
    const PlanSettings settings{};
    // At 9.9 m even 300 minutes count as a dive without deco.
    EXPECT_EQ(NoFly::squareProfileDeco(9.9, 300.0, air, settings), false);
    // Zero minutes or a missing depth give no answer rather than false, and the status rule then
    // treats the dive like one with deco.
    EXPECT_EQ(NoFly::squareProfileDeco(30.0, 0.0, air, settings), std::nullopt);
    EXPECT_EQ(NoFly::squareProfileDeco(std::nullopt, 20.0, air, settings), std::nullopt);
    EXPECT_EQ(NoFly::squareProfileDeco(30.0, 120.0, air, settings), true);
    EXPECT_EQ(NoFly::squareProfileDeco(30.0, 5.0, air, settings), false);
}

TEST(NoFlyClearMinutes, WalksTheTissuesOnAirAtTheSurface) {
    constexpr double surface = 1.01325;
    // Works out at 0.79 × 0.95055 = 0.7509 bar, the nitrogen pressure at which the tissues neither
    // take up nor give off gas at the surface.
    constexpr double inspired = 0.79 * (surface - 0.0627);

    TissueState saturated;
    saturated.pN2.fill(inspired);
    EXPECT_EQ(NoFly::clearMinutes(saturated, 0.85, surface), 0);

    // Only the slowest compartment loaded: it tolerates 0.75 bar once its nitrogen falls to
    // 0.75 × (gf/b + 1 − gf) + a × gf, which the half-time reaches after 1,123.3 minutes.
    TissueState slow;
    slow.pN2.back() = 1.5;
    const TissueState before = slow;
    // The wait is counted in steps of five minutes, so 1,123.3 is rounded up to 1,125.
    EXPECT_EQ(NoFly::clearMinutes(slow, 0.85, surface), 1125);
    EXPECT_EQ(slow, before);

    TissueState heavy = saturated;
    // 90 minutes at an inspired nitrogen pressure of 5.48 bar load all compartments, so the test
    // checks bounds and the five-minute step rather than one exact figure.
    heavy.loadConstant(InspiredGas{0.79 * (7.0 - 0.0627), 0, 0}, 90);
    const double minutes = NoFly::clearMinutes(heavy, 0.85, surface);
    EXPECT_GT(minutes, 0);
    EXPECT_LE(minutes, 2880);
    EXPECT_EQ(std::fmod(minutes, 5.0), 0);
}

namespace {

TissueState slowest(double pN2) {
    TissueState state;
    state.pN2.back() = pN2;
    return state;
}

} // namespace

TEST(NoFlyClearMinutes, CapsWhenTheTissuesDoNotClear) {
    TissueState loaded;
    // High enough that a wait is needed, so the cases with a bad factor or pressure cannot pass
    // just because the tissues were clear at the start.
    loaded.pN2.fill(3.0);
    struct Case {
        const char* name;
        TissueState tissues;
        double gfHigh;
        double surfaceBar;
    };
    TissueState unreadable;
    unreadable.pN2[3] = std::nan("");
    // Input that is not a number must give the full cap of 2,880 minutes, never a short wait. The
    // last case is a real load: from 10 bar the slowest compartment is still near 1.15 bar after
    // two days, above the 0.97 bar it tolerates.
    const Case cases[] = {
        {"tissue not a number", unreadable, 0.85, 1.01325},
        {"gradient factor not a number", loaded, std::nan(""), 1.01325},
        {"surface pressure not a number", loaded, 0.85, std::nan("")},
        {"slow compartment past two days", slowest(10.0), 0.85, 1.01325},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoFly::clearMinutes(c.tissues, c.gfHigh, c.surfaceBar), 2880) << c.name;
    }
}

} // namespace ostrakel_tests::no_fly_test_cpp
