// Finding atlas places: the two name searches, the list filter, Russian region order and the
// parts of a place's card.
#include "ostrakel/atlas/vizu_atlas_search.hpp"

#include "ostrakel/atlas/vizu_atlas_country.hpp"
#include "tests/support/atlas_bundle_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_atlas_search_test_cpp {

using namespace ostrakel;

namespace {

// Checks how atlas records are found, from normalizing text up to filtering a whole catalogue.
// Records made by place(), or taken from the shared bundle fixture, are handed to static VizuAtlas
// functions, and the answers are compared as whole values, so order counts as well as content. Two
// matchers are kept apart: matches tests word prefixes in normalized text, while matchedBy also
// crosses scripts and names the field that answered. The filter tests reduce the returned records
// to ids through a local helper, and the last test covers the parts and text keys of a place's
// card.
VizuAtlasRecord place(std::string id, std::string name, std::string country, std::string region,
                      std::vector<std::string> aliases = {}) {
    VizuAtlasRecord r{.id = std::move(id),
                      .name = std::move(name),
                      .country = std::move(country),
                      .region = std::move(region),
                      .type = "vizu"};
    // The vector was passed by value, so its strings can be moved out. Just the alias name is
    // filled in; the other alias members keep their defaults.
    for (auto& alias : aliases) {
        r.aliases.push_back({.name = std::move(alias)});
    }
    return r;
}

TEST(VizuAtlasSearch, WordPrefixMatch) {
    // The curly apostrophe vanishes while the hyphen splits, giving "leau vive". That is why "leau
    // v" matches and "eau", which starts inside a word, does not.
    const VizuAtlasRecord eau = place("e", "L\u2019Eau-Vive", "France", "Lot", {"Grotte Bleue"});
    struct Case {
        const char* query;
        bool match;
    } cases[] = {{"vive", true}, {"leau v", true}, {"eau", false},    {"   ", true},
                 {"l", true},    {"BLEU", true},   {"vive x", false}, {"gro bl", false}};
    // The query is one phrase anchored at a word start, not a set of separate prefixes: "gro bl"
    // fails on "grotte bleue" although both pieces begin a word there. A blank query matches.
    for (const Case& c : cases) {
        EXPECT_EQ(VizuAtlas::matches(eau, c.query), c.match) << c.query;
    }
    // Case, punctuation and runs of spaces all fold away, leaving single spaces and none at the
    // ends.
    EXPECT_EQ(VizuAtlas::normalize("  Grotte   du  Loup-Garou (2)  "), "grotte du loup garou 2");
    // Ё folds to е and й to и, so a query typed without the marks compares equal.
    EXPECT_EQ(VizuAtlas::normalize("Ёлка Йод"), "елка иод");
}

TEST(VizuAtlasSearch, TransliteratingMatchSaysWhatMatched) {
    const VizuAtlasRecord orda = place("vizu-orda", "Орда", "Россия", "Пермский край");
    const VizuAtlasRecord eau = place("e", "Emergence", "France", "Lot", {"Ressel"});
    // The answer is the kind of field that matched, or nullopt. A blank or one-letter query finds
    // nothing here, unlike in matches. "ress" hits the alias Ressel as written and is reported as
    // "name", while the Cyrillic "Рессел" is reported as "alias". "Ordynskaya" is found although
    // this record was built without aliases.
    struct Case {
        const VizuAtlasRecord* record;
        const char* query;
        std::optional<std::string> answer;
    } cases[] = {
        {&orda, "orda", "name"},      {&orda, "Ordynskaya", "alias"}, {&orda, "permskii", "region"},
        {&orda, "Russia", "country"}, {&orda, "россия", "country"},   {&orda, "o", std::nullopt},
        {&orda, "   ", std::nullopt}, {&eau, "ress", "name"},         {&eau, "Рессел", "alias"},
        {&eau, "emer", "name"},       {&eau, "mexico", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VizuAtlas::matchedBy(*c.record, c.query), c.answer) << c.query;
    }
    EXPECT_FALSE(VizuAtlas::matches(orda, "orda"))
        << "the word-prefix search does not transliterate";
    // Only the first characters of a long query count.
    EXPECT_EQ(VizuAtlas::matchedBy(orda, "orda" + std::string(200, 'x')), std::nullopt);
}

TEST(VizuAtlasSearch, RegionsInRussianOrder) {
    // Repeats collapse to one entry, and Cyrillic names come before Latin ones, each group in its
    // own alphabet.
    EXPECT_EQ(VizuAtlas::ruSorted({"Пермь", "Quintana Roo", "Архангельск", "Пермь", "Lot"}),
              (std::vector<std::string>{"Архангельск", "Пермь", "Lot", "Quintana Roo"}));
    // Two places share Пермский край, so the region lists below must also remove duplicates.
    const VizuAtlasCatalog catalog({place("a", "A", "Россия", "Пермский край"),
                                    place("b", "B", "Mexico", "Quintana Roo"),
                                    place("c", "C", "Россия", "Архангельская область"),
                                    place("d", "D", "Россия", "Пермский край")},
                                   {});
    EXPECT_EQ(VizuAtlas::regionsFor(catalog, "Россия"),
              (std::vector<std::string>{"Архангельская область", "Пермский край"}));
    // An empty country means no restriction: four places lie in three distinct regions.
    EXPECT_EQ(VizuAtlas::regionsFor(catalog, "").size(), 3u);
}

TEST(VizuAtlasSearch, CountryFilterTakesEverySpellingInTheLanguagesOrder) {
    // Places a and b are one country under two spellings, as are c and d in two scripts. Atlantis
    // is no real country, so it shows how an unrecognized name is treated.
    const VizuAtlasCatalog catalog(
        {place("a", "A", "Czech Republic", "Olomouc Region"), place("b", "B", "Czechia", "Moravia"),
         place("c", "C", "Россия", "Пермский край"),
         place("d", "D", "Russia", "Архангельская область"), place("e", "E", "Hungary", "Budapest"),
         place("f", "F", "Atlantis", "Deep")},
        {});
    using C = VizuAtlas::CountryChoice;
    // Each choice pairs a label in the asked language with the spelling used for filtering, here
    // that of the country's earliest record: "Czech Republic" from a, not "Czechia" from b.
    // Atlantis keeps its own name in every language, and follows the native names in the Russian
    // and Chinese lists.
    struct Case {
        const char* language;
        std::vector<C> choices;
    } const cases[] = {
        {"en",
         {{"Atlantis", "Atlantis"},
          {"Czechia", "Czech Republic"},
          {"Hungary", "Hungary"},
          {"Russia", "Россия"}}},
        {"ru",
         {{"Венгрия", "Hungary"},
          {"Россия", "Россия"},
          {"Чехия", "Czech Republic"},
          {"Atlantis", "Atlantis"}}},
        {"de",
         {{"Atlantis", "Atlantis"},
          {"Russland", "Россия"},
          {"Tschechien", "Czech Republic"},
          {"Ungarn", "Hungary"}}},
        // Pinyin order (E, J, X), not the order of the characters' code points.
        {"zh",
         {{"俄罗斯", "Россия"},
          {"捷克", "Czech Republic"},
          {"匈牙利", "Hungary"},
          {"Atlantis", "Atlantis"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VizuAtlas::countryChoices(catalog, c.language), c.choices) << c.language;
    }
    const auto ids = [&](const std::string& country) {
        std::vector<std::string> out;
        // No plan layer is needed because the plan criterion is left empty.
        for (const auto* record : VizuAtlas::filter(catalog, {.country = country}, nullptr)) {
            out.push_back(record->id);
        }
        return out;
    };
    using V = std::vector<std::string>;
    // Each spelling reaches the places under every other one, and no other country's.
    EXPECT_EQ(ids("Czech Republic"), (V{"a", "b"}));
    EXPECT_EQ(ids("Czechia"), (V{"a", "b"}));
    EXPECT_EQ(ids("Россия"), (V{"c", "d"}));
    EXPECT_EQ(ids("Atlantis"), V{"f"});
    // An unrecognized country is compared by its exact name, so a near miss finds nothing.
    EXPECT_EQ(ids("Atlantic"), V{});
    // The region list accepts other spellings as well: "Russia" also reaches c, which is filed
    // under Россия.
    EXPECT_EQ(VizuAtlas::regionsFor(catalog, "Russia"),
              (V{"Архангельская область", "Пермский край"}));
    EXPECT_TRUE(VizuAtlas::sameCountry("Czechia", "Czech Republic"));
    // An unrecognized name still equals itself, while an empty one does not stand for a known
    // country.
    EXPECT_TRUE(VizuAtlas::sameCountry("Atlantis", "Atlantis"));
    EXPECT_FALSE(VizuAtlas::sameCountry("Atlantis", "Czechia"));
    EXPECT_FALSE(VizuAtlas::sameCountry("", "Czechia"));
}

TEST(VizuAtlasSearch, FilterAndPlanFilter) {
    const VizuAtlasBundle bundle = tests::atlasBundleFixture();
    // The reference and the pointer below look into bundle, so bundle has to outlive both.
    const VizuAtlasCatalog& catalog = *bundle.catalog;
    const VizuAtlasPlans* plans = &*bundle.plans;
    const auto ids = [&](const VizuAtlas::Filter& f, const VizuAtlasPlans* layer) {
        std::vector<std::string> out;
        for (const auto* record : VizuAtlas::filter(catalog, f, layer)) {
            out.push_back(record->id);
        }
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(ids({}, plans), (V{"cave-a", "cave-b", "cave-c", "vizu-orda"}));
    // Its extra search name "Ordynskaya cave" finds the Orda too.
    EXPECT_EQ(ids({.query = "cave"}, plans), (V{"cave-a", "cave-b", "cave-c", "vizu-orda"}));
    EXPECT_EQ(ids({.query = "cave b"}, plans), V{"cave-b"});
    EXPECT_EQ(ids({.query = "orda"}, plans), V{"vizu-orda"});
    // A set that is present but empty excludes every place, whereas leaving ids out, as in the
    // first check, excludes none.
    EXPECT_EQ(ids({.ids = std::set<std::string>{}}, plans), V{});
    EXPECT_EQ(ids({.ids = std::set<std::string>{"cave-b"}}, plans), V{"cave-b"});
    EXPECT_EQ(ids({.plan = "passages"}, plans), (V{"cave-a", "cave-b", "vizu-orda"}));
    EXPECT_EQ(ids({.plan = "embedded"}, plans), V{"cave-a"});
    EXPECT_EQ(ids({.plan = "geometry+depths"}, plans), V{});
    // A plan criterion needs the layer to be judged; without it no place passes, just as with an
    // unknown criterion.
    EXPECT_EQ(ids({.plan = "passages"}, nullptr), V{});
    EXPECT_EQ(ids({.plan = "nonsense"}, plans), V{});
    // An empty criterion passes even when there is no layer.
    EXPECT_TRUE(VizuAtlas::planMatches(nullptr, "cave-a", ""));
}

TEST(VizuAtlasSearch, CardPartsAndKeys) {
    const VizuAtlasBundle bundle = tests::atlasBundleFixture();
    using P = VizuAtlas::CardPart;
    // This is the order of the parts on the card, and the vector comparison enforces it.
    const std::vector<P> all{P::actions, P::plans, P::schemes, P::reference, P::saved, P::more};
    EXPECT_EQ(VizuAtlas::cardParts(&*bundle.plans, *bundle.catalog->record("cave-a")), all);
    // The no-plans notice is added in front and replaces nothing.
    std::vector<P> withNoPlans{P::noPlans};
    withNoPlans.insert(withNoPlans.end(), all.begin(), all.end());
    EXPECT_EQ(VizuAtlas::cardParts(&*bundle.plans, *bundle.catalog->record("cave-c")), withNoPlans);
    // Without a plan layer the notice is left out, although the same place gets it when the layer
    // is there.
    EXPECT_EQ(VizuAtlas::cardParts(nullptr, *bundle.catalog->record("cave-c")), all);
    // Working on a copy keeps the fixture's record unchanged. One map id is enough to remove the
    // notice.
    VizuAtlasRecord mapped = *bundle.catalog->record("cave-c");
    mapped.maps = {"m1"};
    EXPECT_EQ(VizuAtlas::cardParts(&*bundle.plans, mapped), all);
    EXPECT_EQ(VizuAtlas::cardPartFrom("schemes"), P::schemes);
    // Part names are matched with their case.
    EXPECT_EQ(VizuAtlas::cardPartFrom("Schemes"), std::nullopt);
    EXPECT_EQ(VizuAtlas::rawValue(VizuAtlas::CardFolded::plansSummary), "plansSummary");
    EXPECT_EQ(VizuAtlas::cardFoldedFrom("sources"), VizuAtlas::CardFolded::sources);
    EXPECT_EQ(VizuAtlas::verificationKey("field-verified"), "VER_FIELD");
    // A value without a key of its own comes back unchanged.
    EXPECT_EQ(VizuAtlas::verificationKey("other"), "other");
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_search_test_cpp
