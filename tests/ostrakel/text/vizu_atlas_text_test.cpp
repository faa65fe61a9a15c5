// Keyed text tables: reading, language fallback and placeholders.
#include "ostrakel/text/vizu_atlas_text.hpp"

#include "ostrakel/text/vizu_keyed_table.hpp"
#include "ostrakel/util/resource_bundle.hpp"
#include "tests/support/scoped_globals.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace ostrakel_tests::vizu_atlas_text_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::TempDir;

// The gaps are deliberate: RU_ONLY exists only in Russian, Chinese has a single text, and EMPTY_EN
// is present but empty in English. Each one drives a different step of the fallback.
constexpr std::string_view sample = R"({
  "schema": "trevanor-test-text/1",
  "keys": ["BOTH", "RU_ONLY", "EMPTY_EN"],
  "ru": {"BOTH": "оба {0}", "RU_ONLY": "только", "EMPTY_EN": "пусто"},
  "en": {"BOTH": "both {0}", "EMPTY_EN": ""},
  "zh": {"BOTH": "两者 {0}"}
})";

// The search goes through the asked language, then English, then Russian, and finally gives back
// the key itself. An empty text counts as found, so EMPTY_EN in English gives "" and not the
// Russian wording. An empty or unknown language simply starts at English.
TEST(VizuAtlasText, LanguageFallback) {
    const auto text = VizuAtlasText::fromData(sample, "en");
    EXPECT_EQ(text.table().size(), 3u); // "schema" and "keys" are no languages
    struct Case {
        std::string_view language;
        std::string_view key;
        std::string_view expected;
    } cases[] = {
        {"en", "BOTH", "both {0}"},  {"de", "BOTH", "both {0}"},   {"zh", "BOTH", "两者 {0}"},
        {"en", "RU_ONLY", "только"}, {"zh", "RU_ONLY", "только"},  {"en", "EMPTY_EN", ""},
        {"ru", "EMPTY_EN", "пусто"}, {"en", "NOWHERE", "NOWHERE"}, {"", "BOTH", "both {0}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text.pickIn(c.language, c.key), c.expected) << c.language << " " << c.key;
        // A copy made for a language must answer as pickIn does when given that language.
        EXPECT_EQ(text.with(std::string(c.language)).pick(c.key), c.expected);
    }
    EXPECT_EQ(text("NOWHERE", 1, 2), "NOWHERE");
    EXPECT_EQ(text.with("zh")("BOTH", "x"), "两者 x");
}

// Within one language the key with ".imperial" is tried before the plain key, and only then does
// the search move on to the next language. English RU has no imperial form, so its metric wording
// wins over the Russian imperial one.
TEST(VizuAtlasText, AnImperialWordingComesFirstUnderImperialUnits) {
    const auto text = VizuAtlasText::fromData(R"({
      "ru": {"GAP": "{0} м", "GAP.imperial": "{0} фт", "RU": "только {0} м",
             "RU.imperial": "только {0} фт"},
      "en": {"GAP": "{0} m", "GAP.imperial": "{0} ft", "PLAIN": "plain", "RU": "en {0} m"}
    })",
                                              "en");
    struct Case {
        UnitSystem units;
        std::string_view language;
        std::string_view key;
        std::string_view expected;
    } cases[] = {
        {UnitSystem::metric, "en", "GAP", "{0} m"},
        {UnitSystem::imperial, "en", "GAP", "{0} ft"},
        {UnitSystem::imperial, "ru", "GAP", "{0} фт"},
        {UnitSystem::imperial, "de", "GAP", "{0} ft"},
        {UnitSystem::imperial, "en", "PLAIN", "plain"},
        // A language's own wording before another language's imperial one.
        {UnitSystem::imperial, "en", "RU", "en {0} m"},
        {UnitSystem::imperial, "ru", "RU", "только {0} фт"},
    };
    for (const auto& c : cases) {
        // pickIn has no parameter for the units; it reads the current system, so each row sets it
        // first.
        const ostrakel::tests::ScopedUnits units(c.units);
        EXPECT_EQ(text.pickIn(c.language, c.key), c.expected) << c.language << " " << c.key;
    }
}

TEST(VizuAtlasText, Placeholders) {
    const VizuAtlasText text({{"en",
                               {{"TWO", "{0} and {1}"},
                                {"ORDER", "{1}/{0}/{1}"},
                                {"TEN", "<{10}>"},
                                {"ZEROS", "{007}"},
                                {"HUGE", "[{123456789012345678901}]"},
                                {"ODD", "{a} { 1} {-1} {}"},
                                {"DOUBLE", "{{0}}"},
                                {"TAIL", "end {0}"},
                                {"ONLY2", "{2}"},
                                {"SWAP", "{2} then {0}"}}}},
                             "en");
    // Eleven arguments, numbered 0 to 10, are the fewest that can fill a two-digit placeholder.
    std::vector<TextArg> eleven;
    for (int i = 0; i < 11; ++i) {
        eleven.emplace_back(i);
    }
    EXPECT_EQ(text("TWO", "a", "b"), "a and b");
    EXPECT_EQ(text("TWO", "a"), "a and ");
    EXPECT_EQ(text("ORDER", "a", "b"), "b/a/b");
    EXPECT_EQ(text.render("TEN", eleven), "<10>");
    // Ten arguments end at index 9, so {10} has no value and leaves nothing behind.
    EXPECT_EQ(text.render("TEN", TextArgs(eleven).first(10)), "<>");
    // Leading zeros are allowed: {007} is index 7, the last of these eight arguments.
    EXPECT_EQ(text.render("ZEROS", TextArgs(eleven).first(8)), "7");
    // An index too large for an integer type counts as a missing argument, without overflowing
    // into a valid one.
    EXPECT_EQ(text.render("HUGE", eleven), "[]");
    // Braces that do not hold digits alone are ordinary text and stay as written.
    EXPECT_EQ(text("ODD", "x", "y"), "{a} { 1} {-1} {}");
    // Doubled braces are no escape: the inner {0} is filled and the outer pair remains.
    EXPECT_EQ(text("DOUBLE", 5), "{5}");
    EXPECT_EQ(text("TAIL"), "end ");
    EXPECT_EQ(text("ONLY2", "a", "b"), "");
    EXPECT_EQ(text("SWAP", "a", "b", "c"), "c then a");
    EXPECT_EQ(text("TWO", 42, -3), "42 and -3");
    EXPECT_EQ(text("TWO", 2.5, 10.0), "2.5 and 10.0");
    EXPECT_EQ(text("TWO", true, false), "true and false");
}

TEST(VizuAtlasText, MalformedDataGivesAnEmptyTable) {
    for (std::string_view data :
         {std::string_view(""), std::string_view("[1,2]"), std::string_view("42"),
          std::string_view("null"), std::string_view("\"text\""), std::string_view("{\"en\":")}) {
        const auto text = VizuAtlasText::fromData(data, "en");
        EXPECT_TRUE(text.table().empty()) << data;
        EXPECT_EQ(text("KEY", "x"), "KEY") << data;
    }
    // One value that is not a text drops the whole language.
    const auto text = VizuAtlasText::fromData(
        R"({"schema": "s", "keys": ["K"], "ru": {"K": "ру"}, "en": {"K": "en", "N": 3}})", "en");
    // English is dropped because N is a number, which leaves Russian alone. The lookup of K below
    // therefore falls through to the Russian text.
    EXPECT_EQ(text.table().size(), 1u);
    EXPECT_EQ(text.pick("K"), "ру");
    const auto none = VizuAtlasText::fromData(R"({"en": {"K": "a", "N": 1}})", "en");
    EXPECT_TRUE(none.table().empty());
    EXPECT_EQ(none.pick("K"), "K");
    const auto emptyLanguage = VizuAtlasText::fromData(R"({"de": {}})", "de");
    // A language without texts is still a valid one and keeps its entry, unlike a language dropped
    // for a bad value.
    EXPECT_EQ(emptyLanguage.table().count("de"), 1u);
}

// with changes only the language, and the equal addresses show that the table is not copied.
// Equality looks at contents instead: a second parse of the same data compares equal, while the
// same table under another language does not.
TEST(VizuAtlasText, CopiesShareTheirTableAndCompareByValue) {
    const auto a = VizuAtlasText::fromData(sample, "ru");
    const auto b = a.with("en");
    EXPECT_EQ(&a.table(), &b.table());
    EXPECT_NE(a, b);
    EXPECT_EQ(a, VizuAtlasText::fromData(sample, "ru"));
    EXPECT_EQ(b.with("ru"), a);
}

TEST(VizuKeyedTable, KeysAndCurrentLanguage) {
    const auto table = VizuKeyedTable::fromData(sample);
    EXPECT_EQ(table.keys, (std::vector<std::string>{"BOTH", "RU_ONLY", "EMPTY_EN"}));
    EXPECT_EQ(table.text.language(), "ru");
    {
        // The call operator follows the interface language and not the language stored in the
        // text, which is Russian here. German has no table, so the English wording appears.
        ScopedLanguage lang("de");
        EXPECT_EQ(table("BOTH", 3), "both 3");
        ScopedLanguage zh("zh");
        EXPECT_EQ(table("BOTH", 3), "两者 3");
    }
    // Both guards have ended, so this needs them to have put back the earlier language, and it
    // needs that language to be Russian.
    EXPECT_EQ(table("BOTH", 3), "оба 3");
    EXPECT_EQ(table.textIn("en", "BOTH", "x"), "both x");
    EXPECT_EQ(table.textIn("en", "KIND_TRAVERSE"), "KIND_TRAVERSE");

    // The list of keys is taken whole or not at all: a missing list, a plain text or a single
    // number among the names leaves it empty. The texts do not depend on it, as the lookup after
    // the loop shows.
    for (std::string_view data :
         {std::string_view(R"({"en": {"A": "a"}})"), std::string_view(R"({"keys": "A"})"),
          std::string_view(R"({"keys": ["A", 1]})"), std::string_view("[]")}) {
        EXPECT_TRUE(VizuKeyedTable::fromData(data).keys.empty()) << data;
    }
    EXPECT_EQ(VizuKeyedTable::fromData(R"({"en": {"A": "a"}})").textIn("de", "A"), "a");
}

TEST(VizuKeyedTable, LoadsByResourceName) {
    TempDir dir;
    dir.write("area-text.json", sample);
    const ResourceBundle bundle(dir.path());
    // The resource name is given without its extension; the file written above is area-text.json.
    const auto table = VizuKeyedTable::load(bundle, "area-text");
    EXPECT_EQ(table.keys.size(), 3u);
    EXPECT_EQ(table.textIn("en", "BOTH", 1), "both 1");
    EXPECT_EQ(VizuAtlasText::load(bundle, "area-text").pickIn("en", "RU_ONLY"), "только");
    // A missing resource, or a name that is no plain resource name, gives an empty table.
    for (const char* name : {"missing-text", "../area-text", ""}) {
        const auto missing = VizuKeyedTable::load(bundle, name);
        EXPECT_TRUE(missing.text.table().empty()) << name;
        EXPECT_EQ(missing("KEY"), "KEY");
    }
}

TEST(VizuKeyedTable, ReadFromManyThreads) {
    const auto table = VizuKeyedTable::fromData(sample);
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                // Each thread compares against its own counter, so a buffer shared between calls
                // would show up as another thread's number. The language is passed in, which keeps
                // the current language out of the test.
                if (table.textIn("en", "BOTH", i) != "both " + std::to_string(i)) {
                    ++wrong;
                }
            }
        });
    }
    // The threads hold references to the table and the counter, so they must be joined before the
    // count is read and before either goes out of scope.
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_text_test_cpp
