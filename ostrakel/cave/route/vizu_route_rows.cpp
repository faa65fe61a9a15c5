// The edit rules of the cave route form.
#include "ostrakel/cave/route/vizu_route_rows.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace ostrakel::VizuRouteRows {

namespace {

using VizuEdit::Current;
using VizuEdit::Strength;

constexpr std::array<std::pair<Current, std::string_view>, 3> directions{{
    {Current::none, "none"},
    {Current::againstIn, "againstIn"},
    {Current::againstOut, "againstOut"},
}};
constexpr std::array<std::pair<Strength, std::string_view>, 3> strengths{{
    {Strength::weak, "weak"},
    {Strength::medium, "medium"},
    {Strength::strong, "strong"},
}};

std::string_view nameOf(Current current) {
    for (const auto& [value, name] : directions) {
        if (value == current) {
            return name;
        }
    }
    return "none";
}

std::string_view nameOf(Strength strength) {
    for (const auto& [value, name] : strengths) {
        if (value == strength) {
            return name;
        }
    }
    return "medium";
}

double halfTarget(const VizuPlan& plan) {
    return plan.points.empty() ? 0 : std::round(plan.target().distanceM / 2);
}

} // namespace

std::string currentTag(const VizuPoint& point) {
    const auto [current, strength] = VizuEdit::currentOf(point);
    if (current == Current::none) {
        return "none";
    }
    std::string tag(nameOf(current));
    tag += '.';
    tag += nameOf(strength.value_or(Strength::medium));
    return tag;
}

std::pair<Current, Strength> parseCurrentTag(std::string_view tag) {
    const auto dot = tag.find('.');
    const auto head = tag.substr(0, dot);
    Current current = Current::none;
    for (const auto& [value, name] : directions) {
        if (name == head) {
            current = value;
        }
    }
    Strength strength = Strength::medium;
    if (dot != std::string_view::npos) {
        const auto tail = tag.substr(dot + 1);
        for (const auto& [value, name] : strengths) {
            if (name == tail) {
                strength = value;
            }
        }
    }
    return {current, strength};
}

std::vector<std::string> currentTags() {
    std::vector<std::string> tags{"none"};
    for (auto current : {Current::againstIn, Current::againstOut}) {
        for (const auto& [strength, name] : strengths) {
            tags.push_back(std::string(nameOf(current)) + "." + std::string(name));
        }
    }
    return tags;
}

PlanInput quickLine(const PlanInput& input, double entryM, double maxM, double penetrationM) {
    return VizuEdit::simple(input, entryM, std::max(maxM, entryM), penetrationM);
}

PlanInput setMarkStep(const PlanInput& input, double stepM) {
    if (!std::isfinite(stepM)) {
        return input;
    }
    return VizuEdit::update(input, [stepM](VizuPlan& plan) {
        plan.lineMarkStepM = stepM < 5 ? std::nullopt : std::optional<double>(stepM);
    });
}

PlanInput setMark(const PlanInput& input, std::size_t index, double distanceM) {
    return VizuEdit::update(input, [&](VizuPlan& plan) {
        if (index < plan.lineMarks.size() && std::isfinite(distanceM)) {
            plan.lineMarks[index] = distanceM;
        }
    });
}

PlanInput removeMark(const PlanInput& input, std::size_t index) {
    return VizuEdit::update(input, [&](VizuPlan& plan) {
        if (index < plan.lineMarks.size()) {
            plan.lineMarks.erase(plan.lineMarks.begin() + std::ptrdiff_t(index));
        }
    });
}

PlanInput addMark(const PlanInput& input) {
    return VizuEdit::update(input, [](VizuPlan& plan) {
        if (plan.lineMarks.size() < maxMarks) {
            plan.lineMarks.push_back(halfTarget(plan));
        }
    });
}

PlanInput setZoneFrom(const PlanInput& input, std::size_t index, double fromM) {
    return VizuEdit::update(input, [&](VizuPlan& plan) {
        if (index < plan.stageZones.size() && std::isfinite(fromM)) {
            auto& zone = plan.stageZones[index];
            zone.fromM = fromM;
            zone.toM = std::max(fromM, zone.toM);
        }
    });
}

PlanInput setZoneTo(const PlanInput& input, std::size_t index, double toM) {
    return VizuEdit::update(input, [&](VizuPlan& plan) {
        if (index < plan.stageZones.size() && std::isfinite(toM)) {
            auto& zone = plan.stageZones[index];
            zone.toM = toM;
            zone.fromM = std::min(toM, zone.fromM);
        }
    });
}

PlanInput setZoneKind(const PlanInput& input, std::size_t index, StageZoneKind kind) {
    return VizuEdit::update(input, [&](VizuPlan& plan) {
        if (index < plan.stageZones.size()) {
            plan.stageZones[index].kind = kind;
        }
    });
}

PlanInput removeZone(const PlanInput& input, std::size_t index) {
    return VizuEdit::update(input, [&](VizuPlan& plan) {
        if (index < plan.stageZones.size()) {
            plan.stageZones.erase(plan.stageZones.begin() + std::ptrdiff_t(index));
        }
    });
}

PlanInput addZone(const PlanInput& input) {
    return VizuEdit::update(input, [](VizuPlan& plan) {
        if (plan.stageZones.size() >= maxZones || plan.points.empty()) {
            return;
        }
        const double from = halfTarget(plan);
        plan.stageZones.push_back({.fromM = from,
                                   .toM = std::min(from + 20, plan.target().distanceM),
                                   .kind = StageZoneKind::noPass});
    });
}

} // namespace ostrakel::VizuRouteRows
