// What one certification card stands for: its levels, grant, instructor rating and unit.
#include "ostrakel/cert/card_reading.hpp"

#include "ostrakel/cert/card_rules_internal.hpp"
#include "ostrakel/cert/card_text.hpp"
#include "ostrakel/util/patterns.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace ostrakel::CertificationRules {

namespace {

// Turns the wording of one certification card into a reading: its levels, their united grant, an
// instructor flag and a rebreather unit. A per-thread cache answers repeats; otherwise a known
// level override decides alone, or the agency and the normalized text are worked out. Instructor
// words are cut from the text first, and what remains takes one of three paths: closed circuit,
// semi-closed, or the ordered rule table. Each path reports through one collector that finds a
// level by key and unites its grant into the reading. The instructor's grant, the unit and the
// neutral flag come last, because they build on what was gathered.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> agencyPatterns{{
    {"gue", "\\bgue\\b|global underwater explorers"},
    {"utd", "\\butd\\b|unified team"},
    {"bsac", "\\bbsac\\b|british sub"},
    {"nsscds", "\\bnss\\b|\\bcds\\b"},
    {"nacd", "\\bnacd\\b"},
    {"iantd", "\\biantd\\b"},
    {"tdi", "\\btdi\\b"},
    {"sdi", "\\bsdi\\b"},
    {"padi", "\\bpadi\\b"},
    {"ssi", "\\bssi\\b"},
    {"naui", "\\bnaui\\b"},
    {"cmas", "\\bcmas\\b"},
    {"raid", "\\braid\\b"},
    {"psai", "\\bpsai\\b"},
    {"iart", "\\biart\\b"},
    {"ande", "\\bande\\b"},
    {"ndl", "\\bndl\\b|national dive league"},
}};

constexpr std::string_view instructorPattern =
    "\\b(instructor trainer|instructor|trainer|course director|coach)\\b";
constexpr std::string_view rebreatherPattern =
    "\\b(ccr|rebreather|closed circuit|mod [123]|tec (40|60|100) ccr)\\b";
constexpr std::string_view tecDepthPattern = "\\btec (40|60|100) ccr\\b";
constexpr std::string_view cavePattern = "\\bcave\\b";
constexpr std::string_view semiClosedPattern = "\\b(scr|semiclosed|dolphin)\\b";
constexpr std::string_view hypoxicPattern = "\\b(hypoxic|advanced trimix|full trimix|advanced "
                                            "mixed gas|mod 3|tec 100|trimix 100|expedition)\\b";
constexpr std::string_view normoxicPattern =
    "\\b(normoxic|mixed gas|trimix|mod 2|tec 60|helitrox|heliox)\\b";
constexpr std::string_view airDiluentPattern = "\\b(air|diluent|mod 1|decompression|deco)\\b";
constexpr std::string_view recreationalPattern = "\\b(recreational|rec|type r)\\b";
constexpr std::string_view nonDivingPattern =
    "\\b(first aid|first response|efr|react right|cpr|aed|bls|oxygen|o2 provider|provider|"
    "medic|photo\\w*|video\\w*|naturalist|fish|coral|shark|navigation|night|buoyancy|drift|"
    "boat|search|recovery|altitude|equipment|computer|dpv|scooter|propulsion|freediv\\w*|"
    "snorkel\\w*|skin diver|mermaid|gas blender|blender|marine|ecology|project aware|reef|"
    "underwater|solo|self reliant)\\b";

struct Reader {
    CardReading reading;

    // Works on a copy of the level's row and applies depth, gas count, noDeco and adjust in that
    // order, so noDeco overrides a given gas count and adjust has the last word. A key without a
    // row changes nothing.
    void add(std::string_view key, std::optional<double> depth = std::nullopt,
             std::optional<std::int64_t> decoGases = std::nullopt, bool noDeco = false,
             const std::function<void(CertGrant&)>& adjust = {}) {
        const CertLevelDef* row = level(key);
        if (row == nullptr) {
            return;
        }
        CertGrant g = row->grant;
        if (depth) {
            // The depth replaces a single limit, chosen by what the row already grants: closed
            // circuit before semi-closed before open circuit. The row's other depths stay as they
            // are.
            if (g.ccrDepthM > 0) {
                g.ccrDepthM = *depth;
            } else if (g.scrDepthM > 0) {
                g.scrDepthM = *depth;
            } else {
                g.depthM = *depth;
            }
        }
        if (decoGases) {
            g.decoGases = *decoGases;
        }
        if (noDeco) {
            g.deco = DecoAllowance::none;
            g.decoGases = 0;
            g.decoLimitMin.reset();
        }
        if (adjust) {
            adjust(g);
        }
        // A repeated key is listed once, yet its grant is still united below, since this call may
        // bring another depth or adjustment.
        if (std::find(reading.levels.begin(), reading.levels.end(), key) == reading.levels.end()) {
            reading.levels.emplace_back(key);
        }
        reading.grant = reading.grant.unite(g);
    }
};

void closedCircuit(Reader& r, const std::string& text, const std::string& agency) {
    std::optional<int> tec;
    if (const auto m = Patterns::firstMatch(tecDepthPattern, text)) {
        int value = 0;
        const std::string& digits = m->groups.at(1);
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        tec = value;
    }
    const bool vizu = Patterns::find(cavePattern, text);
    const bool hypoxic = Patterns::find(hypoxicPattern, text);
    const bool normoxic = Patterns::find(normoxicPattern, text);
    // Cave wording with no gas or decompression class earns no general rebreather level: "ccr
    // cave" gives ccrVizu alone, while "ccr cave mod 1" gives ccrAir and ccrVizu.
    const bool caveOnly =
        !tec && !hypoxic && !normoxic && vizu && !Patterns::find(airDiluentPattern, text);
    auto has = [&](std::string_view pattern) { return Patterns::find(pattern, text); };
    if (!caveOnly) {
        bool done = false;
        if (agency == "ndl") {
            // The first match wins, so the trimix rows must stand before the plain one: "tech 1
            // trimix" also matches "tech 1" and would otherwise get ccrAir at 45 m instead of
            // ccrNormoxic at 51 m. Text that matches no row falls through to the general tests.
            const std::array<std::tuple<std::string_view, std::string_view, double>, 5> ndl{{
                {"\\btech (3|iii) trimix\\b", "ccrNormoxic", 100},
                {"\\btech (2|ii) trimix\\b", "ccrNormoxic", 70},
                {"\\btech (1|i) trimix\\b", "ccrNormoxic", 51},
                {"\\btech (1|i)\\b", "ccrAir", 45},
                {"^\\s*ccr diver\\s*$", "ccrAir", 40},
            }};
            for (const auto& [pattern, key, depth] : ndl) {
                if (has(pattern)) {
                    r.add(key, depth);
                    done = true;
                    break;
                }
            }
        }
        if (!done) {
            // Hypoxic wording is tested before normoxic because the patterns overlap: "advanced
            // trimix" also contains "trimix" and would otherwise be read as the lower level.
            if (tec == 100 || hypoxic) {
                r.add("ccrTrimix");
            } else if (agency == "tdi" && has("\\bhelitrox\\b")) {
                // Helitrox is also a normoxic word, so this test has to precede the general one
                // for the 45 m depth to apply.
                r.add("ccrNormoxic", 45);
            } else if (agency == "tdi" && has("\\bmixed gas\\b")) {
                r.add("ccrNormoxic");
            } else if (tec == 60 || normoxic) {
                r.add("ccrNormoxic");
            } else if (agency == "tdi" && has("\\bair diluent\\b") &&
                       !has("\\b(decompression|deco)\\b")) {
                r.add("ccrAir", 30, std::nullopt, false, [](CertGrant& g) { g.ccrDeco = false; });
            } else if (has(recreationalPattern) ||
                       (agency == "padi" && !tec && has("\\brebreather diver\\b"))) {
                // A "tec 40 ccr" card does not get here through the agency test, which requires
                // that no tec number was found; without recreational wording it ends at ccrAir
                // below.
                r.add("ccrRec", has("\\badvanced\\b") ? 30.0 : 18.0);
            } else {
                r.add("ccrAir");
            }
        }
    }
    if (vizu) {
        if (agency == "tdi" && has("\\bfull cave\\b")) {
            r.add("ccrVizu", std::nullopt, std::nullopt, false, [](CertGrant& g) {
                g.vizuCcrDepthM = 45;
                g.vizuCcrMinSac = 30;
            });
        } else {
            r.add("ccrVizu");
        }
    }
}

void byRules(Reader& r, std::string& text, const std::string& agency) {
    for (const detail::CardRule& rule : detail::cardRules()) {
        if (rule.agencies && std::find(rule.agencies->begin(), rule.agencies->end(), agency) ==
                                 rule.agencies->end()) {
            continue;
        }
        const auto m = Patterns::firstMatch(rule.pattern, text);
        if (!m) {
            continue;
        }
        bool first = true;
        for (const std::string& key : rule.levels) {
            // The rule's depth, gas count and adjustments belong to its first level; further
            // levels are added with their rows' own grants.
            if (first) {
                r.add(key, rule.depthM, rule.decoGases, rule.noDeco, rule.adjust);
            } else {
                r.add(key);
            }
            first = false;
        }
        // The matched words are cut out so that later rules cannot read them again, which makes
        // the table's order matter. The space keeps the words on either side from joining into a
        // new one.
        text = m->before;
        text += ' ';
        text += m->after;
    }
}

} // namespace

std::string agencyKey(const DiverCertification& card) {
    if (card.agency != CertificationAgency::other) {
        return std::string(rawValue(card.agency));
    }
    const std::string name = normalize(card.agencyName);
    // The first matching row wins, so the name "sdi tdi" gives "tdi".
    for (const auto& [key, pattern] : agencyPatterns) {
        if (Patterns::find(pattern, name)) {
            return std::string(key);
        }
    }
    return "other";
}

namespace {

CardReading readCardUncached(const DiverCertification& card) {
    Reader r;
    const std::optional<std::string> unit = unitIn(card.level);
    if (card.levelOverride && *card.levelOverride != ignore) {
        // An override whose key has no row falls through to the card's text, as does the ignore
        // value.
        if (const CertLevelDef* row = level(*card.levelOverride)) {
            r.reading.levels = {row->key};
            r.reading.grant = row->grant;
            r.reading.unit = unit;
            r.reading.manual = true;
            return r.reading;
        }
    }
    const std::string agency = agencyKey(card);
    std::string text(1, ' ');
    text += normalize(card.level);
    text += ' ';
    r.reading.instructor = Patterns::find(instructorPattern, text);
    text = Patterns::replaceAll(instructorPattern, text, " ");
    // A unit found in the level text is enough for the closed-circuit path, even without a
    // rebreather word, unless semi-closed wording is present.
    if (Patterns::find(rebreatherPattern, text) ||
        (unit && !Patterns::find(semiClosedPattern, text))) {
        closedCircuit(r, text, agency);
    } else if (Patterns::find(semiClosedPattern, text)) {
        r.add("scr");
    } else {
        byRules(r, text, agency);
    }
    if (r.reading.instructor) {
        r.reading.grant = r.reading.grant.unite(level("pro")->grant);
    }
    // Without a closed-circuit depth in the final grant the unit is dropped; a manual override
    // returned earlier and keeps it regardless.
    if (r.reading.grant.ccrDepthM > 0) {
        r.reading.unit = unit;
    }
    // Neutral needs all three: no level found, no instructor wording and a non-diving word. A
    // first aid instructor is therefore not neutral.
    r.reading.neutral =
        r.reading.levels.empty() && !r.reading.instructor && Patterns::find(nonDivingPattern, text);
    return r.reading;
}

} // namespace

CardReading read(const DiverCertification& card) {
    // Screens and the grant check read every card on each change, and a reading runs several
    // patterns; it depends only on these fields, so repeats are kept per thread.
    thread_local std::unordered_map<std::string, CardReading> seen;
    // Every card field the uncached reading uses must be part of this key, or cards that differ
    // only in that field would share a reading. The separators keep neighbouring fields from
    // running together, and "\x1e" tells an absent override from an empty one.
    std::string key = card.level;
    key += '\x1f';
    key += card.levelOverride ? std::string_view(*card.levelOverride) : std::string_view("\x1e");
    key += '\x1f';
    key += rawValue(card.agency);
    key += '\x1f';
    key += card.agencyName;
    auto found = seen.find(key);
    if (found == seen.end()) {
        // Emptying the whole map bounds it at 512 readings per thread; the iterator this
        // invalidates is replaced by the insertion below.
        if (seen.size() >= 512) {
            seen.clear();
        }
        found = seen.emplace(std::move(key), readCardUncached(card)).first;
    }
    // The identifier is set on a copy because cards with the same wording share one cached entry.
    CardReading reading = found->second;
    reading.cardId = card.id.lowercaseText();
    return reading;
}

} // namespace ostrakel::CertificationRules
