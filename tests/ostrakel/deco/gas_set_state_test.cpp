// How a stored gas-set acceptance stands against the plan, and the origin and state texts.
#include "ostrakel/deco/gas_set_review.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/gas/gas_agency_text.hpp"
#include "ostrakel/model/gas_set_acceptance.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "tests/ostrakel/deco/planner_test_support.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace ostrakel_tests::gas_set_state_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

namespace T = GasAgencyText;
using State = GasSetReview::AcceptState;

// Cylinder 0 is the air bottom cylinder and cylinder 1 the 50 % deco cylinder; the cases below
// change them by index.
PlanInput airPlan() {
    return plan({cylinder(Gas::air, GasRole::bottom), cylinder(Gas(0.5, 0), GasRole::deco, 7)},
                {level(30, 25)});
}

/// The plan as it would be right after accepting it.
PlanInput acceptedNow(PlanInput p) {
    // Writes the record by hand instead of going through a review. Conditions and set key are
    // taken from the plan as it stands, so the state is accepted until one of them changes.
    p.settings.gasSetAccepted =
        GasSetAcceptance("user", std::nullopt, std::nullopt, std::nullopt, {},
                         GasSetReview::conditions(p), GasSetReview::setKey(p), 1);
    return p;
}

// The table is loaded on the first call and then kept for the rest of the run, so later calls are
// lookups alone.
std::string owText(std::string_view key) {
    static const VizuKeyedTable table = VizuKeyedTable::load("ow-fix-text");
    return table(key);
}

} // namespace

TEST(GasSetState, JudgedAfreshAgainstThePlan) {
    const PlanInput accepted = acceptedNow(airPlan());
    struct Case {
        const char* name;
        std::function<void(PlanInput&)> change;
        State state;
    } cases[] = {
        {"unchanged", [](PlanInput&) {}, State::accepted},
        {"reserve changed", [](PlanInput& p) { p.settings.reserveBar = 60; }, State::stale},
        {"level deeper", [](PlanInput& p) { p.levels[0].depthM = 35; }, State::stale},
        {"cylinder larger", [](PlanInput& p) { p.cylinders[0].volumeL = 15; }, State::edited},
        {"set and conditions both changed",
         [](PlanInput& p) {
             // Disabling a cylinder changes the set and the new reserve changes the conditions;
             // the changed set wins, so the state is edited and not stale.
             p.cylinders[1].enabled = false;
             p.settings.reserveBar = 60;
         },
         State::edited},
        {"fill within the key's rounding",
         [](PlanInput& p) { p.cylinders[0].startPressureBar = 200.04; }, State::accepted},
        {"no acceptance", [](PlanInput& p) { p.settings.gasSetAccepted.reset(); }, State::none},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy of the accepted plan, so the changes do not add up
        // from one case to the next.
        PlanInput p = accepted;
        c.change(p);
        EXPECT_EQ(GasSetReview::stateOf(p), c.state) << c.name;
    }
}

TEST(GasSetState, AStoredRecordThatCannotBeReadIsNoAcceptance) {
    // The empty record reads with an empty set key, which no plan has.
    PlanInput p = airPlan();
    p.settings.gasSetAccepted = gasSetAcceptanceFromJson(nlohmann::json::object());
    EXPECT_EQ(GasSetReview::stateOf(p), State::edited);

    auto settings = toJson(p.settings);
    // A number where the origin should be text makes the whole record unreadable. It is dropped on
    // loading, which gives none, whereas the empty object above still gives a record and thus
    // edited.
    settings["gasSetAccepted"] = {{"origin", 5}};
    p.settings = planSettingsFromJson(settings);
    EXPECT_FALSE(p.settings.gasSetAccepted);
    EXPECT_EQ(GasSetReview::stateOf(p), State::none);
}

TEST(GasSetState, StateTexts) {
    const tests::ScopedLanguage en("en");
    PlanInput p = airPlan();
    EXPECT_EQ(GasSetReview::stateText(p, State::accepted), I18n::text(T::accepted));
    EXPECT_EQ(GasSetReview::stateText(p, State::stale), I18n::text(T::stateStale));
    EXPECT_EQ(GasSetReview::stateText(p, State::edited), I18n::text(T::stateEdited));
    // Without an acceptance the text depends on the plan: a proposal mark comes first, then the
    // typical equipment, then the diver's own set. The steps below add these one on top of the
    // other.
    EXPECT_EQ(GasSetReview::stateText(p, State::none), I18n::text(T::stateOwn));

    p.equipmentChoice = std::string(PlanInput::equipmentTypical);
    EXPECT_EQ(GasSetReview::stateText(p, State::none), owText("STATE_TYPICAL"));
    // If the lookup merely handed back the key, the comparison above would still pass; this line
    // rules that out.
    EXPECT_NE(owText("STATE_TYPICAL"), "STATE_TYPICAL");

    // The typical equipment is still set at this point, so this shows that the proposal mark takes
    // precedence over it.
    p.settings.gasSetProposed = true;
    EXPECT_EQ(GasSetReview::stateText(p, State::none), I18n::text(T::stateProposed));
    // A cave plan's set is never a proposal.
    p.vizu = VizuPlan{};
    EXPECT_EQ(GasSetReview::stateText(p, State::none), owText("STATE_TYPICAL"));
}

TEST(GasSetState, OriginTexts) {
    const tests::ScopedLanguage en("en");
    PlanInput own = airPlan();
    PlanInput typical = airPlan();
    typical.equipmentChoice = std::string(PlanInput::equipmentTypical);
    struct Case {
        const char* origin;
        int text;
    } cases[] = {
        {"agency", T::originAgency},       {"trevanor-fallback", T::originFallback},
        {"trevanor", T::originTrevanor},   {"user", T::originUser},
        {"something else", T::originUser},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GasSetReview::originText(c.origin), I18n::text(c.text)) << c.origin;
        // For a plan without typical equipment the form that takes a plan must agree with the form
        // that does not.
        EXPECT_EQ(GasSetReview::originText(c.origin, own), I18n::text(c.text)) << c.origin;
    }
    EXPECT_EQ(GasSetReview::originText("agency", typical), I18n::text(T::originAgency));
    EXPECT_EQ(GasSetReview::originText("user", typical), owText("ORIGIN_TYPICAL"));
    // The typical wording replaces the text of the exact origin "user". An unknown origin also
    // falls back to the diver's text, but keeps the plain wording even on a typical plan.
    EXPECT_EQ(GasSetReview::originText("something else", typical), I18n::text(T::originUser));
}

TEST(GasSetState, TypicalTextsInEveryLanguage) {
    const auto table = VizuKeyedTable::load("ow-fix-text");
    for (const auto key : {"STATE_TYPICAL", "ORIGIN_TYPICAL"}) {
        EXPECT_NE(std::find(table.keys.begin(), table.keys.end(), key), table.keys.end()) << key;
        for (const auto& info : I18n::languages) {
            const auto language = table.text.table().find(info.code);
            // Both lookups are asserted before use, because the lines after them read through the
            // iterator, which must not be the end of the table.
            ASSERT_NE(language, table.text.table().end()) << info.code;
            const auto text = language->second.find(key);
            ASSERT_NE(text, language->second.end()) << key << " in " << info.code;
            EXPECT_FALSE(text->second.empty()) << key << " in " << info.code;
        }
    }
}

} // namespace ostrakel_tests::gas_set_state_test_cpp
