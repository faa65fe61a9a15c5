// A verdict reads as a verdict in every language: its word is never the level's colour name,
// which on screen looks like an internal key above the headline.
#include "ostrakel/caveplan/vizu_verdict_level.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ostrakel_tests::vizu_verdict_word_test_cpp {

using namespace ostrakel;
using VizuVerdict::Level;

TEST(VizuVerdictWord, NamesTheVerdictNotItsColour) {
    struct Case {
        const char* language;
        std::set<std::string> colours;
    };
    const Case cases[] = {
        {"en", {"green", "yellow", "red", "unknown", "Green", "Yellow", "Red"}},
        {"ru", {"зелёный", "жёлтый", "красный", "Зелёный", "Жёлтый", "Красный"}},
        {"de", {"grün", "gelb", "rot", "Grün", "Gelb", "Rot"}},
        {"es", {"verde", "amarillo", "rojo", "Verde", "Amarillo", "Rojo"}},
        {"zh", {"绿色", "黄色", "红色"}},
        {"zh-Hant", {"綠色", "黃色", "紅色"}},
    };
    for (const auto& c : cases) {
        tests::ScopedLanguage language(c.language);
        std::set<std::string> words;
        for (const Level level : {Level::green, Level::yellow, Level::red, Level::unknown}) {
            const std::string word = VizuVerdict::word(level);
            EXPECT_FALSE(word.empty()) << c.language;
            EXPECT_EQ(c.colours.count(word), 0u) << c.language << ": " << word;
            words.insert(word);
        }
        // Four levels, four words: no two verdicts read alike.
        EXPECT_EQ(words.size(), 4u) << c.language;
    }
}

} // namespace ostrakel_tests::vizu_verdict_word_test_cpp
