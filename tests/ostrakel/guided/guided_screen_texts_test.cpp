// The guided planner's screen texts and step values: languages (Russian, English, a translated
// one and the English fall-back with its arguments), metric and imperial values, step lines.
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/guided/plan_texts.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::guided_screen_texts_test_cpp {

namespace {

using namespace ostrakel;

// Checks the words and figures shown on the guided planner's screens. Language and unit system are
// process-wide settings that the text functions read when called, so each check opens a
// ScopedLanguage or ScopedUnits and makes its text while that scope is alive. Some expectations
// are literal spellings; others are assembled from Units, I18n and GasWords, which ties the guided
// texts to the words those give. A text made outside its scope would come out in whatever language
// was set before.
TEST(GuidedScreenTexts, PairsFollowTheLanguage) {
    struct Case {
        const char* language;
        std::string text;
        std::string want;
    };
    // Makes one text under one language. The result is a std::string by the time the scope ends,
    // so the whole table can be built first and compared later, although its rows need different
    // languages.
    const auto run = [](const char* language, auto&& make) {
        const tests::ScopedLanguage scope(language);
        return make();
    };
    const Case cases[] = {
        {"ru", run("ru", [] { return PT::node(ProvNode::gas, true); }), "Газы бейлаута"},
        {"en", run("en", [] { return PT::node(ProvNode::gas, false); }), "Cylinders and gases"},
        {"de", run("de", [] { return PT::branch(GasBranch::last); }), "Wie beim letzten Mal"},
        {"en args", run("en", [] { return PT::gfValue(30, 70); }), "GF 30/70"},
        {"ru args", run("ru", [] { return PT::turnLine("D12", "130 бар"); }),
         "D12: разворот 130 бар"},
        {"ru cylN", run("ru", [] { return PT::cylN(2, "EAN50"); }), "баллон 2 (EAN50)"},
        {"ru cylTitle", run("ru", [] { return PT::cylTitle(2, "EAN50"); }), "Баллон 2 (EAN50)"},
        {"es cylTitle", run("es", [] { return PT::cylTitle(1, "\u2014"); }), "Botella 1 (\u2014)"},
        // Air is named in the diver's language, as on every other Russian screen.
        {"ru cylTitle air", run("ru", [] { return PT::cylTitle(1, "Air"); }), "Баллон 1 (Воздух)"},
        {"ru cylN air", run("ru", [] { return PT::cylN(1, "Air"); }), "баллон 1 (Воздух)"},
        {"en cylTitle air", run("en", [] { return PT::cylTitle(1, "Air"); }), "Cylinder 1 (Air)"},
        {"en code", run("en", [] { return PT::diluentProblem(std::nullopt); }),
         "Unknown gas (e.g. Tx 18/45)"},
        {"en sp", run("en", [] { return PT::spError("other"); }), "Low SP is above high SP"},
        {"ccr short", run("ru", [] { return PT::modeShort(ProvMode::ccrTech); }), "CCR"},
        {"ru bailout", run("ru", [] { return PT::bailoutLine("38", "67"); }),
         "Всплытие на бейлауте 38 мин · ран-тайм 67 мин"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, c.want) << c.language;
    }
    // The percent sign stands apart from the number in Russian, while the name GF low stays in
    // Latin letters.
    const tests::ScopedLanguage ru("ru");
    EXPECT_EQ(PT::firstStopGf(30), "первая остановка — потолок при GF low 30 %");
}

TEST(GuidedScreenTexts, ValuesInBothUnitSystems) {
    const tests::ScopedLanguage en("en");
    {
        const tests::ScopedUnits metric(UnitSystem::metric);
        EXPECT_EQ(NodeValue::depth(30.0), I18n::number(30) + " m");
        // 2.25 has an exact binary form, so this is a true tie: it goes to 2.3, and -2.25 to -2.3,
        // away from zero. Rounding half to even would give 2.2 for both.
        EXPECT_EQ(NodeValue::depth(2.25), I18n::number(2.3) + " m");
        EXPECT_EQ(NodeValue::depth(-2.25), I18n::number(-2.3) + " m");
        // A calendar date passes through unchanged. The stored word "today" is a code and is
        // replaced by the word of the current language.
        EXPECT_EQ(NodeValue::date("2026-03-01"), "2026-03-01");
        EXPECT_EQ(NodeValue::date("today"), "Today");
        ManualGas row;
        row.gas = "EAN50";
        row.count = 2;
        row.volumeL = 11.1;
        row.startBar = 200;
        EXPECT_EQ(PT::cylLine(row),
                  "2 \u00d7 " + NodeValue::volume(11.1) + " EAN50 " + NodeValue::pressure(200));
        // A row with nothing filled in shows as a single dash rather than as an empty line or
        // zeros.
        row = ManualGas{};
        EXPECT_EQ(PT::cylLine(row), "\u2014");
    }
    {
        const tests::ScopedUnits imperial(UnitSystem::imperial);
        EXPECT_NE(NodeValue::depth(30).find("ft"), std::string::npos);
        EXPECT_NE(NodeValue::pressure(200).find("psi"), std::string::npos);
        ManualGas row;
        // Worked through: 12 L × 200 bar is 2400 L of gas, and at 28.32 L to the cubic foot that
        // is 84.8, shown as 85. The water volume alone would be 0.42 cu ft. Calling rfind with
        // position 0 tests the start of the line, so the pressure after it is left open.
        row.gas = "Air";
        row.volumeL = 12;
        row.startBar = 200;
        // 12 L at 200 bar holds about 85 cu ft of gas, never "0.4 cu ft".
        EXPECT_EQ(PT::cylLine(row).rfind("85 cu ft Air ", 0), 0u) << PT::cylLine(row);
    }
    const tests::ScopedLanguage ru("ru");
    EXPECT_EQ(NodeValue::date("today"), "Сегодня");
    {
        // The gas the row names reads in the language, as the stops table names it.
        ManualGas row;
        // Both unit scopes above are closed here, so the line is only searched for the gas name
        // and not compared whole. Both halves are needed: the Russian word must be there and the
        // English one must be gone.
        row.gas = "Air";
        row.volumeL = 12;
        row.startBar = 200;
        EXPECT_NE(PT::cylLine(row).find(GasWords::shown("Air")), std::string::npos)
            << PT::cylLine(row);
        EXPECT_EQ(PT::cylLine(row).find("Air"), std::string::npos) << PT::cylLine(row);
    }
}

TEST(GuidedScreenTexts, CylinderLineSpellsTheLitreAsTheVolumeField) {
    // The row line sits under the volume field titled with the unit label: one spelling.
    struct Case {
        const char* language;
        const char* want;
    } const cases[] = {{"en", "11.1 L EAN50"}, {"ru", "11,1 \u043b"}, {"de", "11,1 l"},
                       {"es", "11,1 L"},       {"zh", "11.1 L"},      {"zh-Hant", "11.1 L"}};
    const tests::ScopedUnits metric(UnitSystem::metric);
    for (const auto& c : cases) {
        const tests::ScopedLanguage language(c.language);
        ManualGas row;
        row.gas = "EAN50";
        row.volumeL = 11.1;
        const auto line = PT::cylLine(row);
        EXPECT_EQ(line.rfind(c.want, 0), 0u) << c.language << ": " << line;
        // The table pins the spelling literally, and these two checks tie it to the volume field
        // and to the unit label. Changing the label in the catalogue therefore means changing the
        // table as well.
        EXPECT_EQ(line.rfind(NodeValue::volume(11.1) + " ", 0), 0u) << c.language;
        EXPECT_NE(line.find(Units::label(UnitQuantity::gasVolume)), std::string::npos)
            << c.language << ": " << line;
    }
}

TEST(GuidedScreenTexts, StepFiguresSpellTheirUnitsAsTheCatalogueDoes) {
    // Every language and both systems: the unit word is the catalogue's, as every other screen
    // spells it, never a guided translation of its own ("30.0 米" beside "30 m").
    struct Figure {
        const char* name;
        // A plain function pointer lets the three formatters share one loop. Each takes the metric
        // value, whatever system is shown.
        std::string (*text)(double);
        double metric;
        UnitQuantity quantity;
    } const figures[] = {{"depth", NodeValue::depth, 30, UnitQuantity::depth},
                         {"pressure", NodeValue::pressure, 200, UnitQuantity::pressure},
                         {"volume", NodeValue::volume, 11.1, UnitQuantity::gasVolume}};
    for (const auto system : allUnitSystems) {
        const tests::ScopedUnits units(system);
        // Languages and unit systems come from the application's own lists, so one added there is
        // checked here without any change to the test.
        for (const auto& language : I18n::languages) {
            const tests::ScopedLanguage scope(std::string(language.code));
            for (const auto& f : figures) {
                // Units::number converts into the diver's unit before formatting, while
                // I18n::number formats the metric value as it is. The expectation has to follow
                // the same split, since metric and imperial figures are rounded by different
                // rules.
                const std::string number = system == UnitSystem::imperial
                                               ? Units::number(f.metric, f.quantity)
                                               : I18n::number(f.metric);
                EXPECT_EQ(f.text(f.metric), number + " " + Units::label(f.quantity))
                    << f.name << " · " << language.code << " · " << toString(system);
            }
        }
    }
}

TEST(GuidedScreenTexts, AdviceRoundsToTenthsAndTheShallowSwitchShowsTwice) {
    DuzeduridAdvice::Suggestion volume{"Volume", 0, "EAN50", 11.96, 14.04};
    {
        const tests::ScopedLanguage en("en");
        const std::pair<std::string, std::string> want{"EAN50: cylinder 12 L \u2192 14 L",
                                                       "the gas does not last down to the reserve"};
        EXPECT_EQ(PT::advice(volume), want);
        // 11.96 has already shown as 12 and 14.04 as 14, without a trailing zero; 14.05 is the
        // value that moves up to 14.1. The new value stays in the record for the Russian check at
        // the end.
        volume.to = 14.05;
        EXPECT_EQ(PT::advice(volume).first, "EAN50: cylinder 12 L \u2192 14.1 L");
        const DuzeduridAdvice::Suggestion oxygen{"O2Cylinder", -1, "O2", 3, 5.7};
        EXPECT_EQ(PT::advice(oxygen).first, "O\u2082 cylinder 3 L \u2192 5.7 L");
        const auto shallow = PT::spNoteShallow("6 m", "9 m");
        // The first "6 m" must be the one in brackets, one character after the bracket itself. If
        // neither text is found, the right side wraps round to 0 while the left stays npos, so a
        // missing depth fails too. The second mention is checked at the end of the sentence.
        EXPECT_EQ(shallow.find("6 m"), shallow.find("(6 m)") + 1);
        EXPECT_TRUE(shallow.ends_with("no stop at 6 m")) << shallow;
    }
    const tests::ScopedLanguage ru("ru");
    EXPECT_EQ(PT::advice(volume).first, "EAN50: баллон 12 л \u2192 14,1 л");
}

} // namespace

} // namespace ostrakel_tests::guided_screen_texts_test_cpp
