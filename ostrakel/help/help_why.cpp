// Why-chains: the ranked reasons behind a plan result.
#include "ostrakel/help/help_why.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/planner.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/help/help_why_internal.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::HelpWhy {

namespace {

using Level = VizuVerdict::Level;
using Params = std::vector<std::string>;

// Each list names the help parameters behind a kind of reason. `line` looks every entry up as "p."
// + name + ".title" and joins the titles in list order, so a new entry needs a text under that key
// and its place here is its place on screen.
const Params planGas = {"sac_bottom",      "sac_deco",    "sac_factor_bottom",
                        "sac_factor_deco", "cyl_volume",  "cyl_pressure",
                        "reserve_bar",     "bottom_time", "depth"};
const Params bailoutGas = {"bailout_sac", "bailout_scenario", "bailout_delay", "cyl_volume",
                           "reserve_bar"};
const Params ccrOxygen = {"ccr_o2_lpm", "ccr_o2_cyl"};
const Params gasOk = {"reserve_bar", "sac_bottom"};
const Params exposureCcr = {"setpoint_bottom", "setpoint_deco", "bottom_time"};
const Params exposureOc = {"gas_o2", "deco_ppo2", "bottom_time"};
const Params ppo2Params = {"gas_o2", "depth", "bottom_ppo2"};
const Params endParams = {"gas_he", "depth", "end_limit", "o2_narcotic"};
const Params decoRec = {"depth", "bottom_time", "gas_o2", "gf_low", "gf_high", "prev_dive"};
const Params ndlParams = {"depth", "gas_o2", "gf_high", "prev_dive"};
const Params decoParams = {"model",     "gf_low",      "gf_high", "vpm_conservatism",
                           "deco_ppo2", "deco_bottle", "depth",   "bottom_time"};

// The sort key of `ordered`: the smaller number comes first, so an unknown level stands behind red
// and yellow but ahead of green. A value outside the enum ranks as green.
int rank(Level level) {
    switch (level) {
    case Level::red:
        return 0;
    case Level::yellow:
        return 1;
    case Level::unknown:
        return 2;
    case Level::green:
        return 3;
    }
    return 3;
}

/// Whole part, a full stop and the tenth; a comma in every language but English and Chinese.
std::string oneDecimal(double value) {
    // Counts in whole tenths, rounded half up, so that the separator can be chosen by hand: 1.62
    // becomes 16 and reads "1.6" or "1,6". The clamp keeps the number within the integers a double
    // holds exactly.
    const std::int64_t n =
        clampedInt64(std::floor(10 * value + 0.5), -(INT64_C(1) << 53), INT64_C(1) << 53, 0);
    const std::string language = I18n::language();
    const bool point = language == "en" || language.starts_with("zh");
    return fmt::format("{}{}{}", n / 10, point ? "." : ",", std::abs(n % 10));
}

/// Gas reasons of the insufficient rows of a result that `counts` accepts.
template <class F>
void addGas(std::vector<Item>& items, const PlanInput& input, const PlanResult& result,
            const Params& cylinderParams, F counts) {
    // A row gives at most one reason. Below zero the gas runs out, which is red; a row that is
    // insufficient with pressure left has only cut into its reserve, which is yellow.
    for (const auto& row : result.gasUsage) {
        if (row.sufficient || !counts(row)) {
            continue;
        }
        // A negative cylinder index marks a row that belongs to no cylinder of the input; its
        // drivers are the rebreather's oxygen settings instead of the caller's list.
        const Params& params = row.cylinderIndex < 0 ? ccrOxygen : cylinderParams;
        if (row.barRemaining < 0) {
            const double shortfall = -row.barRemaining;
            // Counted as the gas-left line counts the use, each cylinder keeping its reserve.
            const GasWords::Fill fill =
                fillOf(input, row.cylinderIndex)
                    .keeping(GasRemaining::reserveBar(input, row.cylinderIndex));
            // The shortfall is rounded up so that it is not understated: 12.3 bar becomes 13. The
            // tiny subtraction keeps floating-point noise from adding a bar, so 12.0000000001
            // stays 12. `withMore` below gets the unrounded figure.
            const std::string sentence =
                GasWords::text("WHY_GAS_SHORT", row.gasName,
                               detail::pressureText(std::ceil(shortfall - 0.000000001)));
            items.push_back({Kind::gasShort, GasWords::withMore(sentence, shortfall, fill), params,
                             Level::red});
        } else {
            items.push_back({Kind::gasBelow,
                             HelpText::text("why.gas_below", row.gasName,
                                            detail::pressureText(row.barRemaining),
                                            detail::pressureText(input.settings.reserveBar)),
                             params, Level::yellow});
        }
    }
}

// Loop steps and every kind other than descent and level are left out, so the ppO2 and END checks
// in `plan` judge open-circuit gas on the way down and at depth.
bool isBottomStep(const PlanStep& step) {
    return !step.isLoop && (step.kind == StepKind::descent || step.kind == StepKind::level);
}

/// The first bottom step with the largest value of `field`.
const PlanStep* highest(const std::vector<PlanStep>& steps, double PlanStep::*field) {
    // The strict comparison keeps the earliest step on a tie. The result points into `steps` and
    // is null when no bottom step exists, so callers test it before use.
    const PlanStep* best = nullptr;
    for (const auto& step : steps) {
        if (isBottomStep(step) && (best == nullptr || step.*field > best->*field)) {
            best = &step;
        }
    }
    return best;
}

} // namespace

namespace detail {

std::string pressureText(double bar) {
    return Units::number(bar, UnitQuantity::pressure) + " " + Units::label(UnitQuantity::pressure);
}

std::string depthText(double metres) {
    return Units::number(metres, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth);
}

std::string wholeText(double value) {
    // Halves go up because of the floor: 2.5 becomes 3, where formatting alone would give the even
    // 2. An infinite or undefined value reads as a dash.
    return std::isfinite(value) ? fmt::format("{:.0f}", std::floor(value + 0.5)) : "—";
}

// Levels are chosen from the unrounded values: a CNS of 99.6 is yellow although its text rounds to
// 100 %. CNS gives one reason at most, and OTU is judged separately, so both can appear.
void addExposure(std::vector<Item>& items, const PlanResult& result, const Params& params) {
    const std::string cns = wholeText(result.cns) + " %";
    // A copy, because air breaks drive the CNS reason only; the OTU reason takes the caller's list
    // unchanged.
    Params cnsParams = params;
    cnsParams.push_back("air_breaks");
    if (result.cns >= 100) {
        items.push_back({Kind::cns, HelpText::text("why.cns_red", cns), cnsParams, Level::red});
    } else if (result.cns >= 80) {
        items.push_back(
            {Kind::cns, HelpText::text("why.cns_yellow", cns), cnsParams, Level::yellow});
    }
    if (result.otu > 300) {
        items.push_back(
            {Kind::otu, HelpText::text("why.otu", wholeText(result.otu)), params, Level::yellow});
    }
}

// The sort must be stable: `Chain::limit` returns the first item, so among reasons of the same
// level the one pushed first is named as the limit. Changing the order in which `plan` or `vizu`
// pushes its reasons can therefore change the limit shown.
std::vector<Item> ordered(std::vector<Item> items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return rank(a.level) < rank(b.level); });
    return items;
}

} // namespace detail

std::string word(Level level, bool cave) {
    if (cave) {
        return VizuVerdict::word(level);
    }
    return HelpText::text("why.level_" + std::string(rawValue(level)));
}

std::string Chain::word(Level of) const {
    // The qualifier is needed, since inside the class the plain name finds this member and not the
    // free function.
    return HelpWhy::word(of, vizu);
}

// Only the driver titles and the sentence around them follow `language`; the item's own text was
// worded when the chain was built and is used as it is. An item without parameters gets no drivers
// sentence.
std::string line(const Item& item, std::string_view language) {
    if (item.params.empty()) {
        return item.text;
    }
    std::string titles;
    for (std::size_t i = 0; i < item.params.size(); ++i) {
        titles +=
            (i > 0 ? ", " : "") + HelpText::render(language, "p." + item.params[i] + ".title", {});
    }
    const HelpText::Arg args[] = {TextArg(titles)};
    // Reasons quoted from the engine end their own sentence; a second full stop would follow.
    const bool closed = item.text.ends_with(".") || item.text.ends_with("!") ||
                        item.text.ends_with("?") || item.text.ends_with("\u3002");
    return item.text + (closed ? " " : ". ") + HelpText::render(language, "ui.drivers", args);
}

std::vector<std::string> Chain::lines(std::string_view language) const {
    std::vector<std::string> out;
    out.reserve(items.size());
    for (const auto& item : items) {
        out.push_back(line(item, language));
    }
    return out;
}

// Gathers reasons in a fixed order: gas, oxygen exposure, ppO2, END, then decompression or the
// no-stop limit. The verdict is worked out separately from the result's warnings, and warnings are
// quoted only if no reason explains that verdict. Sorting comes last.
Chain plan(const PlanInput& input, const PlanResult& result, std::optional<HelpText::Mode> mode,
           const PlanResult* bailout) {
    // A failed plan gives this single red reason; its other figures are not read.
    if (result.error) {
        return Chain{Level::red,
                     false,
                     std::nullopt,
                     {{Kind::error, HelpText::text("why.error", *result.error), {}, Level::red}},
                     false};
    }
    const HelpText::Mode m = mode.value_or(HelpText::modeOf(input));
    std::vector<Item> items;
    addGas(items, input, result, planGas, [](const GasUsage&) { return true; });
    if (bailout != nullptr && !bailout->error) {
        // The bailout result adds only rows of bailout and deco cylinders. The index is checked
        // before it is used, which also turns away rows without a cylinder, so the loop's oxygen
        // is not reported from here.
        addGas(items, input, *bailout, bailoutGas, [&](const GasUsage& row) {
            if (row.cylinderIndex < 0 ||
                static_cast<std::size_t>(row.cylinderIndex) >= input.cylinders.size()) {
                return false;
            }
            const GasRole role = input.cylinders[static_cast<std::size_t>(row.cylinderIndex)].role;
            return role == GasRole::bailout || role == GasRole::deco;
        });
    }
    // Has to follow both `addGas` calls: the green gas reason stands only when neither the plan
    // nor its bailout produced a gas reason.
    if (std::none_of(items.begin(), items.end(), [](const Item& i) {
            return i.kind == Kind::gasShort || i.kind == Kind::gasBelow;
        })) {
        items.push_back(
            {Kind::gasOk,
             HelpText::text("why.gas_ok", detail::pressureText(input.settings.reserveBar)), gasOk,
             Level::green});
    }
    detail::addExposure(items, result,
                        input.settings.mode == BreathingMode::ccr ? exposureCcr : exposureOc);

    // The small tolerance lets a value that equals the limit but for floating-point noise pass.
    // The level then depends on a fixed 1.6: with a limit of 1.4, a ppO2 of 1.5 is yellow and 1.7
    // red, while exactly 1.6 is still yellow. The depth named is the deeper end of the step.
    if (const PlanStep* top = highest(result.steps, &PlanStep::ppO2);
        top != nullptr && top->ppO2 > input.settings.bottomPpO2Max + 0.000001) {
        items.push_back({Kind::ppo2,
                         HelpText::text("why.ppo2", oneDecimal(top->ppO2),
                                        detail::depthText(std::max(top->startDepth, top->endDepth)),
                                        VizuFormat::factor(input.settings.bottomPpO2Max)),
                         ppo2Params, top->ppO2 > 1.6 ? Level::red : Level::yellow});
    }
    // Same search and tolerance as for ppO2, but an END above the limit is yellow however large it
    // is.
    if (const PlanStep* top = highest(result.steps, &PlanStep::endM);
        top != nullptr && top->endM > input.settings.endLimit + 0.000001) {
        items.push_back({Kind::end,
                         HelpText::text("why.end", detail::depthText(top->endM),
                                        detail::depthText(std::max(top->startDepth, top->endDepth)),
                                        detail::depthText(input.settings.endLimit)),
                         endParams, Level::yellow});
    }

    // Starts from the severities of the plan's warnings, not from the levels of the reasons
    // gathered above. Below, only a recreational dive with stops changes it.
    Level verdict = Level::green;
    if (result.hasCriticalWarnings()) {
        verdict = Level::red;
    } else if (std::any_of(result.warnings.begin(), result.warnings.end(),
                           [](const auto& w) { return w.severity == WarningSeverity::warning; })) {
        verdict = Level::yellow;
    }

    // In recreational mode any stop time is red and forces the verdict; without stops the no-stop
    // limit of the last level is given as a green reason. Other modes treat decompression as
    // planned, so it is a green fact beside the runtime.
    if (m == HelpText::Mode::rec) {
        if (result.stopTimeMin > 0) {
            items.push_back(
                {Kind::decoRec,
                 HelpText::text("why.deco_rec", PlanFormatter::clock(result.decoTimeMin)), decoRec,
                 Level::red});
            verdict = Level::red;
        } else if (!input.levels.empty()) {
            const DiveLevel& last = input.levels.back();
            // The level may name no cylinder of the input, so the index is checked before its gas
            // is read.
            if (last.cylinderIndex >= 0 &&
                static_cast<std::size_t>(last.cylinderIndex) < input.cylinders.size()) {
                const Gas& gas = input.cylinders[static_cast<std::size_t>(last.cylinderIndex)].gas;
                // A limit the planner cannot work out gives no reason rather than a blank one.
                if (const auto ndl = Trevanorner::ndl(last.depthM, gas, input.settings, input.env,
                                                      input.previous.toOptional())) {
                    items.push_back(
                        {Kind::ndl,
                         HelpText::text("why.ndl", PlanFormatter::clock(static_cast<double>(*ndl))),
                         ndlParams, Level::green});
                }
            }
        }
    } else if (result.decoTimeMin > 0) {
        items.push_back({Kind::deco,
                         HelpText::text("why.deco", PlanFormatter::clock(result.decoTimeMin),
                                        PlanFormatter::clock(result.runtimeMin)),
                         decoParams, Level::green});
    }

    // Keeps a red or yellow verdict from standing without a reason of its own level. If the
    // verdict is yellow and the reasons are all green, each warning of that severity is quoted as
    // a yellow item; if one yellow reason exists already, nothing is quoted. It must run after
    // every other reason is in.
    if (verdict != Level::green && std::none_of(items.begin(), items.end(), [&](const Item& i) {
            return i.level == verdict;
        })) {
        const WarningSeverity wanted =
            verdict == Level::red ? WarningSeverity::danger : WarningSeverity::warning;
        for (const auto& w : result.warnings) {
            if (w.severity == wanted) {
                items.push_back({Kind::warning, w.text, {}, verdict});
            }
        }
    }
    // Never gated and without a headline, as both belong to cave chains; the final false makes
    // `Chain::word` use the help texts.
    return Chain{verdict, false, std::nullopt, detail::ordered(std::move(items)), false};
}

} // namespace ostrakel::HelpWhy
