// Weighting advice: the buoyancy of a plan's cylinders at the end of the dive, compared with the
// reference cylinder and with the diver's last logged dive in the same suit and water.
#include "ostrakel/gas/weights.hpp"

#include "ostrakel/gas/cylinder_text.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/physics/gas_text_internal.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ostrakel::Weights {

namespace {

using Cylinders::text;

double tenths(double x) {
    return std::floor(10 * x + 0.5) / 10;
}

/// A value "in one decimal": rounded to tenths, then written with one decimal.
std::string oneDecimal(double x) {
    return I18n::decimal(tenths(x), Digits(1));
}

/// A value "whole": rounded half up, then written as a number.
std::string whole(double x) {
    return I18n::number(std::floor(x + 0.5));
}

std::optional<double> sanitisedRegulator(std::optional<double> kg) {
    if (kg && std::isfinite(*kg) && *kg > 0 && *kg <= 5) {
        return kg;
    }
    return std::nullopt;
}

/// The latest entry by date among `candidates`; the earlier one in the log on equal dates.
const LogDive* latest(const std::vector<const LogDive*>& candidates) {
    const LogDive* best = nullptr;
    for (const LogDive* entry : candidates) {
        if (!best || entry->date > best->date) {
            best = entry;
        }
    }
    return best;
}

std::string loggedCylinderLabel(const LogCylinder& cylinder, const Cylinders::Catalog& catalog) {
    if (auto name = Cylinders::label(cylinder.body, catalog)) {
        return std::move(*name);
    }
    std::string volume = cylinder.twin ? "2×" : "";
    if (Units::isImperial()) {
        // An imperial diver names a cylinder by the gas it holds at its fill, not by its water.
        const auto cubicFeet = roundedInt64(Units::cylinderCubicFeet(
            cylinder.volumeL, cylinder.startBar.value_or(Units::defaultFillBar)));
        volume += cubicFeet ? I18n::number(double(*cubicFeet)) : std::string("—");
    } else {
        volume += I18n::number(cylinder.volumeL);
    }
    return text("LOGGED_CYL", Cylinders::gasShown(cylinder.gas), volume);
}

std::string normalisedName(const std::optional<std::string>& name) {
    return name ? detail::lowercased(detail::trimWhitespace(*name)) : std::string();
}

/// Civil date of a day count from 1970-01-01 (proleptic Gregorian).
void civilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<std::uint64_t>(days - era * 146097);
    const std::uint64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::uint64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::uint64_t mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<unsigned>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

} // namespace

double loggedEndBar(const LogCylinder& cylinder, double endBar) {
    const auto& logged = cylinder.endBar;
    if (logged && std::isfinite(*logged) && *logged >= 0 &&
        (!cylinder.startBar || *logged <= *cylinder.startBar)) {
        return *logged;
    }
    return cylinder.startBar ? std::min(endBar, *cylinder.startBar) : endBar;
}

std::optional<double> loggedEndKg(const LogDive& entry, double rho, double endBar,
                                  std::optional<double> valveKg, std::optional<double> regulatorKg,
                                  const Cylinders::Catalog& catalog) {
    const double regulator = regulatorKg.value_or(0);
    bool any = false;
    double sum = 0;
    for (const LogCylinder& cylinder : entry.cylinders) {
        // A rebreather's oxygen cylinder is often not logged with a body; it is left out then.
        if (entry.mode == BreathingMode::ccr && cylinder.oxygenUse && !cylinder.body) {
            continue;
        }
        any = true;
        const auto hull = Cylinders::hull(cylinder.body, valveKg, catalog);
        if (!hull || !cylinder.mix) {
            return std::nullopt;
        }
        const double n = cylinder.twin ? 2 : 1;
        const double water = hull->waterVolumeL.value_or(n * cylinder.volumeL);
        sum += rho * hull->externalVolumeL - hull->massKg -
               Cylinders::gasMassKg(*cylinder.mix, water, loggedEndBar(cylinder, endBar)) -
               n * regulator;
    }
    return any ? std::optional<double>(sum) : std::nullopt;
}

bool sameSuit(const PlanSettings& settings, const LogDive& entry) {
    if (settings.suit != entry.suit) {
        return false;
    }
    switch (settings.suit) {
    case SuitType::wet:
        return std::floor(settings.wetsuitMm + 0.5) == std::floor(entry.wetsuitMm + 0.5);
    case SuitType::dry: {
        const auto& kind = settings.undersuitKind;
        if (!kind || std::find(Undersuit::kinds.begin(), Undersuit::kinds.end(), *kind) ==
                         Undersuit::kinds.end()) {
            return false;
        }
        if (entry.undersuitKind != kind) {
            return false;
        }
        if (*kind != "custom") {
            return true;
        }
        const std::string planned = normalisedName(settings.undersuitName);
        return !planned.empty() && planned == normalisedName(entry.undersuitName);
    }
    }
    return false;
}

std::string suitText(SuitType suit, double wetsuitMm, const std::optional<std::string>& kind,
                     const std::optional<std::string>& name) {
    switch (suit) {
    case SuitType::dry: {
        const auto label = Undersuit::label(kind, name);
        return label ? text("SUIT_DRY", *label) : text("SUIT_DRY_NONE");
    }
    case SuitType::wet: {
        // A thickness no integer holds has no number to show.
        const auto mm = roundedInt64(std::floor(wetsuitMm + 0.5));
        return mm ? text("SUIT_WET", *mm) : text("SUIT_WET", "—");
    }
    }
    return text("SUIT_DRY_NONE");
}

std::string utcDay(Date date) {
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    const double days = std::floor(date.secondsSince1970() / 86400.0);
    // About ±27 million years: far beyond any real date, well inside the arithmetic's range.
    if (std::isfinite(days) && std::abs(days) < 1e10) {
        civilFromDays(static_cast<std::int64_t>(days), year, month, day);
    }
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

Advice advise(const DiveEnvironment& env, std::span<const Cylinder> cylinders,
              const PlanSettings& settings, std::span<const LogDive> log, double endBar,
              std::optional<double> valveKg, std::optional<double> regulatorKg,
              const Cylinders::Catalog& catalog) {
    Advice advice{};
    advice.endBar = endBar;
    const auto regulator = sanitisedRegulator(regulatorKg);
    advice.regulatorKg = regulator;
    advice.rho = Cylinders::waterDensity(env);
    const double rho = advice.rho;

    std::vector<const Cylinder*> enabled;
    for (std::size_t i = 0; i < cylinders.size(); ++i) {
        const Cylinder& cylinder = cylinders[i];
        if (cylinder.enabled) {
            enabled.push_back(&cylinder);
            advice.cylinders.push_back(
                Cylinders::of(cylinder, static_cast<int>(i), rho, endBar, valveKg, catalog));
        }
    }
    if (enabled.empty()) {
        advice.lines.push_back(text("NO_CYL"));
        return advice;
    }

    auto& lines = advice.lines;
    for (const auto& b : advice.cylinders) {
        const std::string gas = Cylinders::gasShown(b.gas);
        if (!b.fullKg || !b.endKg) {
            lines.push_back(text("CYL_UNKNOWN", gas));
        } else {
            lines.push_back(text("CYL_LINE", gas, b.label.value_or(""), signedText(*b.fullKg),
                                 whole(b.endBar), signedText(*b.endKg)));
        }
    }

    const std::size_t notesFrom = lines.size();
    for (const Cylinder* cylinder : enabled) {
        if (!cylinder->body) {
            continue;
        }
        for (auto& note : Cylinders::notes(*cylinder->body, catalog)) {
            if (std::find(lines.begin() + std::ptrdiff_t(notesFrom), lines.end(), note) ==
                lines.end()) {
                lines.push_back(std::move(note));
            }
        }
    }

    for (const Cylinder* cylinder : enabled) {
        if (!cylinder->body || catalog.twin(cylinder->body->modelId)) {
            continue;
        }
        const auto* model = catalog.model(cylinder->body->modelId);
        if (model && !model->massIncludesValve && !model->buoyancyIncludesValve) {
            lines.push_back(valveKg && *valveKg > 0 ? text("VALVE_LINE", oneDecimal(*valveKg))
                                                    : text("VALVE_NONE"));
            break;
        }
    }

    std::vector<const Cylinders::Twin*> sets;
    for (const Cylinder* cylinder : enabled) {
        if (!cylinder->body || cylinder->body->hardwareKg) {
            continue;
        }
        const auto* set = catalog.twin(cylinder->body->modelId);
        if (set && std::find(sets.begin(), sets.end(), set) == sets.end()) {
            sets.push_back(set);
            lines.push_back(
                text("HARDWARE_LINE", plainText(set->manifoldMassKg), plainText(set->bandsMassKg)));
        }
    }

    int count = 0;
    for (const Cylinder* cylinder : enabled) {
        count += Cylinders::regulators(*cylinder, catalog);
    }
    advice.regulators = count;
    const double regulatorsKg = regulator ? count * *regulator : 0.0;

    const bool partial = std::any_of(advice.cylinders.begin(), advice.cylinders.end(),
                                     [](const auto& b) { return !b.endKg; });
    if (partial) {
        lines.push_back(text("PARTIAL"));
        return advice;
    }

    lines.push_back(regulator
                        ? text("REG_LINE", oneDecimal(regulatorsKg), count, oneDecimal(*regulator))
                        : text("REG_NONE"));
    double sumEnd = 0;
    double sumFull = 0;
    for (const auto& b : advice.cylinders) {
        sumEnd += *b.endKg;
        sumFull += *b.fullKg;
    }
    const double totalEnd = sumEnd - regulatorsKg;
    advice.totalEndKg = totalEnd;
    advice.totalFullKg = sumFull - regulatorsKg;
    lines.push_back(text("TOTAL_END", signedText(totalEnd)));

    const double reference = Cylinders::referenceEndKg(rho, endBar, valveKg, catalog);
    const double vs = totalEnd - (reference - regulator.value_or(0));
    advice.vsReferenceKg = vs;
    const double d = tenths(vs);
    if (d < 0) {
        lines.push_back(text("VS_AL80_HEAVIER", oneDecimal(-d)));
    } else if (d > 0) {
        lines.push_back(text("VS_AL80_LIGHTER", oneDecimal(d)));
    } else {
        lines.push_back(text("VS_AL80_SAME"));
    }

    if (settings.suit == SuitType::dry &&
        !Undersuit::label(settings.undersuitKind, settings.undersuitName)) {
        lines.push_back(text("DRY_NO_KIND"));
        return advice;
    }

    std::vector<const LogDive*> candidates;
    std::vector<const LogDive*> sameWater;
    for (const LogDive& entry : log) {
        if (!std::isfinite(entry.weightsKg) || entry.weightsKg <= 0 || !sameSuit(settings, entry)) {
            continue;
        }
        candidates.push_back(&entry);
        if (!entry.waterDensity || std::abs(*entry.waterDensity - rho) < waterTolerance + 1e-9) {
            sameWater.push_back(&entry);
        }
    }

    if (const LogDive* entry = latest(sameWater)) {
        std::string labels;
        for (const LogCylinder& cylinder : entry->cylinders) {
            labels += labels.empty() ? "" : " + ";
            labels += loggedCylinderLabel(cylinder, catalog);
        }
        lines.push_back(text(
            "HISTORY",
            suitText(entry->suit, entry->wetsuitMm, entry->undersuitKind, entry->undersuitName),
            utcDay(entry->date), oneDecimal(entry->weightsKg),
            entry->cylinders.empty() ? std::string("—") : labels));
        if (!entry->waterDensity) {
            lines.push_back(text("WATER_ASSUMED"));
        }
        advice.historyId = entry->id;
        advice.historyWeightsKg = entry->weightsKg;
        const auto logged = loggedEndKg(*entry, rho, endBar, valveKg, regulator, catalog);
        if (!logged) {
            lines.push_back(text("HISTORY_NO_MODEL"));
            return advice;
        }
        const double diff = totalEnd - *logged;
        const double h = tenths(diff);
        if (h < 0) {
            lines.push_back(text("HISTORY_HEAVIER", oneDecimal(-h)));
        } else if (h > 0) {
            lines.push_back(text("HISTORY_LIGHTER", oneDecimal(h)));
        } else {
            lines.push_back(text("HISTORY_SAME"));
        }
        advice.historyEndKg = logged;
        advice.suggestedKg = half(diff + entry->weightsKg);
        lines.push_back(text("SUGGEST", I18n::number(*advice.suggestedKg)));
        return advice;
    }

    const LogDive* other = latest(candidates);
    if (other && other->waterDensity) {
        lines.push_back(text("HISTORY_OTHER_WATER", WaterDensity::shortText(*other->waterDensity),
                             WaterDensity::shortText(rho)));
    } else {
        lines.push_back(text("NO_HISTORY"));
    }
    return advice;
}

Advice advise(const PlanInput& input, std::span<const LogDive> log, double endBar,
              std::optional<double> valveKg, std::optional<double> regulatorKg,
              const Cylinders::Catalog& catalog) {
    return advise(input.env, input.cylinders, input.settings, log, endBar, valveKg, regulatorKg,
                  catalog);
}

} // namespace ostrakel::Weights
