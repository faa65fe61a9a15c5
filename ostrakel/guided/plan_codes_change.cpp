// Lines of the recorded changes of an edited guided plan and the value texts they use; the
// English texts are the keys of the ProvL10n translation table.
#include "ostrakel/guided/plan_codes.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/guided/plan_codes_internal.hpp"
#include "ostrakel/guided/prov_change.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::PlanCodes {

namespace {

using detail::catalogText;
using detail::minuteWord;
using detail::plainNumber;
using detail::s;
using detail::unitWord;

// These ids go through `catalogText`, while the other sentences here carry their Russian and
// English templates inline through `s`. The argument lists in `change` are positional, so their
// order has to match the placeholders of these catalogue texts.
constexpr int timeChangeText = 23400;
constexpr int reserveChangeText = 23401;
constexpr int ccrCylindersChangeText = 23402;

constexpr const char* dash = "\u2014";

// Tests for presence, not for value, so an answer of 0 prints "0" and only a missing one prints
// the dash. No unit is added; the caller's sentence supplies it where one is needed.
std::string num(const std::optional<double>& value) {
    return value ? plainNumber(*value) : dash;
}

// `manualRow` and `recCylinder` declare a local string also called `text`, which hides this helper
// inside them.
std::string text(const std::optional<std::string>& value) {
    return value ? *value : dash;
}

std::string depthOr(const std::optional<double>& value, bool ru) {
    return value ? depth(*value, ru) : dash;
}

// The two relative answers are translated; any other answer, such as a calendar day, passes
// through unchanged.
std::string date(const std::string& answer, bool ru) {
    if (answer == "today") {
        return s("сегодня", "today", {}, ru);
    }
    if (answer == "tomorrow") {
        return s("завтра", "tomorrow", {}, ru);
    }
    return answer;
}

// Turns a fraction into a whole percentage: 0.333 gives 33.3 and prints "33". The percent sign is
// left out because the caller writes it once, after the second value.
std::string share(const std::optional<double>& value) {
    return value ? plainNumber(roundHalfAway(*value * 100)) : dash;
}

// "default" stands for both answers missing. When just one is missing, the sentence is still
// written in full and the gap shows as the dash, so a half-filled route stays distinguishable from
// an untouched one.
std::string route(const std::optional<double>& entry, const std::optional<double>& penetration,
                  bool ru) {
    if (!entry && !penetration) {
        return s("по умолчанию", "default", {}, ru);
    }
    return s("вход {0}, проникновение {1}", "entry {0}, penetration {1}",
             {depthOr(entry, ru), depthOr(penetration, ru)}, ru);
}

// Apart from "vpm", a code is read as gradient factors with an optional prefix before a colon:
// both "x:30/70" and "30/70" give "ZHL-16C GF 30/70". A colon at the very start or end does not
// count as a separator, and the code is then shown whole.
std::string algo(const std::string& code) {
    if (code == "vpm") {
        return "VPM-B";
    }
    const auto colon = code.find(':');
    const bool two = colon != std::string::npos && colon > 0 && colon + 1 < code.size();
    return "ZHL-16C GF " + (two ? code.substr(colon + 1) : code);
}

// Declared ahead of its definition because `manualRow` needs it before the unit helpers below.
std::string fill(const std::optional<double>& bar, bool ru);

/// A hand-entered row of a kept gas code ("2 × 12 L Tx18/45 232 bar", always litres and bar)
/// in the diver's units; a row it cannot read stays as kept.
std::string manualRow(const std::string& row, bool ru) {
    // Splits on spaces and drops empty tokens, so runs of spaces do not disturb the neighbour
    // checks below.
    std::vector<std::string> tokens;
    for (std::size_t at = 0; at < row.size();) {
        const auto space = row.find(' ', at);
        const auto end = space == std::string::npos ? row.size() : space;
        if (end > at) {
            tokens.push_back(row.substr(at, end - at));
        }
        at = end + 1;
    }
    std::optional<double> litres;
    std::optional<double> bar;
    std::string count;
    std::string gas;
    // Each recognised pair uses up two tokens: the branch steps over the unit or the
    // multiplication sign, and the loop header then moves past it. "2 × 12 L Tx18/45 232 bar"
    // yields count "2 × ", litres 12, gas "Tx18/45" and bar 232.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const bool unitNext = i + 1 < tokens.size();
        // The count is accepted only at the start of the row; a multiplication sign anywhere else
        // falls through to the gas text.
        if (i == 0 && unitNext && tokens[1] == "\u00D7") {
            count = tokens[0] + " \u00D7 ";
            ++i;
        } else if (unitNext && tokens[i + 1] == "L" && parseDouble(tokens[i])) {
            litres = parseDouble(tokens[i]);
            ++i;
        } else if (unitNext && tokens[i + 1] == "bar" && parseDouble(tokens[i])) {
            bar = parseDouble(tokens[i]);
            ++i;
        } else {
            // Whatever is not a count, size or pressure is collected in its original order, so a
            // gas name of several words keeps all of them.
            gas += gas.empty() ? tokens[i] : " " + tokens[i];
        }
    }
    // Cubic feet depend on the fill pressure, so a size without one cannot be converted, and the
    // row is returned as it was kept.
    if (litres && !bar && Units::isImperial()) {
        return row;
    }
    std::string text = count;
    if (litres) {
        // The fill of 1 is a mere placeholder: after the return above it is reached only in metric
        // units, where `cylinderSize` does not use the pressure.
        text += (bar ? cylinderSize(*litres, *bar, ru) : cylinderSize(*litres, 1, ru)) + " ";
    }
    text += gas;
    if (bar) {
        text += " " + fill(bar, ru);
    }
    return text;
}

// Reads a code of the form "branch" or "branch:rest". "calc" carries a pick, "manual" a
// comma-separated list of cylinder rows, and "last" needs nothing after it. Any other branch, an
// empty code included, shows the dash.
std::string gasCode(const std::string& code, bool ru) {
    const auto colon = code.find(':');
    // Without a colon `find` returns npos and the substring is the whole code, which is how a bare
    // "last" or "manual" still matches its branch.
    const std::string branch = code.substr(0, colon);
    const std::string rest = colon == std::string::npos ? std::string() : code.substr(colon + 1);
    if (branch == "calc") {
        std::string named = rest;
        // A pick that is not a known raw value stays visible as its raw text.
        if (const auto chosen = fromRawValue<CalcPick>(rest)) {
            named = pick(*chosen, ru);
        }
        return s("Рассчитать", "Calculate", {}, ru) + " · " + named;
    }
    if (branch == "manual") {
        std::vector<std::string> pieces;
        std::size_t start = 0;
        // The bound includes `rest.size()`, so an empty list or a trailing comma runs one more
        // pass with an empty piece. That piece is skipped and the missing comma then ends the
        // loop.
        while (start <= rest.size()) {
            const auto comma = rest.find(',', start);
            const auto piece =
                rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!piece.empty()) {
                // The first "@" with text before it splits the gas from its switch depth.
                const auto at = piece.find('@', piece.find_first_not_of('@'));
                // Holds the non-empty sides of the split, so its size tells the cases apart: two
                // parts are gas and switch depth, one is a row without a depth, and none is a
                // piece made of "@" alone, which is dropped.
                std::vector<std::string> parts;
                const auto first = piece.substr(0, at);
                const auto second = at == std::string::npos ? std::string() : piece.substr(at + 1);
                for (const auto* part : {&first, &second}) {
                    std::string trimmed = *part;
                    // The split ignores leading "@" signs, so they are still on the first part and
                    // are removed here: "@EAN50@21" splits into "@EAN50" and "21", then becomes
                    // "EAN50" with depth 21.
                    if (part == &first) {
                        trimmed.erase(0, trimmed.find_first_not_of('@'));
                    }
                    if (!trimmed.empty()) {
                        parts.push_back(trimmed);
                    }
                }
                if (parts.size() == 2) {
                    // The switch depth is kept in metres and shown in the diver's units. Text that
                    // is not a number follows the arrow unchanged.
                    const auto metres = parseDouble(parts[1]);
                    pieces.push_back(manualRow(parts[0], ru) + " \u2193" +
                                     (metres ? depth(*metres, ru) : parts[1]));
                } else if (parts.size() == 1) {
                    pieces.push_back(manualRow(parts[0], ru));
                }
            }
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
        std::string line = s("Ввести", "Enter", {}, ru);
        // With no readable rows the line is just the word for manual entry, without a dangling
        // separator.
        if (!pieces.empty()) {
            line += " · ";
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                line += i > 0 ? ", " : "";
                line += pieces[i];
            }
        }
        return line;
    }
    if (branch == "last") {
        return s("Как в прошлый раз", "Same as last time", {}, ru);
    }
    return dash;
}

// A missing rate means that the profile's value applies, so it is named instead of shown as a
// dash. Imperial units go through the gas-rate conversion; otherwise the stored figure is printed
// directly.
std::string rate(const std::optional<double>& value, bool ru) {
    if (!value) {
        return s("профиль", "profile", {}, ru);
    }
    return Units::isImperial() ? Units::number(*value, UnitQuantity::gasRate)
                               : I18n::number(*value);
}

// A calculated rate takes precedence over a factor: it prints as "= rate", while a factor prints
// after the multiplication sign. With neither, the sign is followed by the words for the rule.
std::string factor(const std::optional<double>& factorValue, const std::optional<double>& calc,
                   bool ru) {
    if (calc) {
        return "= " + rate(calc, ru);
    }
    return "\u00D7" +
           (factorValue ? GasRule::factor(*factorValue) : s("по правилу", "by the rule", {}, ru));
}

// Writes bottom before deco in both pairs. With no answers at all the English text reads "RMV
// profile/profile ×by the rule/×by the rule". `bailout` controls whether the last section appears,
// even when this side has no bailout rate.
std::string sac(const SacAnswers& a, bool ru, bool bailout) {
    std::string line = "RMV " + rate(a.bottom, ru) + "/" + rate(a.deco, ru) + " " +
                       factor(a.bottomFactor, a.bottomCalc, ru) + "/" +
                       factor(a.decoFactor, a.decoCalc, ru);
    if (bailout) {
        line += " · bailout " +
                (a.bailout ? rate(a.bailout, ru) : s("по правилу", "by the rule", {}, ru));
    }
    return line;
}

// Water and altitude are independent: a missing water type leaves the dash, and an altitude is
// still appended after it. An unknown water code is shown as stored. The altitude uses `depth`, so
// it follows the same choice of metres or feet.
std::string waterSide(const std::optional<std::string>& water,
                      const std::optional<double>& altitude, bool ru) {
    std::string side = dash;
    if (water) {
        if (*water == "salt") {
            side = s("солёная", "salt", {}, ru);
        } else if (*water == "fresh") {
            side = s("пресная", "fresh", {}, ru);
        } else if (*water == "en13319") {
            side = "EN 13319";
        } else {
            side = *water;
        }
    }
    if (altitude) {
        side += " · " + depth(*altitude, ru);
    }
    return side;
}

/// A rebreather cylinder as the diver's units name it: litres, or in imperial units the gas it
/// holds at `fillBar`.
std::string ccrCylinder(const std::optional<double>& litres, double fillBar, bool ru) {
    // `fillBar` affects the text only in imperial units; in metric the size in litres is printed
    // whatever the fill.
    return litres ? cylinderSize(*litres, fillBar, ru) : dash;
}

std::string fill(const std::optional<double>& bar, bool ru) {
    return bar ? Units::number(*bar, UnitQuantity::pressure) + " " +
                     unitWord(UnitQuantity::pressure, ru)
               : dash;
}

// A missing reserve shows the plan settings' default, rounded for the diver's units, instead of a
// dash. The unit is left out because the reserve sentence takes it once as its third argument.
std::string reserveSide(const std::optional<double>& bar) {
    return Units::number(
        bar.value_or(Units::roundDefault(PlanSettings{}.reserveBar, UnitQuantity::pressure)),
        UnitQuantity::pressure, 0);
}

std::string circuitText(ProvCircuit circuit) {
    return circuit == ProvCircuit::ccr ? "CCR" : "OC";
}

// Merges the lambdas given to `std::visit` into one callable. Every alternative of the variant
// must be accepted by some overload, so a new kind of change fails to compile until `change`
// handles it.
template <class... F> struct Overloaded : F... { using F::operator()...; };
// Lets `Overloaded{...}` deduce its base types from the lambdas, which C++17 does not do for an
// aggregate without this guide.
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

// Each listed value returns inside the switch; there is no default case, and a value outside the
// list falls through to the empty string. `gasCode` uses these same texts for the "calc" branch.
std::string pick(CalcPick value, bool ru) {
    switch (value) {
    case CalcPick::min:
        return s("Минимум баллонов", "Fewest cylinders", {}, ru);
    case CalcPick::optimal:
        return s("Оптимально", "Optimal", {}, ru);
    case CalcPick::reserve:
        return s("С запасом", "With reserve", {}, ru);
    }
    return {};
}

std::string rule(TurnRule value, bool ru) {
    switch (value) {
    case TurnRule::thirds:
        return s("Трети", "Thirds", {}, ru);
    case TurnRule::quarter:
        return s("Четверти", "Quarters", {}, ru);
    case TurnRule::sixth:
        return s("Шестые", "Sixths", {}, ru);
    case TurnRule::halfPlus15:
        // The cave screens' name, so that its margin reads as one figure in imperial units.
        return I18n::render(detail::languageFor(ru), VizuText::ruleHalf15, {});
    case TurnRule::custom:
        return s("Свой запас %", "Own share %", {}, ru);
    case TurnRule::fifth:
        return VizuExtraText::textIn(ru ? "ru" : "en", "RULE_FIFTH");
    }
    return {};
}

std::string cylinderUnit(bool ru) {
    return unitWord(UnitQuantity::gasVolume, ru);
}

// Imperial text needs both litres and fill pressure, since it names the gas held; metric text uses
// the litres alone.
std::string cylinderSize(double litres, double bar, bool ru) {
    if (Units::isImperial()) {
        // A volume that is a set holds what its cylinders are named by, each in whole cubic
        // feet, as the set's name and its gas-left line count it: 24 L reads 2 × 88 = 176.
        const auto [count, each] =
            GasProposal::setParts(Cylinder(Uuid(), Gas::air, GasRole::bottom, litres, bar, true));
        // Each cylinder is rounded before multiplying. For two 12 L cylinders at 207 bar, 12 × 207
        // / 28.317 is about 87.7, so each counts as 88 and the set as 176; rounding the sum of
        // 175.4 would give 175 and disagree with the set's name.
        const double cubicFeet = static_cast<double>(count) *
                                 roundHalfAway(each.volumeL * bar / Units::litresPerCubicFoot);
        return plainNumber(cubicFeet) + " " + cylinderUnit(ru);
    }
    // The figure takes the decimal mark of the language the text is written in.
    std::string size = plainNumber(roundHalfAway(litres * 10) / 10);
    // `plainNumber` writes a point, so Russian text swaps it for a comma. Other text gets the
    // interface's own mark only when it is written in the interface language; English text under a
    // Russian interface keeps the point, as in "11.1".
    if (ru) {
        std::replace(size.begin(), size.end(), '.', ',');
    } else if (detail::languageFor(false) == I18n::language()) {
        size = I18n::localizeDecimal(size);
    }
    return size + " " + cylinderUnit(ru);
}

std::string recCylinder(const std::optional<std::string>& answer, bool ru,
                        std::optional<double> fillBar) {
    if (!answer) {
        return dash;
    }
    // Parsing works on a copy with commas turned into points, so "11,1" reads as 11.1, while the
    // original stays available for the fallback.
    std::string text = *answer;
    std::replace(text.begin(), text.end(), ',', '.');
    const auto litres = parseDouble(text);
    // Text that is not a finite number is returned exactly as the diver entered it, without a
    // unit.
    if (!litres || !std::isfinite(*litres)) {
        return *answer;
    }
    return cylinderSize(
        *litres,
        fillBar.value_or(Units::roundDefault(Units::defaultFillBar, UnitQuantity::pressure)), ru);
}

// Dispatches on the kind of change held in the variant, and each lambda builds the complete line.
// Values are formatted by the helpers above, so the two sides of a line go through the same rules
// for units and missing answers.
std::string change(const ProvChange& c, bool ru) {
    using C = ProvChange;
    return std::visit(
        Overloaded{
            [&](const C::Depth& v) {
                return s("Глубина {0} → {1}", "Depth {0} → {1}",
                         {depth(v.from, ru), depth(v.to, ru)}, ru);
            },
            [&](const C::Time& v) {
                return catalogText(timeChangeText,
                                   {plainNumber(v.from), plainNumber(v.to), minuteWord(ru)}, ru);
            },
            [&](const C::Date& v) {
                return s("Дата {0} → {1}", "Date {0} → {1}", {date(v.from, ru), date(v.to, ru)},
                         ru);
            },
            [&](const C::Repetitive& v) {
                // Only the new state is named, since a yes-or-no change already implies the old
                // one.
                return v.to ? s("Повторное погружение", "Repetitive dive", {}, ru)
                            : s("Не повторное", "Not repetitive", {}, ru);
            },
            [&](const C::Circuit& v) {
                return s("Цикл", "Circuit", {}, ru) + " " + circuitText(v.from) + " → " +
                       circuitText(v.to);
            },
            [&](const C::Diluent& v) {
                const auto side = [ru](const std::optional<std::string>& d) {
                    // A missing diluent means it comes from the gas proposal, so that is said in
                    // words instead of a dash.
                    return d ? *d : s("из подбора", "from the proposal", {}, ru);
                };
                return s("Дилюент", "Diluent", {}, ru) + " " + side(v.from) + " → " + side(v.to);
            },
            [&](const C::Setpoints& v) {
                return s("Сетпойнты", "Setpoints", {}, ru) + " " + num(v.fromLo) + "/" +
                       num(v.fromHi) + " → " + num(v.toLo) + "/" + num(v.toHi);
            },
            [&](const C::SpDepths& v) {
                return s("Глубины переключения SP", "SP switch depths", {}, ru) + " \u2193" +
                       depthOr(v.fromDown, ru) + "/\u2191" + depthOr(v.fromUp, ru) + " → \u2193" +
                       depthOr(v.toDown, ru) + "/\u2191" + depthOr(v.toUp, ru);
            },
            [&](const C::CcrCylinders& v) {
                // The diluent is filled as any cylinder nobody gave a fill for; the oxygen
                // cylinder without an answer keeps the plan's fill.
                const double dilFill =
                    Units::roundDefault(Units::defaultFillBar, UnitQuantity::pressure);
                // Supplies a fill for converting the oxygen cylinder's size. It does not replace
                // the printed fill: a missing answer still reads as a dash in the sentence.
                const auto o2Fill = [](const std::optional<double>& bar) {
                    return bar.value_or(PlanSettings{}.ccrO2CylinderBar);
                };
                // Three arguments per side, old side first: diluent size, oxygen size, oxygen
                // fill.
                return catalogText(ccrCylindersChangeText,
                                   {ccrCylinder(v.fromDil, dilFill, ru),
                                    ccrCylinder(v.fromO2, o2Fill(v.fromO2Bar), ru),
                                    fill(v.fromO2Bar, ru), ccrCylinder(v.toDil, dilFill, ru),
                                    ccrCylinder(v.toO2, o2Fill(v.toO2Bar), ru),
                                    fill(v.toO2Bar, ru)},
                                   ru);
            },
            [&](const C::RecGas& v) {
                return s("Газ", "Gas", {}, ru) + " " + text(v.from) + " → " + text(v.to);
            },
            [&](const C::RecCylinder& v) {
                // No fill is passed, so both sizes are worked out at the same default fill and
                // differ only by the cylinder itself.
                return s("Баллон {0} → {1}", "Cylinder {0} → {1}",
                         {recCylinder(v.from, ru), recCylinder(v.to, ru)}, ru);
            },
            [&](const C::Gases& v) {
                return s("Газы", "Gases", {}, ru) + ": " + gasCode(v.from, ru) + " → " +
                       gasCode(v.to, ru);
            },
            [&](const C::Route& v) {
                return s("Маршрут", "Route", {}, ru) + ": " + route(v.fromEntry, v.fromPen, ru) +
                       " → " + route(v.toEntry, v.toPen, ru);
            },
            [&](const C::Rule& v) {
                return s("Правило газа", "Gas rule", {}, ru) + ": " + rule(v.from, ru) + " → " +
                       rule(v.to, ru);
            },
            [&](const C::TurnShare& v) {
                // The sign closes the line once for both figures: 0.25 to 0.3 reads "25 → 30 %".
                return s("Свой запас", "Own share", {}, ru) + " " + share(v.from) + " → " +
                       share(v.to) + " %";
            },
            [&](const C::Team& v) {
                return v.to ? s("Команда добавлена", "Team added", {}, ru)
                            : s("Команда убрана", "Team removed", {}, ru);
            },
            [&](const C::Algorithm& v) {
                return s("Алгоритм", "Algorithm", {}, ru) + " " + algo(v.from) + " → " + algo(v.to);
            },
            [&](const C::LastStop& v) {
                return s("Последняя остановка", "Last stop", {}, ru) + " " + depth(v.from, ru) +
                       " → " + depth(v.to, ru);
            },
            [&](const C::Site& v) {
                return s("Место", "Site", {}, ru) + " " + text(v.from) + " → " + text(v.to);
            },
            [&](const C::Sac& v) {
                // Decided from both sides together, so that a bailout rate added or removed shows
                // against its counterpart and the two halves keep the same shape.
                const bool bailout = v.from.bailout || v.to.bailout;
                return s("Расход {0} → {1}", "Gas use {0} → {1}",
                         {sac(v.from, ru, bailout), sac(v.to, ru, bailout)}, ru);
            },
            [&](const C::SacRule&) {
                // The sentence is fixed, so the recorded value is not read and the parameter stays
                // unnamed.
                return s("Газ пересчитан по правилу расчётного RMV (дно ×1,5, деко ×2)",
                         "Gas recomputed by the calculated-RMV rule (bottom ×1.5, deco ×2)", {},
                         ru);
            },
            [&](const C::Reserve& v) {
                return catalogText(
                    reserveChangeText,
                    {reserveSide(v.from), reserveSide(v.to), unitWord(UnitQuantity::pressure, ru)},
                    ru);
            },
            [&](const C::Water& v) {
                return s("Вода {0} → {1}", "Water {0} → {1}",
                         {waterSide(v.fromWater, v.fromAltitude, ru),
                          waterSide(v.toWater, v.toAltitude, ru)},
                         ru);
            },
            [&](const C::PpO2Limits& v) {
                return s("Пределы ppO₂ {0}/{1} → {2}/{3}", "ppO₂ limits {0}/{1} → {2}/{3}",
                         {num(v.fromBottom), num(v.fromDeco), num(v.toBottom), num(v.toDeco)}, ru);
            },
            [&](const C::DiluentAnalysis& v) {
                // These figures are printed as stored, already in percent, unlike the turn share,
                // which is a fraction multiplied by 100 in `share`.
                return s("Анализ дилюента O₂ {0} %, He {1} % → O₂ {2} %, He {3} %",
                         "Diluent analysis O₂ {0} %, He {1} % → O₂ {2} %, He {3} %",
                         {num(v.fromO2), num(v.fromHe), num(v.toO2), num(v.toHe)}, ru);
            },
        },
        c.value);
}

} // namespace ostrakel::PlanCodes
