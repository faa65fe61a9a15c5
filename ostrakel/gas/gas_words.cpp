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

std::int64_t count(double needBar, const Fill& fill) {
    if (!(fill.bar > 0.5)) {
        return 0;
    }
    // A reserve kept in each cylinder leaves only the rest of each fill for the need.
    const double reserve = std::isfinite(fill.reserveBar) ? fill.reserveBar : 0.0;
    const double usable = reserve > 0 && fill.bar - reserve > 0.5 ? fill.bar - reserve : fill.bar;
    // Each fill of a set is that many cylinders filled; the product stays within the range.
    const std::int64_t fills = cylindersFor(needBar, usable);
    const std::int64_t perSet = std::clamp<std::int64_t>(fill.perSet, 1, 64);
    return std::min(fills, maxCount / perSet) * perSet;
}

namespace {

WarningArg plain(std::string text) {
    return {.kind = WarningArg::Kind::text, .text = std::move(text)};
}

/// One cylinder of a set by its size, as the cylinder rows write it.
WarningArg eachSize(const Fill& fill) {
    return WarningArg::format("cylinderSize", fill.eachL, fill.eachSizeBar);
}

/// That many cylinders, their word and the fill, as the keyed text `key` writes them; for a set
/// also the size of one, so that "4 cylinders" is not read as four sets, and for cylinders to
/// add the size of one wherever it is known, so that the count names what to carry.
WarningArg cylindersOf(std::string_view key, TextId setText, std::int64_t n, const Fill& fill) {
    auto args = warningArgs(n, WarningArg::format("cylinders", static_cast<double>(n)),
                            WarningArg::measure(fill.bar, UnitQuantity::pressure));
    if (setText == moreCylSet ? fill.namesSize() : fill.isSet()) {
        args.push_back(eachSize(fill));
        return WarningArg::nested(static_cast<int>(setText), std::move(args));
    }
    return WarningArg::nested(tableName, key, std::move(args));
}

} // namespace

WarningArg moreArg(double needBar, const Fill& fill) {
    if (!(fill.bar > 0.5)) {
        return plain({});
    }
    // NaN counts as no need at all.
    const double need = wholeUp(std::isnan(needBar) ? 0.0 : needBar);
    if (!(need > fill.bar + 0.5)) {
        return plain({});
    }
    // The need is what the entry lacks below empty: the whole use is its fill and the need.
    return WarningArg::joined(
        {plain(" "), cylindersOf("MORE_CYL", moreCylSet, moreCount(fill.bar + need, fill), fill)});
}

std::int64_t moreCount(double usedBar, const Fill& fill) {
    if (!(fill.bar > 0.5) || std::isnan(usedBar)) {
        return 0;
    }
    // The entry carried is short of its reserve too, and every cylinder added keeps its own.
    const std::int64_t perSet = std::clamp<std::int64_t>(fill.perSet, 1, 64);
    return std::max<std::int64_t>(count(usedBar, fill) - perSet, 0);
}

WarningArg moreForUseArg(double usedBar, const Fill& fill) {
    return moreForUseArg(usedBar, fill, 1);
}

std::string moreForUse(double usedBar, const Fill& fill) {
    return moreForUseArg(usedBar, fill).shownText();
}

WarningArg moreForUseArg(double usedBar, const Fill& fill, std::int64_t alike) {
    if (!(fill.bar > 0.5) || !(usedBar > fill.bar + 0.5)) {
        return plain({});
    }
    const std::int64_t entries = std::clamp<std::int64_t>(alike, 1, 64);
    const std::int64_t n = std::min(moreCount(usedBar, fill), maxCount / entries) * entries;
    return WarningArg::joined({plain(" "), cylindersOf("MORE_CYL", moreCylSet, n, fill)});
}

std::string moreForUse(double usedBar, const Fill& fill, std::int64_t alike) {
    return moreForUseArg(usedBar, fill, alike).shownText();
}

WarningArg moreForSharedUseArg(double usedBar, const Fill& fill, std::int64_t sharing) {
    if (!(fill.bar > 0.5) || !(usedBar > fill.bar + 0.5)) {
        return plain({});
    }
    // The whole use is counted at once: each share rounded up on its own would add a cylinder
    // per share that the supply as a whole does not need.
    const std::int64_t k = std::clamp<std::int64_t>(sharing, 1, 64);
    const std::int64_t perSet = std::clamp<std::int64_t>(fill.perSet, 1, 64);
    const std::int64_t n =
        std::max<std::int64_t>(count(usedBar * static_cast<double>(k), fill) - perSet * k, 0);
    return WarningArg::joined({plain(" "), cylindersOf("MORE_CYL", moreCylSet, n, fill)});
}

std::string moreForSharedUse(double usedBar, const Fill& fill, std::int64_t sharing) {
    return moreForSharedUseArg(usedBar, fill, sharing).shownText();
}

std::string more(double needBar, const Fill& fill) {
    return moreArg(needBar, fill).shownText();
}

WarningArg withMoreArg(WarningArg sentence, double needBar, const Fill& fill) {
    return WarningArg::beforeStop(std::move(sentence), moreArg(needBar, fill));
}

std::string withMore(std::string_view sentence, double needBar, const Fill& fill) {
    return withMoreArg(plain(std::string(sentence)), needBar, fill).shownText();
}

WarningArg overFillArg(double needBar, const Fill& fill) {
    return cylindersOf("OVER_FILL", overFillSet, count(needBar, fill), fill);
}

std::string overFill(double needBar, const Fill& fill) {
    return overFillArg(needBar, fill).shownText();
}

std::string planBar(double leftBar, std::string_view amount, const Fill& fill) {
    if (leftBar < -0.5) {
        return table()("PLAN_SHORT", shortfallText(-leftBar)) + more(-leftBar, fill);
    }
    return I18n::text(planAmount, amount);
}

WarningArg shortByArg(double shortfallBar, const Fill& fill) {
    return WarningArg::joined(
        {WarningArg::nested(static_cast<int>(shortByText), {shortBarArg(shortfallBar)}),
         moreArg(shortfallBar, fill)});
}

std::string shortBy(double shortfallBar, const Fill& fill) {
    return shortByArg(shortfallBar, fill).shownText();
}

WarningArg leftArg(double leftBar, const Fill& fill) {
    if (leftBar < -0.5) {
        return shortByArg(-leftBar, fill);
    }
    // Read as the tables read a pressure left, so one figure is one text on every output.
    return WarningArg::format("pressureLeft", leftBar < 0 ? 0.0 : leftBar, fill.bar);
}

std::string left(double leftBar, const Fill& fill) {
    return leftArg(leftBar, fill).shownText();
}

WarningArg shortBarArg(double shortfallBar) {
    return WarningArg::format("shortfall", shortfallBar);
}

WarningArg missingArg(double shortfallBar, double volumeL, const Fill& fill) {
    const double bar = std::isfinite(shortfallBar) && shortfallBar > 0 ? shortfallBar : 0.0;
    if (!(volumeL > 1e-9) || !std::isfinite(volumeL)) {
        return shortBarArg(bar);
    }
    const WarningArg gas = WarningArg::format("volumeUp", bar * volumeL);
    if (fill.bar > 0.5 && bar > fill.bar + 0.5) {
        return gas;
    }
    return WarningArg::joined({shortBarArg(bar), plain(" ("), gas, plain(")")});
}

WarningArg useArg(double usedBar, const Fill& fill) {
    // The whole fill reads as the fill does: taken up in psi it would read one above it.
    if (std::isfinite(usedBar) && fill.bar > 0.5 && std::fabs(usedBar - fill.bar) <= 1e-6) {
        return WarningArg::measure(fill.bar, UnitQuantity::pressure);
    }
    return shortBarArg(usedBar);
}

std::string use(double usedBar, const Fill& fill) {
    return useArg(usedBar, fill).shownText();
}

std::string shortBar(double shortfallBar, double /*unused*/) {
    return shortBarArg(shortfallBar).shownText();
}

WarningArg litresAsBarArg(double litres, double volumeL, bool up) {
    if (!(volumeL > 1e-9)) {
        return WarningArg::measure(litres, UnitQuantity::gasVolume);
    }
    const double bar = litres / volumeL;
    // Taken down in the unit shown: cut to the whole bar first, a 3000 psi fill would read 2988.
    return up ? shortBarArg(bar)
              : WarningArg::measure(Units::wholeDown(bar, UnitQuantity::pressure),
                                    UnitQuantity::pressure);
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

std::vector<WarningArg> usedOfArgs(double usedBar, const Fill& fill) {
    WarningArg fillArg = WarningArg::measure(fill.bar, UnitQuantity::pressure);
    if (fill.bar > 0.5 && usedBar > fill.bar + 0.5) {
        fillArg = WarningArg::joined({std::move(fillArg), plain(" "), overFillArg(usedBar, fill)});
    }
    return {useArg(usedBar, fill), std::move(fillArg)};
}

std::vector<std::string> usedOf(double usedBar, const Fill& fill) {
    std::vector<std::string> out;
    for (const auto& arg : usedOfArgs(usedBar, fill)) {
        out.push_back(arg.shownText());
    }
    return out;
}

namespace {

/// One cylinder's shortage by catalogue id and kept arguments: figures stay metric numbers and
/// the gas its own name, so a kept copy reads in the language and units it is shown in.
/// The three wordings of a shortage (within the fill, beyond it, beyond it for a set) for the
/// reserve `rule` names.
struct ShortageTexts {
    TextId within;
    TextId over;
    TextId overSet;
};

ShortageTexts shortageTexts(ReserveRule rule) {
    switch (rule) {
    case ReserveRule::plan:
        return {reserveShort, overFillReserve, overFillReserveSet};
    case ReserveRule::backGas:
        return {TextId{27751}, TextId{27752}, TextId{27753}};
    case ReserveRule::stage:
        return {TextId{27754}, TextId{27755}, TextId{27756}};
    case ReserveRule::decoGas:
        return {TextId{27757}, TextId{27758}, TextId{27759}};
    }
    return {reserveShort, overFillReserve, overFillReserveSet};
}

/// `sharing` cylinders of `entry` that each need `needBar` from one supply are counted together.
PlanWarning shortage(WarningSeverity severity, const WarningArg& name, double needBar,
                     const Fill& entry, double reserveBar, ReserveRule rule,
                     std::int64_t sharing = 1) {
    const ShortageTexts texts = shortageTexts(rule);
    const double fill = entry.bar;
    // Each figure is written as the gas-left lines and the cylinder rows write it, once, in the
    // units of the moment: a 3 000 psi fill never reads as 206 bar made 2 988 psi.
    const auto pressure = [](double bar) {
        return std::isfinite(bar) ? WarningArg::measure(bar, UnitQuantity::pressure)
                                  : WarningArg::of(TextArg("—"));
    };
    if (std::isfinite(needBar) && fill > 0.5 && needBar > fill + 0.5) {
        // Beyond the fill the need is counted in cylinders as the gas-left lines count the use.
        // The sentence adds the reserve to the count, so the count keeps it in every cylinder.
        auto args =
            warningArgs(name, shortBarArg(needBar), pressure(fill),
                        count(needBar * static_cast<double>(sharing), entry.keeping(reserveBar)),
                        pressure(reserveBar));
        if (entry.isSet()) {
            args.push_back(eachSize(entry));
            return PlanWarning(severity, texts.overSet, std::move(args));
        }
        return PlanWarning(severity, texts.over, std::move(args));
    }
    // The need is taken up, as the gas-left lines take the use: one figure on both.
    const WarningArg need =
        std::isfinite(needBar) ? useArg(needBar, entry) : WarningArg::of(TextArg("—"));
    return PlanWarning(severity, texts.within,
                       warningArgs(name, need, pressure(fill), pressure(reserveBar)));
}

} // namespace

std::string reserveText(std::string_view gasName, double needBar, const Fill& fill,
                        double reserveBar) {
    return shortage(WarningSeverity::warning, WarningArg::gas(gasName), needBar, fill, reserveBar,
                    ReserveRule::plan)
        .text;
}

WarningArg usageGas(const Cylinder& cylinder, bool rebreather) {
    const bool diluent =
        rebreather && (cylinder.role == GasRole::bottom || cylinder.role == GasRole::diluent);
    return WarningArg::gas(cylinder.gas.name(), diluent ? static_cast<int>(diluentName) : 0);
}

PlanWarning reserveWarning(WarningSeverity severity, const WarningArg& gas, double needBar,
                           const Fill& fill, double reserveBar, ReserveRule rule) {
    return shortage(severity, gas, needBar, fill, reserveBar, rule);
}

PlanWarning sharedReserveWarning(WarningSeverity severity, const WarningArg& gas, double needBar,
                                 const Fill& fill, double reserveBar, std::int64_t sharing,
                                 ReserveRule rule) {
    if (sharing < 2) {
        return shortage(severity, gas, needBar, fill, reserveBar, rule);
    }
    const std::int64_t k = std::min<std::int64_t>(sharing, 64);
    return shortage(severity, WarningArg::joined({plain(std::to_string(k) + " × "), gas}), needBar,
                    fill, reserveBar, rule, k);
}

} // namespace ostrakel::GasWords
