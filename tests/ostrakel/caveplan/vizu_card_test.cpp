// Community cave cards, card list rows, proposals and atlas submissions as the server sends
// them: tolerant reading, required identifiers, writing and the fact dictionary.
#include "ostrakel/caveplan/vizu_card.hpp"

#include "ostrakel/caveplan/vizu_atlas_submission.hpp"
#include "ostrakel/caveplan/vizu_card_facts.hpp"
#include "ostrakel/caveplan/vizu_card_proposal.hpp"
#include "ostrakel/caveplan/vizu_card_summary.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "tests/support/checkout_paths.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace ostrakel_tests::vizu_card_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

// fromJson is picked by the empty std::type_identity<T> tag, because overloads cannot differ by
// return type alone. The tests below read through this helper, so a DecodingError thrown inside
// fromJson reaches their EXPECT_THROW unchanged.
template <class T> T read(const json& value) {
    return fromJson(value, std::type_identity<T>{});
}

// Reading a card fails only when the top value is not an object. Inside an object, a member that
// is missing, null, of the wrong type or an unknown word falls back to its default, so one odd
// value from the server does not cost the whole card.
TEST(VizuCard, ReadsAnyObjectTakingDefaultsForWhatDoesNotRead) {
    EXPECT_EQ(read<VizuCard>(json::object()), VizuCard{});

    // Wrong values of several kinds at once: a number sent as text ("4"), a fraction for a count
    // (2.5), a capital letter in a known word ("Verified"), a string where an object belongs
    // (site) and lists with one bad element.
    const VizuCard card = read<VizuCard>(json::parse(R"({
        "status": "Verified", "entryType": "Cenote", "water": "brackish",
        "licence": null, "version": "4", "confirmations": 2.5, "maxDepthM": "deep",
        "points": [{"name": 7}, null], "contributors": ["Ana", 3],
        "site": "Somewhere", "guideRequired": 1, "requiredLevel": "master",
        "sumps": [{"name": "S1", "distanceM": null}], "sources": [{"type": "blog"}],
        "unknown": {"kept": false}})"));
    // Starting from a default card and setting two lists makes the comparison cover every other
    // field as well: contributors ["Ana", 3] gives the default list, not a list holding just
    // "Ana".
    VizuCard expected;
    // Missing numbers become 0, but a null distanceM stays nullopt, so an unknown distance is not
    // mistaken for a distance of zero.
    expected.sumps = {VizuCardSump{"S1", 0, 0, std::nullopt}};
    // "blog" is no known source type, yet the entry is kept as a default source instead of being
    // dropped with its list.
    expected.sources = {VizuCardSource{}};
    EXPECT_EQ(card, expected);

    // A present empty licence stays empty; a point with a bad name but otherwise readable stays.
    const VizuCard kept = read<VizuCard>(json::parse(
        R"({"licence": "", "points": [{"name": 7, "depthM": 12}], "site": {"latitude": "x",
            "name": "Blue", "country": "MT"}})"));
    // Differs from the null licence above, which took the default: an empty string is a readable
    // value and must not be replaced.
    EXPECT_EQ(kept.licence, "");
    // ASSERT rather than EXPECT, because points[0] below would be out of range on an empty list.
    ASSERT_EQ(kept.points.size(), 1u);
    // The bad name 7 turns into an empty string while depthM 12 is kept, so tolerance works inside
    // a point too.
    EXPECT_EQ(kept.points[0], (VizuCardPoint{"", 0, 12, VizuCardPointKind::other, ""}));
    EXPECT_EQ(kept.site.name, "Blue");
    EXPECT_EQ(kept.site.country, "MT");
    // The site is read member by member: the bad latitude becomes 0 without losing the name and
    // country beside it.
    EXPECT_EQ(kept.site.latitude, 0);

    EXPECT_THROW((void)read<VizuCard>(json::array()), DecodingError);
    EXPECT_THROW((void)read<VizuCard>(json("card")), DecodingError);
}

// Writing and reading must agree with each other. An optional without a value leaves its key out
// instead of writing null, which is the opposite of what the fact dictionary does.
TEST(VizuCard, WritesEveryFieldButAbsentOptionalsAndReadsBackEqual) {
    const json defaults = toJson(VizuCard{});
    // Counts the members written for a default card, absent optionals excluded. A new field that
    // is written by default changes this number.
    EXPECT_EQ(defaults.size(), 22u);
    EXPECT_EQ(defaults["site"].size(), 4u);
    EXPECT_EQ(defaults["licence"], "CC-BY-SA-4.0");
    EXPECT_FALSE(defaults.contains("maxDepthM"));

    // If the file cannot be opened the stream yields nothing and json::parse throws, so missing
    // test data fails the test instead of skipping it.
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/account_server/cave_cards.json");
    for (const auto& recorded : json::parse(in)) {
        const VizuCard card = read<VizuCard>(recorded);
        // The card is compared with its own second reading, not with the recorded text, because
        // members the reader ignores or replaces by defaults would not come back.
        EXPECT_EQ(read<VizuCard>(json(toJson(card))), card) << card.id;
    }
}

// The fact dictionary has a fixed set of keys: a value that is not set is present as null, so a
// reader can tell "not known" from a key that does not exist.
TEST(VizuCardFacts, NineteenFactsWithNullsForAbsentValues) {
    const AnyJSON::Object facts = VizuCards::facts(VizuCard{});
    const char* keys[] = {"site",
                          "name",
                          "lang",
                          "entryType",
                          "water",
                          "haloclineDepthM",
                          "entryDepthM",
                          "visibilityNote",
                          "flowNote",
                          "maxDepthM",
                          "typicalDepthMinM",
                          "typicalDepthMaxM",
                          "points",
                          "sumps",
                          "requiredLevel",
                          "guideRequired",
                          "seasonalNotes",
                          "hazards",
                          "sources"};
    // The listed names are distinct, so equal sizes together with the contains checks below prove
    // that the key sets are identical, with no extra fact.
    EXPECT_EQ(facts.size(), std::size(keys));
    for (const char* key : keys) {
        EXPECT_TRUE(facts.contains(key)) << key;
    }
    // The optional values of the card itself. Depths are null here and not 0, which would read as
    // a real depth.
    for (const char* key : {"haloclineDepthM", "entryDepthM", "maxDepthM", "typicalDepthMinM",
                            "typicalDepthMaxM", "requiredLevel"}) {
        EXPECT_TRUE(facts.at(key).isNull()) << key;
    }
    const AnyJSON& site = facts.at("site");
    for (const char* key : {"siteId", "osmId", "wikidataId", "country"}) {
        EXPECT_TRUE(site.find(key)->isNull()) << key;
    }
    // The site has eight facts, four of them null here, while the written card above has only four
    // site members for a default card.
    EXPECT_EQ(site.asObject()->size(), 8u);
    EXPECT_EQ(facts.at("entryType"), AnyJSON("other"));

    // The same facts with values present: enums appear as their text names, and nested entries
    // follow the null rule too, as the sump without a distance shows.
    VizuCard card;
    card.requiredLevel = VizuRuleLevel::techVizu;
    card.sumps = {VizuCardSump{"S", 5, 10, std::nullopt}};
    card.sources = {VizuCardSource{VizuSourceType::wikipedia, "W", "https://w", "2024-01-01"}};
    const AnyJSON::Object set = VizuCards::facts(card);
    EXPECT_EQ(set.at("requiredLevel"), AnyJSON("techVizu"));
    EXPECT_TRUE(set.at("sumps").asArray()->at(0).find("distanceM")->isNull());
    EXPECT_EQ(*set.at("sources").asArray()->at(0).find("type"), AnyJSON("wikipedia"));
}

// A list row is stricter than a card: without a text id it is refused. The four inputs are a
// missing id, a null id, a numeric id and a value that is no object.
TEST(VizuCardSummary, NeedsATextIdAndReadsTheRestTolerantly) {
    for (const char* text : {R"({})", R"({"id": null})", R"({"id": 5})", R"([])"}) {
        EXPECT_THROW((void)read<VizuCardSummary>(json::parse(text)), DecodingError) << text;
    }
    const VizuCardSummary bare = read<VizuCardSummary>(json::parse(R"({"id": "a"})"));
    // The aggregate sets the id alone, so the comparison also checks that the other fields have
    // their defaults.
    EXPECT_EQ(bare, VizuCardSummary{"a"});
    EXPECT_EQ(toJson(bare).size(), 11u);

    const VizuCardSummary row = read<VizuCardSummary>(json::parse(
        R"({"id": "a", "points": [1, 2], "status": "verified", "entryType": "grotto",
            "distanceKm": null, "updatedAt": "2025-01-01", "requiredLevel": "cavern"})"));
    // In a row, points is a number and not a list. The array [1, 2] is therefore unreadable and
    // gives 0, not its length 2.
    EXPECT_EQ(row.points, 0);
    EXPECT_EQ(row.status, VizuCardStatus::verified);
    // "grotto" is not a known entry type and falls back to other, while the known words around it
    // are still read.
    EXPECT_EQ(row.entryType, VizuEntryType::other);
    EXPECT_FALSE(row.distanceKm);
    EXPECT_FALSE(toJson(row).contains("distanceKm"));
    EXPECT_EQ(row.updatedAt, 0);
    EXPECT_EQ(row.requiredLevel, VizuRuleLevel::cavern);
}

// A proposal needs no id, and its state stays plain text: "APPROVED" keeps its capitals because it
// is not matched against a list of known words.
TEST(VizuCardProposal, AnyObjectReadsAndTextsAreKeptAsSent) {
    EXPECT_EQ(read<VizuCardProposal>(json::object()), VizuCardProposal{});
    EXPECT_EQ(toJson(VizuCardProposal{}).size(), 8u);
    const VizuCardProposal p = read<VizuCardProposal>(json::parse(
        R"({"id": 12, "state": "APPROVED", "createdAt": "yesterday", "decidedAt": 5,
            "fields": ["name", null], "kind": "edit"})"));
    EXPECT_EQ(p.id, 12);
    EXPECT_EQ(p.state, "APPROVED");
    EXPECT_EQ(p.createdAt, 0);
    EXPECT_EQ(p.decidedAt, 5);
    // One null among the names discards the whole list, including the readable "name".
    EXPECT_TRUE(p.fields.empty());
    // One member more than the default proposal writes, since an optional is written once it has a
    // value.
    EXPECT_EQ(toJson(p).size(), 9u);
    EXPECT_THROW((void)read<VizuCardProposal>(json(1)), DecodingError);
}

// A submission needs its id. Its state is stored as the text that was sent, and status() turns
// that text into an enum on request, so a state this code does not know survives reading and
// writing.
TEST(VizuAtlasSubmission, ReadsWithDefaultsAndNamesItsState) {
    using VizuAtlasSubmit::State;
    using VizuAtlasSubmit::Submission;
    // stations is sent as the text "12", which is not converted to a number: the result equals a
    // submission holding just the id.
    const Submission bare = read<Submission>(json::parse(R"({"id": "s1", "stations": "12"})"));
    EXPECT_EQ(bare, Submission{"s1"});
    EXPECT_EQ(bare.state, "pending");
    EXPECT_FALSE(toJson(bare).contains("vizuId"));
    EXPECT_THROW((void)read<Submission>(json::parse(R"({"state": "approved"})")), DecodingError);

    const Submission full = read<Submission>(json::parse(
        R"({"id": "s2", "state": "takedown", "vizuId": "v9", "hasPhoto": true, "stations": 31,
            "createdAt": 1, "updatedAt": 2, "reason": "rights_report"})"));
    EXPECT_EQ(read<Submission>(json(toJson(full))), full);
    EXPECT_EQ(full.status(), State::takedown);
    // Matching is exact, including letter case, and anything else maps to unknown rather than to
    // an error.
    EXPECT_EQ(VizuAtlasSubmit::stateOf("Approved"), State::unknown);
    EXPECT_EQ(VizuAtlasSubmit::stateOf("queued"), State::unknown);
    EXPECT_EQ(VizuAtlasSubmit::stateOf("approved"), State::approved);
}

TEST(VizuAtlasSubmission, StatusTextNamesTheStateWithTheReason) {
    // Must come before the cases are built, because their expected texts are taken from the
    // current language as the array is initialised.
    I18n::setLanguage("en");
    // Expected texts come from the catalogue by number, so the test checks which text is chosen
    // and with what detail, and rewording a text does not break it.
    const auto t = [](int id) { return I18n::text(ostrakel::TextId{id}); };
    const auto with = [](int id, const std::string& detail) {
        return I18n::text(ostrakel::TextId{id}, detail);
    };
    // expected is an owning string because some values are built by I18n::text, while the other
    // members point at literals.
    struct Case {
        const char* name;
        const char* state;
        const char* reason;
        std::string expected;
    };
    // A reason is used only for rejected and takedown. It is passed on with its outer spaces ("
    // too short "), a blank one becomes a dash, and the code rights_report is replaced by text
    // 2861. A state that is not recognised is shown as it was sent, without its reason.
    const Case cases[] = {
        {"pending", "pending", "", t(2857)},
        {"approved, reason ignored", "approved", "fine", t(2858)},
        {"rejected with a reason", "rejected", " too short ", with(2859, " too short ")},
        {"rejected, blank reason", "rejected", "   ", with(2859, "\u2014")},
        {"rejected for rights", "rejected", "rights_report", with(2859, t(2861))},
        {"taken down for rights", "takedown", "rights_report", with(2860, t(2861))},
        {"a state of a newer server", "queued", "x", "queued"},
        {"letter case counts", "Approved", "", "Approved"},
    };
    for (const auto& c : cases) {
        // A fresh submission per case, so no state or reason carries over from the one before.
        VizuAtlasSubmit::Submission s{"s"};
        s.state = c.state;
        s.reason = c.reason;
        EXPECT_EQ(VizuAtlasSubmit::statusText(s), c.expected) << c.name;
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_card_test_cpp
