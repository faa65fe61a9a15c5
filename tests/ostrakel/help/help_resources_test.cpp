// The shipped help and manual resources: every id that code or a resource names has its texts
// in all six languages.
#include "ostrakel/caveplan/vizu_enums.hpp"
#include "ostrakel/help/help_impact.hpp"
#include "ostrakel/help/help_text.hpp"
#include "ostrakel/help/help_unit_variant.hpp"
#include "ostrakel/help/manual_text.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/ordered_json.hpp"
#include "ostrakel/util/patterns.hpp"
#include "ostrakel/util/resource_bundle.hpp"
#include "tests/support/checkout_paths.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace ostrakel_tests::help_resources_test_cpp {

namespace {

using namespace ostrakel;
using HelpText::Catalog;

/// The language tables of the shipped texts file, read directly so that a key missing in one
/// language cannot hide behind the fallback.
std::map<std::string, std::set<std::string>> presentKeys() {
    const auto bytes = HelpText::resourceBundle().readBytes("help-text", "json");
    std::map<std::string, std::set<std::string>> out;
    if (!bytes) {
        // An unreadable or malformed file gives an empty map, so the callers report every key as
        // missing instead of crashing.
        return out;
    }
    const auto doc = OrderedJSON::parse(*bytes);
    if (!doc) {
        return out;
    }
    for (const auto& lang : I18n::languages) {
        // The entry is created before the table is looked up, so a language without a table
        // appears with an empty set.
        auto& keys = out[std::string(lang.code)];
        if (const auto* table = (*doc)[lang.code].asObject()) {
            for (const auto& [key, value] : *table) {
                // An empty string, or a value that is not a string, counts as absent.
                if (const auto* text = value.asString(); text && !text->empty()) {
                    keys.insert(key);
                }
            }
        }
    }
    return out;
}

/// Every key of `keys` present and not empty in all six languages; a list of the faults.
std::string missing(const std::vector<std::string>& keys) {
    // Read once and kept for the whole test process, since several tests call this function.
    static const auto present = presentKeys();
    std::string faults;
    for (const auto& key : keys) {
        for (const auto& lang : I18n::languages) {
            const auto table = present.find(std::string(lang.code));
            if (table == present.end() || !table->second.contains(key)) {
                // One fault per line, such as "u.min (ru)". The tests compare the result with an
                // empty string, so a failure prints the full list at once.
                faults += key + " (" + std::string(lang.code) + ")\n";
            }
        }
    }
    return faults;
}

/// The string literals of a source text, escapes left as written.
std::vector<std::string> literals(std::string_view source) {
    std::vector<std::string> out;
    // Jumps from quote to quote and looks at nothing else, so a quoted word in a source comment is
    // returned as well, and adjacent literals come out one by one.
    for (std::size_t i = source.find('"'); i != std::string_view::npos;) {
        std::size_t j = i + 1;
        while (j < source.size() && source[j] != '"') {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal. This step can carry j past the end, which is why the bound is tested with
            // >= below.
            j += source[j] == '\\' ? 2 : 1;
        }
        if (j >= source.size()) {
            // A quote that is never closed starts no literal, and the scan ends there.
            break;
        }
        out.emplace_back(source.substr(i + 1, j - i - 1));
        i = source.find('"', j + 1);
    }
    return out;
}

/// A complete help text key of the families the help code renders.
bool isTextKey(std::string_view text) {
    bool family = false;
    for (const std::string_view prefix : {"why.", "req.", "imp.", "ui.", "u."}) {
        family = family || text.starts_with(prefix);
    }
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || c == '_' || c == '.';
    });
    // The last character has to be a letter, which rules out beginnings that the code completes at
    // run time, such as "why.level_". The call to back() needs a text that is not empty, and
    // family guarantees one because it is tested first.
    return family && plain && text.back() >= 'a' && text.back() <= 'z';
}

// A file that cannot be opened yields an empty string, so the caller has to check for that or it
// would scan nothing and pass.
std::string readSource(const std::string& name) {
    std::ifstream in(std::filesystem::path(TREVANOR_SOURCE_DIR) / "ostrakel" / "help" / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HelpResources, TextsFileListsTheSixLanguagesAndEveryKeyInEach) {
    const Catalog& c = Catalog::shared();
    std::vector<std::string> codes;
    for (const auto& lang : I18n::languages) {
        codes.emplace_back(lang.code);
    }
    // Compares the order as well as the set of languages.
    EXPECT_EQ(c.languages(), codes);
    // A lower bound, so that a catalogue that loaded empty or in part cannot pass the loops below
    // by having nothing to check.
    ASSERT_GT(c.keys().size(), 400u);
    EXPECT_EQ(missing(c.keys()), "");
    // Nothing outside the declared keys, so the list stays the index of the texts.
    const auto present = presentKeys();
    const std::set<std::string> declared(c.keys().begin(), c.keys().end());
    for (const auto& [lang, keys] : present) {
        for (const auto& key : keys) {
            EXPECT_TRUE(declared.contains(key)) << key << " in " << lang << " is not declared";
        }
    }
}

TEST(HelpResources, ParametersTermsSourcesAndToursAreComplete) {
    const Catalog& c = Catalog::shared();
    const auto glossary = c.glossaryIds();
    const std::set<std::string> terms(glossary.begin(), glossary.end());
    const std::set<std::string> sources(c.sourceIds().begin(), c.sourceIds().end());
    std::vector<std::string> keys;
    for (const auto& id : c.paramIds()) {
        // Each parameter needs four texts, so an id such as "depth" asks for "p.depth.title",
        // "p.depth.what", "p.depth.why" and "p.depth.how".
        for (const char* suffix : {".title", ".what", ".why", ".how"}) {
            keys.push_back("p." + id + suffix);
        }
        const HelpText::Param* p = c.param(id);
        // Stops the test here, as the lines below dereference the pointer.
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->modes.empty()) << id;
        for (const auto& s : p->sources) {
            EXPECT_TRUE(sources.contains(s)) << id << " names source " << s;
        }
        for (const auto& g : p->see) {
            EXPECT_TRUE(terms.contains(g)) << id << " names term " << g;
        }
    }
    for (const auto& s : sources) {
        // The keys are only collected in these loops and looked up in one go at the end, so that
        // one failure names every missing text.
        keys.push_back("src." + s);
    }
    for (const auto& id : glossary) {
        for (const char* suffix : {".term", ".aliases", ".def", ".why"}) {
            keys.push_back("g." + id + suffix);
        }
        const auto term = c.term(id, "en");
        for (const auto& g : term->see) {
            EXPECT_TRUE(terms.contains(g)) << id << " names term " << g;
        }
    }
    for (const auto& id : c.tourIds()) {
        const auto steps = c.tour(id, "en");
        EXPECT_FALSE(steps.empty()) << id;
        // A tour carries the id of the screen it explains, so the same id fetches the parameters
        // its steps may point at.
        const auto shown = c.paramsOn(id, std::nullopt);
        for (const auto& step : steps) {
            keys.push_back("tour." + id + "." + std::to_string(step.index) + ".title");
            keys.push_back("tour." + id + "." + std::to_string(step.index) + ".text");
            // Every step needs an anchor, and the test has to stop without one because the search
            // below dereferences it.
            ASSERT_TRUE(step.anchor) << id;
            EXPECT_NE(std::find(shown.begin(), shown.end(), *step.anchor), shown.end())
                << id << " points at " << *step.anchor << ", which its screen does not show";
        }
    }
    EXPECT_EQ(missing(keys), "");
}

TEST(HelpResources, ScreensTheApplicationAndTheWizardNameExist) {
    const Catalog& c = Catalog::shared();
    // The fixed ids are joined by one screen per cave step taken from the enum, so a newly added
    // step is checked without a change here.
    std::vector<std::string> ids = {"tech.oc", "tech.ccr", "rec", "vizu.gear.edit"};
    for (const auto step : allCases<VizuSteps::Step>()) {
        ids.push_back(HelpText::vizuScreen(step));
    }
    const auto tours = c.tourIds();
    for (const auto& id : ids) {
        const HelpText::Screen* screen = c.screen(id);
        ASSERT_NE(screen, nullptr) << id;
        EXPECT_FALSE(screen->params.empty()) << id;
        for (const auto& p : screen->params) {
            const HelpText::Param* param = c.param(p);
            ASSERT_NE(param, nullptr) << id << " shows unknown " << p;
            // A screen may only show parameters that support its own mode.
            EXPECT_TRUE(param->modes.contains(screen->mode)) << id << " shows " << p;
        }
        // A tour is optional for a screen, but one that is named has to exist.
        if (screen->tour) {
            EXPECT_NE(std::find(tours.begin(), tours.end(), *screen->tour), tours.end()) << id;
        }
    }
    for (const char* tour : {"tech.oc", "tech.ccr", "rec"}) {
        // These three screens must each have a tour with the same id as the screen.
        EXPECT_EQ(c.screen(tour)->tour, tour);
    }
}

TEST(HelpResources, EveryImpactParameterHasItsEntryAndItsValueWords) {
    const Catalog& c = Catalog::shared();
    // Words and units that do not come from the alternatives below and so have to be listed by
    // hand.
    std::vector<std::string> keys = {"val.bool.true", "val.bool.false", "u.min", "u.pct"};
    for (const auto& id : HelpImpact::ids()) {
        const HelpText::Param* p = c.param(id);
        ASSERT_NE(p, nullptr) << id;
        // Having an entry is not enough: a parameter that can be tried also needs its impact data,
        // which is dereferenced next.
        ASSERT_TRUE(p->impact) << id << " can be tried but has no impact entry";
        // Numbers are shown as they are and need no words. The first alternative decides for the
        // whole list, so numbers and names should not be mixed. The alternative "quarter" with the
        // unit "turn" asks for "val.turn.quarter".
        if (p->impact->alts && !p->impact->alts->empty() &&
            !parseDouble(p->impact->alts->front())) {
            for (const auto& alt : *p->impact->alts) {
                keys.push_back("val." + p->impact->unit + "." + alt);
            }
        }
    }
    // A current value may be any case of the choice, not only one of the alternatives.
    for (const auto water : allWaterTypes) {
        keys.push_back("val.water." + std::string(toString(water)));
    }
    for (const auto rule : allCases<TurnRule>()) {
        keys.push_back("val.turn." + std::string(rawValue(rule)));
    }
    for (const auto rule : allCases<StageRule>()) {
        keys.push_back("val.stage." + std::string(rawValue(rule)));
    }
    EXPECT_EQ(missing(keys), "");
    // The loops above spell out these units as key prefixes, so a changed unit has to fail here,
    // or they would go on checking keys that no longer fit the parameter.
    EXPECT_EQ(c.param("water")->impact->unit, "water");
    EXPECT_EQ(c.param("turn_rule")->impact->unit, "turn");
    EXPECT_EQ(c.param("stage_rule")->impact->unit, "stage");
}

TEST(HelpResources, EveryKeyAndParameterTheHelpCodeNamesExists) {
    std::vector<std::string> keys;
    // These keys are put together from a prefix and the level, so no complete literal exists for
    // the scan below to find.
    for (const auto level : allCases<VizuVerdict::Level>()) {
        keys.push_back("why.level_" + std::string(rawValue(level)));
    }
    std::set<std::string> params;
    // Only the sources listed here are scanned, so a new help source that names keys or parameters
    // has to be added.
    for (const char* file :
         {"help_why.cpp", "help_why_vizu.cpp", "help_required.cpp", "help_impact_text.cpp"}) {
        const std::string source = readSource(file);
        ASSERT_FALSE(source.empty()) << file;
        for (const auto& text : literals(source)) {
            if (isTextKey(text)) {
                keys.push_back(text);
            }
        }
        // Takes every literal between the opening brace of a Params table and the next "};" as a
        // parameter id. The declaration has to keep the form "const Params " for the search to
        // find it.
        for (std::size_t at = source.find("const Params "); at != std::string::npos;
             at = source.find("const Params ", at + 1)) {
            const auto open = source.find('{', at);
            const auto close = source.find("};", open);
            for (const auto& id : literals(source.substr(open, close - open))) {
                params.insert(id);
            }
        }
        // The searched text is six characters long, so the id runs from there to the next quote:
        // need("depth" gives depth.
        for (std::size_t at = source.find("need(\""); at != std::string::npos;
             at = source.find("need(\"", at + 1)) {
            const auto from = at + 6;
            params.insert(source.substr(from, source.find('"', from) - from));
        }
    }
    // The scan depends on how the sources are written. Should a rename or reformatting stop the
    // patterns from matching, this bound and the one on the parameters fail instead of letting an
    // almost empty list pass.
    EXPECT_GT(keys.size(), 60u);
    EXPECT_EQ(missing(keys), "");
    EXPECT_GT(params.size(), 30u);
    for (const auto& p : params) {
        EXPECT_NE(Catalog::shared().param(p), nullptr) << "the help code names parameter " << p;
    }
    // Lines are read by what they compare, but a summary that ends the line keeps them tidy.
    for (const auto& lang : I18n::languages) {
        // Two markers stand in for the value and the summary, so the check is on where each
        // language puts its second argument, not on the wording.
        const HelpText::Arg args[] = {TextArg("V"), TextArg("S")};
        EXPECT_TRUE(HelpText::render(lang.code, "imp.line", args).ends_with("S")) << lang.code;
    }
}

TEST(HelpResources, ManualIsCompleteInEveryLanguage) {
    const auto& doc = ManualText::document();
    // The document is dereferenced throughout, so nothing below can run without it.
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->schema, ManualText::schema);
    const auto params = Catalog::shared().paramIds();
    const auto terms = Catalog::shared().glossaryIds();
    std::vector<std::string> keys = {"ui.title",           "ui.search",  "ui.pdf",
                                     "ui.pdf_note",        "ui.planned", "ui.feature_soon",
                                     "ui.acceptance_note", "ui.check",   "ui.limits"};
    for (const auto& section : doc->sections) {
        keys.push_back("sec." + section + ".title");
    }
    std::set<std::string> ids;
    for (const auto& chapter : doc->chapters) {
        // The insertion reports false for an id already in the set, which exposes a duplicate
        // chapter.
        EXPECT_TRUE(ids.insert(chapter.id).second) << chapter.id;
        EXPECT_NE(std::find(doc->sections.begin(), doc->sections.end(), chapter.section),
                  doc->sections.end())
            << chapter.id;
        // No chapter may still be marked as coming soon.
        EXPECT_FALSE(ManualText::isSoon(chapter)) << chapter.id;
        const auto chapterKeys = ManualText::keys(chapter, &*doc);
        keys.insert(keys.end(), chapterKeys.begin(), chapterKeys.end());
        // Cards and terms are optional in a chapter. Where present, they have to name parameters
        // and glossary terms of the help catalogue, which ties the manual to the other resource.
        for (const auto& card : chapter.cards.value_or(std::vector<std::string>{})) {
            EXPECT_NE(std::find(params.begin(), params.end(), card), params.end()) << card;
        }
        for (const auto& term : chapter.terms.value_or(std::vector<std::string>{})) {
            EXPECT_NE(std::find(terms.begin(), terms.end(), term), terms.end()) << term;
        }
        for (const auto& platform : chapter.platforms) {
            keys.push_back("plat." + platform);
        }
    }
    EXPECT_TRUE(ids.contains("overview"));
    std::string faults;
    // The manual keeps its texts in its own document, so the lookup goes to its language tables
    // directly; the missing() helper only knows the help texts. An absent table, an absent key and
    // an empty text all count as faults.
    for (const auto& key : keys) {
        for (const auto& lang : I18n::languages) {
            const auto table = doc->text.find(lang.code);
            if (table == doc->text.end() || !table->second.contains(key) ||
                table->second.find(key)->second.empty()) {
                faults += key + " (" + std::string(lang.code) + ")\n";
            }
        }
    }
    EXPECT_EQ(faults, "");
}

TEST(HelpResources, ImperialProseNamesNoLitres) {
    const auto& doc = ManualText::document();
    ASSERT_TRUE(doc);
    const Catalog& c = Catalog::shared();
    const std::string suffix(HelpText::imperialSuffix);
    // Each variant stands beside the text it replaces.
    const std::set<std::string> declared(c.keys().begin(), c.keys().end());
    for (const auto& key : c.keys()) {
        if (key.ends_with(suffix)) {
            EXPECT_TRUE(declared.contains(key.substr(0, key.size() - suffix.size()))) << key;
        }
    }
    // Rendering picks the wording by the current units, so this has to stay in force until all the
    // texts are collected.
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    // The search is by substring and sensitive to case: "litre" also finds "litres", while a
    // capital at the start of a sentence needs its own entry.
    const struct {
        const char* language;
        std::vector<std::string> words;
    } languages[] = {{"en", {"L/min", "litre", "Litre"}}, {"ru", {"л/мин", "литр", "Литр"}}};
    for (const auto& l : languages) {
        std::vector<std::pair<std::string, std::string>> shown;
        for (const auto& key : c.keys()) {
            shown.emplace_back(key, c.render(l.language, key, {}));
        }
        for (const auto& chapter : doc->chapters) {
            for (const auto& key : ManualText::keys(chapter, &*doc)) {
                shown.emplace_back(key, ManualText::text(&*doc, key, l.language));
            }
        }
        for (const auto& [key, text] : shown) {
            for (const auto& word : l.words) {
                EXPECT_EQ(text.find(word), std::string::npos)
                    << l.language << " " << key << ": " << text;
            }
        }
    }
}

/// The metric figures of a text ("30 m", "20–30 bar", "6 米"), a partial pressure below 5 bar
/// left out: oxygen pressures read in bar in both systems. With `cubicFeetBeside`, a water
/// volume in litres is left out where the text also names cubic feet, as the oxygen cylinder's
/// field takes litres in both systems.
std::vector<std::string> metricFigures(const std::string& text, bool cubicFeetBeside) {
    // Group 1 is the first number of a range and group 2 the unit. The lookbehind keeps a match
    // from starting inside a word or number, so EAN32 does not count and "1.4 bar" is not read as
    // "4 bar". The lookahead rejects a unit that runs on into letters, which keeps "5 min" from
    // reading as 5 m. Chinese characters may follow directly, as that text has no spaces between
    // words.
    static const std::string pattern =
        R"((?<![\p{L}\p{N}.,])(\d+(?:[.,]\d+)?)(?:\s?[–-]\s?\d+(?:[.,]\d+)?)?[\s\x{00A0}]?)"
        R"((L/min|l/min|л/мин|m/min|м/мин|米/分|公尺/分|bar|бар|°C|kg|кг|m|м|L|l|л|米|公尺|公升|升|公斤))"
        R"((?![\p{Latin}\p{Cyrillic}\p{N}]))";
    const bool namesCubicFeet = text.find("cu ft") != std::string::npos ||
                                text.find("ft³") != std::string::npos ||
                                text.find("куб. фт") != std::string::npos;
    std::vector<std::string> figures;
    for (const auto& found : Patterns::allMatches(pattern, text)) {
        const std::string& unit = *found.groups[2];
        std::string number = *found.groups[1];
        // A decimal comma becomes a point before parsing, so "1,6" reads as 1.6.
        std::replace(number.begin(), number.end(), ',', '.');
        const bool pressure = unit == "bar" || unit == "бар";
        const bool volume =
            unit == "L" || unit == "l" || unit == "л" || unit == "升" || unit == "公升";
        // A range is judged by its first number: "20–30 bar" counts as 20 and is kept, while "1.4
        // bar" is dropped.
        if (pressure && parseDouble(number).value_or(0) < 5) {
            continue;
        }
        if (volume && cubicFeetBeside && namesCubicFeet) {
            continue;
        }
        // Keeps the whole match, so a range is reported with both of its ends.
        figures.push_back(*found.groups[0]);
    }
    return figures;
}

TEST(HelpResources, MetricFiguresFinderReadsEveryLanguage) {
    // The case without figures gathers the near misses: two pressures below 5 bar, a number inside
    // a mix name, minutes that begin with the letter m, and feet.
    const struct {
        const char* text;
        std::vector<std::string> figures;
    } cases[] = {
        {"at 30 m, 20–30 bar", {"30 m", "20–30 bar"}},
        {"на 6 м и 15–20 л/мин", {"6 м", "15–20 л/мин"}},
        {"在 6 米发现，9–10 公尺/分", {"6 米", "9–10 公尺/分"}},
        {"ppO2 1.4 bar, 1,6 бар, EAN32, 5 min, 3 ft", {}},
        {"2–3 L, 13 cu ft", {"2–3 L"}},
        {"12 kg at 4 °C", {"12 kg", "4 °C"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(metricFigures(c.text, false), c.figures) << c.text;
    }
    // The same text gave "2–3 L" above. Only the flag makes the cubic feet beside it excuse the
    // litres.
    EXPECT_TRUE(metricFigures("2–3 L, 13 cu ft", true).empty());
}

TEST(HelpResources, EveryMetricFigureHasItsImperialWording) {
    const auto& doc = ManualText::document();
    ASSERT_TRUE(doc);
    const Catalog& c = Catalog::shared();
    const std::string suffix(HelpText::imperialSuffix);
    const std::set<std::string> helpKeys(c.keys().begin(), c.keys().end());
    std::set<std::string> manualKeys;
    for (const auto& chapter : doc->chapters) {
        for (const auto& key : ManualText::keys(chapter, &*doc)) {
            manualKeys.insert(key);
        }
    }
    // Help keys are declared once for all languages, so a declared variant is enough, and the test
    // of the texts file makes sure that each language has it. Manual keys have no such list and
    // are looked up in the table of the language itself.
    const auto hasVariant = [&](const std::string& key, const std::string& language) {
        if (helpKeys.contains(key)) {
            return helpKeys.contains(key + suffix);
        }
        const auto table = doc->text.find(language);
        return table != doc->text.end() && table->second.contains(key + suffix);
    };
    std::string faults;
    std::size_t checked = 0;
    for (const auto& language : I18n::languages) {
        const std::string code(language.code);
        // Looks at the help keys first, as hasVariant does, so that both judge the same text when
        // a key exists in both resources.
        const auto shown = [&](const std::string& key) {
            return helpKeys.contains(key) ? c.render(code, key, {})
                                          : ManualText::text(&*doc, key, code);
        };
        std::vector<std::string> keys;
        for (const auto& key : helpKeys) {
            // Variants are not checked under their own keys. They are reached through the plain
            // key when the units are imperial.
            if (!key.ends_with(suffix)) {
                keys.push_back(key);
            }
        }
        keys.insert(keys.end(), manualKeys.begin(), manualKeys.end());
        for (const auto& key : keys) {
            std::string metric;
            std::string imperial;
            {
                // Each rendering has a block of its own, so the units are put back before the
                // other system is set.
                const tests::ScopedUnits units(UnitSystem::metric);
                metric = shown(key);
            }
            {
                const tests::ScopedUnits units(UnitSystem::imperial);
                imperial = shown(key);
            }
            ++checked;
            // The flag is off here, so litres in the metric text call for a variant even if cubic
            // feet stand beside them.
            if (!metricFigures(metric, false).empty() && !hasVariant(key, code)) {
                faults += code + " " + key + " has no imperial wording: " + metric + "\n";
            }
            // The variant may exist and still quote a metric figure, so the imperial text is
            // searched as well. Here litres beside cubic feet are accepted.
            for (const auto& figure : metricFigures(imperial, true)) {
                faults +=
                    code + " " + key + " reads " + figure + " in imperial: " + imperial + "\n";
            }
        }
    }
    // Counts every pair of key and language, so that a resource that loaded only in part cannot
    // pass unnoticed.
    EXPECT_GT(checked, 3000u);
    EXPECT_EQ(faults, "");
}

} // namespace

} // namespace ostrakel_tests::help_resources_test_cpp
