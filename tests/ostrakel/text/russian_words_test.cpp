// Russian screens call each thing by one Russian word: the slate is "планшет" everywhere, never a
// borrowed "слейт" in one place and "табличка" in another; the diluent is spelt one way.
#include "ostrakel/text/i18n.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::russian_words_test_cpp {

using namespace ostrakel;

TEST(RussianWords, TheSlateHasOneNameInEveryText) {
    const auto& russian = I18n::catalog("ru");
    const auto& english = I18n::catalog("en");
    int slates = 0;
    for (std::size_t id = 0; id < russian.size(); ++id) {
        const std::string& text = russian[id];
        for (const char* borrowed : {"слейт", "Слейт", "табличк", "Табличк"}) {
            EXPECT_EQ(text.find(borrowed), std::string::npos) << id << ": " << text;
        }
        if (id < english.size() && english[id] == "Slate") {
            EXPECT_EQ(text, "Планшет") << id;
            ++slates;
        }
    }
    // The tab, the button and the sheet all name it.
    EXPECT_GE(slates, 2);
}

TEST(RussianWords, RockBottomIsSaidInRussian) {
    // "резерв на двоих (rock bottom)" left the English term in the sentence beside its own
    // Russian name; the glossary and the help's search words keep it, no screen text does.
    const auto& russian = I18n::catalog("ru");
    for (std::size_t id = 0; id < russian.size(); ++id) {
        EXPECT_EQ(russian[id].find("rock bottom"), std::string::npos) << id << ": " << russian[id];
    }
}

TEST(RussianWords, TheDiluentHasOneSpellingInEveryText) {
    const auto& russian = I18n::catalog("ru");
    int diluents = 0;
    for (std::size_t id = 0; id < russian.size(); ++id) {
        const std::string& text = russian[id];
        for (const char* other : {"дилуент", "Дилуент"}) {
            EXPECT_EQ(text.find(other), std::string::npos) << id << ": " << text;
        }
        diluents += text.find("илюент") != std::string::npos ? 1 : 0;
    }
    EXPECT_GE(diluents, 10);
}

TEST(RussianWords, NarcoticAndOperatingDepthsKeepTheirOneAbbreviation) {
    // One gas read "ЭНГ 21 м" on its set's card and "END 21 м" on its cylinder's card: two names
    // for one figure read as two figures. The Latin END and MOD stand beside ppO₂ and CNS.
    const auto& russian = I18n::catalog("ru");
    struct Term {
        const char* kept;
        std::vector<const char*> others;
        int least;
    };
    const Term terms[] = {{"END", {"ЭНГ", "ЭЭГ"}, 10}, {"MOD", {"МОД", "МРГ", "МДГ"}, 5}};
    for (const auto& term : terms) {
        int uses = 0;
        for (std::size_t id = 0; id < russian.size(); ++id) {
            const std::string& text = russian[id];
            for (const char* other : term.others) {
                EXPECT_EQ(text.find(other), std::string::npos) << id << ": " << text;
            }
            uses += text.find(term.kept) != std::string::npos ? 1 : 0;
        }
        EXPECT_GE(uses, term.least) << term.kept;
    }
}

} // namespace ostrakel_tests::russian_words_test_cpp
