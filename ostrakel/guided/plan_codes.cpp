// Sentences of the guided planner's warning codes ("Reserve(duzedurid-c1,45)"), with their
// depth, pressure and cylinder arguments.
#include "ostrakel/guided/plan_codes.hpp"

#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/deco/team_planning.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/plan_codes_internal.hpp"
#include "ostrakel/guided/planner_warning_code.hpp"
#include "ostrakel/guided/prov_change.hpp"
#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/guided/tree_answers.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace ostrakel::PlanCodes {

namespace detail {

/// The Russian template as it stands for `ru`; otherwise the English one, translated, in the
/// interface language (English when the interface is Russian).
std::string s(const char* russian, const char* english, std::vector<std::string> args, bool ru) {
    if (ru) {
        return ProvL10n::s(ProvTemplate(russian, std::move(args)), ProvTemplate(english), "ru");
    }
    return ProvL10n::localized(ProvTemplate(english, std::move(args)), languageFor(false));
}

std::string languageFor(bool ru) {
    if (ru) {
        return "ru";
    }
    // With `ru` false the result is never "ru": "de" stays "de", and "ru" becomes "en". Unit
    // words, minute words and catalogue texts all pass through here, so a sentence and its units
    // agree on the language.
    auto language = I18n::language();
    return language == "ru" ? "en" : language;
}

std::string unitWord(UnitQuantity quantity, bool ru, std::optional<UnitSystem> system) {
    return Units::labelIn(languageFor(ru), quantity, system);
}

std::string minuteWord(bool ru) {
    return Units::minuteLabelIn(languageFor(ru));
}

std::string catalogText(int id, const std::vector<std::string>& args, bool ru) {
    const std::vector<TextArg> list(args.begin(), args.end());
    // The arguments are figures in the diver's units already: nothing is rewritten.
    return I18n::render(languageFor(ru), id, list, UnitSystem::metric);
}

/// A whole number without decimals, else the shortest decimal text.
std::string plainNumber(double value) {
    return ProvChange::fmt(value);
}

} // namespace detail

namespace {

using detail::catalogText;
using detail::plainNumber;
using detail::s;
using detail::unitWord;

// A cylinder figure its field shows red, named as shown: the plan is not built with it.
constexpr int refusedFillText = 31460;
constexpr int refusedO2Text = 31461;
constexpr int refusedHeText = 31462;
constexpr int refusedSwitchText = 31463;
// Takes four arguments in the order refusedCylinder gives them: the text, the lower bound, the
// upper bound and the unit. The four ids above take only the refused text.
constexpr int refusedCylinderText = 31791;

std::string barArg(const std::string& text) {
    // Text that is not a number is handed back unchanged, so the sentence still shows what the
    // code carried. depthArg does the same.
    const auto value = parseDouble(text);
    if (!value) {
        return text;
    }
    return Units::number(*value, UnitQuantity::pressure) + " " +
           Units::label(UnitQuantity::pressure);
}

/// A pressure at the end of the dive; below zero it is the shortfall, taken up as the gas-left
/// lines take it.
std::string endBarArg(const std::string& text) {
    const auto value = parseDouble(text);
    // The half-bar margin keeps a rounding remainder from reading as a shortage: −0.3 is still
    // shown as a pressure, while −12 becomes a shortfall of 12 bar.
    if (value && *value < -0.5) {
        return GasWords::shortBy(-*value, 0);
    }
    return barArg(text);
}

std::string depthArg(const std::string& text, bool ru) {
    const auto value = parseDouble(text);
    return value ? depth(*value, ru) : text;
}

// For figures that are already text, such as a ppO₂: "1.4" becomes "1,4" in Russian. Every dot is
// replaced, so it must be given a bare figure and not a sentence.
std::string decimalComma(std::string text, bool ru) {
    if (ru) {
        for (auto& c : text) {
            if (c == '.') {
                c = ',';
            }
        }
    }
    return text;
}

/// A cylinder size its field refuses: out of range with the range when it is a number, else
/// unreadable. The bounds are the field's own, at the round fill of the units in imperial ones.
std::string refusedCylinder(const std::string& shown, bool ru) {
    // The comma is turned into a dot in a copy used for parsing only; the sentence quotes the text
    // as it was typed, "11,1" for instance.
    std::string plain = shown;
    std::replace(plain.begin(), plain.end(), ',', '.');
    const auto value = parseDouble(plain);
    // The range itself is not tested here: any finite number gets the sentence with the bounds, so
    // the caller must already have refused the value. Infinity and NaN count as unreadable.
    if (!value || !std::isfinite(*value)) {
        return s("Объём баллона «{0}» не прочитан — план не построен",
                 "Cylinder size “{0}” cannot be read — the plan was not built", {shown}, ru);
    }
    // A default row is needed only for shownVolume, which converts both bounds to the figure shown
    // for a cylinder size.
    const ManualGas row;
    const auto bound = [&](double litres) {
        return decimalComma(plainNumber(row.shownVolume(litres)), ru);
    };
    return catalogText(refusedCylinderText,
                       {shown, bound(ManualGas::minVolumeL), bound(ManualGas::maxVolumeL),
                        PlanCodes::cylinderUnit(ru)},
                       ru);
}

// ASCII ranges are spelled out so that the result does not depend on the locale, and the bytes of
// a non-ASCII UTF-8 letter simply end the name.
bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Running up to and including the size emits the last piece without a separate step. Empty
    // text therefore gives one empty piece, and "a,,b" gives three, so positions stay fixed when
    // an argument is blank.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ',') {
            out.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

/// The text `codeArgument` wrote; anything else as it is.
std::string fromCodeArgument(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Decoding is a single pass, so a decoded percent sign is not read again: "%252C" becomes
    // "%2C" and not a comma. Replacing one escape after the other over the whole text could decode
    // it twice. A percent sign that starts neither escape is copied.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && text.substr(i, 3) == "%2C") {
            out += ',';
            // Together with the loop's own step this passes the three characters of the escape.
            i += 2;
        } else if (text[i] == '%' && text.substr(i, 3) == "%25") {
            out += '%';
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

// Escapes the comma because split() cuts there, and the percent sign so that the escapes can be
// told from original text: "a,b%" becomes "a%2Cb%25". Parentheses need no escape, since warning()
// looks only for the first opening one after the name and the final closing one.
std::string codeArgument(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '%') {
            out += "%25";
        } else if (c == ',') {
            out += "%2C";
        } else {
            out += c;
        }
    }
    return out;
}

bool isRu() {
    return I18n::language() == "ru";
}

std::string depth(double metres, bool ru) {
    if (Units::isImperial()) {
        return Units::number(metres, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth);
    }
    // Metric depths are shown to a tenth: 20.96 becomes 21 and 20.94 becomes 20.9. A value that is
    // not finite skips the rounding.
    const double rounded = std::isfinite(metres) ? roundHalfAway(metres * 10) / 10 : metres;
    return plainNumber(rounded) + " " + unitWord(UnitQuantity::depth, ru);
}

std::string cylinder(std::string_view id, const Names& names) {
    // The lookup has to come before the prefix is removed, because CylinderLabels::of keys its
    // names by the full id. An unknown "duzedurid-c1" is then shown as "c1".
    if (const auto found = names.find(id); found != names.end()) {
        return found->second;
    }
    constexpr std::string_view prefix = "duzedurid-";
    if (id.starts_with(prefix)) {
        id.remove_prefix(prefix.size());
    }
    return std::string(id);
}

// Splits a code into its name and arguments, then tries the known names in turn and returns the
// first sentence that fits. A code of another shape or with an unknown name comes back unchanged,
// so a caller always gets some text. The helper lambdas turn an argument position into display
// text, and the order of the branches matters where a name is tested twice.
std::string warning(std::string_view code, const Names& names, bool ru) {
    // This code has no parentheses, so it must be matched before the shape test below, which would
    // return it as it stands.
    if (code == "NoVizuCert") {
        return s("Нет карточки Cave Diver — только предупреждение, план строится.",
                 "No Cave Diver card — a warning only, the plan is built.", {}, ru);
    }
    std::size_t nameEnd = 0;
    while (nameEnd < code.size() && isWordChar(code[nameEnd])) {
        ++nameEnd;
    }
    // The name must be followed directly by an opening parenthesis and the code must end with a
    // closing one. "Reserve(duzedurid-c1,45)" passes with nameEnd 7; "Reserve" and "Reserve(c1"
    // are returned as they are.
    if (nameEnd == 0 || nameEnd >= code.size() || code[nameEnd] != '(' || !code.ends_with(')')) {
        return std::string(code);
    }
    const auto name = code.substr(0, nameEnd);
    // The shape test guarantees both parentheses, so the length cannot go below zero: "A()" gives
    // 3 − 1 − 2 = 0. The undivided text is kept beside the pieces for codes whose argument is free
    // text that may hold commas.
    const auto whole = std::string(code.substr(nameEnd + 1, code.size() - nameEnd - 2));
    const auto pieces = split(whole);
    const auto arg = [&pieces](std::size_t i) -> std::optional<std::string> {
        if (i < pieces.size()) {
            return pieces[i];
        }
        return std::nullopt;
    };
    // Separates two cases: a missing argument shows as "?", while one that is present but
    // unreadable keeps its own text through the preparing function. A code with too few arguments
    // thus still gives a full sentence.
    const auto or_ = [](const std::optional<std::string>& v, auto&& prepare) {
        return v ? prepare(*v) : std::string("?");
    };
    const auto depthOf = [&](std::size_t i) {
        return or_(arg(i), [ru](const std::string& t) { return depthArg(t, ru); });
    };
    // Codes that carry the fill and the use name the end pressure as the gas-left lines do;
    // older ones keep their whole bar.
    const auto endBarOf = [&](std::size_t i) {
        // Needs two more arguments after the pressure. In "Reserve(duzedurid-c1,45,200,155)" the
        // pressure at position 1 is followed by fill and use, so the text comes from 200 − 155 =
        // 45 bar left of 200. With only "45" the pressure is formatted directly.
        if (i + 2 < pieces.size()) {
            constexpr double none = std::numeric_limits<double>::quiet_NaN();
            const double bar = parseDouble(pieces[i]).value_or(none);
            const double fill = parseDouble(pieces[i + 1]).value_or(none);
            const double used = parseDouble(pieces[i + 2]).value_or(none);
            // NaN stands for a figure that could not be read; one such figure, or a real shortage,
            // sends the text to endBarArg instead.
            if (!std::isnan(bar) && !std::isnan(fill) && !std::isnan(used) && !(bar < -0.5)) {
                return Units::formatLeft(fill - used, fill);
            }
        }
        return or_(arg(i), endBarArg);
    };
    const auto cylinderOf = [&](std::size_t i) {
        return or_(arg(i), [&names](const std::string& t) { return cylinder(t, names); });
    };
    const auto asWritten = [&](std::size_t i) { return arg(i).value_or("?"); };
    const auto ppO2Of = [&](std::size_t i) {
        return or_(arg(i), [ru](const std::string& t) { return decimalComma(t, ru); });
    };

    // The Unreadable codes use the undivided text, not a piece: a refused "11,1" contains the
    // separator, and the first piece alone would show "11".
    if (name == "UnreadableGas") {
        return s("Газ «{0}» не распознан — план не построен",
                 "Gas “{0}” is not recognised — the plan was not built", {whole}, ru);
    }
    if (name == "UnreadableDiluent") {
        return s("Дилюент «{0}» не распознан — план не построен",
                 "Diluent “{0}” is not recognised — the plan was not built", {whole}, ru);
    }
    if (name == "UnreadableCylinder") {
        return refusedCylinder(whole, ru);
    }
    if (name == "UnreadableSetpoint") {
        return s("Сетпойнт «{0}» не прочитан — план не построен",
                 "Setpoint “{0}” cannot be read — the plan was not built", {whole}, ru);
    }
    if (name == "UnreadableDepth") {
        return s("Глубина «{0}» не прочитана — план не построен",
                 "Depth “{0}” cannot be read — the plan was not built", {whole}, ru);
    }
    if (name == "UnreadableTime") {
        return s("Время «{0}» не прочитано — план не построен",
                 "Time “{0}” cannot be read — the plan was not built", {whole}, ru);
    }
    if (name == "UnreadableWater") {
        return s("Вода «{0}» не распознана — план не построен",
                 "Water “{0}” is not recognised — the plan was not built", {whole}, ru);
    }
    if (name == "UnreadableAlgorithm") {
        return s("Алгоритм «{0}» не распознан — план не построен",
                 "Algorithm “{0}” is not recognised — the plan was not built", {whole}, ru);
    }
    if (name == "UnreadableFill") {
        return catalogText(refusedFillText, {whole}, ru);
    }
    if (name == "UnreadableO2") {
        return catalogText(refusedO2Text, {whole}, ru);
    }
    if (name == "UnreadableHe") {
        return catalogText(refusedHeText, {whole}, ru);
    }
    if (name == "UnreadableSwitch") {
        return catalogText(refusedSwitchText, {whole}, ru);
    }
    if (name == "RouteEntryClamped") {
        return s("Вход маршрута {0} глубже дна — взят на {1}",
                 "Route entry {0} is below the bottom — taken at {1}", {depthOf(0), depthOf(1)},
                 ru);
    }
    // What is missing is said as a shortage: a pressure left below zero is no pressure.
    const auto missing = [&]() -> std::optional<std::string> {
        // A missing or unreadable pressure counts as no shortage, which leaves the code to the
        // ordinary reserve sentences.
        const auto bar = arg(1) ? parseDouble(*arg(1)) : std::nullopt;
        // As the gas-left lines say it: short below −0.5 bar, the shortfall taken up.
        if (!bar || !(*bar < -0.5)) {
            return std::nullopt;
        }
        return GasWords::shortBar(-*bar, 0);
    };
    // The shortage forms must come before the plain ones of the same name. With
    // "Reserve(duzedurid-c1,-12)" the lambda gives a shortfall of 12 bar and this branch answers;
    // at 45, or at −0.3, the test falls through to the sentence about tight gas.
    if (name == "Reserve" && missing()) {
        return s("{0}: не хватает {1}", "{0}: short by {1}", {cylinderOf(0), *missing()}, ru);
    }
    if (name == "BailoutReserve" && missing()) {
        return s("Бейлаут {0}: не хватает {1}", "Bailout {0}: short by {1}",
                 {cylinderOf(0), *missing()}, ru);
    }
    if (name == "Reserve") {
        return s("{0}: газа впритык — в конце {1}, меньше резерва",
                 "{0}: gas is tight — {1} at the end, below the reserve",
                 {cylinderOf(0), endBarOf(1)}, ru);
    }
    if (name == "BailoutReserve") {
        return s("Бейлаут {0}: в конце {1}, меньше резерва",
                 "Bailout {0}: {1} at the end, below the reserve", {cylinderOf(0), endBarOf(1)},
                 ru);
    }
    // The arguments are gas, depth, ppO₂ and limit. In metric English
    // "PpO2High(EAN50,22.5,1.62,1.6)" reads as EAN50 at 22.5 m with ppO₂ 1.62, above 1.6. The gas
    // is printed as written, without a lookup in the cylinder names.
    if (name == "PpO2High") {
        // Codes stored before the limit was carried name no limit: none is invented for them.
        if (!arg(3)) {
            return s("{0} на {1}: ppO₂ {2} — выше предела",
                     "{0} at {1}: ppO₂ {2} — above the limit",
                     {asWritten(0), depthOf(1), ppO2Of(2)}, ru);
        }
        return s("{0} на {1}: ppO₂ {2} — выше {3}", "{0} at {1}: ppO₂ {2} — above {3}",
                 {asWritten(0), depthOf(1), ppO2Of(2), ppO2Of(3)}, ru);
    }
    if (name == "MixDeviation") {
        // The code carries the planned mix first and the analysed one second, but the sentence
        // names the analysed one first, hence {1} before {0}.
        return s("Анализ: {1} вместо {0} — план считает по анализу",
                 "Analysed {1} instead of {0} — the plan uses the analysis",
                 {asWritten(0), asWritten(1)}, ru);
    }
    if (name == "ManualRowUnused") {
        return s("Строка газа «{0}» не учтена: газ не распознан или нет глубины переключения",
                 "Gas row “{0}” is not used: the gas is not recognised or it has no switch depth",
                 {whole}, ru);
    }
    if (name == "DilAboveLowSp") {
        return s("ppO₂ дилюента {0} на {1} выше низкого SP {2} — петля его не удержит",
                 "Diluent ppO₂ {0} at {1} is above the low setpoint {2} — the loop cannot hold it",
                 {ppO2Of(0), depthOf(1), ppO2Of(2)}, ru);
    }
    if (name == "DilAboveHighSp") {
        return s("ppO₂ дилюента {0} на {1} выше высокого SP {2} — петля его не удержит",
                 "Diluent ppO₂ {0} at {1} is above the high setpoint {2} — the loop cannot hold it",
                 {ppO2Of(0), depthOf(1), ppO2Of(2)}, ru);
    }
    if (name == "LowSpStops") {
        // Setpoint first and depth second in the code; both templates mention the depth first, so
        // the placeholders are crossed.
        return s("Остановки с {1} и мельче рассчитаны на низком SP {0}: переключайтесь мельче "
                 "последней остановки, чтобы пройти их на высоком",
                 "The stops from {1} up are planned on the low setpoint {0}: switch shallower "
                 "than the last stop to breathe the high one there",
                 {ppO2Of(0), depthOf(1)}, ru);
    }
    if (name == "ModExceeded") {
        // Cut down in the unit read, as every other MOD is shown.
        const auto modOf = [&](std::size_t i) {
            return or_(arg(i), [ru](const std::string& t) {
                const auto value = parseDouble(t);
                return value ? depth(GasTools::limitShownM(*value), ru) : t;
            });
        };
        // Only the MOD is cut down; the depth of use takes the ordinary rounding to a tenth, so
        // the two figures are not treated alike.
        return s("{0}: MOD {1}, а газ на {2}", "{0}: MOD {1}, but the gas is used at {2}",
                 {asWritten(0), modOf(1), depthOf(2)}, ru);
    }
    // The text is split first and each part decoded afterwards, so a comma inside a part survives:
    // "a%2Cb,x" gives two parts, and the first becomes "a,b". Decoding before the split would
    // shift the later parts.
    if (name == "TeamGas") {
        // Rendered here from its parts, so that it reads in the language of the moment.
        TeamPlanning::GasIssue issue{fromCodeArgument(asWritten(0)),
                                     fromCodeArgument(asWritten(1))};
        // The third part is optional, and the issue keeps `carried` unset when the code ends after
        // two.
        if (const auto carried = arg(2)) {
            issue.carried = fromCodeArgument(*carried);
        }
        return s("Команда: {0}", "Team: {0}", {TeamPlanning::issueText(issue)}, ru);
    }
    if (name == "TeamError") {
        // Kept by its catalogue id; a code kept before ids were holds the finished text.
        return s("Команда: {0}", "Team: {0}", {PlannerWarningCode::text(whole)}, ru);
    }
    // The argument is a finished sentence in this and the next branch, so it is passed on whole
    // with its commas and is not translated.
    if (name == "Team") {
        return s("Команда: {0}", "Team: {0}", {whole}, ru);
    }
    if (name == "Error") {
        return s("План не построен: {0}", "The plan was not built: {0}", {whole}, ru);
    }
    if (name == "BailoutError") {
        return "Bailout: " + whole;
    }
    // The four severities differ only in the name; the text is looked up from the argument alone,
    // and showing the severity is left to the caller.
    if (name == "PlanInfo" || name == "PlanWarning" || name == "PlanDanger" ||
        name == "PlanCritical") {
        return PlannerWarningCode::text(whole);
    }
    // A well-formed code with an unknown name is returned complete with its arguments, so a newly
    // added code shows in raw form until it gets a branch here.
    return std::string(code);
}

} // namespace ostrakel::PlanCodes
