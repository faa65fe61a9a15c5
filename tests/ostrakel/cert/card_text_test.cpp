// The canonical form of card texts, the edit distance and the rebreather unit families.
#include "ostrakel/cert/card_text.hpp"

#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ostrakel_tests::card_text_test_cpp {

using namespace ostrakel;
using namespace ostrakel::CertificationRules;

// Covers the text helpers used to recognise cards: normalize, which lowercases, splits, rewrites
// and spell-corrects a card text, the edit distance, and the lookup and label of rebreather units.
// The correction is checked twice, by fixed examples and by comparing normalize with a plain
// search over the vocabulary.
TEST(CardText, Normalize) {
    struct Case {
        const char* in;
        const char* out;
    };
    // "Nitorx" is one swap from "nitrox" and is corrected, while "watr" is too short to be touched
    // and "Zzzzzz" is close to nothing. Stars are grouped by at most four, so five give "4 star 1
    // star". Text in letters outside the Latin alphabet leaves an empty string.
    const Case cases[] = {
        {"Advanced Open Water Diver", "advanced open water diver"},
        {"Nitorx", "nitrox"},
        {"Advnced", "advanced"},
        {"Techincal", "technical"},
        {"watr", "watr"},
        {"Zzzzzz", "zzzzzz"},
        {"CMAS \u2605\u2605", "cmas 2 star"},
        {"***", "3 star"},
        {"*****", "4 star 1 star"},
        {"Side-Mount", "sidemount"},
        {"Enriched Air Nitrox (EANx)", "nitrox eanx"},
        {"MOD2", "mod 2"},
        {"Tec40", "tec 40"},
        {"Nitrox & Deco", "nitrox and deco"},
        {"Helitrox+", "helitrox plus"},
        // Two edits away from a long word, and a tie kept by the vocabulary's first entry.
        {"Decompresssionn", "decompression"},
        {"Adventurr", "adventurer"},
        {"Mastr", "master"},
        {"Rebreathers", "rebreather"},
        {"\u041f\u0435\u0449\u0435\u0440\u0430", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalize(c.in), c.out) << c.in;
    }
}

TEST(CardText, Distance) {
    EXPECT_EQ(distance("", "abc"), 3);
    // Swapping two neighbouring letters is one edit; with only inserts, deletes and replacements
    // it would be two.
    EXPECT_EQ(distance("ca", "ac"), 1);
    EXPECT_EQ(distance("abc", "abc"), 0);
    EXPECT_EQ(distance("kitten", "sitting"), 3);
}

// The correction keeps the word the plain edit distance over the whole vocabulary picks, for
// words near and far from every known one.
TEST(CardText, CorrectionAgreesWithDistance) {
    const auto expected = [](const std::string& word) {
        // The comparison below is strict, so words of eight letters or more accept up to two edits
        // and shorter ones a single edit.
        int limit = word.size() >= 8 ? 3 : 2;
        std::string best = word;
        // This pass must finish before the search by distance: a known word is never changed, even
        // if another entry lies one edit away.
        for (const std::string_view known : vocabulary) {
            if (known == word) {
                return word;
            }
        }
        for (const std::string_view known : vocabulary) {
            if (const int d = distance(word, known); d < limit) {
                best = std::string(known);
                // Lowering the limit to the distance just found means a later word must be
                // strictly closer, so on a tie the earlier vocabulary entry stays.
                limit = d;
            }
        }
        return best;
    };
    int checked = 0;
    for (const std::string_view known : vocabulary) {
        const std::string k(known);
        // Near misses of each known word: one letter added, the first lost, the last two lost, and
        // a letter added at both ends.
        std::vector<std::string> words{k + "s", k.substr(1), k.substr(0, k.size() - 2),
                                       "x" + k + "x"};
        if (k.size() > 3) {
            std::string swapped = k;
            std::swap(swapped[1], swapped[2]);
            words.push_back(swapped);
        }
        for (const std::string& w : words) {
            // normalize leaves words of four letters or fewer uncorrected, as "watr" shows, but
            // expected() has no such rule, so comparing them would fail.
            if (w.size() <= 4) {
                continue;
            }
            EXPECT_EQ(normalize(w), expected(w)) << w;
            ++checked;
        }
    }
    // Keeps the test from passing with hardly anything compared, should the vocabulary shrink or
    // the filter grow.
    EXPECT_GT(checked, 200);
}

TEST(CardText, UnitsAndLabels) {
    struct Case {
        const char* text;
        std::optional<std::string> unit;
    };
    const Case cases[] = {
        {"Divesoft Liberty Sidemount", "liberty"},
        {"JJ-CCR", "jj"},
        {"Poseidon MK VI", "poseidon"},
        {"AP Diving Inspiration", "ap"},
        {"Open Water", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unitIn(c.text), c.unit) << c.text;
    }
    tests::ScopedLanguage en("en");
    // No unit gives a translated text, hence the fixed language; an unknown key is shown as it is.
    EXPECT_EQ(unitLabel(std::nullopt), I18n::text(1513));
    EXPECT_EQ(unitLabel("revo"), "rEvo");
    EXPECT_EQ(unitLabel("abc"), "abc");
}

} // namespace ostrakel_tests::card_text_test_cpp
