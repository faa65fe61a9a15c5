// The canonical form of a card's level text, and the rebreather unit families named in texts.
#include "ostrakel/cert/card_text.hpp"

#include "ostrakel/cert/cert_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/patterns.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <vector>

namespace ostrakel::CertificationRules {

// Reduces free card text to a canonical string and finds rebreather families in it. normalize
// lower-cases the text, counts stars, splits it into words, corrects each word against the
// vocabulary and then applies the joins to the reassembled string. unitIn searches that result, so
// the family patterns need to know the canonical spelling alone, and unitLabel turns the key it
// returns into display text. Spelling correction uses the byte-based asciiDistance, while distance
// computes the same kind of figure for arbitrary text.
const std::array<std::string_view, 56> vocabulary{
    "open",         "water",         "advanced",     "adventurer",   "adventure",   "diver",
    "scuba",        "nitrox",        "enriched",     "trimix",       "normoxic",    "hypoxic",
    "helitrox",     "decompression", "procedures",   "extended",     "range",       "technical",
    "cavern",       "intro",         "introduction", "apprentice",   "sidemount",   "drysuit",
    "wreck",        "penetration",   "instructor",   "trainer",      "divemaster",  "master",
    "rescue",       "rebreather",    "diluent",      "sentinel",     "inspiration", "evolution",
    "optima",       "choptima",      "liberty",      "prism",        "poseidon",    "triton",
    "closed",       "circuit",       "mixed",        "stage",        "scooter",     "propulsion",
    "recreational", "expedition",    "specialty",    "fundamentals", "assistant",   "leader",
    "megalodon",    "semiclosed"};

// The patterns rely on the joins having run: "mk 6" arrives as "mkvi" and "ap diving" as "apd".
// When a text names two families, the one listed earlier wins.
const std::array<std::pair<std::string_view, std::string_view>, 15> unitFamilies{{
    {"ap", "\\b(inspiration|evolution|apd|vision|evp)\\b"},
    {"sentinel", "\\b(sentinel|vms)\\b"},
    {"revo", "\\brevo\\b"},
    {"jj", "\\bjj\\b"},
    {"liberty", "\\b(liberty|divesoft)\\b"},
    {"prism", "\\bprism\\b"},
    {"poseidon", "\\b(poseidon|mkvi|se7en)\\b"},
    {"kiss", "\\bkiss\\b"},
    {"meg", "\\b(meg|megalodon|apecs)\\b"},
    {"optima", "\\b(optima|choptima)\\b"},
    {"xccr", "\\bxccr\\b"},
    {"triton", "\\btriton\\b"},
    {"sf2", "\\bsf2\\b"},
    {"pelagian", "\\bpelagian\\b"},
    {"copis", "\\bcopis\\b"},
}};

namespace {

// Keys must match those of unitFamilies; a family without an entry here would be displayed by its
// bare key.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> unitLabels{{
    {"ap", "AP Inspiration/Evolution"},
    {"sentinel", "Sentinel"},
    {"revo", "rEvo"},
    {"jj", "JJ-CCR"},
    {"liberty", "Divesoft Liberty"},
    {"prism", "Hollis Prism"},
    {"poseidon", "Poseidon"},
    {"kiss", "KISS"},
    {"meg", "Meg"},
    {"optima", "Optima/Choptima"},
    {"xccr", "XCCR"},
    {"triton", "Triton"},
    {"sf2", "SF2"},
    {"pelagian", "Pelagian"},
    {"copis", "Copis"},
}};

// Applied from top to bottom, each to the result of the one before. "enriched air nitrox" has to
// precede "enriched air", or the shorter form would leave "nitrox nitrox". The left side is a
// regular expression and $1 puts back the captured digits, so "tec50" becomes "tec 50".
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> joins{{
    {"side mount", "sidemount"},
    {"dry suit", "drysuit"},
    {"semi closed", "semiclosed"},
    {"dive master", "divemaster"},
    {"mk vi", "mkvi"},
    {"mk 6", "mkvi"},
    {"enriched air nitrox", "nitrox"},
    {"enriched air", "nitrox"},
    {"ean x", "eanx"},
    {"stars", "star"},
    {"o2ptima", "optima"},
    {"mod ?([123])", "mod $1"},
    {"tec ?(40|45|50|60|65|100)", "tec $1"},
    {"ap diving", "apd"},
    {"ap inspiration", "inspiration"},
    {"ap evolution", "evolution"},
}};

// Replaces literal text from left to right. The search string must not be empty, because the
// position would then never advance.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, at)) {
        out.append(text, at, hit - at);
        out += to;
        // Continuing behind the match in the source means inserted text is not searched again.
        at = hit + from.size();
    }
    out.append(text, at);
    return out;
}

/// Runs of asterisks become " n star " pieces of at most four.
std::string countStars(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '*') {
            out += text[i++];
            continue;
        }
        // The cap of four splits longer runs: five asterisks give " 4 star " followed by " 1 star
        // ".
        std::size_t run = 0;
        while (i < text.size() && text[i] == '*' && run < 4) {
            ++run;
            ++i;
        }
        // The leading space separates the count from a word written directly before it, so
        // "cmas***" becomes "cmas 3 star ".
        out += ' ';
        out += static_cast<char>('0' + run);
        out += " star ";
    }
    return out;
}

/// `distance` for two texts of ASCII letters and digits, where every byte is one grapheme: the
/// same figure without splitting either word through ICU. The rows are reused across calls.
int asciiDistance(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    // With one side empty, the distance is the length of the other, all insertions or deletions.
    if (n == 0 || m == 0) {
        return static_cast<int>(std::max(n, m));
    }
    // Three rows of the table are all the transposition step looks back at.
    thread_local std::vector<int> rows;
    rows.assign(3 * (m + 1), 0);
    int* back2 = rows.data();
    int* back1 = back2 + (m + 1);
    int* row = back1 + (m + 1);
    // Row zero: building the first j letters from nothing takes j insertions. back2 needs no such
    // setup because it is not read before the second letter, when it already points at this row.
    for (std::size_t j = 0; j <= m; ++j) {
        back1[j] = static_cast<int>(j);
    }
    for (std::size_t i = 1; i <= n; ++i) {
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({back1[j] + 1, row[j - 1] + 1, back1[j - 1] + cost});
            // Two neighbouring letters in swapped order cost one step from the state before both,
            // so "nitorx" is 1 away from "nitrox" instead of 2.
            if (i >= 2 && j >= 2 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                row[j] = std::min(row[j], back2[j - 2] + 1);
            }
        }
        // Rotates the three pointers without copying: the finished row becomes back1, the former
        // back1 becomes back2, and the oldest row is overwritten next. This is why the result is
        // read from back1 after the loop.
        std::swap(back2, back1);
        std::swap(back1, row);
    }
    return back1[m];
}

// Short words, known words and words with digits pass unchanged; with so few letters, a single
// edit could turn one real word into another.
std::string corrected(const std::string& word) {
    if (word.size() <= 4 ||
        std::find(vocabulary.begin(), vocabulary.end(), word) != vocabulary.end() ||
        std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return word;
    }
    // The limit is exclusive: words of five to seven letters may differ by one edit, longer ones
    // by two. "trimx" is one edit from "trimix" and is corrected.
    int limit = word.size() >= 8 ? 3 : 2;
    std::optional<std::string_view> candidate;
    for (const std::string_view known : vocabulary) {
        // The distance is at least the difference of the lengths: such a word cannot win.
        const std::size_t gap =
            known.size() > word.size() ? known.size() - word.size() : word.size() - known.size();
        if (gap >= static_cast<std::size_t>(limit)) {
            continue;
        }
        // The words here are ASCII letters and digits only (see `normalize`), as is the
        // vocabulary, so bytes are graphemes.
        const int d = asciiDistance(word, known);
        if (d < limit) {
            candidate = known;
            // Lowering the limit to the distance just found makes later words strictly closer or
            // nothing, which keeps the earlier word on a tie.
            limit = d;
        }
    }
    return candidate ? std::string(*candidate) : word;
}

} // namespace

// The steps depend on their order: symbols become words before the split discards them, and
// correction precedes the joins so that a misspelt "enrichd air" still becomes "nitrox". As an
// example, "Enriched-Air Nitrox ***" ends as "nitrox 3 star".
std::string normalize(std::string_view input) {
    std::string text = lowerCased(input);
    // Star characters must become asterisks here, since the byte split below would otherwise treat
    // them as separators and lose the count.
    text = replaced(std::move(text), "\u2605", "*");
    text = countStars(text);
    text = replaced(std::move(text), "&", " and ");
    text = replaced(std::move(text), "+", " plus ");
    std::vector<std::string> words;
    std::string word;
    // Every byte outside a-z and 0-9, UTF-8 sequences included, separates words.
    for (const char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is collected.
            word.clear();
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    std::string joined;
    for (const std::string& w : words) {
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += corrected(w);
    }
    for (const auto& [pattern, templ] : joins) {
        std::string full = "\\b";
        full += pattern;
        full += "\\b";
        joined = Patterns::replaceAllGroups(full, joined, templ);
    }
    std::string out;
    for (const char c : joined) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) {
            continue;
        }
        out += c;
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

// Fills the full table, where d[i][j] is the cost of turning the first i graphemes into the first
// j. A swapped pair is not edited again afterwards, so "ca" to "abc" costs 3.
int distance(std::string_view left, std::string_view right) {
    const std::vector<std::string> a = splitGraphemes(left);
    const std::vector<std::string> b = splitGraphemes(right);
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    if (n == 0 || m == 0) {
        return static_cast<int>(std::max(n, m));
    }
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = 0; i <= n; ++i) {
        d[i][0] = static_cast<int>(i);
    }
    for (std::size_t j = 0; j <= m; ++j) {
        d[0][j] = static_cast<int>(j);
    }
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i >= 2 && j >= 2 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[n][m];
}

// The text is normalized here, so callers can pass it raw: "AP Diving" becomes "apd" and yields
// "ap".
std::optional<std::string> unitIn(std::string_view text) {
    const std::string normal = normalize(text);
    for (const auto& [key, pattern] : unitFamilies) {
        if (Patterns::find(pattern, normal)) {
            return std::string(key);
        }
    }
    return std::nullopt;
}

std::string unitLabel(const std::optional<std::string>& unit) {
    if (!unit) {
        return I18n::text(CertText::anyUnit);
    }
    for (const auto& [key, label] : unitLabels) {
        if (key == *unit) {
            return std::string(label);
        }
    }
    return *unit;
}

} // namespace ostrakel::CertificationRules
