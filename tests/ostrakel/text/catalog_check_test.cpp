// Every catalogue identifier written in code has a text in all six generated catalogues.
#include "ostrakel/text/catalog_table.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/util/patterns.hpp"
#include "ostrakel/util/resource_bundle.hpp"
#include "tests/support/checkout_paths.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace ostrakel_tests::catalog_check_test_cpp {

namespace {

namespace fs = std::filesystem;
using namespace ostrakel;

// Checks the text catalogues against the C++ sources and the authored resources of the checkout. A
// small hand-written scanner pulls TextId literals out of the code, and the staged catalogues,
// loaded once and shared by the tests, are asked for each number found. Other tests parse the JSON
// resources, two of them through recursive walkers that carry the language down to each string,
// and check wording, quotation marks and imperial variants. The tests over files gather their
// faults into one report instead of stopping at the first, and four also require a minimum count,
// so that a scan which reads nothing cannot pass.
struct Use {
    int id;
    int line;
};

// Spelled out as ASCII ranges, so the answer does not depend on the locale and a negative char is
// harmless. The bytes of a non-ASCII UTF-8 letter count as ending an identifier.
bool isIdentChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Moves the caller's index in place and may leave it at text.size(), so callers test the bound
// again before they read text[i].
void skipBlanks(std::string_view text, std::size_t& i) {
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
        ++i;
    }
}

/// Finds `TextId{n}`, `TextId name{n}` and `TextId name = {n}` with any blanks in between.
std::vector<Use> findTextIds(std::string_view text) {
    constexpr std::string_view word = "TextId";
    std::vector<Use> uses;
    // The search resumes right after the word, not after the whole match, so each rejected form
    // can simply continue and a TextId standing close behind it is still found.
    for (std::size_t at = text.find(word); at != std::string_view::npos;
         at = text.find(word, at + word.size())) {
        // Rejects the tail of a longer name such as MyTextId. A qualified ostrakel::TextId passes,
        // because a colon is not an identifier character.
        if (at > 0 && isIdentChar(text[at - 1])) {
            continue;
        }
        std::size_t i = at + word.size();
        if (i < text.size() && isIdentChar(text[i])) {
            continue; // a longer name such as TextIds
        }
        skipBlanks(text, i);
        // The variable name is optional, and an equals sign is accepted only after a name.
        if (i < text.size() && isIdentChar(text[i])) {
            while (i < text.size() && isIdentChar(text[i])) {
                ++i;
            }
            skipBlanks(text, i);
            if (i < text.size() && text[i] == '=') {
                ++i;
                skipBlanks(text, i);
            }
        }
        // Declarations without a braced value, such as a parameter or the struct itself, drop out
        // here or at the digit check below.
        if (i >= text.size() || text[i] != '{') {
            continue;
        }
        ++i;
        skipBlanks(text, i);
        const std::size_t digitsStart = i;
        long long id = 0;
        // At most nine digits are read, so the largest value, 999999999, fits an int on the usual
        // platforms. A tenth digit stays unread and then fails the closing brace check, so an
        // overlong number is dropped whole rather than cut short.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - digitsStart < 9) {
            id = id * 10 + (text[i] - '0');
            ++i;
        }
        // TextId{} and TextId{n} hold no literal number, so there is nothing to look up.
        if (i == digitsStart) {
            continue;
        }
        skipBlanks(text, i);
        // The number must fill the braces: in TextId{1 2} the scan stops at the 2 and the form is
        // refused.
        if (i >= text.size() || text[i] != '}') {
            continue;
        }
        // Counts newlines up to the word TextId, not up to the digits, so a declaration broken
        // over several lines is reported where it begins.
        const auto line = 1 + std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n');
        uses.push_back({static_cast<int>(id), static_cast<int>(line)});
    }
    return uses;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string: the scanner finds nothing in it, while a JSON parse that may throw does so.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Built on the first call and kept until the program ends, so the reference stays valid for every
// test. If loading throws, the static stays uninitialised and the next call tries again.
const I18n::CatalogTable& stagedTable() {
    static const I18n::CatalogTable table =
        I18n::CatalogTable::load(ResourceBundle(TREVANOR_STAGED_RESOURCES));
    return table;
}

/// The languages whose staged text of `id` is missing or empty.
std::string missingLanguages(int id) {
    std::string missing;
    for (std::size_t i = 0; i < I18n::languages.size(); ++i) {
        const auto& list = stagedTable().list(i);
        // The sign is tested before the cast, which would turn a negative id into a huge index. An
        // id past the end counts as missing just like an empty text: with 50 entries, id 49 is the
        // last that can pass.
        if (id < 0 || std::size_t(id) >= list.size() || list[std::size_t(id)].empty()) {
            missing += missing.empty() ? "" : ", ";
            missing += I18n::languages[i].code;
        }
    }
    return missing;
}

// Rows with an empty list are forms the scanner must pass over. The comparison covers order and
// duplicates too, so {7, 8} must come back in the order written.
TEST(CatalogCheck, ScannerFindsEveryWrittenForm) {
    struct Case {
        std::string_view code;
        std::vector<int> ids;
    } cases[] = {
        {"I18n::text(TextId{12})", {12}},
        {"inline constexpr TextId depthLabel{92};", {92}},
        {"constexpr TextId a = {7}; TextId  b =\n { 8 }", {7, 8}},
        {"TextId{ 5 } ostrakel::TextId{6}", {5, 6}},
        {"MyTextId{3} TextIds{4} TextId{n} TextId{} TextId{1 2}", {}},
        {"struct TextId {\n    int value;", {}},
    };
    for (const auto& c : cases) {
        std::vector<int> found;
        for (const auto& use : findTextIds(c.code)) {
            found.push_back(use.id);
        }
        EXPECT_EQ(found, c.ids) << c.code;
    }
    // Two newlines stand before the word, and lines count from one, hence 3.
    EXPECT_EQ(findTextIds("x\n\nTextId{1}").front().line, 3);
}

TEST(CatalogCheck, EveryIdentifierInCodeHasAllSixTexts) {
    std::vector<std::string> faults;
    std::size_t found = 0;
    for (const char* area : {"ostrakel", "trevanor"}) {
        const fs::path root = fs::path(TREVANOR_SOURCE_DIR) / area;
        // An area absent from the checkout is skipped, since the directory iterator would throw on
        // it.
        if (!fs::is_directory(root)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) {
                continue;
            }
            // The scan works on raw text, so a TextId{n} inside a comment or a string literal
            // needs its texts as well.
            for (const auto& use : findTextIds(readAll(entry.path()))) {
                // Counted before the lookup, so the check after the loops tells an empty scan
                // apart from a scan without faults.
                ++found;
                if (const auto missing = missingLanguages(use.id); !missing.empty()) {
                    faults.push_back(fs::relative(entry.path(), TREVANOR_SOURCE_DIR).string() +
                                     ":" + std::to_string(use.line) + ": TextId " +
                                     std::to_string(use.id) + " has no text in " + missing);
                }
            }
        }
    }
    EXPECT_GT(found, 0u) << "the scan found no identifiers at all";
    std::string report;
    for (const auto& f : faults) {
        report += f + "\n";
    }
    EXPECT_TRUE(faults.empty()) << report;
}

TEST(CatalogCheck, StagedCataloguesHoldEveryAuthoredText) {
    const fs::path catalogDir = fs::path(TREVANOR_SOURCE_DIR) / "resources" / "catalog";
    // Stops the test here, because iterating over a folder that does not exist would throw.
    ASSERT_TRUE(fs::is_directory(catalogDir));
    std::vector<std::string> faults;
    for (const auto& entry : fs::directory_iterator(catalogDir)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const auto doc = nlohmann::json::parse(readAll(entry.path()));
        // Each file maps an id, written as a string key, to an object holding one text per
        // language code.
        for (const auto& [key, texts] : doc.items()) {
            int id = 0;
            std::from_chars(key.data(), key.data() + key.size(), id);
            for (std::size_t i = 0; i < I18n::languages.size(); ++i) {
                const auto& list = stagedTable().list(i);
                const std::string code(I18n::languages[i].code);
                const auto index = static_cast<std::size_t>(id);
                // The order matters: the bound guards the access, and the authored text is fetched
                // only once a staged one exists. Comparing the two catches a text edited without
                // staging the catalogues again. An empty authored text is a fault even when both
                // sides agree.
                if (index >= list.size() || list[index].empty() ||
                    list[index] != texts.at(code).get<std::string>()) {
                    faults.push_back(entry.path().filename().string() + ": id " + key + " in " +
                                     code + " is missing or stale in the staged catalogue");
                }
            }
        }
    }
    std::string report;
    for (const auto& f : faults) {
        report += f + "\n";
    }
    EXPECT_TRUE(faults.empty()) << report;
}

/// Calls `visit(language, text)` for every text under a language key of `doc`, at any depth:
/// a row of languages or a language's keyed section.
template <class Visit>
void eachText(const nlohmann::json& doc, const std::string& language, const Visit& visit) {
    // An empty language means that no language key has been met on the way down, so such strings,
    // for example names or settings, are not visited.
    if (doc.is_string()) {
        if (!language.empty()) {
            visit(language, doc.get<std::string>());
        }
        return;
    }
    if (doc.is_array()) {
        // Items of an array belong to the language above the array.
        for (const auto& item : doc) {
            eachText(item, language, visit);
        }
        return;
    }
    // Numbers, booleans and null hold no text.
    if (!doc.is_object()) {
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        // The nearest language key wins, and other keys inherit it. Both {"title": {"ru": "x"}}
        // and {"ru": {"title": "x"}} therefore visit "x" as ru.
        const bool isLanguage =
            std::ranges::any_of(I18n::languages, [&](const auto& l) { return l.code == key; });
        eachText(value, isLanguage ? key : language, visit);
    }
}

/// Every resource document the program reads texts from, with its name.
std::vector<std::pair<std::string, nlohmann::json>> textDocuments() {
    // Files are read and parsed anew on each call, subfolders included, and a malformed one
    // throws, which fails the calling test.
    std::vector<std::pair<std::string, nlohmann::json>> docs;
    const fs::path root = fs::path(TREVANOR_SOURCE_DIR) / "resources";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            docs.emplace_back(fs::relative(entry.path(), root).string(),
                              nlohmann::json::parse(readAll(entry.path())));
        }
    }
    // This wording comes from code rather than from the resources folder, so the walk above cannot
    // meet it.
    docs.emplace_back("built-in wording",
                      nlohmann::json::parse(PlatformWording::detail::document()));
    return docs;
}

TEST(CatalogCheck, EachLanguageQuotesWithItsOwnMarks) {
    // Guillemets are Russian and Spanish marks; in any other language they are a text copied
    // across without its quotation marks.
    const auto usesGuillemets = [](std::string_view code) { return code == "ru" || code == "es"; };
    std::vector<std::string> faults;
    std::size_t seen = 0;
    for (const auto& [name, doc] : textDocuments()) {
        eachText(doc, "", [&](const std::string& language, const std::string& text) {
            ++seen;
            // One mark is enough, so an unpaired guillemet is caught too.
            const bool guillemet =
                text.find("«") != std::string::npos || text.find("»") != std::string::npos;
            if (guillemet && !usesGuillemets(language)) {
                faults.push_back(name + " (" + language + "): " + text);
            }
        });
    }
    // A floor well above zero: if the walker stopped recognising the layout of the documents, the
    // fault list would be empty and the test would otherwise pass.
    EXPECT_GT(seen, 1000u);
    std::string report;
    for (const auto& f : faults) {
        report += f + "\n";
    }
    EXPECT_TRUE(faults.empty()) << report;
}

/// Calls `visit(key, text)` for every Russian text of `doc`, `key` being the nearest object key
/// above the language (the catalogue id, the text's key) or the language's own key.
template <class Visit>
void eachRussianText(const nlohmann::json& doc, bool russian, const std::string& key,
                     const Visit& visit) {
    // The flag stays set all the way down from a "ru" key, so nested objects and arrays below it
    // count as Russian whatever their own keys are.
    if (doc.is_string()) {
        if (russian) {
            visit(key, doc.get<std::string>());
        }
    } else if (doc.is_array()) {
        for (const auto& item : doc) {
            eachRussianText(item, russian, key, visit);
        }
    } else if (doc.is_object()) {
        for (const auto& [name, value] : doc.items()) {
            // The "ru" key never becomes the reported key: {"92": {"ru": "x"}} reports "92", and
            // {"ru": {"title": "x"}} reports "title".
            const bool isRussian = name == "ru";
            eachRussianText(value, russian || isRussian, isRussian ? key : name, visit);
        }
    }
}

TEST(CatalogCheck, RussianTextsNameEachThingOneWay) {
    // The words the Russian screens use most; the other forms of the same thing are refused so
    // that one screen never says "ступень" and the next "стейдж".
    const struct {
        // Endings are left open so that inflected forms match. The lookbehind, where present, ties
        // the match to the start of a word: "преступен" contains "ступен" but is not refused.
        const char* pattern;
        const char* word;
    } rejected[] = {
        {R"((?<![а-яё])[Сс]тупен)", "стейдж"},
        {R"([Bb]ailout)", "бейлаут"},
        {R"((?<![а-яё])[Аа]варийн[а-яё]* (?:газ|план|баллон|сценари|расход|ступен|стейдж))",
         "бейлаут"},
        {R"([Бб]ейлаут-)", "газ бейлаута"},
        {R"(ЦНС)", "CNS"},
        {R"([Сс]етпоинт)", "сетпойнт"},
    };
    std::vector<std::string> faults;
    std::size_t seen = 0;
    for (const auto& [name, doc] : textDocuments()) {
        eachRussianText(doc, false, "", [&](const std::string& key, const std::string& text) {
            // Counted before the aliases are skipped, so they add to the total checked below.
            ++seen;
            // A search's aliases list the words a diver may type, the refused ones included.
            if (key.ends_with(".aliases")) {
                return;
            }
            // Every pattern is tried, so one text can be reported several times, each time with
            // the word to use.
            for (const auto& r : rejected) {
                if (Patterns::find(r.pattern, text)) {
                    faults.push_back(name + " " + key + " (say " + r.word + "): " + text);
                }
            }
        });
    }
    EXPECT_GT(seen, 1000u);
    std::string report;
    for (const auto& f : faults) {
        report += f + "\n";
    }
    EXPECT_TRUE(faults.empty()) << report;
}

TEST(CatalogCheck, EveryRowOfTheInterviewTableHasAllSixTexts) {
    const auto doc = nlohmann::json::parse(
        readAll(fs::path(TREVANOR_SOURCE_DIR) / "resources" / "duzedurid.json"));
    ASSERT_TRUE(doc.is_array());
    std::vector<std::string> faults;
    for (const auto& row : doc) {
        for (const auto& language : I18n::languages) {
            const std::string code(language.code);
            // Presence and type are tested first, because at() and get() would throw on a missing
            // or non-string entry and end the test at its first fault.
            if (!row.contains(code) || !row.at(code).is_string() ||
                row.at(code).get<std::string>().empty()) {
                // The row is named by its English text, or by its whole content when it has none.
                faults.push_back(row.value("en", row.dump()) + ": no " + code);
            }
        }
    }
    std::string report;
    for (const auto& f : faults) {
        report += f + "\n";
    }
    EXPECT_TRUE(faults.empty()) << report;
}

TEST(CatalogCheck, EveryKeyedTextWithMetricFiguresHasItsImperialWording) {
    // Keyed texts are never rewritten into feet and psi as the numbered catalogue is: a figure
    // written in the text, such as "2 × 12 L" or "half + 7 bar", needs a wording of its own
    // for an imperial diver.
    static const std::string figure =
        R"((?<![\p{L}\p{N}.,{])(\d+(?:[.,]\d+)?)(?:\s?[–-]\s?\d+(?:[.,]\d+)?)?)"
        R"([\s\x{00A0}]?(L/min|l/min|л/мин|m/min|м/мин|bar|бар|°C|kg|кг|m|м|L|l|л|米|公尺|公升|升|公斤))"
        R"((?![\p{Latin}\p{Cyrillic}\p{N}]))";
    // The lookbehind keeps "ft" from matching inside "left", while "40ft" still counts.
    static const std::string imperialUnit = R"((?<![\p{L}])(ft|фт|ft³|psi|°F|lb|фунт))";
    // Checked by the help suite, which knows their manual chapters.
    const std::set<std::string> helpTables{"help-text.json", "manual.json"};
    // Shown in metric only: the imperial diver reads a numbered catalogue text instead.
    const std::set<std::string> metricOnly{"profile-web-text.json cpKitBad"};
    std::string faults;
    std::size_t checked = 0;
    // This walk does not enter subfolders, so the numbered catalogue in its own folder stays out
    // of it.
    for (const auto& entry : fs::directory_iterator(fs::path(TREVANOR_SOURCE_DIR) / "resources")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json" || helpTables.contains(name)) {
            continue;
        }
        // Exceptions are turned off here: malformed JSON gives a discarded value, which is not an
        // object and is passed over. textDocuments() throws on the same file.
        const auto doc = nlohmann::json::parse(readAll(entry.path()), nullptr, false);
        if (!doc.is_object()) {
            continue;
        }
        for (const auto& language : I18n::languages) {
            const std::string code(language.code);
            if (!doc.contains(code) || !doc.at(code).is_object()) {
                continue;
            }
            const auto& table = doc.at(code);
            for (const auto& [key, value] : table.items()) {
                // Variants are not examined on their own but looked up below through their base
                // key.
                if (!value.is_string() || key.ends_with(".imperial")) {
                    continue;
                }
                ++checked;
                const std::string text = value.get<std::string>();
                bool metric = false;
                // Group 1 is the figure, or the first figure of a range such as "10–12 m", and
                // group 2 the unit. Both are part of every match, so they can be dereferenced.
                for (const auto& found : Patterns::allMatches(figure, text)) {
                    std::string number = *found.groups[1];
                    const std::string& unit = *found.groups[2];
                    // from_chars accepts only a point as decimal mark, so "1,3 бар" must become
                    // 1.3 to be compared with the limit.
                    std::replace(number.begin(), number.end(), ',', '.');
                    double figureValue = 0;
                    const bool literal =
                        std::from_chars(number.data(), number.data() + number.size(), figureValue)
                            .ec == std::errc();
                    // Oxygen pressures read in bar in both systems.
                    const bool partialPressure =
                        (unit == "bar" || unit == "бар") && literal && figureValue < 5;
                    // One figure that is not a partial pressure is enough: "1.4 bar" alone needs
                    // no variant, but "1.4 bar at 40 m" does because of the depth.
                    metric = metric || !partialPressure;
                }
                if (!metric || metricOnly.contains(name + " " + key)) {
                    continue;
                }
                // The variant must stand in the same language's table, so a wording present in one
                // language does not cover another.
                const std::string variant = key + ".imperial";
                if (!table.contains(variant) || !table.at(variant).is_string()) {
                    faults += name + " " + code + " " + key + ": " + text + "\n";
                } else if (!Patterns::firstMatch(imperialUnit,
                                                 table.at(variant).get<std::string>())) {
                    faults += name + " " + code + " " + variant + " names no imperial unit\n";
                }
            }
        }
    }
    EXPECT_GT(checked, 5000u);
    EXPECT_EQ(faults, "");
}

} // namespace

} // namespace ostrakel_tests::catalog_check_test_cpp
