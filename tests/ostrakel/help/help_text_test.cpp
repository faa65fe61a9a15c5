// The help catalogue: reading both files in key order, lookups with fallback, placeholders.
#include "ostrakel/help/help_text.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::help_text_test_cpp {

namespace {

using namespace ostrakel;
using HelpText::Catalog;
using HelpText::Mode;

// The odd entries are deliberate input: a number where a text belongs, repeated keys, an empty
// German text, a glossary entry and a tour that are not objects or lists. The tests below rely on
// each of them, so tidying this text would remove cases.
const char* const textsFile = R"({
  "languages": ["ru", "en", "de", "ru"],
  "ru": {"a": "ру", "only.ru": "только", "p.gf.title": "ГФ", "x": 5, "dup": "первый", "dup": "второй"},
  "en": {"a": "en", "p.gf.title": "GF low", "p.gf.what": "What", "fill": "{0} and {1}, {01}",
         "braces": "{x} {-1} { 0} {0}", "src.b": "Book", "tour.t.1.title": "One",
         "tour.t.2.text": "Two"},
  "de": {"a": "", "empty": ""},
  "params": {"gf": {"src": ["b", "missing"], "see": ["ndl"]}, "ghost": {"src": ["b"]}},
  "glossary": {"ndl": {"see": ["deco"]}, "deco": 3, "ndl": {"see": ["other"]}},
  "tours": {"t": [{"anchor": "gf"}, {"anchor": 4}, "step"], "flat": "no", "t": []},
  "keys": ["a", 1, "b"], "sources": ["b"], "unverified": ["x"]
})";

// Mode names in the wrong case, ids that are not strings and entries of the wrong type sit beside
// valid ones, to show that a bad entry is dropped without losing its neighbours.
const char* const screensFile = R"({
  "params": {
    "gf": {"field": "settings.model", "modes": ["oc", "OC", "ccr", "nope"],
           "impact": {"step": 5, "min": "1", "alts": ["a", 1.50, true, null, {}], "bool": 1,
                      "unit": "pctInt", "delta": true}},
    "plain": {"modes": ["rec"], "impact": 7},
    "skipped": [],
    "twice": {"field": "first"},
    "twice": {"field": "second", "modes": ["vizu"]}
  },
  "screens": [
    {"id": "s", "mode": "oc", "params": ["gf", 3, "plain", "twice"], "tour": "t",
     "absent": {"macos": ["plain"], "macos": ["gf"]}, "verdict": true, "step": "x"},
    {"id": "upper", "mode": "OC"},
    {"id": 7, "mode": "oc"},
    {"id": "s", "mode": "ccr", "params": []},
    "not a screen"
  ]
})";

// Built once on first use and shared by the tests as a const object, so no test can change what
// another one reads.
const Catalog& fixture() {
    static const Catalog catalog = Catalog::fromBytes(textsFile, screensFile);
    return catalog;
}

// A text is looked up in the requested language, then in English, then in Russian: "es" gets the
// English "a", while "only.ru" is reached from German. If no language has it, the key itself
// becomes the text and its placeholders are still filled, which is why "no.such {0}" loses its
// ending. Of a repeated text key the first value counts.
TEST(HelpText, LookupFallsBackByPresenceThenToTheKey) {
    const Catalog& c = fixture();
    EXPECT_EQ(c.render("de", "only.ru", {}), "только");
    EXPECT_EQ(c.render("de", "a", {}), "") << "a present empty text does not fall back";
    EXPECT_EQ(c.render("es", "a", {}), "en");
    EXPECT_EQ(c.render("ru", "dup", {}), "первый");
    EXPECT_EQ(c.render("ru", "x", {}), "x") << "a number is no text";
    EXPECT_EQ(c.render("en", "no.such {0}", {}), "no.such ");
    // A key held only in Russian counts as present, one held only in English does not.
    EXPECT_TRUE(c.has("only.ru"));
    EXPECT_FALSE(c.has("fill"));
    EXPECT_EQ(c.languages(), (std::vector<std::string>{"ru", "en", "de", "ru"}));
}

// The imperial wording lives under the same key with ".imperial" added. Both keys are tried within
// one language before the next language is asked: German has "rate" but no imperial form, so it
// gives "15 l/min" and not the English "0.5 cu ft/min".
TEST(HelpText, ProseNamingAUnitReadsInTheDiversUnits) {
    const Catalog c = Catalog::fromBytes(R"({
      "languages": ["ru", "en", "de"],
      "ru": {"rate": "15 л/мин", "rate.imperial": "0,5 куб. фт/мин", "plain": "просто"},
      "en": {"rate": "15 L/min", "rate.imperial": "0.5 cu ft/min", "plain": "plain",
             "only.en": "{0} litres", "only.en.imperial": "{0} cu ft"},
      "de": {"rate": "15 l/min"}
    })",
                                         std::nullopt);
    struct Case {
        UnitSystem units;
        const char* language;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {UnitSystem::metric, "en", "rate", "15 L/min"},
        {UnitSystem::imperial, "en", "rate", "0.5 cu ft/min"},
        {UnitSystem::imperial, "ru", "rate", "0,5 куб. фт/мин"},
        // A language's own wording before another language's imperial one.
        {UnitSystem::imperial, "de", "rate", "15 l/min"},
        {UnitSystem::imperial, "de", "only.en", "7 cu ft"},
        {UnitSystem::metric, "de", "only.en", "7 litres"},
        // A text without a variant reads the same in both systems.
        {UnitSystem::imperial, "ru", "plain", "просто"},
        {UnitSystem::imperial, "en", "no.such", "no.such"},
    };
    // Every case gets this argument; texts without a placeholder simply ignore it.
    const HelpText::Arg seven[] = {TextArg(7)};
    for (const auto& k : cases) {
        // render has no parameter for units, so the system must be set before the call, separately
        // for each case.
        const tests::ScopedUnits units(k.units);
        EXPECT_EQ(c.render(k.language, k.key, seven), k.text) << k.language << " " << k.key;
    }
}

// An index past the end and an argument that is nullopt both leave nothing behind. {01} is read as
// index 1, so it repeats the second argument.
TEST(HelpText, PlaceholdersTakeTheirArgumentOrVanish) {
    const Catalog& c = fixture();
    const HelpText::Arg one[] = {TextArg("x")};
    EXPECT_EQ(c.render("en", "fill", one), "x and , ");
    const HelpText::Arg absentFirst[] = {std::nullopt, TextArg("y")};
    EXPECT_EQ(c.render("en", "fill", absentFirst), " and y, y");
    const HelpText::Arg kinds[] = {TextArg(3), TextArg(2.5)};
    EXPECT_EQ(c.render("en", "fill", kinds), "3 and 2.5, 2.5");
    // A double keeps its decimal part even when whole, giving "3.0", while the int 3 above gives
    // "3". Braces around anything but plain digits are ordinary text and stay.
    const HelpText::Arg whole[] = {TextArg(3.0)};
    EXPECT_EQ(c.render("en", "braces", whole), "{x} {-1} { 0} 3.0");
    // The key is missing, so it serves as its own template. An index too large for any integer
    // type vanishes like every other index without an argument, instead of overflowing into a
    // valid one.
    const HelpText::Arg huge[] = {TextArg("z")};
    EXPECT_EQ(c.render("en", "{99999999999999999999999}{0}", huge), "z");
}

// The id list repeats "twice" because it mirrors the file, but a lookup by id gives the later
// entry. Texts, glossary terms and tours go the other way and keep the first duplicate.
TEST(HelpText, ParamsKeepFileOrderAndTheLaterDuplicateWins) {
    const Catalog& c = fixture();
    EXPECT_EQ(c.paramIds(), (std::vector<std::string>{"gf", "plain", "twice", "twice"}));
    ASSERT_NE(c.param("twice"), nullptr);
    EXPECT_EQ(c.param("twice")->field, "second");
    EXPECT_EQ(c.param("skipped"), nullptr);
    EXPECT_EQ(c.param("ghost"), nullptr) << "text entries alone make no parameter";

    const HelpText::Param* gf = c.param("gf");
    ASSERT_NE(gf, nullptr);
    // "OC" and "nope" are dropped: mode names match exactly, including their case.
    EXPECT_EQ(gf->modes, (std::set<Mode>{Mode::oc, Mode::ccr}));
    ASSERT_TRUE(gf->impact);
    EXPECT_EQ(gf->impact->step, 5);
    EXPECT_FALSE(gf->impact->min) << "a string is no number";
    // Alternatives are kept as text in their written form, so 1.50 does not shrink to 1.5. Values
    // that are neither string, number nor boolean become "null", the empty object included.
    EXPECT_EQ(gf->impact->alts, (std::vector<std::string>{"a", "1.50", "true", "null", "null"}));
    EXPECT_FALSE(gf->impact->boolean) << "1 is no boolean";
    EXPECT_EQ(gf->impact->unit, "pctInt");
    EXPECT_TRUE(gf->impact->delta);
    EXPECT_FALSE(c.param("plain")->impact) << "an impact that is no object is absent";
    // The first "twice" entry has no modes, so this result rests on the second one.
    EXPECT_EQ(c.paramsOf(Mode::vizu), (std::vector<std::string>{"twice"}));
    EXPECT_EQ(c.paramsOf(Mode::oc), (std::vector<std::string>{"gf"}));
}

// Cards, terms and tour steps are assembled from text keys built out of ids, such as p.gf.title,
// src.b and tour.t.1.title. Where a text is missing the key shows through, as in "p.gf.why" and
// "src.missing", so a gap stays visible instead of turning up empty.
TEST(HelpText, CardsTermsAndTours) {
    const Catalog& c = fixture();
    const auto card = c.card("gf", "de");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->title, "GF low");
    EXPECT_EQ(card->what, "What");
    EXPECT_EQ(card->why, "p.gf.why");
    EXPECT_EQ(card->sources, (std::vector<std::string>{"Book", "src.missing"}));
    EXPECT_EQ(card->glossary, (std::vector<std::string>{"ndl"}));
    EXPECT_TRUE(c.card("plain", "en")->sources.empty());
    // "ghost" has texts but no entry in the screens file, so it is no parameter and gets no card.
    EXPECT_FALSE(c.card("ghost", "en"));

    EXPECT_EQ(c.glossaryIds(), (std::vector<std::string>{"ndl", "deco", "ndl"}));
    EXPECT_EQ(c.term("ndl", "en")->see, (std::vector<std::string>{"deco"}));
    // A glossary entry that is not an object is still a term, only without references.
    EXPECT_TRUE(c.term("deco", "en")->see.empty());
    EXPECT_EQ(c.term("deco", "en")->definition, "g.deco.def");
    EXPECT_FALSE(c.term("nope", "en"));

    const auto steps = c.tour("t", "en");
    ASSERT_EQ(steps.size(), 3u);
    // Steps are numbered from 1 and carry the total, here 1 of 3. The number is also part of the
    // text key, so reordering steps in the file pairs them with other texts.
    EXPECT_EQ(steps[0], (HelpText::TourStep{"t", 1, 3, "gf", "One", "tour.t.1.text"}));
    EXPECT_EQ(steps[1].anchor, std::nullopt);
    EXPECT_EQ(steps[1].text, "Two");
    // The third list item is a bare string, yet it counts as a step; skipping it would change the
    // total of 3.
    EXPECT_EQ(steps[2].index, 3);
    // A tour whose value is not a list has no steps, but its id still appears in tourIds.
    EXPECT_TRUE(c.tour("flat", "en").empty());
    EXPECT_TRUE(c.tour("none", "en").empty());
    EXPECT_EQ(c.tourIds(), (std::vector<std::string>{"t", "flat", "t"}));
}

// Two of the five screen entries are kept, both with the id "s"; the wrong mode name, the numeric
// id and the bare string drop out.
TEST(HelpText, ScreensAndTheirParametersPerPlatform) {
    const Catalog& c = fixture();
    ASSERT_EQ(c.screens().size(), 2u);
    const HelpText::Screen* s = c.screen("s");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->mode, Mode::oc) << "the first screen of an id";
    EXPECT_TRUE(s->verdict);
    EXPECT_EQ(s->step, "x");
    EXPECT_EQ(s->params, (std::vector<std::string>{"gf", "plain", "twice"}));
    // "absent" names the parameters to leave out on a platform. Its first "macos" list counts, so
    // "plain" goes and "gf" stays. With no platform, or one that is not listed, all parameters
    // remain.
    EXPECT_EQ(c.paramsOn("s", "macos"), (std::vector<std::string>{"gf", "twice"}));
    EXPECT_EQ(c.paramsOn("s", std::nullopt), s->params);
    EXPECT_EQ(c.paramsOn("s", "linux"), s->params);
    EXPECT_TRUE(c.paramsOn("nope", "macos").empty());
    EXPECT_EQ(c.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(c.unverified(), (std::vector<std::string>{"x"}));
}

// "{" and "[1,]" fail to parse, while "[]" and "\"x\"" are valid JSON with the wrong top level.
// Both kinds must give a usable empty catalogue in which lookups return the key, not an exception.
TEST(HelpText, MissingOrBrokenFilesGiveAnEmptyCatalogue) {
    for (const auto& [texts, screens] :
         std::vector<std::pair<std::optional<std::string_view>, std::optional<std::string_view>>>{
             {std::nullopt, std::nullopt}, {"{", "[1,]"}, {"[]", "\"x\""}}) {
        const Catalog c = Catalog::fromBytes(texts, screens);
        EXPECT_TRUE(c.languages().empty());
        EXPECT_TRUE(c.screens().empty());
        EXPECT_EQ(c.render("en", "ui.close {0}", {}), "ui.close ");
        EXPECT_FALSE(c.card("depth", "en"));
        EXPECT_TRUE(c.tour("rec", "en").empty());
    }
}

// The size carries the test: a walk from the front for each of 50000 parameters would visit about
// 50000 × 50000 / 2 = 1.25 billion entries.
TEST(HelpText, WideFilesStayLinear) {
    // Every parameter's texts are found through an index, not by walking the whole file.
    std::string texts = R"({"languages":["en"],"params":{)";
    std::string screens = R"({"params":{)";
    for (int i = 0; i < 50000; ++i) {
        const std::string id = "p" + std::to_string(i);
        texts += (i ? "," : "") + ("\"" + id + "\":{\"see\":[\"g\"]}");
        screens += (i ? "," : "") + ("\"" + id + "\":{\"modes\":[\"oc\"]}");
    }
    texts += "}}";
    screens += "}}";
    const Catalog c = Catalog::fromBytes(texts, screens);
    EXPECT_EQ(c.paramIds().size(), 50000u);
    // The last id is the most costly one for a walk from the front, and its "see" list proves that
    // texts and screens were joined.
    EXPECT_EQ(c.param("p49999")->see, (std::vector<std::string>{"g"}));
}

// A vizu plan takes precedence over the breathing circuit: the same rebreather input changes from
// ccr to vizu once the field is set.
TEST(HelpText, ModeOfAPlan) {
    PlanInput oc = PlanInput::sampleTech();
    EXPECT_EQ(HelpText::modeOf(oc), Mode::oc);
    PlanInput ccr = PlanInput::sampleCCR();
    EXPECT_EQ(HelpText::modeOf(ccr), Mode::ccr);
    ccr.vizu = VizuPlan{};
    EXPECT_EQ(HelpText::modeOf(ccr), Mode::vizu);
    EXPECT_EQ(HelpText::vizuScreen(VizuSteps::Step::gear), "vizu.gear");
    EXPECT_EQ(fromRawValue<Mode>("rec"), Mode::rec);
    EXPECT_FALSE(fromRawValue<Mode>("REC"));
}

} // namespace

} // namespace ostrakel_tests::help_text_test_cpp
