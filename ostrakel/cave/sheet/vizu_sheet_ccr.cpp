#include "ostrakel/cave/engine/vizu_oog.hpp"
#include "ostrakel/cave/sheet/vizu_sheet_internal.hpp"
#include "ostrakel/cave/team/vizu_scrubber.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::VizuSheet {

using namespace detail;

namespace {

inline constexpr TextId modeHybrid{2132};

VizuCcrLimits sharesOf(const VizuPlan& cave) {
    return cave.ccr.value_or(VizuCcrLimits{});
}

std::optional<Cylinder> ccrDiluent(const PlanInput& input, const VizuPlan& cave) {
    const std::int64_t index = VizuRoute::bottomCylinder(input, cave);
    if (index < 0 || index >= static_cast<std::int64_t>(input.cylinders.size())) {
        return std::nullopt;
    }
    const Cylinder& cylinder = input.cylinders[static_cast<std::size_t>(index)];
    if (!cylinder.enabled) {
        return std::nullopt;
    }
    return cylinder;
}

double diluentUntil(const PlanInput& input, const Vizu::VizuResult& result, double t) {
    std::vector<std::pair<double, double>> profile{{0.0, 0.0}};
    for (const auto& point : result.points) {
        profile.emplace_back(point.rtIn, point.depthM);
    }
    double litres = 0;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const auto [aTime, aDepth] = profile[i];
        const auto [bTime, bDepth] = profile[i + 1];
        if (aTime >= t) {
            break;
        }
        double end = bDepth;
        if (t < bTime && aTime < bTime) {
            end = aDepth + (bDepth - aDepth) * (t - aTime) / (bTime - aTime);
        }
        if (end > aDepth) {
            litres += input.settings.loopVolumeL *
                      (input.env.pressureAtDepth(end) - input.env.pressureAtDepth(aDepth));
        }
    }
    return litres + t * input.settings.ccrDiluentLpm;
}

std::string modeName(VizuBailoutMode mode) {
    switch (mode) {
    case VizuBailoutMode::self:
        return I18n::text(Id::ccrModeSelf);
    case VizuBailoutMode::team:
        return I18n::text(Id::ccrModeTeam);
    case VizuBailoutMode::hybrid:
        break;
    }
    return I18n::text(modeHybrid);
}

std::string reach(bool reaches, double distanceM) {
    return reaches ? I18n::text(Id::toTarget) : I18n::text(Id::upTo, VizuFormat::metres(distanceM));
}

struct Limit {
    std::string name;
    double m;
    bool reaches;
};

} // namespace

std::vector<SupplyLimit> ccrSupplyLimits(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!input.vizu || !input.isCCR() || result.points.empty()) {
        return {};
    }
    const VizuPlan& cave = *input.vizu;
    const VizuCcrLimits shares = sharesOf(cave);
    std::vector<SupplyLimit> out;
    const auto add = [&](std::string kind, double minutes) {
        const auto [d, r] = distanceAt(cave, result, minutes);
        out.push_back({std::move(kind), d, r, minutes});
    };
    add("scrubber", shares.scrubberShare * VizuMax::scrubberMinutes(input));
    const auto& s = input.settings;
    add("o2", shares.o2Share * s.ccrO2CylinderL * s.ccrO2CylinderBar / std::max(0.01, s.ccrO2Lpm));
    if (const auto dil = ccrDiluent(input, cave)) {
        const double need = shares.diluentShare * dil->volumeL * dil->startPressureBar;
        double hi = 4 * std::max(1.0, result.times.totalMin);
        if (diluentUntil(input, result, hi) < need) {
            out.push_back({"diluent", std::numeric_limits<double>::infinity(), true, std::nullopt});
        } else {
            double lo = 0;
            for (int i = 0; i < 60; ++i) {
                const double mid = (lo + hi) / 2;
                (diluentUntil(input, result, mid) >= need ? hi : lo) = mid;
            }
            add("diluent", hi);
        }
    }
    return out;
}

std::optional<CcrLines> ccrLines(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!input.vizu || !input.isCCR() || input.vizu->points.empty()) {
        return std::nullopt;
    }
    const VizuPlan pc = VizuDepths::presentationVizu(*input.vizu);
    Sheet sheet;
    detail::ccrSection(sheet, input, result, pc, pc.points.back().distanceM);
    CcrLines out{.lines = std::move(sheet.ccr), .reachesEnd = sheet.ccrOk};
    if (!out.lines.empty()) {
        out.lines.erase(out.lines.begin());
    }
    return out;
}

namespace detail {

void ccrSection(Sheet& sheet, const PlanInput& input, const Vizu::VizuResult& result,
                const VizuPlan& pc, double lineM) {
    const VizuCcrLimits shares = sharesOf(pc);
    sheet.ccr.push_back(I18n::text(Id::ccrHead));
    std::vector<Limit> limits;
    if (result.bailoutRange) {
        const auto& ranges = *result.bailoutRange;
        const VizuBailoutMode m = pc.bailout.effectiveMode();
        const Vizu::RangeInfo& r = ranges.of(m);
        std::string worst;
        if (result.bailout) {
            for (const auto& row : *result.bailout) {
                if (row.worst) {
                    worst = ", " + I18n::text(Id::ccrWorst, Vizu::scenarioName(pc, row));
                    break;
                }
            }
        }
        sheet.ccr.push_back(
            I18n::text(Id::ccrBailout, modeName(m), reach(r.reachesTarget, r.distanceM)) + worst);
        for (const auto other :
             {VizuBailoutMode::self, VizuBailoutMode::team, VizuBailoutMode::hybrid}) {
            const Vizu::RangeInfo* own = other == VizuBailoutMode::self ? &ranges.single
                                         : other == VizuBailoutMode::team
                                             ? (ranges.team ? &*ranges.team : nullptr)
                                             : (ranges.hybrid ? &*ranges.hybrid : nullptr);
            if (other == m || !own) {
                continue;
            }
            sheet.ccr.push_back(I18n::text(Id::ccrBailout, modeName(other),
                                           reach(own->reachesTarget, own->distanceM)));
        }
        limits.push_back({I18n::text(Id::ccrByBailout), r.distanceM, r.reachesTarget});
    }
    const std::vector<SupplyLimit> supply = ccrSupplyLimits(input, result);
    const auto firstOf = [&](std::string_view kind) -> const SupplyLimit* {
        for (const auto& limit : supply) {
            if (limit.kind == kind) {
                return &limit;
            }
        }
        return nullptr;
    };
    const auto& s = input.settings;
    if (const auto* limit = firstOf("scrubber")) {
        sheet.ccr.push_back(I18n::text(Id::ccrScrubber, whole(VizuMax::scrubberMinutes(input)),
                                       share(shares.scrubberShare), whole(*limit->minutes),
                                       reach(limit->reaches, limit->distanceM)));
        limits.push_back({I18n::text(Id::ccrByScrubber), limit->distanceM, limit->reaches});
    }
    if (const auto* limit = firstOf("o2")) {
        const std::string rate = Units::isImperial()
                                     ? Units::format(s.ccrO2Lpm, UnitQuantity::gasRate, 2)
                                     : dec(s.ccrO2Lpm) + " " + Units::label(UnitQuantity::gasRate);
        sheet.ccr.push_back(I18n::text(
            Id::ccrO2, NumberFieldRules::cylinderSizeText(s.ccrO2CylinderL, s.ccrO2CylinderBar),
            Units::format(s.ccrO2CylinderBar, UnitQuantity::pressure), rate, share(shares.o2Share),
            reach(limit->reaches, limit->distanceM)));
        limits.push_back({I18n::text(Id::ccrByO2), limit->distanceM, limit->reaches});
    }
    if (const auto* limit = firstOf("diluent")) {
        if (const auto dil = ccrDiluent(input, pc)) {
            const std::string gas = dil->gas.name();
            sheet.ccr.push_back(
                I18n::text(Id::ccrDil, gas == "Air" ? I18n::text(Id::air) : gas,
                           NumberFieldRules::cylinderSizeText(dil->volumeL, dil->sizePressureBar()),
                           Units::format(dil->startPressureBar, UnitQuantity::pressure),
                           share(shares.diluentShare), reach(limit->reaches, limit->distanceM)));
            limits.push_back({I18n::text(Id::ccrByDil), limit->distanceM, limit->reaches});
        }
    }
    const Limit* turn = nullptr;
    for (const auto& limit : limits) {
        if (!limit.reaches && limit.m < lineM - 1e-6 && (!turn || limit.m < turn->m)) {
            turn = &limit;
        }
    }
    if (turn) {
        const auto [place, at] = locate(pc, turn->m);
        sheet.ccr.push_back(
            I18n::text(Id::ccrTurn, VizuFormat::metres(turn->m), place, depth(at), turn->name));
        sheet.ccrOk = false;
        sheet.turnOk = false;
        sheet.turnM = turn->m;
    } else {
        const Limit* least = nullptr;
        for (const auto& limit : limits) {
            if (std::isfinite(limit.m) && (!least || limit.m < least->m)) {
                least = &limit;
            }
        }
        sheet.ccr.push_back(I18n::text(Id::ccrTurnOk, VizuFormat::metres(lineM),
                                       least ? least->name : std::string("—")));
        sheet.turnM = lineM;
    }
    sheet.ccr.push_back(I18n::text(Id::ccrDefaults));
}

} // namespace detail

} // namespace ostrakel::VizuSheet
