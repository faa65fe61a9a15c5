// Gas phrases shared by the gas use, remaining-gas texts and plan issues.
#include "ostrakel/gas/gas_words.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::GasWords {

namespace {

inline constexpr TextId airName{95};

/// Cylinders kept within a range any text can show; the callers' pressures are finite.
constexpr std::int64_t maxCount = std::int64_t{1} << 40;

/// A shortfall as the diver reads it: converted once, then up to the next whole unit shown, so
/// a psi figure is never a whole bar taken up and converted after.
std::string shortfallText(double bar) {
    return Units::formatUp(bar, UnitQuantity::pressure);
}

/// Cylinders of `fill` bar that hold `need` bar, rounded up.
std::int64_t cylindersFor(double need, double fill) {
    return clampedInt64(std::ceil(need / fill - 1e-9), 0, maxCount, 0);
}

/// A shortfall or need as whole bar, rounded up; nothing below 0.
double wholeUp(double bar) {
    return std::ceil(std::max(bar, 0.0) - 1e-9);
}

} // namespace

const VizuKeyedTable& table() {
    static const VizuKeyedTable t = VizuKeyedTable::load(tableName);
    return t;
}

const std::vector<std::string>& keys() {
    return table().keys;
}

std::string textArgs(std::string_view key, TextArgs args) {
    return table().render(key, args);
}

std::string templateText(std::string_view key) {
    return text(key, "{0}", "{1}", "{2}", "{3}", "{4}", "{5}");
}

std::string shown(std::string_view gasName) {
    if (gasName == "Air") {
        return I18n::text(airName);
    }
    return std::string(gasName);
}

std::string label(std::string_view kept, bool loop) {
    static constexpr std::string_view separator = " \u00b7 ";
    const auto at = kept.find(separator);
    if (at == std::string_view::npos) {
        return loop ? I18n::localizeDecimal(shown(kept)) : shown(kept);
    }
    return shown(kept.substr(0, at)) + std::string(separator) +
           I18n::localizeDecimal(kept.substr(at + separator.size()));
}

std::string cylWord(std::int64_t n) {
    return WarningArg::format("cylinders", static_cast<double>(n)).shownText();
}

std::int64_t count(double needBar, double fillBar) {
    return fillBar > 0.5 ? cylindersFor(needBar, fillBar) : 0;
}

namespace {

WarningArg plain(std::string text) {
    return {.kind = WarningArg::Kind::text, .text = std::move(text)};
}

/// That many cylinders, their word and the fill, as the keyed text `key` writes them.
WarningArg cylindersOf(std::string_view key, std::int64_t n, double fillBar) {
    return WarningArg::nested(tableName, key,
                              warningArgs(n,
                                          WarningArg::format("cylinders", static_cast<double>(n)),
                                          WarningArg::measure(fillBar, UnitQuantity::pressure)));
}

} // namespace

WarningArg moreArg(double needBar, double fillBar) {
    if (!(fillBar > 0.5)) {
        return plain({});
    }
    // NaN counts as no need at all.
    const double need = wholeUp(std::isnan(needBar) ? 0.0 : needBar);
    if (!(need > fillBar + 0.5)) {
        return plain({});
    }
    return WarningArg::joined(
        {plain(" "), cylindersOf("MORE_CYL", cylindersFor(need, fillBar), fillBar)});
}

std::string more(double needBar, double fillBar) {
    return moreArg(needBar, fillBar).shownText();
}

WarningArg withMoreArg(WarningArg sentence, double needBar, double fillBar) {
    return WarningArg::beforeStop(std::move(sentence), moreArg(needBar, fillBar));
}

std::string withMore(std::string_view sentence, double needBar, double fillBar) {
    return withMoreArg(plain(std::string(sentence)), needBar, fillBar).shownText();
}

WarningArg overFillArg(double needBar, double fillBar) {
    return cylindersOf("OVER_FILL", count(needBar, fillBar), fillBar);
}

std::string overFill(double needBar, double fillBar) {
    return overFillArg(needBar, fillBar).shownText();
}

std::string planBar(double leftBar, std::string_view amount, double fillBar) {
    if (leftBar < -0.5) {
        return table()("PLAN_SHORT", shortfallText(-leftBar)) + more(-leftBar, fillBar);
    }
    return I18n::text(planAmount, amount);
}

WarningArg shortByArg(double shortfallBar, double fillBar) {
    return WarningArg::joined(
        {WarningArg::nested(static_cast<int>(shortByText), {shortBarArg(shortfallBar)}),
         moreArg(shortfallBar, fillBar)});
}

std::string shortBy(double shortfallBar, double fillBar) {
    return shortByArg(shortfallBar, fillBar).shownText();
}

WarningArg leftArg(double leftBar, double fillBar) {
    if (leftBar < -0.5) {
        return shortByArg(-leftBar, fillBar);
    }
    // Read as the tables read a pressure left, so one figure is one text on every output.
    return WarningArg::format("pressureLeft", leftBar < 0 ? 0.0 : leftBar, fillBar);
}

std::string left(double leftBar, double fillBar) {
    return leftArg(leftBar, fillBar).shownText();
}

WarningArg shortBarArg(double shortfallBar) {
    return WarningArg::format("shortfall", shortfallBar);
}

std::string shortBar(double shortfallBar, double /*unused*/) {
    return shortBarArg(shortfallBar).shownText();
}

WarningArg litresAsBarArg(double litres, double volumeL, bool up) {
    if (!(volumeL > 1e-9)) {
        return WarningArg::measure(litres, UnitQuantity::gasVolume);
    }
    const double bar = litres / volumeL;
    return up ? shortBarArg(bar)
              : WarningArg::measure(std::floor(bar + 1e-9), UnitQuantity::pressure);
}

std::string litresAsBar(double litres, double volumeL, bool up) {
    return litresAsBarArg(litres, volumeL, up).shownText();
}

double capBar(const PlanInput& plan) {
    double cap = 0;
    for (const auto& cylinder : plan.cylinders) {
        if (cylinder.enabled) {
            cap = std::max(cap, cylinder.startPressureBar);
        }
    }
    return cap;
}

std::vector<WarningArg> usedOfArgs(double usedBar, const Cylinder& cylinder) {
    const double fill = cylinder.startPressureBar;
    WarningArg fillArg = WarningArg::measure(fill, UnitQuantity::pressure);
    if (fill > 0.5 && usedBar > fill + 0.5) {
        fillArg = WarningArg::joined({std::move(fillArg), plain(" "), overFillArg(usedBar, fill)});
        // Beyond the fill the use is a need, taken up as every need is.
        return {shortBarArg(usedBar), std::move(fillArg)};
    }
    return {WarningArg::measure(usedBar, UnitQuantity::pressure), std::move(fillArg)};
}

std::vector<std::string> usedOf(double usedBar, const Cylinder& cylinder) {
    std::vector<std::string> out;
    for (const auto& arg : usedOfArgs(usedBar, cylinder)) {
        out.push_back(arg.shownText());
    }
    return out;
}

namespace {

/// One cylinder's shortage by catalogue id and kept arguments: figures stay metric numbers and
/// the gas its own name, so a kept copy reads in the language and units it is shown in.
PlanWarning shortage(WarningSeverity severity, const WarningArg& name, double needBar,
                     const Cylinder& cylinder, double reserveBar) {
    const double fill = cylinder.startPressureBar;
    // Each figure is written as the gas-left lines and the cylinder rows write it, once, in the
    // units of the moment: a 3 000 psi fill never reads as 206 bar made 2 988 psi.
    const auto pressure = [](double bar) {
        return std::isfinite(bar) ? WarningArg::measure(bar, UnitQuantity::pressure)
                                  : WarningArg::of(TextArg("—"));
    };
    if (std::isfinite(needBar) && fill > 0.5 && needBar > fill + 0.5) {
        // Beyond the fill the need is taken up, as the gas-left lines take the use and the
        // shortfall there; within it, it reads as the used figure does.
        return PlanWarning(severity, overFillReserve,
                           warningArgs(name, shortBarArg(needBar), pressure(fill),
                                       cylindersFor(needBar, fill), pressure(reserveBar)));
    }
    return PlanWarning(severity, reserveShort,
                       warningArgs(name, pressure(needBar), pressure(fill), pressure(reserveBar)));
}

} // namespace

std::string reserveText(std::string_view gasName, double needBar, const Cylinder& cylinder,
                        double reserveBar) {
    return shortage(WarningSeverity::warning, WarningArg::gas(gasName), needBar, cylinder,
                    reserveBar)
        .text;
}

WarningArg usageGas(const Cylinder& cylinder, bool rebreather) {
    const bool diluent =
        rebreather && (cylinder.role == GasRole::bottom || cylinder.role == GasRole::diluent);
    return WarningArg::gas(cylinder.gas.name(), diluent ? static_cast<int>(diluentName) : 0);
}

PlanWarning reserveWarning(WarningSeverity severity, const WarningArg& gas, double needBar,
                           const Cylinder& cylinder, double reserveBar) {
    return shortage(severity, gas, needBar, cylinder, reserveBar);
}

} // namespace ostrakel::GasWords
