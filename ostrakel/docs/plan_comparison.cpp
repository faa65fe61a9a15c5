// Two plan results side by side, the model variants a plan is compared with, and the basis
// lines under a result.
#include "ostrakel/docs/plan_comparison.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/hash.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace ostrakel {

namespace PlanComparison {

namespace {

struct Variant {
    DecoModel model;
    std::optional<std::int64_t> gfsHigh;
};

const std::array<Variant, 4>& standardVariants() {
    static const std::array<Variant, 4> list = {{{DecoModel::buhlmannGF(30, 70), std::nullopt},
                                                 {DecoModel::buhlmannGF(50, 80), std::nullopt},
                                                 {DecoModel::vpmB(2), std::nullopt},
                                                 {DecoModel::vpmB(2), 90}}};
    return list;
}

template <class K, class V>
std::optional<V> find(const std::vector<std::pair<K, V>>& table, const K& key) {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const auto& entry) { return entry.first == key; });
    return it == table.end() ? std::nullopt : std::optional<V>(it->second);
}

} // namespace

std::optional<double> Row::delta() const {
    if (!a || !b) {
        return std::nullopt;
    }
    return *b - *a;
}

std::vector<PlanInput> variants(const PlanInput& plan) {
    std::vector<PlanInput> out;
    for (const Variant& variant : standardVariants()) {
        if (plan.settings.model == variant.model && plan.settings.gfsHigh == variant.gfsHigh) {
            continue;
        }
        PlanInput copy = plan;
        copy.settings.model = variant.model;
        copy.settings.gfsHigh = variant.gfsHigh;
        out.push_back(std::move(copy));
    }
    return out;
}

std::string label(const PlanInput& plan) {
    std::string text = plan.settings.model.label();
    if (plan.settings.model.isVPM() && plan.settings.gfsHigh) {
        text += "/GFS " + std::to_string(*plan.settings.gfsHigh);
    }
    return text;
}

std::vector<std::pair<double, double>> stops(const PlanResult& result) {
    std::vector<std::pair<double, double>> out;
    for (const auto& hold : ScheduleDisplay::holdMinutesByDepth(result)) {
        out.emplace_back(hold.depthM, hold.minutes);
    }
    return out;
}

std::vector<GasUse> gases(const PlanInput& plan, const PlanResult& result) {
    std::vector<GasUse> out;
    for (const GasUsage& usage : result.gasUsage) {
        if (std::none_of(out.begin(), out.end(),
                         [&](const GasUse& entry) { return entry.name == usage.gasName; })) {
            out.push_back({usage.gasName, 0.0, 0});
        }
    }
    const auto add = [&out](const std::string& name, double litres, int digits) {
        const auto it = std::find_if(out.begin(), out.end(),
                                     [&](const GasUse& entry) { return entry.name == name; });
        // Summed in the unit shown, so the total is the sum of the figures the lines read.
        const auto shown = [](double l) { return Units::display(l, UnitQuantity::gasVolume); };
        const double sum = shown(it->litres) + shown(litres);
        const int most = std::max(it->digits, digits);
        const double scale = std::pow(10.0, most);
        it->litres =
            Units::metricFromDisplay(std::round(sum * scale) / scale, UnitQuantity::gasVolume);
        it->digits = most;
    };
    const auto gasOf = [&plan](std::int64_t index) -> std::optional<Gas> {
        if (index < 0 || static_cast<std::size_t>(index) >= plan.cylinders.size()) {
            return std::nullopt;
        }
        return plan.cylinders[static_cast<std::size_t>(index)].gas;
    };
    const auto rows = GasRemaining::rows(plan, result, GasRemaining::Scenario::plan);
    std::vector<std::int64_t> counted;
    for (const GasRemaining::Row& row : rows) {
        // A sidemount pair's gas is charged to one side and shared by the gas lines: the other
        // side takes the name of the use of its gas.
        auto usage = std::find_if(result.gasUsage.begin(), result.gasUsage.end(),
                                  [&](const GasUsage& u) { return u.cylinderIndex == row.index; });
        if (usage == result.gasUsage.end()) {
            usage =
                std::find_if(result.gasUsage.begin(), result.gasUsage.end(),
                             [&](const GasUsage& u) { return gasOf(u.cylinderIndex) == row.gas; });
        }
        if (usage == result.gasUsage.end() || !row.breathed) {
            continue;
        }
        const auto figure = GasRemaining::usedFigure(row);
        add(usage->gasName, figure.litres, figure.digits);
        counted.push_back(row.index);
    }
    // A use no gas line names (no cylinder of the plan) is taken up, as every use is.
    for (const GasUsage& usage : result.gasUsage) {
        if (std::find(counted.begin(), counted.end(), usage.cylinderIndex) != counted.end()) {
            continue;
        }
        const double litres = std::isfinite(usage.litres) ? std::max(usage.litres, 0.0) : 0.0;
        const double shown = Units::display(litres, UnitQuantity::gasVolume);
        const int digits = Units::defaultDigits(UnitQuantity::gasVolume, shown);
        const double scale = std::pow(10.0, digits);
        add(usage.gasName,
            Units::metricFromDisplay(std::ceil(shown * scale - 1e-9) / scale,
                                     UnitQuantity::gasVolume),
            digits);
    }
    return out;
}

std::vector<Row> rows(const PlanInput& planA, const PlanResult& a, const PlanInput& planB,
                      const PlanResult& b) {
    if (a.error || b.error) {
        return {};
    }
    const bool cave = planA.vizu.has_value() || planB.vizu.has_value();
    const auto toSurface = [cave](const PlanResult& r) {
        if (!cave || !std::isfinite(r.runtimeMin) || !std::isfinite(r.decoTimeMin)) {
            return r.decoTimeMin;
        }
        const std::int64_t total = PlanFormatter::momentSeconds(r.runtimeMin);
        const std::int64_t route =
            std::min(PlanFormatter::momentSeconds(r.runtimeMin - r.decoTimeMin), total);
        return static_cast<double>(total - route) / 60.0;
    };
    std::vector<Row> out = {
        {"runtime", a.runtimeMin, b.runtimeMin, std::nullopt, std::nullopt},
        {"tts", toSurface(a), toSurface(b), std::nullopt, std::nullopt},
        {"stopTime", ScheduleDisplay::holdMinutes(a), ScheduleDisplay::holdMinutes(b), std::nullopt,
         std::nullopt},
        {"firstStop", a.firstStopM, b.firstStopM, std::nullopt, std::nullopt},
        {"cns", a.cns, b.cns, std::nullopt, std::nullopt},
        {"otu", a.otu, b.otu, std::nullopt, std::nullopt},
    };
    const auto stopsA = stops(a);
    const auto stopsB = stops(b);
    std::vector<double> depths;
    for (const auto& table : {stopsA, stopsB}) {
        for (const auto& entry : table) {
            if (std::find(depths.begin(), depths.end(), entry.first) == depths.end()) {
                depths.push_back(entry.first);
            }
        }
    }
    std::sort(depths.begin(), depths.end(), std::greater<>());
    for (const double depth : depths) {
        out.push_back({"stop", find(stopsA, depth), find(stopsB, depth), depth, std::nullopt});
    }
    const auto gasesA = gases(planA, a);
    const auto gasesB = gases(planB, b);
    std::vector<std::string> names;
    for (const auto& table : {gasesA, gasesB}) {
        for (const auto& entry : table) {
            if (std::find(names.begin(), names.end(), entry.name) == names.end()) {
                names.push_back(entry.name);
            }
        }
    }
    const auto findGas = [](const std::vector<GasUse>& table, const std::string& name) {
        const auto it = std::find_if(table.begin(), table.end(),
                                     [&](const GasUse& entry) { return entry.name == name; });
        return it == table.end() ? std::nullopt : std::optional<GasUse>(*it);
    };
    for (const std::string& name : names) {
        const auto inA = findGas(gasesA, name);
        const auto inB = findGas(gasesB, name);
        Row row{"gas", std::nullopt, std::nullopt, std::nullopt, name};
        if (inA) {
            row.a = inA->litres;
            row.digitsA = inA->digits;
        }
        if (inB) {
            row.b = inB->litres;
            row.digitsB = inB->digits;
        }
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace PlanComparison

namespace PlanBasis {

std::string modelLine(const PlanResult& result) {
    return I18n::text(PlanBasisText::model) + ": " + result.modelLabel;
}

std::vector<std::string> sacLines(const PlanInput& input, bool bailoutView) {
    if (input.vizu) {
        return {};
    }
    const PlanSettings& settings = input.settings;
    const bool ccr = settings.mode == BreathingMode::ccr;
    if (!bailoutView) {
        if (ccr || settings.scr) {
            return {};
        }
        return GasRule::lines(settings);
    }
    if (settings.bailoutSAC) {
        return {I18n::text(PlanBasisText::bailoutRate) + ": " + GasRule::rmv(*settings.bailoutSAC)};
    }
    std::vector<std::string> lines = GasRule::lines(settings);
    if (!ccr && !lines.empty()) {
        lines.erase(lines.begin());
    }
    return lines;
}

std::vector<std::string> lines(const PlanResult& result, const PlanInput& input, bool bailoutView) {
    if (result.error || input.vizu) {
        return {};
    }
    std::vector<std::string> out = {modelLine(result)};
    for (std::string& line : sacLines(input, bailoutView)) {
        out.push_back(std::move(line));
    }
    return out;
}

} // namespace PlanBasis

} // namespace ostrakel

std::size_t std::hash<ostrakel::PlanComparison::Row>::operator()(
    const ostrakel::PlanComparison::Row& row) const noexcept {
    std::size_t seed = std::hash<std::string>{}(row.key);
    ostrakel::hashOptionalDouble(seed, row.a);
    ostrakel::hashOptionalDouble(seed, row.b);
    ostrakel::hashOptionalDouble(seed, row.depthM);
    ostrakel::hashOptional(seed, row.gas);
    ostrakel::hashCombine(seed, std::hash<int>{}(row.digitsA));
    ostrakel::hashCombine(seed, std::hash<int>{}(row.digitsB));
    return seed;
}
