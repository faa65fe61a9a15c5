// How a parameter value and the comparison of a variant with the unchanged plan are worded.
#include "ostrakel/help/help_impact.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

#include <cmath>
#include <functional>

namespace ostrakel::HelpImpact {

namespace {

using Mode = HelpText::Mode;

// Turns two sets of plan metrics into a sentence of whole-number differences, and single values
// into text with their unit. The mode picks an ordered list of parts, and a part rounds both sides
// as they are displayed before subtracting, so a stated difference agrees with the figures a
// reader sees. The check for a change and the sentence itself use the same parts and the same
// subtraction, which keeps a change too small to show from counting as one. A failed variant
// bypasses the comparison, and a cave plan that fails from its entry gets its own wording in place
// of a turn distance.
constexpr TextId failsFromEntryText{31644};
constexpr TextId turnsAgainText{31645}; ///< {0} the changed plan's turn

/// The decimal digits of a shortest round-trip text and the power of ten they are scaled by.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    long exponent = 0;
};

// Splits the text into sign, digits and scale without binary arithmetic: "12.5" gives digits 125
// with exponent -1, and "1.5e-7" gives 15 with exponent -8. Leading zeros stay among the digits.
// Any other character, a text without digits, or an exponent beyond 1000 in size gives nothing,
// and the caller then formats the number unrounded.
std::optional<DecimalDigits> digitsOf(std::string_view text) {
    DecimalDigits d;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    long fraction = 0;
    bool point = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            point = true;
        } else if (text[i] >= '0' && text[i] <= '9') {
            d.digits += text[i];
            // Digits after the point are counted, since each one lowers the final exponent by one.
            fraction += point ? 1 : 0;
        } else {
            return std::nullopt;
        }
    }
    long exponent = 0;
    if (i < text.size()) {
        const auto parsed = parseDouble(text.substr(i + 1));
        if (!parsed || std::abs(*parsed) > 1000) {
            return std::nullopt;
        }
        exponent = static_cast<long>(*parsed);
    }
    if (d.digits.empty()) {
        return std::nullopt;
    }
    d.exponent = exponent - fraction;
    return d;
}

/// `x` rounded to `places` fraction digits in decimal, halves away from zero, so that 1.005
/// gives 1.01 where the binary value would round down; in the language's number form.
std::string decimal(double x, int places) {
    if (!std::isfinite(x)) {
        return I18n::number(x);
    }
    auto d = digitsOf(shortestText(x));
    // With no more fraction digits than asked for there is nothing to cut. This test also keeps
    // the subtraction below positive before it is cast to an unsigned type.
    if (!d || d->exponent >= -places) {
        return I18n::number(x);
    }
    const auto cut = static_cast<std::size_t>(-places - d->exponent);
    // Small numbers need leading zeros so that one digit remains in front of the cut. For 1e-7 at
    // two places the cut is 5, five zeros make 000001, and the kept part is 0.
    if (d->digits.size() <= cut) {
        d->digits.insert(0, cut - d->digits.size() + 1, '0');
    }
    std::string kept = d->digits.substr(0, d->digits.size() - cut);
    // The first dropped digit alone decides the rounding. For 1.005 at two places the digits are
    // 1005 and the cut is 1, so 100 is kept, the 5 raises it to 101, and 101e-2 reads back as
    // 1.01.
    if (d->digits[d->digits.size() - cut] >= '5') {
        std::size_t i = kept.size();
        // The carry runs left through nines. 9.995 keeps 999, which becomes 000 and then gains a
        // leading 1, giving 1000e-2, or 10.
        while (i > 0 && kept[i - 1] == '9') {
            kept[--i] = '0';
        }
        if (i == 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[i - 1];
        }
    }
    const auto value = parseDouble(kept + "e" + std::to_string(-places));
    if (!value) {
        return I18n::number(x);
    }
    return I18n::number(d->negative ? -*value : *value);
}

/// "+" or the minus sign U+2212, the whole amount, a space and the unit.
std::string signedText(double n, std::string_view unit) {
    return fmt::format("{}{:.0f} {}", n > 0 ? "+" : "\u2212", std::abs(n), unit);
}

std::string levelName(VizuVerdict::Level level) {
    return VizuVerdict::word(level);
}

// Minutes round up, but an excess of up to 0.001 is taken as calculation noise: 12.0004 stays 12
// while 12.01 becomes 13. Negative input counts as zero.
double roundedUpMinutes(double v) {
    return std::ceil(std::max(v, 0.0) - 0.001);
}

// Halves go upwards for negative values too: 2.5 gives 3 and -2.5 gives -2.
double nearest(double v) {
    return std::floor(v + 0.5);
}

/// One metric of the comparison: how each side is turned into the whole number shown.
struct Part {
    // A pointer to the member lets one routine compare any metric, and lets the sentence builder
    // recognise the turn part by its field.
    std::optional<double> Metrics::*field;
    std::function<double(double)> whole;
    std::function<std::string()> unit;
    const char* key;
};

Part turnPart() {
    return {&Metrics::turnM,
            [](double v) { return nearest(Units::isImperial() ? v * Units::feetPerMetre : v); },
            [] { return Units::label(UnitQuantity::depth); }, "imp.turn"};
}

Part pressurePart(std::optional<double> Metrics::*field, const char* key) {
    // Conversion comes before rounding, so the unit setting can decide whether a change shows.
    // From 50.0 to 50.3 bar both sides round to 50 bar, yet in psi they are about 725 and 730.
    return {field, [](double v) { return nearest(Units::isImperial() ? v * Units::psiPerBar : v); },
            [] { return Units::label(UnitQuantity::pressure); }, key};
}

Part minutesPart(std::optional<double> Metrics::*field, const char* key) {
    return {field, roundedUpMinutes, [] { return HelpText::text("u.min"); }, key};
}

Part runtimePart() {
    return minutesPart(&Metrics::runtimeMin, "imp.rt");
}
Part decoPart() {
    return minutesPart(&Metrics::decoMin, "imp.deco");
}
Part cnsPart() {
    return {&Metrics::cnsPct, nearest, [] { return HelpText::text("u.pct"); }, "imp.cns"};
}
Part ndlPart() {
    return {&Metrics::ndlMin, nearest, [] { return HelpText::text("u.min"); }, "imp.ndl"};
}

// The order of the list is the order of the sentence. Parts may be listed whose metric is absent,
// because the subtraction drops them later.
std::vector<Part> partsOf(const Metrics& base, const Metrics& variant, Mode mode) {
    const Part margin = pressurePart(&Metrics::marginBar, "imp.margin");
    switch (mode) {
    case Mode::oc:
    case Mode::ccr:
        return {runtimePart(), decoPart(), cnsPart(), margin,
                pressurePart(&Metrics::bailoutMarginBar, "imp.bailout")};
    case Mode::vizu: {
        std::vector<Part> parts{turnPart(), runtimePart(), decoPart(),
                                pressurePart(&Metrics::backExitBar, "imp.back_exit"), margin};
        // Oxygen exposure takes part when the unchanged plan has no back exit pressure, as on a
        // rebreather, where the cave metrics return before that pressure is set.
        if (!base.backExitBar) {
            parts.push_back(cnsPart());
        }
        return parts;
    }
    case Mode::rec: {
        std::vector<Part> parts{ndlPart(), runtimePart()};
        const auto positive = [](const std::optional<double>& v) { return v && *v > 0; };
        // One side with decompression is enough, so that both gaining and losing a stop time are
        // reported.
        if (positive(base.decoMin) || positive(variant.decoMin)) {
            parts.push_back(decoPart());
        }
        parts.push_back(margin);
        return parts;
    }
    }
    return {};
}

/// The difference of one part in whole shown units; nothing when it shows no part.
std::optional<double> difference(const Part& part, const Metrics& base, const Metrics& variant) {
    const auto& b = base.*(part.field);
    const auto& v = variant.*(part.field);
    if (!b || !v) {
        return std::nullopt;
    }
    const double wb = part.whole(*b);
    const double wv = part.whole(*v);
    // Equality is tested on the rounded values: runtimes of 40.2 and 40.9 minutes both show as 41
    // and give no part. A result is therefore never zero, which the sign choice in signedText
    // relies on.
    if (!std::isfinite(wb) || !std::isfinite(wv) || wb == wv) {
        return std::nullopt;
    }
    return wv - wb;
}

/// The turn of a comparison in which one side fails from the entry, in the headline's terms.
std::optional<std::string> entryTurn(const Metrics& base, const Metrics& variant) {
    if (variant.redFromEntry && !base.redFromEntry) {
        return I18n::text(failsFromEntryText);
    }
    if (base.redFromEntry && !variant.redFromEntry && variant.turnM) {
        return I18n::text(turnsAgainText, VizuFormat::metres(*variant.turnM));
    }
    return std::nullopt;
}

// A level missing on either side is not a change.
bool levelChanged(const Metrics& base, const Metrics& variant) {
    return base.level && variant.level && *base.level != *variant.level;
}

} // namespace

std::string formatValue(std::string_view unit, const Value& value) {
    if (const auto name = value.asString()) {
        // Named values are looked up under a key made of the unit and the name, so a new name
        // needs a matching text entry.
        return HelpText::text("val." + std::string(unit) + "." + *name);
    }
    if (const auto flag = value.asBool()) {
        return HelpText::text(*flag ? "val.bool.true" : "val.bool.false");
    }
    // Text and flags have returned by now; the dereference requires the remaining value to be a
    // number.
    const double x = *value.asDouble();
    const auto withLabel = [x](UnitQuantity q) {
        return Units::number(x, q) + " " + Units::label(q);
    };
    const auto whole = [](double v) {
        return std::isfinite(v) ? fmt::format("{:.0f}", std::floor(v + 0.5)) : I18n::number(v);
    };
    if (unit == "depth" || unit == "altitude") {
        return withLabel(UnitQuantity::depth);
    }
    if (unit == "dist") {
        return VizuFormat::metres(x);
    }
    if (unit == "bar") {
        return withLabel(UnitQuantity::pressure);
    }
    if (unit == "lpm") {
        return withLabel(UnitQuantity::gasRate);
    }
    if (unit == "min") {
        return decimal(x, 1) + " " + HelpText::text("u.min");
    }
    if (unit == "pctInt") {
        // This unit already holds percent, whereas "pct" below holds a fraction: 32 here and 0.32
        // there both show 32.
        return whole(x) + " " + HelpText::text("u.pct");
    }
    if (unit == "pct") {
        return whole(x * 100) + " " + HelpText::text("u.pct");
    }
    if (unit == "factor") {
        return "\u00D7 " + decimal(x, 2);
    }
    if (unit == "mpm") {
        return VizuFormat::speed(x);
    }
    return decimal(x, 2);
}

std::string valueText(std::string_view paramId, const Value& value) {
    const auto* param = HelpText::Catalog::shared().param(paramId);
    // A parameter outside the catalogue, or one without impact data, gets a unit that matches no
    // branch, so its number is shown plainly with up to two decimals.
    const std::string unit = param && param->impact ? param->impact->unit : std::string();
    return formatValue(unit, value);
}

bool changes(const Metrics& base, const Metrics& variant, Mode mode) {
    // A variant that cannot be calculated counts as a change even though it may carry no metrics
    // to compare.
    if (variant.error) {
        return true;
    }
    for (const auto& part : partsOf(base, variant, mode)) {
        if (difference(part, base, variant)) {
            return true;
        }
    }
    return entryTurn(base, variant) || levelChanged(base, variant);
}

std::string line(std::string_view valueText, const Metrics& base, const Metrics& variant,
                 Mode mode) {
    if (variant.error) {
        return HelpText::text("imp.line", valueText, HelpText::text("imp.error", *variant.error));
    }
    std::vector<std::string> parts;
    for (const auto& part : partsOf(base, variant, mode)) {
        // The entry wording takes the place of the turn part, and the continue stops a distance
        // from being added beside it.
        if (part.field == &Metrics::turnM) {
            if (auto turn = entryTurn(base, variant)) {
                parts.push_back(std::move(*turn));
                continue;
            }
        }
        if (const auto n = difference(part, base, variant)) {
            parts.push_back(HelpText::text(part.key, signedText(*n, part.unit())));
        }
    }
    if (levelChanged(base, variant)) {
        parts.push_back(
            HelpText::text("imp.level", levelName(*base.level), levelName(*variant.level)));
    }
    std::string summary;
    if (parts.empty()) {
        summary = HelpText::text("imp.same");
    } else {
        const std::string sep = HelpText::text("imp.sep");
        for (std::size_t i = 0; i < parts.size(); ++i) {
            summary += (i > 0 ? sep : std::string()) + parts[i];
        }
    }
    return HelpText::text("imp.line", valueText, summary);
}

} // namespace ostrakel::HelpImpact
