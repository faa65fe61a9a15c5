// Glossary search: folding, names in three languages, and the two groups of results.
#include "ostrakel/help/help_text.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::help_search_test_cpp {

namespace {

using namespace ostrakel;
using HelpText::Catalog;

// Folding lowercases, maps ё to е, turns subscript digits into plain ones, squeezes runs of
// spaces, trims both ends and drops punctuation, combining marks and invalid bytes. A tab is
// dropped as well instead of counting as a space, so "gradient\tfactor" ends up as one word.
// Precomposed letters such as ü and ï keep their marks.
TEST(HelpSearch, Folding) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"  Ёмкость,", "емкость"},
        {"CO₂", "co2"},
        {"H₂O₀", "h2o0"},
        {"ppO2 (PO2)", "ppo2 po2"},
        {"gradient\tfactor", "gradientfactor"},
        {"gradient   factor ", "gradient factor"},
        {"Ünïcödé Straße", "ünïcödé straße"},
        {"Gradient-Factor!", "gradientfactor"},
        {"深度 限制", "深度 限制"},
        {"e\xCC\x81", "e"},
        {"\xFF bad", "bad"},
        {"", ""},
        {" ,.;  ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HelpText::fold(c.text), c.folded) << c.text;
    }
}

// Results within a group follow the order of "glossary" here, so moving an entry changes the
// expected lists below. With deco ahead of ppo2, "oxygen" can show a name match overtaking an
// earlier entry.
const char* const textsFile = R"({
  "languages": ["ru", "en", "de"],
  "ru": {"g.cap.term": "Ёмкость", "g.ppo2.term": "Парциальное давление", "g.deco.term": "Декомпрессия"},
  "en": {"g.cap.term": "Capacity", "g.cap.def": "Water volume of the cylinder.",
         "g.ppo2.term": "Oxygen pressure", "g.ppo2.aliases": "ppO2 (PO2) / partial pressure",
         "g.ppo2.def": "Fraction times pressure.",
         "g.co2.term": "CO₂ retention", "g.co2.def": "Too much carbon dioxide.",
         "g.deco.term": "Stop", "g.deco.def": "A pause where oxygen pressure falls slowly.",
         "g.deco.why": "secretword"},
  "de": {"g.deco.term": "Dekostopp", "g.deco.def": "Eine Pause im Aufstieg."},
  "glossary": {"deco": {}, "cap": {}, "ppo2": {}, "co2": {}}
})";

std::vector<std::string> idsOf(const std::vector<HelpText::Term>& terms) {
    std::vector<std::string> ids;
    for (const auto& t : terms) {
        ids.push_back(t.id);
    }
    return ids;
}

// "oxygen" begins the name of ppo2 and only occurs in the definition of deco, so ppo2 comes first.
// "pressure" begins neither name, so both land in the second group and keep glossary order. Names
// match in any language, as "емкость" does under "en", but definitions match only in the requested
// one: "aufstieg" finds nothing in English. The "why" text is not searched, and a query that folds
// to nothing returns the whole glossary.
TEST(HelpSearch, GroupsNameMatchesBeforeContainedMatches) {
    const Catalog c = Catalog::fromBytes(textsFile, std::nullopt);
    const struct {
        const char* query;
        const char* lang;
        std::vector<std::string> ids;
    } cases[] = {
        {"", "en", {"deco", "cap", "ppo2", "co2"}},
        {" ,; ", "en", {"deco", "cap", "ppo2", "co2"}},
        {"  Ёмкость,", "de", {"cap"}},
        {"емкость", "en", {"cap"}},
        {"CO2", "en", {"co2"}},
        {"co₂", "en", {"co2"}},
        {"po", "en", {"ppo2"}},
        {"partial", "en", {"ppo2"}},
        {"pressure", "en", {"deco", "ppo2"}},
        {"oxygen", "en", {"ppo2", "deco"}},
        {"stop", "de", {"deco"}},
        {"aufstieg", "de", {"deco"}},
        {"aufstieg", "en", {}},
        {"secretword", "en", {}},
        {"декомп", "de", {"deco"}},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(idsOf(c.search(t.query, t.lang)), t.ids) << t.query << " in " << t.lang;
    }
    // German has no term for ppo2, so the requested language falls back to the English name.
    const auto found = c.search("oxygen", "de");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().term, "Oxygen pressure") << "terms come in the requested language";
}

// Only the first hit is compared, so further matches in the shipped glossary do not break a case.
TEST(HelpSearch, ShippedGlossaryFindsTermsInAnyOfTheThreeLanguages) {
    const Catalog& c = Catalog::shared();
    const struct {
        const char* query;
        const char* lang;
        const char* first;
    } cases[] = {
        {"Ёмкость", "de", "capacity"},
        {"емкость", "zh", "capacity"},
        {"CO₂", "es", "co2"},
        {"ppo2", "ru", "ppo2"},
        {"gradient", "zh-Hant", "gradient_factor"},
        {"MOD", "de", "mod"},
        {"rock bottom", "ru", "rock_bottom"},
        {"тримикс", "en", "trimix"},
    };
    for (const auto& t : cases) {
        const auto found = c.search(t.query, t.lang);
        ASSERT_FALSE(found.empty()) << t.query;
        EXPECT_EQ(found.front().id, t.first) << t.query << " in " << t.lang;
    }
}

} // namespace

} // namespace ostrakel_tests::help_search_test_cpp
