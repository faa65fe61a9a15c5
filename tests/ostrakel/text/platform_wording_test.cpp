// The desktop wording table: its document, lookups in each language and the rewording of
// planner texts.
#include "ostrakel/text/platform_wording.hpp"

#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace ostrakel_tests::platform_wording_test_cpp {

namespace PlatformWording = ostrakel::PlatformWording;
namespace I18n = ostrakel::I18n;
using ostrakel::VizuAtlasText;
using ostrakel::VizuKeyedTable;
using PlatformWording::detail::marker;
using PlatformWording::detail::reword;

namespace {

std::set<std::string> placeholders(std::string_view text) {
    std::set<std::string> found;
    for (std::size_t i = text.find('{'); i != std::string_view::npos; i = text.find('{', i + 1)) {
        const std::size_t close = text.find('}', i);
        if (close != std::string_view::npos) {
            found.insert(std::string(text.substr(i, close - i + 1)));
        }
    }
    return found;
}

std::string withMarkers(std::string text) {
    // "{0}" → marker 0, for templates written readably in the tests.
    for (std::size_t n = 0; n < 3; ++n) {
        const std::string placeholder = "{" + std::to_string(n) + "}";
        for (auto at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder)) {
            text.replace(at, placeholder.size(), marker(n));
        }
    }
    return text;
}

} // namespace

TEST(PlatformWording, DocumentHoldsEveryKeyInEveryLanguageWithTheSamePlaceholders) {
    const auto doc = nlohmann::ordered_json::parse(PlatformWording::detail::document());
    std::vector<std::string> members;
    for (const auto& [name, value] : doc.items()) {
        members.push_back(name);
    }
    EXPECT_EQ(members, (std::vector<std::string>{"schema", "keys", "ru", "en", "de", "es", "zh",
                                                 "zh-Hant"}));
    EXPECT_EQ(doc["schema"], PlatformWording::schema);

    const auto& keys = PlatformWording::keys();
    ASSERT_EQ(keys.size(), 45u);
    EXPECT_EQ(keys.front(), "NEW_ASK");
    EXPECT_EQ(keys.back(), "JUMP_TO_POINT");
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());

    for (const auto language : PlatformWording::languages) {
        const auto& texts = doc[std::string(language)];
        EXPECT_EQ(texts.size(), keys.size()) << language;
        for (const auto& key : keys) {
            ASSERT_TRUE(texts.contains(key)) << language << " " << key;
            const std::string text = texts[key].get<std::string>();
            EXPECT_FALSE(text.empty()) << language << " " << key;
            EXPECT_EQ(placeholders(text), placeholders(doc["en"][key].get<std::string>()))
                << language << " " << key;
        }
    }
}

TEST(PlatformWording, TextFollowsTheInterfaceLanguage) {
    struct Case {
        const char* language;
        const char* tap;
        const char* danger;
    };
    const Case cases[] = {
        {"ru", "Щелчок", "Опасно"}, {"en", "Click", "Danger"}, {"de", "Klicken", "Gefahr"},
        {"es", "Clic", "Peligro"},  {"zh", "点击", "危险"},    {"zh-Hant", "點按", "危險"},
    };
    for (const auto& c : cases) {
        ostrakel::tests::ScopedLanguage language(c.language);
        EXPECT_EQ(PlatformWording::text("MAC_TOOL_TAP"), c.tap) << c.language;
        EXPECT_EQ(PlatformWording::text("V_WORD_DANGER"), c.danger) << c.language;
        EXPECT_EQ(PlatformWording::textIn("en", "MAC_TOOL_TAP"), "Click") << c.language;
    }
    EXPECT_EQ(PlatformWording::textIn("fr", "NOW_EMPTY"), "Now: no route yet.");
    EXPECT_EQ(PlatformWording::textIn("de", "NO_SUCH_KEY"), "NO_SUCH_KEY");
}

TEST(PlatformWording, ArgumentsFillPlaceholdersAndMissingOnesAreLeftOut) {
    EXPECT_EQ(PlatformWording::textIn("en", "GEAR_AT", "EAN50", "B3"),
              "EAN50: leave at the point “B3”");
    EXPECT_EQ(PlatformWording::textIn("en", "GEAR_AT", "EAN50"), "EAN50: leave at the point “”");
    EXPECT_EQ(PlatformWording::textIn("en", "MAC_JUMP_PICK", "B3"),
              "Click the second point of the jump (from B3)");
    EXPECT_EQ(PlatformWording::textIn("ru", "POINT_AT", "B3", "120 m", "30 m"),
              "B3 (маршрут 120 m, глубина 30 m)");
}

TEST(PlatformWording, TableReadsInRussianByDefault) {
    EXPECT_EQ(PlatformWording::table().text.language(), "ru");
    EXPECT_EQ(PlatformWording::table().keys, PlatformWording::keys());
}

TEST(PlatformWording, HasMacLooksForThePointerForm) {
    EXPECT_TRUE(PlatformWording::hasMac("COACH1"));
    EXPECT_TRUE(PlatformWording::hasMac("TOOL_TAP"));
    EXPECT_FALSE(PlatformWording::hasMac("NEW_ASK"));
    EXPECT_FALSE(PlatformWording::hasMac(""));
}

TEST(PlatformWording, RedFromChoosesTheSentenceByRule) {
    ostrakel::tests::ScopedLanguage language("en");
    EXPECT_EQ(PlatformWording::redFrom("120 m", std::string("thirds")),
              "Going farther than 120 m along the route leaves too little gas for the way back "
              "(thirds rule).");
    EXPECT_EQ(PlatformWording::redFrom("120 m", std::nullopt),
              PlatformWording::text("V_RED_RB", "120 m"));
}

TEST(PlatformWording, Reword) {
    const std::string red = withMarkers("Red zone from {0}: the {1} rule is broken.");
    struct Case {
        const char* name;
        std::string text;
        std::string templ;
        std::size_t arguments;
        const char* key;
        std::string expected;
    };
    const std::string vRed = "Going farther than 120 m along the route leaves too little gas for "
                             "the way back (thirds rule).";
    const std::string vRed2 = "Going farther than 90 m along the route leaves too little gas for "
                              "the way back (half rule).";
    const Case cases[] = {
        {"every match, text between kept",
         "A. Red zone from 120 m: the thirds rule is broken. B. Red zone from 90 m: the half rule "
         "is broken. C.",
         red, 2, "V_RED", "A. " + vRed + " B. " + vRed2 + " C."},
        {"arguments follow their markers, not their order", "By the thirds rule, red from 120 m.",
         withMarkers("By the {1} rule, red from {0}."), 2, "V_RED", vRed},
        {"a marker at the end takes the rest of the line only",
         "Add stage EAN50 and drop it at B3 (left)\nnext line",
         withMarkers("Add stage {0} and drop it at {1}"), 2, "FIX_STAGE",
         "Add stage EAN50 and leave it at the point “B3 (left)”\nnext line"},
        {"a group does not run across lines", "Red zone from 120\nm: the thirds rule is broken.",
         red, 2, "V_RED", "Red zone from 120\nm: the thirds rule is broken."},
        {"a template whose only marker ends it is not used", "Red zone from 120 m",
         withMarkers("Red zone from {0}"), 1, "V_RED_RB", "Red zone from 120 m"},
        {"a template without markers is not used", "Turn limited", "Turn limited", 0, "LIMIT_BY_RB",
         "Turn limited"},
        {"text without the sentence is unchanged", "Nothing to see here.", red, 2, "V_RED",
         "Nothing to see here."},
        {"multi-byte captures", "Красная зона с 120 м: правило трети нарушено.",
         withMarkers("Красная зона с {0}: правило {1} нарушено."), 2, "V_RED",
         "Going farther than 120 м along the route leaves too little gas for the way back "
         "(трети rule)."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reword(c.text, c.templ, c.arguments, c.key, "en"), c.expected) << c.name;
    }
}

TEST(PlatformWording, RewordGivesUpOnPathologicalTextInsteadOfHanging) {
    const std::string text(200'000, 'a');
    const std::string templ = withMarkers("{0}a{1}b{2}c");
    EXPECT_EQ(reword(text, templ, 3, "V_RED", "en"), text);
    const std::string many(100'000, 'x');
    EXPECT_EQ(reword(many, withMarkers("x{0}y{1}"), 2, "V_RED", "en"), many);
}

namespace {
std::vector<std::pair<std::string_view, ostrakel::UnitSystem>> cases() {
    std::vector<std::pair<std::string_view, ostrakel::UnitSystem>> out;
    for (const auto language : PlatformWording::languages) {
        for (const auto units : ostrakel::allUnitSystems) {
            out.emplace_back(language, units);
        }
    }
    return out;
}
} // namespace

TEST(PlatformWording, DisplayRewordsPlannerSentencesInEveryLanguage) {
    const VizuAtlasText routeKinds({{"en",
                                     {{"LIMIT_LINE", "Turn limited by: {0}."},
                                      {"LIMIT_RB", "gas for two"},
                                      {"LIMIT_RULE", "the {0} rule"}}}},
                                   "en");
    // The planners' sentences are rendered in the current unit system; so are the templates.
    for (const auto& entry : cases()) {
        const auto& language = entry.first;
        const ostrakel::tests::ScopedLanguage scope(language);
        const ostrakel::tests::ScopedUnits unitScope(entry.second);
        // A sentence ending in an argument takes the rest of its line, so text may only
        // precede it.
        const auto expect = [&](const std::string& input, const std::string& expected) {
            EXPECT_EQ(PlatformWording::display("1) " + input, routeKinds), "1) " + expected)
                << language << ": " << input;
        };
        expect(I18n::text(PlatformWording::redRockBottomText, "120 m"),
               PlatformWording::text("V_RED_RB", "120 m"));
        expect(I18n::text(PlatformWording::redRuleText, "120 m", "1/3"),
               PlatformWording::text("V_RED", "120 m", "1/3"));
        expect(I18n::text(PlatformWording::addStageText, "EAN50", "B3"),
               PlatformWording::text("FIX_STAGE", "EAN50", "B3"));
        expect("Turn limited by: gas for two.", PlatformWording::text("LIMIT_BY_RB"));
        expect("Turn limited by: the thirds rule.",
               PlatformWording::text("LIMIT_BY_RULE", "thirds"));
        expect("No change here.", "No change here.");
    }
}

TEST(PlatformWording, DisplayDropsTheEnglishGlossOutsideEnglish) {
    const VizuAtlasText none;
    {
        ostrakel::tests::ScopedLanguage scope("ru");
        EXPECT_EQ(PlatformWording::display("Резерв (rock bottom) мал（rock bottom）.", none),
                  "Резерв мал.");
    }
    {
        ostrakel::tests::ScopedLanguage scope("en");
        EXPECT_EQ(PlatformWording::display("Reserve (rock bottom) low.", none),
                  "Reserve (rock bottom) low.");
    }
}

TEST(PlatformWording, MacCoach) {
    ostrakel::tests::ScopedLanguage scope("en");
    EXPECT_EQ(PlatformWording::macCoach(0), "Click the drawing to put a point of the route");
    EXPECT_EQ(PlatformWording::macCoach(1), PlatformWording::text("MAC_COACH2"));
    EXPECT_EQ(PlatformWording::macCoach(2), I18n::text(PlatformWording::coachLastStepText));
    EXPECT_EQ(PlatformWording::macCoach(-1), I18n::text(PlatformWording::coachLastStepText));
}

} // namespace ostrakel_tests::platform_wording_test_cpp
