/*
 * Checks how a message template gets its arguments and how its English form finds a translation. A
 * template built from a pattern and arguments is resolved through a table parsed from JSON, keyed
 * by the unfilled English pattern, so arguments go in after the translation is chosen. The tables
 * are built in the tests, apart from one lookup in the default one.
 */
#include "ostrakel/guided/prov_l10n.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::prov_l10n_test_cpp {

namespace {

using ostrakel::ProvTemplate;
namespace ProvL10n = ostrakel::ProvL10n;

TEST(ProvTemplate, FillsPlaceholdersHighestFirst) {
    EXPECT_EQ(ProvTemplate("Depth {0}").text(), "Depth {0}") << "a literal keeps its braces";
    EXPECT_EQ(ProvTemplate("Suggestion: {0}, because {1}", {"EAN32", "deco"}).text(),
              "Suggestion: EAN32, because deco");
    EXPECT_EQ(ProvTemplate("{0}{1}", {"a", "b"}).text(), "ab");
    // An argument holding a lower placeholder is filled by that lower argument.
    EXPECT_EQ(ProvTemplate("{1} and {0}", {"x", "{0}"}).text(), "x and x");
    // Index 2 has no argument, so its placeholder stays in the text as written.
    EXPECT_EQ(ProvTemplate("{0} {2}", {"only"}).text(), "only {2}");
}

TEST(ProvL10n, ParseKeepsLaterEntryAndRefusesMalformedDocuments) {
    // Entries without "en" have no key and are dropped; the second "Plan" replaces the first,
    // leaving one row.
    const auto table = ProvL10n::parse(R"([{"en":"Plan","de":"Alt"},{"ru":"x"},{},
                                          {"en":"Plan","de":"Plan","es":""}])");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at("Plan").at("de"), "Plan");
    for (const char* bad : {"{}", R"([1])", R"([{"en":1}])", "not json", ""}) {
        EXPECT_TRUE(ProvL10n::parse(bad).empty()) << bad;
    }
}

TEST(ProvL10n, LocalizedFallsBackToEnglish) {
    // The empty "es" text must count as missing, and "de-CH" is not shortened to "de".
    const auto table = ProvL10n::parse(R"([{"en":"Stop at {0}","de":"Stopp bei {0}","es":"",
                                           "ru":"Остановка {0}"}])");
    const ProvTemplate stop("Stop at {0}", {"6 m"});
    struct Case {
        const char* language;
        const char* expected;
    };
    for (const auto& c :
         {Case{"de", "Stopp bei 6 m"}, Case{"en", "Stop at 6 m"}, Case{"es", "Stop at 6 m"},
          Case{"zh", "Stop at 6 m"}, Case{"de-CH", "Stop at 6 m"}, Case{"ru", "Остановка 6 m"}}) {
        EXPECT_EQ(ProvL10n::localized(stop, c.language, table), c.expected) << c.language;
    }
    EXPECT_EQ(ProvL10n::localized(ProvTemplate("Unknown"), "de", table), "Unknown");
}

TEST(ProvL10n, RussianPairNeverConsultsTheTable) {
    EXPECT_EQ(
        ProvL10n::s(ProvTemplate("Глубина {0}", {"30"}), ProvTemplate("Depth {0}", {"30"}), "ru"),
        "Глубина 30");
    EXPECT_EQ(ProvL10n::s("Отмена", "Cancel", "de"), "Abbrechen") << "the shipped table";
    EXPECT_EQ(ProvL10n::s("Отмена", "Cancel", "en"), "Cancel");
}

} // namespace

} // namespace ostrakel_tests::prov_l10n_test_cpp
