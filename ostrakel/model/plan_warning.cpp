// A warning of a computed plan and its severity.
#include "ostrakel/model/plan_warning.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_element_internal.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_excerpt.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel {

namespace {

constexpr std::string_view planWarningRecord = "PlanWarning";

/// A number with one or two decimals after a comma or a point and nothing else ("1,62",
/// "-0.5"); three digits after a comma are a thousands group, not decimals.
bool isDecimalText(std::string_view text) {
    const auto mark = text.find_first_of(".,");
    if (mark == std::string_view::npos || text.size() - mark - 1 < 1 || text.size() - mark > 3) {
        return false;
    }
    const std::size_t start = !text.empty() && text.front() == '-' ? 1 : 0;
    if (mark <= start) {
        return false;
    }
    for (std::size_t i = start; i < text.size(); ++i) {
        if (i != mark && (text[i] < '0' || text[i] > '9')) {
            return false;
        }
    }
    return true;
}

/// The catalogue's name of air, which a kept gas argument reads in the language of the moment.
constexpr int airNameText = 95;

/// The tables of `keyedTables` and the photo plan's gate texts, which a failed plan keeps.
constexpr auto keptTables = [] {
    std::array<std::string_view, keyedTables.size() + 1> all{};
    std::copy(keyedTables.begin(), keyedTables.end(), all.begin());
    all.back() = "vizu-photo-plan-text";
    return all;
}();

/// The keyed table of that name, loaded once; nothing for a name not in `keptTables`.
const VizuKeyedTable* keyedTable(std::string_view name) {
    static const auto tables = [] {
        std::array<VizuKeyedTable, keptTables.size()> loaded;
        for (std::size_t i = 0; i < keptTables.size(); ++i) {
            loaded[i] = VizuKeyedTable::load(keptTables[i]);
        }
        return loaded;
    }();
    const auto found = std::find(keptTables.begin(), keptTables.end(), name);
    return found == keptTables.end()
               ? nullptr
               : &tables[static_cast<std::size_t>(found - keptTables.begin())];
}

/// The word for `count` cylinders in the right grammatical number of the language of the moment.
std::string cylinderWord(std::int64_t count) {
    const VizuKeyedTable& words = *keyedTable("gas-words-text");
    if (I18n::language() == "ru") {
        const std::int64_t ones = count % 10;
        const std::int64_t tens = count % 100;
        if (count >= 0 && ones == 1 && tens != 11) {
            return words("CYL_ONE");
        }
        if (count >= 0 && ones >= 2 && ones <= 4 && (tens < 12 || tens > 14)) {
            return words("CYL_FEW");
        }
        return words("CYL_MANY");
    }
    return count == 1 ? words("CYL_ONE") : words("CYL_MANY");
}

std::string formatted(std::string_view name, double value, std::optional<double> of) {
    if (of && name == "pressureLeft") {
        return Units::formatLeft(value, *of);
    }
    if (of && name == "cylinderSize") {
        return NumberFieldRules::cylinderSizeText(value, *of);
    }
    if (of && name == "sizeAtLeast") {
        return NumberFieldRules::cylinderSizeAtLeast(value, *of);
    }
    if (of && name == "sizeAtMost") {
        return NumberFieldRules::cylinderSizeAtMost(value, *of);
    }
    if (name == "metres") {
        return VizuFormat::metres(value);
    }
    if (name == "factor") {
        return VizuFormat::factor(value);
    }
    if (name == "percent") {
        return VizuFormat::percent(value);
    }
    if (name == "speed") {
        return VizuFormat::speed(value);
    }
    if (name == "speedAtLeast") {
        return VizuFormat::speedAtLeast(value);
    }
    if (name == "speedAtMost") {
        return VizuFormat::speedAtMost(value);
    }
    if (name == "rateAtLeast") {
        return VizuFormat::rateAtLeast(value);
    }
    if (name == "rateAtMost") {
        return VizuFormat::rateAtMost(value);
    }
    if (name == "volumeAtLeast") {
        return VizuFormat::volumeAtLeast(value);
    }
    if (name == "volumeAtMost") {
        return VizuFormat::volumeAtMost(value);
    }
    if (name == "pressureUp") {
        return VizuFormat::pressureFigure(value) + " " + Units::label(UnitQuantity::pressure);
    }
    if (name == "shortfall") {
        return Units::formatUp(value, UnitQuantity::pressure);
    }
    if (name == "volumeUp") {
        return Units::formatUp(value, UnitQuantity::gasVolume);
    }
    if (name == "depthLimit") {
        return Units::format(Units::wholeDown(value, UnitQuantity::depth), UnitQuantity::depth, 0);
    }
    if (name == "cylinders") {
        return cylinderWord(clampedInt64(value, std::numeric_limits<std::int64_t>::min(),
                                         std::numeric_limits<std::int64_t>::max(), 0));
    }
    return TextArg(value).plain();
}

/// Texts whose minutes name the moment the dive turns. They keep the plain minutes form, which
/// every reader knows, and read it on the turn clock when shown, so they name the turn as the
/// itinerary and the turn card do, never a moment after it.
bool namesTurnMoment(long long id) {
    constexpr std::array<TextId, 4> turnTexts = {VizuText::r4Range, VizuText::r4Scrubber,
                                                 VizuText::r4Oxygen, VizuText::r4Diluent};
    return std::ranges::any_of(turnTexts, [id](TextId t) { return t.value == id; });
}

std::vector<TextArg> shownArgs(const std::vector<WarningArg>& args, long long textId = 0) {
    const bool turn = namesTurnMoment(textId);
    std::vector<TextArg> shown;
    shown.reserve(args.size());
    for (const auto& arg : args) {
        shown.push_back(turn && arg.kind == WarningArg::Kind::minutes
                            ? TextArg(VizuFormat::turnMinutes(arg.number))
                            : arg.shown());
    }
    return shown;
}

} // namespace

// Numbers a caller wrote in the language of the moment are kept with a point, so that they take
// the decimal mark of the language they are shown in later.
WarningArg WarningArg::of(const TextArg& arg) {
    switch (arg.kind()) {
    case TextArg::Kind::text: {
        std::string text = arg.text();
        if (isDecimalText(text)) {
            std::replace(text.begin(), text.end(), ',', '.');
        }
        return {.kind = Kind::text, .text = std::move(text)};
    }
    case TextArg::Kind::integer:
        return {.kind = Kind::integer, .integer = arg.integer()};
    case TextArg::Kind::float64:
    case TextArg::Kind::float32:
        return {.kind = Kind::number, .number = arg.number()};
    }
    return {.kind = Kind::text, .text = arg.plain()};
}

WarningArg WarningArg::figure(double metricValue, UnitQuantity q) {
    return {.kind = Kind::quantity, .number = metricValue, .quantity = q};
}

WarningArg WarningArg::measure(double metricValue, UnitQuantity q) {
    return {.kind = Kind::measure, .number = metricValue, .quantity = q};
}

WarningArg WarningArg::minutes(double value) {
    return {.kind = Kind::minutes, .number = value};
}

WarningArg WarningArg::gas(std::string_view name, int labelId) {
    return {.kind = Kind::gas, .text = std::string(name), .integer = labelId};
}

WarningArg WarningArg::format(std::string_view name, double value) {
    return {.kind = Kind::format, .number = value, .key = std::string(name)};
}

WarningArg WarningArg::format(std::string_view name, double value, double of) {
    WarningArg arg = format(name, value);
    arg.parts.push_back({.kind = Kind::number, .number = of});
    return arg;
}

WarningArg WarningArg::nested(int id, std::vector<WarningArg> args) {
    return {.kind = Kind::nested, .integer = id, .parts = std::move(args)};
}

WarningArg WarningArg::nested(std::string_view table, std::string_view key,
                              std::vector<WarningArg> args) {
    return {.kind = Kind::nested,
            .text = std::string(table),
            .key = std::string(key),
            .parts = std::move(args)};
}

WarningArg WarningArg::joined(std::vector<WarningArg> pieces) {
    return {.kind = Kind::joined, .parts = std::move(pieces)};
}

WarningArg WarningArg::beforeStop(WarningArg sentence, WarningArg inserted) {
    return {.kind = Kind::joined,
            .text = "beforeStop",
            .parts = {std::move(sentence), std::move(inserted)}};
}

std::string WarningArg::shownText() const {
    return shown().plain();
}

TextArg WarningArg::shown() const {
    switch (kind) {
    case Kind::text:
        return TextArg(isDecimalText(text) ? I18n::localizeDecimal(text) : text);
    case Kind::integer:
        return TextArg(integer);
    case Kind::number:
        return TextArg(number);
    case Kind::quantity:
        // The imperial rewriting converts a number by the unit word after its placeholder; a
        // metric figure is written here, grouped as every figure a diver reads.
        if (Units::system() == UnitSystem::imperial && std::isfinite(number)) {
            return TextArg(number);
        }
        return TextArg(Units::number(number, quantity, {}, UnitSystem::metric));
    case Kind::measure:
        return TextArg(Units::format(number, quantity));
    case Kind::minutes:
        return TextArg(PlanFormatter::clock(number));
    case Kind::gas: {
        std::string name = text == "Air" ? I18n::text(airNameText) : text;
        if (integer > 0 && integer <= std::numeric_limits<int>::max()) {
            return TextArg(I18n::text(static_cast<int>(integer), name));
        }
        return TextArg(std::move(name));
    }
    case Kind::format:
        return TextArg(formatted(key, number,
                                 parts.size() == 1 && parts.front().kind == Kind::number
                                     ? std::optional<double>(parts.front().number)
                                     : std::nullopt));
    case Kind::nested: {
        const auto args = shownArgs(parts, text.empty() ? integer : 0);
        if (text.empty()) {
            return TextArg(integer > 0 && integer <= std::numeric_limits<int>::max()
                               ? I18n::textArgs(static_cast<int>(integer), args)
                               : std::string());
        }
        const VizuKeyedTable* table = keyedTable(text);
        return TextArg(table ? table->render(key, args) : key);
    }
    case Kind::joined: {
        std::string out;
        for (const auto& part : parts) {
            out += part.shownText();
        }
        if (text == "beforeStop" && !parts.empty()) {
            std::string first = parts.front().shownText();
            const std::string rest = out.substr(first.size());
            if (!rest.empty() && first.ends_with('.')) {
                first.pop_back();
                return TextArg(first + rest + ".");
            }
        }
        return TextArg(std::move(out));
    }
    }
    return TextArg(text);
}

PlanWarning::PlanWarning(WarningSeverity severity_, int id, const std::vector<TextArg>& args)
    : severity(severity_), text(I18n::textArgs(id, args)), textId(id) {
    textArgs.reserve(args.size());
    for (const auto& arg : args) {
        textArgs.push_back(WarningArg::of(arg));
    }
}

PlanWarning::PlanWarning(WarningSeverity severity_, WarningArg arg)
    : severity(severity_), textArgs{std::move(arg)}, textTable(wholeTable), textKey(wholeTable) {
    text = rendered();
}

PlanWarning::PlanWarning(WarningSeverity severity_, std::string_view table, std::string_view key,
                         std::vector<WarningArg> args)
    : severity(severity_), textArgs(std::move(args)) {
    if (const auto* found = keyedTable(table)) {
        text = found->render(key, shownArgs(textArgs));
        textTable = std::string(table);
        textKey = std::string(key);
    } else {
        text = std::string(key);
        textArgs.clear();
    }
}

std::string PlanWarning::rendered() const {
    if (textId == 0 && textTable == wholeTable) {
        return textArgs.size() == 1 ? textArgs.front().shownText() : text;
    }
    const VizuKeyedTable* table = textId == 0 ? keyedTable(textTable) : nullptr;
    if (textId == 0 && (!table || textKey.empty())) {
        return text;
    }
    const auto args = shownArgs(textArgs, textId);
    return table ? table->render(textKey, args) : I18n::textArgs(textId, args);
}

WarningArg PlanWarning::kept() const {
    if (textId != 0) {
        return WarningArg::nested(textId, textArgs);
    }
    if (textTable == wholeTable && textArgs.size() == 1) {
        return textArgs.front();
    }
    if (!textKey.empty() && keyedTable(textTable)) {
        return WarningArg::nested(textTable, textKey, textArgs);
    }
    return {.kind = WarningArg::Kind::text, .text = text};
}

PlanWarning failureWarning(const std::string& message, const std::vector<PlanWarning>& warnings) {
    for (const auto& warning : warnings) {
        if (warning.severity == WarningSeverity::danger && warning.text == message) {
            return warning;
        }
    }
    return PlanWarning(WarningSeverity::danger, message);
}

std::string_view toString(WarningSeverity severity) {
    switch (severity) {
    case WarningSeverity::info:
        return "info";
    case WarningSeverity::warning:
        return "warning";
    case WarningSeverity::danger:
        return "danger";
    }
    return "info";
}

std::optional<WarningSeverity> warningSeverityFromString(std::string_view text) {
    for (WarningSeverity severity : allWarningSeverities) {
        if (toString(severity) == text) {
            return severity;
        }
    }
    return std::nullopt;
}

nlohmann::json toJson(const PlanWarning& warning) {
    nlohmann::json json = nlohmann::json::object();
    json["severity"] = toString(warning.severity);
    json["text"] = warning.text;
    return json;
}

PlanWarning planWarningFromJson(const nlohmann::json& json) {
    detail::requireObject(json, planWarningRecord);
    const auto& severityText = detail::requireString(json, planWarningRecord, "severity");
    const auto severity = warningSeverityFromString(severityText);
    if (!severity) {
        detail::failMember(planWarningRecord, "severity",
                           "unknown severity \"" + excerpt(severityText) + "\"");
    }
    return PlanWarning(*severity, detail::requireString(json, planWarningRecord, "text"));
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::PlanWarning>::operator()(const ostrakel::PlanWarning& warning) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, static_cast<std::size_t>(warning.severity));
    ostrakel::hashCombine(seed, std::hash<std::string>{}(warning.text));
    return seed;
}
