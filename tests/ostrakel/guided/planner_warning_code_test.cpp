// Planner warnings kept in a guided summary by catalogue id: shown in the language and units of
// the moment, the decimal mark with them, and kept texts without an id shown as they stand.
#include "ostrakel/guided/planner_warning_code.hpp"

#include "ostrakel/util/uuid.hpp"

#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/shown_warnings.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/plan_summary.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/support/checkout_paths.hpp"
#include "tests/support/scoped_globals.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>

namespace ostrakel_tests::planner_warning_code_test_cpp {

namespace {

using namespace ostrakel;

/// A deep dive on air: the planner finds its narcotic depth and its oxygen too high.
PlanInput deepOnAir() {
    auto input = PlanInput::sampleTech();
    // Only the first cylinder changes; the sample's other cylinders keep their gas.
    input.cylinders.at(0).gas = Gas::air;
    for (auto& level : input.levels) {
        // At 66 m the ambient pressure is about 7.6 bar, so the 21 % oxygen of air stands near 1.6
        // bar.
        level.depthM = 66;
    }
    return input;
}

bool hasCyrillic(const std::string& text) {
    // Cyrillic letters are U+0400 to U+04FF: their first UTF-8 byte is 0xD0 to 0xD3.
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, a byte such as 0xD0 is negative and the range check would miss it,
        // hence the cast.
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xD0 && b <= 0xD3;
    });
}

// Picks the planner's own codes out of a summary and keeps their order, which lets a test pair
// them with warnings by index.
std::vector<std::string> plannerCodes(const PlanSummary& summary) {
    std::vector<std::string> out;
    for (const auto& code : summary.warnings) {
        // With the bracket in the prefix, each code returned has an opening bracket, so callers
        // can search for it and cut the argument out without checking for npos.
        if (code.starts_with("PlanWarning(") || code.starts_with("PlanDanger(")) {
            out.push_back(code);
        }
    }
    return out;
}

} // namespace

// The plan is computed and saved under English, then read back under Russian. Each shown line is
// compared with what the original warning object renders in Russian, so the kept form must carry
// as much as the warning itself.
TEST(PlannerWarningCode, AWarningComputedInEnglishReadsInRussianAfterARestart) {
    const tests::ScopedUnits metric(UnitSystem::metric);
    const auto tree = Duzedurid::newTree(ProvMode::ocTech);
    const auto input = deepOnAir();
    std::string stored;
    std::vector<PlanWarning> computed;
    {
        // This guard ends with the block, before the Russian one starts; only the saved string and
        // the copied warnings outlive it.
        const tests::ScopedLanguage english("en");
        const auto plan = Planning::plan(input);
        computed = plan.warnings;
        const auto summary = DuzeduridMapper::summary(tree, input, plan, plan.warnings, {}, {});
        ASSERT_FALSE(plannerCodes(summary).empty());
        // The summary reaches the second half only as this JSON string, which stands in for the
        // restart.
        stored = toJson(summary).dump();
    }
    const auto catalogued = std::count_if(computed.begin(), computed.end(),
                                          [](const PlanWarning& w) { return w.textId != 0; });
    // Without this the loop below could pass on finished texts alone and never compare a
    // translated line.
    ASSERT_GT(catalogued, 0) << "the planner keeps the ids of its warnings";

    const tests::ScopedLanguage russian("ru");
    const auto summary = fromJson(nlohmann::json::parse(stored), std::type_identity<PlanSummary>{});
    // The summary names each limit once, as the screens show the warnings.
    const auto shownWarnings = ShownWarnings::once(computed);
    // These pointers lead into shownWarnings, so that vector has to stay alive and unchanged until
    // the loop below is done.
    std::vector<const PlanWarning*> kept;
    for (const auto& warning : shownWarnings) {
        // plannerCodes gathers only the warning and danger codes, so info entries must drop out
        // here for the two lists to match.
        if (warning.severity != WarningSeverity::info) {
            kept.push_back(&warning);
        }
    }
    const auto codes = plannerCodes(summary);
    // The loop uses one index for both lists; it must not start when they differ in length, or
    // kept[i] could run past the end.
    ASSERT_EQ(codes.size(), kept.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string shown = PlanCodes::warning(codes[i], {}, true);
        // Id 0 marks a warning with no catalogue text to look up, so its English wording is
        // expected under Russian too.
        if (kept[i]->textId == 0) {
            EXPECT_EQ(shown, kept[i]->text);
            continue;
        }
        EXPECT_NE(shown, kept[i]->text);
        EXPECT_TRUE(hasCyrillic(shown)) << shown;
        // The text field still holds the English wording of the run, while rendered() composes the
        // line now, under the Russian guard.
        EXPECT_EQ(shown, kept[i]->rendered());
    }
}

// An argument is made in one language and read in another. The expected line is the same catalogue
// text filled with expectedArgs, so a failure points at the arguments and not at the wording.
TEST(PlannerWarningCode, KeptArgumentsFollowTheLanguageOfTheMoment) {
    const tests::ScopedUnits metric(UnitSystem::metric);
    struct Case {
        const char* name;
        const char* computedIn;
        const char* shownIn;
        // An argument may be a string, with its decimal mark already written, or a number, which
        // is expected to come back as the same number.
        std::vector<TextArg> args;
        std::vector<TextArg> expectedArgs;
    };
    // From English to Russian "1.62" becomes "1,62", but "1,000" stays: its comma groups thousands
    // in English and is no decimal mark. From Russian to English "1,4" becomes "1.4".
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
        // Both sides of the comparison depend on this language, as textArgs composes the expected
        // line at the moment of the call.
        const tests::ScopedLanguage now(c.shownIn);
        EXPECT_EQ(PlannerWarningCode::text(argument),
                  I18n::textArgs(PlannerText::bottomPpO2High, c.expectedArgs));
    }
}

// One set of kept arguments is read twice: first in Russian with metric units, which tests the gas
// names, then in English with imperial units, which tests the figures of the shortage line.
TEST(PlannerWarningCode, GasNamesAndShortagesOfAKeptPlanReadInTheLanguageAndUnitsOfTheMoment) {
    const auto tree = Duzedurid::newTree(ProvMode::ocTech);
    auto input = deepOnAir();
    input.cylinders.at(0).volumeL = 7; // more than one fill: the over-fill sentence
    std::vector<std::string> arguments;
    {
        const tests::ScopedUnits metric(UnitSystem::metric);
        const tests::ScopedLanguage english("en");
        const auto plan = Planning::plan(input);
        const auto summary = DuzeduridMapper::summary(tree, input, plan, plan.warnings, {}, {});
        for (const auto& code : plannerCodes(summary)) {
            const auto open = code.find('(');
            // Cuts off the prefix with its bracket and the closing bracket. For "PlanWarning(abc)"
            // open is 11 and the size 16, so 3 characters are taken from position 12.
            arguments.push_back(code.substr(open + 1, code.size() - open - 2));
        }
    }
    // Recognises the shortage by its wording at computation, English and metric. That is why it
    // can also be called below while Russian or imperial is in force.
    const auto isShortage = [](const std::string& argument) {
        const auto text = PlannerWarningCode::computedText(argument);
        return text.starts_with("Air: ") && text.find(" bar needed") != std::string::npos;
    };
    // Exactly one shortage is required, so the shortage checks in the loop are sure to run.
    ASSERT_EQ(std::count_if(arguments.begin(), arguments.end(), isShortage), 1);
    const auto named = std::count_if(arguments.begin(), arguments.end(), [](const auto& a) {
        return PlannerWarningCode::computedText(a).find("Air") != std::string::npos;
    });
    // The shortage line itself contains "Air"; a second match shows that gas names inside other
    // texts are tested as well.
    ASSERT_GT(named, 1) << "more than the shortage names the gas";

    for (const auto& argument : arguments) {
        const auto computed = PlannerWarningCode::computedText(argument);
        SCOPED_TRACE(computed);
        {
            const tests::ScopedUnits metric(UnitSystem::metric);
            const tests::ScopedLanguage russian("ru");
            const auto shown = PlannerWarningCode::text(argument);
            // The English name must be gone from each line, even one whose computed text did not
            // contain it.
            EXPECT_EQ(shown.find("Air"), std::string::npos) << shown;
            if (computed.find("Air") != std::string::npos) {
                EXPECT_NE(shown.find("Воздух"), std::string::npos) << shown;
            }
            if (isShortage(argument)) {
                EXPECT_TRUE(shown.starts_with("Воздух: нужно ")) << shown;
            }
        }
        const tests::ScopedUnits imperial(UnitSystem::imperial);
        const tests::ScopedLanguage english("en");
        const auto shown = PlannerWarningCode::text(argument);
        if (isShortage(argument)) {
            EXPECT_NE(shown.find(" psi needed, more than the 2\u202F901 psi fill"),
                      std::string::npos)
                << shown;
            EXPECT_EQ(shown.find(" bar"), std::string::npos) << shown;
        }
    }
}

// Follows one cave line from a metric English run to Russian metric and then English imperial.
// Changing language and units in separate steps shows which of the two a failing figure or word
// belongs to.
TEST(PlannerWarningCode, ACaveModeRunComputedInEnglishReadsInRussianAndInFeet) {
    // The planning settings are metric like the units guard around the run below; the two have to
    // agree for the metres expected there.
    DuzeduridContext context(Units::planningSettings(PlanSettings{}, UnitSystem::metric),
                             DiveEnvironment(0, WaterType::fresh));
    // The count is shared through a pointer, so copies of the newId function go on from the same
    // number instead of repeating ids.
    auto counter = std::make_shared<int>(0);
    context.newId = [counter] {
        Uuid::Bytes b{};
        // The other bytes stay zero and the count is raised before use, so ids start at 1 and are
        // the same on each run. One byte holds 255 distinct values before it wraps to zero.
        b[15] = static_cast<std::uint8_t>(++*counter);
        return Uuid(b);
    };
    ManualGas twins{"Air", {}, 12.0, 2};
    twins.role = "bottom";
    auto tree = Duzedurid::setManual(Duzedurid::newTree(ProvMode::vizu), {twins});
    tree.answers.branch = GasBranch::manual;
    tree.answers.depth = 20;
    tree.answers.time = 30;
    tree.answers.routeOn = true;
    tree.answers.routeEntry = 6;
    // A four-digit length makes the digit grouping visible in metres and, once converted, in feet.
    tree.answers.routePenetration = 1000;

    std::vector<std::string> arguments;
    {
        const tests::ScopedUnits metric(UnitSystem::metric);
        const tests::ScopedLanguage english("en");
        const auto run = DuzeduridMapper::run(tree, context);
        for (const auto& code : plannerCodes(run.summary)) {
            const auto open = code.find('(');
            arguments.push_back(code.substr(open + 1, code.size() - open - 2));
        }
    }
    // The rock-bottom turn is the cave engine's own line: kept by its key, not as English text.
    const auto rockBottom = std::find_if(arguments.begin(), arguments.end(), [](const auto& a) {
        // Matches the raw JSON text, so it relies on the argument being written without spaces
        // around the colon.
        return a.find(R"("key":"W_RB_TURN")") != std::string::npos;
    });
    // Has to stop the test here, because the iterator is dereferenced on the next line.
    ASSERT_NE(rockBottom, arguments.end());
    // No guard is in force at this point: the English metric wording has to come from the kept
    // argument, not from the settings of the moment.
    const std::string computed = PlannerWarningCode::computedText(*rockBottom);
    EXPECT_TRUE(computed.starts_with("Rock bottom limits the penetration to ")) << computed;
    EXPECT_NE(computed.find(" of 1\u202F000 m"), std::string::npos) << computed;
    {
        const tests::ScopedUnits metric(UnitSystem::metric);
        const tests::ScopedLanguage russian("ru");
        const auto shown = PlannerWarningCode::text(*rockBottom);
        EXPECT_TRUE(hasCyrillic(shown)) << shown;
        EXPECT_NE(shown.find(" из 1\u202F000 м"), std::string::npos) << shown;
        // This looks for the Latin letter; the Cyrillic "м" expected above has other bytes and
        // does not match.
        EXPECT_EQ(shown.find(" m"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("bar"), std::string::npos) << shown;
    }
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    const tests::ScopedLanguage english("en");
    const auto shown = PlannerWarningCode::text(*rockBottom);
    // 1000 m × 3.28084 is 3280.84 ft, shown rounded as 3281.
    EXPECT_NE(shown.find(" of 3\u202F281 ft"), std::string::npos) << shown;
    EXPECT_NE(shown.find(" psi"), std::string::npos) << shown;
    EXPECT_EQ(shown.find(" bar"), std::string::npos) << shown;
}

// Covers the fallback: an argument that cannot be read as a catalogue line is shown whole, exactly
// as kept, and nothing is thrown. The last checks cover warnings made from finished text and from
// an id.
TEST(PlannerWarningCode, TextsWithoutAReadableIdStandAsTheyAre) {
    const tests::ScopedLanguage english("en");
    // The entries range from plain words and broken JSON to wrong types, unknown units, formats
    // and tables, and deeply nested texts. Those with a "text" field show that "x" is not picked
    // out as a substitute; the entire string comes back.
    const char* const kept[] = {
        "Reserve below minimum",
        "{not json",
        R"({"id":"320","args":[],"text":"x"})",
        R"({"id":320,"args":{},"text":"x"})",
        R"({"id":320,"args":[[1]],"text":"x"})",
        R"({"id":0,"args":[],"text":"x"})",
        R"({"id":99999999999,"args":[],"text":"x"})",
        R"({"args":[],"text":"x"})",
        R"({"id":21050,"args":[{"figure":"x","unit":"pressure"}],"text":"x"})",
        R"({"id":21050,"args":[{"figure":1,"unit":"furlong"}],"text":"x"})",
        R"({"id":21050,"args":[{"gas":"Air","label":-3}],"text":"x"})",
        R"({"id":21050,"args":[{"gas":7,"label":0}],"text":"x"})",
        R"({"table":"../../etc/passwd","key":"W_RB_NONE","args":[],"text":"x"})",
        R"({"table":"vizu-route-kind-text","key":7,"args":[],"text":"x"})",
        R"({"id":320,"table":"vizu-route-kind-text","key":"W_RB_NONE","args":[[1]],"text":"x"})",
        R"({"id":1579,"args":[{"format":"furlongs","value":1}],"text":"x"})",
        R"({"id":1579,"args":[{"format":"metres","value":"1"}],"text":"x"})",
        R"({"id":1579,"args":[{"args":[],"table":"../x","key":"EXIT"}],"text":"x"})",
        R"({"id":1579,"args":[{"args":[],"id":-4}],"text":"x"})",
        R"({"id":1579,"args":[{"joined":["a"],"stop":true}],"text":"x"})",
        R"({"id":1579,"args":[{"joined":"a","stop":false}],"text":"x"})",
        R"({"whole":true,"args":[],"text":"x"})",
        R"({"whole":false,"args":["a"],"text":"x"})",
        R"({"id":1579,"args":[{"args":[{"args":[{"args":[{"args":[{"args":[{"args":[{"args":[{"args":[{"args":[],"id":1}],"id":1}],"id":1}],"id":1}],"id":1}],"id":1}],"id":1}],"id":1}],"id":1}],"text":"x"})",
    };
    for (const char* argument : kept) {
        SCOPED_TRACE(argument);
        EXPECT_EQ(PlannerWarningCode::text(argument), argument);
        // Both readings have to agree here, as there is no figure or id to convert for either.
        EXPECT_EQ(PlannerWarningCode::computedText(argument), argument);
    }
    // A warning composed elsewhere keeps its text, and one kept with its id also its text.
    EXPECT_EQ(PlannerWarningCode::argument(PlanWarning(WarningSeverity::danger, "Long stop")),
              "Long stop");
    // This one has an id and a numeric argument, so its kept form must lead back to the wording
    // composed here in English.
    const PlanWarning cns(WarningSeverity::warning, PlannerText::cnsHigh, {85});
    EXPECT_EQ(PlannerWarningCode::computedText(PlannerWarningCode::argument(cns)), cns.text);
    EXPECT_EQ(
        PlanCodes::warning("PlanWarning(" + PlannerWarningCode::argument(cns) + ")", {}, false),
        cns.text);
}

// A summary saved before the cave lines kept their ids holds them as finished text: reopened in
// another language and units it still shows each one as it was written.
TEST(PlannerWarningCode, ASummarySavedWithFinishedCaveLinesStillShowsThem) {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) +
                     "/plan_summary/finished_cave_lines.json");
    // If the file does not open, the test ends here with a clear failure instead of a parse
    // exception on an empty string.
    ASSERT_TRUE(in);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto summary = fromJson(nlohmann::json::parse(bytes), std::type_identity<PlanSummary>{});
    // The exact count makes sure the loop below has lines to check.
    ASSERT_EQ(summary.warnings.size(), 4u);
    // Russian and imperial are set so that a translation or conversion of the finished lines would
    // show up as a difference.
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    const tests::ScopedLanguage russian("ru");
    for (const auto& code : summary.warnings) {
        SCOPED_TRACE(code);
        const auto open = code.find('(');
        // Without a bracket, open + 1 would wrap round to 0 and the cut would give a misleading
        // expected text.
        ASSERT_NE(open, std::string::npos);
        const std::string written = code.substr(open + 1, code.size() - open - 2);
        // The expected value is the bare argument from the file: the wrapper comes off and the
        // wording stays untouched.
        EXPECT_EQ(PlanCodes::warning(code, {}, true), written);
    }
}

} // namespace ostrakel_tests::planner_warning_code_test_cpp
