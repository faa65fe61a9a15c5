// The catalogue lookup, placeholders, language choice and localised numbers.
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/system_languages.hpp"

#include "ostrakel/text/catalog_table.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/resource_bundle.hpp"
#include "ostrakel/util/settings.hpp"
#include "tests/support/scoped_globals.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::i18n_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;
using ostrakel::tests::TempDir;

// A swapped call must not compile: the digits have a type of their own.
template <class V, class D>
concept DecimalCallable = requires(V v, D d) {
    I18n::decimal(v, d);
};
static_assert(DecimalCallable<double, Digits>);
static_assert(!DecimalCallable<Digits, double>);
static_assert(!DecimalCallable<double, int>);
static_assert(!DecimalCallable<int, double>);

void writeCatalogues(const TempDir& dir) {
    dir.write("ru.json", R"(["ru0","ru1","ru2","","ru4"])");
    dir.write("en.json", R"(["en0","en1","en2",""])");
    dir.write("de.json", R"(["de0",""])");
    dir.write("es.json", R"(["es0"])");
    dir.write("zh.json", R"([])");
    dir.write("zh-Hant.json", R"(["zt0"])");
}

TEST(I18n, StartsInRussianAndMetric) {
    // Every test restores what it changes, so this holds whatever ran before.
    EXPECT_EQ(I18n::language(), "ru");
    EXPECT_EQ(Units::system(), UnitSystem::metric);
}

TEST(I18n, SetLanguageAcceptsOnlyTheSix) {
    ScopedLanguage guard("en");
    for (const auto& lang : I18n::languages) {
        I18n::setLanguage(lang.code);
        EXPECT_EQ(I18n::language(), lang.code);
    }
    for (const char* code : {"fr", "", "EN", "zh-hant", "zh-Hans"}) {
        I18n::setLanguage("de");
        I18n::setLanguage(code);
        EXPECT_EQ(I18n::language(), "ru") << code;
    }
}

TEST(I18n, TemplateFallsBackToEnglishThenRussianForMissingPositionsOnly) {
    TempDir dir;
    writeCatalogues(dir);
    const auto table = I18n::CatalogTable::load(ResourceBundle(dir.path()));
    const auto* de = table.list("de");
    ASSERT_NE(de, nullptr);
    struct Case {
        int id;
        std::string_view expected;
    } cases[] = {
        {0, "de0"}, // own text
        {1, ""},    // an empty entry is a text: no fallback
        {2, "en2"}, // beyond German, inside English
        {3, ""},    // English entry empty
        {4, "ru4"}, // beyond English, inside Russian
        {5, ""},    // beyond every list
        {-1, ""},   // negative
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.templateText(de, c.id), c.expected) << c.id;
    }
    EXPECT_EQ(table.templateText(nullptr, 0), "en0");
    EXPECT_EQ(table.list("fr"), nullptr);
}

TEST(I18n, MissingOrMalformedCatalogueIsACatalogError) {
    struct Case {
        const char* name;
        const char* file;
        const char* content; // nullptr removes the file
        const char* mentions;
    } cases[] = {
        {"missing", "de.json", nullptr, "de.json"},
        {"not an array", "es.json", R"({"0":"x"})", "es.json"},
        {"not a text", "zh.json", R"(["a", 3])", "position 1"},
        {"malformed", "ru.json", R"(["a",)", "ru.json"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        writeCatalogues(dir);
        if (c.content) {
            dir.write(c.file, c.content);
        } else {
            std::filesystem::remove(dir.path() / c.file);
        }
        try {
            (void)I18n::CatalogTable::load(ResourceBundle(dir.path()));
            ADD_FAILURE() << c.name << ": no error";
        } catch (const CatalogError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

TEST(I18n, SourceMapIsReadStrictly) {
    TempDir dir;
    EXPECT_THROW(I18n::loadSourceMap(ResourceBundle(dir.path())), CatalogError);
    dir.write("source-ids.json", R"({"м": 92, "бар": 100})");
    const auto map = I18n::loadSourceMap(ResourceBundle(dir.path()));
    EXPECT_EQ(map.at("м"), 92);
    for (const char* bad :
         {R"({"м": -1})", R"({"м": "92"})", R"({"м": 1.5})", R"({"м": 99999999999})", R"(["м"])"}) {
        dir.write("source-ids.json", bad);
        EXPECT_THROW(I18n::loadSourceMap(ResourceBundle(dir.path())), CatalogError) << bad;
    }
}

TEST(I18n, SubstitutionFillsPlaceholdersAndLeavesOutMissingOnes) {
    const TextArg ab[] = {TextArg("a"), TextArg("b")};
    const TextArg x[] = {TextArg("x")};
    TextArg eight[8] = {0, 1, 2, 3, 4, 5, 6, TextArg("seventh")};
    struct Case {
        const char* name;
        std::string_view templ;
        TextArgs args;
        std::string_view expected;
    } cases[] = {
        {"reordered", "{1} of {0}", ab, "b of a"},
        {"repeated", "{0}{0}", x, "xx"},
        {"not a placeholder", "{x} { 0} {-1} {0 } {}", x, "{x} { 0} {-1} {0 } {}"},
        {"missing argument", "{0} and {1}.", x, "x and ."},
        {"no arguments", "depth {0}", {}, "depth "},
        {"leading zeros", "{007}", eight, "seventh"},
        {"beyond 64 bits", "<{123456789012345678901234567890}>", ab, "<>"},
        {"unclosed", "{0", x, "{0"},
        {"lone braces", "}{", x, "}{"},
        {"brace before placeholder", "{{0}}", x, "{x}"},
        {"unused arguments", "plain", ab, "plain"},
        {"cyrillic before", "Глубина {0}", x, "Глубина x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(I18n::substitute(c.templ, c.args), c.expected) << c.name;
    }
}

TEST(I18n, ArgumentsKeepTheirKind) {
    const TextArg args[] = {TextArg(12.0), TextArg(12),   TextArg(2.5f),
                            TextArg(true), TextArg(-3LL), TextArg(std::string("t"))};
    EXPECT_EQ(I18n::substitute("{0} {1} {2} {3} {4} {5}", args), "12.0 12 2.5 true -3 t");
}

TEST(I18n, TextUsesTheCurrentLanguageAndUnitSystem) {
    {
        ScopedLanguage lang("en");
        EXPECT_EQ(I18n::text(92), "m");
        EXPECT_EQ(I18n::text(100), "bar");
        ScopedUnits units(UnitSystem::imperial);
        EXPECT_EQ(I18n::text(92), "ft"); // a bare unit word is rewritten to its imperial label
        EXPECT_EQ(I18n::text(98), "L");  // never rewritten
        EXPECT_EQ(I18n::text(2293, "EAN50"),
                  "Your certification allows none of these deco gases; removed: EAN50.");
    }
    EXPECT_EQ(I18n::text(92), "м");
    EXPECT_EQ(I18n::render("de", 98, {}, UnitSystem::imperial), "l");
    EXPECT_EQ(I18n::render("zh-Hant", 1119, {}), "單位");
    EXPECT_EQ(I18n::render("fr", 1119, {}), "Units"); // unknown language reads English
    EXPECT_EQ(I18n::text(-5), "");
    EXPECT_EQ(I18n::text(std::numeric_limits<int>::max()), "");
}

TEST(I18n, NamesAreQuotedWithTheMarksOfEachLanguage) {
    const TextArg names[] = {TextArg("Tx 148 ft"), TextArg("Blue hole")};
    const struct {
        const char* language;
        const char* open;
        const char* close;
    } cases[] = {
        {"en", "\u201c", "\u201d"}, {"ru", "\u00ab", "\u00bb"}, {"de", "\u201e", "\u201c"},
        {"es", "\u00ab", "\u00bb"}, {"zh", "\u201c", "\u201d"}, {"zh-Hant", "\u300c", "\u300d"},
    };
    for (const auto& c : cases) {
        const auto quoted = [&](std::string_view name) {
            return c.open + std::string(name) + c.close;
        };
        // The question before a new plan replaces the open one, and a file that failed.
        const std::string ask = I18n::render(c.language, 2625, names);
        EXPECT_NE(ask.find(quoted("Tx 148 ft")), std::string::npos) << c.language << ": " << ask;
        EXPECT_NE(ask.find(quoted("Blue hole")), std::string::npos) << c.language << ": " << ask;
        const std::string unread = I18n::render(c.language, 626, names);
        EXPECT_NE(unread.find(quoted("Tx 148 ft")), std::string::npos)
            << c.language << ": " << unread;
    }
}

TEST(I18n, SourceTextsMapToTheCurrentLanguage) {
    ScopedLanguage lang("es");
    EXPECT_EQ(I18n::source("бар/мин"), "бар/мин"); // not a catalogue text
    EXPECT_EQ(I18n::source("м/мин"), "m/min");
    EXPECT_EQ(I18n::source("Единицы измерения"), "Unidades");
}

TEST(I18n, CatalogueListsAreParallel) {
    const auto& ru = I18n::catalog("ru");
    for (const auto& lang : I18n::languages) {
        EXPECT_EQ(I18n::catalog(lang.code).size(), ru.size()) << lang.code;
    }
    EXPECT_EQ(&I18n::catalog("xx"), &ru);
}

TEST(I18n, LanguageOfALocale) {
    struct Case {
        const char* locale;
        std::optional<std::string> expected;
    } cases[] = {
        {"zh-Hant-TW", "zh-Hant"},
        {"zh_HK", "zh-Hant"},
        {"zh-Hans-CN", "zh"},
        {"zh", "zh"},
        {"zh-MO", "zh-Hant"},
        {"zh-Hans-TW", "zh"},
        {"de-AT", "de"},
        {"EN_us", "en"},
        {"fr-FR", std::nullopt},
        {"", std::nullopt},
        {"--", std::nullopt},
        {"_ru", "ru"},
        // POSIX names from the environment: the codeset and modifier are no region.
        {"zh_TW.UTF-8", "zh-Hant"},
        {"zh_HK.Big5@x", "zh-Hant"},
        {"de_DE@euro", "de"},
        {"es.UTF-8", "es"},
        {"C.UTF-8", std::nullopt},
        {"sr_RS@latin", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(I18n::appLanguage(c.locale), c.expected) << c.locale;
    }
}

TEST(I18n, StartLanguage) {
    const std::vector<std::string> preferred = {"fr-FR", "de-CH"};
    const std::vector<std::string> none = {"fr", "it-IT"};
    EXPECT_EQ(I18n::startLanguage("fr", preferred, std::nullopt), "de");
    EXPECT_EQ(I18n::startLanguage("fr", preferred, "ru"), "ru");
    EXPECT_EQ(I18n::startLanguage("es", preferred, "ru"), "es");
    EXPECT_EQ(I18n::startLanguage(std::nullopt, none, std::nullopt), "en");
    EXPECT_EQ(I18n::startLanguage(std::nullopt, {}, std::nullopt), "en");
    EXPECT_EQ(I18n::startLanguage("zh-Hant", none, "ru"), "zh-Hant");
}

TEST(I18n, EnvironmentLanguages) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        V expected;
    } cases[] = {
        {"LANG only", "", "", "", "de_AT.UTF-8", V{"de_AT.UTF-8"}},
        {"LANGUAGE first", "zh_TW:fr::en", "", "", "ru_RU.UTF-8",
         V{"zh_TW", "fr", "en", "ru_RU.UTF-8"}},
        {"LC_ALL over LC_MESSAGES over LANG", "", "es_ES", "de_DE", "ru_RU", V{"es_ES"}},
        {"LC_MESSAGES over LANG", "", "", "de_DE", "ru_RU", V{"de_DE"}},
        {"C switches LANGUAGE off", "de", "", "", "C", V{}},
        {"POSIX likewise", "de", "POSIX", "", "de_DE", V{}},
        {"C.UTF-8 keeps LANGUAGE", "ru", "", "", "C.UTF-8", V{"ru", "C.UTF-8"}},
        {"C.UTF-8 alone names nothing", "", "", "", "C.UTF-8", V{"C.UTF-8"}},
        {"nothing set", "de", "", "", "", V{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(I18n::environmentLanguages(c.language, c.lcAll, c.lcMessages, c.lang), c.expected)
            << c.name;
    }
    // The list feeds the start language: a Taiwanese system starts in Traditional Chinese.
    EXPECT_EQ(I18n::startLanguage(std::nullopt,
                                  I18n::environmentLanguages("", "", "", "zh_TW.UTF-8"),
                                  std::nullopt),
              "zh-Hant");
    EXPECT_EQ(I18n::startLanguage(std::nullopt,
                                  I18n::environmentLanguages("fr:de", "", "", "fr_FR.UTF-8"),
                                  std::nullopt),
              "de");
    // A desktop in C.UTF-8 with LANGUAGE=ru starts in Russian, without it in English.
    EXPECT_EQ(I18n::startLanguage(std::nullopt, I18n::environmentLanguages("ru", "", "", "C.UTF-8"),
                                  std::nullopt),
              "ru");
    EXPECT_EQ(I18n::startLanguage(std::nullopt, I18n::environmentLanguages("", "", "", "C.UTF-8"),
                                  std::nullopt),
              "en");
}

TEST(I18n, UserDataMarksAnExistingInstall) {
    TempDir dir;
    EXPECT_FALSE(I18n::hasUserData(dir.path()));
    dir.write("notes.txt", "x");
    EXPECT_FALSE(I18n::hasUserData(dir.path()));
    dir.write("divelog.json", "[]");
    EXPECT_TRUE(I18n::hasUserData(dir.path()));
    EXPECT_FALSE(I18n::hasUserData(dir.path() / "missing"));
}

TEST(I18n, LegacyPhoneLanguageAndBadges) {
    using V = std::vector<std::string>;
    EXPECT_EQ(I18n::legacyPhoneLanguage(V{}), "en");
    EXPECT_EQ(I18n::legacyPhoneLanguage(V{"de-DE", "ru"}), "de");
    EXPECT_EQ(I18n::legacyPhoneLanguage(V{"zh-Hans", "ru"}), "en");
    EXPECT_EQ(I18n::legacyPhoneLanguage(V{"ru-RU"}), "ru");
    EXPECT_EQ(I18n::badge("zh"), "简");
    EXPECT_EQ(I18n::badge("zh-Hant"), "繁");
    EXPECT_EQ(I18n::badge("ru"), "RU");
    EXPECT_EQ(I18n::badge("en"), "EN");
}

TEST(I18n, AppliesTheLanguageToTheSystemPreference) {
    ScopedLanguage lang("zh-Hant");
    MemorySettings settings;
    I18n::applyToSystemLanguages(settings);
    EXPECT_EQ(settings.textListValue("AppleLanguages"), std::vector<std::string>{"zh-Hant"});
}

TEST(I18n, NumbersFollowTheLanguage) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        std::string_view point; // en, zh, zh-Hant
        std::string_view comma; // ru, de, es
    } cases[] = {
        {3.0, "3", "3"},
        {2.5, "2.5", "2,5"},
        {-0.0, "0", "0"},
        {-3.0, "-3", "-3"},
        {0.1 + 0.2, "0.30000000000000004", "0,30000000000000004"},
        {999999999999999.0, "999999999999999", "999999999999999"},
        {1e15, "1000000000000000", "1000000000000000"},
        {1e16, "1e+16", "1e+16"},
        {2.5e15, "2500000000000000", "2500000000000000"},
        {-1.5e-7, "-1.5e-07", "-1,5e-07"},
        {nan, "nan", "nan"},
        {std::numeric_limits<double>::infinity(), "inf", "inf"},
    };
    for (const auto& lang : I18n::languages) {
        ScopedLanguage guard(lang.code);
        const bool comma = lang.code == "ru" || lang.code == "de" || lang.code == "es";
        for (const auto& c : cases) {
            EXPECT_EQ(I18n::number(c.value), comma ? c.comma : c.point)
                << lang.code << " " << c.value;
        }
    }
}

TEST(I18n, DecimalsRoundTiesAwayFromZeroAsWritten) {
    ScopedLanguage lang("en");
    struct Case {
        double value;
        int digits;
        std::string_view expected;
    } cases[] = {
        {2.5, 0, "3"}, // a half goes away from zero, not to the even neighbour
        {3.5, 0, "4"},    {17.24, 1, "17.2"}, {17.26, 1, "17.3"}, {0.125, 2, "0.13"},
        {1.5, 2, "1.50"}, {-0.04, 1, "-0.0"}, {2.0, -3, "2"}, // negative digits are clamped to none
    };
    for (const auto& c : cases) {
        EXPECT_EQ(I18n::decimal(c.value, Digits(c.digits)), c.expected) << c.value;
    }
    ScopedLanguage de("de");
    EXPECT_EQ(I18n::decimal(1.5, Digits(2)), "1,50");
    EXPECT_EQ(I18n::localizeDecimal("1.2.3 and 4.5"), "1,2,3 and 4,5");
}

} // namespace

} // namespace ostrakel_tests::i18n_test_cpp
