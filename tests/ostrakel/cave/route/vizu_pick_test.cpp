// Choosing a cave from the atlas: stored choice, stepping, options with collation, matching
// names, the plan's reference, shortening and the picked-cave lines.
#include "ostrakel/cave/route/vizu_pick.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/settings.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::vizu_pick_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuPick;

namespace {

// Checks the cave picker from the stored choice to the finished summary, against a small catalogue
// built in code. A selection is a country, a region and a cave id, and the levels depend on each
// other from left to right, which stepping and repairing must respect. Lookups return nothing when
// a name is ambiguous or the catalogue is absent. Catalogue spellings serve as keys throughout,
// and display names are derived from them for the language asked for.
VizuAtlasRecord rec(std::string id, std::string name, std::string country, std::string region,
                    std::vector<std::string> aliases = {}) {
    VizuAtlasRecord r{.id = std::move(id),
                      .name = std::move(name),
                      .country = std::move(country),
                      .region = std::move(region)};
    for (auto& a : aliases) {
        r.aliases.push_back({std::move(a)});
    }
    return r;
}

// One constant catalogue, built on first use and shared by the tests. Its records are chosen for
// edge cases: one country with several regions and both scripts, a name starting with Ё, a record
// without a region, and two records where the name of one is an alias of the other.
const VizuAtlasCatalog& catalog() {
    static const VizuAtlasCatalog c(
        {rec("orda", "Орда", "Россия", "Пермский край"),
         rec("dos-ojos", "Dos Ojos", "Мексика", "Кинтана-Роо", {"Sistema Dos Ojos"}),
         rec("abisal", "Абисаль", "Мексика", "Кинтана-Роо"),
         rec("yax", "Ёлочная", "Мексика", "Юкатан"), rec("ela", "Ела", "Мексика", "Кинтана-Роо"),
         rec("nameless", "Безымянная", "Абхазия", ""), rec("twin-a", "Twin", "Франция", "Лот"),
         rec("twin-b", "Other", "Франция", "Лот", {"twin", "Twin"})},
        {});
    return c;
}

// Drops labels and counts so that a test can compare the order of the options alone.
std::vector<std::string> values(const std::vector<Option>& options) {
    std::vector<std::string> out;
    for (const auto& o : options) {
        out.push_back(o.value);
    }
    return out;
}

TEST(VizuPick, StoredSwitchModeAndSelection) {
    MemorySettings defaults;
    // An empty store means switched on, choosing by name, nothing selected.
    EXPECT_TRUE(isOn(defaults));
    EXPECT_EQ(mode(defaults), Mode::name);
    EXPECT_EQ(selection(&catalog(), defaults), Selection::empty());
    defaults.setBool(gateKey, false);
    EXPECT_FALSE(isOn(defaults));
    // The stored word must match exactly, so this capitalised one falls back to the name mode.
    defaults.setText(modeKey, "Country");
    EXPECT_EQ(mode(defaults), Mode::name);
    setMode(Mode::country, defaults);
    EXPECT_EQ(mode(defaults), Mode::country);

    const Selection chosen{"Мексика", "Кинтана-Роо", "ela"};
    save(chosen, defaults);
    EXPECT_EQ(selection(&catalog(), defaults), chosen);
    // Damaged or incomplete stored selections read as empty.
    for (const char* stored : {"{", "[]", R"({"country":"Мексика","region":""})",
                               R"({"country":"Мексика","region":"","vizu":3})"}) {
        // The texts are broken JSON, an array, an object without the cave key and one whose cave
        // is a number. The last two name a country the catalogue has, so an empty result shows
        // that the whole selection is rejected, not just the bad part.
        defaults.setText(selKey, stored);
        EXPECT_EQ(selection(&catalog(), defaults), Selection::empty()) << stored;
    }
}

TEST(VizuPick, StepAndFix) {
    const Selection s{"Мексика", "Кинтана-Роо", "ela"};
    // Setting one level clears those below it, since a region or cave of the old country would not
    // fit the new one.
    EXPECT_EQ(step(s, What::country, "Россия"), (Selection{"Россия", "", ""}));
    // A region cannot be set before a country, so the step changes nothing.
    EXPECT_EQ(step(Selection::empty(), What::region, "Юкатан"), Selection::empty());
    EXPECT_EQ(step(s, What::region, "Юкатан"), (Selection{"Мексика", "Юкатан", ""}));
    EXPECT_EQ(step(s, What::vizu, "abisal"), (Selection{"Мексика", "Кинтана-Роо", "abisal"}));

    // Repair keeps the levels that are valid from the left and clears the rest. An unknown country
    // clears all three, an unknown region keeps the country, and "ela" is dropped under Юкатан
    // because it lies in Кинтана-Роо.
    EXPECT_EQ(fix(Selection{"Гондурас", "x", "y"}, &catalog()), Selection::empty());
    EXPECT_EQ(fix(Selection{"Мексика", "Табаско", "ela"}, &catalog()),
              (Selection{"Мексика", "", ""}));
    EXPECT_EQ(fix(Selection{"Мексика", "Юкатан", "ela"}, &catalog()),
              (Selection{"Мексика", "Юкатан", ""}));
    EXPECT_EQ(fix(s, &catalog()), s);
    // Without a catalogue there is nothing to check against, so even an unknown choice is kept.
    EXPECT_EQ(fix(Selection{"Гондурас", "x", "y"}, nullptr), (Selection{"Гондурас", "x", "y"}));
}

TEST(VizuPick, CavesAndOptionsSortByCollation) {
    std::vector<std::string> ids;
    for (const auto& r : caves(catalog(), "Мексика", "")) {
        ids.push_back(r.id);
    }
    // Russian collation: Cyrillic before Latin (the root order is the reverse), and "Ё" sorts
    // with "Е".
    EXPECT_EQ(ids, (std::vector<std::string>{"abisal", "ela", "yax", "dos-ojos"}));
    EXPECT_EQ(caves(catalog(), "Мексика", "Юкатан").size(), 1u);
    // An empty region stands for the whole country, but an empty country lists no caves, not all
    // of them.
    EXPECT_TRUE(caves(catalog(), "", "").empty());

    const auto ru = countries(catalog(), "ru");
    EXPECT_EQ(values(ru), (std::vector<std::string>{"Абхазия", "Мексика", "Россия", "Франция"}));
    // The count is the number of records in that country: dos-ojos, abisal, yax and ela.
    EXPECT_EQ(ru[1].count, 4);
    // Other languages show their own names, sorted in that language; a country no language
    // names falls back to the English table.
    const auto de = countries(catalog(), "de");
    // The values remain the catalogue's spellings, while the order follows the German labels:
    // Abkhazia, Frankreich, Mexiko, Russland.
    EXPECT_EQ(values(de), (std::vector<std::string>{"Абхазия", "Франция", "Мексика", "Россия"}));
    EXPECT_EQ(de[0].label, "Abkhazia");
    EXPECT_EQ(de[1].label, "Frankreich");

    const auto r = regions(catalog(), "Мексика", "en");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], (Option{"Кинтана-Роо", "Quintana Roo", 3}));
    EXPECT_EQ(r[1].label, "Yucatán");
    // Records without a region still form an option, with an empty value and label, so they are
    // counted.
    EXPECT_EQ(regions(catalog(), "Абхазия", "en"), (std::vector<Option>{{"", "", 1}}));
    // A combined region is translated part by part around the slash, and a part without a
    // translation stays as written.
    EXPECT_EQ(region("Неизвестно / Лот", "en"), "Неизвестно / Lot");
    EXPECT_EQ(region("Лот", "ru"), "Лот");
}

TEST(VizuPick, MatchingNamesAndPlaces) {
    // Case and repeated spaces are ignored, and the match comes through an alias.
    EXPECT_EQ(byName("sistema  dos-OJOS", &catalog())->id, "dos-ojos");
    EXPECT_EQ(byName("twin", &catalog()), std::nullopt); // a name and an alias of another
    EXPECT_EQ(byName("  ", &catalog()), std::nullopt);
    EXPECT_EQ(byName("Орда", nullptr), std::nullopt);

    // Several names may point to one record, and blank ones are skipped. If they point to
    // different records, as in the next check, no record is picked.
    EXPECT_EQ(forPlace("Dos Ojos", {"Sistema Dos Ojos", " \t"}, &catalog())->id, "dos-ojos");
    EXPECT_EQ(forPlace("Dos Ojos", {"Орда"}, &catalog()), std::nullopt);
    EXPECT_EQ(forPlace(" ", {"nowhere"}, &catalog()), std::nullopt);
    DiveSite site;
    site.name = "Орда";
    EXPECT_EQ(forPlace(site, &catalog())->id, "orda");
}

TEST(VizuPick, PlanReferenceAndRecord) {
    VizuPlan plan;
    EXPECT_EQ(reference(&plan), std::nullopt);
    // Choosing on a plan without an entrance creates one with an empty label. A later choice
    // replaces the record id alone, so the label and place id set below survive it.
    plan = choosing(plan, "orda");
    ASSERT_TRUE(plan.entrance);
    EXPECT_EQ(plan.entrance->label, "");
    EXPECT_EQ(reference(&plan), "orda");
    plan.entrance->label = "Main";
    plan.entrance->placeId = "p";
    plan = choosing(plan, "abisal");
    EXPECT_EQ(plan.entrance->label, "Main");
    EXPECT_EQ(plan.entrance->placeId, "p");

    // An empty entrance reference gives way to the atlas route's source.
    plan.entrance->atlasRecordId = "";
    VizuAtlasRoute route;
    route.source.recordId = "ela";
    plan.atlasRoute = route;
    EXPECT_EQ(reference(&plan), "ela");
    EXPECT_EQ(reference(nullptr), std::nullopt);

    // The plan's own reference wins over the site name: "ela" is found although "Орда" would match
    // another record. The second value tells whether the name made the match.
    EXPECT_EQ(atlasRecord(&plan, "Орда", &catalog())->first.id, "ela");
    EXPECT_FALSE(atlasRecord(&plan, "Орда", &catalog())->second);
    // A reference the catalogue lacks gives no record; falling back to the site name could show a
    // different cave from the one chosen.
    VizuPlan missing = choosing(VizuPlan{}, "gone");
    EXPECT_EQ(atlasRecord(&missing, "Орда", &catalog()), std::nullopt);
    const VizuPlan none;
    const auto bySite = atlasRecord(&none, "Орда", &catalog());
    ASSERT_TRUE(bySite);
    EXPECT_TRUE(bySite->second);
    EXPECT_EQ(atlasRecord(&none, "Twin", &catalog()), std::nullopt);
    EXPECT_EQ(atlasRecord(nullptr, "Орда", &catalog()), std::nullopt);
}

TEST(VizuPick, ClipAndLines) {
    EXPECT_EQ(clip("  short \n", 240), "short");
    std::string late(200, 'a');
    late += ". ";
    late += std::string(300, 'b');
    // The sentence ends at character 201, close enough to the limit of 240, so the cut falls there
    // and needs no ellipsis.
    EXPECT_EQ(clip(late, 240), std::string(200, 'a') + ".");
    std::string early(100, 'a');
    early += ". " + std::string(60, 'b') + " " + std::string(200, 'c');
    // Here the only sentence end is at character 101, which would lose too much, so the cut falls
    // at the last space before the limit, after the b's.
    EXPECT_EQ(clip(early, 240), std::string(100, 'a') + ". " + std::string(60, 'b') + "…");
    // Characters are user-perceived: a flag counts once.
    const std::string flags = "🇲🇽🇲🇽🇲🇽";
    // Three flags are six code points but three characters, so a limit of 3 leaves them whole.
    EXPECT_EQ(clip(flags, 3), flags);
    EXPECT_EQ(clip(flags, 2), "🇲🇽🇲🇽…");

    const VizuAtlasRecord r = rec("x", "Орда", "Россия", "Пермский край",
                                  {"Орда", "", "Ordinskaya", "Orda Cave", "Third"});
    // The title adds two further names at most. The alias equal to the name and the empty one are
    // skipped without using up a place, and "Third" no longer fits.
    EXPECT_EQ(rowTitle(r), "Орда · Ordinskaya · Orda Cave");
    EXPECT_EQ(rowTitle(rec("y", "Орда", "Россия", "", {"Орда"})), "Орда");
    EXPECT_EQ(whereLine(r, "ru"), "Пермский край, Россия");
    EXPECT_EQ(whereLine(r, "en"), "Perm Krai, Russia");
    // An empty region leaves no stray comma.
    EXPECT_EQ(whereLine(rec("z", "N", "Абхазия", ""), "ru"), "Абхазия");
    // Most records name their country in English: a Russian screen still reads it in Russian.
    struct Named {
        const char* written;
        const char* lang;
        const char* shown;
    };
    for (const Named& c :
         {Named{"United States", "ru", "Соединенные Штаты"},
          Named{"United States", "en", "United States"}, Named{"Mexico", "de", "Mexiko"},
          Named{"Россия", "es", "Rusia"}, Named{"Czech Republic", "ru", "Чехия"}}) {
        // With an empty region the where line is the country alone, so one expected text serves
        // both calls.
        EXPECT_EQ(country(c.written, c.lang), c.shown) << c.written << " in " << c.lang;
        EXPECT_EQ(whereLine(rec("w", "N", c.written, ""), c.lang), c.shown) << c.written;
    }

    EXPECT_EQ(text("byName", "de"), "Nach Name");
    // An unknown language code falls back to English.
    EXPECT_EQ(text("byName", "xx"), "By name");
    // Order is compared as well as content, so adding, removing or moving a key means changing
    // this list too.
    EXPECT_EQ(keys(),
              (std::vector<std::string>{
                  "byName",     "byCountry", "mine",     "country",   "chooseCountry", "region",
                  "allRegions", "caves",     "none",     "hint",      "fromAtlas",     "byNameNote",
                  "facts",      "asOf",      "unknowns", "maps",      "noMaps",        "sources",
                  "open",       "more",      "noOwn",    "noDepthMap"}));
}

/// A plans layer whose record "r" lists one plan per depth form, in order.
VizuAtlasPlans layerOf(const std::vector<VizuAtlasPlanDepths>& depths) {
    VizuAtlasPlansRecord record{.recordId = "r"};
    std::vector<VizuAtlasPlan> plans;
    for (std::size_t i = 0; i < depths.size(); ++i) {
        // The same id goes into the record's list and the plan itself, which joins the two.
        const std::string id = "p" + std::to_string(i);
        record.plans.push_back({.planId = id});
        plans.push_back({.id = id, .depths = depths[i]});
    }
    return VizuAtlasPlans("1", "d", {record}, plans);
}

TEST(VizuPick, Summary) {
    VizuAtlasRecord r = rec("r", "Orda", "Россия", "", {});
    r.type = "cenote";
    // "missing" has no source in the catalogue, so its line is left out, yet the numbers stay
    // those of the positions here: 1, 3, 4.
    r.sourceIds = {"s1", "missing", "s3", "s4"};
    r.description = std::string(500, 'x');
    r.unknowns = {"  open  ", std::string(200, 'y')};
    for (const char* topic : {"identity", "biology", "history", "geology", "location"}) {
        r.notes.push_back({.topic = topic, .asOf = "2021", .text = topic});
    }
    // A second history note, added last but dated earlier, must replace the one from 2021.
    r.notes.push_back({.topic = "history", .asOf = "1999", .text = "older"});
    VizuAtlasBundle bundle;
    bundle.catalog.emplace(
        std::vector<VizuAtlasRecord>{r},
        std::vector<VizuAtlasSource>{
            {.id = "s1", .title = "One", .rights = "not-cleared", .mapIncluded = true},
            {.id = "s3", .title = "Three", .url = "https://t", .rights = "cc-by"},
            {.id = "s4", .title = "Four", .rights = "cc-by", .mapIncluded = true}});
    bundle.table = VizuAtlasText({{"en", {{"TYPE_CENOTE", "Cenote"}}}}, "ru");
    bundle.plans = layerOf({{.printed = false}});

    const Summary s = summary(r, true, bundle, "de");
    EXPECT_TRUE(s.byName);
    // No German text: English; the country in German; the region stays empty after the " / ".
    EXPECT_EQ(s.placeLine, "Cenote · Russland / ");
    // The bound allows 320 characters and an ellipsis; for the unknowns it is 180 and one.
    EXPECT_LE(graphemeCount(s.description), 321u);
    EXPECT_EQ(s.unknowns.front(), "open");
    EXPECT_LE(graphemeCount(s.unknowns.back()), 181u);
    // Topics in their fixed order, three at most, each its earliest note.
    ASSERT_EQ(s.facts.size(), 3u);
    EXPECT_EQ(s.facts[0], (Fact{"1999", "older"}));
    EXPECT_EQ(s.facts[1].text, "geology");
    EXPECT_EQ(s.facts[2].text, "location");
    // Uncleared rights outweigh an included map, as source 1 has both. Source 3 has no map and
    // becomes a link.
    EXPECT_EQ(s.sources,
              (std::vector<SourceLine>{{1, "One", std::nullopt, "SOURCE_NOT_CLEARED"},
                                       {3, "Three", "https://t", "SOURCE_LINK_ONLY"},
                                       {4, "Four", std::nullopt, "SOURCE_MAP_INCLUDED"}}));
    ASSERT_EQ(s.plans.size(), 1u);
    EXPECT_EQ(s.plans[0].id, "p0");

    // An unknown type shows itself; without a catalogue or layer nothing is listed.
    r.type = "spring";
    const Summary bare = summary(r, false, VizuAtlasBundle{}, "en");
    EXPECT_EQ(bare.placeLine, "spring · Russia / ");
    // The place line names the country as the where line does, in the screen's language.
    r.country = "United States";
    r.region = "Florida";
    EXPECT_EQ(summary(r, false, VizuAtlasBundle{}, "ru").placeLine,
              "spring · Соединенные Штаты / Florida");
    EXPECT_TRUE(bare.sources.empty());
    EXPECT_TRUE(bare.plans.empty());
}

TEST(VizuPick, MapsWithoutDepths) {
    const VizuAtlasText atx;
    // Nothing is set here, so it is unknown whether depths are printed, which differs from a known
    // no; both kinds of sheet are listed.
    const VizuAtlasPlanDepths unknown{};
    const VizuAtlasPlanDepths notPrinted{.printed = false};
    const VizuAtlasPlanDepths metres{.printed = true, .units = "m"};
    struct Case {
        const char* name;
        std::vector<VizuAtlasPlanDepths> depths;
        std::size_t shown;
    } cases[] = {
        {"no sheets", {}, 0},
        {"unknown and not printed", {unknown, notPrinted}, 2},
        {"at most three", {unknown, unknown, notPrinted, unknown}, 3},
        {"one sheet prints depths", {unknown, metres, notPrinted}, 0},
    };
    for (const auto& c : cases) {
        const VizuAtlasPlans layer = layerOf(c.depths);
        // A single sheet with printed depths empties the whole list, even though the others have
        // none.
        EXPECT_EQ(mapsWithoutDepths("r", &layer, atx).size(), c.shown) << c.name;
    }
    EXPECT_TRUE(mapsWithoutDepths("r", nullptr, atx).empty());
    const VizuAtlasPlans layer = layerOf({unknown});
    EXPECT_TRUE(mapsWithoutDepths("other", &layer, atx).empty());
}

} // namespace

} // namespace ostrakel_tests::vizu_pick_test_cpp
