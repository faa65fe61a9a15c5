// Keyed text tables: reading, the language fallback and placeholder filling.
#include "ostrakel/text/keyed_text.hpp"

#include <gtest/gtest.h>

using ostrakel::KeyedText;
using ostrakel::TextArg;

TEST(KeyedText, ReadsLanguageObjectsAndSkipsOtherMembers) {
    const KeyedText table = KeyedText::fromJson(
        R"({"schema": "x/1", "keys": ["A"], "ru": {"A": "а", "N": 3}, "en": {"A": "a"}})", "ru");
    EXPECT_EQ(table.table().size(), 2u);
    EXPECT_EQ(table.pick("A"), "а");
    EXPECT_FALSE(table.has("ru", "N")) << "members that are not texts are skipped";
    EXPECT_EQ(table.language(), "ru");

    for (const char* bad : {"", "[1, 2]", "{\"en\": ", "\"text\""}) {
        const KeyedText empty = KeyedText::fromJson(bad, "en");
        EXPECT_TRUE(empty.table().empty()) << bad;
        EXPECT_EQ(empty.pick("KEY"), "KEY") << bad;
    }
}

TEST(KeyedText, FallsBackToEnglishThenRussianThenTheKey) {
    const KeyedText table({{"de", {{"A", "a-de"}}},
                           {"en", {{"A", "a-en"}, {"B", "b-en"}}},
                           {"ru", {{"A", "a-ru"}, {"B", "b-ru"}, {"C", "c-ru"}}}},
                          "de");
    struct Case {
        const char* language;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"de", "A", "a-de"}, {"de", "B", "b-en"}, {"de", "C", "c-ru"},
        {"de", "D", "D"},    {"fr", "A", "a-en"}, {"en", "C", "c-ru"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.pickIn(c.language, c.key), c.expected) << c.language << " " << c.key;
    }
    EXPECT_EQ(table.pick("B"), "b-en");
}

TEST(KeyedText, RenderFillsPlaceholdersAndDropsThoseWithoutArgument) {
    const KeyedText table({{"en", {{"T", "{0} at «{1}» ({0}) {7}"}}}}, "en");
    const TextArg two[] = {TextArg("B3"), TextArg(12)};
    EXPECT_EQ(table.render("T", two), "B3 at «12» (B3) ");
    const TextArg one[] = {TextArg("B3")};
    EXPECT_EQ(table.render("T", one), "B3 at «» (B3) ");
    EXPECT_EQ(table.render("MISSING {0}", one), "MISSING B3");
}
