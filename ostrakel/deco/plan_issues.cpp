// Everything a diver should look at before the dive, gathered from a computed plan, grouped
// by category and sorted by severity.
#include "ostrakel/deco/plan_issues.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/deco/shown_warnings.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/model/vizu_release.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/patterns.hpp"

#include <algorithm>
#include <memory>
#include <mutex>

namespace ostrakel::PlanIssues {

namespace {

// Gathers what a computed plan has to say into one sorted list and finds the category of a warning
// from its rendered text. analyze() drives the work: it collects certification texts, warnings,
// manual switches and ascent-rate checks, then sorts them. For warnings it calls category(), which
// tries regular expressions that buildPatterns() makes from the catalogue templates through
// pattern(). Those expressions are the shared state: one list for one language, behind a mutex,
// rebuilt when the language differs. Raw category numbers link the enum, the title table and the
// sort order, so these have to change together.
inline constexpr TextId certificationTitle{1465};
/// Titles of the first eight categories, in raw-value order.
inline constexpr std::array<TextId, 8> titles = {TextId{1263}, TextId{1264}, TextId{1265},
                                                 TextId{1266}, TextId{1267}, TextId{1268},
                                                 TextId{1269}, TextId{1270}};

using PatternList = std::vector<std::pair<std::string, Category>>;

// Keeps the patterns of one language at a time; going back to an earlier language builds them
// again. `lock` guards the other two fields, and `language` names the language `patterns` was
// built for.
struct PatternCache {
    std::mutex lock;
    std::string language;
    std::shared_ptr<const PatternList> patterns;
};

// A function-local static is built on first use, and C++ makes that initialisation thread-safe, so
// no caller can reach the cache before its mutex exists.
PatternCache& patternCache() {
    static PatternCache cache;
    return cache;
}

// Puts a backslash before each listed metacharacter: "(1.4)" becomes "\(1\.4\)". Working byte by
// byte leaves non-ASCII letters whole, because no byte of theirs in UTF-8 is an ASCII value. The
// marker byte 0x01 that pattern() sets beforehand passes through unchanged too.
std::string escapedLiteral(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (std::string_view("\\*?+[](){}^$|.").find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

PatternList buildPatterns(const std::string& language) {
    PatternList list;
    // Sorts a copy, since categories() returns a shared constant list. Ascending identifiers fix
    // the order in which category() tries the templates, and the first match wins: a text that
    // fits 313 and 316, but nothing before them, is filed under ascent and not under narcosis.
    std::vector<std::pair<int, Category>> byId = categories();
    std::sort(byId.begin(), byId.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto* catalog = &I18n::catalog(language);
    for (const auto& [id, cat] : byId) {
        // A template whose pattern does not compile is left out; its warnings then go to whatever
        // later pattern fits, or to `other`.
        if (auto p = pattern(I18n::templateText(catalog, id))) {
            list.emplace_back(std::move(*p), cat);
        }
    }
    // These texts are looked up by key and come after the numbered ones, so a numbered template
    // wins when both match. Passing "{0}" as an argument fills the placeholder in with itself,
    // which leaves pattern() a place to split.
    const std::pair<std::string, Category> keyed[] = {
        {GasWords::templateText("GAS_OVER_CYL"), Category::gas},
        {GasWords::templateText("LOST_BACK_SHORT"), Category::vizu},
        {GasWords::templateText("GAS_OVER_CYL_BAR"), Category::gas},
        {GasWords::templateText("LOST_BACK_SHORT_BAR"), Category::vizu},
        {OwText::textIn(language, "OTHER_REFERENCE", "{0}", "{1}", "{2}"), Category::gas},
        {VizuExtraText::textIn(language, "TURN_HALF15_RETIRED"), Category::vizu},
        {VizuExtraText::textIn(language, "TURN_CUSTOM_SOFT", "{0}"), Category::vizu},
    };
    for (const auto& [templ, cat] : keyed) {
        if (auto p = pattern(templ)) {
            list.emplace_back(std::move(*p), cat);
        }
    }
    return list;
}

// The lock is held through the build, so threads that ask at the same moment wait and share one
// result. The returned pointer keeps the caller's list alive even if another thread replaces the
// cached one for a new language.
std::shared_ptr<const PatternList> patternsFor(const std::string& language) {
    PatternCache& cache = patternCache();
    std::lock_guard guard(cache.lock);
    if (!cache.patterns || cache.language != language) {
        // The language is recorded after the build: if building throws, the cache still holds its
        // former list with the matching language.
        cache.patterns = std::make_shared<const PatternList>(buildPatterns(language));
        cache.language = language;
    }
    return cache.patterns;
}

// Lower ranks sort first. A value outside the enum ranks as information.
int severityRank(WarningSeverity severity) {
    switch (severity) {
    case WarningSeverity::danger:
        return 0;
    case WarningSeverity::warning:
        return 1;
    case WarningSeverity::info:
        return 2;
    }
    return 2;
}

// Compares the text alone, not severity, category or the bailout flag. The entry gathered first
// therefore keeps its own values, and callers drop a later one with the same wording.
bool listed(const std::vector<Issue>& issues, std::string_view text) {
    return std::any_of(issues.begin(), issues.end(),
                       [&](const Issue& issue) { return issue.text == text; });
}

std::string depthText(double depthM) {
    return Units::format(depthM, UnitQuantity::depth);
}

} // namespace

// The numbers index `allCategories` and, up to 7, `titles`, and they order the sorted list. A
// value outside the enum counts as `other`.
int rawValue(Category category) {
    switch (category) {
    case Category::ppO2:
        return 0;
    case Category::narcosisDensity:
        return 1;
    case Category::counterdiffusion:
        return 2;
    case Category::oxygenToxicity:
        return 3;
    case Category::gas:
        return 4;
    case Category::hypoxic:
        return 5;
    case Category::ascent:
        return 6;
    case Category::other:
        return 7;
    case Category::manualAction:
        return 8;
    case Category::vizu:
        return 9;
    case Category::certification:
        return 10;
    }
    return 7;
}

std::optional<Category> categoryFromRaw(int raw) {
    // Both bounds are checked while the value is still an int; cast to size_t first, -1 would
    // become a huge index.
    if (raw < 0 || raw >= static_cast<int>(allCategories.size())) {
        return std::nullopt;
    }
    return allCategories[static_cast<std::size_t>(raw)];
}

std::string title(Category category) {
    // Raw values 8 to 10 have their titles outside the eight-entry table and must return here, or
    // the last line would index past its end. The switch has no default, so a compiler can warn
    // about a category added later.
    switch (category) {
    case Category::manualAction:
        return I18n::text(CcrText::catManual);
    case Category::vizu:
        return I18n::text(VizuRelease::modeVizuText);
    case Category::certification:
        return I18n::text(certificationTitle);
    case Category::ppO2:
    case Category::narcosisDensity:
    case Category::counterdiffusion:
    case Category::oxygenToxicity:
    case Category::gas:
    case Category::hypoxic:
    case Category::ascent:
    case Category::other:
        break;
    }
    return I18n::text(titles[static_cast<std::size_t>(rawValue(category))]);
}

const std::vector<std::pair<int, Category>>& categories() {
    // Built once, on the first call. The order of entries here is free because buildPatterns()
    // sorts its own copy. A warning whose identifier is missing ends up as `other`, unless another
    // template happens to fit.
    static const std::vector<std::pair<int, Category>> map = [] {
        std::vector<std::pair<int, Category>> m;
        const auto add = [&](Category cat, std::initializer_list<int> ids) {
            for (const int id : ids) {
                m.emplace_back(id, cat);
            }
        };
        // The planner's texts of today and the wording of older versions, still read in
        // warnings kept from them.
        namespace PT = PlannerText;
        add(Category::ppO2, {PT::switchPpO2High, PT::bottomPpO2High, PT::setpointUnreachable,
                             PT::stopsOnLowSetpoint, PT::setpointNotHeldAtStops, 327, 328, 332});
        add(Category::narcosisDensity,
            {PT::densityHigh, PT::endHigh, PT::bottomEndHigh, PT::bottomDensityLimit,
             PT::bottomDensityHigh, 316, 317, 330, 333, 334, 1236, 1370, 1428, 1431});
        add(Category::counterdiffusion, {PT::switchCounterDiffusion, 326, 1433});
        add(Category::oxygenToxicity, {319, 320, 321});
        add(Category::gas,
            {PT::bailoutGasTooShallow, PT::rebreatherOxygenShort, GasWords::reserveShort,
             GasWords::overFillReserve, GasWords::overFillReserveSet, 322, 323, 331, 335, 337, 338,
             1304, 1303, CcrText::comparisonPerGas, 21050});
        add(Category::hypoxic, {318, 329, 1235});
        add(Category::ascent, {PT::travelLongerThanLevel, 314, 313});
        // Both ends are included, which gives 25 identifiers.
        for (int id = 1579; id <= 1603; ++id) {
            m.emplace_back(id, Category::vizu);
        }
        return m;
    }();
    return map;
}

std::optional<std::string> pattern(std::string_view templ) {
    // Takes an optional sign, a decimal part after a point or comma, and a second number after an
    // ellipsis, so a range such as "1.5…2,5" is marked as one number.
    static constexpr std::string_view numberExpression =
        "[-−]?\\d+(?:[.,]\\d+)?(?:(?:\\.\\.\\.|…)[-−]?\\d+(?:[.,]\\d+)?)?";
    // Longer units stand before their own beginnings: with "bar" ahead of "bar/min", only "bar"
    // would be taken and "/min" would stay as literal text. The letter checks on both sides keep
    // the "m" of "maximum" from counting as a unit.
    static constexpr std::string_view unitExpression =
        "(?<![\\p{L}])(g/l|г/л|lb/ft³|фунт/фут³|m/min|L/min|l/min|bar/min|bar|m|L|l|м/мин|л/"
        "мин|бар/мин|бар|м|л|°C|"
        "ft/min|cu ft/min|cu ft|ft|psi/min|psi|°F)(?![\\p{L}])";
    // For "Depth {0} at 18 m/min" the pieces are "Depth " and " at 18 m/min", and the result is
    // "(?s)^Depth .*? at [-−\d.,…]+ \S+$". The anchors make the whole text count, and (?s) lets a
    // placeholder span line breaks.
    std::string joined = "(?s)^";
    bool first = true;
    for (const std::string& piece : Patterns::split("\\{\\d+\\}", templ)) {
        // Numbers are marked before escaping, so that a decimal number of the template also
        // matches when the warning writes it with another decimal sign (imperial rewriting).
        std::string p = escapedLiteral(Patterns::replaceAll(numberExpression, piece, "\x01"));
        p = Patterns::replaceAll(unitExpression, p, "\x02");
        std::string expanded;
        // The marker bytes become expressions only now; had they been written out before
        // escapedLiteral(), their brackets and plus signs would have been escaped as well.
        for (const char c : p) {
            if (c == '\x01') {
                expanded += "[-−\\d.,…]+";
            } else if (c == '\x02') {
                expanded += "\\S+";
            } else {
                expanded += c;
            }
        }
        if (!first) {
            joined += ".*?";
        }
        joined += expanded;
        first = false;
    }
    joined += "$";
    try {
        // Run on an empty text only to have the expression compiled; whether it matches is
        // ignored.
        Patterns::find(joined, "");
    } catch (const PatternError&) {
        return std::nullopt;
    }
    return joined;
}

Category category(std::string_view text) {
    // The language is read at each call, so the text has to be worded in the language that is
    // current now, not the one in use when the plan was computed.
    const auto patterns = patternsFor(I18n::language());
    for (const auto& [source, cat] : *patterns) {
        try {
            if (Patterns::find(source, text)) {
                return cat;
            }
        } catch (const PatternTimeoutError&) {
            // A text too long for one pattern may still match a later one.
        }
    }
    return Category::other;
}

std::optional<std::string> manualIssue(const PlanStep& step) {
    if (step.kind != StepKind::gasSwitch) {
        return std::nullopt;
    }
    // The setpoint is looked at before the loop flag: a switch that sets one is reported as a
    // setpoint change, without naming the gas, whether or not it is on the loop. A missing former
    // setpoint is written as 0.
    if (!step.manualSetpoint) {
        if (step.isLoop) {
            return std::nullopt;
        }
        return I18n::text(CcrText::gasIssue, depthText(step.endDepth), step.gasName);
    }
    return I18n::text(CcrText::spIssue, depthText(step.endDepth),
                      fixedText(step.manualSetpointFrom.value_or(0), 1),
                      fixedText(*step.manualSetpoint, 1));
}

namespace {

// Checks that the literal parts of the template occur in the text in the same order, with anything
// before, between or after them. "A {0} vs {1}" is cut at each "{" into "A ", "0} vs " and "1}";
// dropping leading digits and "}" leaves "A " and " vs ". Moving `from` past each hit enforces the
// order. A template without literal text matches everything.
bool matchesComparison(std::string_view text, TextId id) {
    const std::string templ = I18n::templateText(&I18n::catalog(I18n::language()), id);
    std::size_t from = 0;
    std::size_t start = 0;
    while (start <= templ.size()) {
        const std::size_t brace = std::min(templ.find('{', start), templ.size());
        std::string_view piece = std::string_view(templ).substr(start, brace - start);
        while (!piece.empty() &&
               ((piece.front() >= '0' && piece.front() <= '9') || piece.front() == '}')) {
            piece.remove_prefix(1);
        }
        if (!piece.empty()) {
            const std::size_t found = text.find(piece, from);
            if (found == std::string_view::npos) {
                return false;
            }
            from = found + piece.size();
        }
        start = brace + 1;
    }
    return true;
}

} // namespace

bool isScenarioComparison(std::string_view text) {
    return matchesComparison(text, CcrText::comparison) ||
           matchesComparison(text, CcrText::comparisonPerGas);
}

std::vector<Issue> analyze(const PlanInput& input, const PlanResult& result,
                           const PlanResult* bailout, std::span<const std::string> certification,
                           std::span<const std::string> levelFindings) {
    std::vector<Issue> issues;
    // Certification texts go in without a check for repeats, while a level finding is dropped when
    // its text is already there.
    for (const std::string& text : certification) {
        issues.push_back({WarningSeverity::info, Category::certification, text, false});
    }
    for (const std::string& text : levelFindings) {
        if (!listed(issues, text)) {
            issues.push_back({WarningSeverity::info, Category::certification, text, false});
        }
    }
    for (const PlanWarning& warning : ShownWarnings::once(result.warnings)) {
        issues.push_back({warning.severity, category(warning.text), warning.text, false});
    }
    // The plan's own warnings are already in the list at this point, so of two equal texts the one
    // that stays has the bailout flag off.
    if (bailout != nullptr) {
        for (const PlanWarning& warning : ShownWarnings::once(bailout->warnings)) {
            if (!listed(issues, warning.text)) {
                issues.push_back({warning.severity, category(warning.text), warning.text, true});
            }
        }
    }
    // The check for listed texts also works within one schedule: two switches to the same gas at
    // the same displayed depth give one sentence and one issue.
    const auto addManual = [&](const PlanResult& from, bool isBailout) {
        for (std::size_t i = 0; i < from.steps.size(); ++i) {
            // Onto the next cylinder of the gas already breathed asks for no switch.
            if (PlanFormatter::isCylinderChange(from.steps, i)) {
                continue;
            }
            if (auto text = manualIssue(from.steps[i]); text && !listed(issues, *text)) {
                issues.push_back({WarningSeverity::warning, Category::manualAction,
                                  std::move(*text), isBailout});
            }
        }
    };
    addManual(result, false);
    if (bailout != nullptr) {
        addManual(*bailout, true);
    }

    const PlanSettings settings = Units::planningSettings(input.settings);
    const double rate = settings.ascentRate;
    // A rate of 10 passes, 12 and 18 give a warning, and 20 gives danger. The 1e-9 margin keeps
    // floating-point noise from tipping a rate that sits on a limit. The text quotes the 10 m/min
    // limit for both severities.
    if (rate > ascentWarn + 1e-9) {
        issues.push_back(
            {rate > ascentDanger + 1e-9 ? WarningSeverity::danger : WarningSeverity::warning,
             Category::ascent,
             I18n::text(IssueText::ascentRate, Units::format(rate, UnitQuantity::speed),
                        Units::format(ascentWarn, UnitQuantity::speed)),
             false});
    }
    // Compared with the plan's own ascent rate, not with the limits: a final ascent at 9 after an
    // ascent at 6 is listed although both are below 10.
    if (settings.finalAscentRate > rate + 1e-9) {
        issues.push_back({WarningSeverity::warning, Category::ascent,
                          I18n::text(IssueText::finalAscent), false});
    }

    // The sort has to be stable for ties to keep the gathering order. Manual action has raw value
    // 8, so without its own test it would follow ppO2, gas and ascent within a severity; with it,
    // it leads them.
    std::stable_sort(issues.begin(), issues.end(), [](const Issue& a, const Issue& b) {
        const int ra = severityRank(a.severity);
        const int rb = severityRank(b.severity);
        if (ra != rb) {
            return ra < rb;
        }
        const bool ma = a.category == Category::manualAction;
        const bool mb = b.category == Category::manualAction;
        if (ma != mb) {
            return ma;
        }
        return rawValue(a.category) < rawValue(b.category);
    });
    return issues;
}

} // namespace ostrakel::PlanIssues

// Mixes in the same four fields that the defaulted operator== compares, so equal issues hash
// alike. A value that operator== ignores must not be added here, or equal issues could land in
// different buckets of an unordered container.
std::size_t std::hash<ostrakel::PlanIssues::Issue>::operator()(
    const ostrakel::PlanIssues::Issue& issue) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<std::string_view>{}(ostrakel::toString(issue.severity)));
    ostrakel::hashCombine(seed, std::hash<int>{}(ostrakel::PlanIssues::rawValue(issue.category)));
    ostrakel::hashCombine(seed, std::hash<std::string>{}(issue.text));
    ostrakel::hashCombine(seed, issue.bailout ? 1u : 0u);
    return seed;
}
