// Plan names of guided plans and their recognition, cylinder names, the recreational cylinder
// field, the dive day and the log entry of a dived plan; English texts are ProvL10n keys.
#include "ostrakel/guided/plan_codes.hpp"

#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/guided_calendar.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/onboarding_seed.hpp"
#include "ostrakel/guided/plan_codes_internal.hpp"
#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_sample_name.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/patterns.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::PlanCodes {

namespace {

using detail::minuteWord;
using detail::plainNumber;
using detail::s;
using detail::unitWord;

constexpr std::string_view namePattern =
    "^(.*) \u00B7 ([0-9][0-9.,]*)(\\s*\\S+) / ([0-9][0-9.,]*)(\\s*\\S+)$";

/// The groups of a name that fits the plan-name form as a whole; nothing otherwise, also when
/// the text is so unusual that the match would run too long.
std::optional<std::vector<std::string>> nameParts(std::string_view name) {
    try {
        auto match = Patterns::firstMatch(namePattern, name);
        if (!match || !match->before.empty() || !match->after.empty() || match->groups.size() < 6) {
            return std::nullopt;
        }
        return std::move(match->groups);
    } catch (const PatternTimeoutError&) {
        return std::nullopt;
    }
}

/// A name's depth is rounded as every other depth of the plan is in that unit (46 m beside a
/// level row of 46 m, never 45.7 m).
std::string nameDepth(double metres, bool ru) {
    return Units::number(metres, UnitQuantity::depth) + " " + unitWord(UnitQuantity::depth, ru);
}

/// The title of a recreational plan that ran past its no-stop limit: a dive with stops is never
/// named a no-stop dive.
std::string decoTitleIn(std::string_view language) {
    return FourSectionNav::text("gKindDeco", language);
}

/// Whether the tree's computed plan is a recreational dive past its no-stop limit.
bool pastNoStop(const ModeTree& tree) {
    return tree.mode == ProvMode::rec && tree.summary && tree.summary->ndl &&
           *tree.summary->ndl < 0;
}

std::string namedWith(const ModeTree& tree, double bottomMin, bool ru) {
    const auto title = tree.answers.site  ? *tree.answers.site
                       : pastNoStop(tree) ? decoTitleIn(ru ? "ru" : I18n::language())
                                          : modeTitle(tree.mode, ru);
    return title + " \u00B7 " + nameDepth(tree.answers.depth, ru) + " / " + plainNumber(bottomMin) +
           " " + minuteWord(ru);
}

/// The recreational cylinder's fill as planned: the one given, else the round fill of the
/// diver's units.
double recFill(std::optional<double> fillBar) {
    return fillBar.value_or(Units::roundDefault(Units::defaultFillBar, UnitQuantity::pressure));
}

std::string trimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

/// The mode's title as `modeTitle` writes it in `language`.
std::string modeTitleIn(ProvMode mode, std::string_view language) {
    switch (mode) {
    case ProvMode::rec:
        return "NDL";
    case ProvMode::ocTech:
        return ProvL10n::s(ProvTemplate("Техно · OC"), ProvTemplate("Tech · OC"), language);
    case ProvMode::ccrTech:
        return ProvL10n::s(ProvTemplate("Техно · CCR"), ProvTemplate("Tech · CCR"), language);
    case ProvMode::vizu:
        return ProvL10n::s(ProvTemplate("Пещеры"), ProvTemplate("Caves"), language);
    }
    return {};
}

constexpr ProvMode allModes[] = {ProvMode::rec, ProvMode::ocTech, ProvMode::ccrTech,
                                 ProvMode::vizu};

/// The mode whose title `title` is in one of the languages.
std::optional<ProvMode> modeTitled(std::string_view title) {
    for (const ProvMode mode : allModes) {
        for (const auto& language : I18n::languages) {
            if (modeTitleIn(mode, language.code) == title) {
                return mode;
            }
        }
    }
    return std::nullopt;
}

/// Whether `word` is a word the plan-name rule writes after a depth (metric or imperial) or
/// after the minutes, in one of the languages; the words of earlier versions too, which names
/// already stored still carry.
bool ruleWord(std::string_view word, bool minutes) {
    for (const auto& language : I18n::languages) {
        const std::string_view code = language.code;
        if (minutes ? word == Units::minuteLabelIn(code) ||
                          word == ProvL10n::s(ProvTemplate("мин"), ProvTemplate("min"), code)
                    : word == Units::labelIn(code, UnitQuantity::depth, UnitSystem::metric) ||
                          word == ProvL10n::s(ProvTemplate("м"), ProvTemplate("m"), code) ||
                          word == Units::imperialLabel(UnitQuantity::depth, code)) {
            return true;
        }
    }
    return false;
}

/// The deepest level's depth and the bottom time the plan-name rule names, when both are usable.
std::optional<std::pair<double, double>> namedFigures(const PlanInput& input) {
    if (input.levels.empty()) {
        return std::nullopt;
    }
    double deepest = input.levels.front().depthM;
    for (const auto& level : input.levels) {
        deepest = std::max(deepest, level.depthM);
    }
    const double minutes = PlanFormatter::bottomTimeMinutes(input);
    if (!std::isfinite(deepest) || !(deepest > 0) || !std::isfinite(minutes) || !(minutes > 0)) {
        return std::nullopt;
    }
    return std::pair{deepest, minutes};
}

} // namespace

std::string shownName(const PlanInput& plan) {
    if (auto sample = ostrakel::shownSampleName(plan)) {
        return std::move(*sample);
    }
    // A later version's name is the first one's with " · vN" after it.
    std::string_view base = plan.name;
    std::string_view version;
    if (const auto mark = base.rfind(" \u00B7 v"); mark != std::string_view::npos) {
        const auto digits = base.substr(mark + std::string_view(" \u00B7 v").size());
        if (!digits.empty() && std::all_of(digits.begin(), digits.end(),
                                           [](char c) { return c >= '0' && c <= '9'; })) {
            version = base.substr(mark);
            base = base.substr(0, mark);
        }
    }
    const auto parts = nameParts(base);
    const auto figures = namedFigures(plan);
    if (!parts || !figures) {
        return plan.name;
    }
    std::optional<ProvMode> mode = modeTitled((*parts)[1]);
    bool deco = false;
    for (const auto& language : I18n::languages) {
        deco = deco || (*parts)[1] == decoTitleIn(language.code);
    }
    if (deco) {
        mode = ProvMode::rec;
    }
    // A site's name stands where the mode's title would: the title is the diver's and stays as
    // written, while the figures after it are the planner's and read in today's units.
    const std::string& title = (*parts)[1];
    const auto trimmed = [](const std::string& word) { return trimmedBlanks(word); };
    if (trimmed(title).empty() || !ruleWord(trimmed((*parts)[3]), false) ||
        !ruleWord(trimmed((*parts)[5]), true)) {
        return plan.name;
    }
    // Only the figures this plan's own name was made with: a name that reads otherwise was
    // typed, or names another dive. Names of earlier versions carry metres to one decimal.
    const auto [depthM, minutes] = *figures;
    const double tenths = roundHalfAway(depthM * 10) / 10;
    const std::string& depthText = (*parts)[2];
    const bool sameDepth =
        depthText == plainNumber(tenths) ||
        depthText == Units::number(depthM, UnitQuantity::depth, {}, UnitSystem::metric) ||
        depthText == Units::number(depthM, UnitQuantity::depth, {}, UnitSystem::imperial);
    if (!sameDepth || (*parts)[4] != plainNumber(minutes)) {
        return plan.name;
    }
    const bool ru = isRu();
    const std::string language = ru ? std::string("ru") : std::string(I18n::language());
    std::string made = (deco   ? decoTitleIn(language)
                        : mode ? modeTitleIn(*mode, language)
                               : title) +
                       " \u00B7 " + nameDepth(depthM, ru) + " / " + plainNumber(minutes) + " " +
                       minuteWord(ru);
    made += version;
    return made;
}

std::string modeTitle(ProvMode mode, bool ru) {
    switch (mode) {
    case ProvMode::rec:
        return "NDL";
    case ProvMode::ocTech:
        return s("Техно · OC", "Tech · OC", {}, ru);
    case ProvMode::ccrTech:
        return s("Техно · CCR", "Tech · CCR", {}, ru);
    case ProvMode::vizu:
        return s("Пещеры", "Caves", {}, ru);
    }
    return {};
}

std::string planName(const ModeTree& tree, const DuzeduridContext& context, bool ru) {
    return planName(tree, DuzeduridMapper::input(tree, context), ru);
}

std::string planName(const ModeTree& tree, const PlanInput& input, bool ru) {
    return namedWith(tree, PlanFormatter::bottomTimeMinutes(input), ru);
}

bool sameDive(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    const auto first = nameParts(a);
    const auto second = nameParts(b);
    return first && second && (*first)[1] == (*second)[1];
}

std::optional<std::string> retitled(std::string_view name, const PlanInput& input) {
    const auto parts = nameParts(name);
    if (!parts || input.levels.empty()) {
        return std::nullopt;
    }
    double deepest = input.levels.front().depthM;
    for (const auto& level : input.levels) {
        deepest = std::max(deepest, level.depthM);
    }
    if (!std::isfinite(deepest) || !(deepest > 0)) {
        return std::nullopt;
    }
    const double minutes = PlanFormatter::bottomTimeMinutes(input);
    if (!(minutes > 0)) {
        return std::nullopt;
    }
    const auto depthText = Units::number(deepest, UnitQuantity::depth);
    const auto text = (*parts)[1] + " \u00B7 " + depthText + (*parts)[3] + " / " +
                      plainNumber(minutes) + (*parts)[5];
    return firstGraphemes(text, 80);
}

Names cylinderNames(const ModeTree& tree, const PlanInput& input) {
    const auto list = CylinderLabels::names(input.cylinders, false);
    Names names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        names[tree.mode == ProvMode::rec ? std::string("duzedurid-rec")
                                         : "duzedurid-c" + std::to_string(i)] = list[i];
    }
    return names;
}

std::string recCylinderField(const std::optional<std::string>& answer,
                             std::optional<double> fillBar) {
    if (!answer) {
        return {};
    }
    if (!Units::isImperial()) {
        return *answer;
    }
    std::string text = *answer;
    std::replace(text.begin(), text.end(), ',', '.');
    const auto litres = parseDouble(text);
    if (!litres || !std::isfinite(*litres)) {
        return *answer;
    }
    return plainNumber(roundHalfAway(*litres * recFill(fillBar) / Units::litresPerCubicFoot));
}

std::optional<std::string> recCylinderLitres(std::string_view field,
                                             std::optional<double> fillBar) {
    auto text = trimmedBlanks(field);
    if (text.empty()) {
        return std::nullopt;
    }
    if (!Units::isImperial()) {
        return text;
    }
    std::string number = text;
    std::replace(number.begin(), number.end(), ',', '.');
    const auto cubicFeet = parseDouble(number);
    if (!cubicFeet || !std::isfinite(*cubicFeet)) {
        return text;
    }
    const double litres = *cubicFeet * Units::litresPerCubicFoot / std::max(recFill(fillBar), 1.0);
    return plainNumber(roundHalfAway(litres * 10) / 10);
}

Date diveDay(std::string_view answer, Date today, const GuidedCalendar& calendar) {
    const Date start = calendar.startOfDay(today);
    if (answer == "today") {
        return start;
    }
    if (answer == "tomorrow") {
        return calendar.addingDays(start, 1).value_or(start);
    }
    return calendar.day(answer).value_or(start);
}

DiveLogEntry logEntry(const DuzeduridRun& run, const ModeTree& tree, Date now,
                      const GuidedCalendar& calendar) {
    auto entry = DiveLogEntry::from(run.input, &run.result);
    const auto& site = tree.answers.site;
    entry.site = site && !trimmedBlanks(*site).empty()
                     ? *site
                     : namedWith(tree, PlanFormatter::bottomTimeMinutes(run.input),
                                 I18n::language() == "ru");
    const Date day = diveDay(tree.answers.diveDate, now, calendar);
    entry.date =
        day == calendar.startOfDay(now) ? now : calendar.addingHours(day, 12).value_or(day);
    return entry;
}

} // namespace ostrakel::PlanCodes
