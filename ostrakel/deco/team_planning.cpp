// The team gas report of a plan: minimum gas, turn pressures, bailout gas, gases missing.
#include "ostrakel/deco/team_planning.hpp"

#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/deco/team_planning_internal.hpp"
#include "ostrakel/physics/gas_text_internal.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ostrakel {

namespace {

bool isTeamGas(const Cylinder& c, const PlanInput& plan) {
    return c.enabled && c.role != GasRole::diluent && !(plan.isCCR() && c.role == GasRole::bottom);
}

/// The first cylinder with exactly the bottom gas, else the first; nothing without cylinders.
const TeamCylinder* referenceCylinder(const TeamMember& member, const Gas& bottom) {
    if (member.cylinders.empty()) {
        return nullptr;
    }
    const auto it = std::ranges::find_if(member.cylinders,
                                         [&](const TeamCylinder& c) { return c.gas == bottom; });
    return it != member.cylinders.end() ? &*it : &member.cylinders.front();
}

TeamPlanning::Report emptyReport(std::optional<std::string> error) {
    TeamPlanning::Report report;
    report.error = std::move(error);
    return report;
}

std::string memberLabel(const TeamMember& member, std::size_t position) {
    if (!detail::trimWhitespace(member.name).empty()) {
        return member.name;
    }
    std::string label = "#";
    label += std::to_string(position);
    return label;
}

void openCircuit(TeamPlanning::Report& report, const PlanInput& plan,
                 const std::vector<TeamMember>& members, double problemMinutes, double pB,
                 double pS, double ascentMin, const Gas& bottom) {
    const PlanSettings& s = plan.settings;
    std::vector<double> minutes;
    minutes.reserve(members.size());
    report.minGas.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const TeamMember& member = members[i];
        const double own = member.sacLpm;
        const double buddy = TeamPlanning::maxOther(members, i);
        const double litres = (s.bottomCalcOf(own) + s.bottomCalcOf(buddy)) * pB * problemMinutes +
                              (s.decoCalcOf(own) + s.decoCalcOf(buddy)) * (pB + pS) / 2 * ascentMin;
        TeamPlanning::MinGas minGas{.memberId = member.id,
                                    .litres = litres,
                                    .bar = std::nullopt,
                                    .cylinderL = std::nullopt,
                                    .startBar = std::nullopt,
                                    .sufficient = false};
        double allowed = 0;
        if (const TeamCylinder* ref = referenceCylinder(member, bottom)) {
            const double bar = litres / ref->volumeL;
            minGas.bar = bar;
            minGas.cylinderL = ref->volumeL;
            minGas.startBar = ref->startBar;
            minGas.sufficient = ref->startBar >= bar;
            // The diver breathes their own share and, sharing with the buddy, the buddy's.
            allowed = std::max(0.0, (ref->startBar - bar) * ref->volumeL) /
                      ((2 * s.bottomCalcOf(own) + s.bottomCalcOf(buddy)) * pB);
            // Divers who breathe nothing (rates of 0) would get unbounded time: allow none.
            if (!std::isfinite(allowed) || !(allowed >= 0)) {
                allowed = 0;
            }
        }
        report.minGas.push_back(std::move(minGas));
        minutes.push_back(allowed);
    }

    const double turnMinutes = *std::ranges::min_element(minutes);
    report.turnMinutes = turnMinutes;
    report.turns.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const TeamMember& member = members[i];
        std::optional<double> turnBar;
        if (const TeamCylinder* ref = referenceCylinder(member, bottom)) {
            turnBar =
                ref->startBar - s.bottomCalcOf(member.sacLpm) * pB * turnMinutes / ref->volumeL;
        }
        report.turns.push_back(
            TeamPlanning::Turn{.memberId = member.id, .turnBar = turnBar, .minutes = minutes[i]});
    }
}

/// Fills `bailout`, or sets `error` when the bailout plan is missing or failed.
void rebreather(TeamPlanning::Report& report, const PlanInput& plan,
                const std::vector<TeamMember>& members, const detail::BailoutPlanner& bailoutPlan) {
    const std::optional<PlanResult> result = bailoutPlan(plan);
    if (!result) {
        report.error = I18n::text(TeamText::noBailoutPlan);
        report.errorId = TeamText::noBailoutPlan;
        return;
    }
    if (result->error) {
        report.error = result->error;
        return;
    }

    // Litres by gas name, in the order the names first appear.
    std::vector<std::pair<std::string, double>> required;
    for (const GasUsage& usage : result->gasUsage) {
        if (usage.cylinderIndex < 0 ||
            static_cast<std::size_t>(usage.cylinderIndex) >= plan.cylinders.size()) {
            continue;
        }
        const Cylinder& c = plan.cylinders[static_cast<std::size_t>(usage.cylinderIndex)];
        if (c.role != GasRole::bailout && c.role != GasRole::deco) {
            continue;
        }
        std::string name = c.gas.name();
        const auto it = std::ranges::find(required, name, &std::pair<std::string, double>::first);
        if (it != required.end()) {
            it->second += usage.litres;
        } else {
            required.emplace_back(std::move(name), usage.litres);
        }
    }

    const double reserveBar = plan.settings.reserveBar;
    report.bailout.reserve(required.size());
    for (auto& [name, requiredL] : required) {
        TeamPlanning::BailoutGas gas{
            .gas = name, .requiredL = requiredL, .teamL = 0, .perMemberL = {}};
        for (const TeamMember& member : members) {
            double usable = 0;
            for (const TeamCylinder& c : member.cylinders) {
                if (c.gas.name() == name) {
                    usable += std::max(0.0, c.startBar - reserveBar) * c.volumeL;
                }
            }
            // Members sharing an identifier share one entry, so the entries still add up to
            // the team's total.
            gas.perMemberL[member.id] += usable;
            gas.teamL += usable;
        }
        report.bailout.push_back(std::move(gas));
    }
}

} // namespace

namespace detail {

TeamPlanning::Report teamReport(const PlanInput& plan, const std::vector<TeamMember>& members,
                                double problemMinutes, const BailoutPlanner& bailoutPlan) {
    if (auto error = validationError(plan); error || members.empty() || plan.levels.empty()) {
        TeamPlanning::Report report = emptyReport(std::move(error));
        if (report.error) {
            report.errorId = validationTextId(plan).value_or(TextId{0});
        }
        return report;
    }

    const GasTools::PlanMinimumGas minimum = GasTools::minimumGas(plan);
    TeamPlanning::Report report;
    report.bottomM = minimum.bottomM;
    report.switchM = minimum.switchM;
    const double pB = plan.env.pressureAtDepth(minimum.bottomM);
    const double pS = plan.env.pressureAtDepth(minimum.switchM);
    const double ascentMin =
        std::max(0.0, minimum.bottomM - minimum.switchM) / plan.settings.ascentRate;

    if (plan.isCCR()) {
        rebreather(report, plan, members, bailoutPlan);
        if (report.error) {
            return report;
        }
    } else {
        openCircuit(report, plan, members, problemMinutes, pB, pS, ascentMin,
                    TeamPlanning::bottomGas(plan));
    }
    report.issues = TeamPlanning::gasIssues(plan, members);
    return report;
}

} // namespace detail

namespace TeamPlanning {

std::vector<TeamMember> defaultTeam(const PlanInput& plan) {
    std::vector<TeamCylinder> cylinders;
    for (const Cylinder& c : plan.cylinders) {
        if (isTeamGas(c, plan)) {
            cylinders.push_back(TeamCylinder{.gas = c.gas,
                                             .volumeL = c.volumeL,
                                             .startBar = c.startPressureBar,
                                             .stage = false});
        }
    }
    const double sac = plan.settings.sacBottom;
    return {TeamMember{.name = "A", .sacLpm = sac, .cylinders = cylinders},
            TeamMember{.name = "B", .sacLpm = sac, .cylinders = std::move(cylinders)}};
}

Report report(const PlanInput& plan, const std::vector<TeamMember>& members,
              double problemMinutes) {
    return detail::teamReport(plan, members, problemMinutes, [](const PlanInput& input) {
        return Planning::bailout(input, false);
    });
}

std::vector<GasIssue> gasIssueList(const PlanInput& plan, const std::vector<TeamMember>& members) {
    if (members.empty()) {
        return {};
    }
    std::vector<Gas> gases;
    for (const Cylinder& c : plan.cylinders) {
        if (isTeamGas(c, plan) && std::ranges::find(gases, c.gas) == gases.end()) {
            gases.push_back(c.gas);
        }
    }

    std::vector<GasIssue> issues;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const TeamMember& member = members[i];
        const std::string label = memberLabel(member, i + 1);
        for (const Gas& g : gases) {
            const auto carries = [&](const TeamCylinder& c) { return c.gas == g; };
            if (std::ranges::any_of(member.cylinders, carries)) {
                continue;
            }
            const auto near = std::ranges::find_if(member.cylinders, [&](const TeamCylinder& c) {
                return std::abs(c.gas.fO2 - g.fO2) < 0.15 && (c.gas.fHe > 0) == (g.fHe > 0);
            });
            if (near != member.cylinders.end()) {
                issues.push_back({label, g.name(), near->gas.name()});
            } else {
                issues.push_back({label, g.name()});
            }
        }
    }
    return issues;
}

std::string issueText(const GasIssue& issue) {
    return issue.carried
               ? I18n::text(TeamText::nearGas, issue.member, *issue.carried, issue.planned)
               : I18n::text(TeamText::missingGas, issue.member, issue.planned);
}

std::vector<std::string> gasIssues(const PlanInput& plan, const std::vector<TeamMember>& members) {
    std::vector<std::string> texts;
    for (const auto& issue : gasIssueList(plan, members)) {
        texts.push_back(issueText(issue));
    }
    return texts;
}

Gas bottomGas(const PlanInput& plan) {
    const DiveLevel* deepest = nullptr;
    for (const DiveLevel& level : plan.levels) {
        if (deepest == nullptr || level.depthM > deepest->depthM) {
            deepest = &level;
        }
    }
    if (deepest == nullptr || deepest->cylinderIndex < 0 ||
        static_cast<std::size_t>(deepest->cylinderIndex) >= plan.cylinders.size()) {
        return Gas::air;
    }
    return plan.cylinders[static_cast<std::size_t>(deepest->cylinderIndex)].gas;
}

double maxOther(const std::vector<TeamMember>& members, std::size_t index) {
    std::optional<double> greatest;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i != index && (!greatest || members[i].sacLpm > *greatest)) {
            greatest = members[i].sacLpm;
        }
    }
    if (greatest) {
        return *greatest;
    }
    return index < members.size() ? members[index].sacLpm : 0.0;
}

double turnShown(double value) {
    return std::ceil(value - 0.000000001);
}

} // namespace TeamPlanning
} // namespace ostrakel
