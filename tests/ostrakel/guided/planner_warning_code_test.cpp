// Planner warnings kept in a guided summary by catalogue id: shown in the language and units of
// the moment, the decimal mark with them, and kept texts without an id shown as they stand.
#include "ostrakel/guided/planner_warning_code.hpp"

#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/plan_summary.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/support/scoped_globals.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrakel_tests::planner_warning_code_test_cpp {

namespace {

using namespace ostrakel;

/// A deep dive on air: the planner finds its narcotic depth and its oxygen too high.
PlanInput deepOnAir() {
    auto input = PlanInput::sampleTech();
    input.cylinders.at(0).gas = Gas::air;
    for (auto& level : input.levels) {
        level.depthM = 66;
    }
    return input;
}

bool hasCyrillic(const std::string& text) {
    // Cyrillic letters are U+0400 to U+04FF: their first UTF-8 byte is 0xD0 to 0xD3.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xD0 && b <= 0xD3;
    });
}

std::vector<std::string> plannerCodes(const PlanSummary& summary) {
    std::vector<std::string> out;
    for (const auto& code : summary.warnings) {
        if (code.starts_with("PlanWarning(") || code.starts_with("PlanDanger(")) {
            out.push_back(code);
        }
    }
    return out;
}

} // namespace

TEST(PlannerWarningCode, AWarningComputedInEnglishReadsInRussianAfterARestart) {
    const tests::ScopedUnits metric(UnitSystem::metric);
    const auto tree = Duzedurid::newTree(ProvMode::ocTech);
    const auto input = deepOnAir();
    std::string stored;
    std::vector<PlanWarning> computed;
    {
        const tests::ScopedLanguage english("en");
        const auto plan = Planning::plan(input);
        computed = plan.warnings;
        const auto summary = DuzeduridMapper::summary(tree, input, plan, plan.warnings, {}, {});
        ASSERT_FALSE(plannerCodes(summary).empty());
        stored = toJson(summary).dump();
    }
    const auto catalogued = std::count_if(computed.begin(), computed.end(),
                                          [](const PlanWarning& w) { return w.textId != 0; });
    ASSERT_GT(catalogued, 0) << "the planner keeps the ids of its warnings";

    const tests::ScopedLanguage russian("ru");
    const auto summary = fromJson(nlohmann::json::parse(stored), std::type_identity<PlanSummary>{});
    std::vector<const PlanWarning*> kept;
    for (const auto& warning : computed) {
        if (warning.severity != WarningSeverity::info) {
            kept.push_back(&warning);
        }
    }
    const auto codes = plannerCodes(summary);
    ASSERT_EQ(codes.size(), kept.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string shown = PlanCodes::warning(codes[i], {}, true);
        if (kept[i]->textId == 0) {
            EXPECT_EQ(shown, kept[i]->text);
            continue;
        }
        EXPECT_NE(shown, kept[i]->text);
        EXPECT_TRUE(hasCyrillic(shown)) << shown;
        EXPECT_EQ(shown, kept[i]->rendered());
    }
}

TEST(PlannerWarningCode, KeptArgumentsFollowTheLanguageOfTheMoment) {
    const tests::ScopedUnits metric(UnitSystem::metric);
    struct Case {
        const char* name;
        const char* computedIn;
        const char* shownIn;
        std::vector<TextArg> args;
        std::vector<TextArg> expectedArgs;
    };
    const Case cases[] = {
        {"a point becomes a comma", "en", "ru", {"EAN32", "1.62", "1.4"}, {"EAN32", "1,62", "1,4"}},
        {"a comma becomes a point", "ru", "en", {"EAN32", "1,62", "1,4"}, {"EAN32", "1.62", "1.4"}},
        {"a thousands group stays", "en", "ru", {"EAN32", "1,000", "12"}, {"EAN32", "1,000", "12"}},
        {"numbers keep their kind", "en", "de", {"Air", 1.62, 14}, {"Air", 1.62, 14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string argument;
        {
            const tests::ScopedLanguage then(c.computedIn);
            argument = PlannerWarningCode::argument(
                PlanWarning(WarningSeverity::warning, PlannerText::bottomPpO2High, c.args));
        }
        const tests::ScopedLanguage now(c.shownIn);
        EXPECT_EQ(PlannerWarningCode::text(argument),
                  I18n::textArgs(PlannerText::bottomPpO2High, c.expectedArgs));
    }
}

TEST(PlannerWarningCode, TextsWithoutAReadableIdStandAsTheyAre) {
    const tests::ScopedLanguage english("en");
    const char* const kept[] = {
        "Reserve below minimum",
        "{not json",
        R"({"id":"320","args":[],"text":"x"})",
        R"({"id":320,"args":{},"text":"x"})",
        R"({"id":320,"args":[[1]],"text":"x"})",
        R"({"id":0,"args":[],"text":"x"})",
        R"({"id":99999999999,"args":[],"text":"x"})",
        R"({"args":[],"text":"x"})",
    };
    for (const char* argument : kept) {
        SCOPED_TRACE(argument);
        EXPECT_EQ(PlannerWarningCode::text(argument), argument);
        EXPECT_EQ(PlannerWarningCode::computedText(argument), argument);
    }
    // A warning composed elsewhere keeps its text, and one kept with its id also its text.
    EXPECT_EQ(PlannerWarningCode::argument(PlanWarning(WarningSeverity::danger, "Long stop")),
              "Long stop");
    const PlanWarning cns(WarningSeverity::warning, PlannerText::cnsHigh, {85});
    EXPECT_EQ(PlannerWarningCode::computedText(PlannerWarningCode::argument(cns)), cns.text);
    EXPECT_EQ(
        PlanCodes::warning("PlanWarning(" + PlannerWarningCode::argument(cns) + ")", {}, false),
        cns.text);
}

} // namespace ostrakel_tests::planner_warning_code_test_cpp
