// Lookups on the agency gas standards, the plan facts their check measures, and the agency's
// fixed mixes for a plan.
#include "ostrakel/gas/agency_standards.hpp"

#include "ostrakel/gas/agency_standards_internal.hpp"
#include "ostrakel/gas/gas_agency_data.hpp"
#include "ostrakel/gas/gas_agency_text.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>
#include <limits>
#include <set>

namespace ostrakel::AgencyStandards {

namespace {

constexpr double eps = 1e-9;

/// Travel setpoints: each stretch between switch depths runs at the setpoint of its middle.
template <class Rule>
void addTravel(std::vector<double>& out, double from, double to,
               const std::vector<double>& switches, Rule setpointAt) {
    const double lo = std::min(from, to);
    const double hi = std::max(from, to);
    std::vector<double> bounds{lo, hi};
    for (const double s : switches) {
        if (s > lo && s < hi) {
            bounds.push_back(s);
        }
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        if (bounds[i + 1] - bounds[i] > eps) {
            out.push_back(setpointAt((bounds[i] + bounds[i + 1]) / 2));
        }
    }
}

} // namespace

const std::map<GasAgency, std::vector<AgencyRule>>& agencyRules() {
    return GasAgencyData::agencyRules();
}

const std::vector<AgencyProgram>& programs() {
    return GasAgencyData::programs();
}

std::vector<AgencyProgram> programs(GasAgency agency) {
    std::vector<AgencyProgram> list;
    for (const auto& p : programs()) {
        if (p.agency == agency) {
            list.push_back(p);
        }
    }
    return list;
}

std::optional<AgencyProgram> program(const std::optional<std::string>& id) {
    if (!id) {
        return std::nullopt;
    }
    for (const auto& p : programs()) {
        if (p.id == *id) {
            return p;
        }
    }
    return std::nullopt;
}

std::vector<AgencyRule> rules(GasAgency agency, const std::optional<AgencyProgram>& program) {
    std::vector<AgencyRule> list = program ? program->rules : std::vector<AgencyRule>{};
    std::set<RuleKind> own;
    for (const auto& r : list) {
        own.insert(r.kind);
    }
    if (const auto found = agencyRules().find(agency); found != agencyRules().end()) {
        for (const auto& r : found->second) {
            if (!own.contains(r.kind)) {
                list.push_back(r);
            }
        }
    }
    return list;
}

std::string ruleName(RuleKind kind) {
    namespace T = GasAgencyText;
    switch (kind) {
    case RuleKind::maxDepth:
        return I18n::text(T::ruleMaxDepth);
    case RuleKind::bottomPpO2:
        return I18n::text(T::ruleBottomPpo2);
    case RuleKind::decoPpO2:
        return I18n::text(T::ruleDecoPpo2);
    case RuleKind::end:
        return I18n::text(T::ruleEnd);
    case RuleKind::mixes:
        return I18n::text(T::ruleMixes);
    case RuleKind::decoGases:
        return I18n::text(T::ruleDecoGases);
    case RuleKind::reserve:
        return I18n::text(T::ruleReserve);
    case RuleKind::minPpO2:
        return I18n::text(T::ruleMinPpo2);
    case RuleKind::density:
        return I18n::text(T::ruleDensity);
    case RuleKind::setpoint:
        return I18n::text(T::ruleSetpoint);
    case RuleKind::diluentPpO2:
        return I18n::text(T::ruleDiluentPpo2);
    case RuleKind::minFO2:
        return I18n::text(T::ruleMinFo2);
    case RuleKind::maxFHe:
        return I18n::text(T::ruleMaxFhe);
    case RuleKind::maxDecoFO2:
        return I18n::text(T::ruleMaxDecoFo2);
    case RuleKind::program:
        return I18n::text(T::ruleProgram);
    }
    return {};
}

std::string sourceText(const AgencySource& source) {
    std::string text = source.title + ", " + source.edition;
    if (!source.section.empty()) {
        text += ", " + source.section;
    }
    return text;
}

std::vector<RuleKind> aspects(bool ccr) {
    if (ccr) {
        return {RuleKind::maxDepth,   RuleKind::setpoint, RuleKind::diluentPpO2,
                RuleKind::bottomPpO2, RuleKind::end,      RuleKind::reserve};
    }
    return {RuleKind::maxDepth, RuleKind::bottomPpO2, RuleKind::decoPpO2, RuleKind::end,
            RuleKind::reserve};
}

double ata(double depthM) {
    return depthM / 10 + 1;
}

double ppO2(double fO2, double depthM) {
    return fO2 * ata(depthM);
}

double end(const Gas& gas, double depthM, bool o2Narcotic) {
    if (o2Narcotic) {
        return std::max(0.0, (1 - gas.fHe) * ata(depthM) * 10 - 10);
    }
    const double fN2 = std::max(0.0, 1 - gas.fO2 - gas.fHe);
    return std::max(0.0, fN2 / 0.79 * ata(depthM) * 10 - 10);
}

std::map<std::int64_t, double> workingDepths(const PlanInput& input) {
    std::map<std::int64_t, double> depths;
    if (input.isCCR()) {
        return depths;
    }
    double previous = 0;
    for (const auto& level : input.levels) {
        const double contribution = std::max(level.depthM, previous);
        const auto [at, added] = depths.try_emplace(level.cylinderIndex, contribution);
        if (!added) {
            at->second = std::max(at->second, contribution);
        }
        previous = level.depthM;
    }
    return depths;
}

std::vector<double> activeSetpoints(const PlanInput& input) {
    if (!input.isCCR() || input.levels.empty()) {
        return {};
    }
    const auto& s = input.settings;
    std::vector<ManualSetpoint> manual = s.manualSetpoints.value_or(std::vector<ManualSetpoint>{});
    std::stable_sort(manual.begin(), manual.end(),
                     [](const auto& a, const auto& b) { return a.depthM > b.depthM; });
    const auto manualAt = [&](double m) {
        for (auto it = manual.rbegin(); it != manual.rend(); ++it) {
            if (m <= it->depthM + eps) {
                return it->setpoint;
            }
        }
        return s.decoSetpoint;
    };
    const auto descentAt = [&](double m) {
        if (s.setpointByDepth && m < s.descentSwitchDepth - eps) {
            return s.descentLowSetpoint;
        }
        return s.bottomSetpoint;
    };
    const double ascentSwitch = Units::ascentSwitchMade(Units::planningSettings(s));
    const auto ascentAt = [&](double m) {
        if (s.setpointByDepth && m <= ascentSwitch + eps) {
            return s.ascentLowSetpoint;
        }
        return manualAt(m);
    };
    std::vector<double> descentSwitches{s.descentSwitchDepth};
    std::vector<double> ascentSwitches{ascentSwitch};
    for (const auto& entry : manual) {
        ascentSwitches.push_back(entry.depthM);
    }

    std::vector<double> found;
    double previous = 0;
    for (const auto& level : input.levels) {
        addTravel(found, previous, level.depthM, descentSwitches, descentAt);
        if (level.durationMin > 0) {
            found.push_back(descentAt(level.depthM));
        }
        previous = level.depthM;
    }
    addTravel(found, previous, 0.0, ascentSwitches, ascentAt);

    std::vector<double> distinct;
    for (const double sp : found) {
        if (std::find(distinct.begin(), distinct.end(), sp) == distinct.end()) {
            distinct.push_back(sp);
        }
    }
    return distinct;
}

std::optional<FixedMixes> fixedMixes(const PlanInput& input) {
    const auto agency = gasAgencyOf(input.settings.gasSetAgency);
    if (!agency) {
        return std::nullopt;
    }
    auto chosen = program(input.settings.gasSetProgram);
    if (chosen && chosen->agency != *agency) {
        chosen.reset();
    }
    return detail::fixedMixesFrom(rules(*agency, chosen), input);
}

} // namespace ostrakel::AgencyStandards

namespace ostrakel::detail {

std::optional<FixedMixes> fixedMixesFrom(const std::vector<AgencyRule>& effective,
                                         const PlanInput& input) {
    constexpr double eps = 1e-9;
    const auto mixesRule = std::find_if(effective.begin(), effective.end(),
                                        [](const auto& r) { return r.kind == RuleKind::mixes; });
    if (mixesRule == effective.end() || input.levels.empty()) {
        return std::nullopt;
    }
    double maxDepth = input.levels.front().depthM;
    for (const auto& level : input.levels) {
        maxDepth = std::max(maxDepth, level.depthM);
    }

    // A bottom mix without an upper bound covers every depth, after the bounded ones.
    const auto upper = [](const StandardMix& mix) {
        return mix.maxDepthM.value_or(std::numeric_limits<double>::infinity());
    };
    const StandardMix* bottom = nullptr;
    for (const auto& mix : mixesRule->mixes) {
        if (!mix.bottom || mix.minDepthM.value_or(0) > maxDepth + eps ||
            !(upper(mix) >= maxDepth - eps)) {
            continue;
        }
        if (bottom == nullptr || upper(mix) < upper(*bottom)) {
            bottom = &mix;
        }
    }
    if (bottom == nullptr) {
        return std::nullopt;
    }

    std::vector<const StandardMix*> deco;
    for (const auto& mix : mixesRule->mixes) {
        if (!mix.bottom && mix.switchDepthM && *mix.switchDepthM < maxDepth - eps &&
            mix.minDepthM.value_or(0) <= maxDepth + eps) {
            deco.push_back(&mix);
        }
    }
    std::stable_sort(deco.begin(), deco.end(), [](const auto* a, const auto* b) {
        return *a->switchDepthM > *b->switchDepthM;
    });
    const double limit = input.settings.decoSwitchPpO2 + PlanSettings::switchPpO2AllowanceBar + eps;
    std::vector<DecoGasEntry> kept;
    for (const auto* mix : deco) {
        if (mix->gas.fO2 * input.env.pressureAtDepth(*mix->switchDepthM) <= limit) {
            kept.push_back(DecoGasEntry{mix->gas, *mix->switchDepthM, std::nullopt});
        }
    }
    return FixedMixes{bottom->gas, std::move(kept)};
}

} // namespace ostrakel::detail
