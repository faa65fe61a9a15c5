// The text table of the guided planner's screens.
#include "ostrakel/guided/guided_texts.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/text_join.hpp"

#include <cmath>
#include <vector>

namespace ostrakel::PT {

namespace {

// Both wordings are built from one argument list and handed to ProvL10n::s with the current
// interface language, so {0}, {1} and so on must stand for the same value in the Russian and the
// English text. Reordering the values at a call means renumbering both. With the default empty
// list it serves the fixed texts, which have no placeholders.
std::string pair(std::string_view ru, std::string_view en, std::vector<std::string> args = {}) {
    return ProvL10n::s(ProvTemplate(std::string(ru), args), ProvTemplate(std::string(en), args),
                       I18n::language());
}

// The argument lists hold std::string, and a string_view does not convert to one implicitly, so
// the callers wrap each view in this before it goes into the braces.
std::string s(std::string_view text) {
    return std::string(text);
}

/// The nearest tenth, halves away from zero, in the interface language's digits.
std::string tenth(double value) {
    // Scaling by ten before rounding keeps one decimal: 1.25 becomes 12.5, then 13, then 1.3.
    return I18n::number(std::round(value * 10.0) / 10.0);
}

} // namespace

std::string diluentLine(std::string_view depth, std::string_view ppO2, std::string_view end) {
    return pair("Дилюент на {0}: ppO₂ {1} · END {2}", "Diluent at {0}: ppO₂ {1} · END {2}",
                {s(depth), s(ppO2), s(end)});
}

std::string diluentEndHigh() {
    // Nothing is compared here: the caller decides when the warning applies. The figure 30 only
    // fills the text, so a changed threshold has to be changed here as well.
    return pair("END глубже {0} — наркоз при промывке", "END deeper than {0} — narcosis on a flush",
                {NodeValue::depth(30)});
}

std::string spNoteShallow(std::string_view switchDepth, std::string_view lastStop) {
    // The switch depth goes in twice, as {0} and as {2}, because the sentence names it both as the
    // switch and as the stop that will not be made.
    return pair("Переключение на подъёме ({0}) мельче последней остановки ({1}): сетпойнт "
                "сменится по пути вверх, остановки на {2} не будет",
                "The ascent switch ({0}) is shallower than the last stop ({1}): the setpoint "
                "changes on the way up, with no stop at {2}",
                {s(switchDepth), s(lastStop), s(switchDepth)});
}

// The last stop comes first here and the switch depth second, the reverse of spNoteShallow. Both
// are string views, so the compiler does not catch a swap. The wording comes from the numbered
// text table, not from an inline pair.
std::string spNoteOnLeaving(std::string_view lastStop, std::string_view switchDepth) {
    return I18n::text(29630, s(lastStop), s(switchDepth));
}

std::string bailoutHead(std::string_view depth, std::string_view minute) {
    return pair("Бейлаут · отказ на {0}, {1}-я мин", "Bailout · failure at {0}, minute {1}",
                {s(depth), s(minute)});
}

std::string bailoutLine(std::string_view ascentMin, std::string_view runtimeMin) {
    return pair("Всплытие на бейлауте {0} мин · ран-тайм {1} мин",
                "Ascent on bailout {0} min · runtime {1} min", {s(ascentMin), s(runtimeMin)});
}

// The limits arrive already written and are not checked here. The flag only chooses the longer
// sentence, which also gives the reason for the limit on a descent switch.
std::string range(std::string_view low, std::string_view high, bool descentSwitch) {
    if (descentSwitch) {
        return pair("Допустимо {0}…{1}. Переключение на спуске не может быть глубже самого "
                    "погружения",
                    "Range {0}…{1}. The descent switch cannot be deeper than the dive",
                    {s(low), s(high)});
    }
    return pair("Допустимо {0}…{1}", "Range {0}…{1}", {s(low), s(high)});
}

std::string ppO2Plan(std::string_view bottom, std::string_view deco) {
    return pair("ppO₂: дно {0} · деко {1}", "ppO₂: bottom {0} · deco {1}", {s(bottom), s(deco)});
}

std::string gfValue(std::int64_t low, std::int64_t high) {
    return pair("GF {0}/{1}", "GF {0}/{1}", {std::to_string(low), std::to_string(high)});
}

std::string turnLine(std::string_view cylinder, std::string_view pressure) {
    return pair("{0}: разворот {1}", "{0}: turn at {1}", {s(cylinder), s(pressure)});
}

std::string adviceKept(std::string_view title) {
    return pair("Оставлено как выбрано: {0}", "Kept as chosen: {0}", {s(title)});
}

std::string adviceTitle(std::string_view title, std::string_view detail) {
    return pair("Предлагаю: {0}, потому что {1}", "Suggestion: {0}, because {1}",
                {s(title), s(detail)});
}

std::string cylinder() {
    // The unit inside the text is a word of the language too, so it is asked for with the same
    // language choice as the sentence around it.
    return pair("Баллон, {0}", "Cylinder, {0}", {PlanCodes::cylinderUnit(PlanCodes::isRu())});
}

// A gas is named in the diver's language ("Воздух"), as on every other screen.
std::string cylN(std::int64_t number, std::string_view name) {
    return pair("баллон {0} ({1})", "Cylinder {0} ({1})",
                {std::to_string(number), GasWords::shown(name)});
}

// This is not built from cylN, whose Russian wording starts with a small letter to fit inside a
// sentence; the heading has its own entry in the numbered table.
std::string cylTitle(std::int64_t number, std::string_view name) {
    return I18n::text(22100, number, GasWords::shown(name));
}

std::string manualWarnRows(std::string_view rows) {
    return pair("Превышение ppO₂: {0} — план посчитаем, предупреждение будет в плане.",
                "ppO₂ above the limit: {0} — the plan is computed, with a warning in it.",
                {s(rows)});
}

std::string cylMod(std::string_view mod, std::string_view from) {
    return pair("MOD {0} · используется с {1}", "MOD {0} · used from {1}", {s(mod), s(from)});
}

std::string diluentProblem(const std::optional<std::string>& code) {
    // An empty optional equals no string, so a missing code fails each comparison and reaches the
    // last text without a test of its own.
    if (code == "NeedTwo") {
        return pair("Укажите две цифры: O₂/He, например 16/60",
                    "Enter two numbers, O₂/He, e.g. 16/60");
    }
    if (code == "Sum") {
        return pair("O₂ + He больше 100 % — такой смеси не бывает",
                    "O₂ + He is over 100 % — not a possible mix");
    }
    if (code == "O2Range") {
        return pair("O₂ — от 1 до 100 %", "O₂ must be 1 to 100 %");
    }
    return pair("Не понимаю газ (пример: Tx 18/45)", "Unknown gas (e.g. Tx 18/45)");
}

// Codes are matched exactly, and whatever is not matched, a misspelt code included, is reported as
// low above high. A new code therefore needs its own branch before the last return.
std::string spError(std::string_view code) {
    if (code == "SpLowRange") {
        // The limits and their decimal signs, a comma in Russian and a point in English, are
        // written out by hand in these literals, so they do not follow a change of the accepted
        // range. The value 1.0 is named as allowed in both ranges.
        return pair("Низкий SP — от 0,4 до 1,0", "Low SP must be 0.4…1.0");
    }
    if (code == "SpHighRange") {
        return pair("Высокий SP — от 1,0 до 1,6", "High SP must be 1.0…1.6");
    }
    return pair("Низкий SP выше высокого", "Low SP is above high SP");
}

std::string rule(TurnRule r) {
    // The switch has no default, which lets a compiler that checks enum coverage point out a rule
    // added without a text. Such a value would otherwise fall through to the empty string at the
    // end.
    switch (r) {
    case TurnRule::thirds:
        return pair("Трети", "Thirds");
    case TurnRule::quarter:
        return pair("Четверти", "Quarters");
    case TurnRule::sixth:
        return pair("Шестые", "Sixths");
    case TurnRule::halfPlus15:
        // This wording belongs to PlanCodes, which takes the language as a flag, so an edit to it
        // there shows here too.
        return PlanCodes::rule(r, PlanCodes::isRu());
    case TurnRule::custom:
        return pair("Свой запас %", "Own share %");
    case TurnRule::fifth:
        // This text is looked up by its key in another table, so it has no inline wording to edit
        // here.
        return VizuExtraText::text("PROV_RULE_FIFTH");
    }
    return {};
}

std::string mode(ProvMode m) {
    switch (m) {
    case ProvMode::rec:
        // The abbreviation is the same in both languages, so it needs no pair.
        return "NDL";
    case ProvMode::ocTech:
        return pair("Техно · OC", "Tech · OC");
    case ProvMode::ccrTech:
        return pair("Техно · CCR", "Tech · CCR");
    case ProvMode::vizu:
        return pair("Пещеры", "Caves");
    }
    return {};
}

std::string modeShort(ProvMode m) {
    // Only the rebreather mode gets a shorter name; the others keep the full one, so ocTech still
    // reads "Tech · OC" in English.
    return m == ProvMode::ccrTech ? "CCR" : mode(m);
}

std::string modeSub(ProvMode m) {
    switch (m) {
    case ProvMode::rec:
        return pair("Без деко: NDL, газ и баллон", "No-deco: NDL, gas and cylinder");
    case ProvMode::ocTech:
        return pair("Деко на открытом контуре, газы и команда",
                    "Open-circuit deco, gases and team");
    case ProvMode::ccrTech:
        return pair("Ребризер: дилюент, сетпойнты, бейлаут",
                    "Rebreather: diluent, setpoints, bailout");
    case ProvMode::vizu:
        return pair("Правило газа, команда, OC или CCR", "Gas rule, team, OC or CCR");
    }
    return {};
}

std::string branch(GasBranch b) {
    switch (b) {
    case GasBranch::calc:
        return pair("Рассчитать", "Calculate");
    case GasBranch::manual:
        return pair("Ввести", "Enter");
    case GasBranch::last:
        return pair("Как в прошлый раз", "Same as last time");
    }
    // Reached only by a value that is none of the listed cases; the caller then gets an empty
    // label, not an error.
    return {};
}

std::string pick(CalcPick p) {
    switch (p) {
    case CalcPick::min:
        return pair("Минимум баллонов", "Fewest cylinders");
    case CalcPick::optimal:
        return pair("Оптимально", "Optimal");
    case CalcPick::reserve:
        return pair("С запасом", "With reserve");
    }
    return {};
}

std::string cylBottom(bool bailout) {
    // The flag puts the bailout word in front and leaves the cylinder's role after the dot, as
    // cylDeco does for the deco cylinder.
    return bailout ? pair("Бейлаут · донный", "Bailout · bottom") : pair("Донный", "Bottom");
}

std::string cylDeco(bool bailout) {
    return bailout ? pair("Бейлаут · деко", "Bailout · deco") : pair("Деко", "Deco");
}

std::string node(ProvNode n, bool ccr) {
    switch (n) {
    case ProvNode::mode:
        return pair("Режим", "Mode");
    case ProvNode::circ:
        return pair("Цикл", "Circuit");
    case ProvNode::dt:
        return pair("Глубина, время, дата", "Depth, time, date");
    case ProvNode::route:
        return pair("Маршрут", "Route");
    case ProvNode::rgas:
        return pair("Газ и баллон", "Gas and cylinder");
    case ProvNode::dil:
        return pair("Дилюент и сетпойнты", "Diluent and setpoints");
    case ProvNode::gas:
        // This is the one step whose title depends on ccr; for the other steps the flag has no
        // effect.
        return ccr ? pair("Газы бейлаута", "Bailout gases")
                   : pair("Баллоны и газы", "Cylinders and gases");
    case ProvNode::rule:
        return pair("Правило газа", "Gas rule");
    case ProvNode::team:
        return pair("Команда", "Team");
    case ProvNode::opts:
        return pair("Алгоритм и запас", "Algorithm and reserve");
    case ProvNode::site:
        return pair("Где ныряем?", "Where are we diving?");
    case ProvNode::plan:
        return pair("План декомпрессии", "Deco plan");
    case ProvNode::gf:
        return pair("GF (градиент-факторы)", "GF (gradient factors)");
    case ProvNode::env:
        return pair("Вода, высота, RMV, резерв", "Water, altitude, RMV, reserve");
    }
    return {};
}

// The kind decides what from and to mean: depths for "SwitchDepth", litres for "Volume", setpoints
// for "SpHigh", while "BottomMix" leaves them unread and uses toGas. Title and detail are sentence
// fragments without a full stop, which lets them fit the two slots of adviceTitle: "Suggestion: …,
// because …".
std::pair<std::string, std::string> advice(const DuzeduridAdvice::Suggestion& a) {
    if (a.kind == "SwitchDepth") {
        return {pair("{0}: переход на {1} → {2}", "{0}: switch at {1} → {2}",
                     {a.gas, NodeValue::depth(a.from), NodeValue::depth(a.to)}),
                pair("глубже её MOD ppO₂ выше допустимого",
                     "deeper than its MOD the ppO₂ is above the limit")};
    }
    if (a.kind == "BottomMix") {
        // Without a proposed gas the arrow is followed by nothing, since the missing name is
        // replaced by an empty string.
        return {
            pair("донный газ {0} → {1}", "bottom gas {0} → {1}", {a.gas, a.toGas.value_or("")}),
            pair("его ppO₂ на дне выше допустимого", "its ppO₂ at the bottom is above the limit")};
    }
    // A size in the diver's units: litres, or in imperial units the gas it holds at its fill.
    const auto size = [&](double litres) {
        // The fill matters only in imperial units, where a missing one counts as 200. Both sizes
        // of a suggestion are worked out at the same fill, so their difference comes from the
        // volume alone.
        if (Units::isImperial()) {
            return PlanCodes::cylinderSize(litres, a.fillBar.value_or(200), PlanCodes::isRu());
        }
        return tenth(litres) + " " + PlanCodes::cylinderUnit(PlanCodes::isRu());
    };
    if (a.kind == "Volume") {
        return {
            pair("{0}: баллон {1} → {2}", "{0}: cylinder {1} → {2}",
                 {a.gas, size(a.from), size(a.to)}),
            pair("газа не хватает с учётом резерва", "the gas does not last down to the reserve")};
    }
    if (a.kind == "SpHigh") {
        return {
            pair("высокий SP {0} → {1}", "high setpoint {0} → {1}", {tenth(a.from), tenth(a.to)}),
            pair("ppO₂ дилюента на дне выше него — петля его не удержит",
                 "the diluent's ppO₂ at the bottom is above it — the loop cannot hold it")};
    }
    // There is no test for this kind: any suggestion not matched above is worded as an oxygen
    // cylinder. A new kind must get its branch before this line.
    return {pair("баллон O₂ {0} → {1}", "O₂ cylinder {0} → {1}", {size(a.from), size(a.to)}),
            pair("кислорода не хватает с учётом резерва",
                 "the oxygen does not last down to the reserve")};
}

std::string cylLine(const ManualGas& row) {
    std::string out;
    // A count of one or less gets no prefix, while two gives "2 × ". The prefix carries its own
    // trailing space because it is not one of the joined parts.
    if (row.count >= 2) {
        out = std::to_string(row.count) + " \u00d7 ";
    }
    std::vector<std::string> parts;
    if (row.volumeL) {
        // A cylinder's water volume is no gas volume: in imperial units the size is the free
        // gas it holds at its fill, as cylinders are named there.
        parts.push_back(Units::isImperial() ? PlanCodes::cylinderSize(*row.volumeL, row.fillBar(),
                                                                      PlanCodes::isRu())
                                            : NodeValue::volume(*row.volumeL));
    }
    // The gas is never left out: an empty one is shown as a dash, whereas a missing volume or
    // pressure simply drops its part. A row with a count of 3 and nothing else filled in reads "3
    // × —".
    parts.push_back(row.gas.empty() ? "\u2014" : GasWords::shown(row.gas));
    // This tests the row's own start pressure, so the part appears only when one is given, while
    // the imperial size above takes its figure from fillBar().
    if (row.startBar) {
        parts.push_back(NodeValue::pressure(*row.startBar));
    }
    return out + joinText(parts, " ");
}

} // namespace ostrakel::PT
