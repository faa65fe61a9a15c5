// The manual: strict and lenient parts of the document, chapter keys, search and fixed texts.
#include "ostrakel/help/manual_text.hpp"

#include "ostrakel/text/units.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::manual_text_test_cpp {

namespace {

using namespace ostrakel;
using ManualText::Chapter;
namespace mt = ostrakel::ManualText;

// Feeds small hand-written JSON manuals to ManualText::decode and checks what becomes of them:
// which mistakes refuse the whole document, which only drop a part of a chapter, which text keys a
// chapter lists, and how lookup and search fall back between languages and units. The wrapper here
// supplies a valid frame, so a test writes only its chapters, as JSON objects joined by commas,
// and a refusal can be traced to them. Its texts are uneven on purpose: some keys exist in one
// language only, and some chapters have keys without any text. The last tests turn to the built-in
// manual and to chapters built in code.
std::string manualWith(const std::string& chapters, const std::string& extra = "") {
    return R"({"schema": "trevanor-manual/1", "sections": ["start", "plan"], "chapters": [)" +
           chapters + R"(], "overview": {"blocks": ["tv", "who", "plat", "soon", "misc"],
           "leads": ["tv"], "who": ["a"], "plat": ["p"], "soon": 2},
           "text": {"en": {"ch.w.title": "Written", "ch.w.s.one.text": "Find the NEEDLE here",
                           "ch.x.title": "Mac only"},
                    "ru": {"ch.w.title": "Написано", "ch.w.summary": "Кратко"}}, "ignored": 1)" +
           extra + "}";
}

// The shared chapter. Only its first step belongs to a group, it asks for two checks and it sets
// no limits; the key lists expected further down depend on all three.
const char* const written =
    R"({"id": "w", "section": "plan", "status": "ready", "check": 2,
        "steps": [{"id": "one", "group": "tv", "cards": ["depth"]}, {"id": "two"}]})";

// Swaps the version for another of the same length and leaves the rest valid, so that the schema
// name alone is the cause of the refusal.
std::string otherSchema() {
    std::string bytes = manualWith(written);
    bytes.replace(bytes.find("manual/1"), 8, "manual/2");
    return bytes;
}

// Decoding has two degrees of strictness. Optional details of the wrong kind are dropped and the
// chapter survives, while a wrong section, wrong platforms or a missing id refuse the whole
// document.
TEST(ManualText, ReadsAndRefusesDocuments) {
    const auto doc = ManualText::decode(manualWith(written));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->chapters.size(), 1u);
    const Chapter& c = doc->chapters[0];
    EXPECT_EQ(c.section, "plan");
    EXPECT_EQ(c.check, 2);
    EXPECT_EQ(c.limits, std::nullopt);
    ASSERT_TRUE(c.steps);
    EXPECT_EQ((*c.steps)[0].cards, (std::vector<std::string>{"depth"}));

    // A section given as null is treated like one left out, and a chapter without a status counts
    // as planned.
    const auto defaults = ManualText::decode(manualWith(R"({"id": "d", "section": null})"));
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->chapters[0].section, "start");
    EXPECT_EQ(defaults->chapters[0].status, "planned");
    EXPECT_TRUE(defaults->chapters[0].platforms.empty());

    // Links, steps and counts of the wrong kind are dropped; the chapter stays.
    const auto lenient = ManualText::decode(manualWith(
        R"({"id": "l", "steps": 3, "cards": "x", "terms": [1], "check": 2.5, "limits": 2.0})"));
    ASSERT_TRUE(lenient);
    const Chapter& l = lenient->chapters[0];
    EXPECT_FALSE(l.steps);
    EXPECT_FALSE(l.cards);
    EXPECT_FALSE(l.terms);
    // Counts have to be whole: 2.5 is dropped, while 2.0 is accepted and read as 2.
    EXPECT_FALSE(l.check);
    EXPECT_EQ(l.limits, 2);
    // One bad step discards the whole list of steps, so a chapter never shows part of its steps as
    // if they were all.
    EXPECT_FALSE(
        ManualText::decode(manualWith(R"({"id": "s", "steps": [{"id": 1}]})"))->chapters[0].steps);

    // Besides wrong chapters, these cover a frame that lacks its texts and overview, a text that
    // is a number, cut-off or empty input, and brackets nested a hundred deep that are balanced
    // yet still refused.
    const std::string broken[] = {
        manualWith(R"({"id": "b", "section": 4})"),
        manualWith(R"({"id": "b", "platforms": "mac"})"),
        manualWith(R"({"section": "plan"})"),
        otherSchema(),
        R"({"schema": "trevanor-manual/1", "sections": [], "chapters": []})",
        R"({"schema": "trevanor-manual/1", "sections": [], "chapters": [], "text": {"en": {"a": 1}},
            "overview": {"blocks": [], "leads": [], "who": [], "plat": [], "soon": 0}})",
        "[",
        "",
        std::string(100, '[') + std::string(100, ']'),
    };
    for (const auto& bytes : broken) {
        EXPECT_FALSE(ManualText::decode(bytes)) << bytes.substr(0, 60);
    }
}

TEST(ManualText, ChapterKeys) {
    const auto doc = ManualText::decode(manualWith(written));
    ASSERT_TRUE(doc);
    // A bare chapter lists just its title and summary, although a document is at hand.
    EXPECT_EQ(ManualText::keys(Chapter{"c"}, &*doc),
              (std::vector<std::string>{"ch.c.title", "ch.c.summary"}));
    // The keys come in reading order: the introduction, a title and a text for each step, then the
    // checks numbered from 1 up to the chapter's count. The heading for limits closes the list
    // even though this chapter sets none.
    EXPECT_EQ(ManualText::keys(doc->chapters[0], &*doc),
              (std::vector<std::string>{"ch.w.title", "ch.w.summary", "ch.w.goal", "ch.w.when",
                                        "ch.w.s.one.title", "ch.w.s.one.text", "ch.w.s.two.title",
                                        "ch.w.s.two.text", "ui.check", "ch.w.check.1",
                                        "ch.w.check.2", "ui.limits"}));

    Chapter overview = doc->chapters[0];
    overview.id = "ov";
    overview.kind = "overview";
    overview.limits = 3;
    // An overview follows the document's blocks in their order. A block named in leads also gets a
    // lead, a step appears under the block its group names, and a count of 2 for "soon" gives two
    // numbered keys. The second step has no group, so it is left out, as are the checks and
    // limits.
    EXPECT_EQ(ManualText::keys(overview, &*doc),
              (std::vector<std::string>{
                  "ch.ov.title", "ch.ov.summary", "ch.ov.goal", "ch.ov.when", "ov.tv.title",
                  "ov.tv.lead", "ch.ov.s.one.title", "ch.ov.s.one.text", "ov.who.title",
                  "ov.who.a.title", "ov.who.a.text", "ov.plat.title", "ov.plat.p.label",
                  "ov.plat.p.text", "ov.soon.title", "ov.soon.1", "ov.soon.2", "ov.misc.title"}));
    // Without a document an overview chapter lists its steps like any other.
    EXPECT_EQ(ManualText::keys(overview, nullptr).size(), 15u);
}

TEST(ManualText, SearchPlatformsAndFallbacks) {
    // The second chapter is limited to iOS, while the first names no platform and so fits all of
    // them.
    const auto doc = ManualText::decode(manualWith(
        std::string(written) + R"(, {"id": "x", "platforms": ["ios"], "status": "sample"})"));
    ASSERT_TRUE(doc);
    const auto ids = [&](std::string_view q, std::string_view lang,
                         std::optional<std::string_view> platform) {
        std::vector<std::string> out;
        for (const auto& c : ManualText::chapters(&*doc, q, lang, platform)) {
            out.push_back(c.id);
        }
        return out;
    };
    // A query of blanks filters nothing, so it is the platform that removes the second chapter
    // here.
    EXPECT_EQ(ids("  \n", "en", ManualText::currentPlatform), (std::vector<std::string>{"w"}));
    EXPECT_EQ(ids("", "en", std::nullopt), (std::vector<std::string>{"w", "x"}));
    EXPECT_EQ(ids("needle", "ru", std::nullopt), (std::vector<std::string>{"w"}))
        << "the English text of a key the language lacks";
    // Case is ignored for Cyrillic letters too, not only for ASCII.
    EXPECT_EQ(ids("НАПИСАНО", "ru", std::nullopt), (std::vector<std::string>{"w"}));
    // English is searched only where the language has no text of its own. This title exists in
    // Russian, so its English wording does not match.
    EXPECT_EQ(ids("Written", "ru", std::nullopt), (std::vector<std::string>{}));
    EXPECT_EQ(ids("ch.w.goal", "en", std::nullopt), (std::vector<std::string>{"w"}))
        << "a key without text is searched as itself";
    EXPECT_TRUE(ManualText::chapters(nullptr, "", "en", std::nullopt).empty());

    // The order of fallback is the language asked for, then English, then the key itself. The
    // summary exists only in Russian, and German readers get the key rather than the Russian text.
    EXPECT_EQ(ManualText::text(&*doc, "ch.w.summary", "de"), "ch.w.summary");
    EXPECT_EQ(ManualText::text(&*doc, "ch.w.title", "de"), "Written");
    EXPECT_EQ(ManualText::text(nullptr, "ch.w.title", "ru"), "ch.w.title");
}

TEST(ManualText, ProseNamingAUnitReadsInTheDiversUnits) {
    std::string bytes = manualWith(written);
    // The new texts go in front of a key that stands in the English block, so Russian has neither
    // of them. The trailing comma keeps the JSON valid. The ".imperial" ending marks the wording
    // for imperial units.
    bytes.insert(
        bytes.find(R"("ch.x.title")"),
        R"("ch.w.s.two.text": "litres used", "ch.w.s.two.text.imperial": "cubic feet used", )");
    const auto doc = ManualText::decode(bytes);
    ASSERT_TRUE(doc);
    {
        // The metric setting ends with this inner block, so the two unit settings do not overlap.
        const tests::ScopedUnits metric(UnitSystem::metric);
        EXPECT_EQ(ManualText::text(&*doc, "ch.w.s.two.text", "en"), "litres used");
    }
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    EXPECT_EQ(ManualText::text(&*doc, "ch.w.s.two.text", "en"), "cubic feet used");
    // Russian lacks both wordings: the English one of the diver's units.
    EXPECT_EQ(ManualText::text(&*doc, "ch.w.s.two.text", "ru"), "cubic feet used");
    EXPECT_EQ(ManualText::text(&*doc, "ch.w.title", "ru"), "Написано");
    // The search reads what the diver reads.
    EXPECT_EQ(ManualText::chapters(&*doc, "cubic feet", "en", std::nullopt).size(), 1u);
    // With imperial units set, the metric wording is not shown and so must not be found either.
    EXPECT_TRUE(ManualText::chapters(&*doc, "litres used", "en", std::nullopt).empty());
}

TEST(ManualText, StatusesFeaturesAndFixedTexts) {
    Chapter c{"c"};
    EXPECT_TRUE(ManualText::isSoon(c));
    for (const char* status : {"acceptance", "ready", "accepted", "sample"}) {
        c.status = status;
        EXPECT_FALSE(ManualText::isSoon(c)) << status;
    }
    // Statuses are compared exactly: a capital letter makes this one unknown, and an unknown
    // status counts as not yet available.
    c.status = "Ready";
    EXPECT_TRUE(ManualText::isSoon(c));

    // Each row holds a feature and the answer expected without and with the isolated flag. The two
    // route plan features are the ones where the flag makes a difference; a missing or unknown
    // feature is not held back in either case.
    const struct {
        std::optional<std::string> feature;
        bool normal;
        bool isolated;
    } features[] = {
        {std::nullopt, false, false}, {"pending", true, true},          {"interview", true, true},
        {"route_plan", true, false},  {"vizu_route_plan", true, false}, {"other", false, false},
    };
    for (const auto& f : features) {
        c.feature = f.feature;
        EXPECT_EQ(ManualText::featureSoon(c, false), f.normal) << f.feature.value_or("-");
        EXPECT_EQ(ManualText::featureSoon(c, true), f.isolated) << f.feature.value_or("-");
    }

    EXPECT_EQ(ManualText::readingText("native.note", "ru"),
              "Режим чтения. Карточки параметров и словарь — по ссылкам в конце главы.");
    EXPECT_EQ(ManualText::readingText("native.note", "de"),
              "Reading mode. Parameter cards and glossary links are at the end of each chapter.");
    // A language tag with a region still finds the Russian text.
    EXPECT_TRUE(ManualText::readingText("ch.overview.when", "ru-RU").starts_with("Начните"));
    // A key without a fixed reading text of its own falls through to the ordinary manual lookup.
    EXPECT_EQ(ManualText::readingText("ch.gas.title", "de"),
              ManualText::text("ch.gas.title", "de"));
}

TEST(ManualText, ShippedManual) {
    const auto& doc = ManualText::document();
    ASSERT_TRUE(doc);
    // The totals match only if no shipped chapter is hidden on the platform the tests run on.
    EXPECT_EQ(ManualText::chapters("", "en", ManualText::currentPlatform).size(),
              doc->chapters.size());
    const auto gas = ManualText::chapters("rock bottom", "en", ManualText::currentPlatform);
    ASSERT_FALSE(gas.empty());
    EXPECT_EQ(gas.front().id, "gas");
    EXPECT_FALSE(ManualText::chapters("сетпойнт", "ru", std::nullopt).empty());
    EXPECT_FALSE(ManualText::pdfURL()) << "no PDF edition is shipped";
}

} // namespace

TEST(ManualText, LinkedCardsAndTermsAreGatheredOnceInCodePointOrder) {
    mt::Chapter chapter;
    chapter.terms = std::vector<std::string>{"ppo2", "mod", "Ä"};
    chapter.cards = std::vector<std::string>{"gf_high"};
    mt::Step first;
    first.terms = std::vector<std::string>{"mod", "cns"};
    mt::Step second;
    second.cards = std::vector<std::string>{"gf_low", "gf_high"};
    // The step in the middle has neither terms nor cards, so absent lists have to be passed over
    // while gathering.
    chapter.steps = std::vector<mt::Step>{first, mt::Step{}, second};
    // "mod" is linked by both the chapter and a step but is listed once. "Ä" comes last because
    // its code point lies above the ASCII letters; a dictionary order would put it first.
    EXPECT_EQ(mt::linkedTerms(chapter), (std::vector<std::string>{"cns", "mod", "ppo2", "Ä"}));
    EXPECT_EQ(mt::linkedCards(chapter), (std::vector<std::string>{"gf_high", "gf_low"}));
    EXPECT_TRUE(mt::linkedTerms(mt::Chapter{}).empty());
}

} // namespace ostrakel_tests::manual_text_test_cpp
