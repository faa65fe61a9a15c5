// Word forms of counted texts in every interface language, and the catalogue's counted texts.
#include "ostrakel/text/plural.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace ostrakel_tests::plural_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::ScopedLanguage;

// A Russian count takes its form from its last digit unless the last two digits are 11 to 14, and
// the sign plays no part. So 101 ends in 01 and is "one", 111 ends in 11 and is "many", and -3 is
// "few" like 3. The Chinese rows give "many" even for 1, and the unknown code "xx" gives "one" for
// 1, as English does.
TEST(Plural, FormsFollowEachLanguagesEndings) {
    struct Case {
        const char* language;
        long long count;
        PluralForm form;
    };
    const Case cases[] = {
        // Russian: the last digit decides, but the teens always take the "many" form.
        {"ru", 1, PluralForm::one},          {"ru", 21, PluralForm::one},
        {"ru", 101, PluralForm::one},        {"ru", 11, PluralForm::many},
        {"ru", 111, PluralForm::many},       {"ru", 2, PluralForm::few},
        {"ru", 4, PluralForm::few},          {"ru", 22, PluralForm::few},
        {"ru", 12, PluralForm::many},        {"ru", 14, PluralForm::many},
        {"ru", 112, PluralForm::many},       {"ru", 0, PluralForm::many},
        {"ru", 5, PluralForm::many},         {"ru", 25, PluralForm::many},
        {"ru", -1, PluralForm::one},         {"ru", -3, PluralForm::few},
        {"ru", LLONG_MIN, PluralForm::many}, // ...808: no overflow on the magnitude
        {"en", 1, PluralForm::one},          {"en", 0, PluralForm::many},
        {"en", 21, PluralForm::many},        {"de", 1, PluralForm::one},
        {"es", 2, PluralForm::many},         {"zh", 1, PluralForm::many},
        {"zh-Hant", 1, PluralForm::many},    {"xx", 1, PluralForm::one},
    };
    for (const auto& c : cases) {
        // All rows share this one check, so the language and count in the message are what
        // identify a failing row; EXPECT lets the remaining rows run.
        EXPECT_EQ(pluralForm(c.language, c.count), c.form) << c.language << " " << c.count;
    }
}

// The form must agree with the figure as the reader sees it, after rounding, not with the raw
// value. 4.5 without decimals has to count as 5, "many"; rounding half to even would give 4 and
// the form "few". NaN and 1e300 have no long long equivalent, so they need an answer that does not
// come from converting them to a count.
TEST(Plural, ShownFiguresTakeTheFormOfTheirNumber) {
    struct Case {
        const char* language;
        double shown;
        // Decimals written on screen, which can change the form of the same value: Russian 1 is
        // "one" with 0 digits but "few" with 1, and English 1 goes from "one" to "many".
        int digits;
        PluralForm form;
    };
    const Case cases[] = {
        {"ru", 0, 0, PluralForm::many},
        {"ru", 1, 0, PluralForm::one},
        {"ru", 2, 0, PluralForm::few},
        {"ru", 5, 0, PluralForm::many},
        {"ru", 11, 0, PluralForm::many},
        {"ru", 21, 0, PluralForm::one},
        {"ru", 22, 0, PluralForm::few},
        {"ru", 21.4, 0, PluralForm::one}, // shown as 21
        {"ru", 4.5, 0, PluralForm::many}, // shown as 5
        // A figure with decimals is a fraction: "0,2 мили", "1,5 мили", even "1,0 мили".
        {"ru", 0.2, 1, PluralForm::few},
        {"ru", 1.5, 1, PluralForm::few},
        {"ru", 1, 1, PluralForm::few},
        {"ru", 5, 1, PluralForm::few},
        {"en", 1, 0, PluralForm::one},
        {"en", 1.5, 1, PluralForm::many},
        {"en", 1, 1, PluralForm::many},
        {"zh", 1, 0, PluralForm::many},
        {"ru", std::nan(""), 0, PluralForm::many},
        {"ru", 1e300, 0, PluralForm::many}, // no count fits: the form of a large one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(figureForm(c.language, c.shown, c.digits), c.form)
            << c.language << " " << c.shown << " (" << c.digits << " decimals)";
    }
}

// Whole sentences are compared because more than the noun changes: the Russian verb is singular
// for 1 and 21 but plural for 3 and 11.
TEST(Plural, CountedCatalogueTextsAgreeWithTheirNumber) {
    struct Case {
        const char* language;
        long long count;
        std::string text;
    };
    const Case cases[] = {
        {"ru", 1, "Похоже, к поездке относится ещё 1 погружение из журнала"},
        {"ru", 3, "Похоже, к поездке относятся ещё 3 погружения из журнала"},
        {"ru", 11, "Похоже, к поездке относятся ещё 11 погружений из журнала"},
        {"ru", 21, "Похоже, к поездке относится ещё 21 погружение из журнала"},
        {"en", 1, "1 more logged dive looks like part of this trip"},
        {"en", 2, "2 more logged dives look like part of this trip"},
        {"de", 1, "1 weiterer Tauchgang aus dem Logbuch scheint zu dieser Reise zu gehören"},
    };
    for (const auto& c : cases) {
        // The counted call takes no language, so this guard must be alive when it runs; one is
        // made for each row.
        ScopedLanguage language(c.language);
        EXPECT_EQ(I18n::counted(TripText::tripSuggestedCount, c.count), c.text)
            << c.language << " " << c.count;
    }
    // Every form is filled in every language, so no count shows an empty line.
    for (const auto& code : I18n::languages) {
        ScopedLanguage language(code.code);
        // These three counts reach the Russian "one", "few" and "many" forms in turn. Looking for
        // the digits is enough to catch an empty form, and it needs no expected sentence per
        // language.
        for (const long long n : {1LL, 2LL, 5LL}) {
            EXPECT_NE(I18n::counted(TripText::tripSuggestedCount, n).find(std::to_string(n)),
                      std::string::npos)
                << code.code << " " << n;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plural_test_cpp
